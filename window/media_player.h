// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string_view>

namespace tavik {

class SoundOutput;

// Whether the file holds a wave sound that can be played: a RIFF/WAVE file
// with a format chunk of PCM or floating-point samples and a data chunk.
bool isPlayableWave(const QString& fileName);

// The window's hidden sound player. Plays one wave file at a
// time, in the background; a new sound cuts off the one still playing.
class MediaPlayer final : public QWidget {
  Q_OBJECT
 public:
  explicit MediaPlayer(QWidget* parent);
  ~MediaPlayer() override;

  // Stops the sound playing, opens the wave file of that (bare) name and
  // starts it without waiting for the end. False, with nothing playing, when
  // the file is missing or unreadable, holds no wave sound, or holds one the
  // audio system cannot decode; errorText() then says which, in the player's
  // own words. On a machine without an audio output the file is still
  // checked but nothing plays.
  bool play(const QString& fileName);

  // The wave file opened last.
  const QString& fileName() const { return fileName_; }
  // Why the last play() failed; empty after one that did not.
  const QString& errorText() const { return errorText_; }

  // Loads the audio module ahead of the first sound.
  void prepare();
  // Whether the audio module has been loaded.
  bool hasSoundOutput() const { return output_ != nullptr; }
  // Plays through output instead of the module (for tests).
  void setSoundOutput(std::unique_ptr<SoundOutput> output);

 signals:
  // A sound that play() started could not be played after all: the audio
  // system reported it once play() had returned. Comes from the event loop.
  void playbackFailed(const QString& errorText);

 private:
  SoundOutput* soundOutput();
  bool fail(std::string_view text);

  bool loadTried_ = false;
  std::unique_ptr<SoundOutput> output_;  // none when the module is missing
  QString fileName_;
  QString errorText_;
};

}  // namespace tavik
