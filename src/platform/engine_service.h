// Per-engine state that runs every frame: one service of a type per engine, made on first use,
// stepped as a frame system of that engine and gone with it (tweens, animation players, emitters).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"

namespace engine::detail {

// One service of type T per engine (Engine::Service): made on first use, run as a frame system of
// that engine in `phase` (T::Step()), and gone with the engine. `create` false only finds one.
template <typename T>
T* EngineService(bool create, FramePhase phase = FramePhase::AfterUpdate) {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  if (T* found = engine->FindService<T>()) return found;
  if (!create) return nullptr;
  T* service = &engine->Service<T>();
  engine->AddSystem(phase, [service] { service->Step(); });
  return service;
}

// Components of one kind that a frame system advances (animation players, emitters). Held weakly;
// adding or removing while the list is walked takes effect for the next walk.
template <typename T>
class ComponentList {
 public:
  void Add(T* component) {
    for (const auto& c : items_)
      if (c.Get() == component) return;
    items_.push_back(component);
  }
  void Remove(T* component) {
    for (auto& c : items_)
      if (c.Get() == component) c.Reset();
    if (walking_ == 0) Compact();
  }
  // Calls `f` for every listed component that is active and enabled, in the order they were added.
  template <typename F>
  void ForEach(F&& f) {
    ++walking_;
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count; ++i)
      if (T* c = items_[i].Get(); c != nullptr && c->isActiveAndEnabled()) f(*c);
    if (--walking_ == 0) Compact();
  }
  std::size_t size() const { return items_.size(); }

 private:
  std::vector<Ref<T>> items_;
  int walking_ = 0;
  void Compact() {
    std::erase_if(items_, [](const Ref<T>& c) { return !c; });
  }
};

}  // namespace engine::detail
