// The out-of-ingredients pop-up: it names the ingredient the current dish waits for, with its
// picture, and the levels of the ingredient challenge that pay it; a player who never had any
// ingredient is welcomed instead. Its "GoBuy" button leads to the challenge tab, where ingredients
// are won. The kitchen opens it without Init, so it binds itself on its first start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/cfg_manager.h"
#include "ui/base_panel.h"

class EnumPanel;
class PlayerManager;

class BuyFoodPanel : public BasePanel {
 public:
  std::string_view TypeName() const override { return "BuyFoodPanel"; }

  // What the pop-up says, worked out from the kitchen, the bag and the level data.
  struct Message {
    std::string title, hint, desc;
    int32_t foodID = 0;  // the ingredient pictured, 0: the empty basket stays
  };
  // The ingredient the next piece of the current dish needs (0 without a dish).
  static int32_t WaitingFoodID(const EnumPanel& dish);
  // The levels of the ingredient challenge whose prize holds that ingredient: up to `most`, the
  // nearest from `fromLevel` up, else the highest below it.
  static std::vector<int32_t> LevelsPaying(const OrderedMap<int32_t, std::shared_ptr<const AwardList>>& prizes,
                                           int32_t foodID, int32_t fromLevel, std::size_t most = 3);
  static Message Compose(const CfgManager& cfg, PlayerManager& player, int32_t foodID);

  // Switches the navigation's challenge tab, then closes.
  void GoBuy();

 protected:
  void OnEnable() override;
  void Start() override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;

 private:
  void ShowMessage();
};
