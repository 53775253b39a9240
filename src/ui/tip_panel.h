// The floating tip: stands for 1 s, then rises 500 units and fades out over 1 s and closes.
#pragma once

#include <string>

#include "ui/base_panel.h"

class TipPanel : public BasePanel {
 public:
  std::string_view TypeName() const override { return "TipPanel"; }

  std::string tips;
  engine::Ref<BaseText> TipText;

  // Binds once, then on every opening: full alpha, the first child back in place, and the leave
  // animation after 1 s.
  void Init() override;
  void SetTips(const std::string& tip);

 protected:
  void TextSetString(const std::string& name, BaseText* btx) override;

 private:
  void Leave();
};
