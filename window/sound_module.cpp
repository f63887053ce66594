// The module tavik_sound: wave files played with Qt Multimedia.
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <memory>

#include "window/sound_output.h"

namespace tavik {
namespace {

class QtSoundOutput final : public SoundOutput {
 public:
  void play(const QString& path) override {
    stop();
    // Without an audio output there is nothing to play on; that is no error.
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    sound_ = std::make_unique<QSoundEffect>();
    sound_->setSource(QUrl::fromLocalFile(path));
    // The sound starts as soon as it is loaded; play() does not wait for it.
    // Errors the audio system reports later are not shown to the learner.
    sound_->play();
  }

  void stop() override { sound_.reset(); }

 private:
  std::unique_ptr<QSoundEffect> sound_;
};

}  // namespace
}  // namespace tavik

extern "C" Q_DECL_EXPORT tavik::SoundOutput* tavik_create_sound_output() {
  return new tavik::QtSoundOutput;
}
