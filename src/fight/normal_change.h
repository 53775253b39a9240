// The level detail of a challenge ladder: the level picker, the selected level's reward preview,
// previous/next buttons (ingredient ladder only) and the enter button that opens the fight.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/change_item_data.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "ui/base_panel.h"

class BaseButton;
class BaseText;
class ChangePanel;
class Example02;
class FightCanvas;
class ShowItem;

// The strip of difficulty marks under the detail's title; art only.
class ChangesParent : public engine::Component {
 public:
  std::string_view TypeName() const override { return "ChangesParent"; }
};

class NormalChange : public BasePanel {
 public:
  static void Describe(engine::FieldList<NormalChange>& f);
  std::string_view TypeName() const override { return "NormalChange"; }

  static constexpr std::string_view ChangeTitleString = "ChangeTitle";
  static constexpr std::string_view ChangeParentString = "ChangeParent";
  static constexpr std::string_view ChangeButtonString = "Change_";

  engine::Ref<ChangesParent> changesParent;
  engine::Ref<BaseText> ChangeTitle;
  engine::Ref<FightCanvas> fightCanvas;
  std::shared_ptr<ChangeItemData> changeItemData;  // the record shown; handed to the fight
  engine::Ref<engine::GameObject> last;
  engine::Ref<engine::GameObject> next;
  engine::Ref<ShowItem> showItem;
  engine::Ref<BaseButton> changeBtn;
  engine::Ref<::ChangePanel> ChangePanel;
  engine::Ref<Example02> scrollView;

  // Opens the detail on the record's level (one below when that level has no monsters).
  void StartSet(std::shared_ptr<ChangeItemData> data);
  // The picker's selection: a locked level disables the enter button, an open one becomes the
  // record's level and shows its reward.
  void OnScrollerChange(int32_t level);

  void LeaveFunc();
  void ChangeFunc();
  void PrevCellFunc();
  void NextCellFunc();

 protected:
  void OnEnable() override;
  void FindChild() override;
  void TextSetString(const std::string& name, BaseText* btx) override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;

 private:
  void SetChangeButton(bool open);
  void PopIn();
};
