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

// "SkillID 3 occurs twice (first in row 1)"
std::string Twice(std::string_view key, int32_t value, int firstRow);

// "level 4 where 3 was expected (levels run 1, 2, 3, …)"
std::string RunBreak(std::string_view keyName, std::string_view runs, int32_t value, int32_t expected);

// "Award row 2: ", the lead of a line about a row of a list inside a row.
std::string Sub(std::string_view list, std::size_t index);

// "GoodProb 12000 is outside 0…10000 (chances are in 1/10000)" for a chance outside 0…10000; absent otherwise.
std::optional<std::string> Chance(std::string_view field, int32_t value);

// Reports a problem of the row at `index` (0-based) of a list.
using RowReport = std::function<void(std::size_t index, std::string what)>;

// Rows keyed by an id: an id below 1 and a repeated id are reported (the repeat is left out, the
// first row kept); every row kept goes to `use(index, row)`.
template <typename Rows, typename KeyOf, typename Use>
void KeyedRows(Rows& rows, std::string_view keyName, KeyOf keyOf, const RowReport& report, Use&& use) {
  FirstRows<int32_t> first;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int32_t key = std::invoke(keyOf, rows[i]);
    if (key < 1) report(i, std::string(keyName) + " must be 1 or more");
    if (const auto earlier = first.Seen(key, static_cast<int>(i) + 1)) {
      report(i, Twice(keyName, key, *earlier));
      continue;
    }
    use(i, rows[i]);
  }
}

// Rows keyed by a level (or a day) that runs 1, 2, 3, …: a repeat is reported and left out, every
// row kept goes to `use(index, row)`, and after the rows every break of the run is reported.
// `runs` names what runs in the line: "levels", "days".
template <typename Rows, typename KeyOf, typename Use>
void RunRows(Rows& rows, std::string_view keyName, std::string_view runs, KeyOf keyOf, const RowReport& report,
             Use&& use) {
  FirstRows<int32_t> first;
  std::vector<int32_t> keys;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int32_t key = std::invoke(keyOf, rows[i]);
    keys.push_back(key);
    if (const auto earlier = first.Seen(key, static_cast<int>(i) + 1)) {
      report(i, Twice(keyName, key, *earlier));
      continue;
    }
    use(i, rows[i]);
  }
  CheckRun(keys, [&](std::size_t i, int32_t value, int32_t expected) {
    report(i, RunBreak(keyName, runs, value, expected));
  });
}

}  // namespace datacheck
