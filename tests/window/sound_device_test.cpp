// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds on a real audio output: the sound module and the window with a
// PulseAudio null sink, which sound_device_test.sh starts. A sound that
// plays gives no report; one that the audio system gives up on after it
// started is reported through the module's failure handler.

#include <QAudioDevice>
#include <QDir>
#include <QLibrary>
#include <QMediaDevices>
#include <memory>

#include "window/sound_output.h"
#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

class SoundDeviceTest : public WindowTest {
  Q_OBJECT
  std::unique_ptr<SoundOutput> loadModule() {
    QLibrary module(QStringLiteral(TAVIK_SOUND_MODULE_PATH));
    const auto create = reinterpret_cast<CreateSoundOutput>(module.resolve(kCreateSoundOutput));
    if (create == nullptr) return nullptr;
    return std::unique_ptr<SoundOutput>(create());
  }

 private slots:
  void anAudioOutputIsThere() {
    QVERIFY2(!QMediaDevices::audioOutputs().isEmpty(), "run by sound_device_test.sh (PulseAudio)");
  }

  void aWaveThatPlaysIsNotReported() {
    std::unique_ptr<SoundOutput> output = loadModule();
    QVERIFY(output != nullptr);
    int failures = 0;
    output->setFailureHandler([&failures] { ++failures; });
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("p.wav"));
    QVERIFY(output->canDecode(path));
    output->play(path);
    QTest::qWait(1500);  // loaded and played out
    QCOMPARE(failures, 0);
  }

  // Gone by the time the audio system loads it: the failure comes after
  // play() has returned.
  void aSoundGivenUpOnAfterItStartedIsReported() {
    std::unique_ptr<SoundOutput> output = loadModule();
    QVERIFY(output != nullptr);
    int failures = 0;
    output->setFailureHandler([&failures] { ++failures; });
    output->play(QDir::current().absoluteFilePath(QStringLiteral("gone.wav")));
    // The audio system may give up at once or only later; either way the
    // failure is reported once.
    TAVIK_TRY_COMPARE(failures, 1, 10000);
    // A sound that was stopped reports nothing more.
    output->play(QDir::current().absoluteFilePath(QStringLiteral("gone too.wav")));
    output->stop();
    QTest::qWait(500);
    QCOMPARE(failures, 1);
  }

  // The window's sounds on the output: typing and judging give no error box.
  void theWindowsSoundsPlayWithoutReports() {
    auto* player = findControl<MediaPlayer>(form(), "soundPlayer");
    player->prepare();
    QVERIFY(player->hasSoundOutput());
    clickButton("startButton");
    const Answer a = answer();
    typeAnswer3(partText(a.whole), partText(a.den), partText(a.num));
    QTest::qWait(1500);
    QVERIFY2(w_->dialogs.errors.isEmpty(), qPrintable(w_->dialogs.errors.join(u"; ")));
    QCOMPARE(sound(), u("maru1.wav"));
  }
};

QTEST_MAIN(SoundDeviceTest)
#include "sound_device_test.moc"
