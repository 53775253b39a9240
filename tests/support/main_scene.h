// The shipped main scene after its first frame, the way the game starts for a returning player (no
// tutorial): the game manager has run its start-up steps. The kitchen, fight and navigation
// fixtures all stand on it.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/log.h"
#include "support/test_engine.h"

class GameManager;

namespace testing_support {

class MainScene {
 public:
  // `before` runs on the fresh engine (its stored settings) before the scene loads.
  explicit MainScene(const std::function<void()>& before = {});
  // On a set-up of the test's own (persistent settings, a stored file to start from).
  explicit MainScene(EngineSetup setup, const std::function<void()>& before = {});

  // Success when the scene loaded and the start-up stopped at nothing; else why not.
  ::testing::AssertionResult Started() const;

  engine::LogCapture log;  // from before the load, so the start-up's lines are in it
  TestEngine t;
  bool loaded = false;
  GameManager* manager = nullptr;
};

}  // namespace testing_support
