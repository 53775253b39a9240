/*
 * Runs particle emitters and reads and writes their prefab fields. Enabling an emitter adds it to
 * a list that the stepper walks, handing each emitter its frame time. A step first ages and moves
 * the live particles and drops the dead, then emits new ones from the rate and the bursts, and
 * last checks whether the system has ended. Play, Stop, Pause and Emit mostly set flags that the
 * next step acts on, so the stopped event comes out of a step and not out of Stop itself. The
 * random values are taken in a fixed order, which a seeded run depends on.
 */
#include "platform/particles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/engine_service.h"
#include "platform/random.h"
#include "platform/resource_field.h"
#include "platform/tween.h"

namespace engine {

float MinMax::Draw(RandomSource& source) const {
  // Constants draw nothing, so scripted draws line up with the random values only.
  return random ? source.Range(min, max) : max;
}

// A single draw blends all four channels, so a colour between red and blue lies on the line
// between them.
glm::vec4 MinMaxColor::Draw(RandomSource& source) const { return random ? glm::mix(min, max, source.value()) : max; }

namespace {

// Advances every enabled emitter of one engine once a frame.
struct ParticleSystemStepper {
  static ParticleSystemStepper* Get(bool create) { return detail::EngineService<ParticleSystemStepper>(create); }
  detail::ComponentList<ParticleSystem> systems;
  void Step() {
    const TimeState& time = Engine::Current().time();
    systems.ForEach(
        [&](ParticleSystem& p) { p.Simulate(p.main.useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime); });
  }
};

constexpr float kGravity = 9.81f;
// Frame times are floats: a sum of them falls a hair short of the whole seconds it stands for, and
// a hair counts as reached.
constexpr double kHair = 1e-6;
// Bursts that fire more often than this in one step are fired this often.
constexpr int kMaxBurstFiresPerStep = 1000;

}  // namespace

// ---- prefab fields ------------------------------------------------------------------------------

bool ReadField(const nlohmann::json& j, MinMax& v, FieldContext&) {
  if (j.is_number()) {
    v = MinMax::Constant(j.get<float>());
    return true;
  }
  // The bounds are kept in the order written; a list of any other length, or one holding something
  // other than numbers, is refused and leaves v as it was.
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    v = MinMax::Between(j[0].get<float>(), j[1].get<float>());
    return true;
  }
  return false;
}

void WriteField(nlohmann::json& j, const MinMax& v, const FieldContext&) {
  if (v.random) {
    j = nlohmann::json::array({v.min, v.max});
  } else {
    // A constant lives in max, the bound that Draw returns when random is off, so min is not
    // written.
    j = v.max;
  }
}

bool ReadField(const nlohmann::json& j, MinMaxColor& v, FieldContext& ctx) {
  glm::vec4 c;
  if (ReadField(j, c, ctx)) {
    v = MinMaxColor::Constant(c);
    return true;
  }
  if (j.is_object() && j.contains("min") && j.contains("max")) {
    glm::vec4 a, b;
    // Both bounds go into locals first, so a bad one leaves v untouched.
    if (!ReadField(j["min"], a, ctx) || !ReadField(j["max"], b, ctx)) return false;
    v = MinMaxColor::Between(a, b);
    return true;
  }
  return false;
}

void WriteField(nlohmann::json& j, const MinMaxColor& v, const FieldContext& ctx) {
  if (v.random) {
    j = nlohmann::json::object();
    WriteField(j["min"], v.min, ctx);
    WriteField(j["max"], v.max, ctx);
  } else {
    WriteField(j, v.max, ctx);
  }
}

void Burst::Describe(FieldList<Burst>& f) {
  // These texts are the keys in prefab files, and two differ from the members: "cycles" and
  // "interval". Renaming one makes existing files report an unknown field.
  f.Field("time", &Burst::time)
      .Field("count", &Burst::count)
      .Field("cycles", &Burst::cycleCount)
      .Field("interval", &Burst::repeatInterval)
      .Field("probability", &Burst::probability);
}

void ParticleSystem::MainModule::Describe(FieldList<MainModule>& f) {
  f.Field("duration", &MainModule::duration)
      .Field("loop", &MainModule::loop)
      .Field("startDelay", &MainModule::startDelay)
      .Field("startLifetime", &MainModule::startLifetime)
      .Field("startSpeed", &MainModule::startSpeed)
      .Field("startSize", &MainModule::startSize)
      .Field("startRotation", &MainModule::startRotation)
      .Field("startColor", &MainModule::startColor)
      .Field("gravityModifier", &MainModule::gravityModifier)
      .Field("maxParticles", &MainModule::maxParticles)
      .Field("simulationSpeed", &MainModule::simulationSpeed)
      .Field("useUnscaledTime", &MainModule::useUnscaledTime)
      .Field("playOnAwake", &MainModule::playOnAwake)
      .Field("simulationSpace", &MainModule::simulationSpace);
}

void ParticleSystem::EmissionModule::Describe(FieldList<EmissionModule>& f) {
  f.Field("enabled", &EmissionModule::enabled)
      .Field("rateOverTime", &EmissionModule::rateOverTime)
      .Field("rateOverTimeMultiplier", &EmissionModule::rateOverTimeMultiplier)
      .Field("bursts", &EmissionModule::bursts);
}

void ParticleSystem::ShapeModule::Describe(FieldList<ShapeModule>& f) {
  f.Field("shape", &ShapeModule::shape).Field("radius", &ShapeModule::radius).Field("angle", &ShapeModule::angle);
}

void ParticleSystem::RendererModule::Describe(FieldList<RendererModule>& f) {
  f.Field("material", &RendererModule::material).Field("sortingOrder", &RendererModule::sortingOrder);
}

void ParticleSystem::Describe(FieldList<ParticleSystem>& f) {
  f.Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Field("renderer", &ParticleSystem::renderer);
}

// ---- the emitter --------------------------------------------------------------------------------

void ParticleSystem::OnEnable() {
  ParticleSystemStepper::Get(true)->systems.Add(this);
  // This happens at each enabling, not just the first: OnDisable has wiped the earlier run, so
  // Play starts afresh.
  if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (ParticleSystemStepper* s = ParticleSystemStepper::Get(false)) s->systems.Remove(this);
  // A hidden emitter is put away: nothing left to show, nothing to report.
  particles_.clear();
  playing_ = emitting_ = paused_ = false;
  stopRaised_ = true;
}

void ParticleSystem::Play() {
  // Resuming keeps the clock, the delay and the burst counts where they stood. Only a system that
  // is not emitting gets past the next check and restarts at 0; its live particles stay.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  stopRaised_ = false;
  time_ = 0;
  delayLeft_ = std::max(0.0f, main.startDelay);
  rateCarry_ = 0;
  burstStates_.assign(emission.bursts.size(), BurstState{});
}

void ParticleSystem::Stop(StopBehavior behavior) {
  // Only a system that was playing or still has particles owes a stopped event, so stopping an
  // idle one again reports nothing.
  if (playing_ || !particles_.empty()) stopRaised_ = false;
  playing_ = false;
  emitting_ = false;
  paused_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Pause() {
  if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  RandomSource& random = Random::Source();
  for (int i = 0; i < count; ++i) EmitOne(random);
  // Particles emitted by hand owe a stopped event too, even if the system was never played.
  stopRaised_ = false;
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const std::size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> in, int count) {
  // A negative count is taken as 0. The live list is emptied before `in` is read, so pass a
  // separate buffer, such as one filled by GetParticles, and not a view of particles().
  const std::size_t n = std::min(in.size(), static_cast<std::size_t>(std::max(0, count)));
  particles_.clear();
  const std::size_t cap = static_cast<std::size_t>(std::max(0, main.maxParticles));
  for (std::size_t i = 0; i < n && particles_.size() < cap; ++i)
    if (in[i].remainingLifetime > 0) particles_.push_back(in[i]);
}

void ParticleSystem::EmitOne(RandomSource& random) {
  // A full system drops the particle before any draw, so it uses up no random values. Below this
  // line the order of the draws is part of what makes a seeded run repeat; moving one changes
  // every value after it.
  if (particles_.size() >= static_cast<std::size_t>(std::max(0, main.maxParticles))) return;
  Particle p;
  p.startLifetime = std::max(0.0f, main.startLifetime.Draw(random));
  p.remainingLifetime = p.startLifetime;
  const float speed = main.startSpeed.Draw(random);
  p.size = main.startSize.Draw(random);
  p.rotation = main.startRotation.Draw(random);
  p.color = main.startColor.Draw(random);
  glm::vec3 direction{0, 1, 0};
  glm::vec3 position{0};
  switch (shape.shape) {
    case EmitterShape::Point: break;
    case EmitterShape::Circle: {
      const float a = glm::radians(random.Range(0.0f, 360.0f));
      direction = {std::cos(a), std::sin(a), 0};
      // The distance from the centre is uniform, not the area, so particles gather towards the
      // middle.
      position = direction * shape.radius * random.value();
      break;
    }
    case EmitterShape::Sphere: {
      const float z = random.Range(-1.0f, 1.0f);
      const float a = glm::radians(random.Range(0.0f, 360.0f));
      // A uniform z with a uniform angle spreads directions evenly over the sphere, and r keeps
      // the length at 1: z = 0.6 gives r = 0.8.
      const float r = std::sqrt(std::max(0.0f, 1 - z * z));
      direction = {r * std::cos(a), r * std::sin(a), z};
      position = direction * shape.radius * random.value();
      break;
    }
    case EmitterShape::Cone: {
      // Flat, as the interface needs it: a base along x, each particle leaning out by where it starts.
      const float along = random.Range(-1.0f, 1.0f);
      // With angle 25 and radius 1, along = 0.5 starts the particle at x = 0.5 and tilts it 12.5
      // degrees; along = 0 sends it straight up.
      const float tilt = glm::radians(shape.angle * along);
      position = {along * shape.radius, 0, 0};
      direction = {std::sin(tilt), std::cos(tilt), 0};
      break;
    }
  }
  // A world-space start point is fixed at birth, so moving the emitter later leaves the live
  // particles where they are.
  if (main.simulationSpace == SimulationSpace::World) position = transform().TransformPoint(position);
  p.position = position;
  p.velocity = direction * speed;
  p.randomSeed = static_cast<uint32_t>(particles_.size());
  particles_.push_back(p);
}

void ParticleSystem::RunBursts(double from, double to, double cycle, RandomSource& random) {
  // Game code may change the burst list while the system plays. Added entries start with nothing
  // fired; the others keep their count by index.
  if (burstStates_.size() != emission.bursts.size()) burstStates_.resize(emission.bursts.size());
  for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
    const Burst& b = emission.bursts[i];
    BurstState& state = burstStates_[i];
    const bool endless = b.cycleCount <= 0;
    const double interval = std::max(0.0f, b.repeatInterval);
    for (int fires = 0; fires < kMaxBurstFiresPerStep; ++fires) {
      if (!endless && state.fired >= b.cycleCount) break;
      if (endless && interval <= 0 && state.fired > 0) break;  // no interval: once per cycle
      // Time 1, interval 0.5 and three cycles fire at 1, 1.5 and 2. The window below is a hair
      // wider than the step at both ends so that rounding cannot lose a firing on a boundary; the
      // fired count keeps it from going off twice.
      const double at = static_cast<double>(b.time) + state.fired * interval;
      // A burst at or after the cycle's end belongs to the next cycle.
      if (at >= to + kHair || at >= cycle - kHair || at < from - kHair) break;
      // Counted before the chance is drawn, so a firing that fails its probability is still spent.
      ++state.fired;
      if (b.probability < 1 && random.value() > b.probability) continue;
      const int count = static_cast<int>(std::lround(b.count.Draw(random)));
      for (int k = 0; k < count; ++k) EmitOne(random);
    }
  }
}

void ParticleSystem::Simulate(float deltaTime) {
  if (paused_) return;
  const float step = std::max(0.0f, deltaTime) * std::max(0.0f, main.simulationSpeed);

  // The live particles age and move.
  const glm::vec3 gravity{0, -kGravity * main.gravityModifier, 0};
  for (Particle& p : particles_) {
    p.remainingLifetime -= step;
    // Velocity changes before position: with gravityModifier 1 and a step of 0.1, a resting
    // particle gets -0.981 and moves -0.0981 in the same step.
    p.velocity += gravity * step;
    p.position += p.velocity * step;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= kHair; });

  // New ones.
  if (playing_ && emitting_) {
    double d = step;
    // The delay eats into the step, and the remainder emits: 0.1 left of the delay and a step of
    // 0.25 leave 0.15. The system counts as emitting meanwhile, so no stop is reported.
    if (delayLeft_ > 0) {
      const double used = std::min(delayLeft_, d);
      delayLeft_ -= used;
      d -= used;
    }
    RandomSource& random = Random::Source();
    // The lower bound keeps the loop below moving; a looping system with duration 0 would
    // otherwise never use up d.
    const double cycle = std::max(static_cast<double>(main.duration), 1e-3);
    while (d > kHair && emitting_) {
      // A step is cut at the end of the cycle: at 4.9 of 5 seconds, a step of 0.25 becomes 0.1
      // here and 0.15 in the next cycle.
      const double part = std::min(d, cycle - time_);
      const double from = time_, to = time_ + part;
      if (emission.enabled) {
        const double rate = std::max(0.0f, emission.rateOverTime.Draw(random) * emission.rateOverTimeMultiplier);
        rateCarry_ += rate * part;
        // At 10 per second a step of 0.25 owes 2.5: two are emitted and 0.5 is carried, so the
        // next such step emits three. The added hair may round up, hence the clamp at 0 below.
        const int due = static_cast<int>(std::floor(rateCarry_ + kHair));
        rateCarry_ = std::max(0.0, rateCarry_ - due);
        for (int k = 0; k < due; ++k) EmitOne(random);
        RunBursts(from, to, cycle, random);
      }
      time_ = to;
      d -= part;
      if (time_ >= cycle - kHair) {
        if (main.loop) {
          time_ = 0;
          burstStates_.assign(emission.bursts.size(), BurstState{});
        } else {
          time_ = cycle;
          emitting_ = false;  // played out: still playing until the last particle dies
        }
      }
    }
  }
  CheckStopped();
}

void ParticleSystem::CheckStopped() {
  if (emitting_ || !particles_.empty()) return;
  playing_ = false;
  if (stopRaised_) return;
  // Set before raising, because a handler may call Play or Emit, which clear the flag for the new
  // run; setting it afterwards would silence that run's event.
  stopRaised_ = true;
  stopped.Raise();
}

}  // namespace engine
