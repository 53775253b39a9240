#include "core/offline_gold.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <fmt/format.h>

#include "core/record_limits.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace {

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::string OfflineGold::FormatTimeAway(std::chrono::seconds away) {
  const int64_t minutes = std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::minutes>(away).count());
  return fmt::format("{0}小时{1}分钟", minutes / 60, minutes % 60);
}

void OfflineGold::Init(const IdleGoldRates& designRates) {
  if (started_) return;
  started_ = true;
  rates = designRates;
  Accrue();
  offlineTime.Update();
  StartSequence(OnlineTicks());
}

void OfflineGold::Accrue() {
  const auto away = offlineTime.GetLostTime();
  if (!away) {
    engine::Log::Warning("离线收益：0");
    return;
  }
  // A clock set back counts no minutes rather than negative ones (which would take gold away);
  // one set far ahead counts no more than MAX_OFFLINE_TIME.
  const int64_t minutes = std::chrono::duration_cast<std::chrono::minutes>(*away).count();
  const int64_t counted = std::clamp<int64_t>(minutes, 0, std::max(0, MAX_OFFLINE_TIME));
  const int32_t unclaimed = _OffGold.Data();
  _OffGold.Data(0);
  _OffGold.Data(ClampToInt32(static_cast<int64_t>(_OffGold.Data()) + unclaimed + counted * GoldSpace()));
  _OffGold.Data(_OffGold.Data() > MaxGold() ? MaxGold() : _OffGold.Data());
  engine::Log::Warning("离线总收益：" + std::to_string(_OffGold.Data()));
  engine::Log::InfoF("离线时长 :{0} 分钟  金币基数 ：{1}", counted, GoldSpace());
  if (minutes < 0) engine::Log::Warning("离线时间为负：时钟被调回，不计离线收益");
  timeStr = FormatTimeAway(*away);
  engine::Log::Warning(*timeStr);
}

engine::Sequence OfflineGold::OnlineTicks() {
  for (;;) {
    co_await engine::Seconds(GetTime);
    // The gold and its time stamp are stored together: a kill keeps both or neither.
    const engine::SettingsStore::Batch batch(engine::Settings::Store());
    _LineGold.Data(SaturatingAdd(_LineGold.Data(), LineGoldSpace()));
    _LineGold.Data(_LineGold.Data() > MaxGold() ? MaxGold() : _LineGold.Data());
    // A phone may kill the game without its shutdown hook: the time away then counts from the last
    // tick, not from the start, so the time played is not paid again as time away.
    offlineTime.Update();
  }
}

int32_t OfflineGold::GetOffLineGold() {
  const int32_t amount = _OffGold.Data();
  engine::Log::InfoF("领取离线金币{0}", amount);
  _OffGold.Data(0);
  return amount;
}

int32_t OfflineGold::GetLineGold() {
  const int32_t amount = _LineGold.Data();
  engine::Log::InfoF("领取在线金币{0}", amount);
  _LineGold.Data(0);
  return amount;
}

void OfflineGold::OnDestroy() {
  // A game that never got past a broken start keeps the stamp it had: its time away still counts.
  if (!started_) return;
  offlineTime.Update();
  engine::Log::Warning("结余金币：" + std::to_string(_OffGold.Data()));
}
