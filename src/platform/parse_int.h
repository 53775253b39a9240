// Whole numbers read from text: the one integer reader of the engine and the game.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace engine {

// `text` as one whole number of type T written in `base`, or absent. The digits fill the text: no
// spaces, no '+', no "0x"; a '-' only for a signed T; a value outside T's range is absent. Callers
// that want less (a positive size, a key number 1..12) check the value they get.
template <std::integral T>
std::optional<T> ParseInt(std::string_view text, int base = 10) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace engine
