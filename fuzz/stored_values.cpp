// The stored texts of the player record: the ingredient bag ("id:count;"), the unlocked dishes
// ("1;4;") and the skills ("id:level;"), one per line of the input. Each is read through the
// player manager as the game reads it, written back, and must read back the same.
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "core/player_data.h"
#include "core/player_manager.h"
#include "fuzz_engine.h"

namespace {

// An empty text is the only form of an empty bag or dish set, and it reads back as absent: the
// two are the same to the game.
template <typename Map>
std::vector<typename Map::value_type> Entries(const std::optional<Map>& map) {
  if (!map) return {};
  return {map->begin(), map->end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& game = fuzzing::QuietEngine();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string lines[3];
  for (std::string& line : lines) {
    const std::size_t end = rest.find('\n');
    line = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  game.settings().DeleteAll();
  game.settings().SetString("PlayerFoodBag", lines[0]);
  game.settings().SetString("PlayerFoodEnumBag", lines[1]);
  game.settings().SetString("PlayerSkillStr", lines[2]);

  PlayerManager player;
  if (const auto bag = player.BagFood()) {
    player.BagFood(*bag);
    const auto again = player.BagFood();
    if (Entries(again) != Entries(bag)) std::abort();
    if (!bag->empty()) {
      const int32_t first = bag->begin()->second.FoodID;
      player.BagFoodRemove(first, 1);
      player.BagFoodAdd(first, 1);
    }
  }
  if (const auto dishes = player.FoodEnum()) {
    player.FoodEnum(*dishes);
    const auto again = player.FoodEnum();
    if (Entries(again) != Entries(dishes)) std::abort();
  }
  const IdValueList skills = PlayerData::DecodeIdValues(lines[2]);
  if (PlayerData::DecodeIdValues(PlayerData::EncodeIdValues(skills)) != skills) std::abort();
  (void)player.SkillDatas();
  (void)player.PlayerData().ToString();
  return 0;
}
