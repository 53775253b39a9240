// The shipped figures: every skeleton the kitchen, the fight and the result screen play loads
// through the engine, has the clips the game asks for, draws with sprites that load, and moves
// without jumps where one clip hands over to the next or a loop starts again.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/cfg_manager.h"
#include "core/player_data.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "support/test_engine.h"
#include "ui/img_manager.h"

namespace {

using engine::SkeletonAnimation;
using engine::SkeletonData;
using testing_support::TestEngine;

struct Figure {
  std::string path;
  std::vector<std::string> clips;  // what the game plays on it
  std::string idle;                // its looping clip
};

// Figures with fixed paths; the monsters follow the design data (see MonsterFigures).
std::vector<Figure> FixedFigures() {
  const std::vector<std::string> cook{"daiji", "qie_1", "qie_2", "qie_3", "jingya", "xinwei1"};
  const std::vector<std::string> family{"idle", "jiacai", "jinshibiaoxian", "nanchi", "biaoqiangbiaoxian"};
  return {
      {"Veltrik/cook", cook, "daiji"},
      {"Veltrik/cook2", cook, "daiji"},
      {"Veltrik/wife", family, "idle"},
      {"Veltrik/son", family, "idle"},
      {"Veltrik/monster/monster0", {"idle", "luncailan", "rengjidan", "attack"}, "idle"},
      {"Veltrik/result/win", {"dzz_cj_win", "dzz_cj_winloop"}, "dzz_cj_winloop"},
      {"Veltrik/result/lose", {"dzz_cj_lose", "dzz_cj_loseloop"}, "dzz_cj_loseloop"},
  };
}

class ArtFigures : public ::testing::Test {
 protected:
  ArtFigures() : t(testing_support::ShippedSetup()) {
    cfg = engine::GameObject::Create("Cfg")->AddComponent<CfgManager>();
    cfg->Init(PlayerData::StartingSkills());
  }
  // Every monster kind of the design data, loaded the way the fight loads it.
  std::vector<Figure> MonsterFigures() {
    std::vector<Figure> out;
    for (const auto& [id, levels] : cfg->MonsterDataDic)
      out.push_back({"Veltrik/monster/monster" + std::to_string(id), {"idle", "attack"}, "idle"});
    return out;
  }
  std::vector<Figure> AllFigures() {
    std::vector<Figure> all = FixedFigures();
    for (Figure& m : MonsterFigures()) all.push_back(std::move(m));
    return all;
  }

  // The pose of `data` at `time` into `clip` (held at its end: played once).
  std::vector<engine::PartPose> PoseAt(const std::shared_ptr<const SkeletonData>& data, const std::string& clip,
                                       float time) {
    SkeletonAnimation* player = engine::GameObject::Create("Figure")->AddComponent<SkeletonAnimation>();
    player->skeletonData = data;
    player->Initialize(true);
    EXPECT_NE(player->SetAnimation(0, clip, false), nullptr) << clip;
    player->Advance(0);
    if (time > 0) player->Advance(time);
    return player->Pose();
  }

  // Where the two poses differ visibly, one line per part; parts hidden in both do not count.
  static std::string Jumps(const SkeletonData& data, const std::vector<engine::PartPose>& a,
                           const std::vector<engine::PartPose>& b) {
    std::string out;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (a[i].worldColor.a < 0.01f && b[i].worldColor.a < 0.01f) continue;
      float far = 0;
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
          far = std::max(far, std::fabs(a[i].world[c][r] - b[i].world[c][r]) * (c == 2 ? 1.0f : 100.0f));
      const float tint = glm::length(a[i].worldColor - b[i].worldColor);
      if (far > 0.5f || tint > 0.02f) out += data.parts[i].name + " ";
    }
    return out;
  }

  TestEngine t;
  CfgManager* cfg = nullptr;
};

TEST_F(ArtFigures, EveryFigureHasTheClipsTheGamePlaysAndItsSpritesLoad) {
  ASSERT_TRUE(cfg->DataOk());
  ASSERT_FALSE(MonsterFigures().empty());
  for (const Figure& f : AllFigures()) {
    SCOPED_TRACE(f.path);
    const auto data = engine::Resources::Load<SkeletonData>(f.path);
    ASSERT_NE(data, nullptr);
    int drawn = 0;
    for (const engine::SkeletonPart& part : data->parts) {
      if (part.sprite.empty()) continue;
      ++drawn;
      const auto sprite = engine::Sprite::Load(part.sprite);
      ASSERT_NE(sprite, nullptr) << part.name << ": " << part.sprite;
      EXPECT_GT(sprite->width(), 0) << part.sprite;
    }
    EXPECT_GE(drawn, 3) << "a figure (or a layer of one) is built of several parts";
    for (const std::string& name : f.clips) {
      const engine::SkeletonClip* clip = data->FindClip(name);
      ASSERT_NE(clip, nullptr) << name;
      EXPECT_GT(clip->duration, 0.0f) << name;
    }
    EXPECT_TRUE(data->FindClip(f.idle)->loop) << f.idle << " is marked as a loop";
  }
}

TEST_F(ArtFigures, TheFightLoadsEveryMonsterOfTheDesignDataAndThePlayersFighter) {
  ImgManager images;
  EXPECT_NE(images.GetMosterSkeleton(0), nullptr);
  for (const auto& [id, levels] : cfg->MonsterDataDic) EXPECT_NE(images.GetMosterSkeleton(id), nullptr) << id;
}

// The cook is two players set to the same clip at once, with the clip-completed notice read from
// one of them: the layers must agree on every clip's length or they drift apart.
TEST_F(ArtFigures, TheCooksTwoLayersPlayClipsOfTheSameLength) {
  const auto back = engine::Resources::Load<SkeletonData>("Veltrik/cook");
  const auto front = engine::Resources::Load<SkeletonData>("Veltrik/cook2");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(front, nullptr);
  ASSERT_EQ(back->clips.size(), front->clips.size());
  for (const engine::SkeletonClip& clip : back->clips) {
    const engine::SkeletonClip* other = front->FindClip(clip.name);
    ASSERT_NE(other, nullptr) << clip.name;
    EXPECT_FLOAT_EQ(clip.duration, other->duration) << clip.name;
  }
}

// A loop starts where it ends; a clip that hands over to another ends in the pose the next one
// starts with (the cut chain, faces back to idle, attacks back to idle, result intro to its loop).
TEST_F(ArtFigures, ClipsJoinWithoutJumps) {
  struct Join {
    std::string figure, from, to;
  };
  std::vector<Join> joins;
  for (const char* cook : {"Veltrik/cook", "Veltrik/cook2"}) {
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{{"qie_1", "qie_2"},
                                                                                   {"qie_2", "qie_2"},
                                                                                   {"qie_2", "qie_3"},
                                                                                   {"qie_3", "daiji"},
                                                                                   {"jingya", "daiji"},
                                                                                   {"xinwei1", "daiji"}})
      joins.push_back({cook, from, to});
  }
  for (const char* member : {"Veltrik/wife", "Veltrik/son"})
    for (const char* clip : {"jiacai", "jinshibiaoxian", "nanchi", "biaoqiangbiaoxian"})
      joins.push_back({member, clip, "idle"});
  for (const char* clip : {"luncailan", "rengjidan", "attack"})
    joins.push_back({"Veltrik/monster/monster0", clip, "idle"});
  for (const Figure& m : MonsterFigures()) joins.push_back({m.path, "attack", "idle"});
  joins.push_back({"Veltrik/result/win", "dzz_cj_win", "dzz_cj_winloop"});
  joins.push_back({"Veltrik/result/lose", "dzz_cj_lose", "dzz_cj_loseloop"});
  for (const Figure& f : AllFigures()) joins.push_back({f.path, f.idle, f.idle});

  for (const Join& j : joins) {
    const auto data = engine::Resources::Load<SkeletonData>(j.figure);
    ASSERT_NE(data, nullptr) << j.figure;
    const engine::SkeletonClip* from = data->FindClip(j.from);
    ASSERT_NE(from, nullptr) << j.figure << " " << j.from;
    const auto end = PoseAt(data, j.from, from->duration);
    const auto start = PoseAt(data, j.to, 0);
    EXPECT_EQ(Jumps(*data, end, start), "") << j.figure << ": " << j.from << " -> " << j.to;
  }
}

// The checker itself: a moved or faded part is a jump, a part hidden on both sides is not.
TEST_F(ArtFigures, AJumpIsAVisiblePartThatMovesOrFades) {
  SkeletonData data;
  data.parts.resize(3);
  data.parts[0].name = "arm";
  data.parts[1].name = "face";
  data.parts[2].name = "tear";
  std::vector<engine::PartPose> a(3), b(3);
  a[2].worldColor.a = b[2].worldColor.a = 0;
  b[2].world[2] = glm::vec3(40, 0, 1);  // hidden: may be anywhere
  EXPECT_EQ(Jumps(data, a, b), "");
  b[0].world[2] = glm::vec3(3, 0, 1);
  b[1].worldColor.a = 0.5f;
  EXPECT_EQ(Jumps(data, a, b), "arm face ");
}

}  // namespace
