/*
 * Fills a reward grid by copying a template cell for each entry and letting the cell's
 * ShowItem_Item set picture, amount and frame. `items` remembers the copies, so the next fill or
 * Init(false) can destroy them.
 */
#include "ui/show_item.h"

#include "platform/log.h"
#include "platform/prefab.h"
#include "ui/img_manager.h"
#include "util/extension.h"

std::string EnumName(ShowItem::AwardData::AwardLevel level) {
  using L = ShowItem::AwardData::AwardLevel;
  switch (level) {
    case L::normal: return "normal";
    case L::greater: return "greater";
    case L::excellent: return "excellent";
    case L::epic: return "epic";
    case L::legend: return "legend";
  }
  return std::to_string(static_cast<int32_t>(level));
}

void ShowItem::Clear() {
  for (const auto& cell : items)
    if (engine::GameObject* go = cell.Get()) engine::Destroy(go);
  items.clear();
}

void ShowItem::Init(bool isOpen) {
  if (!isOpen) Clear();
}

void ShowItem::Init(const AwardData& data) {
  engine::Log::Info("Show New Award");
  // Done before the template check, so a grid without a template ends up empty and shows no old
  // rewards.
  Clear();
  engine::GameObject* templ = item.Get();
  if (templ == nullptr) {
    engine::Log::Error(gameObject().name() + ": the reward grid has no cell template");
    return;
  }
  for (const auto& entry : data.Items) {
    engine::GameObject* cell = engine::Instantiate(*templ, &gameObject());
    if (cell == nullptr) continue;
    // The template is hidden after each fill, so a copy is switched on explicitly.
    cell->SetActive(true);
    cell->SetParent(&gameObject(), false);
    Extension::ResetTransform(cell->transform());
    // Recorded before the filler is looked up, so a cell lacking ShowItem_Item is still destroyed
    // by Clear.
    items.emplace_back(cell);
    if (auto* filler = cell->GetComponent<ShowItem_Item>()) filler->Init(entry);
  }
  templ->SetActive(false);
}

void ShowItem_Item::Init(const ShowItem::AwardData::Item& data) {
  if (engine::Image* icon = Icon.Get()) icon->sprite(data.sprite);
  if (engine::Text* num = Num.Get()) num->text(std::to_string(data.num));
  if (engine::Image* frame = bg.Get()) {
    if (ImgManager* images = ImgManager::Shared()) frame->sprite(images->GetLevelSprite(data.level));
  }
}
