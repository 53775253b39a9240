// The desktop window: plays an engine's scene in a real window with the real frame clock, feeds it
// mouse, touch and keys, mixes its sound, and can play a timed script and save a screenshot.
// Nothing here knows the game: the caller builds the engine and loads the scene.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/script.h"

namespace engine {
class Engine;
}

namespace frontend {

// True when there is a display to open a window on (DISPLAY or WAYLAND_DISPLAY is set, or a
// browser page).
bool HasDisplay();

struct WindowOptions {
  std::string title = "家厨";
  // Window size in screen points; 0: the design resolution scaled to fit the display.
  int width = 0;
  int height = 0;
  bool hidden = false;
  // Wait for the display's refresh when presenting (off for benchmarks).
  bool vsync = true;
  // Mix sound through the audio device (off: the engine's silent output stays).
  bool sound = true;
  // Stop after this many seconds of game time (0: run until the window closes or the game quits).
  double seconds = 0;
  // Stop after this many frames (0: no limit); a screenshot of the first frame asks for 1.
  int64_t maxFrames = 0;
  // Pointer and key events to play at their times, in game time since the window opened: a slow
  // frame (the game's time stalls past its longest step) or a sped-up fight delays or hurries the
  // taps along with the game, so each still lands on the screen it was written for.
  std::vector<ScriptEvent> script;
  // Write the last frame here as a PNG before closing.
  std::filesystem::path screenshot;
  // An idle window waits this long for events between frames whose picture did not change.
  int idleWaitMilliseconds = 100;
  // Wait between frames: for the display's refresh while the picture changes, for events while it
  // does not. Off for runs on a manual clock, which go as fast as they can.
  bool pace = true;
  // No display: an invisible window on SDL's dummy video driver with the software renderer.
  bool offscreen = false;
  // Runs once the window, the screen size and the sound are set up, before the first frame (loads
  // the scene). False stops with `error`.
  std::function<bool(std::string& error)> onOpen;
  // Runs before every frame (the headless bot can play in the window too).
  std::function<void()> beforeFrame;
  // When the run began, for the time to the first frame (default: the call).
  std::chrono::steady_clock::time_point startedAt{};
  // After every frame drawn, the picture kept between frames is compared with the same frame drawn
  // whole (which costs a whole redraw per frame: for finding faults, not for play).
  bool checkKept = false;
};

// The kept picture against the same frames drawn whole (with WindowOptions::checkKept).
struct KeptCheck {
  int64_t checked = 0;    // frames compared
  int64_t inPart = 0;     // of those, the frames drawn in part (the rest was drawn whole)
  int64_t unsettled = 0;  // not compared: a raster was redone while the frame drew
  int64_t wrongFrames = 0;
  int64_t wrongPixels = 0;
  std::string firstWrong;  // the first wrong frame and the box its wrong pixels lie in
};

struct WindowResult {
  int exitCode = 0;
  std::string error;             // why the window could not run
  int64_t frames = 0;            // engine frames run
  int64_t drawnFrames = 0;       // frames that were drawn and presented
  double redrawnMegapixels = 0;  // of those frames, the pixels drawn again (the rest was kept)
  double firstFrameSeconds = 0;  // from the call to the first presented frame
  int64_t lateFrames = 0;        // frames at the display's rate that ended past their deadline
  std::string renderer;          // the SDL renderer used
  KeptCheck kept;
  // In a browser page: the window plays on after the call returned (one frame per animation
  // frame), and what its hooks use must live as long as the page.
  bool inPage = false;
};

// Frames at the display's rate where nothing else paces them (no vsync): each is due a period
// after the last one was due, not a period after the last one ended, so that a frame that ran
// over is made up by the next one starting at once and a sleep that wakes late pushes back none
// of the frames after it.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // After a frame that began at `began` and ended at `now`: when the next one should begin (not
  // before `now`).
  Clock::time_point Next(Clock::time_point began, Clock::time_point now, Clock::duration period);
  // Whether the frame just passed to Next ended after it was due.
  bool late() const { return late_; }
  // Frames stopped coming at this rate (the window slept for events): the next one starts anew.
  void Reset() { due_.reset(); }

 private:
  std::optional<Clock::time_point> due_;
  bool late_ = false;
};

// Opens the window on the current engine's scene and runs frames until the window closes, the game
// asks to quit, or `seconds` have passed. Installs the mixer as the engine's audio output while the
// window is open (and puts the silent output back before closing the device).
WindowResult RunWindow(engine::Engine& engine, const WindowOptions& options);

}  // namespace frontend
