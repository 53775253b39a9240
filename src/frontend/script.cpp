/*
 * Turns script text into a time-ordered list of input events. ParseScript splits each line into
 * words, checks the time through ParseNumber and, for key events, resolves the name through
 * KeyFromName. The first bad line ends the parse with a message and an empty list, so a caller
 * never gets half a script. Positions stay y-down as written; DesignToCanvas is a separate step
 * that flips them. No state is kept between calls.
 */
#include "frontend/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <utility>

#include "platform/parse_decimal.h"
#include "platform/parse_int.h"

namespace frontend {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char cast matters: tolower is undefined for negative values, which bytes of 0x80
  // and up can give where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool ParseNumber(const std::string& word, double& out) {
  const auto number = engine::ParseDecimal(word);
  if (!number) return false;
  out = *number;
  return true;
}

}  // namespace

engine::KeyCode KeyFromName(std::string_view name) {
  using engine::KeyCode;
  const std::string n = Lower(name);
  static const std::pair<const char*, KeyCode> kNamed[] = {
      {"escape", KeyCode::Escape},
      {"esc", KeyCode::Escape},
      {"back", KeyCode::Escape},
      {"return", KeyCode::Return},
      {"enter", KeyCode::Return},
      {"space", KeyCode::Space},
      {"tab", KeyCode::Tab},
      {"backspace", KeyCode::Backspace},
      {"delete", KeyCode::Delete},
      {"up", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow},
      {"left", KeyCode::LeftArrow},
      {"right", KeyCode::RightArrow},
      {"uparrow", KeyCode::UpArrow},
      {"downarrow", KeyCode::DownArrow},
      {"leftarrow", KeyCode::LeftArrow},
      {"rightarrow", KeyCode::RightArrow},
  };
  for (const auto& [text, key] : kNamed)
    if (n == text) return key;
  // Letters, digits and function keys are found by offset, so KeyCode must keep A to Z, Alpha0 to
  // Alpha9 and F1 to F12 consecutive. "c" gives A + 2.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
  if (n.size() == 6 && n.starts_with("alpha") && n[5] >= '0' && n[5] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[5] - '0'));
  // A lone "f" was already taken as a letter above. "f12" parses 12 and gives F1 + 11, while "f0"
  // and "f13" fall through to None.
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
    const auto number = engine::ParseInt<int>(std::string_view(n).substr(1));
    if (number && *number >= 1 && *number <= 12)
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + *number - 1);
  }
  return KeyCode::None;
}

// Only y changes and nothing is scaled: on a canvas 1280 high, y = 1100 from the top becomes 180
// from the bottom.
glm::vec2 DesignToCanvas(glm::vec2 topLeftDesign, glm::vec2 canvasSize) {
  return {topLeftDesign.x, canvasSize.y - topLeftDesign.y};
}

bool ParseScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
  events.clear();
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // script as written.
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    // Returns false so that a caller can report and leave in one statement. The quoted line has
    // already lost its comment.
    auto fail = [&](const std::string& problem) {
      error = "line " + std::to_string(number) + ": " + problem + " (\"" + line + "\")";
      events.clear();
      return false;
    };
    ScriptEvent event;
    if (Lower(w[0]) != "at" || w.size() < 3) return fail("expected \"at SECONDS ACTION ...\"");
    if (!ParseNumber(w[1], event.at) || event.at < 0) return fail("the time must be a number of seconds, 0 or more");
    const std::string action = Lower(w[2]);
    if (action == "key") {
      if (w.size() != 4) return fail("expected \"key NAME\"");
      event.kind = ScriptEvent::Kind::Key;
      event.key = KeyFromName(w[3]);
      if (event.key == engine::KeyCode::None) return fail("unknown key \"" + w[3] + "\"");
    } else {
      if (action == "click" || action == "tap")
        event.kind = ScriptEvent::Kind::Click;
      else if (action == "down")
        event.kind = ScriptEvent::Kind::Down;
      else if (action == "move")
        event.kind = ScriptEvent::Kind::Move;
      else if (action == "up")
        event.kind = ScriptEvent::Kind::Up;
      else
        return fail("unknown action \"" + w[2] + "\" (click, down, move, up or key)");
      double x = 0, y = 0;
      // The word count is tested first, which keeps w[3] and w[4] in range; extra words are
      // rejected too.
      if (w.size() != 5 || !ParseNumber(w[3], x) || !ParseNumber(w[4], y))
        return fail("expected \"" + action + " X Y\" in design units");
      event.position = {static_cast<float>(x), static_cast<float>(y)};
    }
    events.push_back(event);
  }
  // Stability keeps a "down" ahead of an "up" written after it with the same time.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
  error.clear();
  return true;
}

}  // namespace frontend
