/*
 * Flies emitted particles to a target point and then destroys their object. Init must come first:
 * it finds the particle system and remembers the emission amount that Play restores. Play emits
 * and starts two timed sequences, one setting isActive and one destroying the object. While
 * isActive is set, Update hands each frame to Fly, which moves the particles through arrPar and
 * clears the flag when none are left.
 */
#include "ui/ui_particle_system.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/time.h"

void UIParticleSystem::Describe(engine::FieldList<UIParticleSystem>& f) {
  f.Field("speed", &UIParticleSystem::speed)
      .Field("delayTime", &UIParticleSystem::delayTime)
      .Field("speedAddDelta", &UIParticleSystem::speedAddDelta)
      .Field("oncePar", &UIParticleSystem::oncePar);
}

void UIParticleSystem::Init(std::shared_ptr<engine::Material> material, engine::Callback<> particleOver) {
  par = GetComponent<engine::ParticleSystem>();
  engine::ParticleSystem* system = par.Get();
  if (system == nullptr) {
    engine::Log::Error(gameObject().name() + " has no particle system");
    return;
  }
  const auto report = engine::Callback<>::Bind(this, &UIParticleSystem::OnParticlesStopped);
  system->stopped.Remove(report);
  system->stopped.Add(report);
  // Clamped before the cast, because a negative maximum would turn into a huge unsigned size.
  arrPar.assign(static_cast<std::size_t>(std::max(system->main.maxParticles, 0)), engine::Particle{});
  speedAdd = 0;
  if (material) system->renderer.material = std::move(material);
  if (particleOver) {
    ParticleOver.Clear();
    ParticleOver.Add(std::move(particleOver));
  }
  // originEmissionRate holds a burst count in one mode (50 here) and a rate over time in the
  // other, so Play tests oncePar before writing it back.
  if (oncePar) {
    engine::Burst burst;
    burst.time = 0;
    burst.count = engine::MinMax::Constant(50);
    burst.repeatInterval = 0.01f;
    system->emission.bursts = {burst};
    originEmissionRate = burst.count.constant();
  } else {
    originEmissionRate = system->emission.rateOverTimeMultiplier;
  }
}

void UIParticleSystem::OnParticlesStopped() { ParticleOver.Raise(); }

engine::Sequence UIParticleSystem::StartFlight(float delay) {
  co_await engine::Seconds(delay);
  isActive = true;
}

engine::Sequence UIParticleSystem::DestroyLater(float delay) {
  co_await engine::Seconds(delay);
  engine::Destroy(&gameObject());
}

void UIParticleSystem::Play(glm::vec3 _pos, int emit_count) {
  engine::Log::Info("Play");
  wPos = {_pos.x, _pos.y, 0.0f};
  // With the default delayTime the flight starts after 1.01 s, leaving about 2 s before the object
  // goes.
  StartSequence(StartFlight(delayTime + 0.01f));
  StartSequence(DestroyLater(3.0f));
  engine::ParticleSystem* system = par.Get();
  if (system == nullptr) return;
  if (oncePar && system->emission.burstCount() > 0) {
    engine::Burst burst = system->emission.GetBurst(0);
    burst.count = engine::MinMax::Constant(originEmissionRate);
    system->emission.SetBurst(0, burst);
  } else {
    system->emission.rateOverTimeMultiplier = originEmissionRate;
  }
  speedAdd = 0;
  isActive = false;
  system->Stop();
  system->Emit(emit_count);
}

void UIParticleSystem::Update() {
  if (isActive) Fly(engine::Time::unscaledDeltaTime());
}

void UIParticleSystem::Fly(float dt) {
  engine::ParticleSystem* system = par.Get();
  if (system == nullptr) return;
  if (arrPar.size() < static_cast<std::size_t>(system->particleCount()))
    arrPar.resize(static_cast<std::size_t>(system->particleCount()));
  arrCount = system->GetParticles(arrPar);
  if (arrCount == 0) {
    isActive = false;
    system->Stop();
    speedAdd = 0;
    return;
  }
  // With the default speeds, half a second of flight brings speedAdd to about 1, so v is 1.1 and a
  // 0.02 s frame covers 0.022 units.
  speedAdd += dt * speedAddDelta;
  const float v = speed + speedAdd;
  const float step = v * dt;
  const float pull = std::min(1.0f, speed * dt);
  for (int i = 0; i < arrCount; ++i) {
    engine::Particle& p = arrPar[static_cast<std::size_t>(i)];
    const glm::vec3 to = wPos - p.position;
    const float d = glm::length(to);
    // Tested before moving, so a particle closer than one step lands exactly instead of
    // overshooting.
    if (d <= step) {
      // Landed: it vanishes, and nothing new is emitted.
      p.position = wPos;
      p.remainingLifetime = 0;
      system->emission.rateOverTimeMultiplier = 0;
      continue;
    }
    if (d > 0.00001f) p.position += to / d * step;
    p.position -= p.position * pull;
  }
  // Only the first arrCount entries belong to this frame; the buffer may be longer.
  system->SetParticles(std::span<const engine::Particle>(arrPar.data(), static_cast<std::size_t>(arrCount)));
}
