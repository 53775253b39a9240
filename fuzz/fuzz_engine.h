// What every fuzz target shares: one quiet engine for the whole run (no log sinks, settings in
// memory), on the shipped assets so that includes and resource references resolve as in the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace fuzzing {

// Made on first use and kept until the process ends. With `gameComponents` the game's component
// types are registered, as in a real run.
engine::Engine& QuietEngine(bool gameComponents = false);

inline std::string Text(const uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzing
