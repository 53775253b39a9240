// Front-end test helpers: a private X server (Xvfb) for real windows, and a small interface scene
// written into a test's assets folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/png.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace frontend_test {

// Starts Xvfb on a free display once per test process and points DISPLAY at it; stopped when the
// process ends. `Ready()` is false (with the reason) when there is no Xvfb to start.
class XServer {
 public:
  static XServer& Shared();
  bool Ready() const { return display_ >= 0; }
  const std::string& problem() const { return problem_; }
  ~XServer();

 private:
  XServer();
  int pid_ = -1;
  int display_ = -1;
  std::string problem_;
};

#define REQUIRE_XVFB()                                                                                  \
  do {                                                                                                  \
    if (!::frontend_test::XServer::Shared().Ready())                                                    \
      GTEST_SKIP() << "no X server for window tests: " << ::frontend_test::XServer::Shared().problem(); \
  } while (0)

// Counts the clicks of the Button on its object.
class ClickCounter : public engine::Component {
 public:
  std::string_view TypeName() const override { return "ClickCounter"; }
  int clicks = 0;

 protected:
  void Awake() override;
};

// Counts the frames in which the back key went down.
class BackKeyCounter : public engine::Component {
 public:
  std::string_view TypeName() const override { return "BackKeyCounter"; }
  int presses = 0;

 protected:
  void Update() override;
};

// Where the pieces of the test scene lie, in canvas units (x right, y up; design 720 x 1280).
struct Box {
  float x, y, w, h;
};
inline constexpr Box kPicture{60, 1000, 200, 200};  // a red SVG square
inline constexpr Box kBar{300, 1000, 360, 100};     // a blue PNG filled halfway from the left
inline constexpr Box kLabel{60, 700, 600, 120};     // black Chinese text, centred
inline constexpr Box kButton{210, 200, 300, 120};   // a green button with a ClickCounter
inline constexpr Box kToggle{560, 200, 100, 100};   // a toggle whose red check mark a tap hides

// Writes "Scenes/<name>.json" (white background, the pieces above, an event dispatcher and a
// back-key counter) and its pictures into `assetsDir`.
void WriteTestScene(const std::filesystem::path& assetsDir, const std::string& name, const std::string& label,
                    bool testComponents = true);

// The component types the test scene uses beyond the engine's and the game's.
void RegisterTestComponents(engine::ComponentRegistry& registry);

// Colour helpers for screenshots (0xAARRGGBB).
inline int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }
// The screenshot pixel at canvas point (x, y) (y up) when the canvas fills the picture's height.
uint32_t AtCanvas(const frontend::Picture& shot, float x, float y);
// Pixels in a canvas box darker than `threshold` on every channel.
int DarkPixels(const frontend::Picture& shot, Box box, int threshold = 96);

}  // namespace frontend_test
