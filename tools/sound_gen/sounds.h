// The game's sounds, each a recipe that renders one clip. The names are the clip names the game
// plays ("Audio/<name>").
#pragma once

#include <string_view>
#include <vector>

#include "synth.h"

namespace soundgen {

struct Recipe {
  std::string_view name;
  Buffer (*render)();
};

// Every clip the game ships, effects first and the looping music last.
const std::vector<Recipe>& Recipes();

}  // namespace soundgen
