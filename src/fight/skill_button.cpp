/*
 * Shows a skill's cool-down on its button: SetMaxCd sets the full length, and SetCD locks or
 * unlocks the button and draws the turns left.
 */
#include "fight/skill_button.h"

#include <string>

#include "fight/button_state.h"

SkillButton::SkillButton() {
  _depensOnInteactability = true;
  _animationDurationIn = 0.05f;
  _animationDurationOut = 0.15f;
  _toScaleIn = 0.9f;
  _amplitude = 1;
  EnableClickConnection = true;
  Audio = true;
}

void SkillButton::ShowMask(bool show) {
  if (engine::Image* mask = cdMask.Get()) mask->gameObject().SetActive(show);
  if (engine::Text* text = cdText.Get()) text->gameObject().SetActive(show);
}

void SkillButton::Lock() {
  SetPressable(this, false);
  ShowMask(true);
}

void SkillButton::UnLock() {
  SetPressable(this, true);
  ShowMask(false);
}

void SkillButton::SetMaxCd(int32_t value) {
  UnLock();
  maxCd = value;
}

void SkillButton::SetCD(int32_t cd) {
  if (cd > 0) {
    Lock();
  } else {
    UnLock();
  }
  // Without a design cool-down a waiting skill shows a full mask.
  float fill = cd > 0 ? 1.0f : 0.0f;
  // The mask covers the share still to wait: 3 turns left of 4 fill 0.75 of it. The casts matter,
  // as integer division would give 0 here.
  if (maxCd != 0) fill = static_cast<float>(cd) / static_cast<float>(maxCd);
  if (engine::Image* mask = cdMask.Get()) mask->fillAmount(fill);
  if (engine::Text* text = cdText.Get()) text->text(std::to_string(cd));
}
