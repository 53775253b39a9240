// The interface side of moving between scenes: the loading bar (`LoadPanel`) and the button that
// opens a scene by build index with a background load held back until it is ready
// (`ChangeSceneButton`).
#pragma once

#include <memory>

#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "ui/base_button.h"
#include "ui/progress.h"

// When enabled: the time scale back to 1, the bar from 0 to 100.0% over 2 s (the tweens' default
// easing), then the panel's object goes.
class LoadPanel final : public engine::Component {
 public:
  static void Describe(engine::FieldList<LoadPanel>& f) { f.Field("progress", &LoadPanel::progress); }
  std::string_view TypeName() const override { return "LoadPanel"; }

  engine::Ref<Progess> progress;

  // The bar's label for a value of 0..100: one decimal and "%".
  static std::string Label(float value);

 protected:
  void OnEnable() override;

 private:
  engine::Sequence Run();
};

class ChangeSceneButton final : public BaseButton {
 public:
  static void Describe(engine::FieldList<ChangeSceneButton>& f) {
    DescribeButton(f);
    f.Field("sceneNum", &ChangeSceneButton::sceneNum);
  }
  std::string_view TypeName() const override { return "ChangeSceneButton"; }

  int sceneNum = 0;

  void OpenSecen();
  // The load under way, if any (for tests and the loading bar of whoever shows it).
  const std::shared_ptr<engine::AsyncOperation>& operation() const { return operation_; }

 protected:
  void BindAction() override;

 private:
  std::shared_ptr<engine::AsyncOperation> operation_;
  engine::Sequence Open();
};
