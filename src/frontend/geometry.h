// Plain geometry for the renderer: where canvas points land in the window, triangles of the
// polygons images are filled with, and the bands of the shine effect. No SDL here.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "platform/transform.h"

namespace frontend {

using engine::Rect;

// Canvas units (y up) to device pixels of the drawable (y down), through the letterbox.
struct ViewTransform {
  Rect viewport;    // where the canvas sits, in pixels from the bottom-left (ScreenMetrics)
  float scale = 1;  // pixels per canvas unit
  float drawableHeight = 1280;
  glm::vec2 offset{0.0f};  // a shake, in pixels

  glm::vec2 ToPixels(glm::vec2 canvas) const {
    const float x = viewport.x + canvas.x * scale + offset.x;
    const float yUp = viewport.y + canvas.y * scale + offset.y;
    return {x, drawableHeight - yUp};
  }
};

// Triangles covering a simple polygon (either winding), as index triples into it. Degenerate
// polygons (under three points, or no area) give none.
std::vector<int> Triangulate(const std::vector<glm::vec2>& polygon);

// Keeps the part of a convex polygon where dot(p, normal) <= limit, with a value carried along
// each vertex and interpolated on the cuts.
struct Vertex2 {
  glm::vec2 p{0.0f};
  float value = 0;
};
std::vector<Vertex2> ClipHalfPlane(const std::vector<Vertex2>& polygon, glm::vec2 normal, float limit);

// The shine band over the unit square (fractions of the graphic's rectangle): convex pieces whose
// vertex values are the light at that point, 0 outside the band and `brightness` inside its hard
// core. `position` is the band centre across the square, `width` its width (fractions of the
// width), `softness` the share of each half that fades, `rotationDegrees` the tilt.
std::vector<std::vector<Vertex2>> ShineBand(float position, float width, float softness, float brightness,
                                            float rotationDegrees);

// The unit square split at `at` (along x = at.x and y = at.y) into up to four cells, each with the
// share of its area the polygon covers. Around a radial fill's centre every cell but the one the
// sweep ends in is covered whole or not at all, so those can be drawn as plain rectangles.
struct CoverCell {
  glm::vec2 lo{0.0f}, hi{1.0f};
  float covered = 0;  // 0..1
};
std::vector<CoverCell> CoverCells(const std::vector<glm::vec2>& polygon, glm::vec2 at);

// Scale along the x and y axes of a 2D placement (a mat4 of an interface object).
glm::vec2 AxisScale(const glm::mat4& m);

}  // namespace frontend
