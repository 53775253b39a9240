// The walk over the canvases that drawing and hit tests share (see ui.h for the drawing model).
// Used by the interface sources only.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "platform/ui.h"

namespace engine {

class Selectable;
class UIGreyscale;
class UIShine;

// What the walk knows at one object.
struct WalkState {
  glm::mat4 world{1.0f};
  Rect rect;
  bool isRect = false;  // the object lays its rectangle out against its parent's
  float alpha = 1;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;  // world rectangle, when clipped
  int sortingOrder = 0;
};

struct WalkNode {
  GameObject* go = nullptr;
  Graphic* graphic = nullptr;  // the first enabled graphic of the object
  const UIGreyscale* greyscale = nullptr;
  const UIShine* shine = nullptr;
  Selectable* selectable = nullptr;
};

// Root canvases and canvases that override sorting, in drawing order; root canvases placed.
std::vector<Canvas*> DrawingCanvases();

// An object's world matrix and rectangle from its parent's (the anchor model of transform.h,
// worked out from the parent's rectangle the walk already has instead of from the root). Hit
// tests need only where things land in x and y, which the first two rows of the matrices decide
// alone; without `Full` only those rows are worked out and the others are left as they were.
template <bool Full>
void PlaceUnder(const WalkState& parent, const Transform& t, WalkState& out);
// The interface part of a component, if it has one (what `dynamic_cast<UIBehaviour*>` gives).
UIBehaviour* AsInterface(Component* c);
// The point in the local plane of an object placed by `world`, seen from the front (world
// x, y = the 2-D part of `world` applied to local x, y). False when the object is seen edge-on.
inline bool Inverse2D(const glm::mat4& world, glm::vec2 point, glm::vec2& local) {
  const float a = world[0][0], b = world[1][0], c = world[0][1], d = world[1][1];
  const float det = a * d - b * c;
  if (det > -1e-12f && det < 1e-12f) return false;
  const float px = point.x - world[3][0], py = point.y - world[3][1];
  local = {(d * px - b * py) / det, (-c * px + a * py) / det};
  return true;
}
// Whether a world point lies in `rect` of an object placed by `world`.
inline bool HitsRect(const glm::mat4& world, const Rect& rect, glm::vec2 point) {
  glm::vec2 local;
  return Inverse2D(world, point, local) && rect.Contains(local);
}
inline bool InClip(const WalkState& s, glm::vec2 point) { return !s.clipped || s.clip.Contains(point); }
// The IRaycastFilter components of the object let the point hit it.
bool PassesRaycastFilters(GameObject& go, glm::vec2 point);

// Walks one canvas's subtree, visiting every object with a drawn graphic: front to back
// (`Reverse`, for hit tests: only the x and y rows of `WalkState::world` are kept) or back to
// front (for drawing, with whole matrices). `visit(const WalkNode&, const WalkState&)` returns
// false to stop; so does the walk.
template <bool Reverse, typename Visit>
bool WalkCanvas(Canvas& canvas, Visit&& visit);
// The same, skipping the subtree of every object for which `skip(const WalkState&, const
// GameObject&)` says nothing beneath it can matter (a hit test: the point lies outside the
// object's mask, or outside all that its subtree covers).
template <bool Reverse, typename Visit, typename Skip>
bool WalkCanvas(Canvas& canvas, Visit&& visit, Skip&& skip);

namespace walk_detail {

// Reads the object's interface components into `node` and `s`; false when its subtree is hidden.
bool ReadObject(GameObject& go, bool isStart, WalkNode& node, WalkState& s);
WalkState StartState(Canvas& canvas);

template <bool Reverse, typename Visit, typename Skip>
bool Walk(GameObject& go, const WalkState& parent, bool isStart, Visit& visit, Skip& skip) {
  if (!go.activeInHierarchy()) return true;
  WalkState s = parent;
  if (!isStart) PlaceUnder<!Reverse>(parent, go.transform(), s);
  WalkNode node;
  node.go = &go;
  if (!ReadObject(go, isStart, node, s) || skip(static_cast<const WalkState&>(s), static_cast<const GameObject&>(go)))
    return true;
  if constexpr (!Reverse) {
    if (node.graphic != nullptr && !visit(static_cast<const WalkNode&>(node), static_cast<const WalkState&>(s)))
      return false;
    const auto& children = go.children();
    for (std::size_t i = 0; i < children.size(); ++i)
      if (!Walk<Reverse>(*children[i], s, false, visit, skip)) return false;
  } else {
    const auto& children = go.children();
    for (std::size_t i = children.size(); i-- > 0;)
      if (!Walk<Reverse>(*children[i], s, false, visit, skip)) return false;
    if (node.graphic != nullptr && !visit(static_cast<const WalkNode&>(node), static_cast<const WalkState&>(s)))
      return false;
  }
  return true;
}

}  // namespace walk_detail

template <bool Reverse, typename Visit, typename Skip>
bool WalkCanvas(Canvas& canvas, Visit&& visit, Skip&& skip) {
  const WalkState start = walk_detail::StartState(canvas);
  return walk_detail::Walk<Reverse>(canvas.gameObject(), start, true, visit, skip);
}

template <bool Reverse, typename Visit>
bool WalkCanvas(Canvas& canvas, Visit&& visit) {
  return WalkCanvas<Reverse>(canvas, visit, [](const WalkState&, const GameObject&) { return false; });
}

}  // namespace engine
