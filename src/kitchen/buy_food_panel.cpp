/*
 * Turns the kitchen's state into the texts and picture of a pop-up whenever the panel is enabled.
 * OnEnable calls ShowMessage, which gets the id the current dish waits for from WaitingFoodID,
 * lets Compose build a Message from it, and writes the result into child objects found by path.
 * Compose reads the config and the player but touches no UI, and gets its level numbers from
 * LevelsPaying. Separately, ButtonBindAction ties the button to GoBuy, which switches the scene
 * and then closes the panel.
 */
#include "kitchen/buy_food_panel.h"

#include <algorithm>

#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "core/game_services.h"
#include "core/player_manager.h"
#include "kitchen/enum_panel.h"
#include "kitchen/main_click_panel.h"
#include "kitchen/mian_controller.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/base_button.h"
#include "ui/img_manager.h"

namespace {

// An id without a record, or a record without a name, yields the general word for ingredient, so
// the sentences built around it still read.
std::string FoodName(const CfgManager& cfg, int32_t foodID) {
  const auto food = cfg.GetFoodData(foodID);
  return food != nullptr && !food->FoodName.empty() ? food->FoodName : "食材";
}

// Nothing in the bag and nothing ever cut (a cut piece pays experience): a new player, whom an
// "out of ingredients" would only puzzle.
bool NeverHadIngredients(PlayerManager& player) {
  // An empty bag alone does not tell a new player from one who has used everything up, hence the
  // level and experience test.
  if (player.PlayerLevel() > 1 || player.PlayerExp() > 0) return false;
  const auto bag = player.BagFood();
  if (!bag) return true;
  // An entry whose count is 0 is as good as no entry.
  for (const auto& [id, entry] : *bag)
    if (entry.FoodNum > 0) return false;
  return true;
}

// A missing object or label is skipped, so the other texts are still set.
void SetText(engine::GameObject& root, std::string_view path, const std::string& text) {
  if (engine::GameObject* go = root.FindChild(path))
    if (auto* label = go->GetComponent<engine::Text>()) label->text(text);
}

}  // namespace

// Entries cut down to 0 are passed over, so the first one with pieces left is the answer.
int32_t BuyFoodPanel::WaitingFoodID(const EnumPanel& dish) {
  if (dish.thisEnumData == nullptr) return 0;
  for (const NeedFood& need : dish.foods)
    if (need.NeedNum > 0) return need.foodData.FoodID;
  return 0;
}

// With paying levels 2, 5, 7, 9 and 12 and `most` 3, fromLevel 5 gives 5, 7, 9, and fromLevel 20
// gives 7, 9, 12. The groups are not mixed: one level from fromLevel up drops the lower ones, even
// if the list stays short.
std::vector<int32_t> BuyFoodPanel::LevelsPaying(const OrderedMap<int32_t, std::shared_ptr<const AwardList>>& prizes,
                                                int32_t foodID, int32_t fromLevel, std::size_t most) {
  std::vector<int32_t> below, above;
  for (const auto& [level, prize] : prizes) {
    if (prize == nullptr) continue;
    // The count is rolled in [minNum, maxNum): a prize of [0, 1) never pays.
    const bool pays = std::any_of(prize->begin(), prize->end(), [foodID](const AwardFood& a) {
      return a.FoodID == foodID && (a.minNum > 0 || a.maxNum > 1);
    });
    if (!pays) continue;
    (level >= fromLevel ? above : below).push_back(level);
  }
  // Both cuts below rely on ascending order: one keeps the front of its list, the other the back.
  std::sort(above.begin(), above.end());
  std::sort(below.begin(), below.end());
  if (!above.empty()) {
    if (above.size() > most) above.resize(most);
    return above;
  }
  if (below.size() > most) below.erase(below.begin(), below.end() - static_cast<std::ptrdiff_t>(most));
  return below;
}

BuyFoodPanel::Message BuyFoodPanel::Compose(const CfgManager& cfg, PlayerManager& player, int32_t foodID) {
  Message m;
  if (NeverHadIngredients(player)) {
    m.title = "欢迎来到厨房";
    m.hint = "先去赢些新鲜食材吧！";
    m.desc = "食材要在「食材挑战」的关卡里赢取，\n带着食材回到厨房，就能开始做菜。";
    m.foodID = foodID;
    return m;
  }
  m.title = "缺少食材";
  // No ingredient can be named here; m.foodID keeps its 0, and ShowMessage leaves the picture
  // alone.
  if (foodID == 0) {
    m.hint = "食材用完啦！";
    m.desc = "去挑战关卡赢取新鲜食材，\n赢到食材回到厨房，就能接着做菜。";
    return m;
  }
  m.foodID = foodID;
  const std::string name = FoodName(cfg, foodID);
  m.hint = "这道菜还差：" + name;
  const std::vector<int32_t> levels = LevelsPaying(cfg.FoodAwardDic, foodID, std::max(1, player.PlayerKnifeLevel()));
  if (levels.empty()) {
    m.desc = "挑战关卡暂时赢不到" + name + "，\n换一道菜试试吧。";
    return m;
  }
  std::string list;
  // Levels 5, 7 and 9 become "5、7、9".
  for (int32_t level : levels) list += (list.empty() ? "" : "、") + std::to_string(level);
  m.desc = "「食材挑战」关卡" + list + "能赢到" + name + "，\n赢到后回到厨房就能接着做菜。";
  return m;
}

void BuyFoodPanel::OnEnable() {
  BasePanel::OnEnable();
  ShowMessage();
}

void BuyFoodPanel::ShowMessage() {
  CfgManager* cfg = Cfg();
  PlayerManager* player = Player();
  if (cfg == nullptr || player == nullptr) return;
  int32_t foodID = 0;
  if (GameManager* gm = GameManager::Instance(); gm != nullptr && gm->mianClickPanel) {
    if (const EnumPanel* dish = gm->mianClickPanel->enumPanel.Get()) foodID = WaitingFoodID(*dish);
  }
  const Message m = Compose(*cfg, *player, foodID);
  // The texts go in before the picture is looked up, so a missing sprite does not cost the
  // message.
  SetText(gameObject(), "Panel/TitleText", m.title);
  SetText(gameObject(), "Panel/HintText", m.hint);
  SetText(gameObject(), "Panel/DescText", m.desc);
  if (m.foodID == 0) return;
  ImgManager* img = ImgManager::Shared();
  engine::GameObject* icon = gameObject().FindChild("Panel/BasketIcon");
  auto* image = icon != nullptr ? icon->GetComponent<engine::Image>() : nullptr;
  if (img == nullptr || image == nullptr) return;
  if (auto sprite = img->GetFoodSprite(m.foodID)) {
    image->sprite(std::move(sprite));
    image->preserveAspect(true);
  }
}

void BuyFoodPanel::Start() {
  if (!IsInit()) Init();
}

void BuyFoodPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (btn != nullptr && name.starts_with("GoBuy"))
    btn->OnClickAdd(engine::Callback<>::Bind(this, &BuyFoodPanel::GoBuy));
}

// The panel closes even when no controller is found, so the player is not stuck behind it.
void BuyFoodPanel::GoBuy() {
  if (auto* nav = engine::GameObject::FindObjectOfType<MianController>(true)) {
    nav->OpenScene(MianController::SceneTtpe::Shop);
  } else {
    engine::Log::Error("BuyFoodPanel: the scene has no MianController to open the challenge tab");
  }
  PushPanel();
}
