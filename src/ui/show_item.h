// The reward grid of the challenge selection: one cell per reward, each its picture, amount and
// a frame by rarity. Cells are fresh copies of a template cell, rebuilt on every fill.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

class ShowItem : public engine::Component {
 public:
  struct AwardData {
    enum class AwardLevel : int32_t { normal = 0, greater = 1, excellent = 2, epic = 3, legend = 4 };
    struct Item {
      std::shared_ptr<const engine::Sprite> sprite;
      int32_t num = 0;
      AwardLevel level = AwardLevel::normal;
    };
    std::vector<Item> Items;
  };

  static void Describe(engine::FieldList<ShowItem>& f) { f.Field("item", &ShowItem::item); }
  std::string_view TypeName() const override { return "ShowItem"; }

  // The template of one cell (set in the interface resources).
  engine::Ref<engine::GameObject> item;
  // The cells made so far.
  std::vector<engine::Ref<engine::GameObject>> items;

  // False clears the cells; true leaves them.
  void Init(bool isOpen);
  // Rebuilds the cells for `data`, then hides the template.
  void Init(const AwardData& data);

 private:
  void Clear();
};

class ShowItem_Item : public engine::Component {
 public:
  static void Describe(engine::FieldList<ShowItem_Item>& f) {
    f.Field("Icon", &ShowItem_Item::Icon).Field("Num", &ShowItem_Item::Num).Field("bg", &ShowItem_Item::bg);
  }
  std::string_view TypeName() const override { return "ShowItem_Item"; }

  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Text> Num;
  engine::Ref<engine::Image> bg;

  void Init(const ShowItem::AwardData::Item& data);
};

std::string EnumName(ShowItem::AwardData::AwardLevel level);
