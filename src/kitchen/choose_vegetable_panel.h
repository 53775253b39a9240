// The ingredient-grade pop-up: four buttons A to D set how many points one piece takes in the
// kitchen (grade × 100) until the dish queue moves on to another ingredient.
#pragma once

#include <cstdint>
#include <string>

#include "platform/animator.h"
#include "ui/base_panel.h"

class ChooseVegetablePanel : public BasePanel {
 public:
  std::string_view TypeName() const override { return "ChooseVegetablePanel"; }

 protected:
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;

 private:
  void Choose(int32_t grade);
};

// A panel without behaviour of its own; `mainClick` is wired in the scene and not used.
class MainClickAnimation;
class VegetablePanel : public BasePanel {
 public:
  static void Describe(engine::FieldList<VegetablePanel>& f);
  std::string_view TypeName() const override { return "VegetablePanel"; }

  engine::Ref<MainClickAnimation> mainClick;

 protected:
  void FindChild() override { BasePanel::FindChild(); }
};

// A collapsible section on an object with a BaseToggle: the toggle turns the arrow `thisImage`
// half a turn and folds `ChildGo` away.
class ContentToggle : public engine::Component {
 public:
  static void Describe(engine::FieldList<ContentToggle>& f) {
    f.Field("ChildGo", &ContentToggle::ChildGo).Field("thisImage", &ContentToggle::thisImage);
  }
  std::string_view TypeName() const override { return "ContentToggle"; }

  engine::Ref<engine::GameObject> ChildGo;
  engine::Ref<engine::Image> thisImage;

  // On: the arrow at 180° and the section folded (scale 0); off: arrow at 0°, unfolded. 0.5 s.
  void OnChange(engine::Animator* animator, bool value);

 protected:
  void Start() override;
};
