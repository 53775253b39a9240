// Which presses go through the tutorial's overlay. EventPenetrate is the overlay's hit test: with a
// target, a press inside the target's rectangle falls through to what lies below and every other
// press is caught; without one, every press is caught. EventPermeate sits on a control laid over
// another one and hands each press, release and click on to its target as well.
#pragma once

#include "platform/event_system.h"
#include "platform/fields.h"
#include "platform/object.h"

class EventPenetrate final : public engine::Component, public engine::IRaycastFilter {
 public:
  static void Describe(engine::FieldList<EventPenetrate>& f);
  std::string_view TypeName() const override { return "EventPenetrate"; }

  engine::Ref<engine::GameObject> target;
  void SetTargetImage(engine::GameObject* tg) { target = tg; }

  bool IsRaycastLocationValid(glm::vec2 canvasPoint) override;
};

class EventPermeate final : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler,
                            public engine::IPointerClickHandler {
 public:
  static void Describe(engine::FieldList<EventPermeate>& f);
  std::string_view TypeName() const override { return "EventPermeate"; }

  engine::Ref<engine::GameObject> target;

  void OnPointerDown(engine::PointerEventData& eventData) override { Pass(&eventData, Kind::Down); }
  void OnPointerUp(engine::PointerEventData& eventData) override { Pass(&eventData, Kind::Up); }
  void OnPointerClick(engine::PointerEventData& eventData) override { Pass(&eventData, Kind::Click); }

  enum class Kind { Down, Up, Click };
  // Sends the event to the target when a ray at the pointer hits it (anywhere under the pointer).
  void Pass(engine::PointerEventData* eventData, Kind kind);
};
