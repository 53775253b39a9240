// The challenge menu and the level detail, on the shipped scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include <fmt/format.h>

#include "fight/award_roll.h"
#include "fight/change_choose_item.h"
#include "platform/ui_controls.h"
#include "platform/ui_effects.h"
#include "screen_fixture.h"
#include "ui/show_item.h"

namespace fight_test {
namespace {

using engine::LogLevel;

// Builds the path of a node inside one menu card: 'A' with "TitleText" gives the menu root
// followed by "/Menu/AChange/TitleText".
std::string Entry(char letter, const char* child) { return std::string(kMenu) + "/Menu/" + letter + "Change/" + child; }
// True only when the card exists, carries a greyscale effect and that effect is at full strength.
// A missing card also reads as not greyed, so a false result alone doesn't prove the card is
// there; the tests read its title as well.
bool Greyed(char letter) {
  engine::GameObject* card = FightScene::At(std::string(kMenu) + "/Menu/" + letter + "Change");
  auto* grey = card != nullptr ? card->GetComponent<engine::UIGreyscale>() : nullptr;
  return grey != nullptr && grey->amount() == 1.0f;
}

class Menu : public FightScene {
 protected:
  // A tap needs the button both enabled and interactable; a missing button counts as not
  // pressable.
  bool EnterPressable() {
    BaseButton* btn = detail()->changeBtn.Get();
    return btn != nullptr && btn->button()->enabled() && btn->button()->interactable();
  }
  std::string EnterLabel() { return TextOf(std::string(kDetail) + "Change_Button/Text"); }
  std::size_t PreviewCount() { return detail()->showItem->items.size(); }
  // The index is zero-based while levels count from 1, so level 3 sits in cell 2.
  int SelectedCell() { return detail()->scrollView->scrollView->selectedIndex(); }
};

TEST_F(Menu, EntriesShowTheLaddersAndTheClosedOnesGreyedEachRefresh) {
  OpenMenu();
  EXPECT_EQ(TextOf(Entry('A', "TitleText")), "食材挑战");
  EXPECT_EQ(TextOf(Entry('A', "Detail/DetailText")), "关卡1");
  EXPECT_EQ(TextOf(Entry('B', "TitleText")), "食谱挑战");
  EXPECT_FALSE(Greyed('A'));
  EXPECT_FALSE(Greyed('B'));
  // Drops what opening the menu logged, so the errors expected below must come from this second
  // refresh.
  log.Clear();
  menu()->UpData();
  for (char letter : {'C', 'D', 'E'}) {
    SCOPED_TRACE(letter);
    EXPECT_EQ(TextOf(Entry(letter, "TitleText")), "暂未开放");
    EXPECT_TRUE(Greyed(letter));
    EXPECT_FALSE(Shown(Entry(letter, "Detail")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(1, letter) + "Change：暂未开放"));
  }
  // A closed entry has no tap: the menu stays as it is.
  Tap(std::string(kMenu) + "/Menu/CChange");
  EXPECT_FALSE(detail()->gameObject().activeSelf());
  EXPECT_TRUE(menu()->Canvas()->interactable());
}

class MenuAtLevel3 : public Menu {
 protected:
  MenuAtLevel3() : Menu() {}
  void SetUp() override {
    Menu::SetUp();
    // The ladder moved on before the menu was first seen.
    player().PlayerKnifeLevel(3);
    // Raising the ladder level opens the detail by itself, so it is closed again to let each test
    // start from the menu.
    detail()->LeaveFunc();
  }
};

TEST_F(MenuAtLevel3, TheDetailOpensOnTheLadderLevelAndLocksTheLevelsBeyond) {
  EXPECT_EQ(TextOf(Entry('A', "Detail/DetailText")), "关卡3");
  OpenDetail('A');
  ASSERT_TRUE(detail()->gameObject().activeSelf());
  EXPECT_FALSE(menu()->Canvas()->interactable());
  EXPECT_EQ(SelectedCell(), 2);
  EXPECT_EQ(TextOf(std::string(kDetail) + "Picker/Cells/Cell3/CellLabel"), "难度3");
  // The picker's cell count doesn't follow the designed levels: it has 100 cells, while the
  // ingredient ladder's last designed level is 80.
  EXPECT_EQ(detail()->scrollView->CellCount(), 100);
  EXPECT_EQ(EnterLabel(), "进入关卡");
  EXPECT_TRUE(EnterPressable());
  EXPECT_EQ(PreviewCount(), 2u);  // level 3 pays two ingredients
  EXPECT_TRUE(Shown(std::string(kDetail) + "PrevCellButton"));
  EXPECT_TRUE(Shown(std::string(kDetail) + "NextCellButton"));

  // Level 5 through the picker: locked, no preview, the record keeps level 3.
  detail()->scrollView->scrollView->SelectIndex(4);
  EXPECT_EQ(EnterLabel(), "未解锁");
  EXPECT_FALSE(EnterPressable());
  EXPECT_EQ(PreviewCount(), 0u);
  EXPECT_EQ(detail()->changeItemData->Level, 3);

  // Back to an open level, then through the previous button.
  detail()->scrollView->scrollView->SelectIndex(1);
  // Index 1 is level 2, below the ladder's level 3, so this time the record follows the picker.
  EXPECT_EQ(detail()->changeItemData->Level, 2);
  EXPECT_TRUE(EnterPressable());
  Tap(std::string(kDetail) + "PrevCellButton");
  EXPECT_EQ(detail()->changeItemData->Level, 1);
  EXPECT_EQ(SelectedCell(), 0);
  // The picker already stands on the first cell. One more tap back must leave level 1 in place and
  // log no error, and clearing first limits the check to that tap.
  log.Clear();
  Tap(std::string(kDetail) + "PrevCellButton");
  EXPECT_EQ(detail()->changeItemData->Level, 1);
  EXPECT_FALSE(log.Contains(LogLevel::Error, "PrevCell"));

  // Leaving gives the menu its taps back.
  Tap(std::string(kDetail) + "LeaveButton");
  EXPECT_FALSE(detail()->gameObject().activeSelf());
  EXPECT_TRUE(menu()->Canvas()->interactable());
}

TEST_F(Menu, TheRecipeLadderShowsOnlyItsOwnLevel) {
  player().PlayerGatherLevel(2);
  detail()->LeaveFunc();
  OpenDetail('B');
  ASSERT_TRUE(detail()->gameObject().activeSelf());
  EXPECT_EQ(SelectedCell(), 1);
  // With the picker not interactable and both step buttons hidden, the player can't move off the
  // ladder's own level.
  EXPECT_FALSE(detail()->scrollView->scrollView->interactable());
  EXPECT_FALSE(Shown(std::string(kDetail) + "PrevCellButton"));
  EXPECT_FALSE(Shown(std::string(kDetail) + "NextCellButton"));
  // One preview item: the dish the level unlocks, once.
  ASSERT_EQ(PreviewCount(), 1u);
  engine::GameObject* cell = detail()->showItem->items.front().Get();
  EXPECT_EQ(cell->GetComponent<ShowItem_Item>()->Num->text(), "1");
}

// The preview promises what the victory's draw can pay: every count from the lowest to the highest.
TEST_F(Menu, ThePrizePreviewShowsEveryCountAVictoryCanPay) {
  player().PlayerKnifeLevel(5);
  OpenDetail('A');
  ASSERT_TRUE(detail()->gameObject().activeSelf());
  const auto awards = cfg().GetKnifeAward(detail()->changeItemData->Level);
  ASSERT_NE(awards, nullptr);
  ASSERT_EQ(PreviewCount(), awards->size());
  for (std::size_t i = 0; i < awards->size(); ++i) {
    const AwardFood& award = (*awards)[i];
    SCOPED_TRACE(award.FoodID);
    // The set is ordered, so its first and last elements are the lowest and highest counts drawn.
    std::set<int32_t> paid;
    // Reseeding for each award makes its draws repeatable and independent of the awards before it.
    // The 400 draws must hit both ends of the range, or the label built from them would be
    // narrower than the one shown.
    engine::Random::Source().Seed(7);
    for (int draw = 0; draw < 400; ++draw) paid.insert(RollAward(award));
    const std::string shown = detail()->showItem->items[i]->GetComponent<ShowItem_Item>()->Num->text();
    EXPECT_EQ(shown, fmt::format("{}~{}", *paid.begin(), *paid.rbegin()));
  }
}

// The level with the most prizes (four) still shows them in one row inside the panel's paper.
TEST_F(Menu, TheFullestPrizeRowStaysInsideItsRow) {
  // A level without an award list counts as zero prizes, so it can't be picked as the fullest.
  const auto awards = [&](int32_t level) {
    const auto list = cfg().GetKnifeAward(level);
    return list != nullptr ? list->size() : 0u;
  };
  int32_t fullest = 1;
  // The strict comparison keeps the lowest level when several tie for the most prizes.
  for (int32_t level = 1; level <= 80; ++level)
    if (awards(level) > awards(fullest)) fullest = level;
  ASSERT_GE(awards(fullest), 4u);
  player().PlayerKnifeLevel(fullest);
  OpenDetail('A');
  ASSERT_EQ(PreviewCount(), awards(fullest));
  t->RunFrame();  // the row lays its cells out
  const auto boxOf = [](const engine::GameObject& go) {
    glm::vec3 c[4];
    engine::RectTransformUtility::GetWorldCorners(go.transform(), c);
    return std::pair{glm::vec2(c[0]), glm::vec2(c[2])};  // lower left, upper right
  };
  const auto [rowLow, rowHigh] = boxOf(*At(std::string(kDetail) + "Rewards"));
  // Starts one unit left of the row, beyond the half unit of tolerance, so the overlap check can't
  // fail on the first cell. After that each cell must begin at or past the right edge of the one
  // before, which relies on the items being listed from left to right.
  float lastRight = rowLow.x - 1;
  for (const auto& cell : detail()->showItem->items) {
    const auto [low, high] = boxOf(*cell);
    EXPECT_GE(low.x, rowLow.x - 0.5f);
    EXPECT_LE(high.x, rowHigh.x + 0.5f);
    EXPECT_GE(low.x, lastRight) << "cells overlap";
    lastRight = high.x;
  }
}

TEST_F(Menu, ThePaidRangeCoversExactlyTheCountsTheDrawGives) {
  const struct {
    int32_t minNum, maxNum;
    // The maximum is exclusive: 10 and 14 pay 10 to 13, and 6 and 7 pay only 6. When the maximum
    // is equal to or below the minimum, as in 5 and 5 or 9 and 3, the minimum is paid. A single
    // possible count is shown without the "~".
    const char* label;
  } cases[] = {{10, 14, "10~13"}, {6, 7, "6"}, {5, 5, "5"}, {9, 3, "9"}, {0, 2, "0~1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    AwardFood award;
    award.minNum = c.minNum;
    award.maxNum = c.maxNum;
    const PaidRange range = PaidRangeOf(award);
    EXPECT_EQ(PaidRangeLabel(range), c.label);
    // These draws prove that no count falls outside the range; they don't check that both ends are
    // reached.
    for (int draw = 0; draw < 200; ++draw) {
      const int32_t got = RollAward(award);
      ASSERT_GE(got, range.least);
      ASSERT_LE(got, range.most);
    }
  }
}

TEST_F(Menu, AWonOutLadderOpensOnItsLastDesignedLevel) {
  const struct {
    char entry;
    int32_t last;
  } cases[] = {{'A', 80}, {'B', 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // One past the last level means the ladder is won out: 81 for A and 10 for B. The detail must
    // fall back to 80 and 9, cells 79 and 8.
    if (c.entry == 'A') player().PlayerKnifeLevel(c.last + 1);
    if (c.entry == 'B') player().PlayerGatherLevel(c.last + 1);
    // The ladder change reopened the detail by itself, on the last level.
    ASSERT_TRUE(detail()->gameObject().activeSelf());
    EXPECT_EQ(detail()->changeItemData->Level, c.last);
    EXPECT_EQ(SelectedCell(), c.last - 1);
    EXPECT_TRUE(EnterPressable());
    // Closes the detail so that the next case's check sees it opened by its own ladder change.
    detail()->LeaveFunc();
  }
}

TEST_F(Menu, EnteringALevelWithoutMonstersShowsTheTipAndClosesTheFight) {
  OpenDetail('A');
  // Written straight into the record, because the picker doesn't move the record to a locked
  // level.
  detail()->changeItemData->Level = 81;  // past the designed levels
  // Called directly rather than through a tap, so the state of the enter button plays no part.
  detail()->ChangeFunc();
  EXPECT_FALSE(fight()->gameObject().activeSelf());
  EXPECT_THAT(Tips(), ::testing::Contains("暂未开放"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The fight screen's closing refreshed the detail: level 81 is beyond the ladder.
  EXPECT_FALSE(EnterPressable());
}

}  // namespace
}  // namespace fight_test
