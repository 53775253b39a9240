// Stamina regained for the time the game was closed: one point per `HealthMinutes` whole minutes
// away, never above `MaxHealth` and never lowering what the player has.
#pragma once

#include <cstdint>

#include "platform/fields.h"

class HealthRecover final : public engine::Component {
 public:
  static constexpr const char* HealthRecoverLastTime = "HealthRecoverLastTime";
  int MaxHealth = 10;
  int HealthMinutes = 5;

  static void Describe(engine::FieldList<HealthRecover>& f) {
    f.Field("MaxHealth", &HealthRecover::MaxHealth).Field("HealthMinutes", &HealthRecover::HealthMinutes);
  }
  std::string_view TypeName() const override { return "HealthRecover"; }

  // The stamina to store after the time away; restarts the clock.
  int32_t GetRecoverHealth(int32_t hp);

 protected:
  // The scene ends or the game quits: the time away counts from now.
  void OnDestroy() override;
};
