// Reward particles: how many fly for an amount, where they start, where they go, with which
// picture, and the counter's pop when they have arrived.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kitchen/show_particle.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "support/test_engine.h"
#include "ui/ui_particle_system.h"

namespace {

using engine::GameObject;

// Each test gets its own running engine and a small canvas with two counters and two other icons
// that serve as sources or targets. Tests call ShowParticle, then inspect the live bursts directly
// and advance frames only when the flight itself matters.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() {
    GameObject* canvas = GameObject::Create("PanelCanvas");
    canvas->transform().isRect(true);
    canvas->AddComponent<engine::Canvas>();
    // The four icons have different x values (600, 660, 540, 110), so a burst's wPos.x alone tells
    // which one it flies to. Keep them distinct when moving or adding icons.
    gold = Icon("GoldIcon", canvas, {600, 1220});
    diamond = Icon("DiamondIcon", canvas, {660, 1220});
    pot = Icon("LeftPot", canvas, {540, 700});
    seat = Icon("Seat", canvas, {110, 700});
    GameObject* holder = GameObject::Create("Particle");
    particle = holder->AddComponent<Particle>();
    particle->Gold = gold;
    particle->Diamond = diamond;
    particle->GoldMaterial = engine::Material::Load("Material/GoldParticle");
    particle->DiamondMaterial = engine::Material::Load("Material/DiamondParticle");
    particle->CabbageMaterial = engine::Material::Load("Material/FoodParticle");
  }
  // An icon whose pivot sits at `at` in canvas units (origin at the lower left).
  static GameObject* Icon(const char* name, GameObject* canvas, glm::vec2 at) {
    GameObject* go = GameObject::Create(name, canvas);
    go->transform().isRect(true);
    // With both anchors on the lower left corner, anchoredPosition is measured from that corner,
    // so `at` can be compared directly with wPos and particle positions.
    go->transform().anchorMin({0, 0});
    go->transform().anchorMax({0, 0});
    go->transform().anchoredPosition(at);
    go->transform().sizeDelta({52, 52});
    return go;
  }
  static std::vector<UIParticleSystem*> Bursts() { return GameObject::FindObjectsOfType<UIParticleSystem>(); }
  static std::vector<engine::Particle> Live(UIParticleSystem* burst) {
    // The buffer is sized to the current count first, then cut to the number GetParticles reports
    // as written, so no default-made particles reach the checks.
    std::vector<engine::Particle> out(static_cast<std::size_t>(burst->par->particleCount()));
    out.resize(static_cast<std::size_t>(burst->par->GetParticles(out)));
    return out;
  }

  // Members are built in this order before the constructor body runs: the log first, so it exists
  // while the engine starts, then the engine, which the objects created in the body need.
  engine::LogCapture log;
  testing_support::TestEngine t{testing_support::ShippedSetup()};
  GameObject* gold = nullptr;
  GameObject* diamond = nullptr;
  GameObject* pot = nullptr;
  GameObject* seat = nullptr;
  Particle* particle = nullptr;
};

TEST_F(ParticleTest, TheCountFollowsTheAmount) {
  struct Case {
    int32_t amount, particles;
  };
  // Up to 5 the count equals the amount; beyond that it grows far more slowly, so 37 gives 8 and
  // 100 gives 15.
  for (const Case c : {Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{37, 8}, Case{100, 15}, Case{0, 0}})
    EXPECT_EQ(Particle::ConfirmNum(c.amount), c.particles) << c.amount;
  // A large amount gives a random count from 15 to 24. Both ends must turn up exactly; if the ten
  // values are equally likely, 400 draws miss one of them with a chance of about 1 in 10^18.
  int lowest = 100, highest = 0;
  for (int i = 0; i < 400; ++i) {
    const int n = Particle::ConfirmNum(5000);
    lowest = std::min(lowest, n);
    highest = std::max(highest, n);
  }
  EXPECT_EQ(lowest, 15);
  EXPECT_EQ(highest, 24);
}

TEST_F(ParticleTest, GoldRisesFromTheSourceFliesToTheCounterWhichPopsToItsScale) {
  // The counter starts at 0.8 while the call passes 1.25, so the final check shows that the passed
  // scale wins over the one the counter had.
  gold->transform().localScale(glm::vec3(0.8f));
  particle->ShowParticle(5, ShowParticleType::Gold, glm::vec3(1.25f), nullptr, &seat->transform());
  const auto bursts = Bursts();
  ASSERT_EQ(bursts.size(), 1u);
  UIParticleSystem* burst = bursts.front();
  EXPECT_EQ(burst->par->renderer.material, particle->GoldMaterial);
  EXPECT_FLOAT_EQ(burst->wPos.x, 600);
  EXPECT_FLOAT_EQ(burst->wPos.y, 1220);
  // Read before any frame runs, so these are starting positions: around the seat at (110, 700),
  // not at the counter.
  const auto live = Live(burst);
  ASSERT_EQ(live.size(), 5u);
  for (const engine::Particle& p : live) EXPECT_LE(glm::distance(glm::vec2(p.position), glm::vec2(110, 700)), 41.0f);

  float biggest = 0;
  for (int frame = 0; frame < 240; ++frame) {
    t->RunFrame();
    biggest = std::max(biggest, gold->transform().localScale().x);
  }
  // The peak is twice the passed scale, 2 × 1.25 = 2.5. It is sampled once per frame and can fall
  // between two frames, hence the tolerance.
  EXPECT_NEAR(biggest, 2.5f, 0.02f);
  EXPECT_FLOAT_EQ(gold->transform().localScale().x, 1.25f);
  EXPECT_TRUE(Bursts().empty()) << "the burst is gone after its flight";
}

TEST_F(ParticleTest, TheCounterPopsOnlyOnceTheParticlesHaveArrived) {
  particle->ShowParticle(5, ShowParticleType::Gold, glm::vec3(0.0f), nullptr, &pot->transform());
  UIParticleSystem* burst = Bursts().front();
  t->RunFor(burst->delayTime);
  EXPECT_FLOAT_EQ(gold->transform().localScale().x, 1.0f);
  // The 120-frame cap keeps a burst that never empties from hanging the test. The burst disappears
  // after its flight, so the pointer is not used once time moves on below.
  for (int frame = 0; frame < 120 && !Live(burst).empty(); ++frame) t->RunFrame();
  EXPECT_TRUE(Live(burst).empty());
  t->RunFor(0.5);
  // A zero scale counts as the usual one.
  EXPECT_FLOAT_EQ(gold->transform().localScale().x, 1.0f);
}

TEST_F(ParticleTest, AnIngredientWithoutTargetFliesToTheGoldCounterWithItsPicture) {
  particle->ShowParticle(5, ShowParticleType::Food_Meat, nullptr);
  const auto bursts = Bursts();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_FLOAT_EQ(bursts.front()->wPos.x, 600);
  EXPECT_EQ(bursts.front()->par->renderer.material, particle->CabbageMaterial);
  const auto meat = engine::Sprite::Load("Image/Food/Food_Meat");
  ASSERT_NE(meat, nullptr);
  ASSERT_NE(particle->CabbageMaterial->mainTexture(), nullptr);
  // Compares the picture files, so the check does not depend on both sides sharing one texture
  // object.
  EXPECT_EQ(particle->CabbageMaterial->mainTexture()->file(), meat->texture()->file());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Load Script Path:Image/Food/Food_Meat"));
  // With no source the burst starts in the middle of the screen.
  for (const engine::Particle& p : Live(bursts.front()))
    EXPECT_LE(glm::distance(glm::vec2(p.position), glm::vec2(360, 640)), 41.0f);
}

TEST_F(ParticleTest, EachRewardGoesToItsOwnCounterUnlessAskedOtherwise) {
  particle->ShowParticle(3, ShowParticleType::Diamond, nullptr);
  particle->ShowParticle(3, ShowParticleType::Gold, &pot->transform());
  const auto bursts = Bursts();
  ASSERT_EQ(bursts.size(), 2u);
  std::vector<float> xs;
  for (UIParticleSystem* b : bursts) xs.push_back(b->wPos.x);
  // The diamond burst takes its own counter at 660, while the gold one goes to the pot at 540
  // instead of its counter at 600. The order in which bursts are found does not matter.
  EXPECT_THAT(xs, ::testing::UnorderedElementsAre(660.0f, 540.0f));
}

TEST_F(ParticleTest, AMaterialBurstWithoutTargetShowsNothing) {
  // A bare material names no reward type, so there is no counter to fall back on; the source given
  // here does not replace the missing target.
  particle->ShowParticle(5, particle->GoldMaterial, nullptr, &seat->transform());
  EXPECT_TRUE(Bursts().empty());
}

}  // namespace
