// The player manager's daily features: the task book, the daily chest and the daily sign-in.
#include <fmt/format.h>

#include "config/cfg_manager.h"
#include "config/cfg_reader.h"
#include "core/check_time.h"
#include "core/player_manager.h"
#include "platform/log.h"
#include "platform/settings.h"

using engine::Log;

namespace {
constexpr int32_t kGold = 0;  // Panel::AwardType::Gold
constexpr int32_t kHp = 1;    // Panel::AwardType::Hp
}  // namespace

void PlayerManager::TryGetAward(int32_t day, int32_t& gold, int32_t& hp) {
  gold = AwardDayLogic::GetDayAwardGold(day);
  hp = AwardDayLogic::GetDayAwardHP(day);
}

// Logs the day's award and passes it to showAward; nothing is added to the player here. Award type
// -1 with amount 0 fills the second slot when there is just one kind to show.
void PlayerManager::GetAwardDay(int32_t day) {
  int32_t gold = 0;
  int32_t hp = 0;
  TryGetAward(day, gold, hp);
  Log::Error(fmt::format("Get Award : Gold = {0},hp = {1}", gold, hp));
  if (!showAward) return;
  // An award of neither kind also lands here and is shown as 0 stamina.
  if (gold == 0) {
    showAward(kHp, hp, -1, 0);
  } else if (hp != 0) {
    showAward(kGold, gold, kHp, hp);
  } else {
    showAward(kGold, gold, -1, 0);
  }
}

// Returns the amount for a known prize and -1 for an unknown name. Only "Multip" is stored here;
// adding gold or stamina is left to the caller.
int32_t PlayerManager::GetRotaryAward(const std::string& v, int32_t amount) {
  if (v == "Hp" || v == "Gold") return amount;
  if (v == "Multip") {
    engine::Settings::SetInt("Multip", amount);
    return amount;
  }
  return -1;
}

void PlayerManager::LoadDayTasks() {
  CfgManager* cfg = Cfg();
  if (cfg != nullptr && cfg->cfgReader) {
    // Each table is loaded only while it is empty, so calling this again does not reload rows
    // already present.
    if (cfg->cfgReader->m_awardDayCfg.size() == 0) cfg->cfgReader->LoadAwardDayCfg();
    if (cfg->cfgReader->m_cfg.size() == 0) cfg->cfgReader->LoadTaskCfg();
  }
  dayTasks = std::make_unique<::TaskData>(this);
  // Saved progress is read first, because opening the first chains and syncing the record targets
  // work on that state.
  dayTasks->GetTaskDataFromDB();
  if (cfg != nullptr && cfg->cfgReader) {
    dayTasks->OpenFirstChains(*cfg->cfgReader);
    dayTasks->SyncRecordTargets(*cfg->cfgReader);
  }
  DailyChange.Raise();
}

void PlayerManager::TaskCount(const std::string& target, int64_t amount) {
  CfgManager* cfg = Cfg();
  if (!dayTasks || cfg == nullptr || !cfg->cfgReader) return;
  // Taken before counting and compared after the sync, so a task completed by either step raises
  // the event.
  const int before = dayTasks->ClaimableCount(*cfg->cfgReader);
  dayTasks->Count(*cfg->cfgReader, target, amount);
  dayTasks->SyncRecordTargets(*cfg->cfgReader);
  // The panels and badges only need to hear when something became claimable; a count every tap
  // would redraw them for nothing.
  if (dayTasks->ClaimableCount(*cfg->cfgReader) != before) DailyChange.Raise();
}

int PlayerManager::TaskClaimableCount() {
  CfgManager* cfg = Cfg();
  if (!dayTasks || cfg == nullptr || !cfg->cfgReader) return 0;
  return dayTasks->ClaimableCount(*cfg->cfgReader);
}

void PlayerManager::PayAward(const ::Award& award) {
  // The flag is up only while gold is being added; it is down again before stamina is added and
  // showAward runs.
  paying_ = true;
  if (award.Gold != 0) PlayerGoldAdd(award.Gold);
  paying_ = false;
  if (award.HP != 0) PlayerHpAdd(award.HP);
  if (!showAward) return;
  if (award.Gold != 0 && award.HP != 0) {
    showAward(kGold, award.Gold, kHp, award.HP);
  } else if (award.HP != 0) {
    showAward(kHp, award.HP, -1, 0);
  } else {
    // An award with neither gold nor stamina also ends here and is shown as 0 gold.
    showAward(kGold, award.Gold, -1, 0);
  }
}

bool PlayerManager::ClaimTask(int32_t chainId, int32_t subId) {
  CfgManager* cfg = Cfg();
  if (!dayTasks || cfg == nullptr || !cfg->cfgReader) return false;
  const auto award = dayTasks->Claim(*cfg->cfgReader, chainId, subId);
  // A refused claim leaves before the statistics, the payment and the event.
  if (!award) return false;
  ++DailyStats::Current().tasksClaimed;
  PayAward(CfgReader::ParseAward(*award));
  DailyChange.Raise();
  return true;
}

bool PlayerManager::CanOpenDayChest() { return dayTasks && DayChestOpen() == 0 && dayTasks->AllDailyClaimed(); }

bool PlayerManager::OpenDayChest() {
  if (!CanOpenDayChest()) return false;
  CfgManager* cfg = Cfg();
  const TaskCfgItem* row = cfg != nullptr && cfg->cfgReader
                               ? cfg->cfgReader->GetCfgItem(::TaskData::ChestChain, ::TaskData::ChestSub)
                               : nullptr;
  // The chest is marked open before paying, so a call to OpenDayChest from within the payment is
  // refused.
  DayChestOpen(1);
  Log::Info("打开每日宝箱");
  ++DailyStats::Current().chestsOpened;
  // Without a table row the chest still opens and the call returns true, but nothing is paid.
  if (row != nullptr) PayAward(CfgReader::ParseAward(row->award));
  DailyChange.Raise();
  return true;
}

// Gives the day that SignIn would claim now, or the last claimed day when today's sign-in is
// already done.
int32_t PlayerManager::SignInDay() {
  const int32_t last = PlayerSignDay();
  if (!CanSignIn()) return last;
  CfgManager* cfg = Cfg();
  const auto days = cfg != nullptr && cfg->cfgReader ? static_cast<int32_t>(cfg->cfgReader->m_awardDayCfg.size()) : 0;
  // After the table's last day the week starts again at day 1.
  return days > 0 && last >= 1 ? last % days + 1 : 1;
}

bool PlayerManager::CanSignIn() {
  const auto text = signDate.Data();
  // A player with no claimed day or no stored date can sign in at once.
  if (PlayerSignDay() <= 0 || !text || text->empty()) return true;
  const auto last = engine::LocalClock::Parse(*text);
  // A damaged date cannot say the day was claimed; a clock before it (set back) claims nothing.
  return !last || CheckTime::IsLaterDay(*last, engine::LocalClock::Now());
}

bool PlayerManager::SignIn() {
  if (!CanSignIn()) return false;
  // The day must be fixed before the two stores below, because SignInDay reads both of them.
  const int32_t day = SignInDay();
  CfgManager* cfg = Cfg();
  const auto award = cfg != nullptr && cfg->cfgReader ? cfg->cfgReader->GetAwardDay(day) : std::nullopt;
  PlayerSignDay(day);
  signDate.Data(engine::LocalClock::Format(engine::LocalClock::Now()));
  ++DailyStats::Current().signIns;
  Log::Info(fmt::format("签到第{0}天", day));
  // Day and date are already stored when the award is paid, so a callback that asks again sees
  // today as claimed. A day without an award row still counts as signed.
  if (award) PayAward(*award);
  DailyChange.Raise();
  return true;
}
