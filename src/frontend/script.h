// Timed input scripts for screenshot runs, one event a line:
//
//   # a comment
//   at 1.5 click 360 1100     press and release at (360, 1100)
//   at 2 down 100 200         press, move and release separately (drags)
//   at 2.2 move 300 200
//   at 2.4 up 300 200
//   at 3 key Escape           press and release a key (Escape is the back key)
//
// Times are seconds since the window opened. Positions are in canvas units as a person reads a
// screenshot scaled to 720 wide (720 x 1280 at the design's shape, taller on a taller window):
// x to the right, y DOWN from the top-left corner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input.h"

namespace frontend {

struct ScriptEvent {
  enum class Kind { Click, Down, Move, Up, Key };
  double at = 0;
  Kind kind = Kind::Click;
  glm::vec2 position{0.0f};  // canvas units, y down from the top
  engine::KeyCode key = engine::KeyCode::None;
  friend bool operator==(const ScriptEvent&, const ScriptEvent&) = default;
};

// Parses a whole script; events come back sorted by time (stable for equal times). On a bad line,
// false with `error` naming the line number and the problem.
bool ParseScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);

// "Escape", "Return" (or "Enter"), "Space", "Tab", "Backspace", "Delete", "A".."Z", "0".."9",
// "Up", "Down", "Left", "Right", "F1".."F12"; case does not matter. None when unknown.
engine::KeyCode KeyFromName(std::string_view name);

// The canvas point (y up from the bottom) of a position read y-down from the top of a canvas
// of the given size.
glm::vec2 DesignToCanvas(glm::vec2 topLeftDesign, glm::vec2 canvasSize);

}  // namespace frontend
