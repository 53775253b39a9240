// When the window may slow down: while only the figures' idle loops move, frames come at a slower
// pace than the display's. Half a second with nothing else changed takes that pace; something
// that keeps changing (a tween, a scroll) brings the display's rate back at its second changed
// frame. A lone change (a counter's new number every few seconds) is drawn at the slow pace, and
// only the frame right after it comes at the display's rate, to see whether it goes on moving.
#pragma once

namespace frontend {

class FiguresPace {
 public:
  // Frames in a row with only the figures moving before the slower pace is taken.
  static constexpr int kQuietFrames = 30;

  // After each frame, drawn or not: whether anything besides the figures' poses changed since the
  // last one.
  void Seen(bool othersChanged) {
    if (!othersChanged) {
      ++quiet_;
      lookAgain_ = false;
    } else if (quiet_ >= kQuietFrames && !lookAgain_) {
      lookAgain_ = true;  // held, unless the next frame changes too
    } else {
      quiet_ = 0;
      lookAgain_ = false;
    }
  }
  // The next frame may wait the slower pace's period.
  bool slow() const { return quiet_ >= kQuietFrames && !lookAgain_; }
  // The slower pace holds, though the next frame may come sooner to look again.
  bool held() const { return quiet_ >= kQuietFrames; }

 private:
  int quiet_ = 0;
  bool lookAgain_ = false;
};

}  // namespace frontend
