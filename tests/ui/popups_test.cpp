// The tip, the settings pop-up and the reward grid, on the shipped prefabs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/ui_effects.h"
#include "ui/base_text.h"
#include "ui/base_toggle.h"
#include "ui/canvas_layers.h"
#include "ui/img_manager.h"
#include "ui/panel.h"
#include "ui/player_info_panel.h"
#include "ui/show_go.h"
#include "ui/show_item.h"
#include "ui/tip_panel.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using engine::GameObject;
using Marrowfield::AudioManager;
using ::testing::ElementsAre;

// Adds nothing to the shipped scene; the empty class only gives the tip tests a suite name of
// their own.
class PopupTest : public ShippedUiScene {};

// The rise is read from the tip's first child and the fade from the CanvasGroup beside the
// TipPanel component, so a prefab with another child in first place would break these tests.
float BubbleY(TipPanel* tip) { return tip->gameObject().GetChild(0)->transform().localPosition().y; }
float TipAlpha(TipPanel* tip) { return tip->GetComponent<engine::CanvasGroup>()->alpha(); }

// Samples three moments: 0.95 s, still standing; 1.5 s, halfway through the rise; 2.05 s, just
// past the end. The 0.05 s margins keep the checks off the exact turning points.
TEST_F(PopupTest, ATipStandsASecondThenRisesAndFadesForASecondAndIsPooled) {
  TipPanel* tip = Panel::ShowTip("暂未开放");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->gameObject().parent(), overCanvas);
  EXPECT_EQ(tip->TipText->text(), "暂未开放");
  Seconds(0.95);
  EXPECT_EQ(BubbleY(tip), 0.0f);
  EXPECT_EQ(TipAlpha(tip), 1.0f);
  Seconds(0.55);
  // Halfway up, both values must lie strictly between their ends, so a tip that jumps or vanishes
  // at once fails here.
  EXPECT_GT(BubbleY(tip), 0.0f);
  EXPECT_LT(BubbleY(tip), 500.0f);
  EXPECT_GT(TipAlpha(tip), 0.0f);
  EXPECT_LT(TipAlpha(tip), 1.0f);
  Seconds(0.55);
  EXPECT_FALSE(tip->gameObject().activeSelf());
  EXPECT_TRUE(Pooled(&tip->gameObject()));

  // The next tip takes the same object back, reset, and only notes the repeated binding.
  engine::LogCapture log;
  // The reused object ended its last run raised and faded, so the position, the alpha and the text
  // must all be set again before it shows.
  TipPanel* next = Panel::ShowTip("体力不足");
  EXPECT_EQ(next, tip);
  EXPECT_EQ(BubbleY(next), 0.0f);
  EXPECT_EQ(TipAlpha(next), 1.0f);
  EXPECT_EQ(next->TipText->text(), "体力不足");
  // ElementsAre matches the whole list: the second binding logs this error once, and no other
  // error may appear with it.
  EXPECT_THAT(log.Lines(engine::LogLevel::Error), ElementsAre("TipPanel:重复初始化"));
}

// The second tip is asked for at 0.5 s, while the first is still out of the pool, so it needs an
// object of its own. At 1.5 s the first is halfway up and the second, 1 s old, has barely begun.
// After 1.1 s more they are 2.6 s and 2.1 s old, both past the 2 s a tip lasts.
TEST_F(PopupTest, TwoTipsWithinASecondRiseOnTwoObjects) {
  TipPanel* first = Panel::ShowTip("一");
  Seconds(0.5);
  TipPanel* second = Panel::ShowTip("二");
  EXPECT_NE(first, second);
  Seconds(1.0);
  EXPECT_GT(BubbleY(first), BubbleY(second));
  Seconds(1.1);
  EXPECT_TRUE(Pooled(&first->gameObject()));
  EXPECT_TRUE(Pooled(&second->gameObject()));
}

// The layers are the tagged objects, found by the interface alone: a tip reaches no game manager
// (reading one that is absent would make one, with a player record, on an object "Singleton").
TEST_F(PopupTest, TheLayersAreTheTaggedCanvasesAndATipMakesNoGameManager) {
  EXPECT_EQ(CanvasLayers::PanelCanvas(), &panelCanvas->transform());
  EXPECT_EQ(CanvasLayers::PopCanvas(), &popCanvas->transform());
  EXPECT_EQ(CanvasLayers::OverCanvas(), &overCanvas->transform());
  TipPanel* tip = Panel::ShowTip("暂未开放");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(&tip->transform().parent()->gameObject(), overCanvas);
  t->RunFrame();
  EXPECT_EQ(GameObject::Find("Singleton"), nullptr);
  EXPECT_EQ(GameObject::FindObjectOfType<GameManager>(true), nullptr);
  // A layer that is destroyed must read as null afterwards; a pointer kept from the earlier
  // lookups would still name the dead canvas.
  engine::Destroy(overCanvas);
  t->RunFrame();
  EXPECT_EQ(CanvasLayers::OverCanvas(), nullptr);
}

// The point is the middle of the 720 by 1280 canvas. Nothing at all may be hit there, or a
// standing tip would swallow taps meant for the panel below it.
TEST_F(PopupTest, TheTipLetsTapsThrough) {
  Panel::ShowTip("暂未开放");
  EXPECT_FALSE(engine::EventSystem::Raycast({360, 640}).isValid());
}

class SettingsTest : public ShippedUiScene {
 protected:
  // Showing the panel does not fill it in: Init must follow each time, also when the pool hands
  // back a used one. The result is null when the prefab gives no object or carries no
  // PlayerInfoPanel.
  PlayerInfoPanel* Open() {
    GameObject* go = Panel::ShowPanel(&overCanvas->transform(), PanelType::PlayerInfoPanel);
    auto* panel = go != nullptr ? go->GetComponent<PlayerInfoPanel>() : nullptr;
    if (panel != nullptr) panel->Init();
    return panel;
  }
  // The tests dereference this result unchecked, so renaming a child in the prefab stops them with
  // a crash and not with a failed expectation.
  GameObject* Find(PlayerInfoPanel* p, const std::string& name) { return p->gameObject().FindDescendant(name); }
  static bool On(GameObject* toggle) { return toggle->GetComponent<engine::Toggle>()->isOn(); }
};

// Music is switched off before the panel opens, so the toggles can only be right if Init reads the
// stored state. One switch off and two on also shows up toggles bound to the wrong setting.
TEST_F(SettingsTest, TheSwitchesShowTheStoredStateAndEachWritesItsOwnSwitch) {
  audio->ChangeMusic(false);
  PlayerInfoPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  GameObject* music = Find(panel, "MusicToggle");
  GameObject* sound = Find(panel, "AudioToggle");
  GameObject* vibrate = Find(panel, "VibrateToggle");
  EXPECT_FALSE(On(music));
  EXPECT_TRUE(On(sound));
  EXPECT_TRUE(On(vibrate));
  // The knobs are read after 0.6 s and the grey after 1.1 s in all, when both have reached their
  // end values.
  Seconds(0.6);
  // The knob of a switch that is off rests on the left, its track greyed.
  EXPECT_NEAR(music->FindDescendant("Knob")->transform().localPosition().x, -60.0f, 0.5f);
  EXPECT_NEAR(sound->FindDescendant("Knob")->transform().localPosition().x, 60.0f, 0.5f);
  Seconds(0.5);
  EXPECT_NEAR(music->GetComponent<engine::UIGreyscale>()->amount(), 1.0f, 1e-3f);
  EXPECT_NEAR(sound->GetComponent<engine::UIGreyscale>()->amount(), 0.0f, 1e-3f);

  // After the first two taps the neighbouring switch is read as well, so a handler that writes the
  // wrong setting, or both, is caught.
  Tap(*music);
  EXPECT_TRUE(AudioManager::GetMusicSet());
  EXPECT_TRUE(AudioManager::GetAudioSet());
  Seconds(0.3);
  Tap(*sound);
  EXPECT_FALSE(AudioManager::GetAudioSet());
  EXPECT_TRUE(AudioManager::GetMusicSet());
  Seconds(0.3);
  Tap(*vibrate);
  EXPECT_FALSE(AudioManager::GetVibrateSet());
  // The fallback is 1, so reading 0 proves that the tap really wrote the key; an unwritten key
  // would give 1.
  EXPECT_EQ(engine::Settings::GetInt(AudioManager::VibratePlayerPrefs, 1), 0);
}

// Covers both ways out: the opener's action, held one at a time, and the quit button, which needs
// two taps. The panel goes through the pool in between, so the second half runs on a reused
// object.
TEST_F(SettingsTest, LeaveFightRunsTheOpenersActionAndClosesAndQuitQuitsOnTheSecondTap) {
  PlayerInfoPanel* panel = Open();
  int left = 0;
  // Shown only while an opener has given it something to do.
  EXPECT_FALSE(Find(panel, "ExitFightButton")->activeSelf());
  panel->ExitActionAdd([&left] { ++left; });
  EXPECT_TRUE(Find(panel, "ExitFightButton")->activeSelf());
  panel->ExitActionAdd([&left] { left += 10; });  // replaces the first
  Seconds(0.5);
  Tap(*Find(panel, "ExitFightButton"));
  // Exactly 10 means the second action ran once and alone; had both been kept, the sum would be
  // 11.
  EXPECT_EQ(left, 10);
  Seconds(0.3);
  EXPECT_TRUE(Pooled(&panel->gameObject()));

  PlayerInfoPanel* again = Open();
  EXPECT_EQ(again, panel);
  Seconds(0.5);
  EXPECT_FALSE(t->quitRequested());
  // The first tap only sets the state that QuitAsked reports. The quit request must stay unset
  // until the second tap.
  Tap(*Find(again, "GameExitButton"));
  EXPECT_FALSE(t->quitRequested());
  EXPECT_TRUE(again->QuitAsked());
  Seconds(0.3);
  Tap(*Find(again, "GameExitButton"));
  // Here the request is just a flag on the test engine, which is why the test can go on after it.
  EXPECT_TRUE(t->quitRequested());
  // Cleared, the button goes again.
  again->ExitActionAdd(nullptr);
  EXPECT_FALSE(Find(again, "ExitFightButton")->activeSelf());
}

TEST_F(SettingsTest, ATapInsideTheWindowKeepsItOpenAndOneOutsideClosesIt) {
  PlayerInfoPanel* panel = Open();
  Seconds(0.5);
  // The point is derived from the title's place, 60 units away from its centre, so it follows the
  // window if the layout moves. The later tap at (20, 20) lies by a corner of the screen, outside
  // the window.
  Tap(CentreOf(*Find(panel, "TitleText")) + glm::vec2(0, -60));
  Seconds(0.3);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  Tap({20, 20});
  Seconds(0.3);
  EXPECT_TRUE(Pooled(&panel->gameObject()));
}

// ---- the reward grid -------------------------------------------------------------------------

class RewardGridTest : public ShippedUiScene {
 protected:
  // Builds the grid in code, not from a prefab: one template cell with a background, an icon and
  // an amount. The template is a child of the grid itself, so it counts in every childCount below,
  // and its three fields must be bound before the first Init.
  RewardGridTest() {
    grid = GameObject::Create("Rewards", panelCanvas)->AddComponent<ShowItem>();
    GameObject* cell = GameObject::Create("Cell", &grid->gameObject());
    auto* filler = cell->AddComponent<ShowItem_Item>();
    filler->bg = cell->AddComponent<engine::Image>();
    filler->Icon = GameObject::Create("Icon", cell)->AddComponent<engine::Image>();
    filler->Num = GameObject::Create("Num", cell)->AddComponent<engine::Text>();
    grid->item = cell;
  }
  ShowItem* grid;

  // The level follows the position in the list, not the amount: {3, 12, 7} gives levels 0, 1 and
  // 2. Every entry uses the same coin sprite.
  static ShowItem::AwardData Data(std::initializer_list<int> amounts) {
    ShowItem::AwardData data;
    int level = 0;
    for (int n : amounts)
      data.Items.push_back({engine::Sprite::Load("UI/Coin"), n, static_cast<ShowItem::AwardData::AwardLevel>(level++)});
    return data;
  }
  // Writes each cell as amount/background/icon, such as "12/Level1/Coin", so one comparison covers
  // text, level and order. It dereferences both sprites, so a cell without one crashes here.
  std::vector<std::string> Cells() const {
    std::vector<std::string> out;
    for (const auto& c : grid->items) {
      auto* f = c->GetComponent<ShowItem_Item>();
      out.push_back(f->Num->text() + "/" + f->bg->sprite()->name() + "/" + f->Icon->sprite()->name());
    }
    return out;
  }
};

TEST_F(RewardGridTest, EachFillRebuildsTheCellsAndHidesTheTemplate) {
  grid->Init(Data({3, 12, 7}));
  EXPECT_THAT(Cells(), ElementsAre("3/Level0/Coin", "12/Level1/Coin", "7/Level2/Coin"));
  EXPECT_FALSE(grid->item->activeSelf());
  // The cells come from a template that is itself hidden, so each must be switched on in its own
  // right.
  for (const auto& c : grid->items) EXPECT_TRUE(c->activeSelf());
  grid->Init(Data({5}));
  EXPECT_THAT(Cells(), ElementsAre("5/Level0/Coin"));
  // The count is taken after a frame, when cells dropped by the refill have left the hierarchy.
  // Three old ones left behind would make it 5.
  t->RunFrame();
  EXPECT_EQ(grid->gameObject().childCount(), 2u);  // the template and the one cell
  // The flag overload builds nothing: true leaves the present cell in place, false clears the
  // list.
  grid->Init(true);
  EXPECT_EQ(grid->items.size(), 1u);
  grid->Init(false);
  EXPECT_TRUE(grid->items.empty());
  // Empty data is valid input and leaves the hidden template as the only child.
  grid->Init(ShowItem::AwardData{});
  t->RunFrame();
  EXPECT_EQ(grid->gameObject().childCount(), 1u);
  EXPECT_FALSE(grid->item->activeSelf());
}

TEST_F(RewardGridTest, PlacedObjectsComeFromThePoolUnderTheirParentAndGoBack) {
  GameObject* word = ShowGo::Show(&grid->transform(), "Prefab/UI/Word_hurt");
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->parent(), &grid->gameObject());
  ShowGo::Push(word);
  EXPECT_TRUE(Pooled(word));
  // Asking by prefab returns the object first made by path, so both overloads must draw on the
  // same idle queue.
  EXPECT_EQ(ShowGo::Show(&grid->transform(), *engine::Resources::Load<engine::Prefab>("Prefab/UI/Word_hurt")), word);
}

// ---- the shipped prefabs -----------------------------------------------------------------------

struct PrefabCase {
  // The resource path as the pool takes it, without a file extension.
  const char* path;
  std::vector<const char*> names;  // children the code binds or looks for
};

class ShippedPrefabTest : public ShippedUiScene, public ::testing::WithParamInterface<PrefabCase> {};

// Runs once for each prefab listed below. The log capture opens before the object is made, so
// errors raised while loading count as well.
TEST_P(ShippedPrefabTest, LoadsCleanlyWithItsNamedChildrenInsideTheScreen) {
  engine::LogCapture log;
  GameObject* go = ObjPool::ObjectPool::Instance().GetObject(GetParam().path);
  ASSERT_NE(go, nullptr);
  go->SetParent(overCanvas, false);
  // The root is stretched over the canvas and the layout forced through before any corner is read;
  // otherwise the walk would measure rectangles not yet laid out.
  go->transform().StretchOverParent();
  for (const char* name : GetParam().names) EXPECT_NE(go->FindDescendant(name), nullptr) << name;
  engine::Canvas::ForceUpdateCanvases();
  go->Walk([](GameObject& child) {
    // Objects that draw nothing, and those with a Canvas of their own, are passed over.
    if (child.GetComponent<engine::Graphic>() == nullptr || child.GetComponent<engine::Canvas>() != nullptr)
      return true;
    glm::vec3 corners[4];
    engine::RectTransformUtility::GetWorldCorners(child.transform(), corners);
    for (const auto& c : corners) {
      // The screen is 720 by 1280 units; one unit of slack on each side absorbs rounding.
      EXPECT_GE(c.x, -1.0f) << child.name();
      EXPECT_LE(c.x, 721.0f) << child.name();
      EXPECT_GE(c.y, -1.0f) << child.name();
      EXPECT_LE(c.y, 1281.0f) << child.name();
    }
    // Only fully opaque images need a sprite; one with any other alpha may do without.
    if (auto* image = child.GetComponent<engine::Image>(); image != nullptr && image->color().a == 1.0f) {
      EXPECT_NE(image->sprite(), nullptr) << child.name() << " has no sprite";
    }
    // Readable on a phone: 22 canvas units or more as shown.
    if (auto* text = child.GetComponent<engine::Text>()) {
      // The scale counts too: size 44 at scale 0.5 shows as 22 and passes, size 40 at the same
      // scale shows as 20 and fails.
      EXPECT_GE(static_cast<float>(text->fontSize()) * child.transform().lossyScale().x, 22.0f) << child.name();
    }
    return true;
  });
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty()) << log.Lines(engine::LogLevel::Error).front();
}

// An empty name list still runs the loading, bounds, sprite and text size checks. A child that the
// code starts to look up by name should be added to its prefab's list.
INSTANTIATE_TEST_SUITE_P(Prefabs, ShippedPrefabTest,
                         ::testing::Values(PrefabCase{"Prefab/UI/TipPanel", {"TipText"}},
                                           PrefabCase{"Prefab/UI/AwardPanel",
                                                      {"Panel", "ExitBgButton", "ExitButton", "Award1Icon",
                                                       "Award1Text", "Award2Icon", "Award2Text"}},
                                           PrefabCase{"Prefab/UI/PlayerInfoPanel",
                                                      {"Panel", "ExitButton", "MusicToggle", "AudioToggle",
                                                       "VibrateToggle", "GameExitButton", "ExitFightButton"}},
                                           PrefabCase{"Prefab/UI/Word_hurt", {}},
                                           PrefabCase{"Prefab/Particle/UIParticleSystem", {}}));

}  // namespace
}  // namespace ui_test
