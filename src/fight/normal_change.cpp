/*
 * Shows one level of a ladder and starts the fight from it. StartSet takes the shared record,
 * opens the window and fills it; after that a picker move, a previous or next press and the
 * fight's exit all come back through OnScrollerChange, which decides whether the level is open and
 * redraws the reward. The record is shared state: its Level is changed in place here, and
 * ChangeFunc hands the same pointer to the fight. Child objects, the title and the buttons are
 * collected by name through the BasePanel overrides.
 */
#include "fight/normal_change.h"

#include "core/game_manager.h"
#include "core/game_services.h"
#include "fight/award_roll.h"
#include "fight/button_state.h"
#include "fight/change_panel.h"
#include "fight/fight_canvas.h"
#include "fight/level_picker.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "ui/base_button.h"
#include "ui/base_text.h"
#include "ui/img_manager.h"
#include "ui/panel.h"
#include "ui/show_item.h"

void NormalChange::Describe(engine::FieldList<NormalChange>& f) {
  f.Field("fightCanvas", &NormalChange::fightCanvas)
      .Field("last", &NormalChange::last)
      .Field("next", &NormalChange::next)
      .Field("showItem", &NormalChange::showItem)
      .Field("ChangePanel", &NormalChange::ChangePanel)
      .Field("scrollView", &NormalChange::scrollView);
}

void NormalChange::OnEnable() {
  BasePanel::OnEnable();
  // ChangeFunc turns the button off on the way into a fight, so enabling the panel turns it on
  // again. When StartSet does the enabling, its later OnScrollerChange call turns the button back
  // off for a locked level.
  SetPressable(changeBtn.Get(), true);
}

void NormalChange::FindChild() {
  BasePanel::FindChild();
  for (const auto& ref : AllChild) {
    engine::GameObject* go = ref.Get();
    // The whole name has to match here, while the title and the buttons are matched by prefix. The
    // loop goes on after a match, so with several the last one is kept.
    if (go == nullptr || go->name() != ChangeParentString) continue;
    changesParent = go->GetComponent<ChangesParent>();
    if (!changesParent) changesParent = go->AddComponent<ChangesParent>();
  }
}

void NormalChange::TextSetString(const std::string& name, BaseText* btx) {
  if (name.starts_with(ChangeTitleString)) ChangeTitle = btx;
}

// The detail binds its own four buttons and no "Exit" one.
void NormalChange::ButtonBindAction(const std::string& name, BaseButton* btn) {
  if (btn == nullptr) return;
  if (name.starts_with("Leave")) btn->OnClickAdd(engine::Callback<>::Bind(this, &NormalChange::LeaveFunc));
  // The underscore in the prefix keeps names such as "ChangeTitle" from matching. The button is
  // also remembered, because its state and label follow the level shown.
  if (name.starts_with(ChangeButtonString)) {
    changeBtn = btn;
    btn->OnClickAdd(engine::Callback<>::Bind(this, &NormalChange::ChangeFunc));
  }
  if (name.starts_with("PrevCell")) btn->OnClickAdd(engine::Callback<>::Bind(this, &NormalChange::PrevCellFunc));
  if (name.starts_with("NextCell")) btn->OnClickAdd(engine::Callback<>::Bind(this, &NormalChange::NextCellFunc));
}

void NormalChange::StartSet(std::shared_ptr<ChangeItemData> data) {
  changeItemData = std::move(data);
  ChangeItemData* record = changeItemData.get();
  // A null or closed record is still stored, but the window stays as it was.
  if (record == nullptr || !record->Open) return;
  // A ladder past its last designed level shows the last one.
  if (!ChangeHasMonsters(record->changeType, record->Level)) record->Level -= 1;
  // Read before the activation, so that a refresh by the previous or next button does not replay
  // the pop-in.
  const bool wasShown = gameObject().activeSelf();
  gameObject().SetActive(true);
  if (!wasShown) PopIn();
  const bool isFood = record->changeType == ChangeType::Food;
  if (FightCanvas* fight = fightCanvas.Get()) {
    // The exit action can run long after this call. It holds the record weakly and asks for both
    // the record and the detail again, doing nothing once either is gone. Level is read at exit
    // time, so a change made during the fight shows up.
    std::weak_ptr<ChangeItemData> watched = changeItemData;
    engine::Ref<NormalChange> self(this);
    fight->ExitActionAdd([self, watched] {
      NormalChange* detail = self.Get();
      std::shared_ptr<ChangeItemData> shown = watched.lock();
      if (detail == nullptr || shown == nullptr) return;
      detail->OnScrollerChange(shown->Level);
      if (Example02* picker = detail->scrollView.Get())
        picker->OnEnter(shown->Level, shown->changeType == ChangeType::Food);
    });
  }
  if (Example02* picker = scrollView.Get()) {
    engine::Ref<NormalChange> self(this);
    picker->Init(record->Level, record->MaxLevel, [self](int32_t level) {
      if (NormalChange* detail = self.Get()) detail->OnScrollerChange(level);
    });
    picker->OnEnter(record->Level, isFood);
  }
  OnScrollerChange(record->Level);
  if (BaseText* title = ChangeTitle.Get()) title->SetText(record->Title);
  if (engine::GameObject* go = last.Get()) go->SetActive(isFood);
  if (engine::GameObject* go = next.Get()) go->SetActive(isFood);
}

// The window pops in like every other panel (real time, whatever the fight speed).
void NormalChange::PopIn() {
  engine::GameObject* window = gameObject().FindChild("Panel");
  if (window == nullptr) return;
  engine::Transform& t = window->transform();
  // A pop-in still running on this transform has to end first, or two sequences would write its
  // scale at once.
  engine::Tweens::Kill(static_cast<const engine::Object*>(&t));
  engine::Tween pop = engine::Tweens::Sequence();
  // The zero-length first step snaps the window to nothing; the other three take 0.2 + 0.1 + 0.1 =
  // 0.4 seconds and overshoot by 5% each way before settling at 1.
  pop.Append(engine::DOScale(t, glm::vec3(0.0f), 0.0f))
      .Append(engine::DOScale(t, glm::vec3(1.05f), 0.2f))
      .Append(engine::DOScale(t, glm::vec3(0.95f), 0.1f))
      .Append(engine::DOScale(t, glm::vec3(1.0f), 0.1f));
  pop.SetUpdate(true);
}

void NormalChange::SetChangeButton(bool open) {
  BaseButton* btn = changeBtn.Get();
  if (btn == nullptr) return;
  SetPressable(btn, open);
  // The label may be a BaseText or a plain Text, tried in that order. The two strings read "enter
  // level" and "not unlocked".
  if (auto* label = btn->GetComponentInChildren<BaseText>(true)) {
    label->SetText(open ? "进入关卡" : "未解锁");
  } else if (auto* text = btn->GetComponentInChildren<engine::Text>(true)) {
    text->text(open ? "进入关卡" : "未解锁");
  }
}

void NormalChange::OnScrollerChange(int32_t level) {
  engine::Log::Warning("GET New LevelData:" + std::to_string(level));
  ChangeItemData* record = changeItemData.get();
  PlayerManager* player = Player();
  if (record == nullptr || player == nullptr) return;
  const int32_t ladder = player->GetChangeLevel(record->changeType);
  // The player's ladder value is the highest open level: at 5, level 5 opens and level 6 is
  // locked. The locked path returns before Level is written, so picking a locked level leaves the
  // record on the one it had.
  if (ladder < level) {
    if (ShowItem* preview = showItem.Get()) preview->Init(false);
    SetChangeButton(false);
    return;
  }
  SetChangeButton(true);
  record->Level = level;

  int32_t enumUnLock = 0;
  std::shared_ptr<const AwardList> foods;
  int32_t scale = 100;  // a faster kitchen is paid more pieces (the fight's victory scales the same way)
  if (CfgManager* cfg = Cfg()) {
    cfg->GetChangeAward(record->changeType, record->Level, enumUnLock, foods);
    scale = cfg->GetPrizeScale(player->PlayerHitPowerLevel());
  }
  ImgManager* images = ImgManager::Shared();
  ShowItem::AwardData data;
  // A null list means that the level shows an unlock instead of food: one icon with a count of 1.
  if (foods != nullptr) {
    for (const AwardFood& award : *foods) {
      ShowItem::AwardData::Item item;
      item.sprite = images != nullptr ? images->GetFoodSprite(award.FoodID) : nullptr;
      item.num = ScaledRange(PaidRangeOf(award), scale).least;
      data.Items.push_back(item);
    }
  } else {
    ShowItem::AwardData::Item item;
    item.sprite = images != nullptr ? images->GetEnumSprite(enumUnLock) : nullptr;
    item.num = 1;
    data.Items.push_back(item);
  }
  ShowItem* preview = showItem.Get();
  // The range labels below replace the single least count given to Init, so they have to be
  // written after it. Cells and awards pair up by index, and the loop stops at the shorter list.
  if (preview == nullptr) return;
  preview->Init(data);
  if (foods == nullptr) return;
  // The count is drawn after the victory: each cell shows every count that draw can give.
  for (std::size_t i = 0; i < foods->size() && i < preview->items.size(); ++i)
    if (engine::GameObject* cell = preview->items[i].Get())
      if (auto* filler = cell->GetComponent<ShowItem_Item>(); filler != nullptr && filler->Num)
        filler->Num->text(PaidRangeLabel(ScaledRange(PaidRangeOf((*foods)[i]), scale)));
}

void NormalChange::LeaveFunc() {
  // The leading :: is needed because inside this class the plain name means the member, not the
  // type.
  if (::ChangePanel* menu = ChangePanel.Get()) menu->OnEnter();
  gameObject().SetActive(false);
}

void NormalChange::ChangeFunc() {
  BaseButton* btn = changeBtn.Get();
  // Turned off before anything else, so a second press cannot start the fight twice. The failure
  // path must turn it on again, as the panel stays open there.
  SetPressable(btn, false);
  FightCanvas* fight = fightCanvas.Get();
  ChangeItemData* record = changeItemData.get();
  if (fight == nullptr || record == nullptr) {
    engine::Log::Error(gameObject().name() + ": no fight screen or no level to enter");
    SetPressable(btn, true);
    return;
  }
  // Keep this order: the screen is active before either Init, and DataInit follows the Init that
  // hands over the record. A level without monsters gets a "not open yet" tip and leaves the
  // screen again.
  fight->gameObject().SetActive(true);
  fight->Init();
  if (ChangeHasMonsters(record->changeType, record->Level)) {
    fight->Init(changeItemData);
    fight->DataInit();
  } else {
    Panel::ShowTip("暂未开放");
    fight->Exit();
  }
}

void NormalChange::PrevCellFunc() {
  ChangeItemData* record = changeItemData.get();
  if (record == nullptr || record->Level <= 1) return;
  record->Level -= 1;
  record->iconId -= 1;
  // StartSet takes the pointer by value, so this passes a copy and the record stays alive while
  // the member is reassigned.
  StartSet(changeItemData);
  if (Example02* picker = scrollView.Get()) picker->OnEnter(record->Level, true);
  engine::Log::Error("PrevCell");
}

void NormalChange::NextCellFunc() {
  ChangeItemData* record = changeItemData.get();
  if (record == nullptr) return;
  record->iconId += 1;
  // No upper limit is tested here, because StartSet steps back from a level without monsters: from
  // 10, Level becomes 11 and returns to 10 if 11 has none.
  record->Level += 1;
  StartSet(changeItemData);
  if (Example02* picker = scrollView.Get()) picker->OnEnter(record->Level, true);
  engine::Log::Error("NextCell");
}
