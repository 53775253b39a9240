// The result panel of a fight, opened on the overlay layer by the fight screen: the victory or
// defeat part, the won food pieces or the unlocked dish, and the ways on (replay, next level, back).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/design_types.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "ui/base_panel.h"
#include "ui/food_icon.h"

class ActorParent;
class BaseButton;
class BaseText;
class FightCanvas;
class FigthManager;
class StarsParent;

class ChangeOverPanel : public BasePanel {
 public:
  static void Describe(engine::FieldList<ChangeOverPanel>& f);
  std::string_view TypeName() const override { return "ChangeOverPanel"; }

  engine::Ref<::FightCanvas> FightCanvas;
  engine::Ref<::ActorParent> ActorParent;
  engine::Ref<BaseButton> reStart, resStart;
  engine::Ref<engine::GameObject> game1;  // shown only after a won recipe level
  engine::Ref<engine::GameObject> victory, defeat;
  std::vector<FoodIcon> icons;
  engine::Ref<engine::GameObject> FoodItemParent;
  engine::Ref<StarsParent> stars;
  engine::Ref<BaseText> passExpGo, passGoldGo;

  // The fight screen's manager (absent without a fight screen).
  ::FigthManager* FigthManager() const;

  // Binds the panel, then finds the fight screen and an arena in the scene.
  void Init() override;
  void PanelSet(bool isVictory, int32_t UnLockID);
  void PanelSet(bool isVictory, const std::vector<AwardFood>& data);
  void ShowEnumFood(int32_t EnumID);
  void ShowFoods(const std::vector<AwardFood>& data);
  void EnableStar(int32_t star);
  void SetPassAward(int32_t passGold, int32_t passExp);

  void ReStart();
  void Back();
  void NextLevel();
  void Triple();
  void ExitPanel();

 protected:
  void FindChild() override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;
  void TextSetString(const std::string& name, BaseText* btx) override;

 private:
  void ShowOutcome(bool isVictory);
  void DestroyPanel();
};
