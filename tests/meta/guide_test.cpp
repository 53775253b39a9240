// The tutorial's parts on a small scene of their own: a guide canvas over one screen with a
// button (a see-through box laid over it hands its presses on, as the shipped tabs do), and a
// story written per test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_services.h"
#include "core/player_manager.h"
#include "meta/event_penetrate.h"
#include "meta/guide.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"
#include "support/scene_access.h"
#include "support/test_engine.h"
#include "ui/base_button.h"

namespace meta_test {
namespace {

using engine::LogLevel;
using testing_support::LabelAt;
using testing_support::ObjectAt;

constexpr const char* kGuideScene = R"({ "objects": [
  { "name": "EventSystem", "components": [ { "type": "EventSystem" } ] },
  { "name": "Screen", "rect": { "sizeDelta": [720, 1280] },
    "components": [ { "type": "Canvas", "sortingOrder": 0 } ],
    "children": [
      { "name": "Beneath",
        "rect": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [100, -200],
                  "sizeDelta": [200, 100] },
        "components": [ { "type": "Image", "raycastTarget": true }, { "type": "Button" },
                        { "type": "BaseButton", "EnableClickConnection": false } ],
        "children": [
          { "name": "Target_Button", "rect": { "stretch": true },
            "components": [ { "type": "Image", "color": [1, 1, 1, 0], "raycastTarget": true },
                            { "type": "Button" },
                            { "type": "BaseButton", "EnableClickConnection": false, "Audio": false },
                            { "type": "EventPermeate", "target": "Screen/Beneath" } ] } ] },
      { "name": "Other",
        "rect": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [-200, 300],
                  "sizeDelta": [160, 80] },
        "components": [ { "type": "Image", "raycastTarget": true }, { "type": "Button" },
                        { "type": "BaseButton", "EnableClickConnection": false } ] } ] },
  { "name": "GuideCanvas", "rect": { "sizeDelta": [720, 1280] },
    "components": [ { "type": "Canvas", "sortingOrder": 30 }, { "type": "GuideMask" },
                    { "type": "GuideCanvas", "StartGuidePanel": "GuideCanvas/StartGuidePanel" } ],
    "children": [
      { "name": "StartGuidePanel", "rect": { "stretch": true },
        "components": [
          { "type": "Image", "material": "Material/GuideMask", "raycastTarget": true },
          { "type": "EventPenetrate" }, { "type": "Button" },
          { "type": "BaseButton", "EnableClickConnection": false, "_toScaleIn": 1 },
          { "type": "GuidePanel", "TalkContent": "GuideCanvas/StartGuidePanel/Talk",
            "characterParent": "GuideCanvas/StartGuidePanel/Characters",
            "characterKing": "GuideCanvas/StartGuidePanel/Characters/King" } ],
        "children": [
          { "name": "Talk", "rect": { "sizeDelta": [600, 100] },
            "components": [ { "type": "Text", "raycastTarget": false }, { "type": "BaseText" } ] },
          { "name": "Characters", "rect": { "stretch": true }, "children": [
            { "name": "King", "active": false, "rect": { "sizeDelta": [100, 100] } },
            { "name": "Queen", "rect": { "sizeDelta": [100, 100] } } ] } ] } ] }
]})";

std::string Step(int chain, int sub, const std::string& type, const std::string& content) {
  return R"({ "chainId": )" + std::to_string(chain) + R"(, "subId": )" + std::to_string(sub) + R"(, "type": ")" + type +
         R"(", "content": ")" + content + R"(" })";
}

std::string Story(const std::vector<std::string>& steps) {
  std::string out = "[";
  for (std::size_t i = 0; i < steps.size(); ++i) out += (i ? ",\n" : "") + steps[i];
  return out + "]";
}

// The guide scene after its first frame, for a new player, with the story given.
class GuideTest : public ::testing::Test {
 protected:
  void Begin(const std::string& story, bool newPlayer = true) {
    t.WriteAsset("Scenes/Guide.json", kGuideScene);
    t.WriteAsset("Cfg/guide_cfg.json", story);
    t.WriteAsset(
        "Material/GuideMask.json",
        R"({ "shader": "UI/GuideMask", "floats": { "_MaskType": 1 }, "vectors": { "_Origin": [0, 0, 0, 0] } })");
    engine::Settings::SetInt("IsNewPlayer", newPlayer ? 1 : 0);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Guide"));
    auto* beneath = ObjectAt("Screen/Beneath")->GetComponent<BaseButton>();
    beneath->OnClickAdd(engine::Callback<>::Keyed(this, [this] { ++beneathClicks; }));
    auto* other = ObjectAt("Screen/Other")->GetComponent<BaseButton>();
    other->OnClickAdd(engine::Callback<>::Keyed(this, [this] { ++otherClicks; }));
    t->RunFrame();
    canvas = engine::GameObject::FindObjectOfType<GuideCanvas>(true);
  }
  // A tap at a canvas point, routed in the next frame, and a little time after it.
  void TapPoint(glm::vec2 point) {
    engine::Input::TapCanvas(point);
    t->RunFrame();
    t->RunFor(0.1);
  }
  void Tap(const std::string& path) {
    TapPoint(engine::RectTransformUtility::CanvasCentre(ObjectAt(path)->transform()));
  }
  std::string Shown() { return LabelAt("GuideCanvas/StartGuidePanel/Talk"); }
  int ErrorsWith(const std::string& text) {
    int count = 0;
    for (const auto& line : log.Lines(LogLevel::Error)) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  testing_support::TestEngine t;
  engine::LogCapture log;
  GuideCanvas* canvas = nullptr;
  int beneathClicks = 0;
  int otherClicks = 0;
};

TEST_F(GuideTest, TheStoryEndsAtTheFirstMissingStepAndADuplicateStepKeepsTheFirst) {
  Begin(Story({Step(1, 1, "对话:国王:Single", "一"), Step(1, 2, "对话:国王:Talk", "二"),
               Step(1, 2, "对话:国王:Talk", "二又"), Step(1, 4, "对话:国王:Talk", "四"),
               Step(2, 3, "对话:国王:Talk", "别的故事")}));
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(ErrorsWith("GuideCfg: chainId = 1 subId = 2 already exist"), 1);
  EXPECT_EQ(Shown(), "一");
  // The king alone is shown among the characters.
  EXPECT_TRUE(ObjectAt("GuideCanvas/StartGuidePanel/Characters/King")->activeSelf());
  EXPECT_FALSE(ObjectAt("GuideCanvas/StartGuidePanel/Characters/Queen")->activeSelf());

  Tap("GuideCanvas/StartGuidePanel");
  EXPECT_EQ(Shown(), "二");
  EXPECT_TRUE(Player()->IsNewPlayer()) << "the flag goes only when the story ends";
  Tap("GuideCanvas/StartGuidePanel");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "剧情结束"));
  EXPECT_EQ(ObjectAt("GuideCanvas/StartGuidePanel"), nullptr) << "the panel goes at the end";
  EXPECT_EQ(canvas->nowStoryId, 3);
  EXPECT_EQ(engine::Settings::GetInt("IsNewPlayer", -1), 0);
  EXPECT_EQ(GuideCanvas::Progress(), "done");
}

TEST_F(GuideTest, AReturningPlayerNeverSeesTheGuide) {
  Begin(Story({Step(1, 1, "对话:国王:Talk", "一")}), /*newPlayer=*/false);
  t->RunFrame();
  EXPECT_EQ(engine::GameObject::FindObjectOfType<GuideCanvas>(true), nullptr);
  EXPECT_EQ(GuideCanvas::Progress(), "done");
}

// Step kinds outside the table are logged and shown as lines a tap moves on from.
TEST_F(GuideTest, UnknownStepKindsAreLoggedAndTheStoryGoesOn) {
  struct Case {
    const char* type;
    const char* error;
  };
  const Case cases[] = {
      {"对话:国王:Shout", "No SpeakCheater Switch Type ：Shout"},
      {"对话:王后:Single", "No SingleCharacter Switch Type ：王后"},
      {"音乐:Button:Loud", "No Audio Switch Type ：Loud"},
      {"跳舞:a:b", "No Switch Type ：跳舞"},
      {"对话", "needs three parts"},
  };
  std::vector<std::string> steps;
  int id = 1;
  for (const Case& c : cases) steps.push_back(Step(1, id++, c.type, c.type));
  Begin(Story(steps));
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(), c.type);
    EXPECT_EQ(ErrorsWith(c.error), 1) << c.type;
    Tap("GuideCanvas/StartGuidePanel");
  }
  EXPECT_EQ(GuideCanvas::Progress(), "done");
}

// A pointing step: presses outside the hole are caught (the button there and the panel do
// nothing), the press inside reaches the button beneath through the box laid over it, and that
// press moves the story on.
TEST_F(GuideTest, OnlyThePressInsideTheHoleGoesThroughAndMovesTheStoryOn) {
  Begin(Story({Step(1, 1, "指引:UI:Target", "点这里"), Step(1, 2, "对话:国王:Talk", "好")}));
  GuidePanel* panel = canvas->StartGuidePanel.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->PointedAt(), ObjectAt("Screen/Beneath/Target_Button"));
  EXPECT_FALSE(panel->TapMovesOn());

  const glm::vec2 centre = engine::RectTransformUtility::CanvasCentre(ObjectAt("Screen/Beneath")->transform());
  Tap("Screen/Other");
  TapPoint(centre + glm::vec2(0, 400));  // bare overlay
  EXPECT_EQ(otherClicks, 0);
  EXPECT_EQ(Shown(), "点这里");

  // The hole's edge: just inside the button's rectangle goes through, just outside does not.
  TapPoint(centre + glm::vec2(0, 60));  // 10 above the top
  EXPECT_EQ(beneathClicks, 0);
  TapPoint(centre + glm::vec2(95, 45));
  EXPECT_EQ(beneathClicks, 1) << "the press in the hole reaches the button beneath the box";
  EXPECT_EQ(Shown(), "好");
  // The step's action stays on the button but moves nothing once its step is past.
  Tap("GuideCanvas/StartGuidePanel");
  EXPECT_EQ(GuideCanvas::Progress(), "done");
}

TEST_F(GuideTest, AMissingButtonIsLoggedAndAfterAFewSecondsATapOnThePanelMovesOn) {
  Begin(Story({Step(1, 1, "指引:UI:Nowhere", "找不到"), Step(1, 2, "对话:国王:Talk", "下一句")}));
  EXPECT_EQ(Shown(), "找不到");
  Tap("GuideCanvas/StartGuidePanel");
  EXPECT_EQ(Shown(), "找不到") << "a tap at once moves nothing: the button may still be coming";
  EXPECT_EQ(ErrorsWith("No Find GameObject ："), 0);
  t->RunFor(GuidePanel::kMissingTargetWait);
  EXPECT_EQ(ErrorsWith("No Find GameObject ：Nowhere_Button"), 1);
  Tap("GuideCanvas/StartGuidePanel");
  EXPECT_EQ(Shown(), "下一句");
}

// A button that shows up a moment after its step began (with the screen the last press opened)
// is pointed at when it comes, without an error.
TEST_F(GuideTest, AButtonThatComesAMomentLaterIsPointedAtWhenItComes) {
  Begin(Story({Step(1, 1, "对话:国王:Talk", "一"), Step(1, 2, "指引:UI:Target", "点这里")}));
  engine::GameObject* target = ObjectAt("Screen/Beneath");
  target->SetActive(false);
  Tap("GuideCanvas/StartGuidePanel");
  EXPECT_EQ(canvas->StartGuidePanel->PointedAt(), nullptr);
  target->SetActive(true);
  t->RunFor(0.5);
  EXPECT_EQ(canvas->StartGuidePanel->PointedAt(), ObjectAt("Screen/Beneath/Target_Button"));
  EXPECT_EQ(ErrorsWith("No Find GameObject"), 0);
}

// At 60 frames a second the circle's radius closes a quarter of what is left each frame and stops
// once it is within 25 of the target's radius; the settled callback runs once.
TEST_F(GuideTest, TheSpotlightClosesAQuarterOfTheRestPerFrameAndStopsWithin25) {
  Begin(Story({Step(1, 1, "指引:UI:Target", "点这里")}));
  GuideMask* mask = GuideMask::Instance();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->MaskType(), 0.0f);
  const float target = mask->CurRadNum;
  EXPECT_NEAR(target, std::sqrt(200.0f * 200.0f + 100.0f * 100.0f) / 2, 0.01f);
  const glm::vec2 centre = mask->GetTargetCenter(ObjectAt("Screen/Beneath")->transform());
  EXPECT_NEAR(mask->Origin().x, centre.x, 0.01f);
  EXPECT_NEAR(mask->Origin().y, centre.y, 0.01f);
  EXPECT_NEAR(mask->Origin().w, 20.0f, 1e-4f);
  // The first frame already closed once: 1000 → 750 beyond the target.
  float rest = mask->Origin().z - target;
  EXPECT_NEAR(rest, 750.0f, 0.5f);
  int frames = 0;
  while (mask->ShowTween && frames < 100) {
    t->RunFrame();
    ++frames;
    const float now = mask->Origin().z - target;
    if (rest > 25.0f) {
      EXPECT_NEAR(now, rest * 0.75f, 0.05f) << "frame " << frames;
    } else {
      EXPECT_EQ(now, rest) << "frame " << frames;
    }
    rest = now;
  }
  EXPECT_FALSE(mask->ShowTween);
  EXPECT_GT(rest, 0.0f);
  EXPECT_LE(rest, 25.0f);
  EXPECT_EQ(frames, 13);  // 750 x 0.75^n first <= 25 at n = 12, and the frame that stops
  t->RunFrames(5);
  EXPECT_EQ(mask->Origin().z - target, rest) << "the radius stays where it stopped";
}

// Every shape the mask makes, as the overlay's material carries it to the front-end.
TEST_F(GuideTest, EveryShapeWritesItsHoleIntoTheOverlayMaterial) {
  Begin(Story({Step(1, 1, "对话:国王:Talk", "一")}));
  GuideMask* mask = GuideMask::Instance();
  engine::GameObject* beneath = ObjectAt("Screen/Beneath");
  auto* ev = ObjectAt("GuideCanvas/StartGuidePanel")->GetComponent<EventPenetrate>();
  const glm::vec2 centre = mask->GetTargetCenter(beneath->transform());
  const float rad = mask->GetTargetRad(beneath->transform());
  int settled = 0;

  mask->CreateCircleMaskoffset(beneath, 10, [&] { ++settled; });
  EXPECT_EQ(mask->MaskType(), 0.0f);
  EXPECT_EQ(mask->Origin(), glm::vec4(centre, rad + 10 + 1000, 20));
  EXPECT_EQ(ev->target.Get(), beneath);
  t->RunFor(2);
  EXPECT_EQ(settled, 1);

  mask->CreateCircleMaskPos(beneath, 0, 30, -40, {});
  EXPECT_EQ(mask->Origin(), glm::vec4(centre + glm::vec2(30, -40), rad + 1000, 20));

  mask->CreateCircleMask({5, 6, 0}, 50, nullptr);
  EXPECT_EQ(mask->Origin(), glm::vec4(5, 6, 1050, 20));
  EXPECT_EQ(ev->target.Get(), nullptr);

  mask->CreateRectangleMask(beneath, [&] { ++settled; });
  EXPECT_EQ(mask->MaskType(), 1.0f);
  EXPECT_EQ(mask->Origin(), glm::vec4(centre - glm::vec2(100, 50), centre + glm::vec2(100, 50)));
  EXPECT_EQ(settled, 1);
  t->RunFrame();
  EXPECT_EQ(settled, 2) << "a rectangle is settled on the next frame";
  mask->CreateRectangleMask(nullptr, {});
  EXPECT_EQ(mask->Origin(), glm::vec4(0.0f));

  // The click mask: the overlay is one button, clear or black, with the caller's click.
  int clicks = 0, done = 0;
  mask->CreateMaskClick([&] { ++clicks; }, [&] { ++done; }, /*black=*/true);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(ObjectAt("GuideCanvas/StartGuidePanel")->GetComponent<engine::Image>()->color(), engine::Color(0, 0, 0, 1));
  Tap("GuideCanvas/StartGuidePanel");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Shown(), "一") << "the click mask's click replaced the tap that moves the story on";

  mask->CloseGuideMask();
  t->RunFrame();
  EXPECT_EQ(ObjectAt("GuideCanvas/StartGuidePanel"), nullptr);
}

// While the pointed-at button is covered by another screen the guide is out of the way and lets
// every press through; it is back, closing in again, once the button can be pressed.
TEST_F(GuideTest, TheGuideStepsAsideWhileItsButtonIsCovered) {
  Begin(Story({Step(1, 1, "指引:UI:Target", "点这里")}));
  GuideMask* mask = GuideMask::Instance();
  // A screen laid over the button (a later sibling, so on top).
  engine::GameObject* cover = ObjectAt("Screen/Other");
  cover->transform().anchoredPosition({100, -200});
  cover->transform().sizeDelta({400, 400});
  t->RunFrame();
  EXPECT_TRUE(mask->SteppedAside());
  EXPECT_FALSE(ObjectAt("GuideCanvas")->GetComponent<engine::Canvas>()->enabled());
  Tap("Screen/Other");
  EXPECT_EQ(otherClicks, 1) << "the covering screen takes presses while the guide is aside";
  cover->SetActive(false);
  t->RunFrame();
  EXPECT_FALSE(mask->SteppedAside());
  EXPECT_GT(mask->Origin().z, mask->CurRadNum + 500) << "the spotlight closes in again";
}

// The relay on its own: no event data is an error; a press not on the target relays nothing.
TEST_F(GuideTest, EventPermeateRelaysOnlyToItsTargetUnderThePointer) {
  Begin(Story({Step(1, 1, "对话:国王:Talk", "一")}));
  auto* relay = ObjectAt("Screen/Beneath/Target_Button")->GetComponent<EventPermeate>();
  relay->Pass(nullptr, EventPermeate::Kind::Click);
  EXPECT_EQ(ErrorsWith("PointerEventData == Null"), 1);
  engine::PointerEventData away;
  away.position = {0, 0};
  relay->Pass(&away, EventPermeate::Kind::Click);
  EXPECT_EQ(beneathClicks, 0);
}

}  // namespace
}  // namespace meta_test
