// A skill button of the fight screen: a BaseButton with a cool-down mask filled by the turns
// still to wait and the number of those turns.
#pragma once

#include <cstdint>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "ui/base_button.h"

class SkillButton : public BaseButton {
 public:
  static void Describe(engine::FieldList<SkillButton>& f) {
    DescribeButton(f);
    f.Field("cdMask", &SkillButton::cdMask).Field("cdText", &SkillButton::cdText).Field("maxCd", &SkillButton::maxCd);
  }
  std::string_view TypeName() const override { return "SkillButton"; }

  SkillButton();

  engine::Ref<engine::Image> cdMask;  // filled by the remaining share of the cool-down
  engine::Ref<engine::Text> cdText;   // the remaining turns
  int32_t maxCd = 0;                  // the design cool-down

  void SetMaxCd(int32_t value);
  void SetCD(int32_t cd);
  // Not pressable, mask and number shown.
  void Lock();
  // Pressable, mask and number hidden.
  void UnLock();

 private:
  void ShowMask(bool show);
};
