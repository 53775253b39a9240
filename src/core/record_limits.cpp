/*
 * Derives the limits of a player record from the design tables and filters the record's text lists
 * against them. FromDesign fills the ranges and id sets once, and the checks afterwards only read
 * them. Each check walks its text piece by piece, parses a piece, drops or adjusts it, and has
 * PlayerData encode what is left. Problems are counted during the walk and turned into one line
 * per kind at the end. While design_ is false the id sets are not consulted, so an empty set does
 * not reject everything.
 */
#include "core/record_limits.h"

#include <algorithm>
#include <string_view>

#include "config/cfg_manager.h"
#include "core/player_data.h"
#include "platform/parse_int.h"

int32_t SaturatingAdd(int32_t a, int32_t b) {
  // Widened first, because the sum of two 32-bit values always fits in 64 bits: 2147483647 + 1 is
  // held to 2147483647 instead of wrapping to a negative number.
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Calls `piece` for every ';'-separated piece of `text` that is not empty, in order.
template <typename F>
void ForEachPiece(const std::string& text, F&& piece) {
  std::size_t start = 0;
  // For "1;;4" the pieces are "1" and "4": the second search ends where it starts, so nothing is
  // passed on. A last piece without a closing ';' still counts. The views point into `text` and
  // hold only as long as it does.
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) piece(std::string_view(text.data() + start, end - start));
    start = end + 1;
  }
}

// "id:value" as two whole numbers, or absent.
std::optional<std::pair<int32_t, int32_t>> IdValue(std::string_view piece) {
  // Splits at the first colon, so a further one stays in the value half for ParseInt to judge. If
  // either half does not parse, the whole piece counts as malformed.
  const std::size_t colon = piece.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto id = engine::ParseInt<int32_t>(piece.substr(0, colon));
  const auto value = engine::ParseInt<int32_t>(piece.substr(colon + 1));
  if (!id || !value) return std::nullopt;
  return std::make_pair(*id, *value);
}

// A few of the ids a problem is about, so a line stays short however many there are.
class IdSample {
 public:
  void Add(int32_t id) {
    // The count goes on after the fifth id while the text stops growing: seven ids give five in
    // the text, then ", ..." and a count of 7. An id added twice is listed twice.
    if (count_++ < 5) ids_ += (ids_.empty() ? "" : ", ") + std::to_string(id);
  }
  std::size_t count() const { return count_; }
  std::string Text() const { return ids_ + (count_ > 5 ? ", ..." : ""); }

 private:
  std::size_t count_ = 0;
  std::string ids_;
};

// The largest key of a map in any order, or `none` for an empty one. The `any` flag lets the first
// key replace `none` even when it is smaller, so callers apply their own lower bound with
// std::max.
template <typename Map>
int32_t LastKey(const Map& map, int32_t none) {
  int32_t last = none;
  bool any = false;
  for (const auto& entry : map) {
    last = any ? std::max(last, entry.first) : entry.first;
    any = true;
  }
  return last;
}

}  // namespace

RecordLimits RecordLimits::FromDesign(const CfgManager& cfg) {
  RecordLimits limits;
  limits.design_ = true;
  // An empty level table gives a top of 1, which keeps max from falling below the range's min of
  // 1.
  limits.level_.max = std::max(1, LastKey(cfg.playerNeedExp, 1));
  // A ladder one past its last level is a ladder cleared: the game writes that after the last win.
  limits.knife_.max = SaturatingAdd(std::max(0, LastKey(cfg.KnifeChange, 0)), 1);
  // With 20 as the last key the top is 21. An empty table gives 0 + 1, so only 1 is in range.
  limits.gather_.max = SaturatingAdd(std::max(0, LastKey(cfg.GatherChange, 0)), 1);
  for (const auto& [id, dish] : cfg.FoodEnumData) limits.dishes_.insert(id);
  for (const auto& [id, food] : cfg.FoodDataDic) limits.foods_.insert(id);
  for (const auto& [id, levels] : cfg.SkillDamegeDic) {
    // Starts inverted so that the first level sets both ends. Levels 1, 2 and 5 give the range 1
    // to 5; gaps are not recorded, so 3 counts as inside.
    Range range{kIntMax, std::numeric_limits<int32_t>::min()};
    for (const auto& [level, data] : levels) {
      range.min = std::min(range.min, level);
      range.max = std::max(range.max, level);
    }
    // A skill without levels would keep the inverted range, which contains no value. Left out of
    // the map, it is dropped by CheckSkills as unknown.
    if (!levels.empty()) limits.skillLevels_.emplace(id, range);
  }
  return limits;
}

const std::vector<std::string>& RecordLimits::IntKeys() {
  static const std::vector<std::string> keys{"PlayerLevel",
                                             "PlayerExp",
                                             "PlayerGold",
                                             "PlayerDiamond",
                                             "PlayerCoupon",
                                             "PlayerHitPowerLevel",
                                             "PlayerPowerCritRateLevel",
                                             "PlayerPowerCritNumLevel",
                                             "PlayerAutoClickLevel",
                                             "PlayerChangeKnifeLevel",
                                             "PlayerChangeGatherLevel"};
  return keys;
}

std::optional<RecordLimits::Range> RecordLimits::IntRange(const std::string& key) const {
  // These branches and the list in IntKeys are matched by hand: a key added there needs its range
  // here, or it reads as having no rule.
  if (key == "PlayerLevel") return level_;
  if (key == "PlayerExp" || key == "PlayerGold" || key == "PlayerDiamond" || key == "PlayerCoupon")
    return Range{0, kIntMax};
  // The tap upgrades have no top: the upgrade pop-up raises them without limit.
  if (key == "PlayerHitPowerLevel" || key == "PlayerPowerCritRateLevel" || key == "PlayerPowerCritNumLevel" ||
      key == "PlayerAutoClickLevel")
    return Range{1, kIntMax};
  if (key == "PlayerChangeKnifeLevel") return knife_;
  if (key == "PlayerChangeGatherLevel") return gather_;
  return std::nullopt;
}

RecordLimits::TextCheck RecordLimits::CheckBag(const std::string& text) const {
  TextCheck check;
  IdValueList kept;
  // Finds a repeated id without searching `kept`, which keeps the whole check linear in the length
  // of the text.
  std::unordered_map<int32_t, std::size_t> place;  // id -> index in `kept`
  std::size_t malformed = 0, repeated = 0, overCap = 0;
  IdSample unknown, held;
  // With a design the kept ids are known and distinct, so they cannot outnumber foods_. The cap
  // therefore only takes effect without design tables, where every id is accepted.
  const std::size_t cap = design_ ? foods_.size() : kMaxBagEntries;
  ForEachPiece(text, [&](std::string_view piece) {
    const auto entry = IdValue(piece);
    if (!entry) {
      ++malformed;
      return;
    }
    auto [id, count] = *entry;
    // Tested before the count is limited, so an unknown ingredient is reported once as unknown and
    // not also as held.
    if (!KnownFood(id)) {
      unknown.Add(id);
      return;
    }
    // Negative counts are allowed down to the same distance: -5 stays -5, while 12000000 becomes
    // 9999999.
    const int32_t limited = std::clamp(count, -kMaxFoodCount, kMaxFoodCount);
    if (limited != count) held.Add(id);
    // Looked up before the cap is tested, so a repeat still updates its entry when the bag is
    // full. "3:5;4:1;3:7" keeps 3 with 7, then 4 with 1.
    if (const auto it = place.find(id); it != place.end()) {
      ++repeated;  // the first place, the last count
      kept[it->second].second = limited;
      return;
    }
    if (kept.size() >= cap) {
      ++overCap;
      return;
    }
    // The size before the append is the index the new entry is about to get, so this has to come
    // before emplace_back.
    place.emplace(id, kept.size());
    kept.emplace_back(id, limited);
  });
  if (malformed > 0)
    check.problems.push_back(std::to_string(malformed) + " piece(s) that are not \"id:count\" dropped");
  if (unknown.count() > 0)
    check.problems.push_back(std::to_string(unknown.count()) +
                             " entry(ies) of ingredients the design does not have dropped (id " + unknown.Text() + ")");
  if (repeated > 0) check.problems.push_back(std::to_string(repeated) + " repeated ingredient(s) merged");
  if (overCap > 0)
    check.problems.push_back(std::to_string(overCap) + " entry(ies) past the bag's " + std::to_string(cap) +
                             " dropped");
  if (held.count() > 0)
    check.problems.push_back("count(s) beyond " + std::to_string(kMaxFoodCount) + " held to it (id " + held.Text() +
                             ")");
  check.kept = PlayerData::EncodeIdValues(kept);
  return check;
}

RecordLimits::TextCheck RecordLimits::CheckDishes(const std::string& text) const {
  TextCheck check;
  std::vector<int32_t> kept;
  std::unordered_set<int32_t> seen;
  std::size_t malformed = 0;
  IdSample unknown;
  ForEachPiece(text, [&](std::string_view piece) {
    const auto id = engine::ParseInt<int32_t>(piece);
    if (!id) {
      ++malformed;
      return;
    }
    if (!KnownDish(*id)) {
      unknown.Add(*id);
      return;
    }
    // insert tells whether the id is new, so "4;1;4" keeps 4 and 1 in the order they first appear.
    if (seen.insert(*id).second) kept.push_back(*id);
  });
  if (malformed > 0) check.problems.push_back(std::to_string(malformed) + " piece(s) that are not a dish id dropped");
  if (unknown.count() > 0)
    check.problems.push_back(std::to_string(unknown.count()) + " dish(es) the design does not have dropped (id " +
                             unknown.Text() + ")");
  check.kept = PlayerData::EncodeDishSet(kept);
  return check;
}

RecordLimits::TextCheck RecordLimits::CheckSkills(const std::string& text) const {
  TextCheck check;
  IdValueList kept;
  std::unordered_set<int32_t> seen;
  std::size_t malformed = 0, repeated = 0;
  IdSample unknown, held;
  ForEachPiece(text, [&](std::string_view piece) {
    const auto entry = IdValue(piece);
    if (!entry) {
      ++malformed;
      return;
    }
    auto [id, level] = *entry;
    // Without a design there are neither known skills nor level ranges, so id and level pass as
    // they were read.
    if (design_) {
      const auto range = skillLevels_.find(id);
      if (range == skillLevels_.end()) {
        unknown.Add(id);
        return;
      }
      if (!range->second.Contains(level)) {
        held.Add(id);
        // The level is adjusted before the repeat test below, so a repeated entry can count both
        // as held and as repeated.
        level = range->second.Clamp(level);
      }
    }
    // The first entry of a skill wins, unlike the bag, where the last count does. With levels 1 to
    // 5, "7:9;7:2" keeps skill 7 at 5 and drops the second entry.
    if (!seen.insert(id).second) {
      ++repeated;
      return;
    }
    kept.emplace_back(id, level);
  });
  if (malformed > 0)
    check.problems.push_back(std::to_string(malformed) + " piece(s) that are not \"id:level\" dropped");
  if (unknown.count() > 0)
    check.problems.push_back(std::to_string(unknown.count()) + " skill(s) the design does not have dropped (id " +
                             unknown.Text() + ")");
  if (repeated > 0) check.problems.push_back(std::to_string(repeated) + " repeated skill(s) dropped");
  if (held.count() > 0)
    check.problems.push_back("level(s) outside the skill's designed levels held to them (id " + held.Text() + ")");
  check.kept = PlayerData::EncodeIdValues(kept);
  return check;
}
