// The screen: the window's size in pixels, its safe area, and the design resolution the interface
// is laid out at (720 x 1280, portrait).
//
// Coordinates. Screen pixels have their origin at the window's bottom-left corner, y up (the
// front-end flips its device's y). Canvas units are the design resolution: every root canvas spans
// (0, 0)-(720, 1280) in world space, so a canvas point is also the world position of interface
// objects. The canvas is scaled to fit the window whole and centred: letterboxed, with bars on
// the two sides that have room to spare. Headless runs keep the window at the design size, where
// a pixel is a canvas unit.
#pragma once

#include <glm/glm.hpp>

#include "platform/transform.h"

namespace engine {

// The geometry of one window; plain values, no engine needed.
class ScreenMetrics {
 public:
  static constexpr glm::vec2 kDesignResolution{720.0f, 1280.0f};

  int width() const { return width_; }
  int height() const { return height_; }
  // Sizes below one pixel count as one.
  void SetSize(int width, int height);
  // In pixels; the whole window unless set (phones with notches and rounded corners set less).
  Rect safeArea() const;
  void SetSafeArea(Rect pixels) {
    safeArea_ = pixels;
    hasSafeArea_ = true;
  }
  void ClearSafeArea() { hasSafeArea_ = false; }
  glm::vec2 designResolution() const { return design_; }
  void designResolution(glm::vec2 value);

  // Pixels per canvas unit.
  float scaleFactor() const;
  // Where the canvas sits in the window, in pixels.
  Rect canvasViewport() const;
  glm::vec2 ScreenToCanvas(glm::vec2 pixels) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
  // The safe area in canvas units (clipped to the canvas).
  Rect safeAreaInCanvas() const;

 private:
  int width_ = static_cast<int>(kDesignResolution.x);
  int height_ = static_cast<int>(kDesignResolution.y);
  glm::vec2 design_ = kDesignResolution;
  Rect safeArea_;
  bool hasSafeArea_ = false;
};

// The current engine's screen, as game code and the front-end reach it.
class Screen {
 public:
  static int width() { return Metrics().width(); }
  static int height() { return Metrics().height(); }
  static Rect safeArea() { return Metrics().safeArea(); }
  static glm::vec2 designResolution() { return Metrics().designResolution(); }
  static float scaleFactor() { return Metrics().scaleFactor(); }
  static Rect canvasViewport() { return Metrics().canvasViewport(); }
  static glm::vec2 ScreenToCanvas(glm::vec2 pixels) { return Metrics().ScreenToCanvas(pixels); }
  static glm::vec2 CanvasToScreen(glm::vec2 canvas) { return Metrics().CanvasToScreen(canvas); }
  static Rect safeAreaInCanvas() { return Metrics().safeAreaInCanvas(); }

  // Set by the front-end when the window opens or is resized.
  static void SetSize(int width, int height) { Metrics().SetSize(width, height); }
  static void SetSafeArea(Rect pixels) { Metrics().SetSafeArea(pixels); }

  static ScreenMetrics& Metrics();
};

}  // namespace engine
