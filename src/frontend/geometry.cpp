/*
 * Works on polygons in the plane with y up: it cuts them into triangles, clips them against
 * straight lines and measures how much of a cell they cover. ClipHalfPlane is the shared tool:
 * ShineBand calls it twice to cut a strip out of the unit square, and CoverCells four times to cut
 * a triangle down to a cell. It expects convex input, which is why CoverCells sends the polygon
 * through Triangulate first. The functions keep no state between calls.
 */
#include "frontend/geometry.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

// Twice the signed area of triangle abc: positive when a, b, c turn counter-clockwise, zero when
// they lie on one line.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The shoelace sum: positive for counter-clockwise polygons, negative for clockwise ones.
float SignedArea(const std::vector<glm::vec2>& poly) {
  float area = 0;
  for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  // Counter-clockwise triangle; points on an edge count as inside, which keeps ears honest.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

std::vector<int> Triangulate(const std::vector<glm::vec2>& polygon) {
  std::vector<int> out;
  const int n = static_cast<int>(polygon.size());
  if (n < 3) return out;
  const float area = SignedArea(polygon);
  if (std::fabs(area) < 1e-9f) return out;
  // Ear clipping on a counter-clockwise copy of the index ring.
  std::vector<int> ring(static_cast<std::size_t>(n));
  // A clockwise polygon is walked backwards, so the tests below can assume counter-clockwise
  // order. The ring holds indices into the caller's polygon, so the triples need no translating
  // back.
  for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = area > 0 ? i : n - 1 - i;
  auto at = [&](int i) { return polygon[static_cast<std::size_t>(ring[static_cast<std::size_t>(i)])]; };
  int guard = 0;
  // A pass removes one corner or ends the loop. For the square (0,0), (1,0), (1,1), (0,1) the
  // first pass emits 3, 0, 1 and leaves 1, 2, 3 for the last triangle.
  while (ring.size() > 3 && guard < n * n) {
    ++guard;
    const int m = static_cast<int>(ring.size());
    bool clipped = false;
    for (int i = 0; i < m; ++i) {
      const int ip = (i + m - 1) % m, in = (i + 1) % m;
      const glm::vec2 a = at(ip), b = at(i), c = at(in);
      const float turn = Cross(a, b, c);
      if (turn <= 1e-12f) {
        // A straight or reflex corner; a straight one with nothing to cover can simply go.
        if (std::fabs(turn) <= 1e-12f) {
          ring.erase(ring.begin() + i);
          clipped = true;
          break;
        }
        continue;
      }
      bool ear = true;
      for (int j = 0; j < m && ear; ++j) {
        if (j == ip || j == i || j == in) continue;
        const glm::vec2 p = at(j);
        // A point repeated in the outline sits exactly on this triangle's corner; InTriangle would
        // count it as inside and block a valid ear.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) ear = false;
      }
      if (!ear) continue;
      out.insert(out.end(), {ring[static_cast<std::size_t>(ip)], ring[static_cast<std::size_t>(i)],
                             ring[static_cast<std::size_t>(in)]});
      ring.erase(ring.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: what is covered so far is the best there is
  }
  if (ring.size() == 3 && Cross(at(0), at(1), at(2)) > 1e-12f) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

std::vector<Vertex2> ClipHalfPlane(const std::vector<Vertex2>& polygon, glm::vec2 normal, float limit) {
  std::vector<Vertex2> out;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vertex2& a = polygon[i];
    const Vertex2& b = polygon[(i + 1) % n];
    const float da = glm::dot(a.p, normal) - limit;
    const float db = glm::dot(b.p, normal) - limit;
    if (da <= 0) out.push_back(a);
    // Strict signs on both sides mean a vertex lying exactly on the limit is kept once by the line
    // above and not added again as a cut.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
      // The distances give the cut's share of the edge: da = -1 and db = 3 put it at 0.25 from a.
      const float t = da / (da - db);
      out.push_back({a.p + (b.p - a.p) * t, a.value + (b.value - a.value) * t});
    }
  }
  return out;
}

std::vector<std::vector<Vertex2>> ShineBand(float position, float width, float softness, float brightness,
                                            float rotationDegrees) {
  std::vector<std::vector<Vertex2>> pieces;
  const float half = width / 2;
  if (half <= 0 || brightness <= 0) return pieces;
  const float s = std::clamp(softness, 0.0f, 1.0f);
  const float r = glm::radians(std::clamp(rotationDegrees, -89.0f, 89.0f));
  const glm::vec2 normal{std::cos(r), std::sin(r)};
  // The centre line passes through mid-height at `position`, so tilting turns the band about that
  // point.
  const float centre = glm::dot(glm::vec2(position, 0.5f), normal);
  // Half the width splits into a bright core and a fading rest: width 0.4 and softness 0.5 give a
  // half of 0.2 and a core of 0.1, and a point 0.15 from the centre line gets half the brightness.
  const float core = half * (1 - s);
  auto light = [&](glm::vec2 p) {
    const float d = std::fabs(glm::dot(p, normal) - centre);
    // Every piece lies within the band, so a hard band is bright all over.
    if (d <= core || s <= 0) return brightness;
    return brightness * std::clamp((half - d) / (half * s), 0.0f, 1.0f);
  };
  const std::vector<Vertex2> square{{{0, 0}, 0}, {{1, 0}, 0}, {{1, 1}, 0}, {{0, 1}, 0}};
  // Between these offsets from the centre line the light is linear, so each strip is exact.
  std::vector<std::pair<float, float>> strips;
  if (s > 0) strips.push_back({-half, -core});
  strips.push_back({-core, core});
  if (s > 0) strips.push_back({core, half});
  for (auto [lo, hi] : strips) {
    // With softness 1 the core has no width, so its strip is dropped here.
    if (hi - lo <= 1e-6f) continue;
    std::vector<Vertex2> piece = ClipHalfPlane(square, normal, centre + hi);
    // Negating both normal and limit keeps the other side, the points at or beyond centre + lo.
    piece = ClipHalfPlane(piece, -normal, -(centre + lo));
    if (piece.size() < 3) continue;
    // Clipping merely interpolated the square's zeros, so the light is worked out afresh at the
    // final corners.
    for (Vertex2& v : piece) v.value = light(v.p);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

std::vector<CoverCell> CoverCells(const std::vector<glm::vec2>& polygon, glm::vec2 at) {
  std::vector<CoverCell> cells;
  const glm::vec2 c = glm::clamp(at, glm::vec2(0.0f), glm::vec2(1.0f));
  const float xs[3] = {0, c.x, 1}, ys[3] = {0, c.y, 1};
  const std::vector<int> triangles = Triangulate(polygon);
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      CoverCell cell;
      cell.lo = {xs[i], ys[j]};
      cell.hi = {xs[i + 1], ys[j + 1]};
      const float area = (cell.hi.x - cell.lo.x) * (cell.hi.y - cell.lo.y);
      // When `at` lies on an edge of the square some cells have no area; skipping them avoids
      // dividing by zero, so callers may get fewer than four.
      if (area <= 1e-9f) continue;
      float inside = 0;
      for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::vector<Vertex2> piece{{polygon[static_cast<std::size_t>(triangles[t])], 0},
                                   {polygon[static_cast<std::size_t>(triangles[t + 1])], 0},
                                   {polygon[static_cast<std::size_t>(triangles[t + 2])], 0}};
        piece = ClipHalfPlane(piece, {1, 0}, cell.hi.x);
        piece = ClipHalfPlane(piece, {-1, 0}, -cell.lo.x);
        piece = ClipHalfPlane(piece, {0, 1}, cell.hi.y);
        piece = ClipHalfPlane(piece, {0, -1}, -cell.lo.y);
        float twice = 0;
        for (std::size_t k = 0, n = piece.size(); k < n; ++k) {
          const glm::vec2 a = piece[k].p, b = piece[(k + 1) % n].p;
          twice += a.x * b.y - b.x * a.y;
        }
        // The triangles do not overlap, so their clipped areas add up. For the triangle (0,0),
        // (1,0), (0,1) split at (0.5, 0.5), the cells come out as 1, 0.5, 0.5 and 0.
        inside += std::fabs(twice) / 2;
      }
      cell.covered = std::clamp(inside / area, 0.0f, 1.0f);
      cells.push_back(cell);
    }
  }
  return cells;
}

// Lengths of the matrix's first two columns, so rotation does not affect them and a mirrored axis
// still gives a positive scale.
glm::vec2 AxisScale(const glm::mat4& m) {
  return {glm::length(glm::vec2(m[0][0], m[0][1])), glm::length(glm::vec2(m[1][0], m[1][1]))};
}

}  // namespace frontend
