// One frame of the tween service with 200 running tweens, the load of a busy kitchen screen:
// floating words rising and fading, pots and buttons pulsing, a counter rolling, a few sequences.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui_tweens.h"

namespace {

struct Scene {
  engine::Engine engine{[] {
    engine::EngineOptions options;
    options.settings = std::make_unique<engine::MemorySettings>();
    options.logToFile = false;
    return options;
  }()};
  int rolled = 0;

  // 200 endless tweens: 80 moves, 60 scales, 40 fades, 10 counters, 10 sequences of two steps.
  Scene() {
    using engine::LoopType;
    for (int i = 0; i < 80; ++i) {
      auto* go = engine::GameObject::Create("Word" + std::to_string(i));
      engine::DOLocalMoveY(go->transform(), 300, 1.0f + 0.01f * i).SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 60; ++i) {
      auto* go = engine::GameObject::Create("Pot" + std::to_string(i));
      engine::DOScale(go->transform(), 1.2f, 0.5f + 0.01f * i)
          .SetEase(engine::Ease::OutBack)
          .SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 40; ++i) {
      auto* go = engine::GameObject::Create("Group" + std::to_string(i));
      auto* group = go->AddComponent<engine::CanvasGroup>();
      engine::DOFade(*group, 0.25f, 1.0f).SetLoops(-1, LoopType::Restart).SetUpdate(true);
    }
    for (int i = 0; i < 10; ++i)
      engine::Tweens::Int(0, 100000, 2.0f, [this](int v) { rolled = v; }).SetLoops(-1, LoopType::Restart);
    for (int i = 0; i < 10; ++i) {
      auto* go = engine::GameObject::Create("Star" + std::to_string(i));
      engine::Tween seq = engine::Tweens::Sequence();
      seq.Append(engine::DOScale(go->transform(), 3.0f, 0.5f))
          .Append(engine::DOScale(go->transform(), 1.0f, 0.15f))
          .SetLoops(-1, LoopType::Restart);
    }
    engine.RunFrame();  // every tween started: start values read, nothing left to set up
  }
};

// The tween phase alone: what the 200 tweens cost in a frame.
void BM_TweenStep200(benchmark::State& state) {
  Scene scene;
  engine::TweenManager& tweens = engine::TweenManager::Current();
  if (tweens.ActiveCount() != 200) state.SkipWithError("expected 200 running tweens");
  for (auto _ : state) {
    tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(scene.rolled);
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TweenStep200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole engine frame with those tweens (and nothing else running), for scale.
void BM_FrameWith200Tweens(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.engine.RunFrame();
  if (engine::TweenManager::Current().ActiveCount() != 200) state.SkipWithError("tweens ended early");
}
BENCHMARK(BM_FrameWith200Tweens)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
