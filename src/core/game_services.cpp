/*
 * Both lookups return non-owning pointers taken from the game manager's members.
 */
#include "core/game_services.h"

#include "core/game_manager.h"

CfgManager* Cfg() { return GameManager::Instance()->cfgManager.Get(); }

PlayerManager* Player() { return GameManager::Instance()->playerManager.get(); }
