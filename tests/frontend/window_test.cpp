// The real window under a private X server: what a screenshot of a small scene shows, and taps and
// keys played by a script reaching the scene.
#include <gtest/gtest.h>

#include <set>

#include "frontend/png.h"
#include "frontend/window.h"
#include "frontend_fixture.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/internal/world.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "support/test_engine.h"
#include "ui/base_panel.h"
#include "ui/panel.h"

namespace {

using frontend_test::AtCanvas;
using frontend_test::Blue;
using frontend_test::Box;
using frontend_test::DarkPixels;
using frontend_test::Green;
using frontend_test::Red;

// Buzzes the device once, on its tenth frame.
class Buzzer : public engine::Component {
 protected:
  void Update() override {
    if (++frames_ == 10) engine::Audio::Vibrate();
  }

 private:
  int frames_ = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_XVFB();
    frontend_test::RegisterTestComponents(t->registry());
    frontend_test::WriteTestScene(t.assetsDir(), "FrontendScene", "你好，家厨");
  }

  frontend::WindowResult Run(frontend::WindowOptions options, bool buzz = false) {
    options.pace = false;  // a manual clock: as fast as it goes
    options.onOpen = [buzz](std::string& error) {
      if (!engine::Engine::Current().world().LoadSceneNow("FrontendScene")) {
        error = "the test scene did not load";
        return false;
      }
      if (buzz) engine::GameObject::Create("Buzzer")->AddComponent<Buzzer>();
      return true;
    };
    return frontend::RunWindow(*t, options);
  }

  frontend::Picture Shot(const std::filesystem::path& file) {
    frontend::Picture shot;
    std::string error;
    EXPECT_TRUE(frontend::ReadPng(file, shot, error)) << error;
    return shot;
  }

  testing_support::TestEngine t;
  testing_support::TempDir out;
};

TEST_F(WindowTest, ScreenshotShowsPictureFilledBarAndChineseText) {
  frontend::WindowOptions options;
  options.width = 720;
  options.height = 1280;
  options.seconds = 0.5;
  options.sound = false;
  options.screenshot = out.path() / "shot.png";
  const frontend::WindowResult result = Run(options);
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const frontend::Picture shot = Shot(options.screenshot);
  ASSERT_EQ(shot.width, 720);
  ASSERT_EQ(shot.height, 1280);

  std::set<uint32_t> colours(shot.pixels.begin(), shot.pixels.end());
  EXPECT_GT(colours.size(), 8u) << "the screenshot is blank";

  // The red SVG square, right side up where the scene puts it.
  const uint32_t picture = AtCanvas(shot, 160, 1100);
  EXPECT_GT(Red(picture), 190);
  EXPECT_LT(Green(picture), 80);
  // The bar is blue on its left half and not drawn on its right half (white background there).
  const uint32_t filled = AtCanvas(shot, 300 + 90, 1050), empty = AtCanvas(shot, 300 + 270, 1050);
  EXPECT_GT(Blue(filled), 190);
  EXPECT_LT(Red(filled), 80);
  EXPECT_GT(Red(empty), 230);
  EXPECT_GT(Blue(empty), 230);

  // Dark text pixels inside the label's box, centred, and none just below it.
  const Box label = frontend_test::kLabel;
  const int inside = DarkPixels(shot, label);
  EXPECT_GT(inside, 800) << "no text where the label is";
  EXPECT_EQ(DarkPixels(shot, {label.x, label.y - 100, label.w, 90}), 0);
  EXPECT_EQ(DarkPixels(shot, {label.x, label.y + label.h + 10, label.w, 60}), 0);
  const int left = DarkPixels(shot, {label.x, label.y, label.w / 2, label.h});
  EXPECT_NEAR(static_cast<double>(left) / inside, 0.5, 0.15) << "the centred label leans to one side";
  // Sharp: text pixels come in full black, not only as a grey blur.
  EXPECT_GT(DarkPixels(shot, label, 40), inside / 4);

  // The button's green picture.
  const uint32_t button = AtCanvas(shot, 360, 260);
  EXPECT_GT(Green(button), 150);
  EXPECT_LT(Red(button), 80);
}

TEST_F(WindowTest, ScriptedTapsReachTheButtonAndEscapeIsTheBackKey) {
  frontend::WindowOptions options;
  options.width = 720;
  options.height = 1280;
  options.seconds = 0.8;
  options.sound = false;
  std::string error;
  // The button's centre (360, 260) in canvas units reads (360, 1020) from the top of a screenshot.
  ASSERT_TRUE(
      frontend::ParseScript("at 0.1 click 360 1020\n"
                            "at 0.3 click 20 20   # on the background: no click\n"
                            "at 0.4 key Escape\n"
                            "at 0.5 click 300 1000\n",
                            options.script, error))
      << error;
  const frontend::WindowResult result = Run(options);
  ASSERT_EQ(result.exitCode, 0) << result.error;
  auto* counter = engine::GameObject::FindObjectOfType<frontend_test::ClickCounter>();
  auto* keys = engine::GameObject::FindObjectOfType<frontend_test::BackKeyCounter>();
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(counter->clicks, 2);
  EXPECT_EQ(keys->presses, 1);
}

// A frame that stalls (here 5 s of real time, of which the game counts a third) holds the script
// back with the game: the tap written for 0.3 s still lands, before the run's 0.5 s of game time end.
TEST_F(WindowTest, ScriptTimesAreGameTimeSoAStalledFrameDelaysTheTap) {
  frontend::WindowOptions options;
  options.width = 720;
  options.height = 1280;
  options.seconds = 0.5;
  options.sound = false;
  std::string error;
  ASSERT_TRUE(frontend::ParseScript("at 0.3 click 360 1020\n", options.script, error)) << error;
  auto& clock = dynamic_cast<engine::ManualFrameClock&>(t->frameClock());
  int frame = 0;
  options.beforeFrame = [&] { clock.step(++frame == 4 ? 5.0 : 1.0 / 60.0); };
  const frontend::WindowResult result = Run(options);
  ASSERT_EQ(result.exitCode, 0) << result.error;
  EXPECT_GT(t->time().unscaledTime, 5.0);
  auto* counter = engine::GameObject::FindObjectOfType<frontend_test::ClickCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->clicks, 1);
}

// Windows of other shapes: the canvas keeps its proportions, centred between bars, and taps land
// where the player sees the button.
// A window wider than the design keeps the canvas whole with bars at the sides; a taller one
// has no bars: the canvas keeps the design's width and grows in height, its background reaching
// the top and bottom rows, what is anchored to the bottom staying there, and taps still land.
TEST_F(WindowTest, WiderWindowsHaveSideBarsAndTallerOnesATallerCanvasAndTapsOnTarget) {
  struct Case {
    int width, height;
    bool barsOnSides;
  };
  for (const Case c : {Case{1000, 1000, true}, Case{450, 1200, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    testing_support::TestEngine engine;
    frontend_test::RegisterTestComponents(engine->registry());
    frontend_test::WriteTestScene(engine.assetsDir(), "FrontendScene", "家厨");
    frontend::WindowOptions options;
    options.width = c.width;
    options.height = c.height;
    options.seconds = 0.4;
    options.sound = false;
    options.screenshot = out.path() / "boxed.png";
    const float scale = std::min(c.width / 720.0f, c.height / 1280.0f);
    const float canvasHeight = std::max(1280.0f, c.height / scale);
    // The button's middle is 260 above the bottom; scripts read y down from the canvas's top.
    std::string error;
    ASSERT_TRUE(frontend::ParseScript("at 0.1 click 360 " + std::to_string(static_cast<int>(canvasHeight - 260)),
                                      options.script, error))
        << error;
    options.pace = false;
    options.onOpen = [](std::string& problem) {
      problem = "the test scene did not load";
      return engine::Engine::Current().world().LoadSceneNow("FrontendScene");
    };
    const frontend::WindowResult result = frontend::RunWindow(*engine, options);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    const frontend::Picture shot = Shot(options.screenshot);
    ASSERT_EQ(shot.width, c.width);
    ASSERT_EQ(shot.height, c.height);

    const float left = (c.width - 720 * scale) / 2, top = (c.height - canvasHeight * scale) / 2;
    auto at = [&](float x, float y) {  // canvas units to screenshot pixels
      return shot.At(static_cast<int>(left + x * scale), static_cast<int>(top + (canvasHeight - y) * scale));
    };
    if (c.barsOnSides) {
      const uint32_t bar = shot.At(5, c.height / 2);
      EXPECT_LT(Red(bar) + Green(bar) + Blue(bar), 30) << "no dark bar outside the canvas";
    } else {
      for (int y : {0, c.height - 1}) EXPECT_GT(Green(shot.At(c.width / 2, y)), 230) << "a bar at row " << y;
    }
    EXPECT_GT(Green(at(40, 640)), 230) << "the white background does not reach the canvas edge";
    EXPECT_GT(Red(at(160, 1100)), 190) << "the red square is not where it belongs";
    auto* counter = engine::GameObject::FindObjectOfType<frontend_test::ClickCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->clicks, 1);
  }
}

// A still screen is drawn once and then left alone; a buzz of the device shakes the view, which
// is drawn for as long as the shake lasts.
TEST_F(WindowTest, StillScreensAreNotRedrawnButABuzzShakesTheView) {
  for (const bool buzz : {false, true}) {
    SCOPED_TRACE(buzz ? "buzz" : "still");
    frontend::WindowOptions options;
    options.width = 360;
    options.height = 640;
    options.seconds = 1;
    const frontend::WindowResult result = Run(options, buzz);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.frames, 60);
    if (!buzz) {
      EXPECT_LE(result.drawnFrames, 3);
    } else {
      EXPECT_GE(result.drawnFrames, 12) << "a 0.3 s shake at 60 frames a second";
      EXPECT_LE(result.drawnFrames, 25);
    }
  }
}

}  // namespace

namespace {

// The game's pop-ups as the player sees them, each alone on a canvas.
// Frames in a row as the pacer sees them, in milliseconds of a clock: when each began and ended,
// and when the next should begin.
TEST(FramePacerTest, FramesKeepToDeadlinesAPeriodApart) {
  struct Frame {
    int began, ended;
    int next;
    bool late;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;  // a frame {-1, ...} resets the pacer
  };
  const std::vector<Case> cases{
      {"quick frames wait for their deadline", {{0, 4, 10, false}, {10, 13, 20, false}, {20, 29, 30, false}}},
      {"a sleep that wakes late pushes nothing back", {{0, 4, 10, false}, {11, 15, 20, false}, {21, 24, 30, false}}},
      {"an overrun is made up by the next frame",
       {{0, 4, 10, false}, {10, 23, 23, true}, {23, 27, 30, false}, {30, 34, 40, false}}},
      {"a frame a whole period behind starts the count again",
       {{0, 4, 10, false}, {10, 45, 45, true}, {45, 47, 55, false}, {55, 58, 65, false}}},
      {"after a reset the count starts at the frame",
       {{0, 4, 10, false}, {-1, 0, 0, false}, {500, 503, 510, false}, {510, 512, 520, false}}},
  };
  using Clock = frontend::FramePacer::Clock;
  const auto at = [](int ms) { return Clock::time_point(std::chrono::milliseconds(ms)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frontend::FramePacer pacer;
    for (const Frame& f : c.frames) {
      if (f.began < 0) {
        pacer.Reset();
        continue;
      }
      SCOPED_TRACE(f.began);
      EXPECT_EQ(pacer.Next(at(f.began), at(f.ended), std::chrono::milliseconds(10)), at(f.next));
      EXPECT_EQ(pacer.late(), f.late);
    }
  }
}

TEST(PopupScreenshotTest, ThePopupsDrawTheirFramesAndLabels) {
  REQUIRE_XVFB();
  testing_support::TempDir out;
  for (const char* path : {"Prefab/UI/TipPanel", "Prefab/UI/PlayerInfoPanel", "Prefab/UI/AwardPanel"}) {
    SCOPED_TRACE(path);
    testing_support::TestEngine engine(testing_support::ShippedSetup());
    frontend::WindowOptions options;
    options.width = 360;
    options.height = 640;
    options.seconds = 0.5;
    options.sound = false;
    options.pace = false;
    options.screenshot = out.path() / "popup.png";
    options.onOpen = [path](std::string& error) {
      auto prefab = engine::Resources::Load<engine::Prefab>(path);
      if (!prefab) {
        error = std::string("no prefab ") + path;
        return false;
      }
      engine::GameObject* canvas = engine::GameObject::Create("PopCanvas");
      canvas->tag("PopCanvas");
      canvas->AddComponent<engine::Canvas>();
      engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
      return engine::Instantiate(*prefab, canvas) != nullptr;
    };
    const frontend::WindowResult result = frontend::RunWindow(*engine, options);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    frontend::Picture shot;
    std::string error;
    ASSERT_TRUE(frontend::ReadPng(options.screenshot, shot, error)) << error;
    ASSERT_EQ(shot.width, 360);
    ASSERT_EQ(shot.height, 640);
    std::set<uint32_t> colours(shot.pixels.begin(), shot.pixels.end());
    EXPECT_GT(colours.size(), 20u) << "nothing of the pop-up shows";
  }
}

}  // namespace

namespace {

// The settings pop-up in the game's own scene, opened as the game opens it (shown, then bound): a
// tap on the music switch, played through the window like a player's, turns the stored switch off
// and slides the knob to the off side; the screenshot shows the pop-up.
TEST(SettingsScreenshotTest, ATapOnTheMusicSwitchTurnsTheStoredSwitchOff) {
  REQUIRE_XVFB();
  testing_support::TempDir out;
  testing_support::TestEngine t(testing_support::ShippedSetup());
  frontend::WindowOptions options;
  options.width = 720;
  options.height = 1280;
  options.seconds = 2.0;
  options.sound = false;
  options.pace = false;
  options.screenshot = out.path() / "settings.png";
  std::string error;
  // The switch sits at canvas (500, 830): (500, 450) read from the top of a screenshot.
  ASSERT_TRUE(frontend::ParseScript("at 1.2 click 500 450\n", options.script, error)) << error;
  options.onOpen = [](std::string& why) {
    engine::Settings::SetInt("IsNewPlayer", 0);  // no tutorial over the pop-up
    if (!engine::Engine::Current().world().LoadSceneNow("MainScene")) {
      why = "MainScene did not load";
      return false;
    }
    engine::GameObject* over = engine::GameObject::FindWithTag("OverCanvas");
    engine::GameObject* panel =
        over != nullptr ? Panel::ShowPanel(&over->transform(), "Prefab/UI/PlayerInfoPanel") : nullptr;
    auto* settings = panel != nullptr ? panel->GetComponent<BasePanel>() : nullptr;
    if (settings == nullptr) {
      why = "the settings pop-up did not open";
      return false;
    }
    settings->Init();
    return true;
  };
  ASSERT_EQ(engine::Settings::GetInt("MusicPlayerPrefs", -1), -1);
  const frontend::WindowResult result = frontend::RunWindow(*t, options);
  ASSERT_EQ(result.exitCode, 0) << result.error;

  EXPECT_EQ(engine::Settings::GetInt("MusicPlayerPrefs", -1), 0);
  EXPECT_EQ(engine::Settings::GetInt("AudioPlayerPrefs", -1), 1);
  engine::GameObject* knob = engine::GameObject::Find("OverCanvas/PlayerInfoPanel/Panel/MusicToggle/Knob");
  ASSERT_NE(knob, nullptr);
  EXPECT_LT(knob->transform().localPosition().x, 0.0f) << "the knob stayed on the on side";

  frontend::Picture shot;
  ASSERT_TRUE(frontend::ReadPng(options.screenshot, shot, error)) << error;
  EXPECT_EQ(shot.width, 720);
  EXPECT_EQ(shot.height, 1280);
  std::set<uint32_t> colours(shot.pixels.begin(), shot.pixels.end());
  EXPECT_GT(colours.size(), 50u) << "the pop-up does not show";
}

}  // namespace
