// The local date and time. The time source is injectable, so tests and headless runs decide what
// "now" is; moments are stored as local "YYYY-MM-DD HH:MM:SS" text, read back to the same second.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using TimePoint = std::chrono::system_clock::time_point;

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int dayOfWeek = 4;  // 0 = Sunday
};

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual TimePoint Now() const = 0;
};

class SystemTimeSource final : public TimeSource {
 public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

class ManualTimeSource final : public TimeSource {
 public:
  explicit ManualTimeSource(TimePoint start) : now_(start) {}
  TimePoint Now() const override { return now_; }
  void Set(TimePoint t) { now_ = t; }
  void Advance(std::chrono::duration<double> d) {
    now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
  }

 private:
  TimePoint now_;
};

class LocalClock {
 public:
  static TimePoint Now();
  static LocalDateTime NowLocal() { return ToLocal(Now()); }
  static LocalDateTime ToLocal(TimePoint t);
  // A local date and time as a moment (daylight saving resolved by the C library). A moment the
  // time point cannot hold (years outside about 1678 to 2262) gives the nearest end of its range.
  static TimePoint FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static std::string Format(TimePoint t);
  // "YYYY-MM-DD HH:MM:SS", or absent when the text is not one or names a moment outside the range.
  static std::optional<TimePoint> Parse(std::string_view text);
};

}  // namespace engine
