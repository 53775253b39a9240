// The player record import ("PlayerData.json"): the checked reader, then the record as the game
// uses it (bag, dishes, skills, its text form) and exported again, which must never abort.
#include "core/player_manager.h"
#include "fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& game = fuzzing::QuietEngine();
  game.settings().DeleteAll();
  std::string error;
  auto record = PlayerManager::Read(fuzzing::Text(data, size), &error);
  if (!record) return 0;
  PlayerManager player;
  player.PlayerData(std::move(record));
  (void)player.BagFood();
  (void)player.FoodEnum();
  (void)player.SkillDatas();
  (void)player.PlayerData().ToString();
  player.PlayerGoldAdd(1);
  player.PlayerExpAdd(1);
  (void)player.SaveDataToJson();
  return 0;
}
