// The shipped main scene on the manual clock, with handles on the kitchen and helpers to feed it
// dishes and ingredients. The cook's faces are switched off (their chance set below zero) unless a
// test switches them on, so taps do not pause at random.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "kitchen/content.h"
#include "kitchen/enum_panel.h"
#include "kitchen/main_click_panel.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/internal/world.h"
#include "platform/ui.h"
#include "support/main_scene.h"
#include "support/test_engine.h"
#include "ui/base_button.h"
#include "ui/base_text.h"
#include "ui/progress.h"

namespace kitchen_test {

class KitchenScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<testing_support::MainScene>();
    t = &scene->t;
    ASSERT_TRUE(scene->Started());
    gm = scene->manager;
    cfg = gm->cfgManager.Get();
    player = gm->playerManager.get();
    kitchen = gm->mianClickPanel.Get();
    ASSERT_NE(kitchen, nullptr);
    queue = kitchen->enumPanel.Get();
    ASSERT_NE(queue, nullptr);
    cfg->goodCutRate = -1;
    cfg->badCutRate = -1;
  }

  // Back to "no dish", whatever the family ordered at start.
  void ClearQueue() {
    queue->foodEnumDatas.clear();
    queue->thisEnumData = nullptr;
    queue->foods.clear();
    queue->UpdateFoodEnum();
  }

  void SetBag(std::initializer_list<std::pair<int32_t, int32_t>> items) {
    PlayerManager::FoodBag bag;
    for (const auto& [id, num] : items) bag.Set(id, PlayerManager::bagFood(id, num));
    player->BagFood(bag);
  }
  int32_t BagCount(int32_t id) {
    const auto bag = player->BagFood();
    if (!bag) return 0;
    const PlayerManager::bagFood* entry = bag->Find(id);
    return entry != nullptr ? entry->FoodNum : 0;
  }

  // A dish of the given ingredients (id, pieces); its id is a real dish's, for the cooking data.
  static std::shared_ptr<const FoodEnumData> Dish(std::initializer_list<std::pair<int32_t, int32_t>> needs,
                                                  int32_t enumID = 1, std::string name = "测试菜") {
    auto dish = std::make_shared<FoodEnumData>();
    dish->EnumID = enumID;
    dish->EnumName = std::move(name);
    for (const auto& [food, pieces] : needs) {
      FoodData data;
      data.FoodID = food;
      dish->NeedFoodData.emplace_back(pieces, data);
    }
    return dish;
  }
  void Order(std::shared_ptr<const FoodEnumData> dish) { queue->FoodEnumDataAdd(std::move(dish), FamilyType{}); }

  // Empties the bar at once: one finished piece, with the whole completion chain.
  void FinishPiece() { kitchen->progressParent->AddProgress(1 << 20, true); }

  // A tap on the real button, routed by the event dispatcher in the next frame; then the 0.25 s
  // click guard runs out, as between a person's taps.
  void TapButton() {
    engine::Input::TapCanvas(engine::RectTransformUtility::CanvasCentre(kitchen->mainClickBtn->transform()));
    (*t)->RunFrame();
    (*t)->RunFor(0.25);
  }

  std::string BarLabel() const {
    auto* label = kitchen->progressParent->progess->GetComponent<BaseText>();
    return label != nullptr ? label->text() : std::string();
  }
  static bool Shown(const engine::Ref<BaseButton>& b) { return b && b->gameObject().activeSelf(); }
  static int64_t Sounds(std::string_view name) {
    return engine::Audio::Silent()->PlayCount("Audio/" + std::string(name));
  }

  std::unique_ptr<testing_support::MainScene> scene;
  testing_support::TestEngine* t = nullptr;
  GameManager* gm = nullptr;
  CfgManager* cfg = nullptr;
  PlayerManager* player = nullptr;
  MainClickPanel* kitchen = nullptr;
  EnumPanel* queue = nullptr;
};

}  // namespace kitchen_test
