#include "sounds.h"

#include <array>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kPeakDb = -1.0;

// Effects end at silence on both sides; the loudest sample sits just under full scale.
Buffer Finish(Buffer out, double fadeIn = 0.001, double fadeOut = 0.015) {
  FadeEdges(out, fadeIn, fadeOut);
  Normalize(out, kPeakDb);
  return out;
}

// A bell-ish tone for stings and fanfares: a sine with a bright second partial that fades first.
double Chime(double phase, double t) {
  return Sine(phase) + 0.35 * Sine(2 * phase) * std::exp(-t / 0.12) + 0.12 * Sine(3 * phase) * std::exp(-t / 0.05);
}

// Soft click-pop: a short downward sine blip with a tiny tick on top.
Buffer Button() {
  Buffer out(Samples(0.12));
  Noise noise(11);
  double phase = 0;
  Mix(out, 0, 0.12, [&](double t) {
    phase += (540 + 520 * std::exp(-t / 0.010)) / kSampleRate;
    const double body = Sine(phase) * Perc(t, 0.0015, 0.026);
    const double tick = noise.Next() * Perc(t, 0.0004, 0.0025) * 0.35;
    return body + tick;
  });
  Filter(out, Biquad::Lowpass(5500));
  return Finish(out);
}

// Knife on wood: a crisp band of noise for the blade and a few damped board resonances.
Buffer Cut() {
  Buffer out(Samples(0.2));
  Noise noise(23);
  Biquad blade = Biquad::Bandpass(3800, 1.4);
  struct Mode {
    double frequency, amplitude, decay;
  };
  constexpr std::array<Mode, 4> modes{{{185, 1.0, 0.045}, {420, 0.6, 0.028}, {1010, 0.38, 0.016}, {2250, 0.2, 0.007}}};
  Mix(out, 0, 0.2, [&](double t) {
    double wood = 0;
    for (const Mode& m : modes) {
      // The board's pitch sags a hair as the hit settles, which reads as "wood" rather than "bell".
      const double f = m.frequency * (1.0 + 0.05 * std::exp(-t / 0.008));
      wood += m.amplitude * std::sin(kTwoPi * f * t) * Perc(t, 0.0006, m.decay);
    }
    const double edge = blade.Process(noise.Next()) * Perc(t, 0.0003, 0.006) * 2.2;
    return 0.55 * wood + edge;
  });
  Drive(out, 1.4);
  return Finish(out, 0.0005, 0.02);
}

// Bright chord sting when an ingredient is fully cut: a fast upward strum of C major add 9.
Buffer CutOver() {
  constexpr double kLength = 0.8;
  Buffer out(Samples(kLength));
  constexpr std::array<int, 5> notes{72, 76, 79, 84, 86};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const double f = Midi(notes[i]);
    const double start = 0.018 * static_cast<double>(i);
    Mix(out, start, kLength - start, [f](double t) { return Chime(f * t, t) * Perc(t, 0.003, 0.28) * 0.3; });
  }
  // A high sparkle on top.
  Mix(out, 0.06, 0.4, [](double t) { return Sine(Midi(96) * t) * Perc(t, 0.002, 0.07) * 0.12; });
  return Finish(out, 0.001, 0.05);
}

// Level up: a rising arpeggio that lands on a held, shimmering chord.
Buffer UpLevel() {
  constexpr double kLength = 1.4;
  Buffer out(Samples(kLength));
  constexpr std::array<int, 6> run{72, 76, 79, 84, 88, 91};
  for (std::size_t i = 0; i < run.size(); ++i) {
    const double f = Midi(run[i]);
    const double start = 0.07 * static_cast<double>(i);
    Mix(out, start, 0.35, [f](double t) { return SoftSquare(f * t, 2.0) * Perc(t, 0.003, 0.09) * 0.22; });
  }
  constexpr std::array<int, 4> chord{72, 84, 88, 91};
  for (int note : chord) {
    const double f = Midi(note);
    Mix(out, 0.44, kLength - 0.44, [f](double t) {
      const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
      return Chime(f * vibrato * t, t) * Adsr(t, 0.01, 0.25, 0.45, 0.55, 0.18) * 0.2;
    });
  }
  Filter(out, Biquad::Lowpass(9000));
  return Finish(out, 0.001, 0.08);
}

// Brassy voice for the victory jingle.
void Horn(Buffer& out, double start, double length, int note, double level) {
  const double f = Midi(note);
  Mix(out, start, length + 0.3, [=](double t) {
    const double vibrato = 1.0 + 0.005 * std::sin(kTwoPi * 5.0 * t) * std::min(1.0, t / 0.4);
    return WarmSaw(f * vibrato * t, 7) * Adsr(t, 0.012, 0.15, 0.7, length, 0.09) * level;
  });
}

// Victory: a quick pick-up into a held tonic with the full chord under it.
Buffer Victory() {
  constexpr double kLength = 2.3;
  Buffer out(Samples(kLength));
  struct Note {
    double start, length;
    int note;
  };
  constexpr std::array<Note, 6> tune{
      {{0.00, 0.10, 67}, {0.12, 0.10, 72}, {0.24, 0.10, 76}, {0.36, 0.18, 79}, {0.56, 0.10, 76}, {0.68, 1.25, 84}}};
  for (const Note& n : tune) Horn(out, n.start, n.length, n.note, 0.3);
  for (int note : {60, 64, 67}) Horn(out, 0.68, 1.25, note, 0.14);
  Horn(out, 0.68, 1.25, 48, 0.2);
  // A cymbal-like wash on the landing note.
  Noise noise(5);
  Biquad air = Biquad::Highpass(6000);
  Mix(out, 0.68, 1.2, [&](double t) { return air.Process(noise.Next()) * Perc(t, 0.004, 0.35) * 0.18; });
  Filter(out, Biquad::Lowpass(7000));
  return Finish(out, 0.001, 0.12);
}

// Defeat: a soft, slow descent that settles on a minor chord, without any harsh edges.
Buffer Defeat() {
  constexpr double kLength = 2.1;
  Buffer out(Samples(kLength));
  struct Note {
    double start, length;
    int note;
  };
  constexpr std::array<Note, 4> tune{{{0.0, 0.26, 72}, {0.3, 0.26, 69}, {0.6, 0.26, 67}, {0.9, 0.9, 64}}};
  for (const Note& n : tune) {
    const double f = Midi(n.note);
    Mix(out, n.start, n.length + 0.4, [=](double t) {
      const double vibrato = 1.0 + 0.006 * std::sin(kTwoPi * 4.5 * t) * std::min(1.0, t / 0.5);
      const double tone = 0.7 * Triangle(f * vibrato * t) + 0.3 * Sine(f * vibrato * t);
      return tone * Adsr(t, 0.02, 0.3, 0.6, n.length, 0.2) * 0.3;
    });
  }
  for (int note : {57, 60}) {
    const double f = Midi(note);
    Mix(out, 0.9, 1.2, [f](double t) { return Sine(f * t) * Adsr(t, 0.08, 0.4, 0.6, 0.8, 0.25) * 0.14; });
  }
  Filter(out, Biquad::Lowpass(2800));
  return Finish(out, 0.002, 0.15);
}

// Sizzle in the pan: bright filtered noise that breathes, with fat popping now and then.
Buffer Cooking() {
  constexpr double kLength = 1.5;
  Buffer out(Samples(kLength));
  Noise noise(31);
  Noise pops(47);
  Biquad hiss = Biquad::Highpass(2600, 0.6);
  Biquad soft = Biquad::Lowpass(9500);
  Biquad crackle = Biquad::Bandpass(2400, 0.9);
  double breath = 0.6;
  double target = 0.6;
  double pop = 0;
  double popLevel = 0;
  Mix(out, 0, kLength, [&](double t) {
    // The hiss level drifts toward a new random level every few milliseconds.
    if (static_cast<int>(t * kSampleRate) % 441 == 0) target = 0.35 + 0.65 * noise.Unit();
    breath += (target - breath) * 0.002;
    const double sizzle = soft.Process(hiss.Process(noise.Next())) * breath;
    // About forty pops a second, each a few milliseconds of band-passed noise.
    if (pops.Unit() < 40.0 / kSampleRate) {
      pop = 1.0;
      popLevel = 0.4 + 0.6 * pops.Unit();
    }
    pop *= 0.9965;
    const double crack = crackle.Process(pops.Next()) * pop * popLevel * 1.6;
    return (0.55 * sizzle + crack) * Adsr(t, 0.07, 0.3, 1.0, kLength - 0.28, 0.08);
  });
  return Finish(out, 0.005, 0.03);
}

// Pot-lid ding: a struck metal plate, inharmonic partials with their own decays.
Buffer CookOver() {
  constexpr double kLength = 1.3;
  Buffer out(Samples(kLength));
  struct Partial {
    double ratio, amplitude, decay;
  };
  constexpr std::array<Partial, 5> partials{
      {{1.0, 1.0, 0.55}, {1.003, 0.5, 0.5}, {2.32, 0.45, 0.3}, {4.25, 0.22, 0.16}, {6.63, 0.12, 0.08}}};
  const double f = Midi(86);
  Mix(out, 0, kLength, [&](double t) {
    double sum = 0;
    for (const Partial& p : partials) sum += p.amplitude * Sine(f * p.ratio * t) * Perc(t, 0.0015, p.decay);
    return sum * 0.35;
  });
  Noise noise(7);
  Biquad strike = Biquad::Bandpass(5000, 1.0);
  Mix(out, 0, 0.03, [&](double t) { return strike.Process(noise.Next()) * Perc(t, 0.0005, 0.004) * 0.6; });
  return Finish(out, 0.0008, 0.1);
}

// A swish of air for swapping the dish, with a two-note blip as it lands.
Buffer ShiftEnum() {
  constexpr double kLength = 0.42;
  Buffer out(Samples(kLength));
  Noise noise(59);
  Biquad band = Biquad::Bandpass(600, 1.6);
  Mix(out, 0, 0.34, [&](double t) {
    const double u = t / 0.34;
    band.SetBandpass(500.0 * std::pow(7.0, std::sin(kPi * u * 0.8)), 1.6);
    const double swell = std::pow(std::sin(kPi * u), 2.0);
    return band.Process(noise.Next()) * swell * 1.4;
  });
  Mix(out, 0.2, 0.12, [](double t) { return Sine(Midi(79) * t) * Perc(t, 0.002, 0.03) * 0.2; });
  Mix(out, 0.27, 0.15, [](double t) { return Sine(Midi(86) * t) * Perc(t, 0.002, 0.04) * 0.22; });
  return Finish(out, 0.003, 0.03);
}

// A punchy whack: a falling low thump, a slap of noise and a short crack.
Buffer AttackAudio() {
  constexpr double kLength = 0.3;
  Buffer out(Samples(kLength));
  Noise noise(71);
  Biquad slap = Biquad::Bandpass(1300, 1.5);
  Biquad crack = Biquad::Lowpass(4000);
  double phase = 0;
  Mix(out, 0, kLength, [&](double t) {
    phase += (55 + 130 * std::exp(-t / 0.025)) / kSampleRate;
    const double thump = Sine(phase) * Perc(t, 0.001, 0.075);
    const double n = noise.Next();
    return 0.9 * thump + 0.7 * slap.Process(n) * Perc(t, 0.001, 0.035) +
           0.45 * crack.Process(n) * Perc(t, 0.0005, 0.012);
  });
  Drive(out, 2.0);
  return Finish(out, 0.0008, 0.03);
}

// ---- The kitchen's music: 16 bars at 120 beats a minute in C pentatonic, looping seamlessly. ----

constexpr double kBeat = 0.5;
constexpr double kEighth = kBeat / 2;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 16;

struct Chord {
  int root;                  // bass note
  std::array<int, 3> triad;  // the stab voicing around middle C
};

// I vi IV V, twice; then a lift (IV V iii vi); then home with a turnaround into bar 1.
constexpr std::array<Chord, kBars> kChords{{
    {48, {60, 64, 67}},
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {43, {59, 62, 67}},
    {48, {60, 64, 67}},
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {43, {59, 62, 67}},
    {41, {57, 60, 65}},
    {43, {59, 62, 67}},
    {40, {59, 64, 67}},
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {43, {59, 62, 67}},
    {48, {60, 64, 67}},
    {43, {59, 62, 67}},
}};

struct MelodyNote {
  int bar, eighth, eighths, note;
};

// Only C D E G A: nothing in the tune can clash with the chords under it.
constexpr MelodyNote kMelody[] = {
    {0, 0, 2, 76},  {0, 2, 2, 79},  {0, 4, 1, 81},  {0, 5, 1, 79},  {0, 6, 2, 76},  {1, 0, 3, 81},  {1, 3, 1, 79},
    {1, 4, 2, 76},  {1, 6, 2, 72},  {2, 0, 2, 74},  {2, 2, 2, 76},  {2, 4, 3, 81},  {2, 7, 1, 79},  {3, 0, 2, 79},
    {3, 2, 1, 76},  {3, 3, 1, 74},  {3, 4, 4, 74},  {4, 0, 2, 76},  {4, 2, 2, 79},  {4, 4, 2, 84},  {4, 6, 1, 81},
    {4, 7, 1, 79},  {5, 0, 2, 81},  {5, 2, 2, 84},  {5, 4, 3, 88},  {5, 7, 1, 86},  {6, 0, 2, 84},  {6, 2, 2, 81},
    {6, 4, 2, 79},  {6, 6, 1, 81},  {6, 7, 1, 84},  {7, 0, 3, 86},  {7, 3, 1, 84},  {7, 4, 2, 81},  {7, 6, 2, 79},
    {8, 0, 1, 81},  {8, 1, 1, 84},  {8, 2, 1, 81},  {8, 3, 1, 79},  {8, 4, 3, 81},  {9, 0, 1, 79},  {9, 1, 1, 81},
    {9, 2, 1, 79},  {9, 3, 1, 74},  {9, 4, 3, 79},  {10, 0, 1, 76}, {10, 1, 1, 79}, {10, 2, 1, 76}, {10, 3, 1, 74},
    {10, 4, 2, 76}, {10, 6, 1, 79}, {10, 7, 1, 81}, {11, 0, 2, 84}, {11, 2, 1, 81}, {11, 3, 1, 79}, {11, 4, 4, 81},
    {12, 0, 2, 84}, {12, 2, 2, 86}, {12, 4, 1, 84}, {12, 5, 1, 81}, {12, 6, 2, 79}, {13, 0, 2, 86}, {13, 2, 2, 88},
    {13, 4, 1, 86}, {13, 5, 1, 84}, {13, 6, 2, 81}, {14, 0, 3, 79}, {14, 3, 1, 76}, {14, 4, 2, 79}, {14, 6, 2, 84},
    {15, 0, 2, 86}, {15, 2, 1, 84}, {15, 3, 1, 81}, {15, 4, 2, 79}, {15, 6, 2, 74},
};

double At(int bar, double eighths) { return bar * kBar + eighths * kEighth; }

// A mallet-like lead: round fundamental, a quick bright partial and a gentle vibrato on long notes.
void Lead(Buffer& out, double start, double length, int note, double level) {
  const double f = Midi(note);
  Mix(
      out, start, length + 0.35,
      [=](double t) {
        const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, std::max(0.0, t - 0.2) / 0.3);
        const double p = f * vibrato * t;
        const double tone =
            0.8 * Sine(p) + 0.28 * Sine(2 * p) * std::exp(-t / 0.12) + 0.1 * Sine(3 * p) * std::exp(-t / 0.05);
        return tone * Adsr(t, 0.006, 0.22, 0.4, length * 0.92, 0.1) * level;
      },
      true);
}

void Bass(Buffer& out, double start, int note) {
  const double f = Midi(note);
  Mix(
      out, start, 0.5,
      [=](double t) {
        const double tone = 0.75 * Triangle(f * t) + 0.25 * Sine(2 * f * t) * std::exp(-t / 0.05);
        return tone * Adsr(t, 0.005, 0.12, 0.5, 0.36, 0.05) * 0.36;
      },
      true);
}

void Stab(Buffer& out, double start, const std::array<int, 3>& triad) {
  for (int note : triad) {
    const double f = Midi(note);
    Mix(
        out, start, 0.35,
        [=](double t) {
          return (0.75 * Sine(f * t) + 0.25 * Triangle(f * t)) * Adsr(t, 0.008, 0.1, 0.4, 0.16, 0.07) * 0.075;
        },
        true);
  }
}

void Kick(Buffer& out, double start) {
  double phase = 0;
  Mix(
      out, start, 0.3,
      [&](double t) {
        phase += (46 + 70 * std::exp(-t / 0.03)) / kSampleRate;
        return Sine(phase) * Perc(t, 0.002, 0.1) * 0.5;
      },
      true);
}

void Hat(Buffer& out, double start, double level, uint32_t seed) {
  Noise noise(seed);
  Biquad air = Biquad::Highpass(7500);
  Mix(
      out, start, 0.12, [&](double t) { return air.Process(noise.Next()) * Perc(t, 0.001, 0.022) * level; }, true);
}

void Snare(Buffer& out, double start, double level, uint32_t seed) {
  Noise noise(seed);
  Biquad band = Biquad::Bandpass(1900, 0.8);
  Mix(
      out, start, 0.3,
      [&](double t) {
        return (band.Process(noise.Next()) * Perc(t, 0.002, 0.055) + 0.4 * Sine(190 * t) * Perc(t, 0.001, 0.04)) *
               level;
      },
      true);
}

Buffer MainBGM() {
  Buffer out(Samples(kBars * kBar));
  uint32_t seed = 1000;
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[static_cast<std::size_t>(bar)];
    // Bass: root, fifth, octave, fifth.
    constexpr std::array<int, 4> walk{0, 7, 12, 7};
    for (int beat = 0; beat < 4; ++beat)
      Bass(out, At(bar, 2 * beat), chord.root + walk[static_cast<std::size_t>(beat)]);
    Stab(out, At(bar, 2), chord.triad);
    Stab(out, At(bar, 6), chord.triad);
    Kick(out, At(bar, 0));
    Kick(out, At(bar, 4));
    for (int e = 0; e < 8; ++e) Hat(out, At(bar, e), e % 2 == 0 ? 0.07 : 0.12, ++seed);
    Snare(out, At(bar, 2), 0.22, ++seed);
    Snare(out, At(bar, 6), 0.22, ++seed);
  }
  // A small fill leading back to the top of the loop.
  Snare(out, At(kBars - 1, 7), 0.16, ++seed);
  Snare(out, At(kBars - 1, 7.5), 0.12, ++seed);
  for (const MelodyNote& n : kMelody) {
    const double start = At(n.bar, n.eighth);
    const double length = n.eighths * kEighth;
    Lead(out, start, length, n.note, 0.3);
    // A soft dotted-eighth echo widens the lead without any reverb.
    Lead(out, start + 3 * kEighth, length, n.note, 0.08);
  }
  // Every voice rang across the seam, so the end flows into the start: no fades here.
  Normalize(out, kPeakDb);
  return out;
}

}  // namespace

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes{
      {"Button", Button},           {"Cut", Cut},           {"CutOver", CutOver},
      {"UpLevel", UpLevel},         {"Victory", Victory},   {"Defeat", Defeat},
      {"Cooking", Cooking},         {"CookOver", CookOver}, {"ShiftEnum", ShiftEnum},
      {"AttackAudio", AttackAudio}, {"MainBGM", MainBGM},
  };
  return recipes;
}

}  // namespace soundgen
