// The award window: up to two rows, each the award's icon and "name +amount".
#pragma once

#include <cstdint>
#include <string>

#include "ui/base_panel.h"
#include "ui/panel.h"

class AwardPanel : public BasePanel {
 public:
  std::string_view TypeName() const override { return "AwardPanel"; }

  // Binds on first use, then fills the rows; an award of kind None hides its row.
  void SetAward(Panel::AwardType award, int32_t num, Panel::AwardType award2, int32_t num2);

  // What a row shows for an award.
  static std::string AwardText(Panel::AwardType award, int32_t num);
  static std::string AwardSpritePath(Panel::AwardType award);

 protected:
  void IconSetting(const std::string& name, engine::Image* icon) override;
  void TextSetString(const std::string& name, BaseText* btx) override;

 private:
  struct Row {
    engine::Ref<engine::Image> icon;
    engine::Ref<BaseText> text;
  };
  Row rows_[2];
  void Fill(int row, Panel::AwardType award, int32_t num);
  static int RowOf(const std::string& name);
};
