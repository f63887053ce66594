// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assets/sounds.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace assets {
namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::size_t samplesOf(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

double timeOf(std::size_t i) { return static_cast<double>(i) / kRate; }

// Raised-cosine fade in over the first `in` seconds and out over the last
// `out` seconds, so that the file starts and ends at silence without a pop.
void fade(std::vector<double>& s, double in, double out) {
  const std::size_t n = s.size();
  const std::size_t nIn = std::min(n, samplesOf(in));
  const std::size_t nOut = std::min(n, samplesOf(out));
  for (std::size_t i = 0; i < nIn; ++i) {
    s[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(nIn));
  }
  for (std::size_t i = 0; i < nOut; ++i) {
    s[n - 1 - i] *=
        0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(nOut));
  }
}

void normalised(std::vector<double>& s, double peak) {
  double max = 0.0;
  for (double v : s) max = std::max(max, std::abs(v));
  if (max > 0.0) {
    for (double& v : s) v *= peak / max;
  }
}

// A struck bell-like note: a few harmonic partials under a fast attack and an
// exponential decay, added into `out` from `start` seconds on.
void addNote(std::vector<double>& out, double start, double freq, double decay, double gain) {
  const std::size_t first = samplesOf(start);
  const double partials[][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.0, 0.05}};
  for (std::size_t i = first; i < out.size(); ++i) {
    const double t = timeOf(i - first);
    const double attack = t < 0.006 ? std::pow(std::sin(std::numbers::pi / 2 * t / 0.006), 2) : 1.0;
    double v = 0.0;
    for (const auto& p : partials) {
      // Higher partials die away sooner, which keeps the tone round.
      v += p[1] * std::sin(kTwoPi * freq * p[0] * t) * std::exp(-t * p[0] / decay);
    }
    out[i] += gain * attack * v;
  }
}

}  // namespace

Sound click() {
  Sound s{kRate, std::vector<double>(samplesOf(0.060))};
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = timeOf(i);
    s.samples[i] = std::sin(kTwoPi * 1400.0 * t) * std::exp(-t / 0.007) +
                   0.6 * std::sin(kTwoPi * 700.0 * t) * std::exp(-t / 0.012);
  }
  fade(s.samples, 0.001, 0.015);
  normalised(s.samples, 0.35);
  return s;
}

Sound chime() {
  Sound s{kRate, std::vector<double>(samplesOf(0.62))};
  // C5, E5, G5, C6: a major arpeggio going up.
  const double notes[] = {523.25, 659.26, 783.99, 1046.50};
  double start = 0.0;
  for (double f : notes) {
    addNote(s.samples, start, f, 0.22, 1.0);
    start += 0.085;
  }
  fade(s.samples, 0.002, 0.12);
  normalised(s.samples, 0.60);
  return s;
}

Sound buzzer() {
  Sound s{kRate, std::vector<double>(samplesOf(0.50))};
  double phase = 0.0;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = timeOf(i);
    // The pitch sags a little, from 150 Hz down to 120 Hz: a "wrong" sound.
    const double freq = 150.0 - 30.0 * (t / 0.5);
    phase += kTwoPi * freq / kRate;
    double v = 0.0;
    // Odd harmonics with a steeper fall than a square wave: buzzy, not harsh.
    for (int k = 1; k <= 13; k += 2) {
      v += std::sin(k * phase) / std::pow(static_cast<double>(k), 1.4);
    }
    s.samples[i] = v;
  }
  fade(s.samples, 0.010, 0.080);
  normalised(s.samples, 0.30);
  return s;
}

bool writeWav(const QString& path, const Sound& sound) {
  QByteArray data;
  data.reserve(static_cast<qsizetype>(sound.samples.size() * 2));
  for (double v : sound.samples) {
    const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    const std::int16_t le = qToLittleEndian(sample);
    data.append(reinterpret_cast<const char*>(&le), 2);
  }
  auto u32 = [](QByteArray& b, std::uint32_t v) {
    const std::uint32_t le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), 4);
  };
  auto u16 = [](QByteArray& b, std::uint16_t v) {
    const std::uint16_t le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), 2);
  };
  const auto rate = static_cast<std::uint32_t>(sound.rate);
  const auto dataSize = static_cast<std::uint32_t>(data.size());
  QByteArray file;
  file.append("RIFF");
  u32(file, 36 + dataSize);
  file.append("WAVE");
  file.append("fmt ");
  u32(file, 16);        // size of the format chunk
  u16(file, 1);         // PCM
  u16(file, 1);         // mono
  u32(file, rate);      // samples per second
  u32(file, rate * 2);  // bytes per second
  u16(file, 2);         // bytes per sample frame
  u16(file, 16);        // bits per sample
  file.append("data");
  u32(file, dataSize);
  file.append(data);

  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return out.write(file) == file.size();
}

}  // namespace assets
