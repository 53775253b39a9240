// The floating tip: stands for 1 s, then rises 500 units and fades out over 1 s and closes. A
// notice (a larger board on its own prefab) stands longer, or until it is closed.
#pragma once

#include <string>

#include "ui/base_panel.h"

class TipPanel : public BasePanel {
 public:
  std::string_view TypeName() const override { return "TipPanel"; }

  std::string tips;
  engine::Ref<BaseText> TipText;
  // Seconds the tip stands before it leaves; below zero it stands until Close().
  float standSeconds = 1.0f;

  // Binds once, then on every opening: full alpha, the first child back in place, and the leave
  // animation after `standSeconds`.
  void Init() override;
  void SetTips(const std::string& tip);
  // Leaves now (once, however often called).
  void Close();

 protected:
  void TextSetString(const std::string& name, BaseText* btx) override;

 private:
  bool leaving_ = false;
  void Leave();
};
