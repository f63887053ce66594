// SPDX-License-Identifier: GPL-3.0-or-later
// The help button, the error and input boxes as they are set up, and the
// pictures, sounds and help file that ship with the program.

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QImageReader>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolButton>

#include "window/media_player.h"
#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

QByteArray longHelpPage() {
  QByteArray html = "<html><head><meta charset=\"utf-8\"><title>使い方</title></head><body>"
                    "<h1>はじめに</h1>";
  for (int i = 0; i < 200; ++i) html += "<p>分数の練習をします。</p>";
  html += "<p id=\"end\">おわり</p></body></html>";
  return html;
}

}  // namespace

class HelpTest : public WindowTest {
  Q_OBJECT
 private:
  QWidget* helpWindow() { return form().findChild<QWidget*>(QStringLiteral("helpWindow")); }
  // The page in the help window.
  QTextBrowser* help() {
    return helpWindow() != nullptr ? helpWindow()->findChild<QTextBrowser*>(QStringLiteral("page"))
                                   : nullptr;
  }

 private slots:
  void opensAtTheBeginning() {
    QVERIFY(writeFile(u("tavik.HLP"), longHelpPage()));
    QTest::mouseClick(findControl(form(), "helpButton"), Qt::LeftButton);
    QVERIFY(help() != nullptr);
    QVERIFY(help()->isVisible());
    QVERIFY(helpWindow()->isWindow());
    QVERIFY(!help()->isWindow());
    QCOMPARE(helpWindow()->windowTitle(), u("使い方"));
    QVERIFY(help()->toPlainText().startsWith(u("はじめに")));
    // Read further, closed, and opened again: back at the beginning.
    help()->verticalScrollBar()->setValue(help()->verticalScrollBar()->maximum());
    QVERIFY(help()->verticalScrollBar()->value() > 0);
    helpWindow()->close();
    QTest::mouseClick(findControl(form(), "helpButton"), Qt::LeftButton);
    QVERIFY(help()->isVisible());
    QCOMPARE(help()->verticalScrollBar()->value(), 0);
    QVERIFY(w_->dialogs.errors.isEmpty());
  }

  // The help window closes with the main window: it does not keep the
  // program running.
  void quittingWithTheHelpOpen() {
    QVERIFY(writeFile(u("tavik.HLP"), longHelpPage()));
    QTest::mouseClick(findControl(form(), "helpButton"), Qt::LeftButton);
    QVERIFY(help()->isVisible());
    QTest::mouseClick(findControl(form(), "quitButton"), Qt::LeftButton);
    QVERIFY(!form().isVisible());
    QVERIFY(!help()->isVisible());
  }

  void missingHelpFile() {
    QTest::mouseClick(findControl(form(), "helpButton"), Qt::LeftButton);
    QCOMPARE(w_->dialogs.errors, QStringList{errorText("tavik.HLP")});
    QVERIFY(help() == nullptr || !help()->isVisible());
  }

  // Set up, not opened: no test waits on a real dialog.
  void errorBox() {
    QMessageBox box;
    setUpErrorBox(box, errorText("p.wav"));
    QCOMPARE(box.windowTitle(), u("ミヨル"));
    QCOMPARE(box.text(), errorText("p.wav"));
    QCOMPARE(box.icon(), QMessageBox::Critical);
    QCOMPARE(box.buttons().size(), 1);
    QCOMPARE(box.buttons().at(0)->text(), u("OK"));
  }

  void inputBox() {
    QInputDialog box;
    setUpInputBox(box, u("問題数を決めます"), u("何問やりますか？"), u("10"));
    QCOMPARE(box.windowTitle(), u("問題数を決めます"));
    QCOMPARE(box.labelText(), u("何問やりますか？"));
    QCOMPARE(box.textValue(), u("10"));
    QCOMPARE(box.okButtonText(), u("OK"));
    QCOMPARE(box.cancelButtonText(), u("キャンセル"));
  }

  // What assets/ holds, as the program reads it from there.
  void shippedFiles() {
    const QDir assets(QStringLiteral(TAVIK_ASSETS_DIR));
    if (!assets.exists(u("tavik.HLP"))) QSKIP("assets/ is not there yet");
    for (const char* picture : {"mascot.bmp", "maru1.bmp", "batu1.bmp"}) {
      QImageReader reader(assets.filePath(QString::fromLatin1(picture)));
      QCOMPARE(reader.format(), QByteArray("bmp"));
      const QImage image = reader.read();
      QVERIFY2(!image.isNull(), picture);
      QVERIFY2(image.width() <= 81 && image.height() <= 81, picture);
    }
    for (const char* sound : {"p.wav", "maru1.wav", "batu1.wav"}) {
      QVERIFY2(isPlayableWave(assets.filePath(QString::fromLatin1(sound))), sound);
    }
    QDir::setCurrent(assets.path());
    QTest::mouseClick(findControl(form(), "helpButton"), Qt::LeftButton);
    QVERIFY(w_->dialogs.errors.isEmpty());
    const QString page = help()->toPlainText();
    QVERIFY(!page.contains(QChar::ReplacementCharacter));
    QVERIFY(page.contains(u("問題選択１(仮分数です)").left(4)));  // it speaks of the kinds of problem
    QCOMPARE(help()->verticalScrollBar()->value(), 0);
  }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
