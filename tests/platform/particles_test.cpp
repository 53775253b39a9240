/*
 * Drives one particle system by whole frames of a sixtieth of a second and checks counts,
 * positions and stop notices after a known number of them. The fixture hands over a stopped, empty
 * system that emits nothing by itself and whose particles live ten seconds, so what a test counts
 * comes from its own settings. Stop notices raise a counter and arrive while a frame runs, so a
 * test has to run a frame before it reads the counter. The last two tests leave that system aside
 * and build others from prefab JSON, to check how module fields are read, reported and copied.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

#include "platform/particles.h"
#include "platform/prefab.h"
#include "probe.h"

namespace platform_test {
namespace {

using engine::Burst;
using engine::GameObject;
using engine::MinMax;
using engine::Particle;
using engine::ParticleSystem;

class ParticlesTest : public EngineTest {
 protected:
  ParticlesTest() {
    GameObject* go = GameObject::Create("UIParticleSystem");
    ps = go->AddComponent<ParticleSystem>();
    ps->Stop(engine::StopBehavior::StopEmittingAndClear);  // it played on awake; each test sets it up
    t->RunFrames(1);
    // Added only after the stop and one frame, so that a notice caused by this first stop cannot
    // reach the counter; the tests rely on it starting at zero.
    ps->stopped.Add(engine::Callback<>::Keyed(&stops, [this] { ++stops; }));
    // With no rate, particles come from bursts and Emit alone unless a test sets one. The ten
    // seconds of life below outlast the tests that keep them, so a count does not fall because
    // something died.
    ps->emission.rateOverTime = MinMax::Constant(0);
    ps->main.startLifetime = MinMax::Constant(10);
  }
  void Frames(int n) { t->RunFrames(n); }

  ParticleSystem* ps = nullptr;
  int stops = 0;
};

TEST_F(ParticlesTest, BurstsRepeatAtTheirInterval) {
  ps->main.duration = 5;
  // Five particles, three times, 0.2 s apart, from 0.1 s on. In frames that is 6, 18 and 30, so
  // frame 5 must still show 0 and frame 60 must still show 15.
  ps->emission.bursts = {Burst{0.1f, MinMax::Constant(5), 3, 0.2f, 1}};
  ps->Play();
  std::vector<int> counts;
  for (int frame = 1; frame <= 60; ++frame) {
    Frames(1);
    if (frame == 5 || frame == 6 || frame == 18 || frame == 30 || frame == 60) counts.push_back(ps->particleCount());
  }
  // Fired at 0.1, 0.3 and 0.5 s, and no more.
  EXPECT_EQ(counts, (std::vector<int>{0, 5, 10, 15, 15}));
}

TEST_F(ParticlesTest, EndlessBurstCyclesRunForEveryLoopOfTheSystem) {
  ps->main.duration = 0.5f;
  ps->main.loop = true;
  ps->main.startLifetime = MinMax::Constant(100);
  // Zero cycles means no limit: the burst fires at 0, 0.1, 0.2, 0.3 and 0.4 s of each half-second
  // loop. Sixty frames hold two loops, so 2 x 5 = 10. Firing both at the end of one loop and at
  // the start of the next would raise the count.
  ps->emission.bursts = {Burst{0, MinMax::Constant(1), 0, 0.1f, 1}};
  ps->Play();
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 10) << "five per half-second cycle";
}

TEST_F(ParticlesTest, RateTimesItsMultiplier) {
  ps->emission.rateOverTime = MinMax::Constant(10);
  // 10 a second times 0.5 gives 5 a second, and 120 frames are two seconds, hence 10.
  ps->emission.rateOverTimeMultiplier = 0.5f;
  ps->Play();
  Frames(120);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->emission.rateOverTimeMultiplier = 0;
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticlesTest, MaximumCountCapsEveryWayOfEmitting) {
  ps->main.maxParticles = 8;
  ps->Emit(5);
  // Five particles are there already, so only three of these fifty fit under the cap of eight. The
  // burst is cut short, not dropped, and the later Emit adds nothing.
  ps->emission.bursts = {Burst{0, MinMax::Constant(50), 1, 0.01f, 1}};
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 8);
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 8);
  std::vector<Particle> more(12);
  // The given particles replace the ones in flight: the eight from before are gone too, though
  // none of the new ones is kept.
  ps->SetParticles(more, 12);
  EXPECT_EQ(ps->particleCount(), 0) << "particles without life are not kept";
  for (auto& p : more) p.remainingLifetime = 1;
  ps->SetParticles(more, 12);
  EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticlesTest, StopNoticeComesOnceWhenTheLastParticleHasDied) {
  ps->main.startLifetime = MinMax::Constant(0.5f);
  ps->Play();
  ps->Emit(3);
  // Half a second of life is 30 frames. The 10 before Stop and the 19 after it leave the particles
  // alive; one more frame ends them and brings the notice.
  Frames(10);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped()) << "its particles still fly";
  Frames(19);
  EXPECT_EQ(stops, 0);
  Frames(1);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(ps->isStopped());
  Frames(60);
  EXPECT_EQ(stops, 1);
}

TEST_F(ParticlesTest, StopNoticeForEachWayOfStopping) {
  struct Case {
    const char* name;
    std::function<void(ParticleSystem&)> run;
    int frames;  // after which the notice has come, once
  };
  const std::vector<Case> cases{
      // Emitting ends at 0.25 s; the particle lives on until 0.5 s.
      {"played out",
       [](ParticleSystem& p) {
         p.main.loop = false;
         p.main.duration = 0.25f;
         p.Play();
         p.Emit(1);
       },
       30},
      {"emitted while stopped", [](ParticleSystem& p) { p.Emit(2); }, 30},
      {"stopped and cleared",
       [](ParticleSystem& p) {
         p.Play();
         p.Emit(2);
         p.Stop(engine::StopBehavior::StopEmittingAndClear);
       },
       1},
      {"flown home",
       [](ParticleSystem& p) {
         p.Emit(4);
         std::vector<Particle> buffer(static_cast<std::size_t>(p.main.maxParticles));
         const int n = p.GetParticles(buffer);
         // With no life left, SetParticles drops all four, so the system runs empty without Stop
         // being called.
         for (int i = 0; i < n; ++i) buffer[static_cast<std::size_t>(i)].remainingLifetime = 0;
         p.SetParticles(buffer, n);
       },
       1},
  };
  for (const auto& c : cases) {
    // The reset may send a notice of its own, so a frame is run to let it pass before the counter
    // goes back to zero. Loop and duration are set again because the first case changes them.
    ps->Stop(engine::StopBehavior::StopEmittingAndClear);
    Frames(1);
    ps->main.startLifetime = MinMax::Constant(0.5f);
    ps->main.loop = true;
    ps->main.duration = 5;
    stops = 0;
    c.run(*ps);
    // For the cases of one frame this runs none, so the check below shows that Stop and
    // SetParticles do not send the notice from inside the call.
    Frames(c.frames - 1);
    EXPECT_EQ(stops, 0) << c.name;
    Frames(1);
    EXPECT_EQ(stops, 1) << c.name;
    Frames(40);
    EXPECT_EQ(stops, 1) << c.name;
  }
}

TEST_F(ParticlesTest, StartValuesComeFromTheEngineRandom) {
  ps->main.startLifetime = MinMax::Between(1, 2);
  ps->main.startSpeed = MinMax::Constant(3);
  ps->main.startSize = MinMax::Between(10, 20);
  ps->main.startColor = engine::MinMaxColor::Between({1, 0, 0, 1}, {0, 0, 1, 1});
  ps->shape.shape = engine::EmitterShape::Point;
  // Draw order: lifetime, size, colour (constants draw nothing).
  engine::Random::Source().Script({1.5, 12.0, 0.25});
  // Life 1.5 and size 12 are taken as scripted, while 0.25 is the way from red to blue, which
  // gives (0.75, 0, 0.25). A value left in the script at the end would mean that a draw was
  // missed.
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  EXPECT_FLOAT_EQ(p.startLifetime, 1.5f);
  EXPECT_FLOAT_EQ(p.remainingLifetime, 1.5f);
  EXPECT_FLOAT_EQ(p.size, 12);
  EXPECT_EQ(p.color, glm::vec4(0.75f, 0, 0.25f, 1));
  EXPECT_EQ(p.velocity, glm::vec3(0, 3, 0)) << "a point emitter sends particles up";
  EXPECT_EQ(engine::Random::Source().ScriptedLeft(), 0u);
}

TEST_F(ParticlesTest, ParticlesMoveUnderGravityAndCanBeSteered) {
  ps->shape.shape = engine::EmitterShape::Point;
  ps->main.startSpeed = MinMax::Constant(0);
  ps->main.gravityModifier = 1;
  ps->Emit(1);
  // Sixty steps make one second: from rest the speed reaches -9.81, and ten seconds of life become
  // nine. Small steps do not add up exactly, hence the tolerance.
  Frames(60);
  const Particle p = ps->particles()[0];
  EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3);
  EXPECT_NEAR(p.remainingLifetime, 9, 1e-3);
  // Steered by hand, as the reward flight does: read, move, write back.
  std::vector<Particle> buffer(4);
  ASSERT_EQ(ps->GetParticles(buffer), 1);
  buffer[0].position = {100, 50, 0};
  buffer[0].velocity = {};
  // Gravity must be off before the next frame, or it would pull the particle away and the exact
  // comparison below would fail.
  ps->main.gravityModifier = 0;
  ps->SetParticles(buffer, 1);
  Frames(1);
  EXPECT_EQ(ps->particles()[0].position, glm::vec3(100, 50, 0));
}

TEST_F(ParticlesTest, PauseFreezesAndClearEmpties) {
  ps->main.startSpeed = MinMax::Constant(6);
  ps->shape.shape = engine::EmitterShape::Point;
  ps->Play();
  ps->Emit(2);
  // Paused before any frame has run, so the particles must still be at the origin 30 frames later.
  // After Play, 30 frames at speed 6 give 3; if paused time counted, it would be 6.
  ps->Pause();
  Frames(30);
  EXPECT_EQ(ps->particles()[0].position, glm::vec3(0));
  EXPECT_TRUE(ps->isPaused());
  ps->Play();
  Frames(30);
  EXPECT_NEAR(ps->particles()[0].position.y, 3, 1e-3);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying()) << "clearing leaves it playing";
}

TEST_F(ParticlesTest, PrefabFieldsFillTheModules) {
  auto material = engine::Material::Create("Particles/Additive");
  // A pair such as [0.5, 1.5] becomes a random range and a single number a constant. The shape is
  // given by number, 1 being the circle.
  t.WriteAsset("Prefab/Particle/UIParticleSystem.json", R"({ "name": "UIParticleSystem", "components": [
    { "type": "ParticleSystem",
      "main": { "duration": 1, "loop": false, "startLifetime": [0.5, 1.5], "startSize": 40,
                "maxParticles": 50, "playOnAwake": false, "startColor": [1, 0.8, 0, 1] },
      "emission": { "rateOverTime": 0,
                    "bursts": [ { "time": 0, "count": 50, "cycles": 1, "interval": 0.01 } ] },
      "shape": { "shape": 1, "radius": 30 },
      "renderer": { "material": null, "sortingOrder": 3 } } ] })");
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefab/Particle/UIParticleSystem");
  ASSERT_NE(prefab, nullptr);
  auto* p = engine::Instantiate(*prefab)->GetComponent<ParticleSystem>();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->main.loop);
  EXPECT_TRUE(p->main.startLifetime.random);
  EXPECT_FLOAT_EQ(p->main.startLifetime.max, 1.5f);
  EXPECT_FLOAT_EQ(p->main.startSize.constant(), 40);
  EXPECT_EQ(p->main.maxParticles, 50);
  EXPECT_EQ(p->shape.shape, engine::EmitterShape::Circle);
  ASSERT_EQ(p->emission.burstCount(), 1);
  EXPECT_FLOAT_EQ(p->emission.GetBurst(0).count.constant(), 50);
  EXPECT_EQ(p->renderer.sortingOrder, 3);
  EXPECT_FALSE(p->isPlaying()) << "play on awake was off";
  p->renderer.material = material;
  p->Play();
  // The burst lies at time zero, so one frame fires it. Its 50 particles just fit maxParticles,
  // and the shortest life of 0.5 s keeps them all there to be counted.
  Frames(1);
  EXPECT_EQ(p->particleCount(), 50);
}

// The modules are plain records read through their field lists: a bad member is told with the
// file, the object and the field it sits in, and a copy carries every member.
TEST_F(ParticlesTest, ModuleFieldsReadWriteAndReportTheirPlace) {
  t.WriteAsset("Prefab/Particle/Bad.json", R"({ "name": "Bad", "components": [
    { "type": "ParticleSystem", "main": { "duration": 2, "startSize": "big" },
      "emission": { "bursts": [ { "time": 1, "count": [2, 4], "cycles": 3 } ] } } ] })");
  engine::LogCapture log;
  GameObject* bad = engine::Instantiate(*engine::Resources::Load<engine::Prefab>("Prefab/Particle/Bad"));
  const std::string file = (t.assetsDir() / "Prefab/Particle/Bad.json").string();
  // One bad member gives two lines: the first names the field inside the module, the second names
  // the module as a field of the component and quotes the JSON it was given.
  EXPECT_THAT(
      log.Lines(engine::LogLevel::Error),
      testing::ElementsAre(
          file + ": object \"Bad\": ParticleSystem.main: field \"startSize\" has the wrong type: \"big\"",
          file +
              R"(: object "Bad": ParticleSystem.main has a value of the wrong kind: {"duration":2,"startSize":"big"})"));
  const ParticleSystem& read = *bad->GetComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(read.main.duration, 2) << "members before the bad one are kept";
  // Emission is a field of its own, so the failure in main does not keep it from being read.
  ASSERT_EQ(read.emission.burstCount(), 1);

  GameObject* copy = engine::Instantiate(*bad);
  const ParticleSystem& c = *copy->GetComponent<ParticleSystem>();
  const Burst burst = c.emission.GetBurst(0);
  EXPECT_FLOAT_EQ(burst.time, 1);
  EXPECT_TRUE(burst.count.random);
  EXPECT_FLOAT_EQ(burst.count.min, 2);
  EXPECT_FLOAT_EQ(burst.count.max, 4);
  EXPECT_EQ(burst.cycleCount, 3);
  EXPECT_FLOAT_EQ(c.main.duration, 2);
  EXPECT_EQ(engine::SerializeTree(*copy)["components"], engine::SerializeTree(*bad)["components"]);
}

}  // namespace
}  // namespace platform_test
