/*
 * Binds the entries of the challenge menu to their records and opens the level detail for the one
 * tapped. An entry's letter is the first character of its object's name, and that letter fetches
 * its record through Record each time it is needed. Opening a detail switches the menu's input
 * off; OnEnter or UpData switches it on again. Entries A and B also follow the player's ladder
 * levels, from binding until OnDestroy.
 */
#include "fight/change_panel.h"

#include "core/game_manager.h"
#include "core/game_services.h"
#include "fight/change_choose_item.h"
#include "fight/normal_change.h"
#include "platform/log.h"
#include "ui/base_button.h"
#include "ui/base_text.h"

void ChangePanel::Describe(engine::FieldList<ChangePanel>& f) { f.Field("normalChange", &ChangePanel::normalChange); }

namespace {

std::shared_ptr<ChangeItemData> Record(const std::string& letter) {
  PlayerManager* player = Player();
  // Callers use the result without a check, so a default record stands in when there is no player
  // manager.
  return player != nullptr ? player->getChangeData(letter) : std::make_shared<ChangeItemData>();
}

}  // namespace

void ChangePanel::Init() {
  // Read before the base Init, so that a repeated call can be told from the first and does not set
  // up the detail twice.
  const bool first = !IsInit();
  BasePanel::Init();
  if (!first) return;
  if (NormalChange* detail = normalChange.Get()) {
    // The detail gets its way back to the menu before its own Init runs.
    detail->ChangePanel = this;
    detail->Init();
  } else {
    engine::Log::Error(gameObject().name() + ": no level detail");
  }
}

void ChangePanel::FindChild() {
  // The detail and the fight screen inside the menu are panels of their own: they bind their
  // controls themselves, so the menu leaves their subtrees alone.
  std::vector<engine::Ref<engine::GameObject>> own;
  for (const auto& ref : AllChild) {
    engine::GameObject* go = ref.Get();
    if (go == nullptr) continue;
    BasePanel* owner = go->GetComponentInParent<BasePanel>();
    if (owner == this) own.push_back(ref);
  }
  // The base class binds whatever is in AllChild, so the list is swapped for the menu's own
  // objects during that call and put back afterwards.
  std::swap(AllChild, own);
  BasePanel::FindChild();
  std::swap(AllChild, own);
  for (const auto& ref : AllChild) {
    engine::GameObject* go = ref.Get();
    // AllChild is the full list again here, so the owner has to be checked once more.
    if (go == nullptr || go->GetComponentInParent<BasePanel>() != this) continue;
    if (!go->name().ends_with("Change")) continue;
    if (auto* item = go->GetComponent<ChangeChooseItem>()) ChangeBindFunc(go->name(), item);
  }
}

void ChangePanel::ChangeBindFunc(const std::string& name, ChangeChooseItem* item) {
  if (name.empty() || item == nullptr) return;
  BaseButton* button = item->GetComponent<BaseButton>();
  const auto bind = [button](ChangePanel* self, void (ChangePanel::*fn)()) {
    if (button != nullptr) button->OnClickAdd(engine::Callback<>::Bind(self, fn));
  };
  // "AChange" gives "A", the key of the record.
  const std::string letter(1, name.front());
  const std::shared_ptr<ChangeItemData> data = Record(letter);
  item->Init(*data);
  switch (name.front()) {
    case 'A':
      A = item;
      // Entry A always reaches the detail; a closed record stops there.
      bind(this, &ChangePanel::AChangeClickFunc);
      break;
    case 'B':
      B = item;
      // The click is bound only if the record is open at this moment; a closed entry just shows
      // its closed look.
      if (data->Open) bind(this, &ChangePanel::BChangeClickFunc);
      break;
    case 'C':
      C = item;
      if (data->Open) bind(this, &ChangePanel::CChangeClickFunc);
      break;
    case 'D':
      D = item;
      if (data->Open) bind(this, &ChangePanel::DChangeClickFunc);
      break;
    case 'E':
      E = item;
      if (data->Open) bind(this, &ChangePanel::EChangeClickFunc);
      break;
    default: return;
  }
  // The menu binds once, so each ladder is followed once.
  PlayerManager* player = Player();
  if (player == nullptr) return;
  if (name.front() == 'A')
    player->PlayerKnifeLevelChange(engine::Callback<>::Bind(this, &ChangePanel::KnifeLevelChanged));
  if (name.front() == 'B')
    player->PlayerGatherLevelChange(engine::Callback<>::Bind(this, &ChangePanel::GatherLevelChanged));
}

// After a won ladder level the entry shows the new level and the detail reopens on it.
void ChangePanel::KnifeLevelChanged() {
  if (ChangeChooseItem* item = A.Get()) item->Init(*Record("A"));
  AChangeClickFunc();
}

void ChangePanel::GatherLevelChanged() {
  if (ChangeChooseItem* item = B.Get()) item->Init(*Record("B"));
  BChangeClickFunc();
}

// Binds the same object and methods again to name the two subscriptions made in ChangeBindFunc.
void ChangePanel::OnDestroy() {
  PlayerManager* player = Player();
  if (player == nullptr) return;
  player->PlayerData().playerChangeKnifeLevel.RemoveDataChangeAciton(
      engine::Callback<>::Bind(this, &ChangePanel::KnifeLevelChanged));
  player->PlayerData().playerChangeGatherLevel.RemoveDataChangeAciton(
      engine::Callback<>::Bind(this, &ChangePanel::GatherLevelChanged));
}

// Refreshes only how the entries look; their clicks stay as ChangeBindFunc set them. Entries that
// were not found while binding are skipped.
void ChangePanel::UpData() {
  if (ChangeChooseItem* item = A.Get()) item->Init(*Record("A"));
  if (ChangeChooseItem* item = B.Get()) item->Init(*Record("B"));
  if (ChangeChooseItem* item = C.Get()) item->Init(*Record("C"));
  if (ChangeChooseItem* item = D.Get()) item->Init(*Record("D"));
  if (ChangeChooseItem* item = E.Get()) item->Init(*Record("E"));
  if (engine::CanvasGroup* group = Canvas()) group->interactable(true);
}

void ChangePanel::OnEnter() {
  engine::Log::Error("OnEnter");
  if (engine::CanvasGroup* group = Canvas()) group->interactable(true);
}

engine::CanvasGroup* ChangePanel::Canvas() {
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  // Added on first need, after which later calls find the same group.
  if (group == nullptr) group = gameObject().AddComponent<engine::CanvasGroup>();
  return group;
}

// Hands the detail a record fetched at this moment, so it starts from the current level and not
// the one read at binding. The menu then ignores taps while the detail is in use.
void ChangePanel::OpenDetail(const std::string& letter) {
  if (NormalChange* detail = normalChange.Get()) detail->StartSet(Record(letter));
  if (engine::CanvasGroup* group = Canvas()) group->interactable(false);
}

void ChangePanel::AChangeClickFunc() { OpenDetail("A"); }
void ChangePanel::BChangeClickFunc() { OpenDetail("B"); }
void ChangePanel::CChangeClickFunc() { OpenDetail("C"); }
void ChangePanel::DChangeClickFunc() { OpenDetail("D"); }
void ChangePanel::EChangeClickFunc() { OpenDetail("E"); }
