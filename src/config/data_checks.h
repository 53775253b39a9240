// Small checks shared by the loaders of the design records and the text tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace datacheck {

// Levels (and login days) run 1, 2, 3, … in row order. `report(index, value, expected)` is called
// for each row that breaks the run; a value repeated from an earlier row is skipped (the
// duplicate check reports it).
void CheckRun(const std::vector<int32_t>& valuesInRowOrder,
              const std::function<void(std::size_t index, int32_t value, int32_t expected)>& report);

// "2:1;3:1;" style lists are parsed elsewhere; this is the strict decimal number the text tables use.
std::optional<int32_t> ParseWhole(std::string_view text);

// Remembers the first row of every key.
template <typename K>
class FirstRows {
 public:
  // The first row of `key` when it was seen before; otherwise remembers `row` and gives absent.
  std::optional<int> Seen(const K& key, int row) {
    auto [it, added] = rows_.emplace(key, row);
    if (added) return std::nullopt;
    return it->second;
  }
  std::optional<int> Row(const K& key) const {
    const auto it = rows_.find(key);
    return it == rows_.end() ? std::nullopt : std::optional<int>(it->second);
  }

 private:
  std::unordered_map<K, int> rows_;
};

}  // namespace datacheck
