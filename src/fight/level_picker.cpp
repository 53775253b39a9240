/*
 * Keeps a snapping list of level cells in step with the caller's level numbers. Init stores the
 * callback, hooks the list once, rebuilds the cells when their count differs from the one asked
 * for, and selects the current level; OnEnter only reselects and opens or locks the list. A
 * selection travels back from the list through OnSelectionChanged to the stored callback.
 */
#include "fight/level_picker.h"

#include <vector>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/prefab.h"

int32_t Example02::CellCount() const {
  engine::ScrollSnapList* list = scrollView.Get();
  return list != nullptr ? list->cellCount() : 0;
}

void Example02::Init(int32_t nowLevel, int32_t maxLevel, std::function<void(int32_t)> onSelectionChange) {
  OnSelectionChange = std::move(onSelectionChange);
  engine::ScrollSnapList* list = scrollView.Get();
  if (list == nullptr) {
    engine::Log::Error(gameObject().name() + ": the level picker has no list");
    return;
  }
  // Init may run again on the same picker; a second Add would report each selection twice.
  if (!bound_) {
    bound_ = true;
    list->onSelect.Add(engine::Callback<int>::Bind(this, &Example02::OnSelectionChanged));
  }
  engine::RectTransform* content = list->content() != nullptr ? list->content() : &list->transform();
  // The cells are made once and kept: the detail opens many times with the same hundred levels.
  if (CellCount() != maxLevel) {
    // The template is spared because the new cells are copied from it.
    std::vector<engine::GameObject*> old;
    for (const auto& child : content->gameObject().children())
      if (child.get() != cellTemplate.Get()) old.push_back(child.get());
    for (engine::GameObject* cell : old) engine::Destroy(cell);
    engine::GameObject* look = cellTemplate.Get();
    for (int32_t i = 1; i <= maxLevel && look != nullptr; ++i) {
      engine::GameObject* cell = engine::Instantiate(*look, &content->gameObject());
      cell->name("Cell" + std::to_string(i));
      cell->SetActive(true);
      if (auto* text = cell->GetComponentInChildren<engine::Text>(true)) text->text(fmt::format("难度{0}", i));
    }
    if (look != nullptr) look->SetActive(false);
    list->Refresh();
  }
  // Levels count from 1, indexes from 0: level 3 is index 2, and OnSelectionChanged adds the 1
  // back.
  list->SelectIndex(nowLevel - 1);
}

void Example02::OnEnter(int32_t nowLevel, bool isOpen) {
  engine::ScrollSnapList* list = scrollView.Get();
  if (list == nullptr) return;
  list->interactable(isOpen);
  list->SelectIndex(nowLevel - 1);
}

void Example02::OnSelectionChanged(int index) {
  if (engine::Text* info = selectedItemInfo.Get()) info->text(fmt::format("Selected item info: index {0}", index));
  if (OnSelectionChange) OnSelectionChange(index + 1);
}
