// A player manager over the design fixture's tables (90 experience for level 1, 120 for level 2),
// on a fresh engine with memory settings.
#pragma once

#include "config/cfg_manager.h"
#include "support/design_fixture.h"
#include "core/player_manager.h"
#include "platform/object.h"
#include "support/test_engine.h"

namespace core_test {

struct Player {
  testing_support::TestEngine t;
  CfgManager* cfg = nullptr;
  PlayerManager manager;
  Player() {
    design_fixture::Design{}.WriteTo(t);
    cfg = engine::GameObject::Create("Cfg")->AddComponent<CfgManager>();
    cfg->Init(PlayerData::StartingSkills());
    manager.cfgManager = cfg;
  }
};

}  // namespace core_test
