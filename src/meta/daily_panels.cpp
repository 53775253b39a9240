/*
 * Draws the sign-in and daily-task pop-ups and the badges on the main-screen buttons that open
 * them. The pop-ups hold no game state: a press goes to PlayerManager, and UpData then redraws the
 * view from the player and the config tables. The badges follow the player's DailyChange instead,
 * which makes DailyEntries recount and pass the differences to its red-point tree. Widgets are
 * found by their path in the prefab, and the helpers skip a path that leads nowhere, so renaming
 * an object there silently stops its updates.
 */
#include "meta/daily_panels.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/cfg_manager.h"
#include "config/cfg_reader.h"
#include "core/game_services.h"
#include "core/player_manager.h"
#include "core/task_data.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"
#include "ui/base_button.h"
#include "ui/canvas_layers.h"
#include "ui/panel.h"

namespace {

// The reader belongs to the player's config manager, so callers fetch it for each redraw and do
// not keep it. The result is null while there is no player or no config manager.
const CfgReader* Reader() {
  PlayerManager* player = Player();
  if (player == nullptr || !player->cfgManager) return nullptr;
  return player->cfgManager->cfgReader.get();
}

void SetText(engine::GameObject& root, std::string_view path, const std::string& text) {
  if (engine::GameObject* go = root.FindChild(path))
    if (auto* label = go->GetComponent<engine::Text>()) label->text(text);
}

void SetShown(engine::GameObject& root, std::string_view path, bool shown) {
  if (engine::GameObject* go = root.FindChild(path)) go->SetActive(shown);
}

void SetInteractable(engine::GameObject& root, std::string_view path, bool on) {
  if (engine::GameObject* go = root.FindChild(path))
    if (auto* button = go->GetComponent<engine::Selectable>()) button->interactable(on);
}

// "100金币  2体力" for an award text (`between` joins the two); parts that pay nothing are left out.
std::string AwardLine(const Award& award, const char* between = "  ") {
  std::string line;
  if (award.Gold != 0) line += fmt::format("{0}金币", award.Gold);
  // The joint is added only after a gold part, so 2 HP alone gives "2体力" with no leading gap. An
  // award that pays neither becomes a dash.
  if (award.HP != 0) line += fmt::format("{0}{1}体力", line.empty() ? "" : between, award.HP);
  return line.empty() ? "—" : line;
}

}  // namespace

// ---- the sign-in pop-up ----

void SignInPanel::Start() {
  if (!IsInit()) Init();
  UpData();
}

void SignInPanel::OnEnable() {
  BasePanel::OnEnable();
  // The panel may be enabled before Start has bound it; the first drawing is then left to Start,
  // and later openings are redrawn here.
  if (IsInit()) UpData();
}

void SignInPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (btn != nullptr && name.starts_with("SignIn"))
    btn->OnClickAdd(engine::Callback<>::Bind(this, &SignInPanel::SignIn));
}

void SignInPanel::SignIn() {
  PlayerManager* player = Player();
  if (player == nullptr) return;
  // The player decides whether today can still be claimed, and a refusal brings up the tip. The
  // redraw follows in both cases, so a view that had gone stale is corrected too.
  if (!player->SignIn()) Panel::ShowTip("今天已经签到过了");
  UpData();
}

void SignInPanel::UpData() {
  PlayerManager* player = Player();
  const CfgReader* cfg = Reader();
  if (player == nullptr || cfg == nullptr) return;
  const int32_t today = player->SignInDay();
  const bool open = player->CanSignIn();
  // On day 4 this is 3 before the claim and 4 after it, so today's cell gets its mark only once it
  // is claimed.
  const int32_t signedUpTo = open ? today - 1 : today;  // days of this week already claimed
  engine::GameObject* days = gameObject().FindChild("Panel/Days");
  // Testing the container in the loop condition skips the cells when it is missing but still lets
  // the button below be updated.
  for (int32_t day = 1; days != nullptr && day <= 7; ++day) {
    engine::GameObject* cell = days->FindChild(fmt::format("Day{0}", day));
    if (cell == nullptr) continue;
    const AwardDayItem* row = cfg->m_awardDayCfg.Find(day);
    // A day without an award row in the config is hidden, not shown empty.
    cell->SetActive(row != nullptr);
    if (row == nullptr) continue;
    SetText(*cell, "DayText", fmt::format("第{0}天", day));
    SetText(*cell, "AwardText", AwardLine(CfgReader::ParseAward(row->Login_Award), "\n"));
    SetShown(*cell, "TodayImage", day == today);
    SetShown(*cell, "GotImage", day <= signedUpTo);
  }
  SetText(gameObject(), "Panel/SignInButton/LabelText", open ? "签到" : "已签到");
  SetInteractable(gameObject(), "Panel/SignInButton", open);
}

// ---- the daily task pop-up ----

void DayTaskPanel::Start() {
  if (!IsInit()) Init();
  UpData();
}

void DayTaskPanel::OnEnable() {
  BasePanel::OnEnable();
  if (IsInit()) UpData();
}

void DayTaskPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  // Only the chest is bound by name. A claim button needs the ids of its row's task, so UpData
  // binds those as it builds the rows.
  if (btn != nullptr && name.starts_with("Chest"))
    btn->OnClickAdd(engine::Callback<>::Bind(this, &DayTaskPanel::OpenChest));
}

void DayTaskPanel::OpenChest() {
  PlayerManager* player = Player();
  if (player == nullptr) return;
  player->OpenDayChest();
  UpData();
}

void DayTaskPanel::UpData() {
  PlayerManager* player = Player();
  const CfgReader* cfg = Reader();
  engine::GameObject* list = gameObject().FindChild("Panel/List");
  engine::GameObject* templ = list != nullptr ? list->FindChild("TaskRow") : nullptr;
  // Everything the list needs is tested before the old rows are destroyed, so a failed lookup
  // leaves the list as it was.
  if (player == nullptr || cfg == nullptr || !player->dayTasks || templ == nullptr) return;
  for (const auto& row : rows_)
    if (engine::GameObject* go = row.Get()) engine::Destroy(go);
  rows_.clear();
  // The template stays in the list as the pattern for the rows and is kept hidden; each copy is
  // switched on by itself.
  templ->SetActive(false);
  // Rows are stacked downwards from the template's place with a gap of 8. A template 60 high at y
  // = -10 gives rows at -10, -78 and -146.
  const float rowHeight = templ->transform().sizeDelta().y + 8.0f;
  const glm::vec2 top = templ->transform().anchoredPosition();
  int index = 0;
  for (const TaskDataItem* item : player->dayTasks->ShownTasks()) {
    const OrderedMap<int32_t, TaskCfgItem>* chain = cfg->m_cfg.Find(item->task_chain_id);
    const TaskCfgItem* task = chain != nullptr ? chain->Find(item->task_sub_id) : nullptr;
    // A task whose chain or sub id is not in the config gets no row. The index grows only when a
    // row is placed, so skipped tasks leave no hole.
    if (task == nullptr) continue;
    engine::GameObject* row = engine::Instantiate(*templ, list);
    if (row == nullptr) continue;
    row->name(fmt::format("TaskRow{0}", item->task_sub_id));
    row->SetActive(true);
    row->transform().anchoredPosition({top.x, top.y - rowHeight * static_cast<float>(index++)});
    rows_.emplace_back(row);
    const bool daily = TaskData::IsDayChain(item->task_chain_id);
    SetText(*row, "KindText", daily ? "每日" : "主线");
    SetText(*row, "DescText", task->desc);
    // Progress past the goal is capped for display: 7 of 5 reads "5/5" with a full bar. A goal of
    // 0 gives an empty bar, which avoids dividing by zero.
    const int32_t shown = std::min(item->progress, task->target_amount);
    SetText(*row, "ProgBg/ProgText", fmt::format("{0}/{1}", shown, task->target_amount));
    if (engine::GameObject* fill = row->FindChild("ProgBg/ProgFillImage"))
      if (auto* image = fill->GetComponent<engine::Image>())
        image->fillAmount(task->target_amount > 0 ? static_cast<float>(shown) / task->target_amount : 0.0f);
    SetText(*row, "AwardText", AwardLine(CfgReader::ParseAward(task->award)));
    // A row has three looks: unfinished shows a disabled button, finished an enabled one, and
    // claimed hides the button and shows GotText instead.
    const bool done = player->dayTasks->IsDone(*cfg, *item);
    SetShown(*row, "ClaimButton", !item->Claimed());
    SetInteractable(*row, "ClaimButton", done);
    SetText(*row, "ClaimButton/LabelText", done ? "领取" : "未完成");
    SetShown(*row, "GotText", item->Claimed());
    if (engine::GameObject* claim = row->FindChild("ClaimButton")) {
      BaseButton* button = claim->GetComponent<BaseButton>();
      if (button == nullptr) button = claim->AddComponent<BaseButton>();
      // The ids are copied because the press comes long after this redraw, when the item pointer
      // may no longer hold.
      const int32_t chainId = item->task_chain_id;
      const int32_t subId = item->task_sub_id;
      button->OnClickAdd(engine::Callback<>::Keyed(
          this,
          [this, chainId, subId] {
            if (PlayerManager* p = Player()) p->ClaimTask(chainId, subId);
            UpData();
          },
          this));
    }
  }
  const bool opened = player->DayChestOpen() != 0;
  const bool ready = player->CanOpenDayChest();
  int claimed = 0;
  // The first task of a daily chain is looked up as chain * 100 + 1, so chain 3 means sub id 301.
  // The count only feeds the chest's text; whether the chest opens is the player's decision.
  for (const int32_t chain : TaskData::DayChains)
    if (const TaskDataItem* item = player->dayTasks->GetData(chain, chain * 100 + 1); item && item->Claimed())
      ++claimed;
  // Tappable only when it opens; its text says what it waits for.
  SetInteractable(gameObject(), "Panel/ChestButton", ready);
  SetShown(gameObject(), "Panel/ChestButton/ClosedIcon", !opened);
  SetShown(gameObject(), "Panel/ChestButton/OpenedIcon", opened);
  SetText(gameObject(), "Panel/ChestText",
          opened  ? "今天的宝箱已打开，明天再来"
          : ready ? "点击宝箱领取奖励"
                  : fmt::format("领取三个每日任务即可打开宝箱（{0}/3）", claimed));
  // The chest's award is stored in the task table under a chain of its own. Without that row the
  // text keeps what the prefab gave it.
  if (const TaskCfgItem* chest = cfg->m_cfg.Find(TaskData::ChestChain) != nullptr
                                     ? cfg->m_cfg.Find(TaskData::ChestChain)->Find(TaskData::ChestSub)
                                     : nullptr)
    SetText(gameObject(), "Panel/ChestAwardText", AwardLine(CfgReader::ParseAward(chest->award)));
}

// ---- the entries on the main screen ----

void DailyEntries::Start() {
  // The nodes are inserted first, because Bind and Recount address them by path.
  tree.InsertNode(RedPointTree::NodeNames::CheckIn);
  tree.InsertNode(RedPointTree::NodeNames::DayTask);
  tree.InsertNode(RedPointTree::NodeNames::Chest);
  Bind("SignIn_Button", SignInPanel::Path, RedPointTree::NodeNames::CheckIn);
  Bind("DayTask_Button", DayTaskPanel::Path, RedPointTree::NodeNames::Task);
  if (PlayerManager* player = Player())
    player->DailyChange.Add(engine::Callback<>::Keyed(
        this, [this] { Recount(); }, this));
  started_ = true;
  // Counted after the badges are bound, so that their callbacks receive the first change.
  Recount();
}

void DailyEntries::OnDestroy() {
  // An object destroyed before its Start has run never subscribed, so there is nothing to take
  // off.
  if (!started_) return;
  // The callback is matched by its key, so an empty body is enough for the removal.
  if (PlayerManager* player = Player()) player->DailyChange.Remove(engine::Callback<>::Keyed(this, [] {}));
}

void DailyEntries::Bind(const char* buttonName, const char* panelPath, std::string_view badgePath) {
  engine::GameObject* entry = gameObject().FindChild(buttonName);
  if (entry == nullptr) {
    engine::Log::Error(gameObject().name() + ": no entry " + buttonName);
    return;
  }
  BaseButton* button = entry->GetComponent<BaseButton>();
  if (button == nullptr) button = entry->AddComponent<BaseButton>();
  const std::string path = panelPath;
  button->OnClickAdd(engine::Callback<>::Keyed(
      entry, [path] { Panel::ShowPanel(CanvasLayers::PopCanvas(), path); }, this));
  engine::GameObject* num = entry->FindChild("RedPoint/NumText");
  auto* label = num != nullptr ? num->GetComponent<engine::Text>() : nullptr;
  // An entry without a badge label still opens its pop-up; it just shows no number.
  if (label == nullptr) return;
  if (badgePath == RedPointTree::NodeNames::Task) {
    // The task entry also calls for the chest, which sits in its pop-up.
    engine::Ref<engine::Text> ref(label);
    // The number passed in covers one node only, so it is ignored and both are read. Two claimable
    // tasks and a ready chest show 3; a sum of 0 hides the badge, which is the label's parent.
    auto show = [this, ref](int) {
      if (engine::Text* text = ref.Get()) {
        const int32_t count =
            tree.GetRedpointCnt(RedPointTree::NodeNames::Task) + tree.GetRedpointCnt(RedPointTree::NodeNames::Chest);
        text->text(std::to_string(count));
        if (engine::GameObject* badge = text->gameObject().parent()) badge->SetActive(count > 0);
      }
    };
    // The same function hangs on both nodes, since a change in either one alters the sum.
    tree.SetCallBack(RedPointTree::NodeNames::Task, {}, engine::Callback<int>::Keyed(label, show, this));
    tree.SetCallBack(RedPointTree::NodeNames::Chest, {}, engine::Callback<int>::Keyed(label, show, this));
  } else {
    RedPointUI(&tree).SetUI(badgePath, label);
  }
}

// The tree takes a difference, not a total: going from 3 to 1 passes -2. An unchanged count passes
// nothing, so repeated recounts cost no badge updates.
void DailyEntries::SetCount(std::string_view path, int32_t count) {
  const int32_t now = tree.GetRedpointCnt(path);
  if (now != count) tree.ChangeRedpointCnt(path, count - now);
}

void DailyEntries::Recount() {
  PlayerManager* player = Player();
  if (player == nullptr) return;
  // Sign-in and the chest are yes-or-no and count as 1 or 0, while the task node carries the
  // number of claimable tasks.
  SetCount(RedPointTree::NodeNames::CheckIn, player->CanSignIn() ? 1 : 0);
  SetCount(RedPointTree::NodeNames::DayTask, player->TaskClaimableCount());
  SetCount(RedPointTree::NodeNames::Chest, player->CanOpenDayChest() ? 1 : 0);
}
