// What the kitchen holds of the player's survives a relaunch: the piece on the board, the pieces
// cut of the current dish, the dishes at the pots and the gold not yet paid. A "kill" here takes
// the stored values as they are at that moment and starts a fresh engine on them, so nothing a
// clean shutdown would do gets a chance to run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "kitchen/enum_panel.h"
#include "kitchen/kitchen_record.h"
#include "kitchen/main_click_panel.h"
#include "kitchen/pot.h"
#include "kitchen/pot_parent.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/main_scene.h"
#include "ui/progress.h"

namespace kitchen_test {
namespace {

using Record = KitchenRecord;
using Kind = KitchenRecord::Pending::Kind;

// ---- The stored text --------------------------------------------------------------------------

Record FullRecord() {
  Record r;
  r.dish = Record::Dish{3, 5, 40, {{1, 2, 0}, {5, 1, 1}}};
  r.cooking = {{12, EatType::Good, 30}, {8, EatType::Normal, 12}, {1, EatType::Bad, 0}};
  r.gold = {12, 12, 30};
  r.pending = Record::Pending{Kind::Take, 5, 1, {{5, 7}}};
  return r;
}

TEST(KitchenRecordText, EveryPartComesBackAsItWasWritten) {
  Record refund;
  refund.dish = Record::Dish{9, 0, 0, {{2, 3, 3}}};
  refund.pending = Record::Pending{Kind::Refund, 9, 0, {{2, 0}, {4, 11}}};
  Record pay;
  pay.gold = {16};
  pay.pending = Record::Pending{Kind::Pay, 0, 16, {{0, 2147483647}}};
  Record noPairs;
  noPairs.pending = Record::Pending{Kind::Take, 1, 1, {}};
  for (const Record& r : {Record{}, FullRecord(), refund, pay, noPairs}) {
    const std::string text = r.Encode();
    const auto back = Record::Decode(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, r) << text;
  }
}

TEST(KitchenRecordText, TextThisGameDidNotWriteIsRefused) {
  const std::string many(300, 'x');
  std::string tooManyDishes = "kitchen 1\n";
  for (std::size_t i = 0; i <= Record::MaxDishes; ++i) tooManyDishes += "cook 1 0 1\n";
  const std::vector<std::string> bad{
      "",
      "kitchen 1",  // cut short: no final line break
      "kitchen 2\n",
      "kitchen 1\ndish 0 0 0 1:3:3\n",   // no dish id
      "kitchen 1\ndish 1 0 0 1:3:4\n",   // more left than needed
      "kitchen 1\ndish 1 0 -5 1:3:3\n",  // negative points
      "kitchen 1\ndish 1 0 0 1:3\n",     // an ingredient without its count left
      "kitchen 1\ndish 1 0 0 1:3:3\ndish 1 0 0 1:3:3\n",
      "kitchen 1\ncook 5 3 12\n",  // no such reaction
      "kitchen 1\ncook 5 0 -12\n",
      "kitchen 1\ncook 5 0\n",
      "kitchen 1\ngold 99999999999\n",  // out of range
      "kitchen 1\ngold 1 2\n",
      "kitchen 1\npending steal 1 1 1:1\n",
      "kitchen 1\npending take 1 1 1:x\n",
      "kitchen 1\nserve 1\n",
      "kitchen 1\n\n",
      "kitchen 1\ndish 1 0 0 " + many + "\n",
      tooManyDishes,
  };
  for (const std::string& text : bad) {
    std::string why;
    EXPECT_FALSE(Record::Decode(text, &why).has_value()) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

TEST(KitchenRecordText, PiecesOutCountsTheCutPiecesAndTheOneOnTheBoard) {
  Record r;
  r.dish = Record::Dish{4, 1, 0, {{1, 2, 0}, {1, 1, 1}, {5, 2, 1}}};
  EXPECT_THAT(r.PiecesOut(), ::testing::ElementsAre(std::pair{1, 3}, std::pair{5, 1}));
  r.dish->held = 0;  // out of ingredients: nothing on the board
  EXPECT_THAT(r.PiecesOut(), ::testing::ElementsAre(std::pair{1, 2}, std::pair{5, 1}));
}

// ---- Relaunches on the shipped game ---------------------------------------------------------

// The stored values of the keys the kitchen and the player record use.
using Stored = std::map<std::string, std::variant<int32_t, std::string>>;

class KitchenRelaunch : public ::testing::Test {
 protected:
  // Starts the game on `stored` (a new player when it is empty).
  void Launch(const Stored& stored = {}) {
    scene.reset();
    scene = std::make_unique<testing_support::MainScene>([&stored] {
      for (const auto& [key, value] : stored) {
        if (const auto* n = std::get_if<int32_t>(&value)) {
          engine::Settings::SetInt(key, *n);
        } else {
          engine::Settings::SetString(key, std::get<std::string>(value));
        }
      }
    });
    ASSERT_TRUE(scene->Started());
    player = scene->manager->playerManager.get();
    kitchen = scene->manager->mianClickPanel.Get();
    ASSERT_NE(kitchen, nullptr);
    queue = kitchen->enumPanel.Get();
    pots = queue->potParent.Get();
    ASSERT_NE(pots, nullptr);
    // No faces: a pause would only slow these down.
    scene->manager->cfgManager->goodCutRate = -1;
    scene->manager->cfgManager->badCutRate = -1;
  }

  // The stored values right now, as a kill would leave them.
  static Stored Kill() {
    std::vector<std::string> keys = PlayerManager::ExportKeys();
    keys.emplace_back(KitchenRecord::Key);
    keys.emplace_back("IsNewPlayer");
    Stored stored;
    for (const std::string& key : keys) {
      if (auto text = engine::Settings::GetString(key)) {
        stored[key] = *text;
      } else if (engine::Settings::HasKey(key)) {
        stored[key] = engine::Settings::GetInt(key);
      }
    }
    return stored;
  }
  void KillAndRelaunch() { Launch(Kill()); }

  // A new player (the first dish only: three cabbages, 8 s in the pot, 12 gold) with a bag.
  static Stored NewPlayerWith(const std::string& bag) { return {{"PlayerFoodBag", bag}}; }

  void RunFor(double seconds) { scene->t->RunFor(seconds); }
  void FinishPiece() { kitchen->progressParent->AddProgress(1 << 20, true); }
  int32_t Bag(int32_t id) {
    const auto bag = player->BagFood();
    const PlayerManager::bagFood* entry = bag ? bag->Find(id) : nullptr;
    return entry != nullptr ? entry->FoodNum : 0;
  }
  int32_t PiecesInKitchen() const {
    int32_t n = 0;
    for (const auto& [id, count] : queue->Snapshot().PiecesOut()) n += count;
    return n;
  }
  int32_t Gold() { return player->PlayerGold(); }

  std::unique_ptr<testing_support::MainScene> scene;
  PlayerManager* player = nullptr;
  MainClickPanel* kitchen = nullptr;
  EnumPanel* queue = nullptr;
  PotParent* pots = nullptr;
};

TEST_F(KitchenRelaunch, TenLaunchesWithoutATapKeepThePieceOnTheBoard) {
  Launch(NewPlayerWith("1:17;"));
  ASSERT_EQ(Bag(1), 16);
  ASSERT_EQ(queue->Snapshot().dish->held, 1);
  for (int launch = 2; launch <= 10; ++launch) {
    RunFor(2.0);
    KillAndRelaunch();
    EXPECT_EQ(Bag(1), 16) << "launch " << launch;
    EXPECT_EQ(PiecesInKitchen(), 1) << "launch " << launch;
    EXPECT_TRUE(kitchen->CookingIE);
  }
}

TEST_F(KitchenRelaunch, AKillMidCutKeepsTheCutPiecesAndTheBar) {
  Launch(NewPlayerWith("1:10;"));
  FinishPiece();  // one cabbage cut, the second on the board
  kitchen->progressParent->AddProgress(20, true);
  ASSERT_EQ(kitchen->progressParent->Value, 10);
  ASSERT_EQ(Bag(1), 8);
  RunFor(0.5);

  KillAndRelaunch();
  EXPECT_EQ(Bag(1), 8);
  ASSERT_NE(queue->thisEnumData, nullptr);
  EXPECT_EQ(queue->thisEnumData->EnumID, 1);
  EXPECT_EQ(queue->foods.front().NeedNum, 2);
  EXPECT_EQ(kitchen->progressParent->Value, 10);  // the points the piece still takes
  EXPECT_EQ(kitchen->progressParent->MaxValue, 30);
  EXPECT_EQ(pots->GetNonePot()->now, 1);  // the portion already in the pot shows

  // The dish goes on where it stopped: two more pieces, one more cabbage from the bag; then the
  // next dish takes its first.
  FinishPiece();
  FinishPiece();
  EXPECT_EQ(queue->Snapshot().cooking.size(), 1u);
  EXPECT_EQ(Bag(1), 6);
  EXPECT_EQ(PiecesInKitchen(), 1);
}

// A dish of 8 s in the pot and its 12 gold 1.5 s after serving, killed at moments of its way.
TEST_F(KitchenRelaunch, AKillAtThePotsPaysTheDishOnce) {
  struct Case {
    double afterLastPiece;  // when the kill comes
    const char* what;
  };
  for (const Case c : {Case{0.0, "as the dish goes in"}, Case{3.2, "mid-cooking"}, Case{8.6, "gold not yet paid"},
                       Case{10.5, "after the payment"}}) {
    Launch(NewPlayerWith("1:3;"));
    for (int i = 0; i < 3; ++i) FinishPiece();
    ASSERT_EQ(queue->Snapshot().cooking.size(), 1u) << c.what;
    RunFor(c.afterLastPiece);
    const int32_t paid = Gold();

    KillAndRelaunch();
    EXPECT_EQ(Bag(1), 0) << c.what;
    RunFor(12.0);
    EXPECT_EQ(Gold(), 12) << c.what << " (paid before the kill: " << paid << ")";
    EXPECT_TRUE(queue->Snapshot().cooking.empty()) << c.what;
    EXPECT_TRUE(queue->Snapshot().gold.empty()) << c.what;
  }
}

// The record the kitchen keeps is read into the same room every frame; whatever the kitchen
// went through before (a bar part cut, a dish finished, the pots emptied), the stored record is
// what a fresh reading of the kitchen says.
TEST_F(KitchenRelaunch, TheStoredRecordIsTheKitchenAsItIsNow) {
  Launch(NewPlayerWith("1:6;"));
  std::mt19937 random(17);
  bool sawPoints = false, sawCooking = false, sawPay = false;
  // Cuts for 15 s, then 25 s for the pots and the payments.
  for (int frame = 0; frame < 2400; ++frame) {
    switch (frame < 900 ? random() % 8 : 7) {
      case 0: FinishPiece(); break;
      case 1: kitchen->progressParent->AddProgress(static_cast<int32_t>(random() % 25), true); break;
      default: break;
    }
    RunFor(1.0 / 60);
    const auto stored = engine::Settings::GetString(KitchenRecord::Key);
    ASSERT_TRUE(stored.has_value()) << "frame " << frame;
    const auto kept = KitchenRecord::Decode(*stored);
    ASSERT_TRUE(kept.has_value()) << *stored;
    ASSERT_EQ(*kept, queue->Snapshot()) << "frame " << frame << ", stored:\n" << *stored;
    sawPoints = sawPoints || (kept->dish && kept->dish->points > 0);
    sawCooking = sawCooking || !kept->cooking.empty();
    sawPay = sawPay || !kept->gold.empty();
  }
  // The script went through what it should: part cuts, the pots and the payments, then the bag
  // emptied and every dish paid.
  EXPECT_TRUE(sawPoints && sawCooking && sawPay);
  EXPECT_EQ(Bag(1), 0);
  EXPECT_TRUE(queue->Snapshot().cooking.empty());
  EXPECT_TRUE(queue->Snapshot().gold.empty());
}

TEST_F(KitchenRelaunch, ADishInThePotCooksOnForTheTimeItHadLeft) {
  Launch(NewPlayerWith("1:3;"));
  for (int i = 0; i < 3; ++i) FinishPiece();
  RunFor(5.2);  // the countdown shows 3
  KillAndRelaunch();
  ASSERT_EQ(queue->Snapshot().cooking.size(), 1u);
  EXPECT_EQ(queue->Snapshot().cooking.front().seconds, 3);
  RunFor(2.5);
  EXPECT_EQ(queue->Snapshot().cooking.size(), 1u);  // not yet
  RunFor(1.0);
  EXPECT_TRUE(queue->Snapshot().cooking.empty());
}

// A kill between the note in the record and the bag or gold write it announces, or just after
// that write: the next start does the write exactly once.
TEST_F(KitchenRelaunch, AWriteCutShortByAKillHappensOnce) {
  struct Case {
    const char* what;
    Record record;
    std::string bag;
    int32_t gold;
    int32_t wantBag;  // cabbages in the bag once started
    int32_t wantHeld;
    int32_t wantGold;
  };
  auto dish = [](int32_t enumID, int32_t held, int32_t left) { return Record::Dish{enumID, held, 0, {{1, 3, left}}}; };
  auto with = [](std::optional<Record::Dish> d, std::vector<int32_t> gold, Record::Pending p) {
    Record r;
    r.dish = std::move(d);
    r.gold = std::move(gold);
    r.pending = std::move(p);
    return r;
  };
  const std::vector<Case> cases{
      {"take landed", with(dish(1, 0, 2), {}, {Kind::Take, 1, 1, {{1, 5}}}), "1:4;", 0, 4, 1, 0},
      {"take lost", with(dish(1, 0, 2), {}, {Kind::Take, 1, 1, {{1, 5}}}), "1:5;", 0, 4, 1, 0},
      {"pay landed", with(std::nullopt, {12}, {Kind::Pay, 0, 12, {{0, 100}}}), "1:5;", 112, 4, 1, 112},
      {"pay lost", with(std::nullopt, {12}, {Kind::Pay, 0, 12, {{0, 100}}}), "1:5;", 100, 4, 1, 112},
      // A dish the design does not have: its two cut pieces and the one on the board go back.
      {"refund landed", with(dish(999, 1, 1), {}, {Kind::Refund, 999, 0, {{1, 5}}}), "1:8;", 0, 7, 1, 0},
      {"refund lost", with(dish(999, 1, 1), {}, {Kind::Refund, 999, 0, {{1, 5}}}), "1:5;", 0, 7, 1, 0},
      {"no note, unknown dish", with(dish(999, 1, 1), {}, {}), "1:5;", 0, 7, 1, 0},
      {"refund into an empty bag", with(dish(999, 1, 1), {}, {}), "", 0, 2, 1, 0},
  };
  for (const Case& c : cases) {
    Record record = c.record;
    if (record.pending && record.pending->before.empty()) record.pending.reset();
    Stored stored = NewPlayerWith(c.bag);
    stored["PlayerGold"] = c.gold;
    stored[std::string(KitchenRecord::Key)] = record.Encode();
    Launch(stored);
    // The first dish on the board takes a cabbage unless one was restored there.
    EXPECT_EQ(Bag(1), c.wantBag) << c.what;
    EXPECT_EQ(queue->Snapshot().dish->held, c.wantHeld) << c.what;
    EXPECT_EQ(Gold(), c.wantGold) << c.what;
    EXPECT_FALSE(queue->Snapshot().pending.has_value()) << c.what;
  }
}

TEST_F(KitchenRelaunch, ADamagedRecordIsDroppedWithAWarning) {
  Stored stored = NewPlayerWith("1:5;");
  stored[std::string(KitchenRecord::Key)] = std::string("kitchen 1\ncook 5 9 12\n");
  Launch(stored);
  EXPECT_TRUE(scene->log.Contains(engine::LogLevel::Warning,
                                  "the kitchen's stored record is damaged and is dropped: bad cook line"));
  EXPECT_EQ(Bag(1), 4);  // a fresh start: the first dish takes its first piece
  EXPECT_TRUE(queue->Snapshot().cooking.empty());
}

}  // namespace
}  // namespace kitchen_test
