// Panels: binding by child names, the opener's pop-in and close, and reuse through the pool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/award_panel.h"
#include "ui/base_button.h"
#include "ui/base_panel.h"
#include "ui/base_text.h"
#include "ui/base_toggle.h"
#include "ui/panel.h"
#include "ui/prefab_path.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;

// Records every setting hook it is handed, as "Kind:name".
class RecordingPanel : public BasePanel {
 public:
  // Grows with every hook call and is never cleared, so a control bound twice shows up as an extra
  // entry.
  std::vector<std::string> seen;
  // Lists AllChild in its stored order; a reference that is no longer alive reads as "?" instead
  // of being dereferenced.
  std::vector<std::string> AllNames() const {
    std::vector<std::string> out;
    for (const auto& r : AllChild) out.push_back(r ? r->name() : "?");
    return out;
  }

 protected:
  void ToggleSetting(const std::string& name, BaseToggle* toggle) override { Note("Toggle", name, toggle); }
  void IconSetting(const std::string& name, engine::Image* icon) override { Note("Icon", name, icon); }
  void ImageSetting(const std::string& name, engine::Image* image) override { Note("Image", name, image); }
  void TextSetString(const std::string& name, BaseText* btx) override { Note("Text", name, btx); }
  // Hands the button to the base class before noting it, because the tests count and tap the
  // actions bound there. The other hooks only take notes.
  void ButtonBindAction(const std::string& name, BaseButton* btn) override {
    BasePanel::ButtonBindAction(name, btn);
    Note("Button", name, btn);
  }

 private:
  // Marks a hook that got no control with "(none)", so the expected lists fail when a wrapper was
  // not supplied.
  void Note(const char* kind, const std::string& name, const void* control) {
    seen.push_back(std::string(kind) + ":" + name + (control != nullptr ? "" : "(none)"));
  }
};

// A resource path without its extension; ".json" is added only when the asset is written.
constexpr const char* kPanelPath = "Prefab/UI/TestPanel";

// A backdrop root with a button, the window "Panel" (child 0) and a few named controls.
constexpr const char* kPanelPrefab = R"({
  "name": "TestPanel", "rect": { "stretch": true },
  "components": [ { "type": "Image", "color": [0, 0, 0, 0.5] }, { "type": "Button", "transition": 0 },
                  { "type": "RecordingPanel" } ],
  "children": [
    { "name": "Panel",
      "rect": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 400] },
      "components": [ { "type": "Image" }, { "type": "Button", "transition": 0 } ],
      "children": [
        { "name": "TitleText", "rect": { "sizeDelta": [200, 50] }, "components": [ { "type": "Text" } ] },
        { "name": "ExitButton", "rect": { "anchoredPosition": [150, 150], "sizeDelta": [80, 80] },
          "components": [ { "type": "Image" }, { "type": "Button" } ] },
        { "name": "LeaveButton", "rect": { "anchoredPosition": [-150, -150], "sizeDelta": [80, 80] },
          "components": [ { "type": "Image" }, { "type": "Button" } ] },
        { "name": "HeadIcon", "rect": {} },
        { "name": "BgImage", "rect": {}, "components": [ { "type": "Image", "raycastTarget": false } ] },
        { "name": "SoundToggle", "rect": { "anchoredPosition": [0, -150], "sizeDelta": [80, 80] },
          "components": [ { "type": "Image" }, { "type": "Toggle" } ] },
        { "name": "HiddenText", "active": false, "rect": {}, "components": [ { "type": "Text" } ] },
        { "name": "Plain", "rect": {} } ] } ] })";

// A panel without a "Panel" child: it closes at once.
constexpr const char* kBarePrefab = R"({ "name": "BarePanel", "rect": { "stretch": true },
  "components": [ { "type": "RecordingPanel" } ],
  "children": [ { "name": "Window", "rect": { "sizeDelta": [100, 100] } } ] })";

class PanelTest : public UiScene {
 protected:
  // The prefabs name RecordingPanel as a component type, so the type must be registered before one
  // of them is opened.
  PanelTest() {
    t->registry().Register<RecordingPanel>("RecordingPanel");
    t.WriteAsset(std::string(kPanelPath) + ".json", kPanelPrefab);
    t.WriteAsset("Prefab/UI/BarePanel.json", kBarePrefab);
  }

  engine::RectTransform* Over() { return &overCanvas->transform(); }

  // Opens through the real opener but leaves Init to the test, as some tests close a panel that
  // was never initialised. Gives nullptr if nothing was opened.
  RecordingPanel* Open() {
    engine::GameObject* go = Panel::ShowPanel(Over(), kPanelPath);
    return go != nullptr ? go->GetComponent<RecordingPanel>() : nullptr;
  }
  static engine::GameObject* Window(RecordingPanel* p) { return DirectChild(p->gameObject(), "Panel"); }
  // Use it only after Init: the prefab holds plain buttons, and the BaseButton wrapper is added
  // during binding. Before that the result is null.
  static BaseButton* ButtonOf(RecordingPanel* p, const std::string& name) {
    return p->gameObject().FindDescendant(name)->GetComponent<BaseButton>();
  }
};

TEST_F(PanelTest, InitHandsEveryNamedChildToItsHookWithItsFullName) {
  RecordingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  panel->Init();
  // The panel's own object first, then depth first in child order, inactive children included.
  EXPECT_THAT(panel->AllNames(), ElementsAre("TestPanel", "Panel", "TitleText", "ExitButton", "LeaveButton", "HeadIcon",
                                             "BgImage", "SoundToggle", "HiddenText", "Plain"));
  // The end of the name picks the hook: "HeadIcon" goes to the icon hook, "BgImage" to the image
  // hook. "Panel" and "Plain" match none, so they are collected above but missing here.
  EXPECT_THAT(panel->seen, ElementsAre("Text:TitleText", "Button:ExitButton", "Button:LeaveButton", "Icon:HeadIcon",
                                       "Image:BgImage", "Toggle:SoundToggle", "Text:HiddenText"));
  // A missing wrapper or image is added on the spot.
  engine::GameObject& root = panel->gameObject();
  EXPECT_NE(root.FindDescendant("HeadIcon")->GetComponent<engine::Image>(), nullptr);
  EXPECT_NE(root.FindDescendant("HiddenText")->GetComponent<BaseText>(), nullptr);
  EXPECT_NE(root.FindDescendant("SoundToggle")->GetComponent<BaseToggle>(), nullptr);
  EXPECT_TRUE(panel->IsInit());
}

TEST_F(PanelTest, ARepeatedInitLogsOnceAndBindsNothingTwice) {
  RecordingPanel* panel = Open();
  panel->Init();
  const std::size_t exitActions = ButtonOf(panel, "ExitButton")->onClick.Count();
  EXPECT_EQ(exitActions, 2u);  // the click sound, then the close
  // Starts after the first, proper Init, so the two lines below come from the two repeats alone.
  engine::LogCapture log;
  panel->Init();
  panel->Init();
  EXPECT_THAT(log.Lines(engine::LogLevel::Error), ElementsAre("TestPanel:重复初始化", "TestPanel:重复初始化"));
  EXPECT_EQ(ButtonOf(panel, "ExitButton")->onClick.Count(), exitActions);
  // One entry for each of the seven named controls; a second binding would have made it fourteen.
  EXPECT_EQ(panel->seen.size(), 7u);
}

TEST_F(PanelTest, APanelClosedAndReopenedIsTheSameObjectBoundOnceAtFullSizeAfterThePopIn) {
  RecordingPanel* first = Open();
  first->Init();
  engine::GameObject* window = Window(first);
  // The pop-in runs on real time: it plays out even with the game frozen.
  engine::Time::timeScale(0);
  // Inside the overshoot, when the window is larger than its final size; by 0.51 s it has settled
  // at exactly 1.
  Seconds(0.21);
  EXPECT_GT(window->transform().localScale().x, 1.0f);  // the overshoot
  Seconds(0.3);
  EXPECT_EQ(window->transform().localScale(), glm::vec3(1.0f));
  engine::Time::timeScale(1);

  // The close is still playing at 0.1 s and done at 0.2 s. Only then is the panel hidden and moved
  // under the pool's own parent, named after the prefab.
  first->PushPanel();
  Seconds(0.1);
  EXPECT_TRUE(first->gameObject().activeSelf());  // still shrinking
  Seconds(0.1);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_FALSE(first->IsShow());
  EXPECT_TRUE(Pooled(&first->gameObject()));
  EXPECT_EQ(first->gameObject().parent()->name(), "TestPanelPool");
  // The close leaves the window tiny and transparent, and it rests in the pool like that. Opening
  // has to undo both.
  EXPECT_NEAR(window->transform().localScale().x, 0.05f, 1e-4f);
  EXPECT_EQ(window->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);

  RecordingPanel* again = Open();
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->IsShow());
  EXPECT_EQ(again->gameObject().parent(), overCanvas);
  // Transparency is restored at once, while the size grows back through a new pop-in and is
  // checked half a second later.
  EXPECT_EQ(window->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  again->Init();  // the openers call it every time: only the repeated-initialisation line
  // Still the click sound and the close. Actions survive the stay in the pool, so binding again
  // would make one tap close the panel twice.
  EXPECT_EQ(ButtonOf(again, "ExitButton")->onClick.Count(), 2u);
  Seconds(0.5);
  EXPECT_EQ(window->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(again->seen.size(), 7u);
}

TEST_F(PanelTest, APanelWithoutAPanelChildClosesInTheSameFrame) {
  engine::GameObject* go = Panel::ShowPanel(Over(), "Prefab/UI/BarePanel");
  ASSERT_NE(go, nullptr);
  // No time passes between this call and the checks: without a window to shrink, the panel goes
  // straight to the pool.
  Panel::PushPanel(go);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(Pooled(go));
}

TEST_F(PanelTest, ClosingAddsTheMissingTransparencyGroupAndFadesIt) {
  RecordingPanel* panel = Open();
  engine::GameObject* window = Window(panel);
  // Makes sure the prefab brings no group of its own, otherwise the check after the close would
  // prove nothing.
  ASSERT_EQ(window->GetComponent<engine::CanvasGroup>(), nullptr);
  // Lets the pop-in finish first, so that only the close acts on the window afterwards.
  Seconds(0.5);
  Panel::PushPanel(&panel->gameObject());
  auto* group = window->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // Partway through the close, so the alpha lies strictly between 1 and 0; at 0.175 s the fade is
  // over and the panel is pooled.
  Seconds(0.075);
  EXPECT_GT(group->alpha(), 0.0f);
  EXPECT_LT(group->alpha(), 1.0f);
  Seconds(0.1);
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_TRUE(Pooled(&panel->gameObject()));
}

TEST_F(PanelTest, ClosingTwiceQueuesThePanelOnce) {
  RecordingPanel* panel = Open();
  panel->PushPanel();
  panel->PushPanel();  // a second tap while the close plays
  Seconds(0.3);
  // Opening twice shows how often the panel was queued. The first call takes it; had it been
  // queued twice, the second would return the same object while it is in use.
  RecordingPanel* a = Open();
  RecordingPanel* b = Open();
  EXPECT_EQ(a, panel);
  EXPECT_NE(b, panel);
}

TEST_F(PanelTest, TheBackdropClosesSilentlyAndWithoutTheGuard) {
  RecordingPanel* panel = Open();
  panel->Init();
  Seconds(0.5);
  // Sounds are compared with this count, since the total may not start at zero.
  const int64_t sounds = ButtonSounds();
  // The window is 400 by 400 in the middle of the screen, so this corner belongs to the root,
  // which stretches over everything and has a button of its own.
  Tap({20, 20});  // outside the window
  // Read right after the tap, before the close ends: closing by the backdrop must not block
  // further touches.
  EXPECT_TRUE(Marrowfield::InputManager::isTouchAvailable);
  Seconds(0.2);
  EXPECT_TRUE(Pooled(&panel->gameObject()));
  EXPECT_EQ(ButtonSounds(), sounds);
}

TEST_F(PanelTest, ExitButtonsCloseWithTheClickSoundAndLeaveButtonsOnlyHide) {
  RecordingPanel* panel = Open();
  panel->Init();
  Seconds(0.5);
  const int64_t sounds = ButtonSounds();
  Tap(*panel->gameObject().FindDescendant("ExitButton"));
  EXPECT_EQ(ButtonSounds(), sounds + 1);
  Seconds(0.3);
  EXPECT_TRUE(Pooled(&panel->gameObject()));

  // Opened again because the exit button has sent the panel to the pool; the repeated Init only
  // logs.
  RecordingPanel* again = Open();
  again->Init();
  Seconds(0.5);
  Tap(*again->gameObject().FindDescendant("LeaveButton"));
  // Hidden at once, with no closing animation. The panel keeps its place under the canvas and does
  // not enter the pool, so the next opening cannot reuse it.
  EXPECT_FALSE(again->gameObject().activeSelf());
  EXPECT_FALSE(Pooled(&again->gameObject()));
  EXPECT_EQ(again->gameObject().parent(), overCanvas);
}

TEST_F(PanelTest, AMissingPanelResourceOpensNothing) {
  engine::LogCapture log;
  // A missing prefab gives nullptr and an error naming the path, so callers must check the result
  // before using it.
  EXPECT_EQ(Panel::ShowPanel(Over(), "Prefab/UI/NoSuchPanel"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有找到资源：Prefab/UI/NoSuchPanel"));
}

TEST(PrefabPathTest, PanelAndParticlePathsFollowTheTypeNames) {
  const std::pair<PanelType, const char*> panels[] = {
      {PanelType::PlayerInfoPanel, "Prefab/UI/PlayerInfoPanel"},
      {PanelType::ChooseVegetablePanel, "Prefab/UI/ChooseVegetablePanel"},
      {PanelType::PlayerPowerUpPanel, "Prefab/UI/PlayerPowerUpPanel"},
      {PanelType::ChangeOverPanel, "Prefab/UI/ChangeOverPanel"},
      {PanelType::BuyFoodPanel, "Prefab/UI/BuyFoodPanel"},
      {PanelType::EnumOverPanel, "Prefab/UI/EnumOverPanel"},
      {PanelType::WiatFamilyPanel, "Prefab/UI/WiatFamilyPanel"},
  };
  // Each path is the folder plus the enumerator's exact spelling, so an enumerator and its prefab
  // have to be renamed together.
  for (const auto& [type, path] : panels) EXPECT_EQ(PrefabPath::GetPanelPath(type), path);
  EXPECT_EQ(PrefabPath::GetParticlePath(ParticleType::UIParticleSystem), "Prefab/Particle/UIParticleSystem");
}

// ---- the award window, on the shipped prefab -------------------------------------------------

class AwardTest : public ShippedUiScene {};

TEST_F(AwardTest, OneAwardPopsInTheWindowOvershootingToOnePointFiveSevenFive) {
  engine::GameObject* go = Panel::ShowAward(Panel::AwardType::Gold, 100);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->parent(), popCanvas);
  // The window is the second child here. The first one must keep its scale of 1 while the window
  // pops in.
  engine::GameObject* window = go->GetChild(1);
  ASSERT_EQ(window->name(), "Panel");
  float biggest = 0;
  // The peak lasts only a moment, so the size is sampled on every frame and the largest value
  // kept.
  for (int i = 0; i < 30; ++i) {
    t->RunFrame();
    biggest = std::max(biggest, window->transform().localScale().x);
  }
  // The final size is 1.5 and the overshoot 5 percent: 1.5 × 1.05 = 1.575. The tolerance allows
  // for a peak that falls between two frames.
  EXPECT_NEAR(biggest, 1.575f, 0.01f);
  EXPECT_EQ(window->transform().localScale(), glm::vec3(1.5f));
  EXPECT_EQ(go->GetChild(0)->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(go->FindDescendant("Award1Text")->GetComponent<engine::Text>()->text(), "金币 +100");
  EXPECT_TRUE(go->FindDescendant("Award1")->activeSelf());
  // A single award leaves the second slot hidden.
  EXPECT_FALSE(go->FindDescendant("Award2")->activeSelf());
}

TEST_F(AwardTest, TwoAwardsReuseAClosedWindowAndShowItWhole) {
  engine::GameObject* go = Panel::ShowAward(Panel::AwardType::Gold, 100);
  Seconds(0.5);
  Panel::PushPanel(go);
  Seconds(0.3);
  // The rest is about a reused window, so the test stops here if the first one did not reach the
  // pool.
  ASSERT_TRUE(Pooled(go));
  engine::LogCapture log;
  engine::GameObject* both = Panel::ShowAward(Panel::AwardType::Gold, 80, Panel::AwardType::Hp, 5);
  EXPECT_EQ(both, go);
  engine::GameObject* window = go->GetChild(1);
  // No pop-in, but not left shrunk and transparent by the close either.
  EXPECT_EQ(window->transform().localScale(), glm::vec3(1.5f));
  // The close had faded the group to 0. With no pop-in for two awards, the opener has to restore
  // size and alpha by itself, immediately.
  EXPECT_EQ(window->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  EXPECT_EQ(go->FindDescendant("Award1Text")->GetComponent<engine::Text>()->text(), "金币 +80");
  EXPECT_EQ(go->FindDescendant("Award2Text")->GetComponent<engine::Text>()->text(), "体力 +5");
  // The slot was hidden by the single award before, so it must be switched on again and not just
  // given a text.
  EXPECT_TRUE(go->FindDescendant("Award2")->activeSelf());
  // A repeated initialisation is logged as an error, so an empty list also shows that reuse did
  // not initialise the panel again.
  EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty());
}

TEST(AwardTextTest, EachKindReadsAsItsNameAndAmount) {
  EXPECT_EQ(AwardPanel::AwardText(Panel::AwardType::Gold, 12), "金币 +12");
  EXPECT_EQ(AwardPanel::AwardText(Panel::AwardType::Hp, 3), "体力 +3");
  // The multiplier is written with "×" where the others use "+".
  EXPECT_EQ(AwardPanel::AwardText(Panel::AwardType::multiplicine, 2), "倍率 ×2");
  EXPECT_EQ(AwardPanel::AwardText(Panel::AwardType::Exp, 40), "经验 +40");
  // None gives an empty text, not a bare amount.
  EXPECT_EQ(AwardPanel::AwardText(Panel::AwardType::None, 1), "");
}

}  // namespace
}  // namespace ui_test
