// One frame loop and its time. The frame clock is injected: the real one measures the time since
// the last frame; the manual one advances a fixed step per frame, so a test or a headless run can
// play hours of game time in a fraction of a second.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Seconds of real time since the previous frame.
  virtual double NextFrame() = 0;
};

class RealFrameClock final : public FrameClock {
 public:
  double NextFrame() override;

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

class ManualFrameClock final : public FrameClock {
 public:
  explicit ManualFrameClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextFrame() override { return step_; }
  double step() const { return step_; }
  void step(double seconds) { step_ = seconds; }

 private:
  double step_;
};

struct TimeState {
  double time = 0;              // game time since start (scaled)
  double unscaledTime = 0;      // real time since start, as the frames saw it
  float deltaTime = 0;          // this frame, scaled
  float unscaledDeltaTime = 0;  // this frame, unscaled
  float timeScale = 1;
  int64_t frameCount = 0;
  // A long stall (a breakpoint, a suspended laptop) counts as at most this much game time.
  float maximumDeltaTime = 1.0f / 3.0f;
};

// The game's view of the frame loop's time.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void timeScale(float value);  // negative values count as 0
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup() { return unscaledTime(); }
  static int64_t frameCount();
};

}  // namespace engine
