// The pop-up shown while the kitchen waits for the family to order: a message and its close
// buttons. Opened without a call to Init, so it binds itself when it first starts.
#pragma once

#include "ui/base_panel.h"

class WiatFamilyPanel : public BasePanel {
 public:
  std::string_view TypeName() const override { return "WiatFamilyPanel"; }

 protected:
  void Start() override {
    if (!IsInit()) Init();
  }
};
