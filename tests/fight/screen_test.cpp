// The fight screen: speed, auto play, skip, the action buttons and their cool-downs, the settings
// pop-up's way out, and the round label.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fight/skill_button.h"
#include "screen_fixture.h"
#include "ui/player_info_panel.h"

namespace fight_test {
namespace {

using engine::LogLevel;
using State = FigthManager::FigthStateEnum;
using SkillNotarize = Monster::SkillNotarize;

// Adds what these tests share: the way into a fight through entry A, and readers that judge a
// widget by what is shown or can be pressed.
class Screen : public FightScene {
 protected:
  // Gets in by taps, so the clock has already moved a little when this returns. A failed assertion
  // leaves this helper, not the test that called it.
  void StartFight() {
    OpenDetail('A');
    Enter();
    ASSERT_TRUE(fight()->gameObject().activeSelf());
    ASSERT_NE(referee(), nullptr);
  }
  // Both marks must agree, so false does not prove that Off is shown: it is also the answer when
  // both are hidden or both are visible.
  bool AutoShowsOn() {
    return Shown(std::string(kFight) + "AutoButton/On") && !Shown(std::string(kFight) + "AutoButton/Off");
  }
  // A null button counts as not pressable, so an EXPECT_FALSE on this passes for a missing button
  // too. Check the pointer first where that matters.
  static bool Pressable(BaseButton* b) { return b != nullptr && b->button()->enabled() && b->button()->interactable(); }
};

TEST_F(Screen, TheSpeedButtonCyclesOneTwoTwoAndAHalfAndIsStored) {
  StartFight();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(TextOf(std::string(kFight) + "SpeedButton/SpeedText"), "1×");
  // The stored number is the place in the cycle, not the factor: 2.5 is kept as 3. Each press
  // starts from the one before, so the rows must stay in order, and the third wraps round to 1.
  const struct {
    float scale;
    const char* label;
    int32_t stored;
  } presses[] = {{2.0f, "2×", 2}, {2.5f, "2.5×", 3}, {1.0f, "1×", 1}};
  for (const auto& p : presses) {
    SCOPED_TRACE(p.label);
    Tap(std::string(kFight) + "SpeedButton");
    EXPECT_EQ(engine::Time::timeScale(), p.scale);
    EXPECT_EQ(TextOf(std::string(kFight) + "SpeedButton/SpeedText"), p.label);
    EXPECT_EQ(engine::Settings::GetInt("GameSpeed"), p.stored);
  }
}

TEST_F(Screen, TheStoredSpeedAppliesFromTheStartOfTheNextFightAndNotOutsideIt) {
  // Place 3 stands for 2.5. The detail page must still run at 1, so the speed is taken up on
  // entering the fight, not on loading the setting.
  Stored("GameSpeed", 3);
  OpenDetail('A');
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Enter();
  EXPECT_EQ(engine::Time::timeScale(), 2.5f);
  // Leaving puts the clock back to 1 but keeps the player's choice in the settings for the next
  // fight.
  fight()->Exit();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::Settings::GetInt("GameSpeed"), 3);
}

// A stored speed the button cannot cycle to (0 froze every fight) plays at 1, once warned.
TEST_F(Screen, AStoredSpeedOutsideTheCycleIsOne) {
  // One scene serves all four values, so each pass has to leave its fight before the next can open
  // the detail again.
  for (const int32_t stored : {0, -2, 4, INT32_MIN}) {
    SCOPED_TRACE(stored);
    Stored("GameSpeed", stored);
    log.Clear();
    OpenDetail('A');
    Enter();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(TextOf(std::string(kFight) + "SpeedButton/SpeedText"), "1×");
    // The bad value is overwritten, not just ignored while playing.
    EXPECT_EQ(engine::Settings::GetInt("GameSpeed"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "GameSpeed: the stored speed " + std::to_string(stored) + " is not 1, 2 or 3; 1 is kept"));
    // The cycle goes on from the corrected 1, so one press gives 2. The next pass stores its own
    // value over whatever this press left.
    Tap(std::string(kFight) + "SpeedButton");
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    fight()->Exit();
  }
}

TEST_F(Screen, AutoPlaySwitchesOnOneSecondAfterOpeningAndTheToggleFollowsTaps) {
  StartFight();  // 0.3 s after the enter button
  EXPECT_FALSE(AutoShowsOn());
  EXPECT_FALSE(referee()->Auto);
  EXPECT_EQ(TextOf(std::string(kFight) + "Round/BasedText"), "回合1");
  // 0.3 + 0.8 = 1.1 s, just past the one second; at speed 1 real and game seconds are the same.
  Seconds(0.8);
  EXPECT_TRUE(AutoShowsOn());
  EXPECT_TRUE(referee()->Auto);
  EXPECT_FALSE(fight()->ChooseSkillEnabled());

  Tap(std::string(kFight) + "AutoButton");
  EXPECT_FALSE(AutoShowsOn());
  EXPECT_FALSE(referee()->Auto);
  // Off between rounds: the next round waits for the player's choice.
  for (int i = 0; i < 40 && !fight()->ChooseSkillEnabled(); ++i) Seconds(0.5);
  // The loop above gives up after 40 steps of 0.5 s, or 20 s, so this tells a round that never
  // ended from one that did.
  ASSERT_TRUE(fight()->ChooseSkillEnabled());
  EXPECT_EQ(referee()->FigthState(), State::WaitChooseSkill);
  EXPECT_EQ(TextOf(std::string(kFight) + "Round/BasedText"), "回合2");
  log.Clear();
  // While the referee waits, one tap does it all: the canvas records the choice, the referee
  // receives it and the round starts, which closes the choice again.
  Tap(std::string(kFight) + "Deck/NormalAttackButton");
  EXPECT_EQ(fight()->ChooseSkillID(), SkillNotarize::NormalAttack);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "选择了技能：NormalAttack"));
  EXPECT_EQ(referee()->PlayerChooseSkillID(), SkillNotarize::NormalAttack);
  EXPECT_EQ(referee()->FigthState(), State::Fight);
  EXPECT_FALSE(fight()->ChooseSkillEnabled());
}

TEST_F(Screen, APressDuringARoundOnlyRecordsTheChoice) {
  StartFight();
  // With the 0.3 s already gone this is 1.3 s into the fight, so automatic play has started a
  // round.
  Seconds(1.0);
  ASSERT_TRUE(referee()->RoundRunning());
  ASSERT_EQ(fight()->ChooseSkillID(), SkillNotarize::Auto);
  log.Clear();
  Tap(std::string(kFight) + "Deck/NormalAttackButton");
  EXPECT_EQ(fight()->ChooseSkillID(), SkillNotarize::NormalAttack);
  // The same tap logs this line when the referee is waiting, as in the test above. Its absence
  // shows that the press stopped at the canvas and did not start a round.
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "选择了技能：NormalAttack"));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "技能选择完毕：开始战斗"));
}

TEST_F(Screen, ASkillCoolingDownShowsItsShareAndCannotBePressed) {
  StartFight();
  SkillButton* a = fight()->a.Get();
  ASSERT_NE(a, nullptr);
  // Two rounds left of four give a mask filled to 2 / 4 = 0.5.
  a->SetMaxCd(4);
  a->SetCD(2);
  EXPECT_FLOAT_EQ(a->cdMask->fillAmount(), 0.5f);
  EXPECT_EQ(a->cdText->text(), "2");
  EXPECT_TRUE(a->cdMask->gameObject().activeSelf());
  EXPECT_FALSE(Pressable(a));
  a->SetCD(0);
  EXPECT_TRUE(Pressable(a));
  EXPECT_FALSE(a->cdMask->gameObject().activeSelf());
}

TEST_F(Screen, SkillButtonsFollowThePlayersSkillsAndTheirLiveCounters) {
  StartFight();
  Monster* unit = arena()->playerMonster.Get();
  ASSERT_NE(unit, nullptr);
  // The deck has three skill buttons whatever the unit carries: with two skills the first two must
  // be pressable and the third not.
  const std::size_t skills = std::min<std::size_t>(3, unit->skills.size());
  const std::array<SkillButton*, 3> views{fight()->a.Get(), fight()->b.Get(), fight()->c.Get()};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Every skill is ready at the start; buttons past the skills stay locked.
    EXPECT_EQ(Pressable(views[i]), i < skills);
  }
  if (skills == 0) return;
  // The counter is changed on the unit itself, and UpdataSkill then carries it to the button
  // without any time passing.
  unit->skills[0].SkillCD = 1;
  fight()->UpdataSkill();
  EXPECT_FALSE(Pressable(views[0]));
  EXPECT_EQ(views[0]->cdText->text(), "1");
}

TEST_F(Screen, SkillButtonsWearTheirNamesAndTheInfoMarkTellsWhatEachDoes) {
  StartFight();
  Monster* unit = arena()->playerMonster.Get();
  ASSERT_NE(unit, nullptr);
  // Two are needed because the B mark is tapped further down and compared with the second skill.
  ASSERT_GE(unit->skills.size(), 2u);
  const char* buttons[] = {"ASkillButton", "BSkillButton", "CSkillButton"};
  for (std::size_t i = 0; i < std::min<std::size_t>(3, unit->skills.size()); ++i) {
    SCOPED_TRACE(buttons[i]);
    EXPECT_FALSE(unit->skills[i].Name.empty());
    EXPECT_EQ(TextOf(std::string(kFight) + "Deck/" + buttons[i] + "/Key"), unit->skills[i].Name);
  }
  const std::string card = std::string(kFight) + "SkillInfo";
  EXPECT_FALSE(Shown(card));
  const SkillNotarize before = fight()->ChooseSkillID();
  Tap(std::string(kFight) + "Deck/ASkillButton/InfoButton");
  ASSERT_TRUE(Shown(card));
  const SkillData& skill = unit->skills[0];
  EXPECT_EQ(TextOf(card + "/InfoName"), skill.Name);
  EXPECT_EQ(TextOf(card + "/InfoDetail"), skill.Description);
  // The full cool-down comes from the unit's record; SkillCD in the unit's own list is the live
  // counter, which is 0 when the skill is ready.
  const int32_t cd = unit->thisMonsterData->skills[0].SkillCD;
  const int32_t damage = cfg().GetSkillDamage(skill.SkillID, skill.SkillLevel, unit->AttackNum);
  EXPECT_THAT(TextOf(card + "/InfoStats"), ::testing::HasSubstr("伤害 " + std::to_string(damage)));
  EXPECT_THAT(TextOf(card + "/InfoStats"),
              ::testing::HasSubstr(cd > 0 ? "冷却 " + std::to_string(cd) + "回合" : std::string("无冷却")));
  // Asking about a skill does not fire it.
  EXPECT_EQ(fight()->ChooseSkillID(), before);
  // The same mark again puts the card away; another mark shows its own skill, for a few seconds.
  Tap(std::string(kFight) + "Deck/ASkillButton/InfoButton");
  EXPECT_FALSE(Shown(card));
  Tap(std::string(kFight) + "Deck/BSkillButton/InfoButton");
  ASSERT_TRUE(Shown(card));
  EXPECT_EQ(TextOf(card + "/InfoName"), unit->skills[1].Name);
  // The extra 0.1 s takes the clock past the moment the card is due to close.
  Seconds(FightCanvas::InfoSeconds + 0.1);
  EXPECT_FALSE(Shown(card));
}

TEST_F(Screen, SkipWorksOncePerFight) {
  StartFight();
  Tap(std::string(kFight) + "SkipButton");
  EXPECT_FALSE(Pressable(fight()->skipBtn.Get()));
  // The result is polled every 0.5 s for at most 30 s; the replay button below sits on that panel,
  // so it must be up first.
  ASSERT_TRUE(PlayToResult(30));
  // A replay is a new fight: skip is back.
  Tap(std::string(kResult) + "ReStartGroup/ReStartButton");
  EXPECT_TRUE(Pressable(fight()->skipBtn.Get()));
}

TEST_F(Screen, TheSettingsLeaveButtonLeavesTheFight) {
  StartFight();
  // The speed is raised first so that the 1 expected at the end proves a reset and not a speed
  // that never changed.
  Tap(std::string(kFight) + "SpeedButton");
  ASSERT_EQ(engine::Time::timeScale(), 2.0f);
  Tap(std::string(kFight) + "SettingButton");
  ASSERT_TRUE(Shown("OverCanvas/PlayerInfoPanel"));
  Tap("OverCanvas/PlayerInfoPanel/Panel/ExitFightButton");
  EXPECT_FALSE(fight()->gameObject().activeSelf());
  // The arena handle is empty once the fight is left, so arena() has nothing to give until another
  // fight is entered.
  EXPECT_FALSE(fight()->actor);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Back on the detail, refreshed: the enter button can be pressed again.
  EXPECT_TRUE(detail()->gameObject().activeSelf());
  EXPECT_TRUE(Pressable(detail()->changeBtn.Get()));
}

}  // namespace
}  // namespace fight_test
