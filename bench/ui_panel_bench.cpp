// Binding a panel: the one-time walk that finds a panel's controls by the names of its children.
// Goal: a panel of 100 named children binds in 200 us or less (median).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/registration.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/ui.h"
#include "ui/base_button.h"
#include "ui/base_panel.h"
#include "ui/base_text.h"
#include "ui/base_toggle.h"
#include "ui/panel.h"
#include "util/object_pool.h"

namespace {

// Builds the engine that both benchmarks run in. Component types are registered before any prefab
// is instantiated, because the prefab tree refers to them by name. Callers keep the returned
// pointer as their first local, so the engine outlives the raw object pointers taken from it.
std::unique_ptr<engine::Engine> MakeEngine() {
  engine::EngineOptions options;
  options.logToFile = false;
  auto e = std::make_unique<engine::Engine>(std::move(options));
  app::RegisterComponents(e->registry());
  return e;
}

// Ten rows of ten controls, two of each kind the binding knows, as a big screen has them.
std::shared_ptr<engine::Prefab> HundredChildPanel() {
  // Each pair is the ending of the child's name and the kind of control. Icon and Image get the
  // same component and differ only in name.
  static const char* kinds[][2] = {
      {"Text", "Text"}, {"Button", "Button"}, {"Icon", "Image"}, {"Image", "Image"}, {"Toggle", "Toggle"}};
  nlohmann::json rows = nlohmann::json::array();
  for (int r = 0; r < 10; ++r) {
    nlohmann::json row = {{"name", "Row" + std::to_string(r)}, {"rect", nlohmann::json::object()}};
    for (int c = 0; c < 10; ++c) {
      const auto& kind = kinds[c % 5];
      // comps starts as a list holding one Image. Text replaces that list, while Button and Toggle
      // are added beside the Image.
      nlohmann::json comps = nlohmann::json::array({{{"type", "Image"}}});
      if (std::string(kind[1]) == "Text") comps = nlohmann::json::array({{{"type", "Text"}}});
      if (std::string(kind[1]) == "Button") comps.push_back({{"type", "Button"}});
      if (std::string(kind[1]) == "Toggle") comps.push_back({{"type", "Toggle"}});
      // Names number the controls across rows: row 9, column 1 gives Item91Button. The first
      // push_back turns the still missing children value into an array.
      row["children"].push_back({{"name", "Item" + std::to_string(r * 10 + c) + kind[0]},
                                 {"rect", nlohmann::json::object()},
                                 {"components", comps}});
    }
    rows.push_back(row);
  }
  auto prefab = std::make_shared<engine::Prefab>();
  // The controls sit three levels below the root, as BigPanel, Panel, row, item, so binding has to
  // descend through containers that have no components of their own.
  prefab->tree = {{"name", "BigPanel"},
                  {"rect", {{"stretch", true}}},
                  {"components", nlohmann::json::array({{{"type", "BasePanel"}}})},
                  {"children", nlohmann::json::array(
                                   {{{"name", "Panel"}, {"rect", nlohmann::json::object()}, {"children", rows}}})}};
  return prefab;
}

void BM_BindPanelOf100NamedChildren(benchmark::State& state) {
  auto e = MakeEngine();
  auto prefab = HundredChildPanel();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  {
    // Bind one panel untimed and look at three kinds of control, so that a walk that attaches
    // nothing is reported as an error instead of as a fast time.
    engine::GameObject* probe = engine::Instantiate(*prefab, canvas);
    probe->GetComponent<BasePanel>()->Init();
    if (probe->FindDescendant("Item91Button")->GetComponent<BaseButton>() == nullptr ||
        probe->FindDescendant("Item94Toggle")->GetComponent<BaseToggle>() == nullptr ||
        probe->FindDescendant("Item0Text")->GetComponent<BaseText>() == nullptr)
      state.SkipWithError("the panel did not bind its children");
    engine::DestroyImmediate(probe);
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Binding happens once per panel, so each iteration needs a new instance. Building and
    // destroying it are kept off the clock, which leaves Init alone in the timing.
    engine::GameObject* go = engine::Instantiate(*prefab, canvas);
    auto* panel = go->GetComponent<BasePanel>();
    state.ResumeTiming();
    panel->Init();
    state.PauseTiming();
    // Destroyed at once, so old panels do not pile up under the canvas as iterations go on.
    engine::DestroyImmediate(go);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BindPanelOf100NamedChildren)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Taking a pooled panel back onto a canvas and returning it: what every later showing costs.
void BM_ReopenPooledPanel(benchmark::State& state) {
  auto e = MakeEngine();
  auto prefab = HundredChildPanel();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  ObjPool::ObjectPool& pool = ObjPool::ObjectPool::Instance();
  // Build and bind a panel, then hand it to the pool before timing starts. The loop holds one
  // panel at a time and returns it each round, so this one is enough to serve every later request.
  engine::GameObject* first = pool.GetObject(*prefab);
  first->GetComponent<BasePanel>()->Init();
  pool.PushObject(first);
  for (auto _ : state) {
    engine::GameObject* go = pool.GetObject(*prefab);
    // Init is not called here: the panel was bound before the loop, and a showing costs only the
    // fetch, the placing on the canvas and the return.
    Panel::InSetPanel(&canvas->transform(), go);
    pool.PushObject(go);
  }
}
BENCHMARK(BM_ReopenPooledPanel)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
