// One entry of the challenge menu: open entries show their title, "关卡N" and a shine on the
// art; closed ones are greyed out and read "暂未开放".
#pragma once

#include <cstdint>
#include <string>

#include "core/change_item_data.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

class BaseText;

class ChangeChooseItem : public engine::Component {
 public:
  static void Describe(engine::FieldList<ChangeChooseItem>& f);
  std::string_view TypeName() const override { return "ChangeChooseItem"; }

  static constexpr float ShineWidth = 0.05f;
  static constexpr float ShineDelay = 5;  // seconds between sweeps, give or take one

  engine::Ref<engine::Image> ChangeBG;
  engine::Ref<engine::Image> DetailBG;
  engine::Ref<BaseText> DetailText;
  engine::Ref<BaseText> TitleText;

  void Init(const ChangeItemData& data);
  void SetOpen(bool open, const std::string& detileText, int32_t level, const std::string& title);
};
