// Routing pointer events through an interface of 500 objects: ten stacked screens of 50 objects
// each (a title and 16 buttons with a label and an icon), under one canvas with a backdrop.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"

namespace {

using engine::GameObject;

engine::GameObject* Box(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
  GameObject* go = GameObject::Create(name, parent);
  auto& r = go->transform();
  r.isRect(true);
  r.anchorMin({0, 0});
  r.anchorMax({0, 0});
  r.pivot({0, 0});
  r.anchoredPosition({x, y});
  r.sizeDelta({w, h});
  return go;
}

class Interface {
 public:
  Interface() : engine_(std::make_unique<engine::Engine>()) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Box("Backdrop", canvas, 0, 0, 720, 1280)->AddComponent<engine::Image>();
    int count = 2;  // canvas and backdrop
    // Ten screens on one another, each with its buttons in rows of 7 from (10, 10).
    for (int s = 0; s < 10; ++s) {
      GameObject* screen = Box("Screen" + std::to_string(s), canvas, 0, 0, 720, 1280);
      Box("Title", screen, 0, 1180, 720, 100)->AddComponent<engine::Text>()->raycastTarget(false);
      count += 2;
      for (int i = 0; i < 16; ++i) {
        const float x = 10.0f + 100.0f * static_cast<float>(i % 7);
        const float y = 10.0f + 100.0f * static_cast<float>(i / 7) + static_cast<float>(s) * 0.5f;
        GameObject* button = Box("Button", screen, x, y, 90, 90);
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>()->onClick.Add(engine::Callback<>::Keyed(this, [this] { ++clicks; }));
        GameObject* label = Box("Text", button, 0, 0, 90, 30);
        label->AddComponent<engine::Text>()->raycastTarget(false);
        GameObject* icon = Box("Icon", button, 20, 30, 50, 50);
        icon->AddComponent<engine::Image>();
        count += 3;
      }
    }
    dispatcher = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    objects = count;
  }

  std::unique_ptr<engine::Engine> engine_;
  engine::EventSystem* dispatcher = nullptr;
  int objects = 0;
  int64_t clicks = 0;
};

// Where the hit is found matters: the walk goes from the top of the drawing down.
void Report(benchmark::State& state, const Interface& ui) { state.counters["objects"] = ui.objects; }

// A press on the backdrop, under every screen: the walk passes every object.
void BM_RaycastBackdrop(benchmark::State& state) {
  Interface ui;
  for (auto _ : state) benchmark::DoNotOptimize(engine::EventSystem::Raycast({715, 1275}));
  Report(state, ui);
}
BENCHMARK(BM_RaycastBackdrop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A press on a button of the last screen: found early.
void BM_RaycastTopButton(benchmark::State& state) {
  Interface ui;
  for (auto _ : state) benchmark::DoNotOptimize(engine::EventSystem::Raycast({50, 50}));
  Report(state, ui);
}
BENCHMARK(BM_RaycastTopButton)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Routing in full (cast, enter and exit, handler lookup, delivery), two events per tap: a tap on
// the backdrop walks everything twice; a tap on a top button finds it early and clicks it.
void BM_RouteTapOnBackdrop(benchmark::State& state) {
  Interface ui;
  for (auto _ : state) ui.dispatcher->ProcessTap({715, 1275});
  state.SetItemsProcessed(2 * state.iterations());
  Report(state, ui);
}
BENCHMARK(BM_RouteTapOnBackdrop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RouteTapOnButton(benchmark::State& state) {
  Interface ui;
  for (auto _ : state) ui.dispatcher->ProcessTap({50, 50});
  if (ui.clicks == 0) state.SkipWithError("the taps clicked nothing");
  state.SetItemsProcessed(2 * state.iterations());
  Report(state, ui);
}
BENCHMARK(BM_RouteTapOnButton)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One event per iteration: the pointer moving between the backdrop and a button, leaving one and
// entering the other each time.
void BM_RouteMoveBetweenBackdropAndButton(benchmark::State& state) {
  Interface ui;
  bool onButton = false;
  for (auto _ : state) {
    ui.dispatcher->ProcessPointerMove(onButton ? glm::vec2(715, 1275) : glm::vec2(50, 50));
    onButton = !onButton;
  }
  Report(state, ui);
}
BENCHMARK(BM_RouteMoveBetweenBackdropAndButton)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the front-end asks for once a frame.
void BM_CollectDrawList(benchmark::State& state) {
  Interface ui;
  std::vector<engine::DrawItem> items;
  for (auto _ : state) {
    engine::CollectDrawList(items);
    benchmark::DoNotOptimize(items.data());
  }
  Report(state, ui);
}
BENCHMARK(BM_CollectDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
