// The level picker of the level detail: a snapping list of cells "难度1" ... "难度N" built from a
// cell template, reporting the selected level (index + 1).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"

class Example02 : public engine::Component {
 public:
  static void Describe(engine::FieldList<Example02>& f) {
    f.Field("scrollView", &Example02::scrollView)
        .Field("cellTemplate", &Example02::cellTemplate)
        .Field("prevCellButton", &Example02::prevCellButton)
        .Field("nextCellButton", &Example02::nextCellButton)
        .Field("selectedItemInfo", &Example02::selectedItemInfo);
  }
  std::string_view TypeName() const override { return "Example02"; }

  engine::Ref<engine::ScrollSnapList> scrollView;
  // The look of one cell: copied once per level under the list's content; its text (the first in
  // it) reads the level.
  engine::Ref<engine::GameObject> cellTemplate;
  engine::Ref<engine::GameObject> prevCellButton;
  engine::Ref<engine::GameObject> nextCellButton;
  engine::Ref<engine::Text> selectedItemInfo;
  std::function<void(int32_t)> OnSelectionChange;

  // Builds `maxLevel` cells (once; a later call with another count rebuilds them), selects
  // `nowLevel` and keeps the callback.
  void Init(int32_t nowLevel, int32_t maxLevel, std::function<void(int32_t)> onSelectionChange);
  // Selects `nowLevel`; the list takes swipes and taps only when `isOpen`.
  void OnEnter(int32_t nowLevel, bool isOpen);
  void OnSelectionChanged(int index);

  int32_t CellCount() const;

 private:
  bool bound_ = false;
};
