// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds that cannot be played: the error box shows the sound player's own
// report for each way a file can fail, a picture keeps its "ファイル %s は
// 開けません", and a sound the audio system gives up on after it started is
// reported as well.

#include <QDir>

#include "window/sound_output.h"
#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// A wave file of one format; the samples are silence.
QByteArray waveOf(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
  QByteArray bytes = waveBytes();
  const auto put16 = [&bytes](int at, quint16 v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
  };
  const auto put32 = [&](int at, quint32 v) {
    put16(at, static_cast<quint16>(v & 0xFFFF));
    put16(at + 2, static_cast<quint16>(v >> 16));
  };
  put16(20, tag);
  put16(22, channels);
  put32(24, rate);
  put32(28, rate * channels * bits / 8);
  put16(32, static_cast<quint16>(channels * bits / 8));
  put16(34, bits);
  return bytes;
}

// Plays nothing; remembers what it was asked and fails when told to.
class FailingOutput final : public SoundOutput {
 public:
  bool canDecode(const QString&) override { return true; }
  void play(const QString& path) override { played << path; }
  void stop() override {}
  void setFailureHandler(std::function<void()> onFailure) override { fail = std::move(onFailure); }

  QStringList played;
  std::function<void()> fail;
};

}  // namespace

class SoundErrorTest : public WindowTest {
  Q_OBJECT
 private slots:
  void eachFailureHasItsReport_data() {
    QTest::addColumn<QByteArray>("bytes");  // empty: no file; "dir": a folder
    QTest::addColumn<QString>("report");
    QTest::newRow("missing") << QByteArray() << u("ファイル p.wav が見つかりません.");
    QTest::newRow("a folder") << QByteArray("dir") << u("ファイル p.wav を読み込めません.");
    QTest::newRow("text") << QByteArray("hello, this is not a sound")
                          << u("ファイル p.wav はウェーブ形式のサウンドではありません.");
    // Wave files that pass for waves but that the audio system's decoder
    // cannot read: floating-point samples, and 12 bits a sample.
    QTest::newRow("float samples") << waveOf(3, 1, 8000, 32)
                                   << u("ファイル p.wav のサウンドは再生できない形式です.");
    QTest::newRow("12-bit samples") << waveOf(1, 1, 8000, 12)
                                    << u("ファイル p.wav のサウンドは再生できない形式です.");
  }

  // Enter in the whole-part box plays p.wav.
  void eachFailureHasItsReport() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, report);
    auto* player = findControl<MediaPlayer>(form(), "soundPlayer");
    player->prepare();
    QVERIFY2(player->hasSoundOutput(), "the sound module is found");
    QVERIFY(MediaDir::removeFile("p.wav"));
    if (bytes == "dir") {
      QVERIFY(QDir().mkdir(QStringLiteral("p.wav")));
    } else if (!bytes.isEmpty()) {
      QVERIFY(writeFile(QStringLiteral("p.wav"), bytes));
    }
    clickButton("startButton");
    pressKey(Qt::Key_Return);
    QCOMPARE(w_->dialogs.errors, QStringList{report});
  }

  // The same wave in a format the decoder reads plays without a word.
  void decodableWavePlays() {
    auto* player = findControl<MediaPlayer>(form(), "soundPlayer");
    player->prepare();
    QVERIFY(player->hasSoundOutput());
    QVERIFY(writeFile(QStringLiteral("p.wav"), waveOf(1, 2, 22050, 16)));
    QVERIFY(player->play(QStringLiteral("p.wav")));
    QVERIFY(player->errorText().isEmpty());
  }

  // A picture that cannot be opened keeps its own text.
  void pictureKeepsItsText() {
    QVERIFY(MediaDir::removeFile("mascot.bmp"));
    form().showPicture("mascot.bmp");
    QCOMPARE(w_->dialogs.errors, QStringList{u("ファイル mascot.bmp は開けません.")});
  }

  // A sound that the audio system gives up on after it started: the error
  // box comes from the event loop, once the key press is done.
  void failureAfterStartIsReported() {
    auto* player = findControl<MediaPlayer>(form(), "soundPlayer");
    auto output = std::make_unique<FailingOutput>();
    FailingOutput* fake = output.get();
    player->setSoundOutput(std::move(output));
    clickButton("startButton");
    pressKey(Qt::Key_Return);
    QCOMPARE(fake->played, QStringList{QDir::current().absoluteFilePath(QStringLiteral("p.wav"))});
    QVERIFY(w_->dialogs.errors.isEmpty());
    QVERIFY(fake->fail);
    fake->fail();
    QVERIFY(w_->dialogs.errors.isEmpty());  // not from inside the audio system
    TAVIK_TRY_COMPARE(w_->dialogs.errors, QStringList{u("ファイル p.wav のサウンドを再生できませんでした.")}, 5000);
    QCOMPARE(focusName(), u("entryDenominatorBox"));
  }
};

QTEST_MAIN(SoundErrorTest)
#include "sound_error_test.moc"
