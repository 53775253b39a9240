// Interface particles that gather at a point: after a short delay every live particle flies to
// the target, ever faster, and vanishes there; the emitter stops producing once one lands.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/action.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/particles.h"

class UIParticleSystem : public engine::Component {
 public:
  static void Describe(engine::FieldList<UIParticleSystem>& f);
  std::string_view TypeName() const override { return "UIParticleSystem"; }

  engine::Ref<engine::ParticleSystem> par;
  std::vector<engine::Particle> arrPar;
  int arrCount = 0;
  float speed = 0.1f;   // base flight speed, units per second
  float delayTime = 1;  // seconds from Play to the flight
  float originEmissionRate = 0;
  bool isActive = false;  // flying
  glm::vec3 pos{0.0f};
  float speedAdd = 0;
  float speedAddDelta = 2;  // gain of flight speed per second
  bool oncePar = false;     // one burst instead of a rate
  glm::vec3 wPos{0.0f};     // the flight target, in the system's space
  engine::Action<> ParticleOver;

  // Takes the system, listens for its stop and sizes the buffer. A material replaces the
  // renderer's; a callback replaces the over list.
  void Init(std::shared_ptr<engine::Material> material, engine::Callback<> particleOver = {});
  void ParticleOverAdd(engine::Callback<> action) { ParticleOver.Add(std::move(action)); }
  // Emits `emit_count` particles at once; they fly to `_pos` after the delay, and the whole
  // object is destroyed 3 s after this call.
  void Play(glm::vec3 _pos, int emit_count);
  // One frame of the flight with frame time `dt` (the frame loop uses the unscaled time).
  void Fly(float dt);

 protected:
  void Update() override;

 private:
  void OnParticlesStopped();
  engine::Sequence StartFlight(float delay);
  engine::Sequence DestroyLater(float delay);
};
