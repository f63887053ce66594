// SPDX-License-Identifier: GPL-3.0-or-later
// The adults' part of the record window: the children with their answers,
// adding and renaming through a typed name, and removing only once the
// child's name has been typed into a box that shows whom it removes.
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

#include "record/children.h"
#include "record/record_store.h"
#include "record_view/children_panel.h"

using namespace tavik;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }
constexpr qint64 kNow = 1'765'000'000'000;

struct Shown {
  QString name;
  bool picture = false;
  qint64 answers = -1;
};

}  // namespace

class ChildrenPanelTest : public QObject {
  Q_OBJECT
 private:
  std::deque<std::optional<QString>> replies_;
  std::vector<Shown> removals_;
  QStringList errors_;

  ChildrenPanel::Boxes boxes() {
    ChildrenPanel::Boxes b;
    b.askName = [this](const QString&, const QString&, const QString&) { return next(); };
    b.confirmRemoval = [this](const QString& name, const QPixmap& picture, qint64 answers) {
      removals_.push_back({name, !picture.isNull(), answers});
      return next();
    };
    b.errorBox = [this](const QString& message) { errors_ << message; };
    return b;
  }
  std::optional<QString> next() {
    if (replies_.empty()) return std::nullopt;
    // Read apart, as GCC 12 warns of a copied optional QString.
    const bool cancelled = !replies_.front().has_value();
    const QString reply = replies_.front().value_or(QString());
    replies_.pop_front();
    if (cancelled) return std::nullopt;
    return reply;
  }
  static QStringList rows(const ChildrenPanel& panel) {
    QStringList texts;
    for (int i = 0; i < panel.list()->count(); ++i) texts << panel.list()->item(i)->text();
    return texts;
  }
  static void select(ChildrenPanel& panel, const QString& start) {
    for (int i = 0; i < panel.list()->count(); ++i) {
      if (panel.list()->item(i)->text().startsWith(start)) panel.list()->setCurrentRow(i);
    }
  }

 private slots:
  void addRenameRemove() {
    QTemporaryDir dir;
    const QString data = dir.filePath(u("tavik"));
    QString hanakoId;
    {
      ChildList children(data);
      QVERIFY(children.load(kNow));
      QVERIFY(children.rename(children.children().front().name, u("いちろう")));
      const std::optional<Child> hanako = children.add(u("はなこ"), kNow);
      QVERIFY(hanako);
      hanakoId = hanako->id;
      RecordStore store;
      QVERIFY(store.open(children.recordPath(*hanako)));
      RunStart run;
      run.startedAt = kNow;
      run.problemLimit = 2;
      const std::optional<qint64> id = store.addRun(run);
      QVERIFY(id);
      for (int n = 1; n <= 2; ++n) {
        AnswerRow row;
        row.problemNo = n;
        row.problem = Problem{0, 3, 1, 0, 3, 1};
        row.expected = Answer{0, 3, 2};
        row.at = kNow + n;
        QVERIFY(store.addAnswer(*id, row));
      }
    }
    ChildrenPanel panel(data, boxes());
    QCOMPARE(rows(panel), (QStringList{u("いちろう（こたえ 0）"), u("はなこ（こたえ 2）")}));

    replies_ = {u("　たろう ")};
    panel.findChild<QPushButton*>(u("addButton"))->click();
    QCOMPARE(rows(panel).last(), u("たろう（こたえ 0）"));
    replies_ = {u("ハナコ"), u("はなこ")};
    panel.addChild();
    QCOMPARE(panel.list()->count(), 4);  // ハナコ is a name of its own
    panel.addChild();
    QCOMPARE(errors_, QStringList{u("はなこ という名前の子は もういます")});
    QCOMPARE(panel.list()->count(), 4);

    select(panel, u("たろう"));
    replies_ = {u("じろう")};
    panel.findChild<QPushButton*>(u("renameButton"))->click();
    QVERIFY(rows(panel).contains(u("じろう（こたえ 0）")));

    // Removing: the box shows はなこ, her picture and her two answers; only
    // her name typed removes her.
    select(panel, u("はなこ"));
    replies_ = {std::nullopt, u("じろう"), u(" はなこ ")};
    panel.findChild<QPushButton*>(u("removeButton"))->click();  // cancelled
    panel.removeChild();                                          // another name
    QCOMPARE(panel.list()->count(), 4);
    QCOMPARE(errors_.size(), 2);
    QCOMPARE(errors_.last(), u("名前が はなこ と ちがうので、移しませんでした"));
    panel.removeChild();
    QCOMPARE(removals_.size(), std::size_t{3});
    for (const Shown& shown : removals_) {
      QCOMPARE(shown.name, u("はなこ"));
      QVERIFY(shown.picture);
      QCOMPARE(shown.answers, qint64{2});
    }
    QCOMPARE(panel.list()->count(), 3);
    QVERIFY(!rows(panel).join(QLatin1Char(' ')).contains(u("はなこ")));
    QVERIFY(QFileInfo::exists(data + u("/children-trash/") + hanakoId + u("/records.sqlite")));
  }
};

QTEST_MAIN(ChildrenPanelTest)
#include "children_panel_test.moc"
