#include "platform/screen.h"

#include <algorithm>

#include "platform/internal/ui_service.h"

namespace engine {

void ScreenMetrics::SetSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void ScreenMetrics::designResolution(glm::vec2 value) { design_ = {std::max(1.0f, value.x), std::max(1.0f, value.y)}; }

Rect ScreenMetrics::safeArea() const {
  if (hasSafeArea_) return safeArea_;
  return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

float ScreenMetrics::scaleFactor() const {
  return std::min(static_cast<float>(width_) / design_.x, static_cast<float>(height_) / design_.y);
}

Rect ScreenMetrics::canvasViewport() const {
  const float s = scaleFactor();
  const glm::vec2 size = design_ * s;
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
  glm::vec2 hi = glm::min(ScreenToCanvas(area.max()), design_);
  hi = glm::max(hi, lo);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

ScreenMetrics& Screen::Metrics() { return UiService::Current().screen; }

}  // namespace engine
