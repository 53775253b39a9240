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

  static constexpr std::string_view KitchenTabPath = "PanelCanvas/MianController/Tabs/MainToggle";
  static constexpr float PairOffset = 130;  // of each button of a pair from the middle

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
  // A recipe win's ingredients, in the slots after the dish's.
  void ShowFoodsBesideDish(const std::vector<AwardFood>& data);
  // One prize in one slot of the row: its picture and count, remembered in `icons`.
  void ShowFoodInSlot(engine::GameObject& slot, const AwardFood& food);
  void EnableStar(int32_t star);
  void SetPassAward(int32_t passGold, int32_t passExp);

  // Stars for the health the player's unit has left: two thirds or more 3, a third or more 2, less 1.
  static int32_t StarsForHealth(int32_t heath, int32_t maxHeath);
  // The star row and its note for the health left after a victory.
  void ShowHealthStars(int32_t heath, int32_t maxHeath);

  void ReStart();
  void Back();
  // Out of the fight and the level detail, onto the kitchen tab.
  void ToKitchen();
  void NextLevel();
  void Triple();
  void ExitPanel();

 protected:
  void FindChild() override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;
  void TextSetString(const std::string& name, BaseText* btx) override;

 private:
  void ShowOutcome(bool isVictory);
  // The buttons of the victory row sit centred on the ones shown.
  void CentreButtonRows();
  void DestroyPanel();
};
