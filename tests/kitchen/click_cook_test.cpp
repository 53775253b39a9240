// The cook at the board: the clip sequence of a cut, quick cuts, and the faces that pause and
// resume the kitchen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "click_fixture.h"
#include "kitchen/main_click_animation.h"
#include "platform/skeleton.h"

namespace kitchen_test {
namespace {

using Anim = MainClickAnimation::anim;
using ::testing::ElementsAre;

class CookTest : public KitchenScene {
 protected:
  void SetUp() override {
    KitchenScene::SetUp();
    cook = kitchen->mainClick.Get();
    ASSERT_NE(cook, nullptr);
    ASSERT_TRUE(cook->skeletonPlayer && cook->skeletonPlayer->valid());
    ASSERT_TRUE(cook->skeletonPlayer2 && cook->skeletonPlayer2->valid());
  }
  std::string Clip() const { return cook->skeletonPlayer->CurrentClipName(); }
  // The clips played over `seconds`, one entry per change, both players checked to agree.
  std::vector<std::string> Watch(double seconds) {
    std::vector<std::string> seen;
    for (double s = 0; s < seconds; s += 1.0 / 60) {
      (*t)->RunFrame();
      EXPECT_EQ(cook->skeletonPlayer2->CurrentClipName(), Clip());
      if (seen.empty() || seen.back() != Clip()) seen.push_back(Clip());
    }
    return seen;
  }
  MainClickAnimation* cook = nullptr;
};

TEST_F(CookTest, EveryValueHasItsClip) {
  EXPECT_EQ(MainClickAnimation::ClipOf(Anim::None), "");
  EXPECT_EQ(MainClickAnimation::ClipOf(Anim::Idle), "daiji");
  EXPECT_EQ(MainClickAnimation::ClipOf(Anim::Cut), "qie_2");
  EXPECT_EQ(MainClickAnimation::ClipOf(Anim::OutCut), "qie_3");
  EXPECT_EQ(MainClickAnimation::ClipOf(Anim::JoinCut), "qie_1");
  EXPECT_EQ(MainClickAnimation::ClipOf(Anim::Amazed), "jingya");
  EXPECT_EQ(MainClickAnimation::ClipOf(Anim::Gratified), "xinwei1");
  EXPECT_EQ(MainClickAnimation::ClipOf(static_cast<Anim>(9)), "");
}

TEST_F(CookTest, ACutFromRestGoesInCutsOutAndBackToIdle) {
  EXPECT_EQ(cook->ThisAnimType(), Anim::Idle);
  EXPECT_EQ(Clip(), "daiji");
  cook->PlayerAnimation(Anim::Cut);
  EXPECT_EQ(Clip(), "qie_1");
  EXPECT_EQ(cook->ThisAnimType(), Anim::Cut);
  EXPECT_THAT(Watch(1.5), ElementsAre("qie_1", "qie_2", "qie_3", "daiji"));
  EXPECT_EQ(cook->ThisAnimType(), Anim::Idle);  // 0.5 s after the last cut
  EXPECT_TRUE(cook->skeletonPlayer->GetCurrent()->loop);
}

TEST_F(CookTest, QuickCutsStayInTheCutClip) {
  cook->PlayerAnimation(Anim::Cut);
  Watch(0.25);  // into qie_2
  ASSERT_EQ(Clip(), "qie_2");
  cook->PlayerAnimation(Anim::Cut);  // within 0.5 s: straight to qie_2 again
  EXPECT_EQ(Clip(), "qie_2");
  EXPECT_EQ(cook->ThisAnimType(), Anim::Cut);
  Watch(0.4);
  EXPECT_EQ(cook->ThisAnimType(), Anim::Cut);
  Watch(0.2);
  EXPECT_EQ(cook->ThisAnimType(), Anim::Idle);
}

TEST_F(CookTest, AFacePausesTheKitchenUntilItEnds) {
  ClearQueue();
  SetBag({{1, 10}});
  Order(Dish({{1, 3}}));
  cfg->goodCutRate = 10000;  // every tap makes the cook smile
  kitchen->clickCritRate = 0;
  kitchen->clickHitNum = 10;
  const int32_t before = kitchen->progressParent->Value;
  kitchen->OnTap();
  // The points land before the face and the pause.
  EXPECT_EQ(kitchen->progressParent->Value, before - 10);
  EXPECT_EQ(Clip(), "xinwei1");
  // The knife stays in its place, greyed, while the face plays.
  EXPECT_TRUE(Shown(kitchen->mainClickBtn));
  EXPECT_FALSE(kitchen->mainClickBtn->Interactable());
  auto* knife = kitchen->mainClickBtn->GetComponent<engine::Image>();
  ASSERT_NE(knife, nullptr);
  EXPECT_LT(knife->color().r, 0.8f);
  EXPECT_TRUE(kitchen->CookingIE);
  cfg->goodCutRate = -1;
  Watch(1.1);
  EXPECT_FALSE(kitchen->mainClickBtn->Interactable());
  Watch(0.2);  // the face is over: idle, and cutting goes on
  EXPECT_TRUE(Shown(kitchen->mainClickBtn));
  EXPECT_TRUE(kitchen->mainClickBtn->Interactable());
  EXPECT_EQ(knife->color().r, 1.0f);
  EXPECT_TRUE(kitchen->IsCookIng());
  EXPECT_EQ(kitchen->progressParent->Value, before - 10);
}

TEST_F(CookTest, HidingTheCookHidesBothPlayers) {
  cook->SetActive(false);
  EXPECT_FALSE(cook->skeletonPlayer->gameObject().activeSelf());
  EXPECT_FALSE(cook->skeletonPlayer2->gameObject().activeSelf());
  cook->SetActive(true);
  EXPECT_TRUE(cook->skeletonPlayer->gameObject().activeSelf());
}

}  // namespace
}  // namespace kitchen_test
