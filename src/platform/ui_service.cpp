#include "platform/internal/ui_service.h"

#include <utility>

#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/ui.h"
#include "platform/ui_layout.h"

namespace engine {

UiService& UiService::Current() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) {
    static UiService detached;
    return detached;
  }
  // Asked many times a frame (every screen and input read): the last answer stands while its
  // engine is current and its service lives.
  static Engine* lastOwner = nullptr;
  static std::weak_ptr<UiService> lastService;
  static UiService* last = nullptr;
  if (engine == lastOwner && !lastService.expired()) return *last;
  // One entry per live engine; an engine's entry expires with its frame systems, so an engine
  // built later at the same address starts afresh.
  static std::vector<std::pair<Engine*, std::weak_ptr<UiService>>> services;
  std::erase_if(services, [](const auto& entry) { return entry.second.expired(); });
  std::shared_ptr<UiService> found;
  for (const auto& [owner, service] : services)
    if (owner == engine) found = service.lock();
  if (found == nullptr) {
    found = std::make_shared<UiService>();
    engine->AddSystem(FramePhase::AfterUpdate, [found] { found->AfterUpdate(); });
    services.emplace_back(engine, found);
  }
  lastOwner = engine;
  lastService = found;
  last = found.get();
  return *found;
}

EventSystem* UiService::RoutingDispatcher() const {
  for (const auto& ref : dispatchers)
    if (EventSystem* es = ref.Get(); es != nullptr && es->gameObject().activeInHierarchy() && !es->IsDestroying())
      return es;
  return nullptr;
}

void UiService::AfterUpdate() {
  if (const glm::vec2 size = screen.canvasSize(); size != placedCanvasSize) {
    // The window changed shape: rows and grids under a stretched rectangle have new room.
    placedCanvasSize = size;
    std::erase_if(canvases, [](const Ref<Canvas>& r) { return !r; });
    for (const Ref<Canvas>& canvas : canvases) canvas.Get()->PlaceRoot();
    std::erase_if(layouts, [](const Ref<LayoutGroup>& r) { return !r; });
    for (const Ref<LayoutGroup>& layout : layouts) LayoutRebuilder::MarkLayoutForRebuild(layout.Get()->transform());
  }
  // Layouts first, so that hits land on this frame's placements.
  LayoutRebuilder::RebuildDirty();
  const int64_t frame = Engine::Current().time().frameCount;
  const std::vector<PointerInput>& events = input.pointerEvents(frame);
  EventSystem* es = RoutingDispatcher();
  if (es == nullptr) return;
  if (!es->isActiveAndEnabled()) {
    // Input is closed: a press held from before lets go without a click, and nothing is routed.
    es->ReleasePointer();
    return;
  }
  if (events.empty()) return;
  // Handlers may feed more input; route a copy of what this frame had.
  const std::vector<PointerInput> batch = events;
  for (const PointerInput& e : batch) {
    if (!es->isActiveAndEnabled()) break;  // a handler closed input (the click guard)
    const glm::vec2 at = screen.ScreenToCanvas(e.position);
    switch (e.action) {
      case PointerAction::Down: es->ProcessPointerDown(at); break;
      case PointerAction::Move: es->ProcessPointerMove(at); break;
      case PointerAction::Up: es->ProcessPointerUp(at); break;
    }
  }
}

}  // namespace engine
