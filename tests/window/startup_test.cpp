// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it opens: controls, texts, hints, colours, fonts, tab order,
// and the start-up with the mascot picture missing.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

#include "window/application_setup.h"
#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// The colour tests compare these exactly, so one step off in a channel fails; black also has to
// match a pixel grabbed from a painted bar.
const QColor kTeal{0x00, 0x80, 0x80};
const QColor kNavy{0x00, 0x00, 0x80};
const QColor kBlack{0x00, 0x00, 0x00};
const QColor kAqua{0x00, 0xFF, 0xFF};

// Object names of the window's seventeen line edits, three of them for entry. startTexts and
// focusAndTabStops walk this list, so a box that is not named here is not checked there.
const char* const kAllBoxes[] = {"firstWholeBox",  "firstDenominatorBox",  "firstNumeratorBox",  "secondWholeBox",  "secondDenominatorBox",  "secondNumeratorBox",
                                 "entryWholeBox",  "entryDenominatorBox",  "entryNumeratorBox",  "operatorBox", "messageLine", "answerWholeBox",
                                 "answerDenominatorBox", "answerNumeratorBox", "problemNumberBox", "rateBox", "problemCountBox"};

}  // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once for each row
// that slot adds. The tests use form() as an open window without opening it themselves;
// missingMascot alone replaces the fixture in w_ to change the conditions of opening.
class StartupTest : public WindowTest {
  Q_OBJECT
 private slots:
  void window() {
    QCOMPARE(form().windowTitle(), u("ノクタ  Ver3.00"));
    // geometry() leaves out a frame drawn around the window, while pos() counts it, so size and
    // position are read by different calls.
    QCOMPARE(form().geometry().size(), QSize(568, 552));
    QCOMPARE(form().pos(), QPoint(11, 6));
    QCOMPARE(form().windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    QCOMPARE(form().palette().color(QPalette::Window), form().palette().color(QPalette::Button));
    QVERIFY(form().autoFillBackground());
    // A picture that fails to load while the window opens leaves its report here, as missingMascot
    // shows; an empty list means the start-up had nothing to report.
    QVERIFY(w_->dialogs.errors.isEmpty());
  }

  // The columns are fetched by name in controls(), so a column and its QFETCH have to be renamed
  // together.
  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    // The control's name serves as the row's tag as well as its data, so a failure names the
    // control and a single row can be run by that name.
    const auto row = [](const char* name, const char* parent, const char* kind, QRect rect) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                          << QString::fromLatin1(kind) << rect;
    };
    // Rectangles are x, y, width and height, with x and y counted from the named parent and not
    // from the window.
    row("kindGroup", "mainWindow", "QGroupBox", {8, 8, 321, 73});
    row("wholePartGroup", "mainWindow", "QGroupBox", {336, 16, 113, 65});
    row("levelGroup", "mainWindow", "QGroupBox", {456, 16, 89, 65});
    row("problemPanel", "mainWindow", "QFrame", {40, 88, 481, 249});
    row("problemCountBox", "mainWindow", "QLineEdit", {128, 352, 73, 27});
    row("problemCountLabel", "mainWindow", "QLabel", {200, 352, 44, 21});
    row("problemNumberBox", "mainWindow", "QLineEdit", {264, 352, 57, 27});
    row("problemNumberLabel", "mainWindow", "QLabel", {320, 352, 44, 21});
    row("rateLabel", "mainWindow", "QLabel", {376, 352, 66, 21});
    row("rateBox", "mainWindow", "QLineEdit", {448, 352, 57, 27});
    row("percentLabel", "mainWindow", "QLabel", {504, 360, 22, 21});
    row("picturePanel", "mainWindow", "QFrame", {16, 344, 97, 97});
    // In the window this lies at (24, 352): the panel's (16, 344) plus (8, 8).
    row("picture", "picturePanel", "QLabel", {8, 8, 80, 80});
    row("messageLine", "mainWindow", "QLineEdit", {128, 392, 361, 32});
    row("helpPanel", "mainWindow", "QFrame", {496, 392, 49, 49});
    row("helpButton", "helpPanel", "QToolButton", {8, 8, 33, 33});
    row("startButton", "mainWindow", "QPushButton", {128, 432, 129, 33});
    row("answerButton", "mainWindow", "QPushButton", {280, 432, 97, 33});
    row("quitButton", "mainWindow", "QPushButton", {400, 432, 81, 33});
    row("printButton", "mainWindow", "QPushButton", {496, 456, 49, 41});
    row("soundPlayer", "mainWindow", "QWidget", {264, 472, 253, 20});
    row("chooseCountBox", "mainWindow", "QCheckBox", {136, 480, 113, 17});
    row("firstWholeBox", "problemPanel", "QLineEdit", {24, 48, 57, 35});
    row("firstNumeratorBox", "problemPanel", "QLineEdit", {96, 16, 57, 35});
    // A bar reaches 8 pixels past its boxes on both sides: this one spans 88 to 161, the boxes
    // above and below it 96 to 153. The other three bars keep the same margin, so moving or
    // widening a box means changing its bar too.
    row("firstBar", "problemPanel", "QFrame", {88, 64, 73, 1});
    row("firstDenominatorBox", "problemPanel", "QLineEdit", {96, 72, 57, 35});
    row("operatorBox", "problemPanel", "QLineEdit", {184, 48, 41, 41});
    row("secondWholeBox", "problemPanel", "QLineEdit", {240, 48, 57, 35});
    row("secondNumeratorBox", "problemPanel", "QLineEdit", {312, 16, 57, 35});
    row("secondBar", "problemPanel", "QFrame", {304, 64, 73, 1});
    row("secondDenominatorBox", "problemPanel", "QLineEdit", {312, 72, 57, 35});
    row("equalsLabel", "problemPanel", "QLabel", {40, 176, 28, 27});
    row("entryWholeBox", "problemPanel", "QLineEdit", {88, 176, 65, 35});
    row("entryNumeratorBox", "problemPanel", "QLineEdit", {168, 152, 89, 35});
    row("entryBar", "problemPanel", "QFrame", {160, 192, 105, 1});
    row("entryDenominatorBox", "problemPanel", "QLineEdit", {168, 200, 89, 35});
    row("enterHint", "problemPanel", "QLabel", {8, 216, 118, 12});
    row("shiftHint", "problemPanel", "QLabel", {8, 232, 63, 12});
    row("answerPanel", "problemPanel", "QFrame", {296, 128, 169, 113});
    row("answerLabel", "answerPanel", "QLabel", {8, 8, 32, 16});
    // Two panels deep: in the window this box is at (344, 264), from 40 + 296 + 8 and 88 + 128 +
    // 48.
    row("answerWholeBox", "answerPanel", "QLineEdit", {8, 48, 57, 29});
    row("answerNumeratorBox", "answerPanel", "QLineEdit", {80, 24, 65, 29});
    row("answerBar", "answerPanel", "QFrame", {72, 64, 81, 1});
    row("answerDenominatorBox", "answerPanel", "QLineEdit", {80, 72, 65, 29});
  }
  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    auto* control = form().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // inherits() also accepts subclasses, so a control may be a class of the program's own as long
    // as it derives from the Qt class in the row.
    QVERIFY(control->inherits(kind.toLatin1().constData()));
    // The parts of a mixed number stand in a view of their own, which the
    // panel holds; the placement counts in the panel's coordinates.
    QWidget* parent = control->parentWidget();
    // Just one level is skipped, so such a view has to sit directly in its panel. The class is
    // matched by its full name, namespace included.
    if (parent->inherits("tavik::MixedNumberView")) parent = parent->parentWidget();
    QCOMPARE(parent->objectName(), parentName);
    // A lambda, so that the position is measured anew at each call, before and after the resize.
    // mapTo() needs an ancestor of the control, which parent is, having been reached by going up
    // from it.
    const auto placement = [&] { return QRect(control->mapTo(parent, QPoint(0, 0)), control->size()); };
    QCOMPARE(placement(), geometry);
    // Controls stay put when the window grows.
    w_->form->resize(900, 700);
    QCOMPARE(placement(), geometry);
    // isVisibleTo() tells whether the control would show whenever the window does. The sound
    // player has a place in the layout but stays hidden.
    QCOMPARE(control->isVisibleTo(w_->form.get()), name != QLatin1String("soundPlayer"));
  }

  void fractionBarsAreBlackLines() {
    for (const char* name : {"firstBar", "secondBar", "entryBar", "answerBar"}) {
      // grab() paints the widget into a picture, so this checks what is drawn and not just the
      // palette. The sample is taken at mid-length, pixel 36 of a bar 73 wide.
      const QImage bar = findControl(form(), name)->grab().toImage();
      QCOMPARE(bar.height(), 1);
      QCOMPARE(bar.pixelColor(bar.width() / 2, 0), kBlack);
    }
  }

  void startTexts() {
    for (const char* name : kAllBoxes) {
      // Two boxes start with a text, the problem count and the message line; the others start
      // empty.
      const QString expected = QLatin1String(name) == QLatin1String("problemCountBox") ? u("100")
                               : QLatin1String(name) == QLatin1String("messageLine") ? u("問題を選んでｽﾀｰﾄﾎﾞﾀﾝ！")
                                                                                 : QString();
      // The name goes in as the message because a failure inside the loop would otherwise not tell
      // which box it was.
      QVERIFY2(lineEditNamed(form(), name)->text() == expected, name);
      // Until the first problem every box has the window colour.
      QCOMPARE(backgroundOf(*lineEditNamed(form(), name)), QApplication::palette().color(QPalette::Base));
    }
  }

  void captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const auto row = [](const char* name, const char* caption) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption);
    };
    row("problemCountLabel", "問中");
    row("problemNumberLabel", "問目");
    row("rateLabel", "正答率");
    row("percentLabel", "％");
    row("picturePanel", "Panel\x33");  // covered by the picture
    row("equalsLabel", "＝");
    row("enterHint", "答の場所はﾘﾀｰﾝで次。");
    row("shiftHint", "SHIFTで前。");
    row("answerLabel", "正解");
    row("startButton", "(ｽﾀｰﾄ)はじめからやる");
    row("answerButton", "答を見る");
    row("quitButton", "おしまい");
    row("chooseCountBox", "問題数を決める");
    row("printButton", "");
    row("helpButton", "");
    row("kindGroup", "問題選択１(仮分数です)");
    row("wholePartGroup", "問題選択２");
    row("levelGroup", "問題選択３");
  }
  void captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QObject* control = form().findChild<QObject*>(name);
    QVERIFY(control != nullptr);
    // Group boxes keep their caption in "title", labels and buttons in "text". A plain QFrame has
    // neither, but property() also finds one set at run time or declared by a subclass. An unknown
    // property reads as an empty string, which fails against a caption with text.
    const char* property = control->inherits("QGroupBox") ? "title" : "text";
    QCOMPARE(control->property(property).toString(), caption);
  }

  void radioItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    // How many different left edges the items have, not how many items stand in a row.
    QTest::addColumn<int>("columns");
    QTest::newRow("kindGroup") << u("kindGroup")
                                 << QStringList{u("同分母たし算"), u("同分母ひき算"), u("異分母たし算"),
                                                u("異分母ひき算"), u("かけ算"), u("わり算"),
                                                u("約分")}
                                 << 3;
    QTest::newRow("wholePartGroup") << u("wholePartGroup") << QStringList{u("整数部分なし"), u("整数部分あり")} << 1;
    QTest::newRow("levelGroup") << u("levelGroup") << QStringList{u("やさしい"), u("むずかしい")} << 1;
  }
  void radioItems() {
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    QFETCH(int, columns);
    const auto* group = form().findChild<QGroupBox*>(name);
    // findChildren() returns siblings in the order they were added to the group, and the texts are
    // compared by index, so the buttons must be created in the order of the list.
    const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>();
    // A failed QCOMPARE leaves the function, so the loop below cannot index past the end of items.
    QCOMPARE(buttons.size(), items.size());
    // A set keeps equal x positions once: the seven kinds put in seven values, of which three
    // differ, giving three columns. Buttons of one column must therefore share their x exactly.
    QSet<int> lefts;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
      QCOMPARE(buttons[i]->text(), items[i]);
      // The first item of each group is the choice at start, and no other item is checked.
      QCOMPARE(buttons[i]->isChecked(), i == 0);
      lefts.insert(buttons[i]->x());
      // Each item lies inside its group, below the caption.
      QVERIFY(group->rect().contains(buttons[i]->geometry()));
    }
    QCOMPARE(lefts.size(), columns);
  }

  void hints_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    const auto row = [](const char* name, const char* hint) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(hint);
    };
    row("messageLine", "コンピュータからのメッセージ");
    row("problemNumberBox", "今やっている問題の番号");
    row("rateBox", "今まで全部できていると１００％");
    row("problemCountBox", "何問までやるか");
    row("startButton", "練習を始める");
    row("answerButton", "正解を右のわくに出す");
    row("quitButton", "プログラムをおわる");
    row("kindGroup", "問題の種類をえらぶ");
    row("wholePartGroup", "帯分数にするかどうかをえらぶ");
    row("levelGroup", "やさしい問題は１けたです");
    row("helpButton", "使い方のヘルプを出す");
    row("chooseCountBox", "何問やるかを決める");
    row("printButton", "問題を印刷する");
  }
  void hints() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QCOMPARE(form().findChild<QWidget*>(name)->toolTip(), hint);
  }

  void hintShowsOnAquaAfterATenthOfASecond() {
    // The delay is a style hint, so it belongs to the application's style and holds for the hints
    // of all widgets that use that style.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), kAqua);
    QWidget* rate = findControl(form(), "rateBox");
    // The move starts the hint's timer. The point is in the box's own coordinates, well inside its
    // 57 by 27 pixels.
    QTest::mouseMove(rate, QPoint(10, 10));
    // The platform's usual pause is 700 ms; this hint is up well before.
    TAVIK_TRY_VERIFY(QToolTip::isVisible(), 450);
    QCOMPARE(QToolTip::text(), u("今まで全部できていると１００％"));
    // Puts the hint away so that it does not stay up into the next test.
    QToolTip::hideText();
  }

  void colours() {
    QCOMPARE(textColour(*lineEditNamed(form(), "messageLine")), kTeal);
    for (const char* name : {"entryWholeBox", "entryDenominatorBox", "entryNumeratorBox"}) QCOMPARE(textColour(*lineEditNamed(form(), name)), kNavy);
    // With the message line and the entry boxes above, these thirteen make up all seventeen boxes.
    for (const char* name : {"firstWholeBox", "firstDenominatorBox", "firstNumeratorBox", "secondWholeBox", "secondDenominatorBox", "secondNumeratorBox", "operatorBox", "answerWholeBox",
                             "answerDenominatorBox", "answerNumeratorBox", "problemNumberBox", "rateBox", "problemCountBox"}) {
      QCOMPARE(textColour(*lineEditNamed(form(), name)), kBlack);
    }
    for (const char* name : {"equalsLabel", "answerLabel", "problemNumberLabel", "rateLabel", "percentLabel", "problemCountLabel"}) {
      // A label draws its text in the WindowText role, so the palette is asked for that one.
      QCOMPARE(findControl(form(), name)->palette().color(QPalette::WindowText), kBlack);
    }
  }

  void fonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fixed");  // "ＭＳ ゴシック" (IPAGothic), not "ＭＳ Ｐゴシック"
    QTest::addColumn<int>("pixels");
    const auto row = [](const char* name, bool fixed, int pixels) {
      QTest::newRow(name) << QString::fromLatin1(name) << fixed << pixels;
    };
    // The window has a row of its own, which fonts() has to look up differently from the controls.
    row("mainWindow", false, 12);
    row("kindGroup", false, 13);
    row("wholePartGroup", false, 12);
    row("levelGroup", false, 12);
    row("problemCountBox", true, 19);
    row("problemCountLabel", true, 21);
    row("problemNumberBox", true, 19);
    row("problemNumberLabel", true, 21);
    row("rateLabel", true, 21);
    row("rateBox", true, 19);
    row("percentLabel", true, 21);
    row("picturePanel", false, 12);
    row("messageLine", true, 24);
    row("startButton", false, 12);
    row("answerButton", false, 12);
    row("quitButton", false, 12);
    row("chooseCountBox", false, 12);
    for (const char* name : {"firstWholeBox", "firstDenominatorBox", "firstNumeratorBox", "secondWholeBox", "secondDenominatorBox", "secondNumeratorBox", "equalsLabel", "entryWholeBox",
                             "entryDenominatorBox", "entryNumeratorBox"}) {
      row(name, true, 27);
    }
    row("operatorBox", true, 32);
    row("enterHint", false, 12);
    row("shiftHint", false, 12);
    row("answerLabel", true, 16);
    for (const char* name : {"answerWholeBox", "answerDenominatorBox", "answerNumeratorBox"}) row(name, true, 21);
  }
  void fonts() {
    QFETCH(QString, name);
    QFETCH(bool, fixed);
    QFETCH(int, pixels);
    // findChild() searches below the window and never returns the window itself, hence the
    // separate case.
    const QWidget* control =
        name == QLatin1String("mainWindow") ? w_->form.get() : form().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    const QFont font = control->font();
    // pixelSize() is -1 for a font set in points, so this also requires the size to have been
    // given in pixels.
    QCOMPARE(font.pixelSize(), pixels);
    // The Japanese gothic of like metrics, never a Latin fallback.
    const QFontInfo used(font);
    // QFont holds what was asked for, QFontInfo what the system matched to it; a missing font
    // shows only in the second.
    QCOMPARE(used.family(), fixed ? u("IPAGothic") : u("IPAPGothic"));
    QCOMPARE(used.pixelSize(), pixels);
    // Every character of the control's text is in that font: no tofu.
    QString text = control->property("text").toString() + control->property("title").toString();
    // A group's font is also checked against its radio items' texts. The search goes down all
    // levels, so the main window's row collects the items of all three groups, eleven in all.
    for (const QRadioButton* item : control->findChildren<QRadioButton*>()) text += item->text();
    const QFontMetrics metrics(font);
    // Goes through the text one UTF-16 unit at a time, which is enough while the captions hold no
    // characters that need surrogate pairs. The message shows the character that is lacking.
    for (const QChar c : text) QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
  }

  // The names the window was drawn with resolve to the Japanese gothics.
  void fontNamesResolveToJapaneseGothics() {
    installScreenFontSubstitutes();
    // Asked through QFontInfo, because the QFont itself would just give back the name it was made
    // with.
    QCOMPARE(QFontInfo(QFont(u("ＭＳ Ｐゴシック"))).family(), u("IPAPGothic"));
    QCOMPARE(QFontInfo(QFont(u("ＭＳ ゴシック"))).family(), u("IPAGothic"));
    // Here the font's own family is read, without QFontInfo: the two helpers must already ask for
    // the gothic by its real name.
    QCOMPARE(screenFont(12).family(), u("IPAPGothic"));
    QCOMPARE(fixedFont(27).family(), u("IPAGothic"));
  }

  void focusAndTabStops() {
    for (const char* name : {"startButton", "answerButton", "quitButton", "chooseCountBox"}) {
      // ClickFocus lets the mouse give a button the focus but keeps it out of the Tab order.
      QCOMPARE(findControl(form(), name)->focusPolicy(), Qt::ClickFocus);
    }
    QCOMPARE(findControl(form(), "helpButton")->focusPolicy(), Qt::NoFocus);
    // Tests the Tab bit alone, so a policy that also takes clicks or the wheel passes.
    QVERIFY(findControl(form(), "printButton")->focusPolicy() & Qt::TabFocus);
    for (const char* name : kAllBoxes) {
      const QLineEdit* box = lineEditNamed(form(), name);
      // Compared as QByteArray to match the characters; == on the bare pointers would compare
      // addresses.
      const bool entry = QByteArray(name) == "entryWholeBox" || QByteArray(name) == "entryDenominatorBox" ||
                         QByteArray(name) == "entryNumeratorBox";
      QCOMPARE(box->isReadOnly(), !entry);
      // Being editable and being a Tab stop go together: a read-only box that took Tab would break
      // the order that the next test walks through.
      QCOMPARE(bool(box->focusPolicy() & Qt::TabFocus), entry);
    }
  }

  void tabGoesWholeDenominatorNumerator() {
    lineEditNamed(form(), "entryWholeBox")->setFocus();
    QCOMPARE(focusName(), u("entryWholeBox"));
    pressKey(Qt::Key_Tab);
    QCOMPARE(focusName(), u("entryDenominatorBox"));
    pressKey(Qt::Key_Tab);
    QCOMPARE(focusName(), u("entryNumeratorBox"));
    // Read-only boxes are passed by: the next stop is outside the boxes.
    pressKey(Qt::Key_Tab);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr);
    // Going back from there must land on the numerator box again, which shows that no other stop
    // lies between the two.
    pressKey(Qt::Key_Backtab);
    QCOMPARE(focusName(), u("entryNumeratorBox"));
  }

  void glyphs() {
    for (const char* name : {"helpButton", "printButton"}) {
      const auto* button = findControl<QAbstractButton>(form(), name);
      QCOMPARE(button->iconSize(), QSize(33, 33));
      // The icon holds exactly the size the button asks for, so it is drawn without scaling.
      QCOMPARE(button->icon().availableSizes(), QList<QSize>{QSize(33, 33)});
    }
  }

  void mascotAtStart() {
    // Read from the picture the window shows, so the mascot file was found and loaded;
    // missingMascot is the opposite case.
    QCOMPARE(pictureColour(form()), kMascotColour);
  }

  void applicationMetadata() {
    setUpApplication(*qApp);
    QCOMPARE(QApplication::applicationVersion(), u("3.0.0"));
    // QApplication has no such property of its own; it is a dynamic one, and reads as empty if
    // nobody has set it.
    QCOMPARE(qApp->property("description").toString(), u("ノクタ"));
    // Qt's own dialogs speak Japanese too: the printer set-up dialog's
    // buttons come out translated.
    installQtTranslations();
    // translate() gives back the source text when it finds no translation, so without the
    // translator this would be "&Print". The text with the & and the one without are separate
    // entries, hence both checks.
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "&Print"), u("印刷(&P)"));
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), u("印刷"));
  }

  void quitClosesTheWindow() {
    QTest::mouseClick(findControl(form(), "quitButton"), Qt::LeftButton);
    // The window object is still asked after the click, so closing must hide it without deleting
    // it.
    QVERIFY(!form().isVisible());
  }

  // Without the mascot the error box is shown, and the window is still set
  // up in full.
  void missingMascot() {
    // Emptied first because the assignment below builds the new fixture before it lets go of the
    // old one, and two would exist at once.
    w_.reset();
    w_ = std::make_unique<WindowFixture>();
    // The order matters: the file goes after the fixture is made and before the window opens, as
    // the picture is loaded during opening.
    QVERIFY(MediaDir::removeFile("mascot.bmp"));
    QVERIFY(w_->openWindow());
    // The whole list is compared, so a second report for the same picture would fail too.
    QCOMPARE(w_->dialogs.errors, QStringList{errorText("mascot.bmp")});
    QCOMPARE(lineEditNamed(form(), "problemCountBox")->text(), u("100"));
    QCOMPARE(lineEditNamed(form(), "messageLine")->text(), u("問題を選んでｽﾀｰﾄﾎﾞﾀﾝ！"));
    QCOMPARE(lineEditNamed(form(), "firstWholeBox")->text(), QString());
    QCOMPARE(findControl(form(), "rateBox")->toolTip(), u("今まで全部できていると１００％"));
    // The limit in the practice has to agree with the "100" shown in the count box.
    QCOMPARE(w_->form->practice().state().problemLimit, 100);
    // The empty picture stays.
    const QPixmap picture = findControl<QLabel>(form(), "picture")->pixmap();
    // One pixel more each way than the 80 by 80 label that shows it.
    QCOMPARE(picture.size(), QSize(81, 81));
    QCOMPARE(picture.toImage().pixelColor(0, 0), QColor(Qt::white));
  }
};

// Supplies main() with a QApplication, which widgets need. The class is declared in a .cpp file,
// so the moc output is included below, after the full definition.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
