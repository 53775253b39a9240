// The fight screen: for every fight a fresh copy of the arena, a new fight manager, the action
// buttons with their cool-downs, auto play, skip and the speed setting. It also runs the fight's
// timed sequences, so stopping its sequences stops the fight.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/change_item_data.h"
#include "core/save_data.h"
#include "fight/monster.h"
#include "platform/action.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "ui/base_panel.h"

class ActorParent;
class BaseButton;
class BaseText;
class FigthManager;
class SkillButton;

// Whether the design tables give a fight of this type and level any monster (false before they load).
bool ChangeHasMonsters(ChangeType type, int32_t level);

class FightCanvas : public BasePanel {
 public:
  static void Describe(engine::FieldList<FightCanvas>& f);
  std::string_view TypeName() const override { return "FightCanvas"; }

  static constexpr std::string_view SettingString = "Setting";
  static constexpr std::string_view SpeedString = "Speed";
  static constexpr std::string_view SkipString = "Skip";
  static constexpr std::string_view LevelString = "Level";
  static constexpr std::string_view BasedString = "Based";
  static constexpr std::string_view AutoString = "Auto";
  static constexpr std::string_view SpeedKey = "GameSpeed";
  // Seconds after set-up before the delayed start and before auto play switches on.
  static constexpr float StartDelay = 2.5f;
  static constexpr float AutoDelay = 1;
  // The cue for an action tap that cannot act now, and how dim the action row is then.
  static constexpr std::string_view AutoOnTip = "自动战斗中，关掉自动就能自己出招";
  static constexpr std::string_view WaitTurnTip = "还没轮到你，请稍候";
  static constexpr float DimAlpha = 0.45f;
  static constexpr double InfoSeconds = 4;  // how long a skill's card stays up

  FightCanvas();
  ~FightCanvas() override;

  engine::Ref<BaseText> speedText;
  engine::Ref<BaseText> skipText;
  engine::Ref<BaseText> levelText;
  engine::Ref<BaseText> basedText;
  engine::Ref<BaseButton> normalAttack, ASkill, BSkill, CSkill;
  engine::Ref<ActorParent> actorParent;  // the arena template
  std::unique_ptr<::FigthManager> figthManager;
  std::shared_ptr<ChangeItemData> changeItemData;  // the level being played
  engine::Ref<BaseButton> autoBtn, skipBtn;
  engine::Ref<SkillButton> a, b, c;
  engine::Ref<ActorParent> actor;  // this fight's copy of the arena
  // While it holds an entry, an action button press goes on to the manager.
  engine::Action<> ChooseSkill;
  std::function<void()> OnExit;

  Monster::SkillNotarize ChooseSkillID() const { return chooseSkillID_; }
  bool ChooseSkillEnabled() const { return !ChooseSkill.Empty(); }
  // True while the action row is lit: a tap on it acts now.
  bool TurnShown() const;
  std::string_view NotYourTurnTip() const;
  // The stored speed ("GameSpeed": 1, 2 or 3, where 3 plays at 2.5x).
  SaveData& Speed();

  bool Init(std::shared_ptr<ChangeItemData> data);
  using BasePanel::Init;
  void DataInit();
  void UpData() override;
  void UpdataSkill();
  // The card of skill `index` (0 for A) of the player's unit: name, what it does, damage, cool-down.
  void ShowSkillInfo(std::size_t index);
  // Puts the card away: any card for 0, else only the one shown as number `shown`.
  void HideSkillInfo(uint64_t shown);
  // "伤害 45（攻击力的150%）   冷却 3回合" for the unit's skill `index`.
  static std::string SkillStats(const Monster& unit, std::size_t index);
  void SkillFuncBind(Monster* data);
  void PlayerDataSetUI(Monster* player) { SkillFuncBind(player); }
  void SkillRemove();

  void NormalAttackFunc();
  void ASkillFunc();
  void BSkillFunc();
  void CSkillFunc();

  void ChangeSkillFunc();
  void FightFunc();
  void ChooseSkillFunc();
  void NewMethod(int32_t based);

  void AutoToggle();
  void AutoFunc();
  void OffAuto();
  void SkipFunc();
  void GameSpeed();
  void StartGameSpeed();
  void StartFunc();
  void SettingFunc();

  void Exit();
  void ReStart();
  bool NextLevel();
  void Victory();
  void Defeat();
  void ExitActionAdd(std::function<void()> value) { OnExit = std::move(value); }

  // The time scale a stored speed plays at.
  static float TimeScaleOf(int32_t speed) { return speed == 3 ? 2.5f : static_cast<float>(speed); }
  // The speed label: "1×", "2×", "2.5×".
  static std::string SpeedLabel(int32_t speed);

 protected:
  void TextSetString(const std::string& name, BaseText* btx) override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;
  void OnDisable() override;

 private:
  Monster::SkillNotarize chooseSkillID_{};
  std::unique_ptr<SaveData> _Speed;
  uint64_t fightSerial_ = 0;
  bool playerChose_ = false;          // the player tapped auto or an action before auto play came on
  bool scheduledPress_ = false;       // the toggle press in progress is the scheduled one
  std::size_t shownInfo_ = 0;         // the skill whose card is up
  uint64_t infoSerial_ = 0;           // counts the cards shown, so an old timer leaves a newer card alone
  void ShowTurn(bool playersChoice);  // counts set-ups, so that a unit knows whether its fight is still on
  void Choose(Monster::SkillNotarize id);
  void DestroyActor();
  void SetAutoLook(bool on);
  bool AutoLookOn() const;
};
