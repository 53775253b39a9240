// What the motion data files have in common (skeleton clips, animation controllers): list entries
// known by a non-empty "name", and lists of keyframes { "time": t, "value": v, "ease": "OutQuad" }
// whose times start at 0 or later and never go back. Problems are reported the same way in every
// format: "<where> key <i>: <what>".
#pragma once

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json_text.h"
#include "platform/tween/easing.h"

namespace engine::keyframes {

// The "name" of entry `index` of a list of `kind`s ("part", "state"), or false with
// "<kind> <index>: needs a "name"".
inline bool ReadEntryName(const nlohmann::json& entry, std::string_view kind, std::size_t index, std::string& name,
                          std::string& error) {
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
      entry["name"].get<std::string>().empty()) {
    error = fmt::format("{} {}: needs a \"name\"", kind, index);
    return false;
  }
  name = entry["name"].get<std::string>();
  return true;
}

// Reads `list` into `out`. `readValue(json, value&)` reads one key's value. `needs` is the problem
// of a key without a number "time" or without a "value"; `badValue` that of a value `readValue`
// refuses.
template <typename Key, typename ReadValue>
bool ReadKeys(const nlohmann::json& list, std::vector<Key>& out, const std::string& where, std::string& error,
              ReadValue&& readValue, std::string_view needs, std::string_view badValue) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& k = list[i];
    const std::string at = fmt::format("{} key {}", where, i);
    if (!k.is_object() || !k.contains("time") || !k["time"].is_number() || !k.contains("value")) {
      error = fmt::format("{}: {}", at, needs);
      return false;
    }
    Key key{};
    key.time = k["time"].get<float>();
    if (!readValue(k["value"], key.value)) {
      error = fmt::format("{}: {}", at, badValue);
      return false;
    }
    if (key.time < 0 || (!out.empty() && key.time < out.back().time)) {
      error = at + ": times must start at 0 or later and never go back";
      return false;
    }
    if (const auto e = k.find("ease"); e != k.end()) {
      const auto ease = e->is_string() ? EaseFromName(e->get<std::string>()) : std::nullopt;
      if (!ease) {
        error = at + ": unknown ease " + QuoteJson(*e);
        return false;
      }
      key.ease = *ease;
    }
    out.push_back(key);
  }
  return true;
}

}  // namespace engine::keyframes
