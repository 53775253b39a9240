#include "config/data_checks.h"

#include <charconv>

namespace datacheck {

void CheckRun(const std::vector<int32_t>& valuesInRowOrder,
              const std::function<void(std::size_t index, int32_t value, int32_t expected)>& report) {
  std::unordered_set<int32_t> seen;
  int64_t expected = 1;
  for (std::size_t i = 0; i < valuesInRowOrder.size(); ++i) {
    const int32_t value = valuesInRowOrder[i];
    if (!seen.insert(value).second) continue;
    if (value != expected) report(i, value, static_cast<int32_t>(expected));
    // Carry on from what the row says, so one gap is one line.
    expected = static_cast<int64_t>(value) + 1;
  }
}

std::optional<int32_t> ParseWhole(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace datacheck
