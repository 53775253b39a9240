#include "core/game_manager.h"

#include "core/health_recover.h"

void GameManager::Awake() {
  Singleton<GameManager>::Awake();
  if (IsDuplicate()) return;
  Init();
}

void GameManager::Init() { playerManager = std::make_unique<PlayerManager>(); }

// The start-up order: the player record with its stamina for the time away first; the design
// tables, sprites, kitchen, navigation, top bar and challenge menu join this list in that order.
void GameManager::Start() { playerManager->Init(healthRecover()); }

HealthRecover* GameManager::healthRecover() const { return GetComponent<HealthRecover>(); }

engine::RectTransform* GameManager::CanvasTagged(const char* tag) {
  engine::GameObject* go = engine::GameObject::FindWithTag(tag);
  return go != nullptr ? &go->transform() : nullptr;
}
