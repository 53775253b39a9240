// The frame loop's own cost: updates of a full scene, and sequences resumed every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/internal/world.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace {

// An engine with nothing kept on disk.
std::unique_ptr<engine::Engine> MakeEngine() {
  engine::EngineOptions options;
  options.logToFile = false;
  return std::make_unique<engine::Engine>(std::move(options));
}

// About as light as a game component's Update gets: reads the frame time, keeps a total.
class Spinner : public engine::Component {
 public:
  double turned = 0;

 protected:
  void Update() override { turned += engine::Time::deltaTime(); }
};

// One frame of a scene of 1,000 objects (in a shallow tree, as the interface builds them), each
// with one updating component.
void BM_FrameOf1000Objects(benchmark::State& state) {
  auto e = MakeEngine();
  constexpr int kObjects = 1000;
  for (int i = 0; i < kObjects / 10; ++i) {
    engine::GameObject* panel = engine::GameObject::Create("Panel" + std::to_string(i));
    panel->AddComponent<Spinner>();
    for (int k = 0; k < 9; ++k) engine::GameObject::Create("Item" + std::to_string(k), panel)->AddComponent<Spinner>();
  }
  e->RunFrame();  // the Start of every component
  if (e->world().UpdateListSize() != kObjects) state.SkipWithError("not every component started");
  for (auto _ : state) e->RunFrame();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

class Host : public engine::Component {};

engine::Sequence EveryFrame(int64_t* resumes) {
  for (;;) {
    co_await engine::NextFrame();
    ++*resumes;
  }
}

// A frame in which 10,000 sequences (100 on each of 100 components) each end a one-frame wait.
void BM_FrameOf10000SequencesWaitingAFrame(benchmark::State& state) {
  auto e = MakeEngine();
  constexpr int kHosts = 100, kPerHost = 100;
  int64_t resumes = 0;
  for (int i = 0; i < kHosts; ++i) {
    auto* host = engine::GameObject::Create("Host" + std::to_string(i))->AddComponent<Host>();
    for (int k = 0; k < kPerHost; ++k) host->StartSequence(EveryFrame(&resumes));
  }
  e->RunFrame();
  for (auto _ : state) e->RunFrame();
  if (resumes != static_cast<int64_t>(state.iterations() + 1) * kHosts * kPerHost)
    state.SkipWithError("a sequence missed a frame");
  state.SetItemsProcessed(state.iterations() * kHosts * kPerHost);
  e.reset();  // the sequences go with their objects, before `resumes`
}
BENCHMARK(BM_FrameOf10000SequencesWaitingAFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
