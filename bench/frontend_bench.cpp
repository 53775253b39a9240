// The front-end's cost per frame for a busy interface screen: 300 objects (150 pictures, 150
// labels in Chinese) on one canvas, a few of which change every frame, as a playing kitchen does.
// Measured on SDL's software renderer without a display (the whole picture is drawn by the CPU,
// so this is the cost to beat) and, when a display is there, on the window's usual renderer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/registration.h"
#include "frontend/hidden_view.h"
#include "frontend/window.h"
#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace {

constexpr int kObjects = 300;

struct Screen300 {
  std::filesystem::path assets;
  std::unique_ptr<engine::Engine> engine;
  std::vector<engine::Text*> labels;
  std::vector<engine::Image*> images;

  Screen300() {
    assets = std::filesystem::temp_directory_path() / ("jiachu-frontend-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "Pictures");
    std::ofstream(assets / "Pictures/tile.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect x="2" y="2" width="60" )"
           R"(height="60" rx="10" fill="#f0a030" stroke="#5b3a29" stroke-width="3"/></svg>)";
    engine::EngineOptions options;
    options.assetsDir = assets;
    options.logToFile = false;
    engine = std::make_unique<engine::Engine>(std::move(options));
    app::RegisterComponents(engine->registry());
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    const auto sprite = engine::Sprite::Load("Pictures/tile");
    const char* words[] = {"金币", "经验值", "白菜", "青椒炒肉", "等级 12", "体力 8/10", "每日任务", "挑战"};
    for (int i = 0; i < kObjects / 2; ++i) {
      const float x = static_cast<float>(i % 10) * 72, y = static_cast<float>(i / 10) * 85;
      auto* cell = engine::GameObject::Create("Cell" + std::to_string(i), canvas);
      Place(*cell, x + 4, y + 20, 64, 64);
      auto* image = cell->AddComponent<engine::Image>();
      image->sprite(sprite);
      if (i % 7 == 0) {
        image->type(engine::Image::Type::Filled);
        image->fillAmount(0.6f);
      }
      images.push_back(image);
      auto* label = engine::GameObject::Create("Label" + std::to_string(i), canvas);
      Place(*label, x, y, 72, 24);
      auto* text = label->AddComponent<engine::Text>();
      text->fontSize(18);
      text->alignment(engine::TextAnchor::MiddleCenter);
      text->text(words[i % 8]);
      labels.push_back(text);
    }
    engine->RunFrame();
  }
  ~Screen300() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
  }

  static void Place(engine::GameObject& go, float x, float y, float w, float h) {
    auto& r = go.transform();
    r.isRect(true);
    r.anchorMin({0, 0});
    r.anchorMax({0, 0});
    r.pivot({0, 0});
    r.anchoredPosition({x, y});
    r.sizeDelta({w, h});
  }

  // What changes in a frame of play: a counter ticks, a bar fills, a picture bobs.
  void Change(int64_t frame) {
    labels[static_cast<std::size_t>(frame % 8)]->text("金币 " + std::to_string(frame % 1000));
    images[0]->fillAmount(static_cast<float>(frame % 100) / 100.0f);
    images[1]->transform().localEulerAngles({0, 0, static_cast<float>(frame % 360)});
    engine->RunFrame();
  }
};

void DrawFrames(benchmark::State& state, bool offscreen, int width = 720, int height = 1280) {
  if (!offscreen && !frontend::HasDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  Screen300 screen;
  frontend::HiddenView view(width, height, offscreen);
  if (!view.ok()) {
    state.SkipWithError(view.problem().c_str());
    return;
  }
  int64_t frame = 0;
  for (int i = 0; i < 120; ++i) {  // texts of every counter value seen once: the steady state
    screen.Change(frame++);
    view.DrawFrame();
  }
  view.Finish();
  for (auto _ : state) {
    screen.Change(frame++);
    benchmark::DoNotOptimize(view.DrawFrame());
    view.Finish();
  }
  state.SetLabel(view.rendererName());
  state.SetItemsProcessed(state.iterations() * kObjects);
}

// Collecting the draw list and its fingerprint: what every frame costs, drawn or not.
void BM_Prepare300Objects(benchmark::State& state) {
  Screen300 screen;
  frontend::HiddenView view(720, 1280, true);
  if (!view.ok()) {
    state.SkipWithError(view.problem().c_str());
    return;
  }
  int64_t frame = 0;
  for (auto _ : state) {
    screen.Change(frame++);
    benchmark::DoNotOptimize(view.Prepare());
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_Draw300ObjectsSoftware(benchmark::State& state) { DrawFrames(state, true); }
void BM_Draw300ObjectsWindow(benchmark::State& state) { DrawFrames(state, false); }
// The same on a picture a hundredth the size: filling pixels costs next to nothing, so what is
// left is the front-end's own work (collecting, laying out, submitting the triangles).
void BM_Draw300ObjectsTinySoftware(benchmark::State& state) { DrawFrames(state, true, 72, 128); }

BENCHMARK(BM_Prepare300Objects)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Draw300ObjectsSoftware)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Draw300ObjectsTinySoftware)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Draw300ObjectsWindow)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
