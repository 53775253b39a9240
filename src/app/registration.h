// Every component type the game's prefabs and scenes may name.
#pragma once

#include "platform/fields.h"

namespace app {

void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace app
