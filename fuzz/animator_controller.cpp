// Animation controllers: the reader, then every state played and every trigger set on an
// animator whose curves animate a small object, so the bindings and transitions run too.
#include "fuzz_engine.h"
#include "platform/animator.h"
#include "platform/object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietEngine();
  std::string error;
  auto controller = engine::AnimatorController::Parse("fuzz/controller.json", fuzzing::Text(data, size), error);
  if (!controller) return 0;
  auto* go = engine::GameObject::Create("Animated");
  engine::GameObject::Create("Child", go);
  auto* animator = go->AddComponent<engine::Animator>();
  animator->controller = controller;
  animator->Update(0.016f);
  for (const std::string& trigger : controller->triggers) {
    animator->SetTrigger(trigger);
    animator->Update(0.25f);
  }
  for (const auto& state : controller->states) {
    animator->Play(state.name);
    for (float step : {0.0f, 0.016f, 3.5f}) animator->Update(step);
  }
  engine::DestroyImmediate(go);
  return 0;
}
