// The challenge menu on the navigation's challenge tab: five entries (A ingredient ladder,
// B recipe ladder, C-E not open yet) and the level detail opened from them.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/ui.h"
#include "ui/base_panel.h"

class ChangeChooseItem;
class NormalChange;

class ChangePanel : public BasePanel {
 public:
  static void Describe(engine::FieldList<ChangePanel>& f);
  std::string_view TypeName() const override { return "ChangePanel"; }

  engine::Ref<NormalChange> normalChange;
  engine::Ref<ChangeChooseItem> A, B, C, D, E;

  // Binds the menu, then the level detail. Run once by the game manager.
  void Init() override;
  // Rebuilds the five entries from the player record and takes input again.
  void UpData() override;
  // Takes input again (the level detail was left).
  void OnEnter();
  // Whether the menu takes taps.
  engine::CanvasGroup* Canvas();

  void AChangeClickFunc();
  void BChangeClickFunc();
  void CChangeClickFunc();
  void DChangeClickFunc();
  void EChangeClickFunc();

 protected:
  void FindChild() override;
  void OnDestroy() override;

 private:
  void ChangeBindFunc(const std::string& name, ChangeChooseItem* item);
  void OpenDetail(const std::string& letter);
  void KnifeLevelChanged();
  void GatherLevelChanged();
};
