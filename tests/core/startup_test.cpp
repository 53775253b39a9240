// The loading scene's pieces: the consent steps against a kit that records what it is asked, the
// start-up line, the curtain loader, the loading bar, the scene button and the safe-area fitters.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/house_kit.h"
#include "core/safe_area.h"
#include "core/startup.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/publisher_kit.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/scene_access.h"
#include "support/test_engine.h"
#include "ui/scene_loading.h"

using engine::Settings;
using testing_support::TestEngine;

namespace {

// A kit that counts what it is asked and answers the real-name request when told to.
class RecordingKit final : public engine::PublisherKit {
 public:
  // The counters show whether a step ran at all and whether it ran twice; the tests compare them
  // with exact numbers.
  int agreements = 0;
  int requests = 0;
  std::optional<int> privacyWhenAsked;  // "privacy" as it stood when the status was requested
  // Both answers are kept here rather than called, so a test can look at the settings while the
  // request is still open and then choose how it ends.
  std::function<void(bool, bool)> pendingSuccess;
  engine::KitFailure pendingFailure;

  // Answers during the call itself, so the start-up line is logged without a frame being run. All
  // four ids end in the same ten digits, which lets one search of the log find any id written out
  // whole.
  void Init(std::function<void(const engine::PublisherIds&)> success, engine::KitFailure) override {
    success({"device-0123456789", "install-0123456789", "ss-0123456789", "user-0123456789"});
  }
  void SetGlobalCallbacks(std::function<void()>, std::function<void(bool, const std::string&)>,
                          engine::KitFailure) override {}
  void ShowAgreement() override { ++agreements; }
  bool AgreementShown() const override { return false; }
  std::unique_ptr<engine::RealNameModule> CreateRealNameModule() override {
    class Module final : public engine::RealNameModule {
     public:
      // Holds a plain pointer to the kit that made it, so the kit has to outlive the module.
      explicit Module(RecordingKit* kit) : kit_(kit) {}
      void CheckDeviceRealName(std::function<void(bool, bool)> success, engine::KitFailure failure) override {
        ++kit_->requests;
        // Read at the moment of the request: a look at the setting after the load would show 1
        // whichever of the two steps came first.
        kit_->privacyWhenAsked = Settings::GetInt("privacy", 0);
        kit_->pendingSuccess = std::move(success);
        kit_->pendingFailure = std::move(failure);
      }

     private:
      RecordingKit* kit_;
    };
    return std::make_unique<Module>(this);
  }
};

const char* kStartScene = R"({ "objects": [ { "name": "Loading", "components": [ { "type": "Loading" } ] } ] })";

// The pointer is taken before the kit is moved into Install and owns nothing; it is good only
// while that kit stays installed. The kit goes in before the scene is loaded because the consent
// steps run during the load, and callers check the counters without playing a frame.
RecordingKit* LoadWithRecordingKit(TestEngine& t) {
  auto kit = std::make_unique<RecordingKit>();
  RecordingKit* raw = kit.get();
  engine::PublisherKit::Install(std::move(kit));
  t.WriteAsset("Scenes/Start.json", kStartScene);
  EXPECT_TRUE(t->world().LoadSceneNow("Start"));
  return raw;
}

}  // namespace

// First start, a start with the status still owed, and a start with both done; the status
// request answered either way.
TEST(StartupConsent, EachStartRunsOnlyTheStepsNotDoneYet) {
  struct Case {
    const char* name;
    // An empty optional leaves the key unwritten, as on a first start, while 0 is written as a
    // stored value.
    std::optional<int> privacy, realname;
    bool answerWithFailure;
    int agreements, requests;
  };
  const Case cases[] = {
      {"first start, status answered", std::nullopt, std::nullopt, false, 1, 1},
      {"first start, status request fails", std::nullopt, std::nullopt, true, 1, 1},
      {"agreement done, status owed", 1, 0, false, 0, 1},
      {"agreement done, status owed, request fails", 1, 0, true, 0, 1},
      {"both done", 1, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case: the first one ends with both settings at 1, which would
    // otherwise make the second skip its steps.
    TestEngine t;
    if (c.privacy) Settings::SetInt("privacy", *c.privacy);
    if (c.realname) Settings::SetInt("realname", *c.realname);
    RecordingKit* kit = LoadWithRecordingKit(t);
    EXPECT_EQ(kit->agreements, c.agreements);
    ASSERT_EQ(kit->requests, c.requests);
    // Expected to be 1 if the agreement was shown now or stored before: the first start gives 1 +
    // 0, a start with the agreement done gives 0 + 1.
    EXPECT_EQ(Settings::GetInt("privacy", 0), c.agreements + c.privacy.value_or(0) > 0 ? 1 : 0);
    // Without a request the kit holds no answers to call, so the rest applies only to cases that
    // asked.
    if (c.requests == 0) continue;
    // The agreement is marked before the status is asked for; the status only once answered.
    EXPECT_EQ(kit->privacyWhenAsked, 1);
    EXPECT_EQ(Settings::GetInt("realname", 0), 0);
    if (c.answerWithFailure) {
      // A failed request marks the status done just as an answer of false, false does, so a player
      // who is offline is not held at this step.
      kit->pendingFailure(-2, "offline");
    } else {
      kit->pendingSuccess(false, false);
    }
    EXPECT_EQ(Settings::GetInt("realname", 0), 1);
  }
}

TEST(StartupConsent, TheStartUpLineShowsTheIdsShortened) {
  TestEngine t;
  engine::LogCapture log;
  LoadWithRecordingKit(t);
  // Four characters of each id are kept and the rest becomes an ellipsis, so "ss-0123456789" shows
  // as "ss-0…". The text is compared as it is logged, spelling and spacing included.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           " init quillon sdk succuess deviceID = devi…--installID =  inst…--ssID = ss-0…"
                           "--userUniqueID=user…"));
  EXPECT_FALSE(log.Contains("0123456789"));
}

// Our kit makes its ids once and keeps them; its log line never holds one whole.
TEST(StartupConsent, OurKitKeepsItsIdsAndLogsThemShortened) {
  TestEngine t;
  engine::LogCapture log;
  engine::PublisherKit::Install(std::make_unique<HouseKit>());
  t.WriteAsset("Scenes/Start.json", kStartScene);
  ASSERT_TRUE(t->world().LoadSceneNow("Start"));
  // A missing id reads as an empty text, so the length check below also proves that the load
  // stored one.
  const std::string device = Settings::GetString(HouseKit::kDeviceIdKey).value_or("");
  ASSERT_EQ(device.size(), 32u);
  EXPECT_NE(device, Settings::GetString(HouseKit::kInstallIdKey).value_or(""));
  EXPECT_EQ(HouseKit::StoredId(HouseKit::kDeviceIdKey), device);
  // Finding no whole id would also be true of an empty log, so at least one entry must show the
  // shortened form as well.
  bool shortened = false;
  for (const auto& entry : log.Entries()) {
    EXPECT_EQ(entry.text.find(device), std::string::npos) << entry.text;
    shortened = shortened || entry.text.find("deviceID = " + device.substr(0, 4) + "…--installID") != std::string::npos;
  }
  EXPECT_TRUE(shortened);
}

// With no kit installed the start takes the failure path with code -1, and both settings still end
// at 1.
TEST(StartupConsent, AStartWithoutAKitGoesOnAndMarksTheStatusDone) {
  TestEngine t;
  engine::LogCapture log;
  t.WriteAsset("Scenes/Start.json", kStartScene);
  ASSERT_TRUE(t->world().LoadSceneNow("Start"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, " **  ** Init Fail errCode = -1, errMessage = no publisher kit"));
  EXPECT_EQ(Settings::GetInt("privacy", 0), 1);
  EXPECT_EQ(Settings::GetInt("realname", 0), 1);
}

namespace {

const char* kCurtainScene = R"({ "objects": [
  { "name": "Curtain", "components": [ { "type": "Animator" }, { "type": "LoadScene", "animator": "Curtain" } ] } ] })";
const char* kNextScene = R"({ "objects": [ { "name": "Next" } ] })";

}  // namespace

// The named form sets the time scale back to 1 first, so a paused game still leaves; the
// build-index form leaves the time scale alone and waits on it.
TEST(StartupLoadScene, LoadingByNameEndsItsWaitEvenWhenPaused) {
  TestEngine t;
  engine::LogCapture log;
  t.WriteAsset("Scenes/Curtain.json", kCurtainScene);
  t.WriteAsset("Scenes/MainScene.json", kNextScene);
  // The place in this list is the build index: Curtain is 0 and MainScene is 1, the number passed
  // to Load further down.
  t.WriteAsset("Scenes/scenes.json", R"(["Curtain", "MainScene"])");
  ASSERT_TRUE(t->world().LoadSceneNow("Curtain"));
  engine::Time::timeScale(0.0f);
  engine::GameObject::Find("Curtain")->GetComponent<LoadScene>()->Load(std::string("MainScene"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Load:MainScene"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The two runs bracket the wait: not over after 0.9 s, over by 1.1 s.
  t->RunFor(0.9);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Curtain");
  t->RunFor(0.2);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "MainScene");

  ASSERT_TRUE(t->world().LoadSceneNow("Curtain"));
  engine::Time::timeScale(0.0f);
  engine::GameObject::Find("Curtain")->GetComponent<LoadScene>()->Load(1);
  // Twice the usual wait passes at time scale 0 without a change of scene; once the scale is 1
  // again, 1.1 s are enough.
  t->RunFor(2.0);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Curtain");
  engine::Time::timeScale(1.0f);
  t->RunFor(1.1);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "MainScene");
}

namespace {

// The parts find each other by path: LoadPanel names the Label, and the Progess on the Label names
// the Fill. Renaming or moving an object here means changing those paths too.
const char* kBarScene = R"({ "objects": [
  { "name": "Canvas", "rect": { "sizeDelta": [720, 1280] }, "components": [ { "type": "Canvas" } ], "children": [
    { "name": "LoadPanel", "rect": { "sizeDelta": [500, 100] },
      "components": [ { "type": "LoadPanel", "progress": "Canvas/LoadPanel/Bar/Label" } ], "children": [
      { "name": "Bar", "rect": { "sizeDelta": [500, 40] }, "children": [
        { "name": "Fill", "rect": { "stretch": true }, "components": [ { "type": "Image", "imageType": 3 } ] },
        { "name": "Label", "rect": { "stretch": true }, "components": [
          { "type": "Text" }, { "type": "BaseText" }, { "type": "Progess", "prog": "Canvas/LoadPanel/Bar/Fill" } ] } ] } ] } ] } ] })";

}  // namespace

TEST(StartupLoadPanel, TheBarFillsOverTwoSecondsEndsAtOneHundredAndGoes) {
  TestEngine t;
  t.WriteAsset("Scenes/Bar.json", kBarScene);
  // Set to 0 before the load, so the 1 read afterwards shows that loading this scene starts the
  // clock again.
  engine::Time::timeScale(0.0f);
  ASSERT_TRUE(t->world().LoadSceneNow("Bar"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  auto* fill = testing_support::ObjectAt("Canvas/LoadPanel/Bar/Fill")->GetComponent<engine::Image>();
  t->RunFor(1.0);
  // Out-quadratic: three quarters of the way after half the time.
  EXPECT_EQ(testing_support::LabelAt("Canvas/LoadPanel/Bar/Label"), "75.0%");
  // Half the time gives 1 - (1 - 0.5)² = 0.75. The label has to agree to a tenth of a percent, the
  // fill only to 0.01.
  EXPECT_NEAR(fill->fillAmount(), 0.75f, 0.01f);
  t->RunFor(1.0);
  EXPECT_EQ(testing_support::LabelAt("Canvas/LoadPanel/Bar/Label"), "100.0%");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
  // The panel is still there when it reads 100.0% and is gone one frame later, so the full bar is
  // seen before it goes.
  t->RunFrame();
  EXPECT_EQ(testing_support::ObjectAt("Canvas/LoadPanel"), nullptr);
}

namespace {

// The button's sceneNum is a build index, so it depends on the test listing Next second in
// scenes.json.
const char* kButtonScene = R"({ "objects": [
  { "name": "EventSystem", "components": [ { "type": "EventSystem" } ] },
  { "name": "Canvas", "rect": { "sizeDelta": [720, 1280] }, "components": [ { "type": "Canvas" } ], "children": [
    { "name": "GoButton", "rect": { "sizeDelta": [200, 100] },
      "components": [ { "type": "Image" }, { "type": "Button" },
                      { "type": "ChangeSceneButton", "sceneNum": 1, "EnableClickConnection": false, "Audio": false } ] } ] } ] })";

}  // namespace

// The scene loads in the background, held until it is read, then 0.1 s of real time more.
TEST(StartupChangeSceneButton, OpensTheSceneAfterItsHeldBackLoad) {
  TestEngine t;
  engine::LogCapture log;
  t.WriteAsset("Scenes/Button.json", kButtonScene);
  t.WriteAsset("Scenes/Next.json", kNextScene);
  t.WriteAsset("Scenes/scenes.json", R"(["Button", "Next"])");
  ASSERT_TRUE(t->world().LoadSceneNow("Button"));
  t->RunFrame();
  // Other handlers may already be registered, so the checks compare with this count and not with
  // zero.
  const std::size_t handlersBefore = engine::SceneManager::sceneLoaded().Count();
  engine::Input::TapCanvas(
      engine::RectTransformUtility::CanvasCentre(testing_support::ObjectAt("Canvas/GoButton")->transform()));
  t->RunFrame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "加载指定场景1"));
  auto* button = testing_support::ObjectAt("Canvas/GoButton")->GetComponent<ChangeSceneButton>();
  ASSERT_NE(button->operation(), nullptr);
  // Kept in a local because the button belongs to the scene being left; isDone is read after the
  // change without going through it.
  const auto operation = button->operation();
  EXPECT_EQ(engine::SceneManager::sceneLoaded().Count(), handlersBefore + 1);
  // Shorter than the 0.1 s of extra waiting, so the old scene must still be active.
  t->RunFor(0.05);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Button");
  t->RunFor(0.5);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Next");
  EXPECT_TRUE(operation->isDone());
  // The one-shot handler took itself off.
  EXPECT_EQ(engine::SceneManager::sceneLoaded().Count(), handlersBefore);
}

namespace {

// Both fitters sit on the same Frame, so the offsets and anchors checked are their joint result.
const char* kSafeScene = R"({ "objects": [
  { "name": "Canvas", "rect": { "sizeDelta": [720, 1280] }, "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Frame", "rect": { "stretch": true }, "components": [ { "type": "SafeArea" }, { "type": "SafeAreaHelper" } ] } ] } ] })";

}  // namespace

// Cut-outs in window pixels become canvas units: a window twice the design size has its notch
// counted at half.
TEST(StartupSafeArea, TheFrameClearsTheCutOutsInCanvasUnits) {
  struct Case {
    int width, height;
    engine::Rect safe;  // pixels, y up
    float top;          // the frame's top edge offset
    float left, right;  // its x anchors
  };
  // The top offset is 10 less the cut-out in canvas units. In the second row 1280 - 40 - 1150
  // leaves 90 on top, and 10 - 90 = -80; the 40 below moves nothing. Side cut-outs go into the
  // anchors instead: 24 pixels on the left give 24/720, and the right edge at 24 + 672 gives
  // 696/720.
  const Case cases[] = {
      {720, 1280, {0, 0, 720, 1280}, 10, 0, 1},
      {720, 1280, {0, 40, 720, 1150}, -80, 0, 1},  // 90 on top, 40 below
      {720, 1280, {24, 0, 672, 1190}, -80, 24.0f / 720, 696.0f / 720},
      {1440, 2560, {0, 0, 1440, 2380}, -80, 0, 1},  // 180 pixels are 90 canvas units
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " top " << c.top);
    TestEngine t;
    // Size and safe area are set before the load, so the fitters meet them from their first frame.
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeArea(c.safe);
    t.WriteAsset("Scenes/Safe.json", kSafeScene);
    ASSERT_TRUE(t->world().LoadSceneNow("Safe"));
    t->RunFrame();
    engine::Transform& frame = testing_support::ObjectAt("Canvas/Frame")->transform();
    // Rebuilds the edge offsets from position, pivot and size. With a pivot of 0.5, a position of
    // -40 and a size of -80, the top is -40 - 40 = -80 and the bottom is -40 + 40 = 0.
    const float offsetMaxY = frame.anchoredPosition().y + (1 - frame.pivot().y) * frame.sizeDelta().y;
    const float offsetMinY = frame.anchoredPosition().y - frame.pivot().y * frame.sizeDelta().y;
    EXPECT_FLOAT_EQ(offsetMaxY, c.top);
    EXPECT_FLOAT_EQ(offsetMinY, 0.0f);
    EXPECT_FLOAT_EQ(frame.anchorMin().x, c.left);
    EXPECT_FLOAT_EQ(frame.anchorMax().x, c.right);
    EXPECT_FLOAT_EQ(frame.anchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(frame.anchorMax().y, 1.0f);
  }
}

// A page learns its insets after the start, and a window is resized: the frame follows each
// change on the next frame, and stays put while nothing changes.
TEST(StartupSafeArea, TheFrameFollowsCutOutsThatChangeAfterTheStart) {
  TestEngine t;
  t.WriteAsset("Scenes/Safe.json", kSafeScene);
  ASSERT_TRUE(t->world().LoadSceneNow("Safe"));
  t->RunFrame();
  engine::Transform& frame = testing_support::ObjectAt("Canvas/Frame")->transform();
  // Computed anew at each call, since the frame moves between steps; the reference stays good
  // because the scene is not loaded again.
  const auto top = [&] { return frame.anchoredPosition().y + (1 - frame.pivot().y) * frame.sizeDelta().y; };
  ASSERT_FLOAT_EQ(top(), 10.0f);
  struct Step {
    const char* what;
    std::function<void()> change;
    float top, left, right;
  };
  // The steps share one engine and build on each other, so their order matters. Insets count in
  // points: at two pixels per point the 90 on top becomes 180, giving 10 - 180 = -170, and the
  // sides become 48. Doubling the window then makes 180 pixels 90 canvas units again, and the top
  // returns to -80.
  const Step steps[] = {
      {"insets", [] { engine::Screen::SetSafeAreaInsets(90, 0, 24, 24); }, -80, 24.0f / 720, 696.0f / 720},
      {"nothing", [] {}, -80, 24.0f / 720, 696.0f / 720},
      {"twice the pixels", [] { engine::Screen::SetPixelsPerPoint(2); }, -170, 48.0f / 720, 672.0f / 720},
      {"a larger window", [] { engine::Screen::SetSize(1440, 2560); }, -80, 24.0f / 720, 696.0f / 720},
      {"a plain rectangle",
       [] {
         // A rectangle set directly takes the place of the insets given earlier: it covers the
         // whole window, so the top goes back to 10 and the anchors to 0 and 1.
         engine::Screen::SetSafeArea({0, 0, 1440, 2560});
       },
       10, 0, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // A single frame is all the fitters get to notice the change.
    t->RunFrame();
    EXPECT_FLOAT_EQ(top(), step.top);
    EXPECT_FLOAT_EQ(frame.anchorMin().x, step.left);
    EXPECT_FLOAT_EQ(frame.anchorMax().x, step.right);
  }
}
