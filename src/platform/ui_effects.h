// Image effects: components beside a graphic whose state the front-end reads when it draws that
// graphic (DrawItem::greyscale, DrawItem::shine). Both run on real time, like the interface.
#pragma once

#include "platform/ui.h"

namespace engine {

// Draws the graphic in shades of grey: 0 is full colour, 1 fully grey, anything between mixes.
class UIGreyscale final : public UIBehaviour {
 public:
  static void Describe(FieldList<UIGreyscale>& f);
  std::string_view TypeName() const override { return "UIGreyscale"; }
  UIGreyscale() : UIBehaviour(Kind::Effect) {}

  float amount() const { return amount_; }
  // Kept within 0..1; stops a running fade.
  void amount(float value);
  // Fades from the current amount to `target` over `duration` seconds (at once when <= 0).
  void FadeTo(float target, float duration);
  bool fading() const { return fading_; }

 protected:
  void Update() override;

 private:
  float amount_ = 1;
  bool fading_ = false;
  float from_ = 0, to_ = 0, elapsed_ = 0, duration_ = 0;
};

// A bright band that sweeps across the graphic over `duration` seconds, then waits `delay`
// seconds and sweeps again while `loop` is set. The band runs from the left edge to the right,
// tilted by `rotation` degrees; `position()` is where its centre is, 0 at the left edge and 1 at
// the right (it starts and ends half a width outside so that it enters and leaves whole).
class UIShine final : public UIBehaviour {
 public:
  static void Describe(FieldList<UIShine>& f);
  std::string_view TypeName() const override { return "UIShine"; }
  UIShine() : UIBehaviour(Kind::Effect) {}

  // The band's width as a fraction of the graphic's width.
  float width() const { return width_; }
  void width(float value) { width_ = value < 0 ? 0 : value; }
  float softness() const { return softness_; }  // 0 hard edges .. 1 fully soft
  void softness(float value) { softness_ = value; }
  float brightness() const { return brightness_; }  // added light at the band's centre, 0..1
  void brightness(float value) { brightness_ = value; }
  float rotation() const { return rotation_; }  // degrees
  void rotation(float value) { rotation_ = value; }
  Color color() const { return color_; }
  void color(Color value) { color_ = value; }
  float duration() const { return duration_; }
  void duration(float value) { duration_ = value > 0 ? value : 0.01f; }
  float delay() const { return delay_; }
  void delay(float value) { delay_ = value < 0 ? 0 : value; }
  bool loop() const { return loop_; }
  void loop(bool value) { loop_ = value; }
  // Starts when the component is enabled.
  bool playOnEnable() const { return playOnEnable_; }
  void playOnEnable(bool value) { playOnEnable_ = value; }

  // Starts a sweep now (the loop's delay comes after it).
  void Play();
  void Stop();
  bool playing() const { return playing_; }
  // True while the band is on its way across (not during the delay).
  bool sweeping() const { return playing_ && elapsed_ < duration_; }
  // The band centre's position across the graphic while sweeping; meaningless otherwise.
  float position() const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float width_ = 0.25f;
  float softness_ = 1;
  float brightness_ = 1;
  float rotation_ = 0;
  Color color_ = colors::white;
  float duration_ = 1;
  float delay_ = 0;
  bool loop_ = true;
  bool playOnEnable_ = false;
  bool playing_ = false;
  float elapsed_ = 0;
};

}  // namespace engine
