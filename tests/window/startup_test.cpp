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

const QColor kTeal{0x00, 0x80, 0x80};
const QColor kNavy{0x00, 0x00, 0x80};
const QColor kBlack{0x00, 0x00, 0x00};
const QColor kAqua{0x00, 0xFF, 0xFF};

const char* const kAllBoxes[] = {"Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",
                                 "Edit7",  "Edit8",  "Edit9",  "Edit10", "Edit11", "Edit12",
                                 "Edit13", "Edit14", "Edit15", "Edit16", "Edit17"};

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<WindowFixture> w_;
  const TForm1& form() const { return *w_->form; }

 private slots:
  void init() {
    w_ = std::make_unique<WindowFixture>();
    QVERIFY(w_->Open());
  }
  void cleanup() { w_.reset(); }

  void window() {
    QCOMPARE(form().windowTitle(), U("ノクタ  Ver3.00"));
    QCOMPARE(form().geometry().size(), QSize(568, 552));
    QCOMPARE(form().pos(), QPoint(11, 6));
    QCOMPARE(form().windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    QCOMPARE(form().palette().color(QPalette::Window), form().palette().color(QPalette::Button));
    QVERIFY(form().autoFillBackground());
    QVERIFY(w_->dialogs.errors.isEmpty());
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    const auto row = [](const char* name, const char* parent, const char* kind, QRect rect) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                          << QString::fromLatin1(kind) << rect;
    };
    row("RadioGroup1", "Form1", "QGroupBox", {8, 8, 321, 73});
    row("RadioGroup2", "Form1", "QGroupBox", {336, 16, 113, 65});
    row("RadioGroup3", "Form1", "QGroupBox", {456, 16, 89, 65});
    row("Panel1", "Form1", "QFrame", {40, 88, 481, 249});
    row("Edit17", "Form1", "QLineEdit", {128, 352, 73, 27});
    row("Label9", "Form1", "QLabel", {200, 352, 44, 21});
    row("Edit15", "Form1", "QLineEdit", {264, 352, 57, 27});
    row("Label3", "Form1", "QLabel", {320, 352, 44, 21});
    row("Label4", "Form1", "QLabel", {376, 352, 66, 21});
    row("Edit16", "Form1", "QLineEdit", {448, 352, 57, 27});
    row("Label5", "Form1", "QLabel", {504, 360, 22, 21});
    row("Panel3", "Form1", "QFrame", {16, 344, 97, 97});
    row("Image1", "Panel3", "QLabel", {8, 8, 80, 80});
    row("Edit11", "Form1", "QLineEdit", {128, 392, 361, 32});
    row("Panel4", "Form1", "QFrame", {496, 392, 49, 49});
    row("SpeedButton1", "Panel4", "QToolButton", {8, 8, 33, 33});
    row("Button1", "Form1", "QPushButton", {128, 432, 129, 33});
    row("Button2", "Form1", "QPushButton", {280, 432, 97, 33});
    row("Button3", "Form1", "QPushButton", {400, 432, 81, 33});
    row("BitBtn1", "Form1", "QPushButton", {496, 456, 49, 41});
    row("MediaPlayer1", "Form1", "QWidget", {264, 472, 253, 20});
    row("CheckBox1", "Form1", "QCheckBox", {136, 480, 113, 17});
    row("Edit1", "Panel1", "QLineEdit", {24, 48, 57, 35});
    row("Edit3", "Panel1", "QLineEdit", {96, 16, 57, 35});
    row("Shape1", "Panel1", "QFrame", {88, 64, 73, 1});
    row("Edit2", "Panel1", "QLineEdit", {96, 72, 57, 35});
    row("Edit10", "Panel1", "QLineEdit", {184, 48, 41, 41});
    row("Edit4", "Panel1", "QLineEdit", {240, 48, 57, 35});
    row("Edit6", "Panel1", "QLineEdit", {312, 16, 57, 35});
    row("Shape2", "Panel1", "QFrame", {304, 64, 73, 1});
    row("Edit5", "Panel1", "QLineEdit", {312, 72, 57, 35});
    row("Label1", "Panel1", "QLabel", {40, 176, 28, 27});
    row("Edit7", "Panel1", "QLineEdit", {88, 176, 65, 35});
    row("Edit9", "Panel1", "QLineEdit", {168, 152, 89, 35});
    row("Shape3", "Panel1", "QFrame", {160, 192, 105, 1});
    row("Edit8", "Panel1", "QLineEdit", {168, 200, 89, 35});
    row("Label8", "Panel1", "QLabel", {8, 216, 118, 12});
    row("Label6", "Panel1", "QLabel", {8, 232, 63, 12});
    row("Panel2", "Panel1", "QFrame", {296, 128, 169, 113});
    row("Label2", "Panel2", "QLabel", {8, 8, 32, 16});
    row("Edit12", "Panel2", "QLineEdit", {8, 48, 57, 29});
    row("Edit14", "Panel2", "QLineEdit", {80, 24, 65, 29});
    row("Shape4", "Panel2", "QFrame", {72, 64, 81, 1});
    row("Edit13", "Panel2", "QLineEdit", {80, 72, 65, 29});
  }
  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    auto* control = form().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QVERIFY(control->inherits(kind.toLatin1().constData()));
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    QCOMPARE(control->geometry(), geometry);
    // Controls stay put when the window grows.
    w_->form->resize(900, 700);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isVisibleTo(w_->form.get()), name != QLatin1String("MediaPlayer1"));
  }

  void fractionBarsAreBlackLines() {
    for (const char* name : {"Shape1", "Shape2", "Shape3", "Shape4"}) {
      const QImage bar = Find(form(), name)->grab().toImage();
      QCOMPARE(bar.height(), 1);
      QCOMPARE(bar.pixelColor(bar.width() / 2, 0), kBlack);
    }
  }

  void startTexts() {
    for (const char* name : kAllBoxes) {
      const QString expected = QLatin1String(name) == QLatin1String("Edit17") ? U("100")
                               : QLatin1String(name) == QLatin1String("Edit11") ? U("問題を選んでｽﾀｰﾄﾎﾞﾀﾝ！")
                                                                                 : QString();
      QVERIFY2(Box(form(), name)->text() == expected, name);
      // Until the first problem every box has the window colour.
      QCOMPARE(Background(*Box(form(), name)), QApplication::palette().color(QPalette::Base));
    }
  }

  void captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const auto row = [](const char* name, const char* caption) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption);
    };
    row("Label9", "問中");
    row("Label3", "問目");
    row("Label4", "正答率");
    row("Label5", "％");
    row("Panel3", "Panel3");
    row("Label1", "＝");
    row("Label8", "答の場所はﾘﾀｰﾝで次。");
    row("Label6", "SHIFTで前。");
    row("Label2", "正解");
    row("Button1", "(ｽﾀｰﾄ)はじめからやる");
    row("Button2", "答を見る");
    row("Button3", "おしまい");
    row("CheckBox1", "問題数を決める");
    row("BitBtn1", "");
    row("SpeedButton1", "");
    row("RadioGroup1", "問題選択１(仮分数です)");
    row("RadioGroup2", "問題選択２");
    row("RadioGroup3", "問題選択３");
  }
  void captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QObject* control = form().findChild<QObject*>(name);
    QVERIFY(control != nullptr);
    const char* property = control->inherits("QGroupBox") ? "title" : "text";
    QCOMPARE(control->property(property).toString(), caption);
  }

  void radioItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("columns");
    QTest::newRow("RadioGroup1") << U("RadioGroup1")
                                 << QStringList{U("同分母たし算"), U("同分母ひき算"), U("異分母たし算"),
                                                U("異分母ひき算"), U("かけ算"), U("わり算"),
                                                U("約分")}
                                 << 3;
    QTest::newRow("RadioGroup2") << U("RadioGroup2") << QStringList{U("整数部分なし"), U("整数部分あり")} << 1;
    QTest::newRow("RadioGroup3") << U("RadioGroup3") << QStringList{U("やさしい"), U("むずかしい")} << 1;
  }
  void radioItems() {
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    QFETCH(int, columns);
    const auto* group = form().findChild<QGroupBox*>(name);
    const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>();
    QCOMPARE(buttons.size(), items.size());
    QSet<int> lefts;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
      QCOMPARE(buttons[i]->text(), items[i]);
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
    row("Edit11", "コンピュータからのメッセージ");
    row("Edit15", "今やっている問題の番号");
    row("Edit16", "今まで全部できていると１００％");
    row("Edit17", "何問までやるか");
    row("Button1", "練習を始める");
    row("Button2", "正解を右のわくに出す");
    row("Button3", "プログラムをおわる");
    row("RadioGroup1", "問題の種類をえらぶ");
    row("RadioGroup2", "帯分数にするかどうかをえらぶ");
    row("RadioGroup3", "やさしい問題は１けたです");
    row("SpeedButton1", "使い方のヘルプを出す");
    row("CheckBox1", "何問やるかを決める");
    row("BitBtn1", "問題を印刷する");
  }
  void hints() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QCOMPARE(form().findChild<QWidget*>(name)->toolTip(), hint);
  }

  void hintShowsOnAquaAfterATenthOfASecond() {
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), kAqua);
    QWidget* rate = Find(form(), "Edit16");
    QTest::mouseMove(rate, QPoint(10, 10));
    // The platform's usual pause is 700 ms; this hint is up well before.
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 450);
    QCOMPARE(QToolTip::text(), U("今まで全部できていると１００％"));
    QToolTip::hideText();
  }

  void colours() {
    QCOMPARE(TextColour(*Box(form(), "Edit11")), kTeal);
    for (const char* name : {"Edit7", "Edit8", "Edit9"}) QCOMPARE(TextColour(*Box(form(), name)), kNavy);
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit10", "Edit12",
                             "Edit13", "Edit14", "Edit15", "Edit16", "Edit17"}) {
      QCOMPARE(TextColour(*Box(form(), name)), kBlack);
    }
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label9"}) {
      QCOMPARE(Find(form(), name)->palette().color(QPalette::WindowText), kBlack);
    }
  }

  void fonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fixed");  // "ＭＳ ゴシック" (IPAGothic), not "ＭＳ Ｐゴシック"
    QTest::addColumn<int>("pixels");
    const auto row = [](const char* name, bool fixed, int pixels) {
      QTest::newRow(name) << QString::fromLatin1(name) << fixed << pixels;
    };
    row("Form1", false, 12);
    row("RadioGroup1", false, 13);
    row("RadioGroup2", false, 12);
    row("RadioGroup3", false, 12);
    row("Edit17", true, 19);
    row("Label9", true, 21);
    row("Edit15", true, 19);
    row("Label3", true, 21);
    row("Label4", true, 21);
    row("Edit16", true, 19);
    row("Label5", true, 21);
    row("Panel3", false, 12);
    row("Edit11", true, 24);
    row("Button1", false, 12);
    row("Button2", false, 12);
    row("Button3", false, 12);
    row("CheckBox1", false, 12);
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Label1", "Edit7",
                             "Edit8", "Edit9"}) {
      row(name, true, 27);
    }
    row("Edit10", true, 32);
    row("Label8", false, 12);
    row("Label6", false, 12);
    row("Label2", true, 16);
    for (const char* name : {"Edit12", "Edit13", "Edit14"}) row(name, true, 21);
  }
  void fonts() {
    QFETCH(QString, name);
    QFETCH(bool, fixed);
    QFETCH(int, pixels);
    const QWidget* control =
        name == QLatin1String("Form1") ? w_->form.get() : form().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    const QFont font = control->font();
    QCOMPARE(font.pixelSize(), pixels);
    // The Japanese gothic of like metrics, never a Latin fallback.
    const QFontInfo used(font);
    QCOMPARE(used.family(), fixed ? U("IPAGothic") : U("IPAPGothic"));
    QCOMPARE(used.pixelSize(), pixels);
    // Every character of the control's text is in that font: no tofu.
    QString text = control->property("text").toString() + control->property("title").toString();
    for (const QRadioButton* item : control->findChildren<QRadioButton*>()) text += item->text();
    const QFontMetrics metrics(font);
    for (const QChar c : text) QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
  }

  // The names the window was drawn with resolve to the Japanese gothics.
  void fontNamesResolveToJapaneseGothics() {
    InstallScreenFontSubstitutes();
    QCOMPARE(QFontInfo(QFont(U("ＭＳ Ｐゴシック"))).family(), U("IPAPGothic"));
    QCOMPARE(QFontInfo(QFont(U("ＭＳ ゴシック"))).family(), U("IPAGothic"));
    QCOMPARE(ScreenFont(12).family(), U("IPAPGothic"));
    QCOMPARE(FixedFont(27).family(), U("IPAGothic"));
  }

  void focusAndTabStops() {
    for (const char* name : {"Button1", "Button2", "Button3", "CheckBox1"}) {
      QCOMPARE(Find(form(), name)->focusPolicy(), Qt::ClickFocus);
    }
    QCOMPARE(Find(form(), "SpeedButton1")->focusPolicy(), Qt::NoFocus);
    QVERIFY(Find(form(), "BitBtn1")->focusPolicy() & Qt::TabFocus);
    for (const char* name : kAllBoxes) {
      const QLineEdit* box = Box(form(), name);
      const bool entry = QByteArray(name) == "Edit7" || QByteArray(name) == "Edit8" ||
                         QByteArray(name) == "Edit9";
      QCOMPARE(box->isReadOnly(), !entry);
      QCOMPARE(bool(box->focusPolicy() & Qt::TabFocus), entry);
    }
  }

  void tabGoesWholeDenominatorNumerator() {
    Box(form(), "Edit7")->setFocus();
    QCOMPARE(FocusName(), U("Edit7"));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), U("Edit8"));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), U("Edit9"));
    // Read-only boxes are passed by: the next stop is outside the boxes.
    Press(Qt::Key_Tab);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr);
    Press(Qt::Key_Backtab);
    QCOMPARE(FocusName(), U("Edit9"));
  }

  void glyphs() {
    for (const char* name : {"SpeedButton1", "BitBtn1"}) {
      const auto* button = Find<QAbstractButton>(form(), name);
      QCOMPARE(button->iconSize(), QSize(33, 33));
      QCOMPARE(button->icon().availableSizes(), QList<QSize>{QSize(33, 33)});
    }
  }

  void mascotAtStart() {
    QCOMPARE(PictureColour(form()), kMascotColour);
  }

  void applicationMetadata() {
    SetUpApplication(*qApp);
    QCOMPARE(QApplication::applicationVersion(), U("3.0.0"));
    QCOMPARE(qApp->property("description").toString(), U("ノクタ"));
    // Qt's own dialogs speak Japanese too: the printer set-up dialog's
    // buttons come out translated.
    InstallQtTranslations();
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "&Print"), U("印刷(&P)"));
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), U("印刷"));
  }

  void quitClosesTheWindow() {
    QTest::mouseClick(Find(form(), "Button3"), Qt::LeftButton);
    QVERIFY(!form().isVisible());
  }

  // Without the mascot the error box is shown, and the window is still set
  // up in full.
  void missingMascot() {
    w_.reset();
    w_ = std::make_unique<WindowFixture>();
    QVERIFY(MediaDir::Remove("mascot.bmp"));
    QVERIFY(w_->Open());
    QCOMPARE(w_->dialogs.errors, QStringList{ErrorText("mascot.bmp")});
    QCOMPARE(Box(form(), "Edit17")->text(), U("100"));
    QCOMPARE(Box(form(), "Edit11")->text(), U("問題を選んでｽﾀｰﾄﾎﾞﾀﾝ！"));
    QCOMPARE(Box(form(), "Edit1")->text(), QString());
    QCOMPARE(Find(form(), "Edit16")->toolTip(), U("今まで全部できていると１００％"));
    QCOMPARE(w_->form->practice().state().ProblemLimit, 100);
    // The empty picture stays.
    const QPixmap picture = Find<QLabel>(form(), "Image1")->pixmap();
    QCOMPARE(picture.size(), QSize(81, 81));
    QCOMPARE(picture.toImage().pixelColor(0, 0), QColor(Qt::white));
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
