/*
 * Turns panel and particle types into resource paths by putting the enumerator's name behind a
 * fixed prefix, so PanelType::BuyFoodPanel gives "Prefab/UI/BuyFoodPanel".
 */
#include "ui/prefab_path.h"

std::string EnumName(PanelType type) {
  switch (type) {
    case PanelType::PlayerInfoPanel: return "PlayerInfoPanel";
    case PanelType::ChooseVegetablePanel: return "ChooseVegetablePanel";
    case PanelType::PlayerPowerUpPanel: return "PlayerPowerUpPanel";
    case PanelType::ChangeOverPanel: return "ChangeOverPanel";
    case PanelType::BuyFoodPanel: return "BuyFoodPanel";
    case PanelType::EnumOverPanel: return "EnumOverPanel";
    case PanelType::WiatFamilyPanel: return "WiatFamilyPanel";
  }
  // Reached by a number cast to the type from outside the list: 9 gives "9", and GetPanelPath then
  // builds "Prefab/UI/9" from it.
  return std::to_string(static_cast<int32_t>(type));
}

std::string EnumName(ParticleType type) {
  switch (type) {
    case ParticleType::UIParticleSystem: return "UIParticleSystem";
  }
  return std::to_string(static_cast<int32_t>(type));
}

std::string PrefabPath::GetPanelPath(PanelType panelType) { return std::string(PanelPath) + EnumName(panelType); }

std::string PrefabPath::GetParticlePath(ParticleType particleType) {
  return std::string(ParticlePath) + EnumName(particleType);
}
