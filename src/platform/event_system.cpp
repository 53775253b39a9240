#include "platform/event_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/internal/ui_service.h"
#include "platform/internal/ui_walk.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace engine {

namespace {

// Two presses of one object within this much real time count as a double click.
constexpr double kMultiClickTime = 0.3;

using BoundsState = Transform::HitBounds::State;

// Stores, for the object and each object beneath it (hidden ones too: showing one is no new
// arrangement), the box in canvas units that its subtree's rectangles cover, placed as the walk
// places them, with room for the rounding of the hit test's way back (a point into the plane).
// Boxes still fresh are taken as they are, unless `whole`: a placement above them changed.
void StoreBounds(GameObject& go, const WalkState& s, bool whole) {
  Transform::HitBounds& b = go.transform().hitBounds();
  whole = whole || b.state == BoundsState::stale;
  const Rect& r = s.rect;
  const glm::mat4& w = s.world;
  glm::vec2 lo(std::numeric_limits<float>::infinity());
  glm::vec2 hi = -lo;
  bool finite = true;
  for (const glm::vec2 p : {r.min(), glm::vec2(r.x, r.y + r.height), r.max(), glm::vec2(r.x + r.width, r.y)}) {
    const glm::vec2 at(w[0][0] * p.x + w[1][0] * p.y + w[3][0], w[0][1] * p.x + w[1][1] * p.y + w[3][1]);
    finite = finite && std::isfinite(at.x) && std::isfinite(at.y);
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
  }
  for (const auto& child : go.children()) {
    const Transform::HitBounds& cb = child->transform().hitBounds();
    if (whole || cb.state != BoundsState::fresh) {
      WalkState cs = s;
      PlaceUnder<false>(s, child->transform(), cs);
      StoreBounds(*child, cs, whole);
    }
    finite = finite && std::isfinite(cb.lo.x) && std::isfinite(cb.hi.x);
    lo = glm::min(lo, cb.lo);
    hi = glm::max(hi, cb.hi);
  }
  if (!finite) {
    // Somewhere beneath, a placement that is no number: no box, nothing skipped.
    lo = glm::vec2(-std::numeric_limits<float>::infinity());
    hi = -lo;
  } else {
    const glm::vec2 room = glm::vec2(0.05f) + 1e-4f * glm::max(glm::abs(lo), glm::abs(hi));
    lo -= room;
    hi += room;
  }
  b = {BoundsState::fresh, lo, hi};
}

// Brings a canvas's boxes up to date. Its own placement comes from above it, where no change
// reaches its boxes: the start it was worked out from is kept beside it and compared.
void RefreshBounds(Canvas& canvas, const WalkState& start) {
  struct Start {
    const Transform* canvas;
    glm::mat4 world;
    Rect rect;
  };
  static std::vector<Start> known;
  const Transform* t = &canvas.transform();
  auto it = std::find_if(known.begin(), known.end(), [t](const Start& k) { return k.canvas == t; });
  const bool moved = it == known.end() || it->world != start.world || it->rect.x != start.rect.x ||
                     it->rect.y != start.rect.y || it->rect.width != start.rect.width ||
                     it->rect.height != start.rect.height;
  if (!moved && t->hitBounds().state == BoundsState::fresh) return;
  StoreBounds(canvas.gameObject(), start, moved);
  if (it == known.end()) {
    // Canvases come and go with their screens: forget the ones that went.
    const std::vector<Canvas*> canvases = DrawingCanvases();
    std::erase_if(known, [&](const Start& k) {
      return std::none_of(canvases.begin(), canvases.end(),
                          [&](const Canvas* c) { return &c->transform() == k.canvas; });
    });
    known.push_back({t, start.world, start.rect});
  } else {
    it->world = start.world;
    it->rect = start.rect;
  }
}

void Cast(glm::vec2 point, bool firstOnly, std::vector<RaycastResult>& out) {
  const std::vector<Canvas*> canvases = DrawingCanvases();
  int depth = 0;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    RefreshBounds(**it, walk_detail::StartState(**it));
    const bool more = WalkCanvas<true>(
        **it,
        [&](const WalkNode& node, const WalkState& s) {
          const int here = depth--;
          if (!node.graphic->raycastTarget() || !s.blocksRaycasts) return true;
          if (!InClip(s, point) || !HitsRect(s.world, s.rect, point) || !PassesRaycastFilters(*node.go, point))
            return true;
          RaycastResult hit;
          hit.gameObject = node.go;
          hit.graphic = node.graphic;
          hit.sortingOrder = s.sortingOrder;
          hit.depth = here;
          hit.screenPosition = point;
          out.push_back(std::move(hit));
          return !firstOnly;
        },
        [&](const WalkState& s, const GameObject& go) {
          if (!InClip(s, point)) return true;
          // Nothing beneath covers the point: skipped whole. The depth of the hits further on
          // then counts fewer graphics, their order stays.
          const Transform::HitBounds& b = go.transform().hitBounds();
          return b.state == BoundsState::fresh &&
                 (point.x < b.lo.x || point.y < b.lo.y || point.x > b.hi.x || point.y > b.hi.y);
        });
    if (!more) return;
  }
}

}  // namespace

void EventSystem::Describe(FieldList<EventSystem>& f) {
  f.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold_);
}

EventSystem* EventSystem::current() {
  if (EventSystem* es = UiService::Current().RoutingDispatcher()) return es;
  // Not yet awoken (a scene still being built, whose other Awake calls look for it).
  return GameObject::FindObjectOfType<EventSystem>();
}

void EventSystem::Awake() { UiService::Enlist(UiService::Current().dispatchers, this); }

void EventSystem::RaycastAll(glm::vec2 canvasPoint, std::vector<RaycastResult>& out) {
  out.clear();
  Cast(canvasPoint, false, out);
}

RaycastResult EventSystem::Raycast(glm::vec2 canvasPoint) {
  std::vector<RaycastResult> hits;
  Cast(canvasPoint, true, hits);
  return hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::UpdateHover(GameObject* hit) {
  PointerEventData& p = pointer_;
  std::vector<Ref<GameObject>> chain;
  for (GameObject* at = hit; at != nullptr; at = at->parent()) chain.emplace_back(at);
  auto inChain = [&](const GameObject* go) {
    return std::any_of(chain.begin(), chain.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
  };
  const std::vector<Ref<GameObject>> before = p.hovered;
  p.pointerEnter = hit;
  p.hovered = chain;
  for (const auto& ref : before)
    if (GameObject* go = ref.Get(); go != nullptr && !inChain(go))
      ExecuteEvents::Execute<IPointerExitHandler>(go, p, &IPointerExitHandler::OnPointerExit);
  for (const auto& ref : chain) {
    GameObject* go = ref.Get();
    if (go == nullptr) continue;
    const bool wasThere =
        std::any_of(before.begin(), before.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
    if (!wasThere) ExecuteEvents::Execute<IPointerEnterHandler>(go, p, &IPointerEnterHandler::OnPointerEnter);
  }
  std::erase_if(p.hovered, [](const Ref<GameObject>& r) { return !r; });
}

void EventSystem::ProcessPointerDown(glm::vec2 canvasPoint) {
  if (!Routing()) return;
  PointerEventData& p = pointer_;
  if (pressed_) EndPress();  // a press we never saw end
  p.Reset();
  p.delta = glm::vec2(0.0f);
  p.position = canvasPoint;
  p.pointerCurrentRaycast = Raycast(canvasPoint);
  // Handlers may destroy anything: objects are read back through handles after each call.
  const Ref<GameObject> hit = p.pointerCurrentRaycast.gameObject;
  UpdateHover(hit.Get());

  p.eligibleForClick = true;
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = canvasPoint;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit.Get(), p, &IPointerDownHandler::OnPointerDown);
  if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
  const double now = Time::unscaledTime();
  if (pressed != nullptr && pressed == p.lastPress.Get() && now - p.clickTime < kMultiClickTime) {
    ++p.clickCount;
  } else {
    p.clickCount = 1;
  }
  p.clickTime = now;
  p.pointerPress = pressed;
  p.rawPointerPress = hit;
  p.lastPress = pressed;
  p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit.Get());
  pressed_ = true;
}

void EventSystem::ProcessPointerMove(glm::vec2 canvasPoint) {
  if (!Routing()) return;
  PointerEventData& p = pointer_;
  p.Reset();
  p.delta = canvasPoint - p.position;
  p.position = canvasPoint;
  p.pointerCurrentRaycast = Raycast(canvasPoint);
  UpdateHover(p.pointerCurrentRaycast.gameObject.Get());
  if (!pressed_ || p.pointerDrag.Get() == nullptr) return;
  if (!p.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold_);
    if (p.useDragThreshold && glm::length(p.position - p.pressPosition) < threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(p.pointerDrag.Get(), p, &IBeginDragHandler::OnBeginDrag);
    p.dragging = true;
  }
  // The drag takes over from a press on something else (a button inside a scroll list).
  if (p.pointerPress.Get() != nullptr && p.pointerPress.Get() != p.pointerDrag.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp);
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
  }
  if (GameObject* drag = p.pointerDrag.Get()) ExecuteEvents::Execute<IDragHandler>(drag, p, &IDragHandler::OnDrag);
}

void EventSystem::ProcessPointerUp(glm::vec2 canvasPoint) {
  if (!Routing()) return;
  PointerEventData& p = pointer_;
  // The way to the release point counts as a move (a drag may go on to it).
  if (pressed_ && canvasPoint != p.position) ProcessPointerMove(canvasPoint);
  p.Reset();
  p.delta = canvasPoint - p.position;
  p.position = canvasPoint;
  p.pointerCurrentRaycast = Raycast(canvasPoint);
  const Ref<GameObject> hit = p.pointerCurrentRaycast.gameObject;
  if (pressed_) {
    pressed_ = false;
    if (GameObject* pressed = p.pointerPress.Get())
      ExecuteEvents::Execute<IPointerUpHandler>(pressed, p, &IPointerUpHandler::OnPointerUp);
    GameObject* releasedOn = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
    GameObject* pressed = p.pointerPress.Get();  // the up handler may have hidden or destroyed it
    if (pressed != nullptr && pressed == releasedOn && p.eligibleForClick)
      ExecuteEvents::Execute<IPointerClickHandler>(pressed, p, &IPointerClickHandler::OnPointerClick);
    ForgetPress();
  }
  UpdateHover(hit.Get());
}

void EventSystem::ProcessTap(glm::vec2 canvasPoint) {
  ProcessPointerDown(canvasPoint);
  ProcessPointerUp(canvasPoint);
}

void EventSystem::ReleasePointer() {
  EndPress();
  PointerEventData& p = pointer_;
  if (!p.hovered.empty()) {
    const std::vector<Ref<GameObject>> before = std::move(p.hovered);
    p.hovered.clear();
    p.pointerEnter.Reset();
    for (const auto& ref : before)
      if (GameObject* go = ref.Get())
        ExecuteEvents::Execute<IPointerExitHandler>(go, p, &IPointerExitHandler::OnPointerExit);
  }
}

void EventSystem::ForgetPress() {
  PointerEventData& p = pointer_;
  if (p.dragging)
    if (GameObject* drag = p.pointerDrag.Get())
      ExecuteEvents::Execute<IEndDragHandler>(drag, p, &IEndDragHandler::OnEndDrag);
  p.eligibleForClick = false;
  p.dragging = false;
  p.pointerPress.Reset();
  p.rawPointerPress.Reset();
  p.pointerDrag.Reset();
}

void EventSystem::EndPress() {
  PointerEventData& p = pointer_;
  if (pressed_) {
    pressed_ = false;
    if (GameObject* pressed = p.pointerPress.Get())
      ExecuteEvents::Execute<IPointerUpHandler>(pressed, p, &IPointerUpHandler::OnPointerUp);
    ForgetPress();
  }
}

}  // namespace engine
