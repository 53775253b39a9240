// Currencies, experience and levels, stamina and the tap upgrades: every change is stored and
// notified at once.
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "core/health_recover.h"
#include "core/player_manager.h"
#include "platform/internal/world.h"
#include "player_fixture.h"
#include "support/design_fixture.h"
#include "support/test_engine.h"

using engine::Callback;
using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;
using testing_support::TestEngine;

namespace {

using core_test::Player;

// Collects notifications in both callback forms. The keys are addresses inside the recorder, so
// calling Value() again yields a callback that removes the earlier one. The lambdas hold the same
// address, so a registered recorder must not be copied or moved.
struct Recorder {
  std::vector<int32_t> values;
  int plain = 0;
  Callback<int32_t> Value() {
    return Callback<int32_t>::Keyed(this, [this](int32_t v) { values.push_back(v); });
  }
  Callback<> Plain() {
    return Callback<>::Keyed(&plain, [this] { ++plain; });
  }
};

}  // namespace

TEST(Progression, ExperienceRaisesAtMostOneLevelPerWrite) {
  struct Case {
    int32_t level, exp, add;
    int32_t wantLevel, wantExp;
  };
  // The fixture needs 90 points at level 1 and 120 at level 2. So 80 + 10 reaches level 2 with 0
  // points, 150 loses the 60 left over, and 100 + 500 at level 2 is cut to 120.
  const Case cases[] = {
      {1, 0, 89, 1, 89},      // just short
      {1, 80, 10, 2, 0},      // exactly the threshold
      {1, 0, 150, 2, 0},      // the excess is dropped
      {1, 0, 5000, 2, 0},     // one level, however much
      {2, 100, 500, 2, 120},  // the table's last level is the top: the bar stays full
      {3, 0, 1, 3, 1},        // past the table (a damaged store) no level is gained either
      {1, 10, -20, 1, -10},   // nothing stops a negative write
  };
  for (const Case& c : cases) {
    Player p;
    p.manager.PlayerLevel(c.level);
    // The starting experience goes straight into the record, leaving PlayerExpAdd as the one call
    // under test.
    p.manager.PlayerData().playerExp.Data(c.exp);
    p.manager.PlayerExpAdd(c.add);
    EXPECT_EQ(p.manager.PlayerLevel(), c.wantLevel) << c.level << "/" << c.exp << " + " << c.add;
    EXPECT_EQ(p.manager.PlayerExp(), c.wantExp) << c.level << "/" << c.exp << " + " << c.add;
  }
}

// The level is written before the experience, so a listener of the experience sees the new level.
TEST(Progression, ALevelUpNotifiesLevelThenExperience) {
  Player p;
  // 85 + 10 = 95 passes 90; the 5 points over are dropped, hence "exp 0" below.
  p.manager.PlayerData().playerExp.Data(85);
  std::vector<std::string> order;
  p.manager.PlayerLevelChangeActionAdd(
      Callback<int32_t>::Keyed(&order, [&](int32_t v) { order.push_back("level " + std::to_string(v)); }));
  // The listener asks for the maximum while it is being notified. It would read 90 instead of 120
  // if experience were written before the level.
  p.manager.PlayerExpChangeActionAdd(Callback<int32_t>::Keyed(&p, [&](int32_t v) {
    order.push_back("exp " + std::to_string(v) + " of " + std::to_string(p.manager.PlayerMaxExp()));
  }));
  p.manager.PlayerExpAdd(10);
  EXPECT_EQ(order, (std::vector<std::string>{"level 2", "exp 0 of 120"}));
  EXPECT_EQ(Settings::GetInt("PlayerLevel", 0), 2);
  EXPECT_EQ(p.manager.PlayerMaxExpByLevel(1), 90);
  // A level outside the table gives 0 rather than an error, so callers must not divide by the
  // result unchecked.
  EXPECT_EQ(p.manager.PlayerMaxExpByLevel(7), 0);
}

TEST(Progression, GoldGoesBelowZeroAndNotifiesBothForms) {
  Player p;
  // Added before the listeners, so the 30 never appears in the recorder.
  p.manager.PlayerGoldAdd(30);
  Recorder r;
  p.manager.PlayerGoldChangeActionAdd(r.Value());
  p.manager.PlayerGoldChangeActionAdd(r.Plain());
  p.manager.PlayerGoldAdd(-50);
  EXPECT_EQ(p.manager.PlayerGold(), -20);
  EXPECT_EQ(Settings::GetInt("PlayerGold", 0), -20);
  EXPECT_EQ(r.values, std::vector<int32_t>{-20});
  EXPECT_EQ(r.plain, 1);
  // Value() builds a new callback here; it matches the registered one by key. The plain listener
  // has a key of its own and keeps counting.
  p.manager.PlayerGoldChangeActionRemove(r.Value());
  p.manager.PlayerGoldAdd(5);
  EXPECT_EQ(r.values.size(), 1u);
  EXPECT_EQ(r.plain, 2);

  p.manager.PlayerDiamondChangeActionAdd(r.Value());
  p.manager.PlayerDiamond(7);
  p.manager.PlayerCoupon(3);
  // Still 7 after the coupon write, because each currency notifies its own listeners.
  EXPECT_EQ(r.values.back(), 7);
  EXPECT_EQ(Settings::GetInt("PlayerDiamond", 0), 7);
  EXPECT_EQ(Settings::GetInt("PlayerCoupon", 0), 3);
}

TEST(Progression, StaminaIsSpentOnlyWhenThereIsEnough) {
  Player p;
  p.manager.PlayerHp(3);
  int yes = 0, no = 0;
  const auto onYes = Callback<>::Keyed(&yes, [&] { ++yes; });
  const auto onNo = Callback<>::Keyed(&no, [&] { ++no; });
  LogCapture log;
  // Too little stamina takes nothing: the call returns false, runs the second callback and leaves
  // all 3 points.
  EXPECT_FALSE(p.manager.TryUsePalyerHp(4, onYes, onNo));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "体力不足"));
  EXPECT_EQ(p.manager.PlayerHp(), 3);
  EXPECT_EQ(no, 1);
  // The check lets the cost equal what is left, so the last 3 points can be spent.
  EXPECT_TRUE(p.manager.TryUsePalyerHp(3, onYes, onNo));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "体力消耗成功"));
  EXPECT_EQ(yes, 1);
  // A stored 0 is kept (the stored values no longer turn 0 back into the default).
  EXPECT_EQ(p.manager.PlayerHp(), 0);
  // A cost of 0 succeeds even with no stamina, and both callbacks may be left out.
  EXPECT_TRUE(p.manager.TryUsePalyerHp(0));
  p.manager.PlayerHpAdd(15);
  EXPECT_EQ(p.manager.PlayerHp(), 15);  // not capped
  EXPECT_EQ(p.manager.PlayerHpMax(), 10);
}

// Member pointers let one loop body check the four upgrades by the same rules. A new upgrade needs
// only a row with its level-up, its listener call and its getter.
TEST(Progression, EachUpgradeRaisesItsOwnListThenThePowerList) {
  struct Upgrade {
    const char* name;
    void (PlayerManager::*levelUp)();
    void (PlayerManager::*listen)(Callback<int32_t>);
    int32_t (PlayerManager::*level)();
  };
  const Upgrade upgrades[] = {
      {"hit power", &PlayerManager::HitPowerLevelUp, &PlayerManager::HitPowerChangeActionAdd,
       &PlayerManager::PlayerHitPowerLevel},
      {"crit rate", &PlayerManager::CritRateLevelUp, &PlayerManager::CritRateChangeActionAdd,
       &PlayerManager::PlayerCritRateLevel},
      {"crit num", &PlayerManager::CritNumLevelUp, &PlayerManager::CritNumChangeActionAdd,
       &PlayerManager::PlayerCritNumLevel},
      {"auto click", &PlayerManager::AutoClickLevelUp, &PlayerManager::AutoClickChangeActionAdd,
       &PlayerManager::PlayerAutoClickLevel},
  };
  for (const Upgrade& u : upgrades) {
    Player p;
    std::vector<std::string> heard;
    // The name doubles as the key: the rows hold different literals, so the four callbacks stay
    // distinct.
    auto listener = [&heard](const char* name) {
      return Callback<int32_t>::Keyed(
          name, [&heard, name](int32_t v) { heard.push_back(std::string(name) + " " + std::to_string(v)); });
    };
    // All four lists are listened to in every round, so an upgrade that raised the wrong one would
    // leave an extra entry in heard.
    for (const Upgrade& other : upgrades) (p.manager.*other.listen)(listener(other.name));
    p.manager.PlayerPowerChangeActionAdd(Callback<>::Keyed(&heard, [&heard] { heard.push_back("power"); }));
    (p.manager.*u.levelUp)();
    // The order matters as well: the upgrade's own list hears level 2 before the power listeners
    // are called.
    EXPECT_EQ(heard, (std::vector<std::string>{std::string(u.name) + " 2", "power"})) << u.name;
    EXPECT_EQ((p.manager.*u.level)(), 2) << u.name;
  }
}

TEST(Progression, TheLevelUpAsksForItsSound) {
  Player p;
  // Checked beforehand so that finding the audio manager at the end proves that the level-up
  // brought it into being.
  ASSERT_EQ(engine::GameObject::FindObjectOfType<Marrowfield::AudioManager>(), nullptr);
  p.manager.PlayerExpAdd(90);
  EXPECT_EQ(p.manager.PlayerLevel(), 2);
  // The audio manager exists once the level-up asked it for "UpLevel".
  EXPECT_NE(engine::GameObject::FindObjectOfType<Marrowfield::AudioManager>(), nullptr);
}

TEST(Progression, GameManagerHandsOutTapParametersAndGrades) {
  TestEngine t;
  const design_fixture::Design design;
  // Tables and art have to be on disk before the scene loads, because the first frame reads and
  // checks them.
  design.WriteTo(t);
  design.WriteArtTo(t);
  t.WriteAsset("Scenes/Main.json", R"({ "objects": [
    { "name": "GameManager", "components": [ { "type": "GameManager" }, { "type": "CfgManager" },
                                             { "type": "HealthRecover" } ] } ] })");
  ASSERT_TRUE(t->world().LoadSceneNow("Main"));
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game->cfgManager.Get(), nullptr);  // found on its own object
  // Startup happens in this frame, so StartupError and DataOk mean something only after it.
  t->RunFrame();
  EXPECT_EQ(game->StartupError(), "");
  EXPECT_TRUE(game->cfgManager->DataOk());

  // One upgrade comes first, so the tap data is read with hit power at level 2 and the other
  // upgrades still at their starting level.
  game->playerManager->HitPowerLevelUp();
  const MainClickPanelData tap = game->GetPlayerMianClickData();
  EXPECT_EQ(tap.clickHitNum, 12);
  EXPECT_FLOAT_EQ(tap.clickWithTime, 20.0f);
  EXPECT_EQ(tap.clickCritRate, 10);
  EXPECT_EQ(tap.clickCritNum, 150);

  LogCapture log;
  MainClickPanelData grade;
  grade.clickMaxValue = 300;
  // The whole struct is compared, so apart from clickMaxValue the grade must hold default values.
  EXPECT_EQ(game->ChangeChooseVegetable(3), grade);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "clickMaxValue:300"));
}

TEST(Progression, BrokenDesignDataStopsTheFirstFrame) {
  TestEngine t;
  design_fixture::Design design;
  // Damages a single field of an otherwise valid fixture, before it is written out. Index 0 here
  // is "row 1" in the message, which counts from one.
  design.food["FoodData"][0]["heath"] = 0;
  design.WriteTo(t);
  t.WriteAsset("Scenes/Main.json", R"({ "objects": [
    { "name": "GameManager", "components": [ { "type": "GameManager" }, { "type": "CfgManager" } ] } ] })");
  // Loading the scene still succeeds with bad tables; the error appears once the first frame has
  // run.
  ASSERT_TRUE(t->world().LoadSceneNow("Main"));
  t->RunFrame();
  EXPECT_NE(GameManager::Instance()->StartupError().find(
                "Design/FoodData: FoodData row 1: heath 0: a piece takes at least 1 point to cut"),
            std::string::npos)
      << GameManager::Instance()->StartupError();
}
