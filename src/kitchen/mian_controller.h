// The main screen's tab bar: five toggles switch between the kitchen ("Main"), equipment
// ("Two"), the challenge menu ("A", the Shop screen where ingredients are won), amusement ("B")
// and family ("C"). Each screen is a panel with a canvas of its own; the chosen one comes to the
// front. Only the kitchen and the challenge menu are open; the others answer with a tip.
#pragma once

#include <cstdint>
#include <string>

#include "platform/animator.h"
#include "platform/fields.h"
#include "ui/base_panel.h"

class BaseToggle;
class MainClickAnimation;

class MianController : public BasePanel {
 public:
  enum class SceneTtpe : int32_t { Main = 0, Equip = 1, Shop = 2, Amusement = 3, Family = 4 };

  static void Describe(engine::FieldList<MianController>& f);
  std::string_view TypeName() const override { return "MianController"; }

  // The five screens (MainScene is the kitchen panel); set in the scene.
  engine::Ref<BasePanel> MainScene, TwoScene, AScene, BScene, CScene;
  // Its children after the first are hidden at each switch.
  engine::Ref<engine::GameObject> Table;
  // The cook figure, shown only with the kitchen.
  engine::Ref<MainClickAnimation> clickAnim;
  // The five tabs, bound by name.
  engine::Ref<BaseToggle> Main, Equip, Shop, Amusement, Family;

  // Binds the tabs and leaves only the kitchen's canvases enabled.
  void Init() override;
  void SetCanvas();
  // "Selected" or "Normal" on the tab's animation controller.
  void MainControllerChange(engine::Animator* ani, bool value);
  void SetTableGOActive();
  // Plays "ShiftEnum" and flips the tab of that screen.
  void OpenScene(SceneTtpe type);

  void InitFunc() {}
  void BindFunc() {}
  void ProgressOnComplete(int32_t) {}

 protected:
  void FindChild() override;
  void ButtonBindAction(const std::string&, BaseButton*) override {}
  void ToggleBindAction(const std::string& name, BaseToggle* tog);
  void InitToggleEnable(const std::string& name, BaseToggle* tog, int32_t level);

 private:
  void MainChange(bool value);
  void TwoChange(bool value);
  void AChange(bool value);
  void BChange(bool value);
  void CChange(bool value);
  static void NotOpenTip();
};

std::string EnumName(MianController::SceneTtpe type);
