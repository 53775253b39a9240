// The game's bars: `Progess` draws a fill and an optional label, `ProgressParent` keeps an
// integer value and maximum over one and raises its completion list when the bar runs full (or,
// in flip mode, runs empty), and `ProgessPro` is a bar of separate cells.
#pragma once

#include <string>
#include <vector>

#include "platform/action.h"
#include "platform/fields.h"
#include "platform/ui.h"
#include "platform/ui_layout.h"

class BaseText;

class Progess : public engine::Component {
 public:
  static void Describe(engine::FieldList<Progess>& f) { f.Field("prog", &Progess::prog); }
  std::string_view TypeName() const override { return "Progess"; }

  // The fill image; the bar's own image when unset.
  engine::Ref<engine::Image> prog;
  // The label: the bar's own BaseText, added when missing.
  BaseText* tmp();

  // Draws `Progress` (the image keeps fills within 0..1) and remembers it.
  void SetProgress(float Progress);
  // Draws `newProgress` without remembering it.
  void SetProgress(float oldProgress, float newProgress);
  // The fraction last given to SetProgress(Progress), also written to the log.
  float GetProgress();
  void SetText(const std::string& text);
  void SetColor(engine::Color color);

 private:
  engine::Ref<BaseText> tmp_;
  float progress = 0;
  engine::Image* Fill();
};

class ProgressParent : public engine::Component {
 public:
  static void Describe(engine::FieldList<ProgressParent>& f) {
    f.Field("Value", &ProgressParent::Value)
        .Field("MaxValue", &ProgressParent::MaxValue)
        .Field("progess", &ProgressParent::progess);
  }
  std::string_view TypeName() const override { return "ProgressParent"; }

  int Value = 0;
  int MaxValue = 100;
  // Raised with MaxValue when the bar completes.
  engine::Action<int> onComplete;
  engine::Ref<Progess> progess;

  // A flip bar starts full (`value` ignored); the label reads "Value/MaxValue" when `setText`.
  void SetProgress(int value, int maxValue, bool Filp, bool setText);
  // One step: adds `value` (takes it off in flip mode); a full (or empty) bar resets to 0 (or 1)
  // and raises the completion list.
  void AddProgress(int value, bool Filp);
  void Complete();
  void onCompleteCreal() { onComplete.Clear(); }
  void onCompleteFunAdd(engine::Callback<int> callback) { onComplete.Add(std::move(callback)); }
  void onCompleteFunRemove(const engine::Callback<int>& callback) { onComplete.Remove(callback); }

 private:
  void Draw(float fraction);
  void Label(const std::string& text);
};

class ProgessPro : public engine::Component {
 public:
  static void Describe(engine::FieldList<ProgessPro>& f) { f.Field("prog", &ProgessPro::prog); }
  std::string_view TypeName() const override { return "ProgessPro"; }

  // The cell template.
  engine::Ref<engine::Image> prog;
  engine::LayoutGroup* layoutGroup();
  const std::vector<engine::Ref<engine::Image>>& cells() const { return images; }

  // Makes `value` transparent copies of the template under the bar and hides the template.
  void SetMaxValue(int value);
  // Lights the first `Value` cells.
  void SetValue(int Value);

 private:
  engine::Ref<engine::LayoutGroup> layoutGroup_;
  int count = 0;
  std::vector<engine::Ref<engine::Image>> images;
};
