// The ready-made behaviours: once-buttons, long press and double click, show/hide buttons, the
// capped toggle group, switch looks, pop-in on show, blinking and timer labels.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/particles.h"
#include "platform/ui_effects.h"
#include "ui/base_toggle.h"
#include "ui/extra_controls.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using engine::Callback;
using engine::GameObject;
using ::testing::ElementsAre;

// Exercises small behaviours that are added to ordinary interface objects, each by building the
// objects, letting time pass and reading back the visible state. Box supplies the tappable
// rectangles, and events collects what the button callbacks report, in order. Several behaviours
// take up their settings when their object becomes active, so those tests switch the object off,
// add and configure the component, and only then switch it on.
class ExtraTest : public UiScene {
 protected:
  // A 200 x 100 box at (x, y) of the panel canvas with an image that takes taps.
  GameObject* Box(const std::string& name, float x, float y, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent != nullptr ? parent : panelCanvas);
    auto& r = go->transform();
    r.isRect(true);
    r.anchorMin({0, 0});
    r.anchorMax({0, 0});
    // With the pivot in the corner, (x, y) is the box's lower left. A box at (100, 100) reaches to
    // (300, 200), and the taps at (200, 150) hit its centre.
    r.pivot({0, 0});
    r.anchoredPosition({x, y});
    r.sizeDelta({200, 100});
    go->AddComponent<engine::Image>();
    return go;
  }
  std::vector<std::string> events;
  void Note(const std::string& e) { events.push_back(e); }
};

TEST_F(ExtraTest, AnOnceButtonWorksOnceButARefusedClickDoesNotUseItUp) {
  GameObject* go = Box("BuyButton", 100, 100);
  auto* button = go->AddComponent<BaseButton>();
  go->AddComponent<OnceButton>();
  button->OnClickAdd(Callback<>::Keyed(this, [this] { Note("buy"); }));
  t->RunFrame();
  // Closing the guard first makes the press below a refused one. The tap after reopening must
  // still count as the first real click.
  Marrowfield::InputManager::Instance()->DisableTouch();
  button->button()->Press();  // refused by the guard
  Marrowfield::InputManager::Instance()->EnableTouch();
  Tap({200, 150});
  // Lets the guard reopen, so that the second tap fails because the button has been used up and
  // not because it came too soon.
  Seconds(0.3);
  Tap({200, 150});
  EXPECT_THAT(events, ElementsAre("buy"));
  EXPECT_FALSE(button->button()->enabled());
}

class ProButtonTest : public ExtraTest {
 protected:
  ProButtonTest() {
    GameObject* go = Box("SkillButton", 100, 100);
    pro = go->AddComponent<ProButton>();
    pro->isDoubleClick = true;
    pro->responseOnceByPress = true;
    // Each outcome notes its own word, so the log shows which gesture was recognised and that no
    // other was reported beside it.
    pro->onPress.Add(Callback<>::Keyed(this, [this] { Note("press"); }));
    pro->onDoubleClick.Add(Callback<>::Keyed(this, [this] { Note("double"); }));
    pro->onClick = [this] { Note("single"); };
    t->RunFrame();
  }
  ProButton* pro;
};

TEST_F(ProButtonTest, ALongPressRunsOnceAndItsReleaseIsNoClick) {
  engine::Input::PointerDownCanvas({200, 150});
  Seconds(1.2);
  engine::Input::PointerUpCanvas({200, 150});
  // A single click is only reported once the double-click interval has run out, so the test waits
  // after the release to catch one that arrives late.
  Seconds(1.0);
  EXPECT_THAT(events, ElementsAre("press"));
  EXPECT_EQ(ButtonSounds(), 0);  // the base click handling is off
}

TEST_F(ProButtonTest, ClicksAreCountedOverTheInterval) {
  Tap({200, 150});
  // Long enough for the interval to close with one click counted. The 0.1 s pause further down
  // stays inside it, so those two taps count as one double click.
  Seconds(0.6);
  EXPECT_THAT(events, ElementsAre("single"));
  Tap({200, 150});
  Seconds(0.1);
  Tap({200, 150});
  Seconds(0.6);
  EXPECT_THAT(events, ElementsAre("single", "double"));
}

TEST_F(ExtraTest, ShowHideButtonsSlideAndFadeOnRealTimeOrSwitchAtOnce) {
  GameObject* target = Box("Detail", 300, 600);
  auto* group = target->AddComponent<engine::CanvasGroup>();
  // Starts hidden, so that being active later can only be the show button's doing.
  target->SetActive(false);
  GameObject* showGo = Box("ShowButton", 0, 0);
  auto* show = showGo->AddComponent<SetActiveButton>();
  show->ControllerObj = {target};
  show->Yes = true;
  GameObject* hideGo = Box("HideButton", 400, 0);
  auto* hide = hideGo->AddComponent<SetActiveButton>();
  hide->ControllerObj = {target};
  // Leaves out the slide for this button, while the show button keeps it.
  hide->IsMove = false;

  // With game time stopped, the slide and the fade can finish only if they run on real time.
  engine::Time::timeScale(0);
  show->SetObjActiveTrue();
  EXPECT_TRUE(target->activeSelf());
  // The object is active at once but takes no taps until it has faded in. It starts 250 above its
  // resting place and slides down to 0.
  EXPECT_FALSE(group->blocksRaycasts());
  EXPECT_EQ(target->transform().localPosition().y, 250.0f);
  Seconds(0.4);
  EXPECT_NEAR(target->transform().localPosition().y, 0.0f, 1e-3f);
  EXPECT_EQ(group->alpha(), 1.0f);
  EXPECT_TRUE(group->blocksRaycasts());
  engine::Time::timeScale(1);

  hide->SetObjActiveFalse();
  EXPECT_FALSE(target->activeSelf());  // at once, while the fade still runs
}

TEST_F(ExtraTest, AShowHideButtonWithNothingToControlSaysSo) {
  engine::LogCapture log;
  // ControllerObj is left empty, which is what the component reports, along with the object's
  // name.
  Box("LonelyButton", 0, 0)->AddComponent<SetActiveButton>();
  t->RunFrame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "名为LonelyButton的UI组件没有设置可被激活的对象"));
}

TEST_F(ExtraTest, ACappedGroupFreezesTheTogglesThatAreOffOnceFull) {
  GameObject* row = GameObject::Create("Row", panelCanvas);
  std::vector<engine::Toggle*> toggles;
  // fmt, not string operator+: GCC 12 at -O3 reports a false overlap (-Wrestrict) in the latter.
  for (int i = 0; i < 4; ++i) toggles.push_back(Box(fmt::format("T{}", i), 0, 0, row)->AddComponent<engine::Toggle>());
  // The row is off while the group is added, so that the cap of 2 is in place before the group
  // becomes active.
  row->SetActive(false);
  auto* capped = row->AddComponent<ToggleGroupPro>();
  capped->OptionsNumber = 2;
  row->SetActive(true);
  t->RunFrame();
  auto interactable = [&] {
    std::vector<bool> out;
    for (auto* tg : toggles) out.push_back(tg->interactable());
    return out;
  };
  toggles[0]->isOn(true);
  toggles[2]->isOn(true);
  // The cap is reached with T0 and T2 on. Those two stay interactable so that one can be given up,
  // which then frees the others again.
  EXPECT_THAT(interactable(), ElementsAre(true, false, true, false));
  EXPECT_EQ(capped->ActiveToggles().size(), 2u);
  toggles[0]->isOn(false);
  EXPECT_THAT(interactable(), ElementsAre(true, true, true, true));
}

TEST_F(ExtraTest, ACapAboveTheToggleCountShrinksToIt) {
  GameObject* row = GameObject::Create("Row", panelCanvas);
  Box("A", 0, 0, row)->AddComponent<engine::Toggle>();
  row->SetActive(false);
  auto* capped = row->AddComponent<ToggleGroupPro>();
  capped->OptionsNumber = 5;
  row->SetActive(true);
  // No frame has run, so the cap was already cut from 5 to the single toggle during activation.
  EXPECT_EQ(capped->OptionsNumber, 1);
}

TEST_F(ExtraTest, ASwitchLookSlidesItsKnobAndGreysItsTrack) {
  GameObject* sw = Box("MusicToggle", 100, 100);
  sw->AddComponent<BaseToggle>();
  GameObject* knob = Box("Knob", 0, 0, sw);
  auto* look = sw->AddComponent<EnableToggle>();
  // Names the graphics to be greyed. The amount is read back below from the greyscale effect on
  // that same object.
  look->images = {sw->GetComponent<engine::Image>()};
  look->Icon = knob;
  t->RunFrame();
  look->SetToggle(false);
  EXPECT_FALSE(sw->GetComponent<engine::Toggle>()->isOn());
  // The toggle has already changed, but the knob is still at its on position of 60 because the
  // slide has not advanced yet.
  EXPECT_EQ(knob->transform().localPosition().x, 60.0f);
  // The knob arrives at -60 within 0.55 s, and the track is fully grey by 1.05 s in all. The tap
  // below therefore waits 1.05 s for both to reverse.
  Seconds(0.55);
  EXPECT_NEAR(knob->transform().localPosition().x, -60.0f, 1e-3f);
  Seconds(0.5);
  EXPECT_NEAR(sw->GetComponent<engine::UIGreyscale>()->amount(), 1.0f, 1e-3f);
  // A tap turns it on: the look follows through the toggle's change.
  Tap({200, 150});
  Seconds(1.05);
  EXPECT_NEAR(knob->transform().localPosition().x, 60.0f, 1e-3f);
  EXPECT_NEAR(sw->GetComponent<engine::UIGreyscale>()->amount(), 0.0f, 1e-3f);
}

TEST_F(ExtraTest, ShownObjectsPopInAndStartTheirEffect) {
  GameObject* go = Box("Badge", 0, 0);
  go->SetActive(false);
  auto* pop = go->AddComponent<EnableScale>();
  pop->toScale = 2;
  pop->ScaleTime = 0.5f;
  GameObject* sparkle = GameObject::Create("Sparkle", go);
  sparkle->SetActive(false);
  auto* particles = sparkle->AddComponent<engine::ParticleSystem>();
  // Particles that started by themselves would hide a missing start, so playing must be the work
  // of EnableEffect.
  particles->main.playOnAwake = false;
  go->AddComponent<EnableEffect>()->effect = sparkle;
  go->SetActive(true);
  // Activation sets the scale to 0 at once, so the object is not seen at full size before it grows
  // to toScale.
  EXPECT_EQ(go->transform().localScale(), glm::vec3(0.0f));
  EXPECT_TRUE(sparkle->activeSelf());
  EXPECT_TRUE(particles->isPlaying());
  Seconds(0.55);
  EXPECT_EQ(go->transform().localScale(), glm::vec3(2.0f));
}

TEST_F(ExtraTest, ABlinkTakesTwoSecondsOfGameTime) {
  GameObject* go = Box("Hint", 0, 0);
  auto* group = go->AddComponent<engine::CanvasGroup>();
  // Starting at 0 makes the blink visible as one second up to full and one second back down.
  // Active is cleared shortly after the two seconds are over.
  group->alpha(0);
  auto* blink = go->AddComponent<flickering>();
  Seconds(1.02);
  EXPECT_TRUE(blink->Active);
  EXPECT_GT(group->alpha(), 0.95f);
  Seconds(1.0);
  EXPECT_LT(group->alpha(), 0.05f);
  Seconds(0.1);
  EXPECT_FALSE(blink->Active);
}

TEST_F(ExtraTest, ATimerLabelWritesMinutesAndSecondsIntoEveryTextItHas) {
  GameObject* go = GameObject::Create("CountdownText", panelCanvas);
  auto* plain = go->AddComponent<engine::Text>();
  auto* timer = go->AddComponent<TimeText>();
  // As with the other time labels, whole hours are dropped: 3675 s leaves 75 s, written as 01:15.
  timer->SetTimeText(3675);
  timer->SetTimeTextColor(engine::colors::red);
  EXPECT_EQ(plain->text(), "01:15");
  EXPECT_EQ(plain->color(), engine::colors::red);
}

}  // namespace
}  // namespace ui_test
