/*
 * Drives a skeleton animation player through whole engine frames and checks which notices it
 * raises, on which frame, and what pose it holds. A shared fixture writes the cook's JSON as an
 * asset, loads it, hands it to a player and records complete and end notices as text with the
 * frame number, so tests compare order and timing in one list. The expected numbers rest on a step
 * of 1/60 s: a 1 s clip finishes after 60 frames and a 0.5 s clip after 30. A separate
 * parameterised suite feeds faulty JSON straight to the parser and checks the error text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/prefab.h"
#include "platform/skeleton.h"
#include "probe.h"

namespace platform_test {
namespace {

using engine::GameObject;
using engine::SkeletonAnimation;
using engine::SkeletonData;
using engine::TrackEntry;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A cook: a body with an arm on it. "daiji" loops in 1 s, "qie_2" is a 0.5 s chop, "jingya" a face.
constexpr const char* kCook = R"({
  "parts": [
    { "name": "body", "sprite": "Image/Cook/body", "position": [10, 0], "color": [1, 1, 1, 0.5] },
    { "name": "arm", "parent": "body", "sprite": "Image/Cook/arm", "position": [0, 20], "rotation": 0 }
  ],
  "clips": [
    { "name": "daiji", "duration": 1.0, "loop": true,
      "parts": { "body": { "position": [ { "time": 0, "value": [10, 0] }, { "time": 1, "value": [10, 4] } ] } } },
    { "name": "qie_2", "parts": {
        "arm": { "rotation": [ { "time": 0, "value": 0, "ease": "InQuad" }, { "time": 0.5, "value": -90 } ],
                 "color": [ { "time": 0, "value": [1, 1, 1, 1] }, { "time": 0.5, "value": [1, 0, 0, 1] } ] } } },
    { "name": "jingya", "duration": 0.75 }
  ]
})";

// Starts with the cook loaded and initialised but no clip set, so a test chooses its own clip and
// the frame on which it starts. Extra listeners that tests add must use a key other than the two
// counters below; they use the fixture's address.
class SkeletonTest : public EngineTest {
 protected:
  // The order matters: the asset has to exist before it is loaded, and the data has to be set
  // before Initialize reads it. A failed load is not caught here; DataReadsPartsAndClips checks
  // for it.
  SkeletonTest() {
    t.WriteAsset("Skeleton/Cook.json", kCook);
    data = engine::Resources::Load<SkeletonData>("Skeleton/Cook");
    GameObject* go = GameObject::Create("Cook");
    player = go->AddComponent<SkeletonAnimation>();
    player->skeletonData = data;
    player->Initialize(true);
    player->Complete.Add(engine::Callback<const TrackEntry&>::Keyed(
        &completes, [this](const TrackEntry& e) { events.push_back("complete " + e.name + "@" + Frame()); }));
    player->End.Add(engine::Callback<const TrackEntry&>::Keyed(
        &ends, [this](const TrackEntry& e) { events.push_back("end " + e.name + "@" + Frame()); }));
  }
  // Read at the moment a listener runs, so the number in an event is the frame that raised it. The
  // expectations need the count to be 0 when the fixture is ready.
  static std::string Frame() { return std::to_string(engine::Time::frameCount()); }
  void Frames(int n) { t->RunFrames(n); }

  std::shared_ptr<const SkeletonData> data;
  SkeletonAnimation* player = nullptr;
  std::vector<std::string> events;
  // Neither value is ever changed; what matters is that the two addresses differ. Count notices
  // through the events list instead.
  int completes = 0, ends = 0;  // identities of the listeners above
};

TEST_F(SkeletonTest, DataReadsPartsAndClips) {
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->parts.size(), 2u);
  // The parent is stored as an index into the parts list, so 0 means the body.
  EXPECT_EQ(data->parts[1].parent, 0);
  EXPECT_EQ(data->parts[1].sprite, "Image/Cook/arm");
  const auto* chop = data->FindClip("qie_2");
  ASSERT_NE(chop, nullptr);
  // Both of the arm's channels have their last key at 0.5, and the clip gives no duration of its
  // own.
  EXPECT_FLOAT_EQ(chop->duration, 0.5f) << "the last key's time when no duration is given";
  EXPECT_FALSE(chop->loop);
  EXPECT_TRUE(data->FindClip("daiji")->loop);
  EXPECT_EQ(data->FindClip("nope"), nullptr);
}

TEST_F(SkeletonTest, LoopingClipCompletesOncePerLoop) {
  player->SetAnimation(0, "daiji", true);
  Frames(180);
  // Each completion must fall on the very frame that reaches the loop's end; rounding in the
  // summed frame times must not push it to frame 61.
  EXPECT_THAT(events, ElementsAre("complete daiji@60", "complete daiji@120", "complete daiji@180"));
  EXPECT_EQ(player->CurrentClipName(), "daiji");
  // The time is counted within the current loop, so after 3 s it reads 0 and not 3.
  EXPECT_NEAR(player->CurrentTime(), 0, 1e-4) << "a whole number of loops in";
}

TEST_F(SkeletonTest, SinglePlayCompletesOnceAndHoldsItsLastFrame) {
  player->SetAnimation(0, "qie_2", false);
  // 1.5 s is three times the clip's length, so a clip that wrongly looped would report frames 60
  // and 90 as well.
  Frames(90);
  EXPECT_THAT(events, ElementsAre("complete qie_2@30"));
  EXPECT_FLOAT_EQ(player->CurrentTime(), 0.5f);
  const engine::PartPose* arm = player->FindPose("arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_FLOAT_EQ(arm->rotation, -90);
  EXPECT_EQ(arm->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(player->CurrentClipName(), "qie_2") << "still applied until replaced or cleared";
}

TEST_F(SkeletonTest, ReplacingAClipEndsItAtOnceBeforeTheNewOneStarts) {
  player->Start.Add(engine::Callback<const TrackEntry&>::Keyed(
      this, [this](const TrackEntry& e) { events.push_back("start " + e.name); }));
  player->SetAnimation(0, "daiji", true);
  Frames(10);
  player->SetAnimation(0, "jingya", false);
  // The old clip's end comes inside the SetAnimation call, between the two starts, without waiting
  // for another frame; hence frame 10.
  EXPECT_THAT(events, ElementsAre("start daiji", "end daiji@10", "start jingya"));

  // A listener added right after setting a clip hears that clip's end, not the one it replaced.
  events.clear();
  // The listener sits on the player and not on one clip. Setting the face again ends the earlier
  // face before the listener is added, so the count stays 0. The face lasts 0.75 s and completes
  // during the 60 frames, but completing is not ending: the count becomes 1 when the loop replaces
  // it, and 2 when the loop is cleared.
  int faceEnds = 0;
  const auto face = engine::Callback<const TrackEntry&>::Keyed(&faceEnds, [&](const TrackEntry&) { ++faceEnds; });
  player->SetAnimation(0, "jingya", false);
  player->End.Add(face);
  EXPECT_EQ(faceEnds, 0);
  Frames(60);
  player->SetAnimation(0, "daiji", true);
  EXPECT_EQ(faceEnds, 1);
  player->ClearTrack();
  EXPECT_EQ(faceEnds, 2);
  EXPECT_EQ(player->CurrentClipName(), "");
  // 10 frames from the first half and 60 from the second make 70.
  EXPECT_EQ(events.back(), "end daiji@70");
}

TEST_F(SkeletonTest, CompletionListenerThatSetsTheNextClip) {
  // The result figure: play once, then loop on completion.
  player->Complete.Add(engine::Callback<const TrackEntry&>::Keyed(this, [this](const TrackEntry& e) {
    // The name check keeps the loop from restarting itself each time it completes, which would add
    // an end notice for it at frame 90.
    if (e.name == "qie_2") player->SetAnimation(0, "daiji", true);
  }));
  player->SetAnimation(0, "qie_2", false);
  Frames(30 + 60);
  // The end notice is raised while the completion is still being handled, so both carry frame 30.
  // The loop then starts from zero and needs its full 60 frames, which gives 90.
  EXPECT_THAT(events, ElementsAre("complete qie_2@30", "end qie_2@30", "complete daiji@90"));
  EXPECT_EQ(player->CurrentClipName(), "daiji");
}

TEST_F(SkeletonTest, TimeScalesSpeedThePlayerUp) {
  player->timeScale = 2;
  TrackEntry* entry = player->SetAnimation(0, "daiji", true);
  ASSERT_NE(entry, nullptr);
  Frames(30);
  // 30 frames are 0.5 s, and doubled they cover the 1 s loop.
  EXPECT_THAT(events, ElementsAre("complete daiji@30"));
  entry->timeScale = 0.5f;  // the entry's own scale multiplies in
  // The scales multiply to 2 * 0.5 = 1, so the next loop takes 60 frames at normal speed: 30 + 60
  // = 90.
  Frames(60);
  EXPECT_THAT(events, ElementsAre("complete daiji@30", "complete daiji@90"));
}

TEST_F(SkeletonTest, PoseForTheRenderer) {
  player->SetAnimation(0, "qie_2", false);
  Frames(15);  // halfway through an in-quadratic swing: a quarter of the angle
  const engine::PartPose* body = player->FindPose("body");
  const engine::PartPose* arm = player->FindPose("arm");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(arm, nullptr);
  // 15 frames are 0.25 s, half of the swing. The ease on the first key shapes the stretch up to
  // the next one: 0.5 squared is 0.25, and 0.25 * -90 = -22.5.
  EXPECT_NEAR(arm->rotation, -22.5f, 1e-3);
  EXPECT_EQ(body->position, glm::vec2(10, 0)) << "unkeyed channels keep the setup pose";
  // The arm hangs 20 up from the body, which stands at x 10.
  const glm::vec3 armOrigin = arm->world * glm::vec3(0, 0, 1);
  // The third component of 1 makes the 3x3 matrix apply its translation. The body is not rotated,
  // so the offsets simply add: (10, 0) + (0, 20) = (10, 20).
  EXPECT_NEAR(armOrigin.x, 10, 1e-4);
  EXPECT_NEAR(armOrigin.y, 20, 1e-4);
  // A point 10 along the arm, turned by the arm's own rotation.
  const glm::vec3 tip = arm->world * glm::vec3(10, 0, 1);
  // The negative angle turns the point downwards, to about (19.24, 16.17).
  EXPECT_NEAR(tip.x, 10 + 10 * std::cos(glm::radians(-22.5f)), 1e-3);
  EXPECT_NEAR(tip.y, 20 + 10 * std::sin(glm::radians(-22.5f)), 1e-3);
  // The arm's own alpha is keyed at 1 throughout, so the 0.5 can come only from the body.
  EXPECT_FLOAT_EQ(arm->worldColor.a, 0.5f) << "the body's alpha carries down";
  EXPECT_EQ(player->Pose().size(), 2u);
}

// The pose is worked out when read; read after frames nobody looked at, or after the clip is
// cleared unread, it is still the one the clip's time gives.
TEST_F(SkeletonTest, PoseReadLateIsThePoseOfTheClipsTime) {
  player->SetAnimation(0, "daiji", true);
  Frames(30);  // half a loop: the body half way up
  EXPECT_NEAR(player->FindPose("body")->position.y, 2, 1e-3);
  Frames(15);
  player->ClearTrack();  // not read since: it holds where the clip left it
  // 45 frames are 0.75 of the loop, and 0.75 * 4 = 3. The value read earlier was 2, so returning a
  // stale pose would fail here.
  EXPECT_NEAR(player->FindPose("body")->position.y, 3, 1e-3);
  Frames(30);
  EXPECT_NEAR(player->Pose()[0].position.y, 3, 1e-3) << "without a clip nothing moves";
  player->SetAnimation(0, "qie_2", false);
  // The chop has no keys for the body, so its position must return to the setup pose instead of
  // keeping the 3 left by the cleared clip.
  EXPECT_EQ(player->FindPose("body")->position, glm::vec2(10, 0)) << "a new clip starts from its own first frame";
}

TEST_F(SkeletonTest, ReinitialisingWithNewData) {
  player->SetAnimation(0, "daiji", true);
  t.WriteAsset("Skeleton/Monster2.json", R"({ "parts": [ { "name": "slime" } ],
    "clips": [ { "name": "idle", "duration": 0.5 } ] })");
  player->skeletonData = engine::Resources::Load<SkeletonData>("Skeleton/Monster2");
  player->startingAnimation = "idle";
  // Assigning the data and the starting clip is followed by Initialize, which takes them up and
  // replaces the running clip. No frame has run yet, so the 0.5 s idle clip completes at frame 30.
  player->Initialize(true);
  EXPECT_TRUE(events.empty()) << "re-initialising drops the old clip without notices";
  EXPECT_EQ(player->CurrentClipName(), "idle");
  EXPECT_EQ(player->Pose().size(), 1u);
  EXPECT_NE(player->FindPose("slime"), nullptr);
  Frames(30);
  EXPECT_THAT(events, ElementsAre("complete idle@30")) << "the listeners stay";
}

TEST_F(SkeletonTest, RefusedRequestsLeaveTheTrackAlone) {
  engine::LogCapture log;
  player->SetAnimation(0, "daiji", true);
  EXPECT_EQ(player->SetAnimation(0, "attack", false), nullptr);
  // The clip name is valid here, so the track number alone causes the refusal.
  EXPECT_EQ(player->SetAnimation(1, "daiji", false), nullptr);
  EXPECT_EQ(player->CurrentClipName(), "daiji");
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SkeletonAnimation Cook: no clip \"attack\" in Skeleton/Cook"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SkeletonAnimation Cook: only track 0 plays (asked for track 1)"));
}

TEST_F(SkeletonTest, InactiveFigureStandsStill) {
  player->SetAnimation(0, "daiji", true);
  player->gameObject().SetActive(false);
  Frames(120);
  EXPECT_TRUE(events.empty());
  player->gameObject().SetActive(true);
  Frames(60);
  // The frame count goes on while the figure is inactive but the clip's time does not: 120 still
  // frames plus 60 played ones give 180. A clip that caught up on lost time would also have
  // reported earlier loops.
  EXPECT_THAT(events, ElementsAre("complete daiji@180"));
}

TEST_F(SkeletonTest, PrefabFieldsStartTheClip) {
  t.WriteAsset("Prefab/Go/Cook.json", R"({ "name": "Cook2", "components": [
    { "type": "SkeletonAnimation", "skeletonData": "Skeleton/Cook", "startingAnimation": "qie_2",
      "startingLoop": false, "timeScale": 0.5 } ] })");
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefab/Go/Cook");
  ASSERT_NE(prefab, nullptr);
  // Instantiating is enough to start the clip: its name is checked before any frame runs and
  // without a call to Initialize. The prefab refers to the cook asset that the fixture has already
  // written.
  GameObject* go = engine::Instantiate(*prefab);
  auto* p = go->GetComponent<SkeletonAnimation>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->CurrentClipName(), "qie_2");
  Frames(59);
  // This is a second player, which the fixture's listeners do not hear, so the loop count is read
  // from its entry. At half speed 0.5 s takes 60 frames, and frame 59 must still show none.
  EXPECT_FALSE(p->GetCurrent()->completedLoops > 0);
  Frames(1);
  EXPECT_EQ(p->GetCurrent()->completedLoops, 1) << "0.5 s at half speed";
}

struct BadData {
  const char* name;
  const char* json;
  // Matched as a part of the error, so the full message may say more around it.
  const char* problem;
};

// Does not build on the engine fixture: the parser is called directly, with no asset or player
// involved.
class SkeletonDataErrors : public ::testing::TestWithParam<BadData> {};

TEST_P(SkeletonDataErrors, NameTheEntryAndTheProblem) {
  std::string error;
  // The JSON library throws on malformed text, so each case must be well-formed JSON with faulty
  // content. Malformed text is tested through the resource loader at the end.
  const auto data = SkeletonData::FromJson(nlohmann::json::parse(GetParam().json), error);
  EXPECT_EQ(data, nullptr);
  EXPECT_THAT(error, HasSubstr(GetParam().problem));
}

// Messages name the clip, part and channel at fault, and count keys from 0: in KeysGoingBack, key
// 1 is the one at 0.2 that follows 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonDataErrors,
    ::testing::Values(
        BadData{"NoParts", R"({ "clips": [] })", "list of \"parts\""},
        BadData{"ParentAfterChild", R"({ "parts": [ { "name": "arm", "parent": "body" }, { "name": "body" } ] })",
                "part \"arm\": parent \"body\" is not listed before it"},
        BadData{"DuplicatePart", R"({ "parts": [ { "name": "a" }, { "name": "a" } ] })",
                "part \"a\": the name is used twice"},
        BadData{"UnknownPartInClip",
                R"({ "parts": [ { "name": "a" } ], "clips": [ { "name": "c", "parts": { "b": {} } } ] })",
                "clip \"c\", part \"b\": no such part"},
        BadData{"KeysGoingBack", R"({ "parts": [ { "name": "a" } ], "clips": [ { "name": "c", "parts": { "a": {
                  "rotation": [ { "time": 0.5, "value": 1 }, { "time": 0.2, "value": 2 } ] } } } ] })",
                "clip \"c\", part \"a\", rotation key 1: times must start at 0 or later and never go back"},
        BadData{"UnknownEase", R"({ "parts": [ { "name": "a" } ], "clips": [ { "name": "c", "parts": { "a": {
                  "scale": [ { "time": 0, "value": [1, 1], "ease": "Wobbly" } ] } } } ] })",
                "clip \"c\", part \"a\", scale key 0: unknown ease \"Wobbly\""},
        BadData{"WrongShape", R"({ "parts": [ { "name": "a", "position": [1] } ] })",
                "part \"a\": \"position\" has the wrong shape"}),
    CaseName{});

TEST_F(SkeletonTest, BrokenFileIsAnAbsentResourceWithAnError) {
  engine::LogCapture log;
  t.WriteAsset("Skeleton/Broken.json", "{ not json");
  EXPECT_EQ(engine::Resources::Load<SkeletonData>("Skeleton/Broken"), nullptr);
  // Stops the test unless there is exactly one error line, which also makes the index below valid.
  ASSERT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
  EXPECT_THAT(log.Lines(engine::LogLevel::Error)[0], HasSubstr("Broken.json is broken: not valid JSON"));
}

}  // namespace
}  // namespace platform_test
