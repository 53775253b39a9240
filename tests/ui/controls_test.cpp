// Buttons, toggles and labels, driven through the event dispatcher.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/base_button.h"
#include "ui/base_text.h"
#include "ui/base_toggle.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using engine::Callback;
using engine::GameObject;
using ::testing::ElementsAre;

// Drives buttons, toggles and number labels the way a player would and checks what they log, play
// and display. The fixtures build the control under a panel canvas and hook callbacks that append
// to a vector, so a tap travels from the dispatcher to the control and ends as an entry the test
// can compare. Time moves only as the tests step it, which lets them look halfway through a tween
// or inside the quarter-second click guard. That guard is shared by the buttons and toggles, so a
// test that taps twice has to wait it out in between.
class ControlsTest : public UiScene {
 protected:
  // A 200 x 100 button at (x, y) of the panel canvas, logging its clicks.
  BaseButton* MakeButton(const std::string& name, float x, float y) {
    GameObject* go = GameObject::Create(name, panelCanvas);
    // Both anchors sit on the same corner of the parent, so sizeDelta is the button's actual size
    // and does not depend on how large the canvas is.
    auto& r = go->transform();
    r.isRect(true);
    r.anchorMin({0, 0});
    r.anchorMax({0, 0});
    r.anchoredPosition({x, y});
    r.sizeDelta({200, 100});
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    auto* button = go->AddComponent<BaseButton>();
    // The name is captured by value because the callback runs long after the parameter has gone.
    // Keying it by the button ties the entry to that component.
    button->OnClickAdd(Callback<>::Keyed(button, [this, name] { clicks.push_back(name); }));
    return button;
  }
  std::vector<std::string> clicks;
};

// The tap on A closes the guard for B as well. The second tap comes 0.1 s later, inside the
// quarter second, and the third 0.3 s after the first, outside it.
TEST_F(ControlsTest, AGuardedClickPlaysTheSoundAndBlocksEveryButtonForAQuarterSecond) {
  BaseButton* a = MakeButton("AButton", 100, 100);
  MakeButton("BButton", 400, 100);
  engine::LogCapture log;
  Tap({200, 150});
  EXPECT_THAT(clicks, ElementsAre("AButton"));
  EXPECT_EQ(ButtonSounds(), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "AButton组件的按钮按下"));
  // The dispatcher is off: the next tap is not delivered at all.
  EXPECT_FALSE(engine::EventSystem::current()->enabled());
  Seconds(0.1);
  log.Clear();
  Tap({500, 150});
  EXPECT_THAT(clicks, ElementsAre("AButton"));
  EXPECT_FALSE(log.Contains("BButton组件的按钮按下"));
  // A quarter second of real time later (the game's time scale does not matter) it is open again.
  engine::Time::timeScale(0.25f);
  // At time scale 0.25 these 0.2 s are only 0.05 s of game time. A guard counting game time would
  // stand at 0.15 s and still be closed, so the next tap proves that real time is used.
  Seconds(0.2);
  Tap({500, 150});
  EXPECT_THAT(clicks, ElementsAre("AButton", "BButton"));
  // Two callbacks are bound: the click sound that the button brings itself and the logger added by
  // MakeButton.
  EXPECT_EQ(a->onClick.Count(), 2u);
}

TEST_F(ControlsTest, AClickThatReachesAClosedGuardIsRefused) {
  BaseButton* guarded = MakeButton("GuardedButton", 100, 100);
  BaseButton* free = MakeButton("FreeButton", 400, 100);
  // A button with this flag off does not consult the guard, so it still works while touch is
  // disabled.
  free->EnableClickConnection = false;
  Marrowfield::InputManager::Instance()->DisableTouch();
  engine::LogCapture log;
  // With touch disabled a tap would stop at the dispatcher. Pressing the inner button directly is
  // what reaches the component's own check and its warning.
  guarded->button()->Press();  // as a tap would, straight to the button
  free->button()->Press();
  EXPECT_THAT(log.Lines(engine::LogLevel::Warning), ElementsAre("无效点击"));
  EXPECT_THAT(clicks, ElementsAre("FreeButton"));
}

// The scale tweens answer to pointer down and up, not to a click, so they run even though the
// button is switched off and the release lands elsewhere.
TEST_F(ControlsTest, PressShrinksAndReleaseOvershootsBackEvenWhenSwitchedOff) {
  BaseButton* button = MakeButton("AButton", 100, 100);
  engine::Transform& rect = button->transform();
  button->Interactable(false);
  EXPECT_TRUE(button->Interactable());  // the flag read back stays as it was
  engine::Input::PointerDownCanvas({200, 150});
  Seconds(0.06);
  EXPECT_NEAR(rect.localScale().x, 0.9f, 1e-4f);
  // Released elsewhere: the release tween still plays, with its out-back overshoot.
  engine::Input::PointerUpCanvas({600, 900});
  // The overshoot is gone again by the end of the tween, so the largest scale has to be collected
  // frame by frame. Twelve frames of 1/60 s cover 0.2 s.
  float biggest = 0;
  for (int i = 0; i < 12; ++i) {
    t->RunFrame();
    biggest = std::max(biggest, rect.localScale().x);
  }
  EXPECT_GT(biggest, 1.0f);
  EXPECT_NEAR(rect.localScale().x, 1.0f, 1e-4f);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(ButtonSounds(), 0);
}

TEST_F(ControlsTest, ASwitchedOffButtonTakesNoClickAndAClearedOneIsSilent) {
  BaseButton* button = MakeButton("AButton", 100, 100);
  button->Interactable(false);
  Tap({200, 150});
  EXPECT_TRUE(clicks.empty());
  button->Interactable(true);
  // Clearing removes the built-in sound together with the other callbacks, so the tap that follows
  // plays nothing.
  button->OnClickClear();
  Tap({200, 150});
  EXPECT_EQ(ButtonSounds(), 0);
}

TEST_F(ControlsTest, ButtonSettingsComeFromTheInterfaceResources) {
  // The component list has no Button entry, and the values differ from those seen on a button made
  // in code (0.9 scale, sound on, guard on), so the checks below show that the resource was read.
  t.WriteAsset("Prefab/UI/Soft.json", R"({ "name": "SoftButton", "rect": { "sizeDelta": [200, 100] },
    "components": [ { "type": "Image" }, { "type": "BaseButton", "_toScaleIn": 0.8, "_animationDurationIn": 0.1,
                      "Audio": false, "EnableClickConnection": false } ] })");
  GameObject* go = engine::Instantiate(*engine::Resources::Load<engine::Prefab>("Prefab/UI/Soft"), panelCanvas);
  auto* button = go->GetComponent<BaseButton>();
  ASSERT_NE(button->button(), nullptr);  // the wrapped button comes with it
  EXPECT_TRUE(button->onClick.Empty());  // no sound bound
  button->PlayScaleIn();
  // Just past the 0.1 s set in the resource, so the scale must have arrived at 0.8.
  Seconds(0.11);
  EXPECT_NEAR(go->transform().localScale().x, 0.8f, 1e-4f);
}

// ---- toggles ---------------------------------------------------------------------------------

class ToggleTest : public UiScene {
 protected:
  ToggleTest() {
    GameObject* go = GameObject::Create("SoundToggle", panelCanvas);
    auto& r = go->transform();
    r.isRect(true);
    r.anchorMin({0, 0});
    r.anchorMax({0, 0});
    r.anchoredPosition({100, 100});
    r.sizeDelta({200, 100});
    go->AddComponent<engine::Image>();
    toggle = go->AddComponent<BaseToggle>();
    // The object has no Animator, so the callback receives null and logs "no ani". The different
    // wording also shows which of the two lists ran first.
    toggle->OnToggleChange.Add(Callback<engine::Animator*, bool>::Keyed(this, [this](engine::Animator* a, bool on) {
      log.push_back(std::string(a ? "ani" : "no ani") + (on ? " on" : " off"));
    }));
    toggle->ToggleActionAdd(Callback<bool>::Keyed(this, [this](bool on) { log.push_back(on ? "on" : "off"); }));
  }
  BaseToggle* toggle;
  std::vector<std::string> log;
};

TEST_F(ToggleTest, OnlyTurningOnSoundsAndBothListsHearEveryChangeOnceStarted) {
  ASSERT_NE(toggle->toggle(), nullptr);
  toggle->OnClick();  // before its first frame the change is not subscribed yet
  EXPECT_TRUE(log.empty());
  // The second click puts the toggle back to off, so the tap below is a change to on.
  toggle->OnClick();
  t->RunFrame();
  Tap({200, 150});
  EXPECT_THAT(log, ElementsAre("no ani on", "on"));
  EXPECT_EQ(ButtonSounds(), 1);
  // Waits out the guard closed by the first tap, otherwise the second would not be delivered.
  Seconds(0.3);
  Tap({200, 150});
  EXPECT_THAT(log, ElementsAre("no ani on", "on", "no ani off", "off"));
  EXPECT_EQ(ButtonSounds(), 1);
}

TEST_F(ToggleTest, ALookBoundToAToggleThatIsOnRunsEveryLookAtOnce) {
  // Turning it on silently keeps the log empty, so whatever appears later comes from the binding
  // itself.
  toggle->toggle()->SetIsOnWithoutNotify(true);
  int second = 0;
  // Adding a look while the toggle is on runs the whole animator list, including the look bound in
  // the fixture. The plain bool list is not run, hence no "on" entry in the log.
  toggle->ToggleActionAdd(Callback<engine::Animator*, bool>::Keyed(&second, [&second](engine::Animator*, bool on) {
    if (on) ++second;
  }));
  EXPECT_THAT(log, ElementsAre("no ani on"));
  EXPECT_EQ(second, 1);
}

TEST_F(ToggleTest, APressOnAToggleThatIsNotOpenTellsSo) {
  int told = 0;
  toggle->NotOpen.Add(Callback<>::Keyed(&told, [&told] { ++told; }));
  Tap({200, 150});
  EXPECT_EQ(told, 0);
  toggle->Interactable(false);
  // Without this pause the guard from the first tap, and not the toggle's state, would decide what
  // the second one does.
  Seconds(0.3);
  Tap({200, 150});
  EXPECT_EQ(told, 1);
}

// ---- labels ----------------------------------------------------------------------------------

class TextTest : public UiScene {
 protected:
  TextTest() {
    GameObject* go = GameObject::Create("GoldText", panelCanvas);
    go->transform().isRect(true);
    go->AddComponent<engine::Text>();
    label = go->AddComponent<BaseText>();
  }
  BaseText* label;
};

TEST_F(TextTest, ANumberRollsToItsTargetWithAPulse) {
  // The label shows intermediate values while it rolls, but numText keeps the last settled number,
  // here 0, until the roll has finished.
  label->SetNumber("金币:", int64_t{1000});
  engine::Transform& rect = label->transform();
  Seconds(0.15);
  EXPECT_NEAR(rect.localScale().x, 1.5f, 0.05f);
  const std::string midway = label->text();
  EXPECT_THAT(midway, ::testing::StartsWith("金币:"));
  EXPECT_NE(midway, "金币:1000");
  EXPECT_EQ(label->numText, 0);
  Seconds(0.4);
  EXPECT_EQ(label->text(), "金币:1000");
  EXPECT_EQ(label->numText, 1000);
  EXPECT_NEAR(rect.localScale().x, 1.0f, 1e-3f);
}

TEST_F(TextTest, TheSameNumberDoesNothingNotEvenThePulse) {
  label->SetNumber(5);
  Seconds(0.6);
  // Changes the text but not numText, which stays 5. The next SetNumber(5) therefore sees no
  // change and leaves the "x" standing.
  label->SetText("x");
  label->SetNumber(5);
  EXPECT_FALSE(engine::Tweens::IsTweening(static_cast<const engine::Object*>(&label->transform())));
  Seconds(0.6);
  EXPECT_EQ(label->text(), "x");
}

TEST_F(TextTest, OverlappingRollsBothStartFromTheSettledNumberAndTheLastToFinishSettles) {
  label->SetNumber(100);
  Seconds(0.2);
  label->SetNumber(50);  // rolls 0 -> 50, while 0 -> 100 goes on
  // Now 0.55 s after the first call and 0.35 s after the second: the roll to 100 has settled and
  // the one to 50 is still going. Another 0.2 s lets that one finish and overwrite the result.
  Seconds(0.35);
  EXPECT_EQ(label->numText, 100);
  Seconds(0.2);
  EXPECT_EQ(label->numText, 50);
  EXPECT_EQ(label->text(), "50");
}

TEST_F(TextTest, LargeRollsEndInExponentNotation) {
  label->SetNumber(int64_t{12345678});
  Seconds(0.6);
  EXPECT_EQ(label->text(), "1.234568E+07");
}

TEST_F(TextTest, ThePlainLabelWinsAndALabelOfNeitherKindIsLeftAlone) {
  // With both kinds of text on one object, only the plain one is written and the rich one stays
  // empty.
  label->gameObject().AddComponent<engine::RichText>();
  label->SetText("plain");
  EXPECT_EQ(label->gameObject().GetComponent<engine::Text>()->text(), "plain");
  EXPECT_EQ(label->gameObject().GetComponent<engine::RichText>()->text(), "");
  auto* bare = GameObject::Create("Bare")->AddComponent<BaseText>();
  bare->SetText("nothing to write into");
  bare->SetColor(engine::colors::red);
  EXPECT_EQ(bare->text(), "");
}

TEST(TextFormatTest, TimesDropWholeHours) {
  // Only the remainder of the hour is shown: 3675 is 3600 + 75, which prints as 01:15, and a full
  // hour looks the same as zero.
  const std::pair<int, const char*> cases[] = {{0, "00:00"},    {59, "00:59"},   {75, "01:15"},  {600, "10:00"},
                                               {3599, "59:59"}, {3600, "00:00"}, {3675, "01:15"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(BaseText::FormatTime(seconds), text) << seconds;
}

TEST(TextFormatTest, NumbersPrintInTheGeneralFormat) {
  // Seven significant digits are kept, so 9999999 still prints in full, while 1e7 switches to an
  // exponent and 12345678 is rounded to 1.234568E+07. Negative zero loses its sign.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},       {-0.0, "0"},          {5, "5"},       {-3, "-3"},
      {0.25, "0.25"}, {9999999, "9999999"}, {1e7, "1E+07"}, {12345678, "1.234568E+07"},
      {1e-5, "1E-05"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(GeneralNumber(value), text) << value;
}

}  // namespace
}  // namespace ui_test
