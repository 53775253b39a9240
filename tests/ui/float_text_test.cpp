// Floating words, number shortening, and number and state playback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/parse_int.h"
#include "platform/random.h"
#include "ui/base_text.h"
#include "ui/float_text_manager.h"
#include "ui/ui_fixture.h"

namespace {

using engine::GameObject;
using ::testing::ElementsAre;

// Runs on the shipped UI scene. The words of one test hang under one shared parent, so rises and
// offsets are measured from the same origin. Seconds() plays the animation on, and the pool check
// at the end tells whether the word was handed back.
class FloatTextTest : public ui_test::ShippedUiScene {
 protected:
  // Creates the parent on the first call and returns the same object afterwards; a fresh one each
  // time would break the parent and height comparisons.
  GameObject* Parent() {
    if (parent_ == nullptr) parent_ = GameObject::Create("Board", panelCanvas);
    return parent_;
  }
  GameObject* parent_ = nullptr;
};

TEST_F(FloatTextTest, ATapValueRisesThreeHundredFadesToAQuarterAndIsPooled) {
  // Fixes the scatter draws, x first and then y. They come back below as the local position
  // (-20.5, 30, 0), and y also enters the final height: 30 + 300 = 330.
  engine::Random::Source().Script({-20.5, 30});
  GameObject* word =
      FloatTextManager::Instance()->Swpan(15, &Parent()->transform(), FloatTextManager::SwpanType::Normal);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->parent(), Parent());
  auto* text = word->GetComponentInChildren<BaseText>();
  EXPECT_EQ(text->text(), "15");
  EXPECT_EQ(text->label()->color(), FloatTextManager::ColorOf(FloatTextManager::SwpanType::Normal));
  EXPECT_EQ(word->transform().localPosition(), glm::vec3(-20.5f, 30, 0));
  EXPECT_EQ(word->transform().localScale(), glm::vec3(1.0f));
  // Slightly over one second, so that the rise and the fade are finished and the word has already
  // been returned.
  Seconds(1.02);
  // Back in the pool (it keeps its place in the world): 300 above where it started.
  EXPECT_NEAR(word->transform().position().y - Parent()->transform().position().y, 330.0f, 1e-3f);
  // The components of an inactive word can still be read, so the last faded value is visible after
  // pooling.
  EXPECT_NEAR(word->GetComponent<engine::CanvasGroup>()->alpha(), 0.25f, 1e-3f);
  EXPECT_FALSE(word->activeSelf());
  EXPECT_TRUE(Pooled(word));
}

TEST_F(FloatTextTest, ACriticalWordIsOrangeAndBiggerAndTheNextWordIsResetFromThePool) {
  GameObject* crit =
      FloatTextManager::Instance()->Swpan("暴击", &Parent()->transform(), FloatTextManager::SwpanType::Crit);
  // Checked before any time passes: the size is set at spawn, not reached by an animation.
  EXPECT_EQ(crit->transform().localScale(), glm::vec3(1.5f));
  EXPECT_EQ(crit->GetComponentInChildren<BaseText>()->label()->color(),
            (engine::Color{254 / 255.0f, 93 / 255.0f, 3 / 255.0f, 1}));
  // Long enough for the first word to get back into the pool. With a shorter wait the next call
  // could not return the same object.
  Seconds(1.1);
  GameObject* next =
      FloatTextManager::Instance()->Swpan("下一个食材", &Parent()->transform(), FloatTextManager::SwpanType::Compolete);
  // Being the same object is what gives the next checks their meaning: scale 1.5 has to return to
  // 1, the faded alpha to 1, and orange has to become green.
  EXPECT_EQ(next, crit);
  EXPECT_EQ(next->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(next->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  EXPECT_EQ(next->GetComponentInChildren<BaseText>()->label()->color(), engine::colors::green);
}

// Pale words read on light backgrounds through the dark copies behind them; the completion word
// keeps to its own spot and rises a short way.
TEST_F(FloatTextTest, WordsAreOutlinedAndTheCompletionWordRisesAShortWayUnscattered) {
  // Draws that are clearly not zero. If this kind of word were scattered like a normal one, they
  // would show in its local position.
  engine::Random::Source().Script({40, -45});
  GameObject* word =
      FloatTextManager::Instance()->Swpan("下一个食材", &Parent()->transform(), FloatTextManager::SwpanType::Compolete);
  ASSERT_NE(word, nullptr);
  int edges = 0;
  for (std::size_t i = 0; i < word->childCount(); ++i) {
    GameObject* child = word->GetChild(i);
    // Outline copies are known only by the start of their name; other children, such as the word
    // itself, are skipped.
    if (!child->name().starts_with("Edge")) continue;
    ++edges;
    auto* copy = child->GetComponent<engine::Text>();
    EXPECT_EQ(copy->text(), "下一个食材");
    EXPECT_LT(copy->color().r, 0.5f) << "an outline is dark";
  }
  // A lower bound, so the outline may gain copies without breaking the test.
  EXPECT_GE(edges, 4);
  // The word itself is drawn last, over its outline.
  EXPECT_EQ(word->GetChild(word->childCount() - 1)->GetComponent<BaseText>()->text(), "下一个食材");
  // Still exactly zero despite the scripted 40 and -45, so the height measured below is the rise
  // alone.
  EXPECT_EQ(word->transform().localPosition(), glm::vec3(0.0f));
  Seconds(1.02);
  EXPECT_NEAR(word->transform().position().y - Parent()->transform().position().y, FloatTextManager::_upComplete,
              1e-3f);
}

// Both words are alive at once, so the pool cannot hand out one object twice. Nothing is scripted
// here, so the offsets come from real draws and only their ranges can be checked.
TEST_F(FloatTextTest, WordsSpawnedTogetherGetTheirOwnOffsets) {
  GameObject* a = FloatTextManager::Instance()->Swpan(1, &Parent()->transform(), FloatTextManager::SwpanType::Normal);
  GameObject* b = FloatTextManager::Instance()->Swpan(2, &Parent()->transform(), FloatTextManager::SwpanType::Normal);
  EXPECT_NE(a, b);
  EXPECT_NE(a->transform().localPosition(), b->transform().localPosition());
  for (GameObject* w : {a, b}) {
    const glm::vec3 p = w->transform().localPosition();
    EXPECT_GE(p.x, -50.0f);
    EXPECT_LE(p.x, 50.0f);
    EXPECT_GE(p.y, -50.0f);
    // The ends differ: x may reach 50, while y is a whole number below 50 and so 49 at most.
    EXPECT_LT(p.y, 50.0f);
    EXPECT_EQ(p.y, std::floor(p.y));
  }
}

TEST(ScientificCountTest, LargeNumbersShortenToTwoDecimals) {
  // The edges matter most. 999 stays plain and 1000 is the first to get a suffix. 999999 gives
  // "1000.00K" because the unit is chosen before rounding: 999.999 rounds up but does not move on
  // to M. Small, negative and fractional values keep their plain form.
  const std::pair<float, const char*> cases[] = {{999, "999"},       {1000, "1.00K"},       {1500, "1.50K"},
                                                 {2500000, "2.50M"}, {1000000000, "1.00B"}, {-5, "-5"},
                                                 {0, "0"},           {999999, "1000.00K"},  {12.5f, "12.5"}};
  for (const auto& [num, text] : cases) EXPECT_EQ(ScientificCount::ToScientificCounting(num), text) << num;
}

class EffectTest : public ui_test::UiScene {
 protected:
  // Builds a card with a looping one-second "Idle" and a half-second "Eat" that leads back to it.
  // The different lengths let the tests tell which state a wait was measured from. EXPECT is used
  // because ASSERT cannot return from a constructor.
  EffectTest() {
    std::string error;
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "states": [ { "name": "Idle", "length": 1, "loop": true }, { "name": "Eat", "length": 0.5 } ],
      "transitions": [ { "from": "Eat", "to": "Idle" } ] })"),
                                                           error);
    EXPECT_TRUE(error.empty()) << error;
    animator = GameObject::Create("Card")->AddComponent<engine::Animator>();
    animator->controller = controller;
  }
  engine::Animator* animator;
};

TEST_F(EffectTest, TheCallbackRunsOnceTheStateHasPlayed) {
  int done = 0;
  NumberEffectUtility::PlayEffect(animator, "Eat", [&done] { ++done; });
  // Stops 0.05 s short of the end of "Eat"; the next step goes 0.05 s past it.
  Seconds(0.45);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Eat");
  Seconds(0.1);
  EXPECT_EQ(done, 1);
}

// Started late in a frame (after the controllers have been evaluated), the state only starts in
// the next frame: the wait is still the length of the state asked for, not of the one before.
TEST_F(EffectTest, StartedLateInAFrameTheCallbackWaitsForTheStateAskedFor) {
  // Calls PlayEffect from LateUpdate, once only thanks to the flag. Its callback captures this
  // component and counts through a pointer into the test, so both must outlive the wait.
  struct LateStarter : engine::Component {
    std::string_view TypeName() const override { return "LateStarter"; }
    engine::Animator* card = nullptr;
    int* done = nullptr;
    bool started = false;
    void LateUpdate() override {
      if (started) return;
      started = true;
      NumberEffectUtility::PlayEffect(card, "Eat", [this] { ++*done; });
    }
  };
  int done = 0;
  Seconds(0.1);  // the card stands in "Idle" (1 s long)
  auto* starter = GameObject::Create("Starter")->AddComponent<LateStarter>();
  starter->card = animator;
  starter->done = &done;
  t->RunFrame();
  ASSERT_TRUE(starter->started);
  // Counted from the late start, 0.45 s is too early and 0.60 s is enough. A wait taken from
  // "Idle" would last a full second and fail the second check.
  Seconds(0.45);
  EXPECT_EQ(done, 0);
  Seconds(0.15);
  EXPECT_EQ(done, 1);
}

TEST_F(EffectTest, WithoutACallbackNothingWaits) {
  // The scene may have sequences of its own, so the checks compare against this count and not
  // against zero.
  const std::size_t before = t->sequences().LiveCount();
  NumberEffectUtility::PlayEffect(animator, "Eat", nullptr);
  EXPECT_EQ(t->sequences().LiveCount(), before);
  // An empty lambda is still a callback, so it costs one waiting sequence; nullptr costs none.
  NumberEffectUtility::PlayEffect(animator, "Eat", [] {});
  EXPECT_EQ(t->sequences().LiveCount(), before + 1);
}

TEST_F(EffectTest, NumbersCountOnRealTimeAndFillsStepInWholeNumbers) {
  auto* text = GameObject::Create("Gold", panelCanvas)->AddComponent<engine::Text>();
  auto* image = GameObject::Create("Bar", panelCanvas)->AddComponent<engine::Image>();
  // With game time frozen, movement in the number or the bar can come only from real time.
  engine::Time::timeScale(0);
  NumberEffectUtility::DoNumber(*text, 0, 100, 0.5f, engine::Ease::Linear);
  NumberEffectUtility::DoNum(*image, 0, 1, 0.5f, engine::Ease::Linear);
  Seconds(0.25);
  // Half of 0.5 s on a linear ease gives about 50, with 2 to spare for frame steps. Parsing as int
  // also demands a text without decimals.
  const auto midway = engine::ParseInt<int>(text->text());
  ASSERT_TRUE(midway.has_value()) << text->text();
  EXPECT_NEAR(*midway, 50, 2);
  // A fill from 0 to 1 has no whole number in between, so it stays at 0 halfway and is 1 once the
  // time is up.
  EXPECT_EQ(image->fillAmount(), 0.0f);
  Seconds(0.3);
  EXPECT_EQ(text->text(), "100");
  EXPECT_EQ(image->fillAmount(), 1.0f);
}

}  // namespace
