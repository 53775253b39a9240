// The arena line-up: where a level's enemies stand, the substitutes, and the player's target.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fight/enemy_state.h"
#include "fight/heath_lable.h"
#include "platform/prefab.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "screen_fixture.h"
#include "ui/progress.h"

namespace fight_test {
namespace {

class Arena : public FightScene {
 protected:
  // A fresh copy of the template, set up the way the fight screen does.
  ActorParent* Copy() {
    fight()->gameObject().SetActive(true);
    ActorParent* templ = fight()->actorParent.Get();
    engine::GameObject* go = engine::Instantiate(templ->gameObject(), templ->gameObject().parent());
    auto* copy = go->GetComponent<ActorParent>();
    copy->Show();
    copy->Init();
    return copy;
  }
  MonsterList Records(std::initializer_list<int32_t> levels) {
    MonsterList list;
    for (int32_t level : levels) {
      const auto one = cfg().GetMonsterData(ChangeType::Food, level);
      list.push_back(one->front());
    }
    return list;
  }
  static bool Visible(const engine::Ref<Monster>& m) { return m && m->gameObject().activeInHierarchy(); }
};

TEST_F(Arena, EnemiesArePlacedByTheirCount) {
  const struct {
    std::initializer_list<int32_t> levels;
    bool a, b, c;
    std::size_t queued;
  } cases[] = {
      {{1}, true, false, false, 0},
      {{1, 2}, false, true, true, 0},
      {{1, 2, 4}, true, true, true, 0},
      {{1, 2, 4, 5, 8}, true, true, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels.size());
    ActorParent* arena = Copy();
    const MonsterList list = Records(c.levels);
    ASSERT_TRUE(arena->MonsterInit(list, {}));
    EXPECT_EQ(Visible(arena->monsterA), c.a);
    EXPECT_EQ(Visible(arena->monsterB), c.b);
    EXPECT_EQ(Visible(arena->monsterC), c.c);
    EXPECT_EQ(arena->monsterQueue.size(), c.queued);
    // The enemies take the records in order: A first, else B.
    Monster* first = arena->enemy.front().Get();
    EXPECT_EQ(first, c.a ? arena->monsterA.Get() : arena->monsterB.Get());
    EXPECT_EQ(first->thisMonsterData->MonsterID, list.front()->MonsterID);
    EXPECT_EQ(first->heath, list.front()->heath);
    if (c.queued > 0) {
      EXPECT_EQ(arena->monsterQueue.back(), list.back());
    }
    engine::Destroy(&arena->gameObject());
    t->RunFrame();
  }
}

// Boxes in canvas units, y up, for the layout checks.
struct ArenaBox {
  float left, bottom, right, top;
  bool Overlaps(const ArenaBox& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

// One, two and three enemies: every figure and health bar whole on the screen, apart from each
// other and from the controls. A figure is taken as the widest one drawn (a caterpillar 215 wide)
// and as tall as its own picture, standing on its place.
TEST_F(Arena, EveryLineUpKeepsFiguresAndBarsWholeAndApart) {
  const glm::vec2 centre = CentreOf(fight()->gameObject());
  const float up = CentreOf(*At(std::string(kFight) + "Banner")).y > centre.y ? 1.0f : -1.0f;
  const auto box = [&](glm::vec2 c, float l, float b, float r, float top) {
    return up > 0 ? ArenaBox{c.x - l, c.y - b, c.x + r, c.y + top} : ArenaBox{c.x - l, c.y - top, c.x + r, c.y + b};
  };
  std::vector<std::pair<std::string, ArenaBox>> controls;
  for (const char* name : {"SpeedButton", "AutoButton", "SkipButton", "SettingButton"})
    controls.emplace_back(name, box(CentreOf(*At(std::string(kFight) + name)), 56, 92, 56, 56));
  controls.emplace_back("Deck", box(CentreOf(*At(std::string(kFight) + "Deck")), 360, 100, 360, 100));
  for (const std::initializer_list<int32_t> levels : {std::initializer_list<int32_t>{1}, {1, 1}, {1, 1, 1}}) {
    SCOPED_TRACE(levels.size());
    ActorParent* arena = Copy();
    ASSERT_TRUE(arena->MonsterInit(Records(levels), {}));
    t->RunFrame();
    std::vector<std::pair<std::string, ArenaBox>> figures, bars;
    for (const engine::Ref<Monster>* m :
         {&arena->playerMonster, &arena->monsterA, &arena->monsterB, &arena->monsterC}) {
      if (!Visible(*m)) continue;
      const std::string name = (*m)->gameObject().name();
      const std::optional<float> top = (*m)->GetComponent<EnemyState>()->FigureTop();
      ASSERT_TRUE(top.has_value()) << name;
      figures.emplace_back(name, box(CentreOf((*m)->gameObject()), 105, 0, 110, *top));
      engine::GameObject* bar = (*m)->GetComponent<EnemyState>()->HP_imageClone.Get();
      ASSERT_NE(bar, nullptr);
      bars.emplace_back(name, box(CentreOf(*bar), 120, 20, 90, 20));
    }
    ASSERT_EQ(figures.size(), levels.size() + 1);
    for (const auto& [name, f] : figures) {
      EXPECT_GE(f.left, centre.x - 360) << name;
      EXPECT_LE(f.right, centre.x + 360) << name;
    }
    for (const auto& [name, b] : bars) {
      EXPECT_GE(b.left, centre.x - 360) << name;
      EXPECT_LE(b.right, centre.x + 360) << name;
    }
    for (std::size_t i = 0; i < figures.size(); ++i)
      for (std::size_t j = 0; j < figures.size(); ++j) {
        if (j > i) {
          EXPECT_FALSE(figures[i].second.Overlaps(figures[j].second)) << figures[i].first << " / " << figures[j].first;
          EXPECT_FALSE(bars[i].second.Overlaps(bars[j].second)) << "bars " << bars[i].first << " / " << bars[j].first;
        }
        EXPECT_FALSE(bars[i].second.Overlaps(figures[j].second))
            << "bar " << bars[i].first << " / " << figures[j].first;
      }
    for (const auto& [control, c] : controls)
      for (const auto* list : {&figures, &bars})
        for (const auto& [name, b] : *list) EXPECT_FALSE(b.Overlaps(c)) << name << " / " << control;
    engine::Destroy(&arena->gameObject());
    t->RunFrame();
  }
}

// The top of a figure as drawn now (its pose this frame, faded parts left out), in canvas units.
float DrawnTopOf(const engine::SkeletonAnimation& figure) {
  const engine::SkeletonData& data = *figure.skeletonData;
  const std::vector<engine::PartPose>& pose = figure.Pose();
  float top = -1e9f;
  for (std::size_t i = 0; i < pose.size(); ++i) {
    const engine::SkeletonPart& part = data.parts[i];
    if (part.sprite.empty() || pose[i].worldColor.a <= 0) continue;
    const auto sprite = engine::Sprite::Load(part.sprite);
    if (!sprite) continue;
    const glm::vec2 size(sprite->rect().width, sprite->rect().height);
    const glm::vec2 low = -part.pivot * size;
    for (const glm::vec2 corner : {low, low + glm::vec2(size.x, 0), low + glm::vec2(0, size.y), low + size})
      top = std::max(top, (pose[i].world * glm::vec3(corner, 1.0f)).y);
  }
  return engine::RectTransformUtility::CanvasCentre(figure.transform()).y + top;
}

// Every figure, tall or short, wears its bar just over its head: the gap from the top of the figure
// as drawn to the bar's bottom edge stays small through its idle clip.
TEST_F(Arena, EachFiguresBarSitsJustAboveItsOwnHead) {
  ActorParent* arena = Copy();
  ASSERT_TRUE(arena->MonsterInit(Records({1}), {}));
  Seconds(1.5);  // the figures walk in
  std::vector<float> heights;
  for (int32_t id = 0; id <= 5; ++id) {
    SCOPED_TRACE("figure " + std::to_string(id));
    Monster* fighter = id == 0 ? arena->playerMonster.Get() : arena->monsterA.Get();
    ASSERT_NE(fighter, nullptr);
    fighter->roleAnim->SetRole(id);
    const auto* figure = fighter->roleAnim->skeletonPlayer.Get();
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(figure->valid());
    const engine::GameObject* bar = fighter->GetComponent<EnemyState>()->HP_imageClone.Get();
    ASSERT_NE(bar, nullptr);
    for (int frame = 0; frame < 40; ++frame) {  // two thirds of a second of the idle clip
      t->RunFrame();
      const float barBottom = CentreOf(*bar).y - bar->transform().rect().height / 2;
      const float gap = barBottom - DrawnTopOf(*figure);
      EXPECT_GE(gap, 0.0f) << "the bar covers the head at frame " << frame;
      EXPECT_LE(gap, 24.0f) << "the bar floats above the head at frame " << frame;
    }
    heights.push_back(CentreOf(*bar).y);
  }
  // The figures are of different heights, and so are their bars.
  EXPECT_GT(*std::max_element(heights.begin(), heights.end()) - *std::min_element(heights.begin(), heights.end()),
            40.0f);
}

// A unit that dies takes its bar and its numbers with it once it has left; a skipped fight still
// shows where every bar ends.
TEST_F(Arena, ADeadUnitsBarIsClearedAndASkippedBlowStillMovesTheBar) {
  ActorParent* arena = Copy();
  ASSERT_TRUE(arena->MonsterInit(Records({1, 1}), {}));
  t->RunFrame();
  Monster* b = arena->monsterB.Get();
  Monster* c = arena->monsterC.Get();
  engine::GameObject* barB = b->GetComponent<EnemyState>()->HP_imageClone.Get();
  engine::GameObject* barC = c->GetComponent<EnemyState>()->HP_imageClone.Get();
  const int32_t full = c->heath;
  c->TakeDamage(full / 2 + c->Defense, Monster::InjuryType{}, true);
  EXPECT_EQ(barC->GetComponent<HeathLable>()->progress->tmp()->text(),
            std::to_string(c->heath) + "/" + std::to_string(full));
  b->TakeDamage(b->heath + b->Defense + 1, Monster::InjuryType{}, false);
  ASSERT_TRUE(b->IsDead());
  Seconds(2.0);  // the exit and then the notice
  EXPECT_FALSE(barB->activeInHierarchy());
  EXPECT_TRUE(barC->activeInHierarchy());
}

TEST_F(Arena, ThePlayerAimsAtTheFirstLivingEnemy) {
  ActorParent* arena = Copy();
  ASSERT_TRUE(arena->MonsterInit(Records({1, 2}), {}));
  EXPECT_EQ(arena->GetEnemyMonster(), arena->monsterB.Get());
  arena->monsterB->heath = 0;
  EXPECT_EQ(arena->GetEnemyMonster(), arena->monsterC.Get());
  arena->monsterC->heath = 0;
  EXPECT_EQ(arena->GetEnemyMonster(), nullptr);
}

TEST_F(Arena, ALevelWithoutDataIsRefusedWithATip) {
  ActorParent* arena = Copy();
  EXPECT_FALSE(arena->Init(ChangeType::Food, 999, {}));
  EXPECT_THAT(Tips(), ::testing::Contains("暂未开放"));
  // The player's unit was prepared all the same.
  EXPECT_TRUE(arena->playerMonster->IsPlayer);
  EXPECT_TRUE(arena->enemy.empty());
}

TEST_F(Arena, EveryUnitHasItsHealthLabelOnTheOverlayAndLosesItWithTheArena) {
  ActorParent* arena = Copy();
  ASSERT_TRUE(arena->Init(ChangeType::Food, 1, {}));
  engine::GameObject* overlay = At("OverCanvas");
  std::vector<engine::Ref<engine::GameObject>> labels;
  for (const engine::Ref<Monster>* m : {&arena->playerMonster, &arena->monsterA}) {
    auto* state = (*m)->GetComponent<EnemyState>();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->HP_imageClone);
    EXPECT_EQ(state->HP_imageClone->parent(), overlay);
    labels.emplace_back(state->HP_imageClone.Get());
  }
  t->RunFrame();
  // Over the unit's label node (at the height of the figure's head, checked above), and following
  // the unit.
  auto* player = arena->playerMonster->GetComponent<EnemyState>();
  const glm::vec3 node = player->HPLableTrans->position();
  const glm::vec3 placed = player->HP_imageClone->transform().position();
  EXPECT_NEAR(placed.x, node.x, 0.01f);
  EXPECT_GT(placed.y, node.y);
  engine::Transform& unit = arena->playerMonster->transform();
  unit.position(unit.position() + glm::vec3(30, 20, 0));
  t->RunFrame();
  EXPECT_NEAR(player->HP_imageClone->transform().position().x, placed.x + 30, 0.01f);
  EXPECT_NEAR(player->HP_imageClone->transform().position().y, placed.y + 20, 0.01f);
  // The player's label is green, an enemy's red, each showing its health.
  auto* mine = labels[0]->GetComponent<HeathLable>();
  EXPECT_EQ(mine->LableBG->color(), engine::Color(16 / 255.0f, 195 / 255.0f, 75 / 255.0f, 1));
  EXPECT_EQ(mine->mask->fillOrigin(), 1);
  auto* theirs = labels[1]->GetComponent<HeathLable>();
  EXPECT_EQ(theirs->LableBG->color(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(theirs->mask->fillOrigin(), 0);
  const int32_t hp = arena->monsterA->heath;
  EXPECT_EQ(theirs->progress->tmp()->text(), std::to_string(hp) + "/" + std::to_string(hp));

  engine::Destroy(&arena->gameObject());
  t->RunFrame();
  for (const auto& label : labels) EXPECT_FALSE(label);
}

}  // namespace
}  // namespace fight_test
