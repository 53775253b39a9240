// Particle emitters. A ParticleSystem emits particles over time (a rate per second, bursts at set
// times), moves them under their start velocity and gravity, and lets them die when their life
// runs out. Game code can read and rewrite the live particles (GetParticles/SetParticles), and
// hear when the system has stopped for good (`stopped`).
//
// The system runs in the AfterUpdate phase on game time × simulationSpeed (or unscaled time). Its
// random draws come from the engine's Random, so a seeded or scripted run repeats exactly.
//
// Life cycle: Play starts emitting (its clock at 0); a non-looping system stops emitting after
// `duration`; Stop stops emitting and lets the live particles die (or clears them). When a system
// has stopped and its last particle has died, `stopped` is raised once and isPlaying turns false.
// Emit(n) emits at once, whether playing or not; those particles live their lives too.
//
// The front-end draws the live particles with the renderer settings: the material (whose main
// texture the game may swap) and the sorting order.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/action.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sprite.h"

namespace engine {

class RandomSource;

// A constant, or a value drawn uniformly between two bounds at each use.
struct MinMax {
  float min = 0;
  float max = 0;
  bool random = false;
  static MinMax Constant(float v) { return {v, v, false}; }
  static MinMax Between(float a, float b) { return {a, b, true}; }
  float constant() const { return max; }
  void constant(float v) {
    min = max = v;
    random = false;
  }
  float Draw(RandomSource& source) const;
};

struct MinMaxColor {
  glm::vec4 min{1.0f};
  glm::vec4 max{1.0f};
  bool random = false;  // each channel drawn between the bounds with one draw (a blend of the two)
  static MinMaxColor Constant(glm::vec4 c) { return {c, c, false}; }
  static MinMaxColor Between(glm::vec4 a, glm::vec4 b) { return {a, b, true}; }
  glm::vec4 Draw(RandomSource& source) const;
};

// `count` particles at `time` seconds of the system's clock, repeated `cycleCount` times (0:
// every `repeatInterval` for as long as the system emits), each firing with `probability`.
struct Burst {
  float time = 0;
  MinMax count = MinMax::Constant(30);
  int cycleCount = 1;
  float repeatInterval = 0.01f;
  float probability = 1;
  static void Describe(FieldList<Burst>& f);
};

// One live particle. Positions are in the system's simulation space.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float remainingLifetime = 0;  // seconds; 0 or less when written back removes the particle
  float startLifetime = 0;
  float size = 1;         // startSize
  glm::vec4 color{1.0f};  // startColor
  float rotation = 0;     // degrees
  uint32_t randomSeed = 0;
};

enum class SimulationSpace { Local = 0, World = 1 };
enum class EmitterShape { Point = 0, Circle = 1, Sphere = 2, Cone = 3 };
enum class StopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

class ParticleSystem final : public Component {
 public:
  struct MainModule {
    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    float startDelay = 0;
    MinMax startLifetime = MinMax::Constant(5);
    MinMax startSpeed = MinMax::Constant(5);
    MinMax startSize = MinMax::Constant(1);
    MinMax startRotation = MinMax::Constant(0);  // degrees
    MinMaxColor startColor{};
    float gravityModifier = 0;  // times (0, -9.81, 0) units per second squared
    int maxParticles = 1000;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    static void Describe(FieldList<MainModule>& f);
  };
  struct EmissionModule {
    bool enabled = true;
    MinMax rateOverTime = MinMax::Constant(10);  // particles per second
    float rateOverTimeMultiplier = 1;
    std::vector<Burst> bursts;
    int burstCount() const { return static_cast<int>(bursts.size()); }
    Burst GetBurst(int index) const { return bursts.at(static_cast<std::size_t>(index)); }
    void SetBurst(int index, const Burst& burst) { bursts.at(static_cast<std::size_t>(index)) = burst; }
    static void Describe(FieldList<EmissionModule>& f);
  };
  // Where particles appear and which way they fly: Point (up, +y), Circle (in the x-y plane,
  // outwards), Sphere (any direction), Cone (up, within `angle` degrees of the axis).
  struct ShapeModule {
    EmitterShape shape = EmitterShape::Cone;
    float radius = 1;
    float angle = 25;
    static void Describe(FieldList<ShapeModule>& f);
  };
  // How the front-end draws the particles: a textured quad of `size` per particle, tinted by its
  // colour, with the material's main texture (the front-end's default without a material).
  struct RendererModule {
    std::shared_ptr<Material> material;  // shared, as materials are: see sprite.h
    int sortingOrder = 0;
    static void Describe(FieldList<RendererModule>& f);
  };

  static void Describe(FieldList<ParticleSystem>& f);
  std::string_view TypeName() const override { return "ParticleSystem"; }

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  RendererModule renderer;

  // Raised once each time the system has stopped and its last particle has died.
  Action<> stopped;

  void Play();
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void Pause();
  void Clear();  // removes every live particle (raises `stopped` when already stopped)
  void Emit(int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // The system's clock within the current cycle.
  float time() const { return static_cast<float>(time_); }

  // Copies up to `out.size()` live particles; returns how many.
  int GetParticles(std::span<Particle> out) const;
  const std::vector<Particle>& particles() const { return particles_; }
  // Replaces the live particles by the first `count` of `in`; those with no life left are dropped.
  void SetParticles(std::span<const Particle> in, int count);
  void SetParticles(std::span<const Particle> in) { SetParticles(in, static_cast<int>(in.size())); }

  // Advances by `deltaTime` seconds (before simulationSpeed). The frame system calls it with the
  // frame time; tests may call it directly.
  void Simulate(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  bool stopRaised_ = true;  // nothing to report until something plays or is emitted
  double time_ = 0;         // within the current cycle, after the start delay
  double delayLeft_ = 0;
  double rateCarry_ = 0;  // fractional particles owed by the rate
  struct BurstState {
    int fired = 0;  // cycles fired in this system cycle
  };
  std::vector<BurstState> burstStates_;

  void EmitOne(RandomSource& random);
  void RunBursts(double from, double to, double cycle, RandomSource& random);
  void CheckStopped();
};

// Prefab fields of the number and colour ranges (a number or [min, max]; a colour or {min, max});
// the modules and bursts describe their fields.
bool ReadField(const nlohmann::json& j, MinMax& v, FieldContext& ctx);
void WriteField(nlohmann::json& j, const MinMax& v, const FieldContext& ctx);
bool ReadField(const nlohmann::json& j, MinMaxColor& v, FieldContext& ctx);
void WriteField(nlohmann::json& j, const MinMaxColor& v, const FieldContext& ctx);

}  // namespace engine
