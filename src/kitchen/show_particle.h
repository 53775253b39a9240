// Reward particles: a small burst that flies from where the reward came from to where it goes
// (gold to the top bar's gold counter, ingredients into the pot), after which the target pops.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "config/design_types.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/transform.h"

// Picks the material and the default target of a reward type.
class ScriptHandle {
 public:
  static constexpr std::string_view FoodPath = "Image/Food/";

  engine::Ref<engine::GameObject> Gold;
  engine::Ref<engine::GameObject> Diamond;
  engine::Ref<engine::GameObject> Coupon;
  std::shared_ptr<engine::Material> GoldMaterial;
  std::shared_ptr<engine::Material> DiamondMaterial;
  std::shared_ptr<engine::Material> CouponMaterial;
  std::shared_ptr<engine::Material> CabbageMaterial;

  // The material of `type`; with no `target` given, the counter the reward flies to.
  void swichType(ShowParticleType type, std::shared_ptr<engine::Material>& material, engine::Transform*& target);
  // The ingredient picture of a food reward type ("Image/Food/Food_Cabbage"); loaded on each call.
  std::shared_ptr<const engine::Sprite> FoodMaterial(ShowParticleType type);
};

class Particle : public engine::Component {
 public:
  static void Describe(engine::FieldList<Particle>& f);
  std::string_view TypeName() const override { return "Particle"; }

  ScriptHandle scriptHandle;
  // Set in the scene: the counters of the top bar and the materials.
  engine::Ref<engine::GameObject> Gold;
  engine::Ref<engine::GameObject> Diamond;
  engine::Ref<engine::GameObject> Coupon;
  std::shared_ptr<engine::Material> GoldMaterial;
  std::shared_ptr<engine::Material> DiamondMaterial;
  std::shared_ptr<engine::Material> CouponMaterial;
  std::shared_ptr<engine::Material> CabbageMaterial;
  engine::Ref<engine::GameObject> foodPlate;

  // `num` (see ConfirmNum) particles with `mat` fly to `target` (nothing without one). They
  // start at `source` when given, else at the middle of the screen.
  void ShowParticle(int32_t num, std::shared_ptr<engine::Material> mat, engine::Transform* target,
                    engine::Transform* source = nullptr);
  // The material (and, without a target, the counter) of `type`.
  void ShowParticle(int32_t num, ShowParticleType type, engine::Transform* target, engine::Transform* source = nullptr);
  // As above; when the particles are over the target pops to twice `scale` and back to `scale`.
  void ShowParticle(int32_t num, ShowParticleType type, glm::vec3 scale, engine::Transform* target,
                    engine::Transform* source = nullptr);

  // The particle count for a reward amount.
  static int32_t ConfirmNum(int32_t num);

  // The running game's one (on the overlay canvas), or nullptr.
  static Particle* Shared();

 protected:
  void Awake() override;

 private:
  // Sets the burst off; returns the particle system's object, or nullptr when none could be made.
  engine::GameObject* Launch(int32_t num, std::shared_ptr<engine::Material> mat, engine::Transform& target,
                             engine::Transform* source, std::function<void()> over);
  void CopyToHandle();
};
