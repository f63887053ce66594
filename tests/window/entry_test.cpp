// The answer boxes' keys as the keyboard delivers them: Enter and Shift,
// keypad Enter, a held Enter, the selection on focus, and missing pictures
// and sounds.

#include <QPushButton>

#include "window/media_player.h"
#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

const QColor kRed{0xFF, 0x00, 0x00};

}  // namespace

class EntryTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<WindowFixture> w_;
  TForm1& form() { return *w_->form; }
  QString text(const char* box) { return Box(form(), box)->text(); }
  const Answer& answer() { return w_->form->practice().records().answer; }
  QString sound() { return Find<MediaPlayer>(form(), "MediaPlayer1")->fileName(); }
  void click(const char* name) { QTest::mouseClick(Find(form(), name), Qt::LeftButton); }

  // Types the expected answer and presses Enter in the numerator box; the
  // Enter is left held down (not released).
  void typeCorrectAnswerAndHoldEnter() {
    const Answer a = answer();
    Type(Part(a.Whole));
    Press(Qt::Key_Return);
    Type(Part(a.Den));
    Press(Qt::Key_Return);
    Type(Part(a.Num));
    QCOMPARE(FocusName(), U("Edit9"));
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);
  }

 private slots:
  void init() {
    w_ = std::make_unique<WindowFixture>();
    QVERIFY(w_->Open());
  }
  void cleanup() { w_.reset(); }

  void enterMovesOnAndShiftMovesBack() {
    click("Button1");
    Press(Qt::Key_Shift);  // no way back from the whole part
    QCOMPARE(FocusName(), U("Edit7"));
    Press(Qt::Key_Return);
    QCOMPARE(FocusName(), U("Edit8"));
    QCOMPARE(sound(), U("p.wav"));
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(FocusName(), U("Edit9"));
    Press(Qt::Key_Shift);
    QCOMPARE(FocusName(), U("Edit8"));
    Press(Qt::Key_Shift);
    QCOMPARE(FocusName(), U("Edit7"));
    // Enter with nothing typed judges nothing outside the numerator box.
    QCOMPARE(text("Edit11"), U("分子のわくでﾘﾀｰﾝで判定開始"));
    QCOMPARE(text("Edit15"), U("1"));
  }

  void keypadEnterJudges() {
    click("Button1");
    const Answer a = answer();
    for (const QString& part : {Part(a.Whole), Part(a.Den), Part(a.Num)}) {
      Type(part);
      Press(Qt::Key_Enter, Qt::KeypadModifier);
    }
    QCOMPARE(text("Edit11"), U("せいかいです！！"));
    QCOMPARE(text("Edit15"), U("2"));
  }

  // The release of "3" in the numerator box lets its Enter be judged.
  void clickIntoNumeratorTypeAndEnter() {
    click("Button1");
    QTest::mouseClick(Box(form(), "Edit9"), Qt::LeftButton);
    QCOMPARE(FocusName(), U("Edit9"));
    Type(U("3"));
    Press(Qt::Key_Return);
    QVERIFY(text("Edit11") != U("分子のわくでﾘﾀｰﾝで判定開始"));
  }

  // Right after a start, an Enter in the numerator box judges only after a
  // key has been released there.
  void enterWithoutAReleaseDoesNotJudge() {
    click("Button1");
    QTest::mouseClick(Box(form(), "Edit9"), Qt::LeftButton);
    QTest::keyPress(Box(form(), "Edit9"), Qt::Key_Return);
    QCOMPARE(text("Edit11"), U("分子のわくでﾘﾀｰﾝで判定開始"));
    QCOMPARE(FocusName(), U("Edit9"));
  }

  // A held Enter after a right answer: the repeats travel on through the
  // boxes of the next problem but judge nothing.
  void heldEnterIsJudgedOnce() {
    click("Button1");
    typeCorrectAnswerAndHoldEnter();
    QCOMPARE(text("Edit15"), U("2"));
    for (int i = 0; i < 6; ++i) Repeat(Qt::Key_Return);
    QCOMPARE(FocusName(), U("Edit9"));
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(text("Edit15"), U("2"));
    QCOMPARE(text("Edit11"), U("分子のわくでﾘﾀｰﾝで判定開始"));
    QCOMPARE(w_->form->practice().state().FirstTry, true);
  }

  // Held down after the right answer to the last problem: the repeats in the
  // numerator box bring back the mascot and the standing prompt, still red.
  void heldEnterAtTheEndOfARun() {
    w_->dialogs.replies.push_back(U("1"));
    click("CheckBox1");
    click("Button1");
    typeCorrectAnswerAndHoldEnter();
    QCOMPARE(text("Edit11"), U("おしまいです。") + U("100") + U("点でした。"));
    QCOMPARE(PictureColour(form()), kCorrectColour);
    for (int i = 0; i < 4; ++i) Repeat(Qt::Key_Return);
    QCOMPARE(text("Edit11"), U("分子のわくでﾘﾀｰﾝで判定開始"));
    QCOMPARE(TextColour(*Box(form(), "Edit11")), kRed);
    QCOMPARE(PictureColour(form()), kMascotColour);
    QCOMPARE(FocusName(), U("Edit9"));
    // Released, the next Enter judges the same entry again.
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(text("Edit11"), U("おしまいです。") + U("100") + U("点でした。"));
  }

  void focusSelectsTheWholeText() {
    click("Button1");
    Type(U("12"));
    Press(Qt::Key_Return);
    Type(U("34"));
    Press(Qt::Key_Shift);  // the program moves the focus back
    QCOMPARE(FocusName(), U("Edit7"));
    QCOMPARE(Box(form(), "Edit7")->selectedText(), U("12"));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), U("Edit8"));
    QCOMPARE(Box(form(), "Edit8")->selectedText(), U("34"));
    // Typing replaces the selected text.
    Type(U("5"));
    QCOMPARE(text("Edit8"), U("5"));
    // A click places the caret instead.
    QTest::mouseClick(Box(form(), "Edit7"), Qt::LeftButton, {}, QPoint(4, 17));
    QCOMPARE(FocusName(), U("Edit7"));
    QCOMPARE(Box(form(), "Edit7")->selectedText(), QString());
    QCOMPARE(Box(form(), "Edit7")->cursorPosition(), 0);
  }

  // A box or dialog has the keyboard while the program moves the focus; when
  // the window takes it back, the box's text is still selected, so typing
  // replaces it.
  void focusMovedWhileAnotherWindowIsActiveSelectsTheText() {
    click("Button1");
    Type(U("12"));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w_->form->FocusWholeBox();
    other.close();
    w_->form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_->form.get()));
    QCOMPARE(FocusName(), U("Edit7"));
    QCOMPARE(Box(form(), "Edit7")->selectedText(), U("12"));
    Type(U("7"));
    QCOMPARE(text("Edit7"), U("7"));
  }

  // With "batu1.bmp" missing the error box names it; the practice goes on.
  void missingPicture() {
    QVERIFY(MediaDir::Remove("batu1.bmp"));
    click("Button1");
    const Answer a = answer();
    Type(QString::number(a.Whole + 1));
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(w_->dialogs.errors, QStringList{ErrorText("batu1.bmp")});
    QCOMPARE(text("Edit11"), U("ちがうよ！"));
    QCOMPARE(PictureColour(form()), kMascotColour);
    QCOMPARE(sound(), U("batu1.wav"));
    QCOMPARE(text("Edit16"), U("0"));
    QCOMPARE(FocusName(), U("Edit7"));
    Press(Qt::Key_Backspace);
    for (const QString& part : {Part(a.Whole), Part(a.Den), Part(a.Num)}) {
      Type(part);
      Press(Qt::Key_Return);
      Press(Qt::Key_Backspace);  // next box's old text, selected on focus
    }
    QCOMPARE(text("Edit15"), U("2"));
    QCOMPARE(w_->dialogs.errors.size(), 1);
  }

  void missingSound() {
    QVERIFY(MediaDir::Remove("p.wav"));
    click("Button1");
    Press(Qt::Key_Return);
    QCOMPARE(w_->dialogs.errors, QStringList{ErrorText("p.wav")});
    QCOMPARE(FocusName(), U("Edit8"));
    Press(Qt::Key_Return);
    QCOMPARE(FocusName(), U("Edit9"));
    QCOMPARE(w_->dialogs.errors.size(), 2);
  }

  // A file by the right name that holds no wave sound is reported as well.
  void unreadableSound() {
    QVERIFY(WriteFile(QStringLiteral("maru1.wav"), QByteArray("RIFF\x10\0\0\0WAVEjunk", 16)));
    click("Button1");
    const Answer a = answer();
    for (const QString& part : {Part(a.Whole), Part(a.Den), Part(a.Num)}) {
      Type(part);
      Press(Qt::Key_Return);
    }
    QCOMPARE(w_->dialogs.errors, QStringList{ErrorText("maru1.wav")});
    QCOMPARE(text("Edit11"), U("せいかいです！！"));
    QCOMPARE(text("Edit15"), U("2"));
  }

  // The picture sits in the top-left corner, cut off at 80 × 80, never
  // stretched.
  void pictureFromTheTopLeftCorner() {
    QImage big(120, 120, QImage::Format_RGB32);
    big.fill(Qt::blue);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) big.setPixelColor(x, y, Qt::red);
    QVERIFY(big.save(QStringLiteral("big.bmp"), "BMP"));
    form().ShowPicture("big.bmp");
    QImage shown = Find(form(), "Image1")->grab().toImage();
    QCOMPARE(shown.size(), QSize(80, 80));
    QCOMPARE(shown.pixelColor(55, 55), QColor(Qt::red));  // stretched, this would be blue
    QCOMPARE(shown.pixelColor(65, 65), QColor(Qt::blue));

    QVERIFY(WritePicture(QStringLiteral("small.bmp"), Qt::green, 40));
    form().ShowPicture("small.bmp");
    shown = Find(form(), "Image1")->grab().toImage();
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(shown.pixelColor(39, 39), QColor(Qt::green));
    QVERIFY(shown.pixelColor(60, 60) != QColor(Qt::green));
    QVERIFY(w_->dialogs.errors.isEmpty());
  }

  void waveCheck_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("playable");
    const QByteArray wave = WaveBytes();
    QTest::newRow("PCM wave") << wave << true;
    QByteArray withList = wave;
    // An odd-sized chunk before the format is skipped with its pad byte.
    withList.insert(12, QByteArray("LIST\x03\0\0\0abc\0", 12));
    QTest::newRow("LIST chunk first") << withList << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("hello, this is not a sound at all") << false;
    QTest::newRow("header only") << wave.left(12) << false;
    QTest::newRow("cut in the format") << wave.left(30) << false;
    QTest::newRow("no samples") << wave.left(44) << false;
    QByteArray compressed = wave;
    compressed[20] = 2;  // ADPCM
    QTest::newRow("compressed") << compressed << false;
    QByteArray dataFirst = wave.left(12) + wave.mid(36) + wave.mid(12, 24);
    QTest::newRow("data before format") << dataFirst << false;
  }
  void waveCheck() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, playable);
    QVERIFY(WriteFile(QStringLiteral("check.wav"), bytes));
    QCOMPARE(IsPlayableWave(QStringLiteral("check.wav")), playable);
  }

  void missingWave() { QVERIFY(!IsPlayableWave(QStringLiteral("nothing.wav"))); }

  // The sounds' module is found, and with no audio output playing is quiet.
  void soundModuleLoads() {
    auto* player = Find<MediaPlayer>(form(), "MediaPlayer1");
    player->Prepare();
    QVERIFY(player->hasSoundOutput());
    QVERIFY(player->Play(QStringLiteral("p.wav")));
    QVERIFY(w_->dialogs.errors.isEmpty());
  }
};

QTEST_MAIN(EntryTest)
#include "entry_test.moc"
