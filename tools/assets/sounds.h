// SPDX-License-Identifier: GPL-3.0-or-later
// The three short sounds, synthesised from sine partials and written as
// 16-bit PCM mono wave files.
#pragma once

#include <QString>

#include <vector>

namespace assets {

struct Sound {
  int rate = 22050;             // samples per second
  std::vector<double> samples;  // -1 ... 1
};

Sound click();   // "p.wav": a soft tick for every Enter
Sound chime();   // "maru1.wav": a happy rising arpeggio
Sound buzzer();  // "batu1.wav": a low, short, not too harsh buzz

// Writes a RIFF/WAVE file, PCM, 16 bits, one channel. Returns false when the
// file cannot be written.
bool writeWav(const QString& path, const Sound& sound);

}  // namespace assets
