#include "core/safe_area.h"

#include <cmath>

#include "platform/screen.h"

int SafeArea::TopCutOut() {
  // In canvas units rather than raw pixels: on a window larger than the design the same notch
  // covers fewer canvas units, and a letterbox bar above the canvas already clears it.
  const engine::Rect safe = engine::Screen::safeAreaInCanvas();
  const float canvasTop = engine::Screen::canvasSize().y;
  return static_cast<int>(std::trunc(canvasTop - (safe.y + safe.height)));
}

void SafeArea::Start() {
  seen_ = engine::ScreenMetrics::Changes();
  Apply(TopCutOut());
}

void SafeArea::Update() {
  // The cut-out is read again only after the screen's geometry changed.
  if (const uint64_t changes = engine::ScreenMetrics::Changes(); changes != seen_) {
    seen_ = changes;
    if (const int cutOut = TopCutOut(); cutOut != applied_) Apply(cutOut);
  }
}

void SafeArea::Apply(int cutOut) {
  applied_ = cutOut;
  engine::Transform& rect = transform();
  // Only the top offset changes: the bottom edge stays where it was.
  const float pivotY = rect.pivot().y;
  const float height = rect.sizeDelta().y;
  const float bottom = rect.anchoredPosition().y - pivotY * height;
  const float top = static_cast<float>(10 - cutOut);
  const float newHeight = top - bottom;
  rect.sizeDelta({rect.sizeDelta().x, newHeight});
  rect.anchoredPosition({rect.anchoredPosition().x, bottom + pivotY * newHeight});
}

void SafeAreaHelper::Awake() { trans = &transform(); }

void SafeAreaHelper::Update() {
  const uint64_t changes = engine::ScreenMetrics::Changes();
  if (seen_ == changes) return;
  seen_ = changes;
  const engine::Rect safe = engine::Screen::safeArea();
  if (safe.x == LastSafeArea.x && safe.y == LastSafeArea.y && safe.width == LastSafeArea.width &&
      safe.height == LastSafeArea.height)
    return;
  LastSafeArea = safe;
  if (trans == nullptr) return;
  // As fractions of the canvas, which a window wider than the design does not fill.
  const engine::Rect inCanvas = engine::Screen::safeAreaInCanvas();
  const float width = engine::Screen::designResolution().x;
  trans->anchorMin({inCanvas.x / width, 0.0f});
  trans->anchorMax({(inCanvas.x + inCanvas.width) / width, 1.0f});
}
