/*
 * Turns times, pitches and phases into sample values, reshapes whole buffers in place and writes
 * the result as a WAV file. The waveforms and envelopes depend only on their arguments, whereas
 * Noise and Biquad carry state between calls, so they must be called once per sample and in order.
 * The filter factories get their coefficients from one shared design function.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {

// Rounds to the nearest sample, as Mix does, so a voice as long as its buffer fills it to the end:
// 0.12 s gives 5292.
std::size_t Samples(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate + 0.5); }

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A state of 0 would stay 0 forever, which is why the constructor replaces a zero seed.
double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The state runs from 1 to 4294967295; dividing the largest by 2147483647.5 gives 2, so the
  // result tops out at 1.
  return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

namespace {

struct Coefficients {
  double b0, b1, b2, a0, a1, a2;
};

Coefficients Design(int kind, double frequency, double q) {
  // The clamp holds the frequency between 10 and 19845 Hz, short of half the sample rate, where
  // sin(w) and with it alpha would drop to 0.
  const double w = kTwoPi * std::clamp(frequency, 10.0, 0.45 * kSampleRate) / kSampleRate;
  const double cw = std::cos(w);
  const double alpha = std::sin(w) / (2.0 * q);
  switch (kind) {
    case 0:  // low-pass
      return {(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
    case 1:  // high-pass
      return {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
    default:  // band-pass, 0 dB at the centre
      return {alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha};
  }
}

}  // namespace

Biquad Biquad::Lowpass(double cutoff, double q) {
  Biquad f;
  const Coefficients c = Design(0, cutoff, q);
  // Dividing by a0 here lets Process leave that term out.
  f.b0_ = c.b0 / c.a0, f.b1_ = c.b1 / c.a0, f.b2_ = c.b2 / c.a0, f.a1_ = c.a1 / c.a0, f.a2_ = c.a2 / c.a0;
  return f;
}

Biquad Biquad::Highpass(double cutoff, double q) {
  Biquad f;
  const Coefficients c = Design(1, cutoff, q);
  f.b0_ = c.b0 / c.a0, f.b1_ = c.b1 / c.a0, f.b2_ = c.b2 / c.a0, f.a1_ = c.a1 / c.a0, f.a2_ = c.a2 / c.a0;
  return f;
}

Biquad Biquad::Bandpass(double centre, double q) {
  Biquad f;
  f.SetBandpass(centre, q);
  return f;
}

void Biquad::SetBandpass(double centre, double q) {
  const Coefficients c = Design(2, centre, q);
  b0_ = c.b0 / c.a0, b1_ = c.b1 / c.a0, b2_ = c.b2 / c.a0, a1_ = c.a1 / c.a0, a2_ = c.a2 / c.a0;
}

double Biquad::Process(double x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older values must shift first; setting x1_ before x2_ would lose the previous input.
  x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
  return y;
}

double Perc(double t, double attack, double decay) {
  if (t < 0) return 0;
  // With an attack of 0 this branch is never taken, so there is no division by zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

double Adsr(double t, double attack, double decay, double sustain, double gate, double release) {
  if (t < 0) return 0;
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
  };
  if (t < gate) return held(t);
  // Release starts from the level actually reached, so there is no jump. With attack 0.01, decay
  // 0.25, sustain 0.45 and gate 0.55 that is about 0.51, not 0.45.
  return held(gate) * std::exp(-(t - gate) / release);
}

double Sine(double phase) { return std::sin(kTwoPi * phase); }

double Triangle(double phase) {
  // Taking the floor also wraps negative phases: -0.25 becomes 0.75. The wave starts at -1, not at
  // 0 as Sine does.
  const double p = phase - std::floor(phase);
  return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

double SoftSquare(double phase, double hardness) { return std::tanh(hardness * Sine(phase)) / std::tanh(hardness); }

double WarmSaw(double phase, int harmonics, double tilt) {
  double sum = 0;
  double norm = 0;
  for (int k = 1; k <= harmonics; ++k) {
    const double a = 1.0 / std::pow(static_cast<double>(k), tilt);
    sum += a * Sine(phase * k);
    norm += a;
  }
  // Dividing by the summed amplitudes bounds the sum to 1, so the result can reach at most 1.6.
  // Needs at least one harmonic, or norm stays 0.
  return sum / norm * 1.6;
}

// The filter is taken by value, so the caller's own copy keeps its state.
void Filter(Buffer& samples, Biquad filter) {
  for (float& s : samples) s = static_cast<float>(filter.Process(s));
}

void Drive(Buffer& samples, double amount) {
  // Full scale stays at full scale while quieter samples rise: with amount 2, 0.5 becomes about
  // 0.79. The amount must not be 0.
  for (float& s : samples) s = static_cast<float>(std::tanh(amount * s) / std::tanh(amount));
}

void FadeEdges(Buffer& samples, double fadeInSeconds, double fadeOutSeconds) {
  const std::size_t n = samples.size();
  // Limiting both ramps to the buffer length keeps the indexes below in range for very short
  // clips.
  const std::size_t in = std::min(n, Samples(fadeInSeconds));
  const std::size_t out = std::min(n, Samples(fadeOutSeconds));
  for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(static_cast<double>(i) / in);
  for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(static_cast<double>(i) / out);
}

void Normalize(Buffer& samples, double peakDb) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // A silent buffer is left as it is, since the gain would divide by zero.
  if (peak <= 0) return;
  // At -1 dB the target peak is about 0.891, so a peak of 2 gives a gain of about 0.446.
  const auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& s : samples) s *= gain;
}

namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine.
void Put16(std::string& bytes, uint32_t v) {
  bytes.push_back(static_cast<char>(v & 0xFF));
  bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& bytes, uint32_t v) {
  Put16(bytes, v & 0xFFFF);
  Put16(bytes, v >> 16);
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const Buffer& samples, std::string& error) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string bytes;
  bytes.reserve(44 + dataBytes);
  bytes += "RIFF";
  // Counts everything after this field: the 44 header bytes less the first 8, plus the samples.
  Put32(bytes, 36 + dataBytes);
  bytes += "WAVEfmt ";
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, 1);  // mono
  Put32(bytes, kSampleRate);
  Put32(bytes, kSampleRate * 2);  // bytes per second
  Put16(bytes, 2);                // bytes per frame
  Put16(bytes, 16);
  bytes += "data";
  Put32(bytes, dataBytes);
  for (float s : samples) {
    // Clamping first keeps loud samples from wrapping round in 16 bits; -1 maps to -32767 and 0.5
    // to 16384.
    const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
    Put16(bytes, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot open " + file.string() + " for writing";
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace soundgen
