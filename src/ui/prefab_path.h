// Where panels and particle effects live among the packed resources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The panels opened by type; each lives at "Prefab/UI/" + its name.
enum class PanelType : int32_t {
  PlayerInfoPanel = 0,
  ChooseVegetablePanel = 1,
  PlayerPowerUpPanel = 2,
  ChangeOverPanel = 3,
  BuyFoodPanel = 4,
  EnumOverPanel = 5,
  WiatFamilyPanel = 6,
};
// The value's name; a value outside the list gives its number.
std::string EnumName(PanelType type);

// The particle effects opened by type; each lives at "Prefab/Particle/" + its name.
enum class ParticleType : int32_t { UIParticleSystem = 0 };
std::string EnumName(ParticleType type);

class PrefabPath {
 public:
  static constexpr std::string_view PanelPath = "Prefab/UI/";
  static constexpr std::string_view ParticlePath = "Prefab/Particle/";

  static std::string GetPanelPath(PanelType panelType);
  static std::string GetParticlePath(ParticleType particleType);
};
