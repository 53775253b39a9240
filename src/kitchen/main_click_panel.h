// The kitchen screen: the big tap button over the ingredient at the board, the cutting bar, the
// cook, the plate and the basket. Taps (and the timed automatic taps) take points off the bar;
// an empty bar is a finished piece, which pays experience and moves the dish queue on.
//
// Cooking states: Cutting (taps and automatic taps), Paused (a face or a guest's reaction),
// Waiting for a dish, Out of ingredients.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/design_types.h"
#include "kitchen/main_click_animation.h"
#include "platform/action.h"
#include "platform/fields.h"
#include "platform/particles.h"
#include "platform/sequence.h"
#include "platform/transform.h"
#include "ui/base_panel.h"

class BaseButton;
class Content;
class EnumPanel;
class GusetParent;
class ProgressParent;

class MainClickPanel : public BasePanel {
 public:
  static void Describe(engine::FieldList<MainClickPanel>& f) {
    f.Field("OnCompletePos", &MainClickPanel::OnCompletePos)
        .Field("foodCutPS", &MainClickPanel::foodCutPS)
        .Field("foodCutPS2", &MainClickPanel::foodCutPS2)
        .Field("cutFood", &MainClickPanel::cutFood)
        .Field("OnFoodComplete_Text", &MainClickPanel::OnFoodComplete_Text)
        .Field("OnEnumComplete_Text", &MainClickPanel::OnEnumComplete_Text);
  }
  std::string_view TypeName() const override { return "MainClickPanel"; }

  static constexpr std::string_view MianClick_Animation = "MianClick_Animation";
  static constexpr std::string_view Progress_Parent = "Progress_Parent";
  static constexpr std::string_view OnClick_Pos = "OnClick_Pos";
  static constexpr std::string_view OnComplete_Pos = "OnComplete_Pos";
  static constexpr std::string_view enumPanelName = "Enum_Panel";
  static constexpr std::string_view gusetParentName = "GuestParent";
  static constexpr std::string_view UpPanel_Button = "UpPanel";
  static constexpr std::string_view MianClick_Button = "MianClick";
  static constexpr std::string_view Switch_Button = "Switch";
  static constexpr std::string_view BuyFood_Button = "BuyFood";
  static constexpr std::string_view WiatFamily_Button = "WiatFamily";

  // The tap parameters in force (see MainClickPanelData).
  float clickWithTime = 1.0f;
  int32_t clickValue = 0;
  int32_t clickMaxValue = 101;
  int32_t clickCritRate = 10;
  int32_t clickCritNum = 150;
  int32_t clickHitNum = 10;

  engine::Ref<MainClickAnimation> mainClick;
  engine::Ref<BaseButton> mainClickBtn;
  engine::Ref<ProgressParent> progressParent;
  engine::Ref<engine::GameObject> OnClickPos;
  engine::Ref<engine::GameObject> OnCompletePos;
  engine::Ref<EnumPanel> enumPanel;
  engine::Ref<GusetParent> gusetParent;
  engine::Ref<engine::ParticleSystem> foodCutPS;
  engine::Ref<engine::ParticleSystem> foodCutPS2;
  std::string OnFoodComplete_Text = "下一个食材";
  std::string OnEnumComplete_Text = "下一个菜品";
  engine::Ref<Content> basket;
  engine::Ref<Content> plate;
  engine::Ref<BaseButton> buyFood;
  engine::Ref<BaseButton> WiatFamily;
  engine::Ref<engine::GameObject> cutFood;
  // Cooking is on: automatic taps keep running.
  bool CookingIE = false;

  // The automatic tap sequence last started; cleared by both StopCooking.
  const engine::SequenceHandle& ie() const { return ie_; }
  bool IsCookIng() const { return ie_.Valid(); }
  bool IsActivate() const;
  // The cut-chip emitter's drawing settings (absent without the emitter).
  engine::ParticleSystem::RendererModule* foodCutRenderer() const;

  // Binds the panel, then the dish queue and the guests (which order the first dishes).
  void Init() override;
  void ContentFuncBind(engine::GameObject& item, Content* content);

  // Takes every non-zero field of the record; writes the six values to the log.
  void StartSet(const MainClickPanelData& mainClickPanelData);

  void StartCooking();
  // To "waiting for a dish" (the family has ordered nothing).
  void StopCooking(const std::string& type);
  // To "out of ingredients".
  void StopCooking();
  void PusumCooking();
  void ContinueCooking();
  // Starts cooking again after a stop, taking a piece from the bag, when the bag has one.
  void TryContinueCooking();
  void StartClick();

  // The bar's completion chain for the current dish: experience, refill, then `action`.
  void OverBindFunc(std::function<void(int32_t)> action);
  void ProgressOnComplete(int32_t num);
  // The automatic tap: every 100 / time seconds while cooking is on.
  engine::Sequence MainClickWithTime(engine::Ref<BaseButton> btn, float time);
  void PlayAnim(MainClickAnimation::anim anim);

  // One tap of the button (what its click runs).
  void OnTap();
  // The points of one tap and whether it was critical.
  int32_t TapValue(bool& crit) const;

  void OpenFuncBind(const std::string&, BaseButton*) {}
  void CloseFuncBind(const std::string&, BaseButton*) {}

 protected:
  void FindChild() override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;
  void OnDestroy() override;

 private:
  engine::SequenceHandle ie_;
  int nextAction_ = 0;   // the key of the chain's last link
  bool paused_ = false;  // a face plays: the knife shows, greyed, and cuts nothing
  void CutOnce(bool byHand);
  void SetTapButton(bool shown);
  void ShadeKnife(bool waiting);
};
