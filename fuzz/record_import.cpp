// The player record import ("PlayerData.json"): the checked reader without design tables and
// against the shipped ones. What the checked import lets through must be inside the design's
// limits; the record is then used as the game uses it and exported again, which must never abort.
#include <cstdlib>

#include "config/cfg_manager.h"
#include "core/player_data.h"
#include "core/player_manager.h"
#include "core/record_limits.h"
#include "fuzz_engine.h"
#include "platform/object.h"

namespace {

const RecordLimits& ShippedLimits() {
  static const RecordLimits limits = [] {
    auto* cfg = engine::GameObject::Create("CfgManager")->AddComponent<CfgManager>();
    cfg->Init(PlayerData::StartingSkills());
    if (!cfg->DataOk()) std::abort();  // the shipped tables are good
    return RecordLimits::FromDesign(*cfg);
  }();
  return limits;
}

void Use(std::unique_ptr<PlayerData> record) {
  PlayerManager player;
  player.PlayerData(std::move(record));
  (void)player.BagFood();
  (void)player.FoodEnum();
  (void)player.SkillDatas();
  (void)player.PlayerData().ToString();
  player.PlayerGoldAdd(1);
  player.PlayerExpAdd(1);
  (void)player.SaveDataToJson();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& game = fuzzing::QuietEngine();
  const RecordLimits& limits = ShippedLimits();
  const std::string text = fuzzing::Text(data, size);

  game.settings().DeleteAll();
  if (auto record = PlayerManager::Read(text)) Use(std::move(record));

  game.settings().DeleteAll();
  auto checked = PlayerManager::Read(text, limits);
  if (!checked) return 0;
  for (const std::string& key : RecordLimits::IntKeys()) {
    const auto range = limits.IntRange(key);
    const auto value = game.settings().GetInt(key);
    if (range && value && !range->Contains(*value)) std::abort();
  }
  const auto clean = [&](const char* key, RecordLimits::TextCheck (RecordLimits::*check)(const std::string&) const) {
    const auto stored = game.settings().GetString(key);
    if (stored && !(limits.*check)(*stored).problems.empty()) std::abort();
  };
  clean("PlayerFoodBag", &RecordLimits::CheckBag);
  clean("PlayerFoodEnumBag", &RecordLimits::CheckDishes);
  clean("PlayerSkillStr", &RecordLimits::CheckSkills);
  Use(std::move(checked));
  return 0;
}
