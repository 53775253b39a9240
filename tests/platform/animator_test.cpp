/*
 * Exercises an animator that plays states described in JSON, moving between them by triggers or by
 * reaching their end. Most tests write a controller asset, load it, run a number of frames and
 * read back both the current state and the properties its curves drive. Play and SetTrigger only
 * file requests; an evaluation, from a frame or from Update, carries them out. Later tests look at
 * a state held at its end: other writes to its values are undone, and an animator that may stop
 * evaluating must read exactly like one that never does. The last group feeds malformed
 * controllers to the parser and checks the error text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "platform/animator.h"
#include "platform/ui.h"
#include "probe.h"

namespace platform_test {
namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using ::testing::HasSubstr;

// A dish card: it idles, walks out on "Leave", fades its icon on the way, and comes back to idle
// by itself; "Normal" brings it home from anywhere.
constexpr const char* kCard = R"({
  "triggers": ["Leave", "Normal", "Unused"],
  "default": "Idle",
  "states": [
    { "name": "Idle", "loop": true,
      "curves": [ { "property": "localScale", "keys": [ { "time": 0, "value": 1 }, { "time": 2, "value": 3 } ] } ] },
    { "name": "Join-1", "length": 0.5,
      "curves": [ { "property": "localPosition.x",
                    "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": -400, "ease": "Linear" } ] },
                  { "path": "Icon", "property": "CanvasGroup.alpha",
                    "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 0 } ] } ] },
    { "name": "Gone" },
    { "name": "Wave", "length": 1, "loop": true }
  ],
  "transitions": [
    { "from": "Idle", "to": "Join-1", "trigger": "Leave" },
    { "from": "Join-1", "to": "Gone" },
    { "from": "*", "to": "Idle", "trigger": "Normal" },
    { "from": "Wave", "to": "Idle", "trigger": "Leave", "exitTime": 1 }
  ]
})";

// Builds a card with a child named Icon, the name the Join-1 curve uses as its path to the
// transparency group. The asset has to be written before the controller is loaded from it.
class AnimatorTest : public EngineTest {
 protected:
  AnimatorTest() {
    t.WriteAsset("Anim/Card.json", kCard);
    card = GameObject::Create("EnumItem");
    icon = GameObject::Create("Icon", card);
    group = icon->AddComponent<engine::CanvasGroup>();
    animator = card->AddComponent<Animator>();
    animator->controller = engine::Resources::Load<AnimatorController>("Anim/Card");
  }
  // The expected values in these tests rest on 60 frames to the second, so 15 frames are 0.25 s.
  void Frames(int n) { t->RunFrames(n); }
  engine::AnimatorStateInfo Info() const { return animator->GetCurrentAnimatorStateInfo(0); }

  GameObject* card = nullptr;
  GameObject* icon = nullptr;
  engine::CanvasGroup* group = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StateLengths) {
  const auto& c = *animator->controller;
  struct Case {
    const char* state;
    float length;
    bool loop;
  };
  // Idle states no length and gets 2 from the time of its last key. Gone has neither a length nor
  // curves and falls back to 1. Join-1 and Wave give theirs outright.
  for (const Case& k :
       {Case{"Idle", 2, true}, Case{"Join-1", 0.5f, false}, Case{"Gone", 1, false}, Case{"Wave", 1, true}}) {
    const int i = c.FindState(k.state);
    // FindState gives a negative index for an unknown name, so this has to stop the test before
    // the index is used on the vector.
    ASSERT_GE(i, 0) << k.state;
    EXPECT_FLOAT_EQ(c.states[static_cast<std::size_t>(i)].length, k.length) << k.state;
    EXPECT_EQ(c.states[static_cast<std::size_t>(i)].loop, k.loop) << k.state;
  }
}

TEST_F(AnimatorTest, PlayTakesEffectAtTheNextEvaluation) {
  EXPECT_TRUE(Info().IsName("Idle")) << "the default state before anything plays";
  animator->Play("Join-1");
  // Play has only filed the request. Nothing has been evaluated since, so the old state is still
  // the one reported.
  EXPECT_TRUE(Info().IsName("Idle"));
  animator->Update(0);
  const auto info = Info();
  EXPECT_TRUE(info.IsName("Join-1"));
  EXPECT_FLOAT_EQ(info.length, 0.5f);
  EXPECT_FLOAT_EQ(info.normalizedTime, 0);
  EXPECT_FLOAT_EQ(card->transform().localPosition().x, 0) << "Update(0) applies the state at once";
  // 15 frames make 0.25 s, half of the 0.5 s state. The position is then half of -400 and the
  // alpha lies midway between 1 and 0.
  Frames(15);
  EXPECT_NEAR(Info().normalizedTime, 0.5f, 1e-4);
  EXPECT_NEAR(card->transform().localPosition().x, -200, 1e-2);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-4) << "a child's transparency group follows its curve";
}

TEST_F(AnimatorTest, StateEndsIntoItsExitTransitionCarryingTheTimeOver) {
  animator->Play("Join-1");
  // 30 frames are exactly the 0.5 s of Join-1. Its transition to Gone has no trigger, so reaching
  // the end is enough to leave, but the final key values must be written before the switch.
  Frames(30);
  EXPECT_TRUE(Info().IsName("Gone"));
  EXPECT_NEAR(card->transform().localPosition().x, -400, 1e-2) << "the last frame was applied";
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  // Gone lasts 1 s, so 6 frames bring it to 0.1. Time lost or counted twice at the switch would
  // show up here.
  Frames(6);
  EXPECT_NEAR(Info().normalizedTime, 0.1f, 1e-3);
}

TEST_F(AnimatorTest, TriggersFollowTransitionsAndWaitWhenNoneFits) {
  animator->Play("Gone");
  // Both requests are made before any evaluation. The trigger has to be judged against Gone, the
  // state just asked for; judged against Idle it would lead to Join-1.
  animator->SetTrigger("Leave");  // no transition from Gone on it: it waits
  Frames(3);
  EXPECT_TRUE(Info().IsName("Gone"));
  EXPECT_TRUE(animator->IsTriggerSet("Leave"));
  animator->SetTrigger("Normal");  // any state
  Frames(1);
  // A single frame makes two moves: Normal leads from any state to Idle, and the Leave still
  // waiting leads on to Join-1. Each trigger is used up by the transition it fires.
  EXPECT_TRUE(Info().IsName("Join-1")) << "home to Idle, where the waiting Leave fires at once";
  EXPECT_FALSE(animator->IsTriggerSet("Leave"));
  EXPECT_FALSE(animator->IsTriggerSet("Normal"));

  animator->Play("Idle");
  animator->SetTrigger("Leave");
  // Idle has a transition on Leave, so without this reset the next frame would go to Join-1.
  animator->ResetTrigger("Leave");
  Frames(2);
  EXPECT_TRUE(Info().IsName("Idle")) << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, TriggerWithExitTimeWaitsForThePlayThrough) {
  animator->Play("Wave");
  animator->SetTrigger("Leave");
  // Wave lasts 1 s and its exit time is 1, one full play. After 59 frames it stands at 59/60 and
  // must stay; the sixtieth frame completes the play and lets the waiting trigger through.
  Frames(59);
  EXPECT_TRUE(Info().IsName("Wave"));
  Frames(1);
  EXPECT_TRUE(Info().IsName("Idle"));
}

TEST_F(AnimatorTest, LoopingStateWrapsItsCurvesAndCountsLoops) {
  animator->speed = 2;
  Frames(75);  // 2.5 s of state time in a 2 s loop
  // The normalized time counts whole loops and does not wrap: 2.5 / 2 = 1.25. The curve does wrap
  // and is read at 0.5 s, a quarter of the way from 1 to 3, which gives 1.5.
  EXPECT_NEAR(Info().normalizedTime, 1.25f, 1e-3);
  EXPECT_NEAR(card->transform().localScale().x, 1.5f, 1e-3);
}

TEST_F(AnimatorTest, ReenablingStartsOverFromTheDefault) {
  animator->Play("Join-1");
  Frames(10);
  card->SetActive(false);
  Frames(10);
  // No frame runs between this and the checks, so the return to the start of the default state
  // must be visible at once.
  card->SetActive(true);
  EXPECT_TRUE(Info().IsName("Idle"));
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0);
}

TEST_F(AnimatorTest, UnknownNamesAreWarnedAndChangeNothing) {
  engine::LogCapture log;
  animator->Play("Join-9");
  animator->SetTrigger("Selected");
  // The frame gives a wrongly accepted request the chance to take effect before the state is
  // checked.
  Frames(1);
  EXPECT_TRUE(Info().IsName("Idle"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Animator EnumItem: no state \"Join-9\" in Anim/Card"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Animator EnumItem: no trigger \"Selected\""));
  EXPECT_FALSE(animator->HasState("Join-9"));
  EXPECT_TRUE(animator->HasState("Wave"));
}

TEST_F(AnimatorTest, WithoutAControllerThereIsNoState) {
  // No controller is ever assigned. Updating must do nothing, and the state information comes back
  // with an empty name and zero length instead of failing.
  auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
  bare->Update(0.1f);
  EXPECT_EQ(bare->GetCurrentAnimatorStateInfo().name, "");
  EXPECT_FLOAT_EQ(bare->GetCurrentAnimatorStateInfo().length, 0);
}

// What the dish cards do to call back once a state has played: update at once, play, and at the
// end of the frame read the state and wait its length.
class EffectProbe : public engine::Component {
 public:
  std::string seen;
  // No state has a negative length, so -1 left here would mean the sequence never got to its
  // reading.
  float length = -1;
};

// Suspends until the end of the frame and only then looks at the animator. The results go into the
// probe because the sequence finishes after the code that started it has moved on.
engine::Sequence ReadAtEndOfFrame(EffectProbe* probe, Animator* animator) {
  co_await engine::EndOfFrame();
  const auto info = animator->GetCurrentAnimatorStateInfo(0);
  probe->seen = info.name;
  probe->length = info.length;
}

TEST_F(AnimatorTest, StatePlayedInAFrameIsCurrentByTheEndOfIt) {
  auto* probe = card->AddComponent<EffectProbe>();
  animator->Update(0);
  animator->Play("Join-1");
  // Started in the same frame as Play, before that request has been evaluated. The frame's
  // evaluation must come before the sequence resumes, or it would report Idle and a length of 2.
  probe->StartSequence(ReadAtEndOfFrame(probe, animator));
  Frames(1);
  EXPECT_EQ(probe->seen, "Join-1");
  EXPECT_FLOAT_EQ(probe->length, 0.5f);
}

// A state held at its end keeps asking for the same values. Whatever else writes one of them in
// between (a tween, a handler) is put back at the next evaluation, and the parts of a rotation or
// a colour the curve does not animate keep what was written.
constexpr const char* kHeld = R"({
  "states": [ { "name": "Held", "length": 0.25, "curves": [
    { "property": "localScale.x", "keys": [ { "time": 0, "value": 1 }, { "time": 0.25, "value": 2 } ] },
    { "property": "localEulerAngles.z", "keys": [ { "time": 0, "value": 0 }, { "time": 0.25, "value": 40 } ] },
    { "property": "anchoredPosition.y", "keys": [ { "time": 0, "value": 0 }, { "time": 0.25, "value": 30 } ] },
    { "path": "Icon", "property": "CanvasGroup.alpha", "keys": [ { "time": 0, "value": 1 }, { "time": 0.25, "value": 0.5 } ] },
    { "path": "Icon", "property": "Image.alpha", "keys": [ { "time": 0, "value": 1 }, { "time": 0.25, "value": 0.25 } ] },
    { "path": "Icon", "property": "Image.fillAmount", "keys": [ { "time": 0, "value": 0 }, { "time": 0.25, "value": 0.75 } ] },
    { "path": "Label", "property": "Text.alpha", "keys": [ { "time": 0, "value": 0 }, { "time": 0.25, "value": 0.5 } ] } ] } ]
})";

TEST_F(AnimatorTest, AHeldStatePutsBackWhatElseWroteOverIt) {
  t.WriteAsset("Anim/Held.json", kHeld);
  GameObject* root = GameObject::Create("Held");
  root->transform().isRect(true);
  GameObject* held = GameObject::Create("Badge", root);
  held->transform().isRect(true);
  GameObject* badge = GameObject::Create("Icon", held);
  auto* badgeGroup = badge->AddComponent<engine::CanvasGroup>();
  auto* image = badge->AddComponent<engine::Image>();
  auto* label = GameObject::Create("Label", held)->AddComponent<engine::Text>();
  auto* heldAnimator = held->AddComponent<Animator>();
  heldAnimator->controller = engine::Resources::Load<AnimatorController>("Anim/Held");
  engine::Transform& tr = held->transform();

  // One round of the loop below: writeOver changes a property from outside, and expectBack says
  // which part must return to the curve's value and which part must keep the written one.
  struct Case {
    const char* what;
    std::function<void()> writeOver;
    std::function<void()> expectBack;
  };
  const Case cases[] = {
      {"scale",
       [&] {
         // Only x has a curve. It must return to 2, while the 3 written to y has to survive.
         tr.localScale({5, 3, 1});
       },
       [&] {
         EXPECT_FLOAT_EQ(tr.localScale().x, 2);
         EXPECT_FLOAT_EQ(tr.localScale().y, 3) << "y is not animated";
       }},
      {"rotation",
       [&] {
         // Turns only the animated axis, so the next evaluation must bring it back from 90 to 40.
         tr.localEulerAngles({0, 0, 90});
       },
       [&] { EXPECT_NEAR(tr.localEulerAngles().z, 40, 1e-3); }},
      {"rotation about another axis",
       [&] {
         // Writes an angle the curve does not drive and gives z its held value. Restoring z must
         // not reset x to zero.
         tr.localEulerAngles({20, 0, 40});
       },
       [&] {
         EXPECT_NEAR(tr.localEulerAngles().x, 20, 1e-3);
         EXPECT_NEAR(tr.localEulerAngles().z, 40, 1e-3);
       }},
      {"position",
       [&] {
         // Mirrors the scale case with the axes swapped: y is held at 30 and x keeps the 7.
         tr.anchoredPosition({7, 99});
       },
       [&] {
         EXPECT_FLOAT_EQ(tr.anchoredPosition().y, 30);
         EXPECT_FLOAT_EQ(tr.anchoredPosition().x, 7);
       }},
      {"group", [&] { badgeGroup->alpha(1); }, [&] { EXPECT_FLOAT_EQ(badgeGroup->alpha(), 0.5f); }},
      {"image colour",
       [&] {
         // The curve drives only the alpha, so the colour must stay red while the alpha falls back
         // to 0.25.
         image->color({1, 0, 0, 1});
       },
       [&] {
         EXPECT_FLOAT_EQ(image->color().a, 0.25f);
         EXPECT_FLOAT_EQ(image->color().g, 0) << "rgb are kept";
       }},
      {"fill", [&] { image->fillAmount(0.1f); }, [&] { EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f); }},
      {"label",
       [&] {
         label->color({0, 0, 0, 1});
       },
       [&] { EXPECT_FLOAT_EQ(label->color().a, 0.5f); }},
  };
  // The state lasts 0.25 s and 30 frames take 0.5 s. It neither loops nor has a transition out, so
  // it stays at its end for the rest of the test.
  Frames(30);  // well past the end: every value is the last key's
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.writeOver();
    // One frame is all the animator gets to notice the foreign write and undo it.
    Frames(1);
    c.expectBack();
    Frames(3);  // and it stays put while nothing else writes
    c.expectBack();
  }
}

// An animator whose state can no longer change what it writes stops evaluating until something
// else changes a property. Two copies of one figure play the same script of writes, plays,
// triggers, speeds and hidings; one of them also keeps a pin shown, which no reading can vouch
// for, so it evaluates every frame. Both must read the same, bit for bit, after every frame.
constexpr const char* kResting = R"({
  "triggers": ["Calm", "Go", "Reset"],
  "default": "Held",
  "states": [
    { "name": "Held", "length": 0.25, "curves": [
      { "property": "localScale.x", "keys": [ { "time": 0, "value": 1 }, { "time": 0.25, "value": 2 } ] },
      { "property": "localEulerAngles.z", "keys": [ { "time": 0, "value": 0 }, { "time": 0.25, "value": 40 } ] },
      { "property": "anchoredPosition.y", "keys": [ { "time": 0, "value": 5 }, { "time": 0.25, "value": 30 } ] },
      { "path": "Icon", "property": "CanvasGroup.alpha", "keys": [ { "time": 0, "value": 1 }, { "time": 0.25, "value": 0.5 } ] },
      { "path": "Icon", "property": "Image.fillAmount", "keys": [ { "time": 0, "value": 0 }, { "time": 0.25, "value": 0.75 } ] } ] },
    { "name": "Still", "length": 0.5, "loop": true, "curves": [
      { "property": "anchoredPosition.x", "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 0, "ease": "OutBack" } ] },
      { "property": "localScale.x", "keys": [ { "time": 0, "value": 1.5 }, { "time": 0.2, "value": 1.5 }, { "time": 0.5, "value": 1.5 } ] },
      { "path": "Icon", "property": "Image.alpha", "keys": [ { "time": 0, "value": 0.25 }, { "time": 0.5, "value": 0.25 } ] },
      { "path": "Label", "property": "Text.alpha", "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 0 } ] } ] },
    { "name": "Wave", "length": 0.5, "loop": true, "curves": [
      { "property": "localScale.x", "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 3 } ] } ] }
  ],
  "transitions": [
    { "from": "Held", "to": "Still", "trigger": "Calm" },
    { "from": "Still", "to": "Held", "trigger": "Go", "exitTime": 1 },
    { "from": "Wave", "to": "Still", "trigger": "Calm" },
    { "from": "*", "to": "Held", "trigger": "Reset" }
  ]
})";

// Gathers the parts of one figure that the script writes to and reads from. Building two of them
// from the same code leaves the controller as the only difference in how they are animated.
struct RestingFigure {
  GameObject* root = nullptr;
  engine::Transform* tr = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::Image* image = nullptr;
  engine::Text* label = nullptr;
  Animator* animator = nullptr;

  RestingFigure(const char* name, const char* controller) {
    root = GameObject::Create(name);
    root->transform().isRect(true);
    // The animator sits on this child, while the script hides and shows the root above it. Hiding
    // therefore reaches the animator through its parent.
    GameObject* figure = GameObject::Create("Figure", root);
    figure->transform().isRect(true);
    tr = &figure->transform();
    GameObject* iconObject = GameObject::Create("Icon", figure);
    group = iconObject->AddComponent<engine::CanvasGroup>();
    image = iconObject->AddComponent<engine::Image>();
    label = GameObject::Create("Label", figure)->AddComponent<engine::Text>();
    // Made in both figures to keep their objects alike, although only the controller of the second
    // one has a curve for it.
    GameObject::Create("Pin", figure);
    animator = figure->AddComponent<Animator>();
    animator->controller = engine::Resources::Load<AnimatorController>(controller);
  }
  // Every animated reading, and where the state stands, as bits.
  std::string Reading() const {
    std::string bits;
    // Appends the raw bytes of a value. Comparing floats would take -0 and 0 as equal, and a
    // rested animator that left the wrong one in place would go unnoticed.
    auto add = [&](const auto& v) { bits.append(reinterpret_cast<const char*>(&v), sizeof(v)); };
    add(tr->localScale());
    add(tr->localRotation());
    add(tr->anchoredPosition());
    add(group->alpha());
    add(image->color());
    add(image->fillAmount());
    add(label->color());
    // The state's name and time are compared along with the properties, so two figures that look
    // alike but stand at different points still count as different.
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    add(info.normalizedTime);
    return info.name + ":" + bits;
  }
};

TEST_F(AnimatorTest, AnAnimatorAtRestReadsWhatOneEvaluatingEveryFrameReads) {
  t.WriteAsset("Anim/Resting.json", kResting);
  // The second controller is derived from the first instead of written out again, so the two
  // cannot drift apart. The added curve has a single key that keeps Pin active in every state.
  nlohmann::json awake = nlohmann::json::parse(kResting);
  for (auto& state : awake["states"])
    state["curves"].push_back({{"path", "Pin"}, {"property", "active"}, {"keys", {{{"time", 0}, {"value", 1}}}}});
  t.WriteAsset("Anim/Awake.json", awake.dump());
  RestingFigure resting("Resting", "Anim/Resting");
  RestingFigure eager("Eager", "Anim/Awake");
  card->SetActive(false);  // its idle loop would move a placement every frame

  // What another writer may put over an animated value: -0 over a held 0 and the held values
  // themselves among them.
  const float values[] = {0.0f, -0.0f, 0.25f, 0.5f, 1.5f, 2.0f, 30.0f};
  const char* const triggers[] = {"Calm", "Go", "Reset"};
  const char* const states[] = {"Held", "Still", "Wave"};
  // A fixed seed gives the same script on every run, so the frame number in a failure can be
  // reached again. The remainder is taken by hand because the results of the standard
  // distributions may differ between libraries.
  std::mt19937 random(17);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int frame = 0; frame < 600; ++frame) {
    // Actions 0 to 11 do something and 12 to 23 fall to the default case. That leaves runs of
    // untouched frames in which the first figure can come to rest.
    const int action = pick(24);
    const float v = values[pick(static_cast<int>(std::size(values)))];
    const int which = pick(3);
    // Gives a start point of 0, 0.25, 0.5, 0.75 or 1, so a state can also be entered right at its
    // end.
    const float normalized = static_cast<float>(pick(5)) / 4;
    // Gives -0.5, 0, 0.5 or 1. At speed 0 the state's time stands still without the state having
    // ended.
    const float speed = static_cast<float>(pick(4) - 1) / 2;  // backwards too
    // All random values are drawn before this loop. Drawing inside it would give the two figures
    // different scripts and make the comparison meaningless.
    for (RestingFigure* f : {&resting, &eager}) {
      switch (action) {
        case 0: f->tr->localScale({v, 1, 1}); break;
        case 1: f->tr->localEulerAngles({0, 0, v}); break;
        // Reads y and writes it back unchanged, so only one axis is disturbed. The next case does
        // the same with the axes swapped.
        case 2: f->tr->anchoredPosition({v, f->tr->anchoredPosition().y}); break;
        case 3: f->tr->anchoredPosition({f->tr->anchoredPosition().x, v}); break;
        case 4: f->group->alpha(v); break;
        case 5: f->image->color({1, 1, 1, v}); break;
        case 6: f->image->fillAmount(v); break;
        case 7: f->label->color({0, 0, 0, v}); break;
        case 8: f->animator->SetTrigger(triggers[which]); break;
        case 9: f->animator->Play(states[which], 0, normalized); break;
        case 10: f->animator->speed = speed; break;
        case 11: f->root->SetActive(!f->root->activeSelf()); break;
        default: break;  // most frames nothing else happens
      }
    }
    Frames(1);
    // Stops at the first difference, because later frames would only repeat its consequences. The
    // action is printed to tell which write or request led to it.
    ASSERT_EQ(resting.Reading(), eager.Reading()) << "frame " << frame << ", action " << action;
  }
}

// A controller description that parses as JSON but must be refused, together with the part of the
// error message that has to name the culprit.
struct BadController {
  // Toggles the whole figure. Showing it again restarts the animator from its default state, so
  // any knowledge of being at rest has to be dropped.
  const char* name;
  const char* json;
  const char* problem;
};

class ControllerErrors : public ::testing::TestWithParam<BadController> {};

TEST_P(ControllerErrors, NameTheEntryAndTheProblem) {
  std::string error;
  // A refusal shows in two ways: a null result and a text in the error argument.
  EXPECT_EQ(AnimatorController::FromJson(nlohmann::json::parse(GetParam().json), error), nullptr);
  // Looks for a part of the message only, so wording around the named entry may change without
  // breaking the cases.
  EXPECT_THAT(error, HasSubstr(GetParam().problem));
}

// Each description has one thing wrong with it, so the expected message can only come from that
// check. Curves and transitions are named by their index, counted from 0, since they have no names
// of their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerErrors,
    ::testing::Values(
        BadController{"NoStates", R"({ "states": [] })", "a list of \"states\""},
        BadController{"DuplicateState", R"({ "states": [ { "name": "A" }, { "name": "A" } ] })",
                      "state \"A\": the name is used twice"},
        BadController{
            "UnknownProperty",
            R"({ "states": [ { "name": "A", "curves": [ { "property": "color.r", "keys": [ { "time": 0, "value": 1 } ] } ] } ] })",
            "state \"A\", curve 0: unknown \"property\" \"color.r\""},
        BadController{"TransitionToNowhere",
                      R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "B" } ] })",
                      "transition 0: no state \"B\""},
        BadController{"AnyStateWithoutTrigger",
                      R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "*", "to": "A" } ] })",
                      "transition 0: a transition from any state needs a trigger"},
        BadController{"BadDefault", R"({ "states": [ { "name": "A" } ], "default": "Z" })",
                      "\"default\" names no state"}),
    CaseName{});

}  // namespace
}  // namespace platform_test
