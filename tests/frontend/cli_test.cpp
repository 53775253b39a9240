// The `jiachu` executable as a player or a script runs it: a screenshot after a scripted tap, and
// the fall-back to a headless run without a display.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "frontend/png.h"
#include "frontend_fixture.h"
#include "platform/sanitizer.h"
#include "support/test_engine.h"

namespace {

using frontend_test::AtCanvas;
using frontend_test::Green;
using frontend_test::Red;

// The executable built beside this test binary (build/<preset>/src/jiachu).
std::filesystem::path Jiachu() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "src" / "jiachu";
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

Outcome Execute(const std::string& environment, const std::string& arguments, const std::filesystem::path& dir) {
  const auto out = dir / "stdout.txt", err = dir / "stderr.txt";
  std::string command =
      environment + " '" + Jiachu().string() + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
  Outcome run;
#if JIACHU_UNDER_ASAN
  command = "SDL_RENDER_DRIVER=software " + command;  // as in frontend_fixture.cpp
#endif
  const int status = std::system(command.c_str());
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto slurp = [](const std::filesystem::path& f) {
    std::ifstream in(f);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  run.out = slurp(out);
  run.err = slurp(err);
  return run;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Jiachu())) GTEST_SKIP() << "no jiachu executable at " << Jiachu();
    frontend_test::WriteTestScene(assets.path(), "MainScene", "家厨", /*testComponents=*/false);
    common = "--assets '" + assets.path().string() + "' --data-dir '" + (data.path() / "data").string() + "'";
  }
  testing_support::TempDir assets, data;
  std::string common;
};

TEST_F(CliTest, ScreenshotAfterAScriptedTapOnTheToggle) {
  REQUIRE_XVFB();
  // The toggle's centre (610, 250) in canvas units reads (610, 1030) from the top.
  data.Write("tap.txt", "# hide the check mark\nat 0.3 click 610 1030\n");
  const auto shot = data.path() / "shot.png";
  const Outcome run = Execute("SDL_AUDIODRIVER=dummy",
                              common + " --screenshot '" + shot.string() + "' --seconds 1 --script '" +
                                  (data.path() / "tap.txt").string() + "'",
                              data.path());
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("wrote"), std::string::npos);
  frontend::Picture picture;
  std::string error;
  ASSERT_TRUE(frontend::ReadPng(shot, picture, error)) << error;
  EXPECT_EQ(picture.width, 720);
  EXPECT_EQ(picture.height, 1280);
  EXPECT_GT(Red(AtCanvas(picture, 160, 1100)), 190) << "the red square";
  const uint32_t mark = AtCanvas(picture, 610, 250);
  EXPECT_LT(Red(mark) - Green(mark), 40) << "the tap did not switch the toggle's red check mark off";
}

TEST_F(CliTest, WithoutADisplayItPlaysHeadlessOrDrawsOffScreen) {
  const Outcome headless = Execute("env -u DISPLAY -u WAYLAND_DISPLAY", common + " --seconds 1", data.path());
  ASSERT_EQ(headless.code, 0) << headless.err;
  EXPECT_NE(headless.err.find("no display"), std::string::npos) << headless.err;
  EXPECT_NE(headless.out.find("\"frames\":60"), std::string::npos) << headless.out;

  const auto shot = data.path() / "offscreen.png";
  const Outcome offscreen = Execute("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy",
                                    common + " --screenshot '" + shot.string() + "' --seconds 0.3", data.path());
  ASSERT_EQ(offscreen.code, 0) << offscreen.err;
  frontend::Picture picture;
  std::string error;
  ASSERT_TRUE(frontend::ReadPng(shot, picture, error)) << error;
  EXPECT_EQ(picture.width, 720);
  EXPECT_EQ(picture.height, 1280);
  EXPECT_GT(Red(AtCanvas(picture, 160, 1100)), 190) << "the red square";
}

// "--seconds 0" with a screenshot is the first frame, drawn and written, then the exit (it used to
// run until killed).
TEST_F(CliTest, ScreenshotOfZeroSecondsIsTheFirstFrame) {
  const auto shot = data.path() / "first.png";
  const Outcome run = Execute("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy",
                              common + " --screenshot '" + shot.string() + "' --seconds 0 --verbose", data.path());
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("jiachu: 1 frames"), std::string::npos) << run.err;
  frontend::Picture picture;
  std::string error;
  ASSERT_TRUE(frontend::ReadPng(shot, picture, error)) << error;
  EXPECT_GT(Red(AtCanvas(picture, 160, 1100)), 190) << "the red square";
}

TEST_F(CliTest, ABadScriptIsRefusedWithItsLine) {
  data.Write("bad.txt", "at 1 click 10 20\nat soon key Escape\n");
  const Outcome run = Execute("",
                              common + " --screenshot '" + (data.path() / "x.png").string() + "' --script '" +
                                  (data.path() / "bad.txt").string() + "'",
                              data.path());
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
}

}  // namespace

namespace {

// Broken design data: the window, like a headless run, says what is wrong and does not start.
TEST_F(CliTest, TheWindowRefusesBrokenDesignData) {
  REQUIRE_XVFB();
  const auto copy = data.path() / "assets";
  std::filesystem::copy(testing_support::ShippedAssets(), copy, std::filesystem::copy_options::recursive);
  const auto dishes = copy / "Design" / "EnumData.json";
  std::ifstream in(dishes);
  std::stringstream text;
  text << in.rdbuf();
  auto json = nlohmann::json::parse(text.str(), nullptr, true, true);
  auto& rows = json["FoodEnumData"];
  rows.push_back(rows[0]);
  std::ofstream(dishes) << json.dump(2);

  const Outcome run = Execute(
      "SDL_AUDIODRIVER=dummy",
      "--assets '" + copy.string() + "' --data-dir '" + (data.path() / "d").string() + "' --seconds 1", data.path());
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("Design/EnumData"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("occurs twice"), std::string::npos) << run.err;
}

}  // namespace

namespace {

// Rows of a picture that are entirely one colour (0xAARRGGBB, alpha ignored).
bool RowIs(const frontend::Picture& picture, int y, uint32_t colour) {
  for (int x = 0; x < picture.width; ++x)
    if ((picture.At(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) return false;
  return true;
}

}  // namespace

// The shipped game on a 20:9 phone and in a landscape window: the picture fills the phone from its
// top row to its bottom one; the landscape window keeps black bars at its sides only.
TEST_F(CliTest, ATallScreenshotHasNoBarsAndAWideOneBarsOnlyAtTheSides) {
  const std::string player = "--data-dir '" + (data.path() / "player").string() + "'";
  // A returning player first (agreement given, tutorial done), so the screenshot shows the kitchen.
  const Outcome played = Execute("", "--headless --seconds 200 --seed 1 --bot " + player, data.path());
  ASSERT_EQ(played.code, 0) << played.err;
  ASSERT_NE(played.out.find("\"scene\":\"MainScene\""), std::string::npos) << played.out;

  struct Case {
    const char* size;
    int width, height;
    bool sideBars;
  };
  for (const Case& c : {Case{"720x1600", 720, 1600, false}, Case{"1280x720", 1280, 720, true}}) {
    SCOPED_TRACE(c.size);
    const auto shot = data.path() / (std::string(c.size) + ".png");
    const Outcome run =
        Execute("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy",
                player + " --screenshot '" + shot.string() + "' --seconds 3 --window-size " + c.size, data.path());
    ASSERT_EQ(run.code, 0) << run.err;
    frontend::Picture picture;
    std::string error;
    ASSERT_TRUE(frontend::ReadPng(shot, picture, error)) << error;
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    const int middle = picture.width / 2;
    for (int y : {0, 1, picture.height - 2, picture.height - 1}) {
      EXPECT_FALSE(RowIs(picture, y, 0xFF000000)) << "row " << y << " is a black bar";
      EXPECT_NE(picture.At(middle, y) & 0xFFFFFF, 0u) << "row " << y;
    }
    // Landscape: the portrait canvas 405 wide in the middle, black beside it.
    EXPECT_EQ((picture.At(2, picture.height / 2) & 0xFFFFFF) == 0, c.sideBars);
  }
}
