// SPDX-License-Identifier: GPL-3.0-or-later
// Several children on one computer, through the real widgets: the picker
// with keys and clicks, whose turn it is on the practice window, each
// child's answers in their own record, 「つぎの人」 and a child named at start.
#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "record/children.h"
#include "record/record_merge.h"
#include "window/child_picker.h"
#include "window/child_session.h"
#include "tests/qt_wait.h"
#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

constexpr qint64 kNow = 1'765'000'000'000;

// The geometry and text of every control on the window, by name.
QStringList controls(const QWidget& window) {
  QStringList lines;
  for (const QWidget* control : window.findChildren<QWidget*>()) {
    if (control->objectName().isEmpty()) continue;
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) text = button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control)) text = label->text();
    const QRect g = control->geometry();
    lines << QStringLiteral("%1 %2,%3 %4x%5 %6")
                 .arg(control->objectName())
                 .arg(g.x())
                 .arg(g.y())
                 .arg(g.width())
                 .arg(g.height())
                 .arg(text);
  }
  lines.sort();
  return lines;
}

QString accessibleName(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face != nullptr ? face->text(QAccessible::Name) : QString();
}

qint64 answersIn(const QString& path) {
  const std::optional<RecordCounts> counts = countRecord(path);
  return counts ? counts->answers : -1;
}

}  // namespace

class ChildrenTest : public QObject {
  Q_OBJECT
 private:
  QString data() const { return home_->path() + u("/tavik"); }

  // A list of these children (the first made from the account, renamed).
  ChildList makeChildren(const QStringList& names) {
    ChildList list(data());
    if (!list.load(kNow)) return list;
    list.rename(list.children().front().name, names.front());
    for (qsizetype i = 1; i < names.size(); ++i) list.add(names[i], kNow + i);
    return list;
  }

  // Starts a run and reveals the answer: one answer in the record.
  static void answerOnce(MainWindow& window) {
    findControl<QPushButton>(window, "startButton")->click();
    findControl<QPushButton>(window, "answerButton")->click();
  }

  std::unique_ptr<MediaDir> media_;
  std::unique_ptr<DataHome> home_;
  std::unique_ptr<FakeDialogs> dialogs_;

 private slots:
  void init() {
    media_ = std::make_unique<MediaDir>();
    home_ = std::make_unique<DataHome>();
    dialogs_ = std::make_unique<FakeDialogs>();
  }
  void cleanup() {
    dialogs_.reset();
    home_.reset();
    media_.reset();
  }

  void initialRow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    const std::pair<const char*, int> rows[] = {
        {"あきら", 0}, {"ヴィクトル", 0}, {"ゔ", 0},    {"かな", 1},  {"ガク", 1},
        {"ｶﾅ", 1},     {"ざぶろう", 2},   {"っち", 3},  {"ドラ", 3},  {"のぞみ", 4},
        {"ぽち", 5},   {"モモ", 6},       {"ゃん", 7},  {"よしお", 7}, {"ろく", 8},
        {"わたる", 9}, {"ん", 9},         {"　はな", 5}, {"Ken", -1}, {"太郎", -1},
        {"", -1},
    };
    for (const auto& [name, row] : rows) QTest::newRow(name) << u(name) << row;
  }
  void initialRow() {
    QFETCH(QString, name);
    QFETCH(int, row);
    QCOMPARE(ChildPicker::initialRow(name), row);
  }

  // Arrows move through the grid of names (three abreast), Enter picks;
  // each button reads as the child's name.
  void pickerKeys() {
    const QStringList names = {u("あお"), u("いと"), u("うみ"), u("えま"), u("../x")};
    std::vector<ChildPicker::Entry> entries;
    for (int i = 0; i < names.size(); ++i) entries.push_back({QString::number(i), names[i], i});
    ChildPicker picker(entries);
    QSignalSpy picked(&picker, &ChildPicker::picked);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(picker.findChild<QWidget*>(u("initialsRow")) == nullptr);
    const std::vector<QPushButton*>& buttons = picker.childButtons();
    QCOMPARE(buttons.size(), std::size_t{5});
    for (int i = 0; i < names.size(); ++i) {
      QCOMPARE(accessibleName(buttons[static_cast<std::size_t>(i)]), names[i]);
    }
    TAVIK_TRY_COMPARE(QApplication::focusWidget(), buttons[0], 5000);
    pressKey(Qt::Key_Left);  // nothing before the first
    QCOMPARE(QApplication::focusWidget(), buttons[0]);
    pressKey(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), buttons[1]);
    pressKey(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), buttons[4]);
    pressKey(Qt::Key_Down);  // no row below
    QCOMPARE(QApplication::focusWidget(), buttons[4]);
    pressKey(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), buttons[1]);
    pressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), buttons[2]);
    QVERIFY(picked.isEmpty());
    pressKey(Qt::Key_Return);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked[0][0].toString(), u("2"));
    QTest::mouseClick(buttons[4], Qt::LeftButton);
    QCOMPARE(picked.size(), 2);
    QCOMPARE(picked[1][0].toString(), u("4"));
  }

  // With more than twelve children the initials narrow the list; the
  // picker fits a 1024 × 600 screen and scrolls what does not fit.
  void pickerInitials() {
    const QStringList names = {u("あきら"), u("いちろう"), u("かなこ"), u("けんた"), u("さくら"),
                               u("しんじ"), u("たけし"),   u("ともこ"), u("なおき"), u("はると"),
                               u("まさお"), u("ゆうき"),   u("Ken"),    u("ｶｲ")};
    std::vector<ChildPicker::Entry> entries;
    for (int i = 0; i < names.size(); ++i) entries.push_back({QString::number(i), names[i], i});
    ChildPicker picker(entries);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(picker.width() <= 1024 && picker.height() + 40 <= 600);
    auto* row = picker.findChild<QWidget*>(u("initialsRow"));
    QVERIFY(row != nullptr);
    QList<QPushButton*> initials = row->findChildren<QPushButton*>(u("initialButton"));
    QCOMPARE(initials.size(), 12);  // あ … わ, ほか, ぜんぶ
    QCOMPARE(initials[0]->text(), u("あ"));
    QVERIFY(!initials[8]->isEnabled());  // no name begins in the ら row
    QTest::mouseClick(initials[1], Qt::LeftButton);  // か
    QStringList shown;
    for (QPushButton* button : picker.childButtons()) {
      if (button->isVisibleTo(&picker)) shown << button->text();
    }
    QCOMPARE(shown, (QStringList{u("かなこ"), u("けんた"), u("ｶｲ")}));
    QCOMPARE(QApplication::focusWidget(), picker.childButtons()[2]);
    QTest::mouseClick(initials[10], Qt::LeftButton);  // ほか
    shown.clear();
    for (QPushButton* button : picker.childButtons()) {
      if (button->isVisibleTo(&picker)) shown << button->text();
    }
    QCOMPARE(shown, QStringList{u("Ken")});
    QTest::mouseClick(initials[11], Qt::LeftButton);  // ぜんぶ
    int visible = 0;
    for (QPushButton* button : picker.childButtons()) visible += button->isVisibleTo(&picker) ? 1 : 0;
    QCOMPARE(visible, names.size());
  }

  // One child: no picker, nothing new on the window, the record in the
  // child's folder.
  void oneChildSeesNothingNew() {
    ChildSession session(*dialogs_, data());
    session.start();
    QVERIFY(session.picker() == nullptr);
    QVERIFY(session.window() != nullptr);
    MainWindow plain(*dialogs_);
    QCOMPARE(controls(*session.window()), controls(plain));
    answerOnce(*session.window());
    ChildList list(data());
    QVERIFY(list.load(kNow));
    QCOMPARE(list.children().size(), std::size_t{1});
    QCOMPARE(answersIn(list.recordPath(list.children().front())), qint64{1});
    QVERIFY(!QFileInfo::exists(list.oldRecordPath()));
    session.window()->close();
  }

  // Two children: the picker first; each practises into their own record;
  // 「つぎの人」 closes the window and brings the picker back.
  void twoChildrenPractiseApart() {
    const ChildList made = makeChildren({u("はなこ"), u("たろう")});
    QCOMPARE(made.children().size(), std::size_t{2});
    const QString hanako = made.recordPath(made.children()[0]);
    const QString taro = made.recordPath(made.children()[1]);
    ChildSession session(*dialogs_, data());
    session.start();
    QVERIFY(session.picker() != nullptr);
    QVERIFY(session.window() == nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(session.picker()));
    TAVIK_TRY_COMPARE(QApplication::focusWidget(), session.picker()->childButtons()[0], 5000);
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Return);
    MainWindow* window = session.window();
    QVERIFY(window != nullptr);
    QVERIFY(!session.picker()->isVisible());
    QCOMPARE(findControl<QLabel>(*window, "childName")->text(), u("たろう"));
    QVERIFY(!findControl<QLabel>(*window, "childPicture")->pixmap().isNull());
    // Every control of the window is where it was, with its caption.
    MainWindow plain(*dialogs_);
    QStringList before = controls(plain);
    QStringList after = controls(*window);
    for (const char* added : {"childName", "childPicture", "nextChildButton"}) {
      const auto at = std::find_if(after.begin(), after.end(), [added](const QString& line) {
        return line.startsWith(QString::fromLatin1(added) + QLatin1Char(' '));
      });
      QVERIFY(at != after.end());
      after.erase(at);
    }
    QCOMPARE(after, before);
    QCOMPARE(window->windowTitle(), plain.windowTitle());

    answerOnce(*window);
    QCOMPARE(answersIn(taro), qint64{1});
    QCOMPARE(answersIn(hanako), qint64{0});

    QSignalSpy asked(window, &MainWindow::nextChildAsked);
    findControl<QPushButton>(*window, "nextChildButton")->click();
    QCOMPARE(asked.size(), 1);
    QVERIFY(!window->isVisible());
    QVERIFY(session.picker()->isVisible());
    QTest::mouseClick(session.picker()->childButtons()[0], Qt::LeftButton);
    QVERIFY(session.window() != nullptr && session.window() != window);
    QCOMPARE(findControl<QLabel>(*session.window(), "childName")->text(), u("はなこ"));
    answerOnce(*session.window());
    answerOnce(*session.window());
    QCOMPARE(answersIn(hanako), qint64{2});
    QCOMPARE(answersIn(taro), qint64{1});
    session.window()->close();
  }

  // A child named at start (in another width and case) skips the picker.
  void childNamedAtStart() {
    const ChildList made = makeChildren({u("Hana"), u("ケン")});
    ChildSession session(*dialogs_, data(), u("ｹﾝ"));
    session.start();
    QVERIFY(session.picker() == nullptr);
    QVERIFY(session.window() != nullptr);
    QCOMPARE(findControl<QLabel>(*session.window(), "childName")->text(), u("ケン"));
    answerOnce(*session.window());
    QCOMPARE(answersIn(made.recordPath(made.children()[1])), qint64{1});
    QCOMPARE(answersIn(made.recordPath(made.children()[0])), qint64{0});
    session.window()->close();
  }
};

QTEST_MAIN(ChildrenTest)
#include "children_test.moc"
