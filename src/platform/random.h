// Seedable random numbers. The same seed gives the same draws on every platform (no standard
// distribution is involved), and a test can script the next draws outright.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  // A whole number in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // A number in [min, max].
  float Range(float min, float max);
  // A number in [0, 1].
  float value();

  // The next draws return these values, in order, whatever their range (a scripted whole-number
  // draw outside its range is clamped into it).
  void Script(std::initializer_list<double> draws) { scripted_.insert(scripted_.end(), draws); }
  void ClearScript() { scripted_.clear(); }
  std::size_t ScriptedLeft() const { return scripted_.size(); }

 private:
  uint64_t state_[4]{};
  std::deque<double> scripted_;
  uint64_t Next();
};

class Random {
 public:
  static int Range(int min, int maxExclusive);
  static float Range(float min, float max);
  static float value();
  static RandomSource& Source();
};

}  // namespace engine
