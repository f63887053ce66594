// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QString;

namespace tavik {

// Plays wave files through the desktop's audio output, one at a time: a new
// sound stops the one still playing. It lives in the module tavik_sound,
// which the window loads once it is on screen, so that the audio libraries
// do not hold up the start of the program.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Whether the audio system's wave decoder reads the sound of the file (an
  // absolute path), with or without an audio output. Decides at once.
  virtual bool canDecode(const QString& path) = 0;
  // Starts the wave file (an absolute path) and returns at once. Without an
  // audio output nothing plays and nothing is reported.
  virtual void play(const QString& path) = 0;
  virtual void stop() = 0;
  // Called when the sound play() started fails later on, as the audio
  // system reports it; not for a sound that was stopped.
  virtual void setFailureHandler(std::function<void()> onFailure) = 0;
};

// The module's one entry point: a new SoundOutput, owned by the caller.
using CreateSoundOutput = SoundOutput* (*)();
inline constexpr char kCreateSoundOutput[] = "tavik_create_sound_output";

}  // namespace tavik
