/*
 * Keeps a pointer target usable beneath other UI, in two separate ways. The filter answers a hit
 * test from its target's rectangle, while the forwarder casts its own ray at the event's position
 * and runs the matching handler on its target.
 */
#include "meta/event_penetrate.h"

#include <vector>

#include "platform/log.h"
#include "platform/transform.h"
#include "platform/ui.h"

void EventPenetrate::Describe(engine::FieldList<EventPenetrate>& f) { f.Field("target", &EventPenetrate::target); }

// The answer is inverted: false lets the ray through, true catches it. A target that is gone,
// inactive or without a rectangle counts as none.
bool EventPenetrate::IsRaycastLocationValid(glm::vec2 canvasPoint) {
  engine::GameObject* tg = target.Get();
  if (tg == nullptr || !tg->activeInHierarchy() || !tg->transform().isRect()) return true;
  return !engine::RectTransformUtility::RectangleContainsScreenPoint(tg->transform(), canvasPoint);
}

void EventPermeate::Describe(engine::FieldList<EventPermeate>& f) { f.Field("target", &EventPermeate::target); }

void EventPermeate::Pass(engine::PointerEventData* eventData, Kind kind) {
  if (eventData == nullptr) {
    engine::Log::Error("PointerEventData == Null");
    return;
  }
  engine::GameObject* tg = target.Get();
  // Forwarding to this same object would come straight back into Pass, again and again.
  if (tg == nullptr || tg == &gameObject()) return;
  std::vector<engine::RaycastResult> hits;
  engine::EventSystem::RaycastAll(eventData->position, hits);
  for (const engine::RaycastResult& hit : hits) {
    // The target need not be the topmost hit, but a hit on one of its children does not count.
    if (hit.gameObject.Get() != tg) continue;
    switch (kind) {
      case Kind::Down:
        engine::ExecuteEvents::Execute<engine::IPointerDownHandler>(tg, *eventData,
                                                                    &engine::IPointerDownHandler::OnPointerDown);
        break;
      case Kind::Up:
        engine::ExecuteEvents::Execute<engine::IPointerUpHandler>(tg, *eventData,
                                                                  &engine::IPointerUpHandler::OnPointerUp);
        break;
      case Kind::Click:
        engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(tg, *eventData,
                                                                     &engine::IPointerClickHandler::OnPointerClick);
        break;
    }
    return;
  }
}
