/*
 * Applies a grade picked by button, and folds a section by toggle; the two parts do not depend on
 * each other. ButtonBindAction ties a lettered button to Choose, which hands the grade's number to
 * GameManager and closes the panel. ContentToggle subscribes OnChange to its toggle in Start, and
 * OnChange runs the arrow and the scale tween side by side.
 */
#include "kitchen/choose_vegetable_panel.h"

#include "config/design_types.h"
#include "core/game_manager.h"
#include "kitchen/main_click_animation.h"
#include "platform/tween.h"
#include "ui/base_button.h"
#include "ui/base_toggle.h"
#include "util/delay_action.h"

void ChooseVegetablePanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (btn == nullptr) return;
  // Only the first letter counts, so no other button of this panel may start with A to D.
  struct Grade {
    char letter;
    VegetableType type;
  };
  static constexpr Grade kGrades[] = {
      {'A', VegetableType::A}, {'B', VegetableType::B}, {'C', VegetableType::C}, {'D', VegetableType::D}};
  for (const Grade& grade : kGrades) {
    if (name.empty() || name.front() != grade.letter) continue;
    const int32_t value = static_cast<int32_t>(grade.type);
    // Indexing by value - 1 needs the enum to number A to D as 1 to 4, in the table's order. The
    // table is static, so the key's address outlives this call.
    btn->OnClickAdd(engine::Callback<>::Keyed(
        &kGrades[value - 1], [this, value] { Choose(value); }, this));
  }
}

void ChooseVegetablePanel::Choose(int32_t grade) {
  GameManager::Instance()->ChangeChooseVegetable(grade);
  PushPanel();
}

void VegetablePanel::Describe(engine::FieldList<VegetablePanel>& f) {
  f.Field("mainClick", &VegetablePanel::mainClick);
}

void ContentToggle::Start() {
  if (BaseToggle* toggle = GetComponent<BaseToggle>())
    toggle->ToggleActionAdd(engine::Callback<engine::Animator*, bool>::Bind(this, &ContentToggle::OnChange));
  // Whatever the toggle says, the section opens unfolded a second after start.
  StartSequence(Marrowfield::DelayAction::DelayFunc(1.0f, [this] { OnChange(nullptr, false); }));
}

void ContentToggle::OnChange(engine::Animator*, bool value) {
  // Either reference may be unset; the other one still moves.
  if (engine::Image* arrow = thisImage.Get())
    engine::DOLocalRotate(arrow->transform(), {0.0f, 0.0f, value ? 180.0f : 0.0f}, 0.5f);
  if (engine::GameObject* child = ChildGo.Get()) engine::DOScale(child->transform(), value ? 0.0f : 1.0f, 0.5f);
}
