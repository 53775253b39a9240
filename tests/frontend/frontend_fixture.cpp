/*
 * Supplies a virtual X display and a generated scene for tests that open real windows, plus pixel
 * probes for the screenshots they take. The first use of the shared server forks Xvfb, reads its
 * display number from a pipe and sets environment variables for the whole process, so it must come
 * before a test opens a window. Scene writing goes from small JSON builders to files in the assets
 * folder. A scene with test components names two component types that must be registered under the
 * same names. The probes turn canvas units, with y up from the bottom, into picture rows counted
 * from the top.
 */
#include "frontend_fixture.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "platform/input.h"
#include "platform/parse_int.h"
#include "platform/sanitizer.h"
#include "platform/ui_controls.h"

namespace frontend_test {

// The function-local static is built on the first call and destroyed at normal process exit, so
// tests share one Xvfb, and a failed start is not tried again.
XServer& XServer::Shared() {
  static XServer server;
  return server;
}

XServer::XServer() {
  int fds[2];
  if (pipe(fds) != 0) {
    problem_ = "cannot make a pipe";
    return;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    problem_ = "cannot fork";
    return;
  }
  if (pid == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    const std::string fd = std::to_string(fds[1]);
    // Xvfb picks a free display and tells us its number through the pipe.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1400x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    // Reached only when execlp fails. _exit skips the exit handlers and static destructors copied
    // from the test process, and ending the child closes its write end, so the parent reads end of
    // file.
    _exit(127);
  }
  // The parent must drop its own write end; otherwise a dead child would never show as end of file
  // and the loop below would wait out its timeout.
  close(fds[1]);
  pid_ = pid;
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The ten seconds apply to each character, not to the whole number. The loop ends at a newline,
  // end of file, an error or a timeout; "99" and a newline leave number as "99".
  while (poll(&p, 1, 10000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  // No digits arrived, so the child is stopped and reaped here, and pid_ returns to -1 to keep the
  // destructor from signalling it again.
  if (number.empty()) {
    problem_ = "Xvfb is not installed or did not start (scripts/deps.sh installs it)";
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return;
  }
  display_ = engine::ParseInt<int>(number).value_or(0);
  setenv("DISPLAY", (":" + number).c_str(), 1);
  // With this set, a client could pick the desktop's Wayland session instead of the X display just
  // started.
  unsetenv("WAYLAND_DISPLAY");
  // No sound card in test machines: SDL's silent device keeps the mixer honest and quiet.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
#if JIACHU_UNDER_ASAN
  // Mesa's GL drivers leave blocks behind when SDL unloads them, where the leak checker can no
  // longer name them; sanitizer runs draw with SDL's software renderer instead.
  setenv("SDL_RENDER_DRIVER", "software", 1);
#endif
}

XServer::~XServer() {
  // The guard matters because kill with -1 would signal every process the user may signal.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

void ClickCounter::Awake() {
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.Add(engine::Callback<>::Keyed(
        this, [this] { ++clicks; }, this));
}

void BackKeyCounter::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++presses;
}

void RegisterTestComponents(engine::ComponentRegistry& registry) {
  registry.Register<ClickCounter>("ClickCounter");
  registry.Register<BackKeyCounter>("BackKeyCounter");
}

namespace {

// Anchors and pivot all sit at the parent's lower left corner, so a Box's x and y become the
// anchored position unchanged.
nlohmann::json Rect(Box b) {
  return {{"anchorMin", {0, 0}},
          {"anchorMax", {0, 0}},
          {"pivot", {0, 0}},
          {"anchoredPosition", {b.x, b.y}},
          {"sizeDelta", {b.w, b.h}}};
}

// Puts the Image component first and appends those in more after it; fields is taken by value, so
// adding the type leaves the caller's object alone.
nlohmann::json Image(const std::string& name, Box b, nlohmann::json fields,
                     nlohmann::json more = nlohmann::json::array()) {
  fields["type"] = "Image";
  nlohmann::json components = nlohmann::json::array({fields});
  for (auto& c : more) components.push_back(c);
  return {{"name", name}, {"rect", Rect(b)}, {"components", components}};
}

// A failed ASSERT_NE returns from this helper only; the caller goes on to its next step with the
// test marked failed.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr) << file;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace

void WriteTestScene(const std::filesystem::path& assetsDir, const std::string& name, const std::string& label,
                    bool testComponents) {
  WriteFile(assetsDir / "Pictures/red.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
            R"(<rect width="64" height="64" fill="#e02020"/></svg>)");
  WriteFile(
      assetsDir / "Pictures/green.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="12"><rect width="30" height="12" rx="3" fill="#20b040"/></svg>)");
  frontend::Picture blue;
  blue.width = 16;
  blue.height = 8;
  blue.pixels.assign(16 * 8, 0xFF2040E0u);
  std::string error;
  ASSERT_TRUE(frontend::WritePng(assetsDir / "Pictures/blue.png", blue, error)) << error;

  // The Toggle's graphic is found by the path "Canvas/Toggle/Check", so renaming any of those
  // three objects means changing that string too.
  nlohmann::json canvas = {
      {"name", "Canvas"},
      {"rect", {{"sizeDelta", {720, 1280}}}},
      {"components", {{{"type", "Canvas"}, {"sortingOrder", 0}}}},
      {"children",
       {
           {{"name", "Background"},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
            {"components", {{{"type", "Image"}, {"color", {1, 1, 1, 1}}, {"raycastTarget", false}}}}},
           Image("Picture", kPicture, {{"sprite", "Pictures/red"}}),
           Image("Bar", kBar,
                 {{"sprite", "Pictures/blue"},
                  {"imageType", 3},
                  {"fillMethod", 0},
                  {"fillOrigin", 0},
                  {"fillAmount", 0.5}}),
           {{"name", "Label"},
            {"rect", Rect(kLabel)},
            {"components",
             {{{"type", "Text"},
               {"text", label},
               {"fontSize", 56},
               {"color", {0, 0, 0, 1}},
               {"alignment", 4},
               {"raycastTarget", false}}}}},
           Image("Button", kButton, {{"sprite", "Pictures/green"}},
                 testComponents
                     ? nlohmann::json{{{"type", "Button"}, {"targetGraphic", ""}}, {{"type", "ClickCounter"}}}
                     : nlohmann::json{{{"type", "Button"}, {"targetGraphic", ""}}}),
           {{"name", "Toggle"},
            {"rect", Rect(kToggle)},
            {"components",
             {{{"type", "Image"}, {"color", {0.85, 0.85, 0.85, 1}}},
              {{"type", "Toggle"}, {"isOn", true}, {"targetGraphic", ""}, {"graphic", "Canvas/Toggle/Check"}}}},
            {"children",
             {{{"name", "Check"},
               {"rect", {{"anchorMin", {0.2, 0.2}}, {"anchorMax", {0.8, 0.8}}, {"sizeDelta", {0, 0}}}},
               {"components", {{{"type", "Image"}, {"sprite", "Pictures/red"}, {"raycastTarget", false}}}}}}}},
       }},
  };
  nlohmann::json scene = {
      {"objects",
       {
           {{"name", "EventSystem"}, {"components", {{{"type", "EventSystem"}}}}},
           {{"name", "Keys"},
            {"components", testComponents ? nlohmann::json{{{"type", "BackKeyCounter"}}} : nlohmann::json::array()}},
           canvas,
       }}};
  WriteFile(assetsDir / ("Scenes/" + name + ".json"), scene.dump(2));
}

// Scale comes from the height alone. In a 360 x 640 shot it is 0.5, so canvas point (160, 1100)
// reads pixel (80, 90). Clamping keeps edge points inside: y = 0 would otherwise give row 640.
uint32_t AtCanvas(const frontend::Picture& shot, float x, float y) {
  const float scale = static_cast<float>(shot.height) / 1280.0f;
  const int px = std::clamp(static_cast<int>(std::floor(x * scale)), 0, shot.width - 1);
  const int py = std::clamp(static_cast<int>(std::floor((1280.0f - y) * scale)), 0, shot.height - 1);
  return shot.At(px, py);
}

// The box's top edge becomes the first row: at scale 0.5, kLabel covers columns 30 to 329 and rows
// 230 to 289. Parts outside the shot are skipped, and a strong red does not count as dark because
// all three channels must be below the threshold.
int DarkPixels(const frontend::Picture& shot, Box box, int threshold) {
  const float scale = static_cast<float>(shot.height) / 1280.0f;
  int dark = 0;
  const int x0 = static_cast<int>(box.x * scale), x1 = static_cast<int>((box.x + box.w) * scale);
  const int y0 = static_cast<int>((1280 - box.y - box.h) * scale), y1 = static_cast<int>((1280 - box.y) * scale);
  for (int y = std::max(0, y0); y < std::min(shot.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(shot.width, x1); ++x) {
      const uint32_t p = shot.At(x, y);
      if (Red(p) < threshold && Green(p) < threshold && Blue(p) < threshold) ++dark;
    }
  return dark;
}

}  // namespace frontend_test
