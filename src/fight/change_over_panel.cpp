/*
 * Fills the result panel of a fight and carries out the player's choice on it. Binding stores the
 * outcome parts, labels and buttons; a PanelSet call then shows the victory or defeat part, plays
 * its sound and, after a win, fills the prize row. The overload with an id shows one unlocked
 * dish, the one with a list shows food pieces, and both end in FillSlot. Stars and pass awards are
 * set by calls of their own. Replaying and leaving tell the fight screen first and then destroy
 * the panel, while NextLevel keeps it open if the screen returns false.
 */
#include "fight/change_over_panel.h"

#include <algorithm>

#include <fmt/format.h>

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "core/game_services.h"
#include "fight/actor_parent.h"
#include "fight/fight_canvas.h"
#include "fight/normal_change.h"
#include "fight/stars_parent.h"
#include "platform/log.h"
#include "platform/ui_controls.h"
#include "ui/base_button.h"
#include "ui/base_text.h"
#include "ui/img_manager.h"
#include "ui/show_item.h"

void ChangeOverPanel::Describe(engine::FieldList<ChangeOverPanel>& f) {
  f.Field("game1", &ChangeOverPanel::game1)
      .Field("FoodItemParent", &ChangeOverPanel::FoodItemParent)
      .Field("stars", &ChangeOverPanel::stars);
}

namespace {

void PlayAudio(const char* name) { Marrowfield::AudioManager::Instance()->PlayAudio(name); }

// The item slot's picture is its first child; its count or name is the first text under it.
void FillSlot(engine::GameObject& slot, std::shared_ptr<const engine::Sprite> picture, const std::string& text,
              BaseText** label) {
  slot.SetActive(true);
  ImgManager* images = ImgManager::Shared();
  if (auto* frame = slot.GetComponent<engine::Image>(); frame != nullptr && images != nullptr)
    frame->sprite(images->GetLevelSprite(ShowItem::AwardData::AwardLevel::normal));
  if (engine::GameObject* first = slot.GetChild(0))
    if (auto* image = first->GetComponent<engine::Image>()) image->sprite(std::move(picture));
  BaseText* found = slot.GetComponentInChildren<BaseText>(true);
  // A slot with only a plain text gets a BaseText added to that same object, so the next fill
  // finds one directly and the caller has a label to keep.
  if (found == nullptr)
    if (auto* plain = slot.GetComponentInChildren<engine::Text>(true))
      found = plain->gameObject().AddComponent<BaseText>();
  if (found != nullptr) found->SetText(text);
  // Written even when no label was found, so the caller gets null rather than an old pointer.
  if (label != nullptr) *label = found;
}

}  // namespace

::FigthManager* ChangeOverPanel::FigthManager() const {
  ::FightCanvas* screen = FightCanvas.Get();
  return screen != nullptr ? screen->figthManager.get() : nullptr;
}

void ChangeOverPanel::Init() {
  BasePanel::Init();
  FightCanvas = engine::GameObject::FindObjectOfType<::FightCanvas>(true);
  ActorParent = engine::GameObject::FindObjectOfType<::ActorParent>(true);
}

void ChangeOverPanel::FindChild() {
  BasePanel::FindChild();
  for (const auto& ref : AllChild) {
    engine::GameObject* go = ref.Get();
    if (go == nullptr) continue;
    if (go->name() == "Victory") victory = go;
    if (go->name() == "Defeat") defeat = go;
  }
}

// Buttons are told apart by the start of their names, so a suffix such as in "NextLevelButton"
// does not matter. "ReStart" and "ResStart" part at the third letter, so neither test catches the
// other; both replay the fight, but only `reStart` is used later to find the replay group.
void ChangeOverPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  if (btn == nullptr) return;
  if (name.starts_with("ReStart")) {
    reStart = btn;
    btn->OnClickAdd(engine::Callback<>::Bind(this, &ChangeOverPanel::ReStart));
  } else if (name.starts_with("ResStart")) {
    resStart = btn;
    btn->OnClickAdd(engine::Callback<>::Bind(this, &ChangeOverPanel::ReStart));
  } else if (name.starts_with("Back")) {
    btn->OnClickAdd(engine::Callback<>::Bind(this, &ChangeOverPanel::Back));
  } else if (name.starts_with("Kitchen")) {
    btn->OnClickAdd(engine::Callback<>::Bind(this, &ChangeOverPanel::ToKitchen));
  } else if (name.starts_with("NextLevel")) {
    btn->OnClickAdd(engine::Callback<>::Bind(this, &ChangeOverPanel::NextLevel));
  } else if (name.starts_with("Triple")) {
    btn->OnClickAdd(engine::Callback<>::Bind(this, &ChangeOverPanel::Triple));
  }
}

void ChangeOverPanel::TextSetString(const std::string& name, BaseText* btx) {
  if (name.starts_with("PassExp")) passExpGo = btx;
  if (name.starts_with("PassGold")) passGoldGo = btx;
}

void ChangeOverPanel::ShowOutcome(bool isVictory) {
  if (engine::GameObject* go = victory.Get()) go->SetActive(isVictory);
  if (engine::GameObject* go = defeat.Get()) go->SetActive(!isVictory);
}

// Reads whether the replay group is switched on, so a caller must set that state first. With the
// group shown the next-level button moves to x = -130, without it to 0; its height stays as it
// was.
void ChangeOverPanel::CentreButtonRows() {
  // The replay group stands to the right of the next-level button; alone, that button takes the middle.
  engine::GameObject* next = gameObject().FindDescendant("NextLevelButton");
  if (next == nullptr) return;
  BaseButton* replay = reStart.Get();
  const engine::GameObject* group = replay != nullptr ? replay->gameObject().parent() : nullptr;
  const bool pair = group != nullptr && group->activeSelf();
  engine::RectTransform& rect = next->transform();
  rect.anchoredPosition(glm::vec2(pair ? -PairOffset : 0.0f, rect.anchoredPosition().y));
}

// Result of a recipe level. After a defeat the prize row and the replay group are left as they
// are.
void ChangeOverPanel::PanelSet(bool isVictory, int32_t UnLockID) {
  ShowOutcome(isVictory);
  if (!isVictory) {
    PlayAudio("Defeat");
    CentreButtonRows();
    return;
  }
  if (engine::GameObject* go = game1.Get()) go->SetActive(true);
  // The replay group is hidden before CentreButtonRows runs, which then finds no pair and puts the
  // next-level button in the middle.
  if (BaseButton* btn = reStart.Get())
    if (engine::GameObject* group = btn->gameObject().parent()) group->SetActive(false);
  PlayAudio("Victory");
  CentreButtonRows();
  ShowEnumFood(UnLockID);
}

void ChangeOverPanel::PanelSet(bool isVictory, const std::vector<AwardFood>& data) {
  ShowOutcome(isVictory);
  if (!isVictory) {
    PlayAudio("Defeat");
    CentreButtonRows();
    return;
  }
  // The replay group is shown here, so CentreButtonRows makes room for it at the right.
  if (BaseButton* btn = reStart.Get())
    if (engine::GameObject* group = btn->gameObject().parent()) group->SetActive(true);
  if (engine::GameObject* go = game1.Get()) go->SetActive(false);
  PlayAudio("Victory");
  CentreButtonRows();
  ShowFoods(data);
}

void ChangeOverPanel::ShowEnumFood(int32_t EnumID) {
  engine::GameObject* row = FoodItemParent.Get();
  if (row == nullptr) return;
  // Every slot is hidden first because FillSlot switches on only the one it fills; slots from an
  // earlier result would stay visible otherwise.
  for (const auto& child : row->children()) child->SetActive(false);
  engine::GameObject* slot = row->GetChild(0);
  if (slot == nullptr) return;
  ImgManager* images = ImgManager::Shared();
  // Stays empty when the configuration or the dish is not found; the slot is still shown, with a
  // blank name.
  std::string name;
  if (CfgManager* cfg = Cfg())
    if (auto dish = cfg->GetFoodEnumData(EnumID)) name = dish->EnumName;
  FillSlot(*slot, images != nullptr ? images->GetEnumSprite(EnumID) : nullptr, name, nullptr);
}

void ChangeOverPanel::ShowFoodInSlot(engine::GameObject& slot, const AwardFood& food) {
  ImgManager* images = ImgManager::Shared();
  BaseText* label = nullptr;
  FillSlot(slot, images != nullptr ? images->GetFoodSprite(food.FoodID) : nullptr, std::to_string(food.minNum), &label);
  // The icon points at the slot and its label in the scene and does not own them; `text` may be
  // null.
  FoodIcon icon;
  icon.foodID = food.FoodID;
  icon.text = label;
  icon.trans = &slot;
  icons.push_back(icon);
}

void ChangeOverPanel::ShowFoods(const std::vector<AwardFood>& data) {
  // Cleared before the row is looked up, so a panel without a row does not keep icons of an
  // earlier result.
  icons.clear();
  engine::GameObject* row = FoodItemParent.Get();
  if (row == nullptr) return;
  for (const auto& child : row->children()) child->SetActive(false);
  // More pieces than slots: the row shows what fits.
  const std::size_t count = std::min(data.size(), row->childCount());
  for (std::size_t i = 0; i < count; ++i) {
    engine::GameObject* slot = row->GetChild(i);
    ShowFoodInSlot(*slot, data[i]);
  }
}

// Must follow ShowEnumFood, which hides the whole row and takes slot 0. It hides nothing and adds
// to `icons` without clearing them.
void ChangeOverPanel::ShowFoodsBesideDish(const std::vector<AwardFood>& data) {
  engine::GameObject* row = FoodItemParent.Get();
  if (row == nullptr) return;
  // The bound is written as i + 1 so that an empty row gives 1 < 0 and stops, where childCount() -
  // 1 would wrap around. With 4 slots and 5 pieces, pieces 0 to 2 go into slots 1 to 3.
  for (std::size_t i = 0; i < data.size() && i + 1 < row->childCount(); ++i) {
    engine::GameObject* slot = row->GetChild(i + 1);
    ShowFoodInSlot(*slot, data[i]);
  }
}

void ChangeOverPanel::EnableStar(int32_t star) {
  if (StarsParent* row = stars.Get()) row->SetStarsEnable(star);
}

void ChangeOverPanel::SetPassAward(int32_t passGold, int32_t passExp) {
  engine::Log::Error(fmt::format("SetPassGold:{0},PassExp:{1}", passGold, passExp));
  if (!passExpGo) engine::Log::Error("passExpGo == null");
  if (!passGoldGo) engine::Log::Error("passGoldGo == null");
  // The names are only for the log; a label that was not bound is written as "null" instead of
  // being followed.
  const std::string expName = passExpGo ? passExpGo->gameObject().name() : "null";
  const std::string goldName = passGoldGo ? passGoldGo->gameObject().name() : "null";
  engine::Log::Warning(expName + "," + goldName);
  // Experience appears only when some was won: its parent is switched on here, and for 0 the label
  // is left untouched. Gold is written even when it is 0.
  if (BaseText* exp = passExpGo.Get(); exp != nullptr && passExp > 0) {
    if (engine::GameObject* parent = exp->gameObject().parent()) parent->SetActive(true);
    exp->SetNumber(passExp);
  }
  if (BaseText* gold = passGoldGo.Get()) gold->SetNumber(passGold);
}

void ChangeOverPanel::DestroyPanel() { engine::Destroy(&gameObject()); }

void ChangeOverPanel::ReStart() {
  if (::FightCanvas* screen = FightCanvas.Get()) screen->ReStart();
  DestroyPanel();
}

void ChangeOverPanel::Back() {
  engine::Log::Warning("返回主场景");
  ExitPanel();
}

void ChangeOverPanel::ToKitchen() {
  engine::Log::Warning("去厨房");
  // This already destroys the panel's object, so the rest of the method works with scene lookups
  // and a static path and uses none of the panel's fields.
  ExitPanel();
  // The level detail the fight came from closes too, so the challenge tab opens on its menu later.
  if (NormalChange* detail = engine::GameObject::FindObjectOfType<NormalChange>())
    if (detail->gameObject().activeInHierarchy()) detail->LeaveFunc();
  engine::GameObject* tab = engine::GameObject::Find(KitchenTabPath);
  auto* toggle = tab != nullptr ? tab->GetComponent<engine::Toggle>() : nullptr;
  if (toggle == nullptr) {
    engine::Log::Error(std::string(KitchenTabPath) + " is missing: the kitchen tab cannot be opened");
    return;
  }
  toggle->isOn(true);
}

// Compares health times 3 with the maximum instead of dividing, so no rounding shifts the limits.
// Of 100, 67 gives 201 >= 200 and 3 stars, 66 gives 198 and 2, 34 gives 102 and 2, 33 gives 99 and
// 1. Negative health counts as 0, and a maximum of 0 or less gives 3 stars.
int32_t ChangeOverPanel::StarsForHealth(int32_t heath, int32_t maxHeath) {
  if (maxHeath <= 0) return 3;
  // In 64 bits: a large health times 3 must not wrap.
  const int64_t thirds = static_cast<int64_t>(std::max(heath, 0)) * 3;
  const int64_t whole = maxHeath;
  if (thirds >= 2 * whole) return 3;
  return thirds >= whole ? 2 : 1;
}

void ChangeOverPanel::ShowHealthStars(int32_t heath, int32_t maxHeath) {
  EnableStar(StarsForHealth(heath, maxHeath));
  if (engine::GameObject* note = gameObject().FindDescendant("StarNote"))
    if (auto* text = note->GetComponent<engine::Text>()) {
      // Rounds down, so 2 of 3 shows 66%. The product is taken in 64 bits, and a maximum of 0 or
      // less counts as full health, in line with the three stars it earns.
      const int32_t left =
          maxHeath > 0 ? static_cast<int32_t>(static_cast<int64_t>(std::max(heath, 0)) * 100 / maxHeath) : 100;
      // Health above the maximum still reads 100%.
      text->text(fmt::format("剩余生命 {}%", std::min(left, 100)));
    }
}

void ChangeOverPanel::ExitPanel() {
  if (::FightCanvas* screen = FightCanvas.Get()) screen->Exit();
  DestroyPanel();
}

void ChangeOverPanel::NextLevel() {
  engine::Log::Warning("下一关");
  ::FightCanvas* screen = FightCanvas.Get();
  // The panel stays open when the screen reports false, so the player can still pick another way
  // on.
  if (screen != nullptr && screen->NextLevel()) DestroyPanel();
}

// A tripled reward is not part of the game yet.
void ChangeOverPanel::Triple() {}
