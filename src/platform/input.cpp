/*
 * Queues pointer and key events with the frame they are meant for, and turns them into state when
 * that state is read. The `Input` facade feeds with the current frame number plus one and reads
 * with the current number. Each `InputState` reader calls `Latch` first, which moves due events
 * out of the queue. Presses, releases and the event list are rebuilt for each new frame, while
 * held keys, the held pointer and its position carry over.
 */
#include "platform/input.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/internal/ui_service.h"
#include "platform/screen.h"

namespace engine {

const char* KeyCodeName(KeyCode key) {
  switch (key) {
    case KeyCode::None: return "None";
    case KeyCode::Backspace: return "Backspace";
    case KeyCode::Tab: return "Tab";
    case KeyCode::Return: return "Return";
    case KeyCode::Escape: return "Escape";
    case KeyCode::Space: return "Space";
    case KeyCode::Delete: return "Delete";
    case KeyCode::UpArrow: return "UpArrow";
    case KeyCode::DownArrow: return "DownArrow";
    case KeyCode::RightArrow: return "RightArrow";
    case KeyCode::LeftArrow: return "LeftArrow";
    default: break;
  }
  // The remaining names are found by offset, so each table must follow the order of its run of
  // enumerators. `KeyCode::C` is 99, giving letters[2]; F12 is 293, giving functions[11].
  const int n = static_cast<int>(key);
  static const char* const digits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                       "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
  static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const functions[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  if (n >= 48 && n <= 57) return digits[n - 48];
  if (n >= 97 && n <= 122) return letters[n - 97];
  if (n >= 282 && n <= 293) return functions[n - 282];
  return "Unknown";
}

// ---- InputState ------------------------------------------------------------------------------

void InputState::PointerDown(int64_t frame, glm::vec2 pixels) {
  // For pointer events `Latch` goes by the action; the last member, `down`, is read for keys only.
  pending_.push_back({frame, false, {PointerAction::Down, pixels}, KeyCode::None, true});
}
void InputState::PointerMove(int64_t frame, glm::vec2 pixels) {
  pending_.push_back({frame, false, {PointerAction::Move, pixels}, KeyCode::None, false});
}
void InputState::PointerUp(int64_t frame, glm::vec2 pixels) {
  pending_.push_back({frame, false, {PointerAction::Up, pixels}, KeyCode::None, false});
}
void InputState::KeyDown(int64_t frame, KeyCode key) { pending_.push_back({frame, true, {}, key, true}); }
void InputState::KeyUp(int64_t frame, KeyCode key) { pending_.push_back({frame, true, {}, key, false}); }

// Drops held keys and the pointer without reporting releases, so a release fed afterwards finds
// nothing held and is ignored. The position and the latched frame number stay as they were.
void InputState::Reset() {
  pending_.clear();
  pointerFrame_.clear();
  keysDown_.clear();
  keysUp_.clear();
  keysHeld_.clear();
  pointerDown_ = pointerUp_ = pointerHeld_ = false;
}

void InputState::Latch(int64_t frame) {
  // The first read of a frame does the work and later ones must not repeat it, or they would clear
  // the presses other callers still have to see. Starting at -1 lets frame 0 latch.
  if (frame == latched_) return;
  latched_ = frame;
  pointerFrame_.clear();
  keysDown_.clear();
  keysUp_.clear();
  pointerDown_ = pointerUp_ = false;
  // Compacts the queue in place: events for later frames move to the front in their order, and
  // `kept` never passes `i`. With frames 5, 6, 5 and a latch of 5, the event for 6 ends up in slot
  // 0.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const Pending& e = pending_[i];
    // Events for earlier frames are taken as well, so if nothing read input in frame 7, its events
    // are reported in frame 8.
    if (e.frame > frame) {
      pending_[kept++] = e;
      continue;
    }
    if (e.isKey) {
      if (e.down) {
        // A repeated down for a key already held is ignored, so auto-repeat gives one press.
        if (std::find(keysHeld_.begin(), keysHeld_.end(), e.key) == keysHeld_.end()) {
          keysHeld_.push_back(e.key);
          keysDown_.push_back(e.key);
        }
      } else if (auto it = std::find(keysHeld_.begin(), keysHeld_.end(), e.key); it != keysHeld_.end()) {
        // Only a held key can be released. Down and up in the same frame leave the key in both
        // lists but not held.
        keysHeld_.erase(it);
        keysUp_.push_back(e.key);
      }
      continue;
    }
    // Set before the action is examined, so even an ignored release moves the pointer.
    position_ = e.pointer.position;
    switch (e.pointer.action) {
      case PointerAction::Down:
        // A second press without a release in between: the first one ends here.
        if (pointerHeld_) {
          // The added release takes the new press's position and goes in ahead of it. A press at
          // (10, 10) followed by one at (50, 50) yields Down, Up, Down, with the last two at (50,
          // 50).
          pointerFrame_.push_back({PointerAction::Up, e.pointer.position});
          pointerUp_ = true;
        }
        pointerHeld_ = true;
        pointerDown_ = true;
        break;
      case PointerAction::Up:
        // `continue` leaves this event out of the frame's list, whereas `break` would go on to the
        // push below the switch.
        if (!pointerHeld_) continue;  // a release with no press: nothing to report
        pointerHeld_ = false;
        pointerUp_ = true;
        break;
      case PointerAction::Move: break;
    }
    pointerFrame_.push_back(e.pointer);
  }
  pending_.resize(kept);
}

glm::vec2 InputState::mousePosition(int64_t frame) {
  Latch(frame);
  return position_;
}
bool InputState::pointerDown(int64_t frame) {
  Latch(frame);
  return pointerDown_;
}
bool InputState::pointerUp(int64_t frame) {
  Latch(frame);
  return pointerUp_;
}
bool InputState::pointerHeld(int64_t frame) {
  Latch(frame);
  return pointerHeld_;
}
bool InputState::keyDown(int64_t frame, KeyCode key) {
  Latch(frame);
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}
bool InputState::keyUp(int64_t frame, KeyCode key) {
  Latch(frame);
  return std::find(keysUp_.begin(), keysUp_.end(), key) != keysUp_.end();
}
bool InputState::keyHeld(int64_t frame, KeyCode key) {
  Latch(frame);
  return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
}
// A pointer press counts as a key here; keys that are merely held do not.
bool InputState::anyKeyDown(int64_t frame) {
  Latch(frame);
  return !keysDown_.empty() || pointerDown_;
}
// The reference is to the live list, which the next frame's latch or `Reset` clears, so copy it to
// keep it longer.
const std::vector<PointerInput>& InputState::pointerEvents(int64_t frame) {
  Latch(frame);
  return pointerFrame_;
}

// ---- Input -----------------------------------------------------------------------------------

namespace {

int64_t ThisFrame() {
  Engine* e = Engine::TryCurrent();
  // Without a current engine reads use frame 0 and feeds go to frame 1.
  return e != nullptr ? e->time().frameCount : 0;
}
// Fed input is for the frame that starts next, whether fed between frames or during one.
int64_t FedFrame() { return ThisFrame() + 1; }

}  // namespace

InputState& Input::State() { return UiService::Current().input; }

glm::vec2 Input::mousePosition() { return State().mousePosition(ThisFrame()); }
glm::vec2 Input::pointerCanvasPosition() { return Screen::ScreenToCanvas(mousePosition()); }
// Other buttons return before the state is touched.
bool Input::GetMouseButtonDown(int button) { return button == 0 && State().pointerDown(ThisFrame()); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().pointerUp(ThisFrame()); }
bool Input::GetMouseButton(int button) { return button == 0 && State().pointerHeld(ThisFrame()); }
bool Input::GetKeyDown(KeyCode key) { return State().keyDown(ThisFrame(), key); }
bool Input::GetKeyUp(KeyCode key) { return State().keyUp(ThisFrame(), key); }
bool Input::GetKey(KeyCode key) { return State().keyHeld(ThisFrame(), key); }
bool Input::anyKeyDown() { return State().anyKeyDown(ThisFrame()); }
// Follows the state after the frame's events, so a tap completed within one frame gives 0 even
// though the button's down and up both read true.
int Input::touchCount() { return GetMouseButton(0) ? 1 : 0; }

void Input::PointerDown(glm::vec2 pixels) { State().PointerDown(FedFrame(), pixels); }
void Input::PointerMove(glm::vec2 pixels) { State().PointerMove(FedFrame(), pixels); }
void Input::PointerUp(glm::vec2 pixels) { State().PointerUp(FedFrame(), pixels); }
void Input::Tap(glm::vec2 pixels) {
  // The order matters: a release fed first would be dropped as having no press, and the pointer
  // would then stay held.
  PointerDown(pixels);
  PointerUp(pixels);
}
void Input::KeyDown(KeyCode key) { State().KeyDown(FedFrame(), key); }
void Input::KeyUp(KeyCode key) { State().KeyUp(FedFrame(), key); }
void Input::PressKey(KeyCode key) {
  // Down must come first here too, or the key would remain held.
  KeyDown(key);
  KeyUp(key);
}
// Converted when fed, so the queue holds pixels only and a later change of the screen does not
// move a waiting event.
void Input::PointerDownCanvas(glm::vec2 canvas) { PointerDown(Screen::CanvasToScreen(canvas)); }
void Input::PointerMoveCanvas(glm::vec2 canvas) { PointerMove(Screen::CanvasToScreen(canvas)); }
void Input::PointerUpCanvas(glm::vec2 canvas) { PointerUp(Screen::CanvasToScreen(canvas)); }
void Input::TapCanvas(glm::vec2 canvas) { Tap(Screen::CanvasToScreen(canvas)); }
void Input::Reset() { State().Reset(); }

const std::vector<PointerInput>& Input::pointerEventsThisFrame() { return State().pointerEvents(ThisFrame()); }

}  // namespace engine
