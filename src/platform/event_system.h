// The event dispatcher: the scene component that routes pointer events to interface controls.
// Disabling it (the component's enabled flag) stops all routing; the game's click guard does so
// for a moment after each accepted tap.
#pragma once

#include "platform/object.h"

namespace engine {

class EventSystem final : public Component {
 public:
  std::string_view TypeName() const override { return "EventSystem"; }
  // The first active dispatcher of the loaded scenes, if any.
  static EventSystem* current() { return GameObject::FindObjectOfType<EventSystem>(); }
};

}  // namespace engine
