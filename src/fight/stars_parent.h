// The star row of the result panel: hides every star, then pops the earned ones in one by one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/ui.h"

class StarsParent : public engine::Component {
 public:
  std::string_view TypeName() const override { return "StarsParent"; }

  // The images of the row and its children (its own first), found when it is created.
  std::vector<engine::Ref<engine::Image>> stars;

  void SetStarsEnable(int32_t star);
  engine::Sequence NewMethod(int32_t star);

 protected:
  void Awake() override;
};
