// The event dispatcher: the scene component that routes pointer events to interface controls.
// Disabling it (the component's enabled flag) stops all routing; the game's click guard does so
// for a moment after each accepted tap.
//
// Routing. Each frame the dispatcher takes the frame's pointer events from Input (in canvas units)
// and casts each into the interface: the hit is the topmost graphic under the pointer that is a
// raycast target. Canvases with a higher sorting order lie on top; within a canvas later siblings
// lie on top of earlier ones and children on top of their parent. Inactive objects, disabled
// canvases, graphics under a transparency group that does not block raycasts, points clipped away
// by a RectMask2D and points refused by an IRaycastFilter on the graphic's object are not hit.
// A control that is not interactable is still hit: it takes the press and nothing under it gets it.
//
// An event goes to the nearest object, walking up from the hit graphic, that has an enabled
// component handling that kind of event; every such handler on that object gets it.
//   down   to the nearest IPointerDownHandler; that object (or, without one, the nearest
//          IPointerClickHandler) becomes the pressed object
//   up     to the pressed object, wherever the pointer is
//   click  to the pressed object, when the release lands on a graphic whose nearest click handler
//          is that same object; a press released elsewhere is no click
//   drag   once the pointer moves `pixelDragThreshold` canvas units from the press, the nearest
//          IDragHandler gets begin-drag, drag and end-drag; a drag taken by another object than
//          the pressed one releases the press (pointer up, no click)
//   enter/exit  as the pointer comes over and leaves objects (each object of the chain above the
//          hit graphic), on pointer events
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace engine {

class Graphic;

struct RaycastResult {
  Ref<GameObject> gameObject;  // the object of the graphic hit
  Ref<Graphic> graphic;
  int sortingOrder = 0;            // of the canvas it was drawn in
  int depth = 0;                   // place in the drawing order, higher is on top
  glm::vec2 screenPosition{0.0f};  // canvas units
  bool isValid() const { return gameObject.Get() != nullptr; }
  void Clear() { *this = RaycastResult{}; }
};

// One pointer's state as the handlers see it. Positions in canvas units.
class PointerEventData {
 public:
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};  // since the previous event
  glm::vec2 pressPosition{0.0f};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the hit object the pointer is over
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the graphic's object hit by the press
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;           // the drag handler
  std::vector<Ref<GameObject>> hovered;  // every object the pointer is over, hit object first
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;  // real time of the last click

  // A handler may mark the event used; routing goes on regardless.
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }

 private:
  bool used_ = false;
};

// Handler interfaces: a component implements the ones it wants.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// A hit test of its own, on the graphic's object: false lets the point through to what lies below.
class IRaycastFilter {
 public:
  virtual ~IRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(glm::vec2 canvasPoint) = 0;
};

// Sending one event by hand (the dispatcher uses the same calls).
namespace ExecuteEvents {

// The handlers of kind H on `go` that are active and enabled.
template <typename H>
std::vector<H*> GetHandlers(GameObject* go) {
  std::vector<H*> out;
  if (go == nullptr || !go->activeInHierarchy()) return out;
  for (const auto& c : go->components())
    if (auto* h = dynamic_cast<H*>(c.get()); h != nullptr && c->enabled() && !c->IsDestroying()) out.push_back(h);
  return out;
}

// The nearest object, from `go` up, with a handler of kind H; absent if none.
template <typename H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* at = go; at != nullptr; at = at->parent())
    if (!GetHandlers<H>(at).empty()) return at;
  return nullptr;
}

// Calls `method` on every handler of kind H on `go`. True when there was one. A handler that
// destroys or hides the object does not stop the others, which were collected first.
template <typename H>
bool Execute(GameObject* go, PointerEventData& eventData, void (H::*method)(PointerEventData&)) {
  const std::vector<H*> handlers = GetHandlers<H>(go);
  if (handlers.empty()) return false;
  std::vector<Ref<Component>> alive;
  alive.reserve(handlers.size());
  for (H* h : handlers) alive.emplace_back(dynamic_cast<Component*>(h));
  for (std::size_t i = 0; i < handlers.size(); ++i)
    if (alive[i]) (handlers[i]->*method)(eventData);
  return true;
}

// Sends to the nearest handler from `go` up; returns the object that took it, or absent.
// The object is absent afterwards if a handler destroyed it.
template <typename H>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& eventData, void (H::*method)(PointerEventData&)) {
  const Ref<GameObject> target = GetEventHandler<H>(go);
  if (target) Execute<H>(target.Get(), eventData, method);
  return target.Get();
}

}  // namespace ExecuteEvents

class EventSystem final : public Component {
 public:
  static void Describe(FieldList<EventSystem>& f);
  std::string_view TypeName() const override { return "EventSystem"; }

  // The first dispatcher on an active object of the loaded scenes (enabled or not), if any.
  static EventSystem* current();

  // How far (canvas units) the pointer moves from the press before it counts as a drag.
  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void pixelDragThreshold(int value) { pixelDragThreshold_ = value < 0 ? 0 : value; }

  // Casting a canvas point into the interface (what routing uses; the dispatcher need not be
  // enabled). Every hit, topmost first; or only the topmost.
  static void RaycastAll(glm::vec2 canvasPoint, std::vector<RaycastResult>& out);
  static RaycastResult Raycast(glm::vec2 canvasPoint);

  // Routes one pointer event (canvas units). The frame system calls these with the frame's input;
  // tests may call them directly. A disabled or inactive dispatcher routes nothing.
  void ProcessPointerDown(glm::vec2 canvasPoint);
  void ProcessPointerMove(glm::vec2 canvasPoint);
  void ProcessPointerUp(glm::vec2 canvasPoint);
  // A tap at one point: down, then up.
  void ProcessTap(glm::vec2 canvasPoint);

  // The pointer's state between events.
  const PointerEventData& pointer() const { return pointer_; }
  // True while the pointer is over an interface object that some graphic hit.
  bool IsPointerOverGameObject() const { return pointer_.pointerEnter.Get() != nullptr; }
  // Lets go of a press and a drag without a click, and leaves every hovered object (used when the
  // dispatcher stops routing with a press still held).
  void ReleasePointer();

 protected:
  void Awake() override;

 private:
  int pixelDragThreshold_ = 10;
  PointerEventData pointer_;
  bool pressed_ = false;

  void UpdateHover(GameObject* hit);
  // Ends a held press (pointer up, no click) and a drag.
  void EndPress();
  // The end of a press, after its up (and click): ends a drag and forgets what was pressed.
  void ForgetPress();
  bool Routing() const { return isActiveAndEnabled() && !IsDestroying(); }
};

}  // namespace engine
