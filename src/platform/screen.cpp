/*
 * Derives the scale, canvas and viewport that map window pixels to canvas units and back. Setters
 * clamp their input and move the shared change counter; getters cache nothing and compute from the
 * stored fields. The scale feeds the canvas size, both feed the viewport, and the point
 * conversions rest on that.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/internal/ui_service.h"

namespace engine {

void ScreenMetrics::SetSize(int width, int height) {
  // At least one pixel keeps scaleFactor() above zero, since canvasSize() and ScreenToCanvas()
  // divide by it.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  Touched();
}

void ScreenMetrics::designResolution(glm::vec2 value) {
  design_ = {std::max(1.0f, value.x), std::max(1.0f, value.y)};
  Touched();
}

void ScreenMetrics::SetSafeAreaInsets(float top, float bottom, float left, float right) {
  insets_ = glm::max(glm::vec4(top, bottom, left, right), glm::vec4(0.0f));
  hasInsets_ = true;
  hasSafeArea_ = false;
  Touched();
}

void ScreenMetrics::pixelsPerPoint(float value) {
  pixelsPerPoint_ = value > 0 ? value : 1.0f;
  Touched();
}

Rect ScreenMetrics::safeArea() const {
  const auto w = static_cast<float>(width_);
  const auto h = static_cast<float>(height_);
  if (hasInsets_) {
    // Converted on reading, so a later density change also applies to insets already set.
    const glm::vec4 px = insets_ * pixelsPerPoint_;
    // Insets wider than the window leave one pixel, never a negative area.
    const float left = std::min(px.z, w - 1);
    const float bottom = std::min(px.y, h - 1);
    return {left, bottom, std::max(1.0f, w - left - px.w), std::max(1.0f, h - bottom - px.x)};
  }
  if (hasSafeArea_) return safeArea_;
  return {0, 0, w, h};
}

float ScreenMetrics::scaleFactor() const {
  return std::min(static_cast<float>(width_) / design_.x, static_cast<float>(height_) / design_.y);
}

glm::vec2 ScreenMetrics::canvasSize() const {
  // A 1080 x 2400 window scales by min(1.5, 1.875) = 1.5, giving a canvas 2400 / 1.5 = 1600 high.
  return {design_.x, std::max(design_.y, static_cast<float>(height_) / scaleFactor())};
}

Rect ScreenMetrics::canvasViewport() const {
  const glm::vec2 size = canvasSize() * scaleFactor();
  return {(static_cast<float>(width_) - size.x) / 2, (static_cast<float>(height_) - size.y) / 2, size.x, size.y};
}

glm::vec2 ScreenMetrics::ScreenToCanvas(glm::vec2 pixels) const {
  const Rect view = canvasViewport();
  return (pixels - view.min()) / scaleFactor();
}

glm::vec2 ScreenMetrics::CanvasToScreen(glm::vec2 canvas) const {
  const Rect view = canvasViewport();
  return view.min() + canvas * scaleFactor();
}

Rect ScreenMetrics::safeAreaInCanvas() const {
  const Rect area = safeArea();
  glm::vec2 lo = glm::max(ScreenToCanvas(area.min()), glm::vec2(0.0f));
  glm::vec2 hi = glm::min(ScreenToCanvas(area.max()), canvasSize());
  // An area wholly inside a side bar would otherwise get a negative width; it becomes zero.
  hi = glm::max(hi, lo);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

ScreenMetrics& Screen::Metrics() { return UiService::Current().screen; }

}  // namespace engine
