// One ingredient slot in a row of icons (the dish queue's pieces, a fight's won food): the
// ingredient, its slot object with the count under it, and the particle its portion flies as.
#pragma once

#include <cstdint>

#include "config/design_types.h"
#include "platform/object.h"

class BaseText;

struct FoodIcon {
  int32_t foodID = 0;
  engine::Ref<BaseText> text;  // the count under the icon
  engine::Ref<engine::GameObject> trans;
  ShowParticleType showParticleType{};
};
