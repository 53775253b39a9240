// A fighter's animation: which clip each animation plays, the attack hooks, the slides, and the
// hit's knock-back and flash.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "platform/time.h"
#include "platform/ui_tweens.h"

using engine::LogCapture;
using engine::LogLevel;
using fight_test::Arena;
using Type = RoleAnim::RoleAnimType;

namespace {

// The unit's figure with the clips of `id`, past its first frame (which starts it idle).
RoleAnim* Figure(Arena& f, Monster* unit, int id) {
  RoleAnim* anim = unit->roleAnim.Get();
  anim->SetRole(id);
  anim->Init(id);
  f.t->RunFrame();
  return anim;
}

float LocalX(const RoleAnim* anim) { return anim->transform().localPosition().x; }

}  // namespace

TEST(AnimClips, EachTypePlaysTheFiguresClip) {
  struct Case {
    int id;
    Type type;
    const char* clip;
  };
  Arena f;
  for (const Case& k : {Case{0, Type::MoveAttack, "luncailan"}, Case{0, Type::DMAttack, "rengjidan"},
                        Case{1, Type::MoveAttack, "attack"}, Case{1, Type::DMAttack, "attack"},
                        Case{0, Type::Idle, "idle"}, Case{2, Type::Idle, "idle"}}) {
    RoleAnim* anim = Figure(f, f.player, k.id);
    LogCapture log;
    anim->PlayAnim(k.type, true, nullptr);
    EXPECT_EQ(anim->skeletonPlayer->CurrentClipName(), k.clip) << k.id << " " << EnumName(k.type);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "MosnterID:" + std::to_string(k.id) + ",播放动画：" + EnumName(k.type)));
  }
}

TEST(AnimAttack, MonsterThreeAttacksAtDoubleSpeedUntilTheClipCompletes) {
  Arena f;
  RoleAnim* anim = Figure(f, f.a, 3);
  float speedInCallback = 0;
  int calls = 0;
  anim->PlayAnim(Type::MoveAttack, false, [&] {
    ++calls;
    speedInCallback = anim->skeletonPlayer->timeScale;
  });
  EXPECT_FLOAT_EQ(anim->skeletonPlayer->timeScale, 2);
  f.RunFor(0.25);
  EXPECT_EQ(calls, 0);
  f.RunFor(0.1);  // the 0.6 s clip at double speed
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(speedInCallback, 2);  // the caller's step runs first, then the speed returns
  EXPECT_FLOAT_EQ(anim->skeletonPlayer->timeScale, 1);
  EXPECT_TRUE(anim->completeAction.empty());
  anim->PlayAnim(Type::Idle, false, nullptr);
  f.RunFor(2);
  EXPECT_EQ(calls, 1);  // the hook ran once and was cleared
}

TEST(AnimAttack, AStandStillAttackReplacesTheHook) {
  Arena f;
  RoleAnim* anim = Figure(f, f.player, 0);
  int first = 0, second = 0;
  anim->PlayAnim(Type::MoveAttack, true, [&] { ++first; });
  anim->PlayAnim(Type::DMAttack, true, [&] { ++second; });
  f.RunFor(0.55);  // "rengjidan" is 0.5 s
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// A figure without the clip (here: no skeleton for the id) must not leave the runner at its target.
TEST(AnimAttack, WithoutTheClipTheAttackIsOverAtOnce) {
  Arena f;
  RoleAnim* anim = Figure(f, f.a, 9);
  int calls = 0;
  anim->PlayAnim(Type::MoveAttack, false, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(anim->completeAction.empty());
}

TEST(AnimSlides, JoinAndExitSlideOnTheirSideAndExitCallsBackOnGameTime) {
  Arena f;
  RoleAnim* player = Figure(f, f.player, 0);
  RoleAnim* enemy = Figure(f, f.a, 1);
  player->PlayAnim(Type::Join, true, nullptr);
  EXPECT_FLOAT_EQ(LocalX(player), -8);
  f.RunFor(1.0);
  EXPECT_NEAR(LocalX(player), 0, 1e-4);

  engine::Time::timeScale(2);
  int exits = 0;
  enemy->PlayAnim(Type::Exit, false, [&] { ++exits; });
  f.RunFor(0.45);
  EXPECT_EQ(exits, 0);
  f.RunFor(0.1);  // 0.5 s of real time is 1 s of game time at double speed
  EXPECT_EQ(exits, 1);
  EXPECT_NEAR(LocalX(enemy), 8, 1e-4);
  engine::Time::timeScale(1);
}

TEST(AnimHurt, KnocksBackFlashesWhiteAndCallsBackAfterTheFlash) {
  Arena f;
  RoleAnim* anim = Figure(f, f.player, 0);
  const auto& material = anim->FlashMaterial();
  EXPECT_EQ(anim->skeletonPlayer->material, material);  // the front-end draws this one
  int hurts = 0;
  anim->PlayAnim(Type::Hurt, true, [&] { ++hurts; });
  f.RunFor(0.25);
  EXPECT_NEAR(material->GetFloat("_FillPhase"), 0.75f, 1e-3);
  EXPECT_NEAR(LocalX(anim), -0.5f, 1e-3);
  f.RunFor(0.15);  // knock-back and return: 0.375 s
  EXPECT_NEAR(LocalX(anim), 0, 1e-3);
  EXPECT_EQ(hurts, 0);
  f.RunFor(0.12);
  EXPECT_EQ(hurts, 1);
  EXPECT_NEAR(material->GetFloat("_FillPhase"), 0, 1e-3);
}

TEST(AnimHurt, ASecondHitEndsTheFirstFlashAndItsCallbackRunsAtOnce) {
  Arena f;
  RoleAnim* anim = Figure(f, f.a, 1);
  int first = 0, second = 0;
  anim->PlayAnim(Type::Hurt, false, [&] { ++first; });
  f.RunFor(0.1);
  anim->PlayAnim(Type::Hurt, false, [&] { ++second; });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  f.RunFor(0.45);
  EXPECT_EQ(second, 0);
  f.RunFor(0.1);
  EXPECT_EQ(second, 1);
}

// Fighters made from one template share its material; each flashes on a copy of its own.
TEST(AnimHurt, OneFightersFlashLeavesTheOthersAlone) {
  testing_support::TestEngine t;
  t.WriteAsset("Material/Figure.json", R"({ "shader": "Skeleton", "floats": { "_FillPhase": 0 } })");
  const auto shared = engine::Material::Load("Material/Figure");
  ASSERT_NE(shared, nullptr);
  std::vector<RoleAnim*> figures;
  for (const char* name : {"One", "Two"}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::SkeletonAnimation>()->material = shared;
    figures.push_back(go->AddComponent<RoleAnim>());
  }
  figures[0]->PlayAnim(Type::Hurt, false, nullptr);
  t->RunFor(0.25);
  EXPECT_NEAR(figures[0]->FlashMaterial()->GetFloat("_FillPhase"), 0.75f, 1e-3);
  EXPECT_FLOAT_EQ(figures[1]->FlashMaterial()->GetFloat("_FillPhase"), 0);
  EXPECT_FLOAT_EQ(shared->GetFloat("_FillPhase"), 0);
  EXPECT_EQ(figures[1]->FlashMaterial()->shader(), "Skeleton");
}
