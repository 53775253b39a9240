// Pointer and keys. The engine has no device of its own: the front-end, a test or the headless bot
// feeds events through the injection calls below, and game code reads the state of the frame.
//
// Timing. Events fed between frames (or during one) belong to the next frame: in that frame
// `GetMouseButtonDown(0)` / `GetKeyDown` report them, and the event dispatcher routes that frame's
// pointer events in the order they came. A press and a release fed before the same frame are one
// tap: both "down" and "up" read true in that frame and the button is not held afterwards.
//
// Positions are screen pixels (origin bottom-left, y up; see screen.h). There is one pointer: the
// mouse on the desktop, the first finger on a phone.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// Key numbers follow the ASCII codes where there is one.
enum class KeyCode {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,  // the back key
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};
const char* KeyCodeName(KeyCode key);

enum class PointerAction { Down = 0, Move = 1, Up = 2 };

struct PointerInput {
  PointerAction action = PointerAction::Move;
  glm::vec2 position{0.0f};  // screen pixels
};

// The input of one engine. Game code uses the `Input` facade.
class InputState {
 public:
  // Feeding, for frame `frame` (the facade passes the frame to come).
  void PointerDown(int64_t frame, glm::vec2 pixels);
  void PointerMove(int64_t frame, glm::vec2 pixels);
  void PointerUp(int64_t frame, glm::vec2 pixels);
  void KeyDown(int64_t frame, KeyCode key);
  void KeyUp(int64_t frame, KeyCode key);
  // Forgets everything fed and held (a window losing focus).
  void Reset();

  // Reading, for frame `frame`: the events fed for it (and earlier) are taken in on first read.
  glm::vec2 mousePosition(int64_t frame);
  bool pointerDown(int64_t frame);  // pressed in that frame
  bool pointerUp(int64_t frame);    // released in that frame
  bool pointerHeld(int64_t frame);  // held at the end of that frame's events
  bool keyDown(int64_t frame, KeyCode key);
  bool keyUp(int64_t frame, KeyCode key);
  bool keyHeld(int64_t frame, KeyCode key);
  bool anyKeyDown(int64_t frame);
  const std::vector<PointerInput>& pointerEvents(int64_t frame);

 private:
  struct Pending {
    int64_t frame;
    bool isKey;
    PointerInput pointer;
    KeyCode key;
    bool down;
  };
  std::vector<Pending> pending_;
  int64_t latched_ = -1;
  std::vector<PointerInput> pointerFrame_;
  std::vector<KeyCode> keysDown_, keysUp_, keysHeld_;
  bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
  glm::vec2 position_{0.0f};

  void Latch(int64_t frame);
};

// The current engine's input.
class Input {
 public:
  static glm::vec2 mousePosition();          // pixels
  static glm::vec2 pointerCanvasPosition();  // canvas units (see screen.h)
  // Button 0 is the pointer; other buttons never read pressed.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool anyKeyDown();
  // 1 while the pointer is held, else 0.
  static int touchCount();

  // Injection, for the front-end, tests and the bot; positions in pixels.
  static void PointerDown(glm::vec2 pixels);
  static void PointerMove(glm::vec2 pixels);
  static void PointerUp(glm::vec2 pixels);
  static void Tap(glm::vec2 pixels);  // down and up at one place
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  static void PressKey(KeyCode key);  // down and up
  // The same, in canvas units (converted through the screen).
  static void PointerDownCanvas(glm::vec2 canvas);
  static void PointerMoveCanvas(glm::vec2 canvas);
  static void PointerUpCanvas(glm::vec2 canvas);
  static void TapCanvas(glm::vec2 canvas);
  static void Reset();

  // This frame's pointer events, in order (what the event dispatcher routes).
  static const std::vector<PointerInput>& pointerEventsThisFrame();

  static InputState& State();
};

}  // namespace engine
