// The interface state of one engine: input, screen, and the canvases, layouts and dispatchers that
// have announced themselves. Used by the interface sources only; game code goes through the
// facades (Input, Screen, EventSystem, ...).
//
// It is made on first use and held by the engine's frame systems it adds, so it lives exactly as
// long as that engine and a new engine starts afresh.
#pragma once

#include <memory>
#include <vector>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/screen.h"

namespace engine {

class Canvas;
class LayoutGroup;
class EventSystem;

struct UiService {
  InputState input;
  ScreenMetrics screen;
  std::vector<Ref<Canvas>> canvases;
  std::vector<Ref<LayoutGroup>> layouts;
  std::vector<Ref<EventSystem>> dispatchers;
  // The canvas size the root canvases and layouts were last placed at.
  glm::vec2 placedCanvasSize{0.0f};

  // The current engine's (a process-wide one when no engine exists).
  static UiService& Current();

  // Adds `item` once; drops entries whose target is gone.
  template <typename T>
  static void Enlist(std::vector<Ref<T>>& list, T* item) {
    bool present = false;
    std::erase_if(list, [&](const Ref<T>& r) {
      if (r.Get() == item) present = true;
      return !r;
    });
    if (!present) list.emplace_back(item);
  }

  // Each frame, after Update: a changed window shape re-placed, layouts, then the frame's pointer
  // events.
  void AfterUpdate();
  EventSystem* RoutingDispatcher() const;
};

}  // namespace engine
