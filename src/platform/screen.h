// The screen: the window's size in pixels, its safe area, and the design resolution the interface
// is laid out at (720 x 1280, portrait).
//
// Coordinates. Screen pixels have their origin at the window's bottom-left corner, y up (the
// front-end flips its device's y). Canvas units are those of the design resolution: every root
// canvas spans (0, 0)-canvasSize() in world space, so a canvas point is also the world position
// of interface objects.
//
// Fitting the window. The canvas is scaled so that the design fits whole. A window taller than the
// design (phones are 19.5:9 or 20:9, the design 9:16) keeps the design's width and the canvas
// grows in height to fill it: rectangles anchored to the top or bottom stay at the edges,
// stretched ones cover the whole screen. A window wider than the design is scaled to its height
// with bars at the sides: the screens are laid out for a portrait column, and spreading them
// over a landscape window would pull the tab bar and the kitchen apart. Headless runs keep the
// window at the design size, where a pixel is a canvas unit.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/transform.h"

namespace engine {

// The geometry of one window; plain values, no engine needed.
class ScreenMetrics {
 public:
  static constexpr glm::vec2 kDesignResolution{720.0f, 1280.0f};

  ScreenMetrics() { Touched(); }

  // Moves on every change of any window's geometry (size, safe area, density, design), so that
  // whatever is worked out from it each frame can be kept while it stands still.
  static uint64_t Changes() { return changes_; }

  int width() const { return width_; }
  int height() const { return height_; }
  // Sizes below one pixel count as one.
  void SetSize(int width, int height);
  // In pixels; the whole window unless set (phones with notches and rounded corners set less).
  // Insets follow the window when it is resized; a rectangle stays as set.
  Rect safeArea() const;
  void SetSafeArea(Rect pixels) {
    safeArea_ = pixels;
    hasSafeArea_ = true;
    hasInsets_ = false;
    Touched();
  }
  // The cut-outs at each edge in points: CSS pixels on a web page (env(safe-area-inset-*) as it
  // reads), the window's points on the desktop. Negative values count as 0.
  void SetSafeAreaInsets(float top, float bottom, float left, float right);
  // Drawable pixels per point (a high-density screen has more than 1); set by the front-end.
  void pixelsPerPoint(float value);
  float pixelsPerPoint() const { return pixelsPerPoint_; }
  void ClearSafeArea() {
    hasSafeArea_ = hasInsets_ = false;
    Touched();
  }
  glm::vec2 designResolution() const { return design_; }
  void designResolution(glm::vec2 value);

  // Pixels per canvas unit.
  float scaleFactor() const;
  // The root canvases' size in canvas units: the design's, taller on a window taller than it.
  glm::vec2 canvasSize() const;
  // Where the canvas sits in the window, in pixels.
  Rect canvasViewport() const;
  glm::vec2 ScreenToCanvas(glm::vec2 pixels) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
  // The safe area in canvas units (clipped to the canvas).
  Rect safeAreaInCanvas() const;

 private:
  static inline uint64_t changes_ = 0;
  static void Touched() { ++changes_; }

  int width_ = static_cast<int>(kDesignResolution.x);
  int height_ = static_cast<int>(kDesignResolution.y);
  glm::vec2 design_ = kDesignResolution;
  Rect safeArea_;
  bool hasSafeArea_ = false;
  glm::vec4 insets_{0.0f};  // top, bottom, left, right in points
  bool hasInsets_ = false;
  float pixelsPerPoint_ = 1;
};

// The current engine's screen, as game code and the front-end reach it.
class Screen {
 public:
  static int width() { return Metrics().width(); }
  static int height() { return Metrics().height(); }
  static Rect safeArea() { return Metrics().safeArea(); }
  static glm::vec2 designResolution() { return Metrics().designResolution(); }
  static float scaleFactor() { return Metrics().scaleFactor(); }
  static glm::vec2 canvasSize() { return Metrics().canvasSize(); }
  static Rect canvasViewport() { return Metrics().canvasViewport(); }
  static glm::vec2 ScreenToCanvas(glm::vec2 pixels) { return Metrics().ScreenToCanvas(pixels); }
  static glm::vec2 CanvasToScreen(glm::vec2 canvas) { return Metrics().CanvasToScreen(canvas); }
  static Rect safeAreaInCanvas() { return Metrics().safeAreaInCanvas(); }

  // Set by the front-end when the window opens or is resized.
  static void SetSize(int width, int height) { Metrics().SetSize(width, height); }
  static void SetSafeArea(Rect pixels) { Metrics().SetSafeArea(pixels); }
  // The run-time entry for a device's cut-outs, in points (see ScreenMetrics); the web page calls
  // it with its env(safe-area-inset-*) values whenever they change. The interface follows on the
  // next frame.
  static void SetSafeAreaInsets(float top, float bottom, float left, float right) {
    Metrics().SetSafeAreaInsets(top, bottom, left, right);
  }
  static void SetPixelsPerPoint(float value) { Metrics().pixelsPerPoint(value); }

  static ScreenMetrics& Metrics();
};

}  // namespace engine
