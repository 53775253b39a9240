/*
 * Walks a column of levels for breaks in its 1, 2, 3, … run, and words the problem lines that the
 * row templates in the header pass to their report.
 */
#include "config/data_checks.h"

#include <fmt/format.h>

namespace datacheck {

void CheckRun(const std::vector<int32_t>& valuesInRowOrder,
              const std::function<void(std::size_t index, int32_t value, int32_t expected)>& report) {
  std::unordered_set<int32_t> seen;
  // Held in 64 bits so that stepping past a row holding 2147483647 does not overflow.
  int64_t expected = 1;
  for (std::size_t i = 0; i < valuesInRowOrder.size(); ++i) {
    const int32_t value = valuesInRowOrder[i];
    // A repeat leaves `expected` alone: in 1, 2, 2, 3 the last row still fits.
    if (!seen.insert(value).second) continue;
    // Rows 1, 2, 4, 5 give one report: index 2, value 4, expected 3.
    if (value != expected) report(i, value, static_cast<int32_t>(expected));
    // Carry on from what the row says, so one gap is one line.
    expected = static_cast<int64_t>(value) + 1;
  }
}

std::string Twice(std::string_view key, int32_t value, int firstRow) {
  return fmt::format("{0} {1} occurs twice (first in row {2})", key, value, firstRow);
}

std::string RunBreak(std::string_view keyName, std::string_view runs, int32_t value, int32_t expected) {
  return fmt::format("{0} {1} where {2} was expected ({3} run 1, 2, 3, …)", keyName, value, expected, runs);
}

std::string Sub(std::string_view list, std::size_t index) { return fmt::format("{0} row {1}: ", list, index + 1); }

std::optional<std::string> Chance(std::string_view field, int32_t value) {
  if (value >= 0 && value <= 10000) return std::nullopt;
  return fmt::format("{0} {1} is outside 0…10000 (chances are in 1/10000)", field, value);
}

}  // namespace datacheck
