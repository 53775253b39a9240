// What a player record may hold: the ranges of its numbers and the ids its lists may name, taken
// from the design tables. The start-up check of the stored record and the import of an exported
// one both read them from here, so the two can never disagree on what a good record is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CfgManager;

// Sums of the record's numbers stop at the ends of the 32-bit range instead of wrapping.
int32_t SaturatingAdd(int32_t a, int32_t b);

class RecordLimits {
 public:
  // One ingredient's count in the bag never goes past this (either way).
  static constexpr int32_t kMaxFoodCount = 9'999'999;
  // Without design tables a bag keeps at most this many entries.
  static constexpr std::size_t kMaxBagEntries = 1000;

  struct Range {
    int32_t min = std::numeric_limits<int32_t>::min();
    int32_t max = std::numeric_limits<int32_t>::max();
    bool Contains(int32_t v) const { return v >= min && v <= max; }
    int32_t Clamp(int32_t v) const { return v < min ? min : v > max ? max : v; }
  };

  // A text value read against the limits: the text re-encoded from what is kept, and one line per
  // kind of thing that was dropped or changed (empty when the text was good as it is).
  struct TextCheck {
    std::string kept;
    std::vector<std::string> problems;
  };

  // Without design tables: only what no design could allow (levels below 1, negative currencies);
  // every id is accepted.
  RecordLimits() = default;
  static RecordLimits FromDesign(const CfgManager& cfg);

  bool HasDesign() const { return design_; }
  // The last level of the level table (the highest level a player can reach).
  int32_t MaxLevel() const { return level_.max; }

  // The range of one of the record's stored integers, by its key; absent for a key it has no rule for.
  std::optional<Range> IntRange(const std::string& key) const;
  // The integer keys with a rule, in the export's order.
  static const std::vector<std::string>& IntKeys();

  // "id:count;" bag: unknown ingredients and repeats dropped, counts held to ±kMaxFoodCount, at
  // most one entry per designed ingredient. Linear in the length of the text.
  TextCheck CheckBag(const std::string& text) const;
  // "1;4;" dish set: unknown and repeated dishes dropped. `kept` is empty when nothing is left.
  TextCheck CheckDishes(const std::string& text) const;
  // "id:level;" skills: unknown skills dropped, levels held to the skill's designed levels.
  TextCheck CheckSkills(const std::string& text) const;

  bool KnownDish(int32_t id) const { return !design_ || dishes_.contains(id); }
  bool KnownFood(int32_t id) const { return !design_ || foods_.contains(id); }

 private:
  bool design_ = false;
  Range level_{1, std::numeric_limits<int32_t>::max()};
  Range knife_{1, std::numeric_limits<int32_t>::max()};
  Range gather_{1, std::numeric_limits<int32_t>::max()};
  std::unordered_set<int32_t> dishes_;
  std::unordered_set<int32_t> foods_;
  std::unordered_map<int32_t, Range> skillLevels_;  // skill id -> its designed levels
};
