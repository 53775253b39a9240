/*
 * Sends a burst of reward particles from a source to a target and can make the target pop
 * afterwards. The overloads taking a reward type refresh scriptHandle from the scene fields and
 * let it choose the material and, where no target was given, the counter to fly to. All overloads
 * end in Launch, which starts a pooled effect and then moves its particles to the source.
 */
#include "kitchen/show_particle.h"

#include "core/game_manager.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/tween.h"
#include "ui/prefab_path.h"
#include "ui/ui_particle_system.h"
#include "util/extension.h"
#include "util/object_pool.h"

void ScriptHandle::swichType(ShowParticleType type, std::shared_ptr<engine::Material>& material,
                             engine::Transform*& target) {
  material = CabbageMaterial;
  switch (type) {
    case ShowParticleType::Coupon: material = CouponMaterial; break;
    case ShowParticleType::Diamond: material = DiamondMaterial; break;
    case ShowParticleType::Gold: material = GoldMaterial; break;
    // If the picture cannot be loaded, the material keeps the texture it had.
    default:
      // Every ingredient shares one material; its picture is swapped in.
      if (material != nullptr)
        if (const auto sprite = FoodMaterial(type)) material->mainTexture(sprite->texture());
      break;
  }
  // A target given by the caller wins. Otherwise coupons and diamonds go to their own counters and
  // everything else, ingredients included, to the gold one. An unset counter leaves the target
  // null, which the callers test.
  if (target != nullptr) return;
  engine::GameObject* counter = type == ShowParticleType::Coupon    ? Coupon.Get()
                                : type == ShowParticleType::Diamond ? Diamond.Get()
                                                                    : Gold.Get();
  target = counter != nullptr ? &counter->transform() : nullptr;
}

std::shared_ptr<const engine::Sprite> ScriptHandle::FoodMaterial(ShowParticleType type) {
  // The enum value's name doubles as the picture's name, so renaming one without the other loses
  // the picture.
  const std::string path = std::string(FoodPath) + EnumName(type);
  engine::Log::Info("Load Script Path:" + path);
  return engine::Sprite::Load(path);
}

void Particle::Describe(engine::FieldList<Particle>& f) {
  f.Field("Gold", &Particle::Gold)
      .Field("Diamond", &Particle::Diamond)
      .Field("Coupon", &Particle::Coupon)
      .Field("GoldMaterial", &Particle::GoldMaterial)
      .Field("DiamondMaterial", &Particle::DiamondMaterial)
      .Field("CouponMaterial", &Particle::CouponMaterial)
      .Field("CabbageMaterial", &Particle::CabbageMaterial)
      .Field("foodPlate", &Particle::foodPlate);
}

void Particle::Awake() { CopyToHandle(); }

// swichType sees only these copies. They are made again before each burst by type, so a scene
// field changed after Awake still counts.
void Particle::CopyToHandle() {
  scriptHandle.Gold = Gold;
  scriptHandle.Diamond = Diamond;
  scriptHandle.Coupon = Coupon;
  scriptHandle.GoldMaterial = GoldMaterial;
  scriptHandle.DiamondMaterial = DiamondMaterial;
  scriptHandle.CouponMaterial = CouponMaterial;
  scriptHandle.CabbageMaterial = CabbageMaterial;
}

Particle* Particle::Shared() {
  if (GameManager* gm = GameManager::Instance(); gm->particle) return gm->particle.Get();
  return engine::GameObject::FindObjectOfType<Particle>(true);
}

// Small amounts are shown one for one and larger ones thinned out: 4 gives 4, 47 gives 4 + 5 = 9,
// 100 gives 10 + 5 = 15. Above 100 the count varies around 20, within 15 to 25. Zero and negative
// amounts pass through unchanged.
int32_t Particle::ConfirmNum(int32_t num) {
  if (num <= 4) return num;
  if (num <= 100) return num / 10 + 5;
  return 20 + engine::Random::Range(-5, 5);
}

engine::GameObject* Particle::Launch(int32_t num, std::shared_ptr<engine::Material> mat, engine::Transform& target,
                                     engine::Transform* source, std::function<void()> over) {
  engine::GameObject* go =
      ObjPool::ObjectPool::Instance().GetObject(PrefabPath::GetParticlePath(ParticleType::UIParticleSystem));
  if (go == nullptr) return nullptr;
  // A pooled object may still carry the parent and transform of its last use; both are reset
  // before its position is measured below.
  go->SetParent(nullptr, false);
  Extension::ResetTransform(go->transform());
  UIParticleSystem* effect = go->GetComponent<UIParticleSystem>();
  if (effect == nullptr) {
    engine::Log::Error(go->name() + " has no UIParticleSystem");
    return nullptr;
  }
  engine::Callback<> whenOver;
  if (over) whenOver = engine::Callback<>::Keyed(go, std::move(over));
  effect->Init(std::move(mat), whenOver);
  const glm::vec3 emitter = go->transform().position();
  // Play has to come before the shift, which can only move particles that already exist.
  effect->Play(target.position(), ConfirmNum(num));
  // The burst appears where the reward comes from (the middle of the screen when nobody says).
  engine::ParticleSystem* system = effect->par.Get();
  if (system != nullptr) {
    const glm::vec2 canvas = engine::Screen::canvasSize();
    const glm::vec3 from = source != nullptr ? source->position() : glm::vec3(canvas * 0.5f, 0.0f);
    // All particles move by the same offset, so the burst keeps its shape: with the emitter at (0,
    // 0) and the source at (300, 200) each one moves by (300, 200). Depth is left alone.
    glm::vec3 shift = from - emitter;
    shift.z = 0.0f;
    std::vector<engine::Particle> live(static_cast<std::size_t>(system->particleCount()));
    const int count = system->GetParticles(live);
    for (int i = 0; i < count; ++i) live[static_cast<std::size_t>(i)].position += shift;
    // Only the particles GetParticles reported are written back, not the whole buffer.
    system->SetParticles(std::span<const engine::Particle>(live.data(), static_cast<std::size_t>(count)));
  }
  return go;
}

void Particle::ShowParticle(int32_t num, std::shared_ptr<engine::Material> mat, engine::Transform* target,
                            engine::Transform* source) {
  if (target == nullptr) return;
  Launch(num, std::move(mat), *target, source, nullptr);
}

void Particle::ShowParticle(int32_t num, ShowParticleType type, engine::Transform* target, engine::Transform* source) {
  CopyToHandle();
  std::shared_ptr<engine::Material> material;
  scriptHandle.swichType(type, material, target);
  ShowParticle(num, std::move(material), target, source);
}

void Particle::ShowParticle(int32_t num, ShowParticleType type, glm::vec3 scale, engine::Transform* target,
                            engine::Transform* source) {
  CopyToHandle();
  std::shared_ptr<engine::Material> material;
  scriptHandle.swichType(type, material, target);
  if (target == nullptr) {
    engine::Log::Error("ShowParticle: no target for " + EnumName(type));
    return;
  }
  // A scale shorter than about 0.00001 would leave the target invisible after its pop, so it is
  // taken as 1.
  if (glm::dot(scale, scale) < 1e-10f) scale = glm::vec3(1.0f);
  // The target may be destroyed while the particles fly, so it is held by reference and looked up
  // again at the end.
  engine::Ref<engine::Transform> popped(target);
  Launch(num, std::move(material), *target, source, [popped, scale] {
    engine::Transform* t = popped.Get();
    if (t == nullptr) return;
    // A pop still running from the last burst gives way to this one.
    engine::DOKill(*t);
    // With scale 1.25 the target grows to 2.5 in 0.15 s and returns to 1.25 in 0.25 s. Naming the
    // target lets the DOKill of a later burst find this sequence.
    engine::Tweens::Sequence()
        .Append(engine::DOScale(*t, scale * 2.0f, 0.15f))
        .Append(engine::DOScale(*t, scale, 0.25f))
        .SetTarget(static_cast<const engine::Object*>(t));
  });
}
