// The main screen's online gold button ("MainUI/Mid/Right/OffLineGold_Button"): its number follows
// the unclaimed online gold and a press claims it. It shows only while there is gold to claim.
#pragma once

#include <cstdint>

#include "platform/fields.h"
#include "platform/object.h"

class BaseButton;
class BaseText;
class GameManager;

class GetLineGold final : public engine::Component {
 public:
  static void Describe(engine::FieldList<GetLineGold>&) {}
  std::string_view TypeName() const override { return "GetLineGold"; }

  engine::Ref<BaseButton> button;
  engine::Ref<BaseText> text;  // the label of the child "GoldNumText"

  void UpdateGold(int32_t num);
  void Claim();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<GameManager> registeredOn_;
};
