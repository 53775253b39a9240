// What the challenge menu shows for one ladder entry, and, in the level detail and the fight
// screen, the level being played. One record is handed along by reference, so that moving on to
// the next level moves the same record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "config/design_types.h"

class ChangeItemData {
 public:
  bool Open = false;
  int32_t Level = 1;       // an entry's ladder level; in the detail, the selected level
  int32_t MaxLevel = 100;  // cells of the level picker
  std::string Title;
  std::optional<std::string> Detile;  // the detail label; the level number is appended to it
  int32_t iconId = 0;
  int32_t UnlockIconId = 0;
  ChangeType changeType = ChangeType::Food;
};
