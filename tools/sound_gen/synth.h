// Small building blocks for the game's synthesised sounds: oscillators, envelopes, a seeded noise
// source, biquad filters and the finishing steps (edge fades, peak normalisation, 16-bit WAV).
// Everything is deterministic: the same build writes the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Mono samples, nominally in -1 … 1.
using Buffer = std::vector<float>;

std::size_t Samples(double seconds);
// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note);

// xorshift32: cheap, repeatable white noise in -1 … 1.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  double Next();
  // Uniform in 0 … 1.
  double Unit() { return 0.5 * (Next() + 1.0); }

 private:
  uint32_t state_;
};

// A second-order filter (the usual audio cookbook forms), direct form I.
class Biquad {
 public:
  static Biquad Lowpass(double cutoff, double q = 0.7071);
  static Biquad Highpass(double cutoff, double q = 0.7071);
  static Biquad Bandpass(double centre, double q);
  // Re-tunes a band-pass in place, keeping its state: for sweeps.
  void SetBandpass(double centre, double q);
  double Process(double x);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Linear attack to 1, then exponential decay with time constant `decay`.
double Perc(double t, double attack, double decay);
// Attack, decay to `sustain`, hold until `gate`, then exponential release.
double Adsr(double t, double attack, double decay, double sustain, double gate, double release);

// Waveforms over a phase counted in cycles.
double Sine(double phase);
double Triangle(double phase);
// A square with rounded edges: fewer harsh overtones than a hard square.
double SoftSquare(double phase, double hardness = 3.0);
// Additive saw with `harmonics` partials rolled off as 1/k^tilt: a warm brassy tone.
double WarmSaw(double phase, int harmonics, double tilt = 1.3);

// Adds fn(t) for t in [0, length) seconds starting at `start`. With `wrap`, samples that fall
// past the end of the buffer continue at its start, so a loop's tails ring across the seam.
template <typename Fn>
void Mix(Buffer& out, double start, double length, Fn&& fn, bool wrap = false) {
  if (out.empty()) return;
  const auto first = static_cast<long long>(start * kSampleRate + 0.5);
  const auto count = static_cast<long long>(length * kSampleRate + 0.5);
  const auto size = static_cast<long long>(out.size());
  for (long long i = 0; i < count; ++i) {
    long long at = first + i;
    if (wrap) {
      at %= size;
      if (at < 0) at += size;
    } else if (at < 0 || at >= size) {
      continue;
    }
    out[static_cast<std::size_t>(at)] += static_cast<float>(fn(static_cast<double>(i) / kSampleRate));
  }
}

void Filter(Buffer& samples, Biquad filter);
// Soft saturation for punch without hard clipping.
void Drive(Buffer& samples, double amount);
// Short linear ramps at both ends so that a clip starts and stops at silence.
void FadeEdges(Buffer& samples, double fadeInSeconds, double fadeOutSeconds);
// Scales so that the loudest sample sits at `peakDb` below full scale.
void Normalize(Buffer& samples, double peakDb);

// 16-bit PCM mono at kSampleRate. Returns false (and fills `error`) when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Buffer& samples, std::string& error);

}  // namespace soundgen
