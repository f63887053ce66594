// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/media_player.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QtEndian>
#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "window/sound_output.h"
#include "window/window_texts.h"

namespace tavik {
namespace {

constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kExtensible = 0xFFFE;

bool readExactly(QFile& file, char* data, qint64 size) { return file.read(data, size) == size; }

}  // namespace

bool isPlayableWave(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  std::array<char, 12> riff{};
  if (!readExactly(file, riff.data(), 12)) return false;
  if (std::string_view(riff.data(), 4) != "RIFF" || std::string_view(riff.data() + 8, 4) != "WAVE")
    return false;

  bool formatOk = false;
  std::array<char, 8> header{};
  while (readExactly(file, header.data(), 8)) {
    const std::string_view id(header.data(), 4);
    const quint32 size = qFromLittleEndian<quint32>(header.data() + 4);
    if (id == "fmt ") {
      std::array<char, 16> format{};
      if (size < format.size() || !readExactly(file, format.data(), 16)) return false;
      const auto tag = qFromLittleEndian<quint16>(format.data());
      const auto channels = qFromLittleEndian<quint16>(format.data() + 2);
      const auto rate = qFromLittleEndian<quint32>(format.data() + 4);
      const auto bits = qFromLittleEndian<quint16>(format.data() + 14);
      formatOk = (tag == kPcm || tag == kFloat || tag == kExtensible) && channels > 0 && rate > 0 &&
                 bits > 0;
      if (!formatOk) return false;
      if (!file.seek(file.pos() + (size - 16) + (size & 1))) return false;
    } else if (id == "data") {
      // The samples follow; the format must have come first.
      return formatOk && size > 0 && file.size() - file.pos() > 0;
    } else if (!file.seek(file.pos() + size + (size & 1))) {
      return false;
    }
  }
  return false;
}

MediaPlayer::MediaPlayer(QWidget* parent) : QWidget(parent) { hide(); }

MediaPlayer::~MediaPlayer() = default;

bool MediaPlayer::play(const QString& fileName) {
  // Close whatever is open before the next file is opened.
  if (output_ != nullptr) output_->stop();
  fileName_ = fileName;
  errorText_.clear();
  if (!QFileInfo::exists(fileName)) return fail(sound_texts::kFileNotFound);
  QFile file(fileName);
  if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
    return fail(sound_texts::kFileUnreadable);
  file.close();
  if (!isPlayableWave(fileName)) return fail(sound_texts::kNotWave);
  const QString path = QFileInfo(fileName).absoluteFilePath();
  SoundOutput* output = soundOutput();
  if (output == nullptr) return true;
  // Decoded up front, so that a sound the audio system cannot read is
  // reported while the key press is still being handled.
  if (!output->canDecode(path)) return fail(sound_texts::kCannotDecode);
  output->play(path);
  return true;
}

bool MediaPlayer::fail(std::string_view text) {
  errorText_ = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                   .replace(QStringLiteral("%s"), fileName_);
  return false;
}

void MediaPlayer::prepare() { soundOutput(); }

void MediaPlayer::setSoundOutput(std::unique_ptr<SoundOutput> output) {
  loadTried_ = true;
  output_ = std::move(output);
  if (output_ == nullptr) return;
  output_->setFailureHandler([this] {
    // Reported from the event loop, not from inside the audio system's
    // signal: the error box waits for the learner.
    QMetaObject::invokeMethod(
        this,
        [this, name = fileName_] {
          const std::string_view text = sound_texts::kPlaybackFailed;
          emit playbackFailed(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                  .replace(QStringLiteral("%s"), name));
        },
        Qt::QueuedConnection);
  });
}

SoundOutput* MediaPlayer::soundOutput() {
  if (loadTried_) return output_.get();
  loadTried_ = true;
  // Beside the program in the build tree, in its library folder once
  // installed, and where the build put it (for the tests).
  const QString programDir = QCoreApplication::applicationDirPath();
  const QString candidates[] = {
      programDir + QStringLiteral("/tavik_sound"),
      programDir + QStringLiteral("/" TAVIK_SOUND_MODULE_FROM_BINDIR "/tavik_sound"),
      QStringLiteral(TAVIK_SOUND_MODULE_BUILD_PATH),
  };
  for (const QString& path : candidates) {
    QLibrary module(path);
    const auto create = reinterpret_cast<CreateSoundOutput>(module.resolve(kCreateSoundOutput));
    if (create != nullptr) {
      // The module stays loaded for the rest of the program.
      setSoundOutput(std::unique_ptr<SoundOutput>(create()));
      return output_.get();
    }
  }
  qWarning("tavik: the sound module tavik_sound was not found; no sounds will play");
  return nullptr;
}

}  // namespace tavik
