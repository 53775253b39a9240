/*
 * Writes a KitchenRecord as lines of text and reads it back. Encode puts the header first, then
 * the dish, the dishes cooking, the gold and the pending write, leaving out what is absent. Decode
 * cuts the text into lines and fields, picks a reader by the first field and takes the lines after
 * the header in whatever order they come. One bad line costs the whole record, so a caller gets a
 * complete record or nothing.
 */
#include "kitchen/kitchen_record.h"

#include <array>

#include "platform/parse_int.h"

// One line per part, fields parted by single blanks:
//   kitchen 1
//   dish <enumID> <held> <points> <foodID>:<need>:<left>,...
//   cook <seconds> <eat> <gold>
//   gold <amount>
//   pending take|pay|refund <id> <amount> <key>:<value>,...   ("-" for no pairs)
namespace {

constexpr std::string_view kHeader = "kitchen 1";

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one. The result is
// therefore never empty, which Decode relies on when it reads the first line and the first field
// unchecked. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string_view KindName(KitchenRecord::Pending::Kind kind) {
  switch (kind) {
    case KitchenRecord::Pending::Kind::Take: return "take";
    case KitchenRecord::Pending::Kind::Pay: return "pay";
    case KitchenRecord::Pending::Kind::Refund: return "refund";
  }
  // Reached only by a value outside the enum.
  return "take";
}

// Reads the fields of one line into `out`; false when one is not a whole number at least `min`.
template <std::size_t N>
bool Numbers(const std::vector<std::string_view>& fields, std::size_t first, std::array<int32_t, N>& out, int32_t min) {
  // The index is not checked here, so callers compare the field count first. On failure `out` may
  // be partly filled.
  for (std::size_t i = 0; i < N; ++i) {
    const auto value = engine::ParseInt<int32_t>(fields[first + i]);
    if (!value || *value < min) return false;
    out[i] = *value;
  }
  return true;
}

bool Fail(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

bool ReadDish(const std::vector<std::string_view>& f, KitchenRecord::Dish& dish, std::string* why) {
  if (f.size() != 5) return Fail(why, "a dish line has five fields");
  std::array<int32_t, 3> head{};
  // The shared minimum of 0 suits the held piece and its points, where 0 has a meaning; a dish ID
  // of 0 has none and is refused separately.
  if (!Numbers(f, 1, head, 0) || head[0] == 0) return Fail(why, "bad dish numbers");
  dish.enumID = head[0];
  dish.held = head[1];
  dish.points = head[2];
  // Encode ends a dish without ingredients on a blank, so "dish 7 0 0 " still splits into five
  // fields, the last one empty.
  if (f[4].empty()) return true;
  const auto items = Split(f[4], ',');
  if (items.size() > KitchenRecord::MaxIngredients) return Fail(why, "too many ingredients");
  for (std::string_view item : items) {
    const auto parts = Split(item, ':');
    std::array<int32_t, 3> v{};
    if (parts.size() != 3 || !Numbers(parts, 0, v, 0)) return Fail(why, "bad ingredient");
    // Keeps `need - left` from going below zero in PiecesOut: 5:3:1 means two pieces cut, while
    // 5:3:4 is refused.
    if (v[0] == 0 || v[2] > v[1]) return Fail(why, "an ingredient with more left than needed");
    dish.foods.push_back({v[0], v[1], v[2]});
  }
  return true;
}

bool ReadPending(const std::vector<std::string_view>& f, KitchenRecord::Pending& p, std::string* why) {
  using Kind = KitchenRecord::Pending::Kind;
  if (f.size() != 5) return Fail(why, "a pending line has five fields");
  if (f[1] == "take") {
    p.kind = Kind::Take;
  } else if (f[1] == "pay") {
    p.kind = Kind::Pay;
  } else if (f[1] == "refund") {
    p.kind = Kind::Refund;
  } else {
    return Fail(why, "unknown pending write");
  }
  std::array<int32_t, 2> v{};
  if (!Numbers(f, 2, v, 0)) return Fail(why, "bad pending numbers");
  p.id = v[0];
  p.amount = v[1];
  if (f[4] == "-") return true;
  const auto pairs = Split(f[4], ',');
  // One more than the ingredients, the most entries PiecesOut can give: one per ingredient and one
  // for the held piece.
  if (pairs.size() > KitchenRecord::MaxIngredients + 1) return Fail(why, "too many pending values");
  for (std::string_view pair : pairs) {
    const auto parts = Split(pair, ':');
    if (parts.size() != 2) return Fail(why, "bad pending value");
    const auto key = engine::ParseInt<int32_t>(parts[0]);
    const auto value = engine::ParseInt<int32_t>(parts[1]);
    // Unlike the other numbers of a record, these may be negative.
    if (!key || !value) return Fail(why, "bad pending value");
    p.before.emplace_back(*key, *value);
  }
  return true;
}

}  // namespace

std::vector<std::pair<int32_t, int32_t>> KitchenRecord::PiecesOut() const {
  std::vector<std::pair<int32_t, int32_t>> out;
  if (!dish) return out;
  auto add = [&out](int32_t id, int32_t count) {
    if (count <= 0) return;
    // Counts of the same ingredient are merged, so each ID appears once. With food 5 needing 3, 1
    // left, and another 5 on the board, the result is the single pair (5, 3).
    for (auto& [known, n] : out)
      if (known == id) {
        n += count;
        return;
      }
    out.emplace_back(id, count);
  };
  for (const Ingredient& food : dish->foods) add(food.foodID, food.need - food.left);
  if (dish->held != 0) add(dish->held, 1);
  return out;
}

// The limits are not applied here; Decode takes the text back only if the record keeps within
// MaxIngredients and MaxDishes.
std::string KitchenRecord::Encode() const {
  std::string out(kHeader);
  out += '\n';
  if (dish) {
    out += "dish " + std::to_string(dish->enumID) + ' ' + std::to_string(dish->held) + ' ' +
           std::to_string(dish->points) + ' ';
    for (std::size_t i = 0; i < dish->foods.size(); ++i) {
      const Ingredient& food = dish->foods[i];
      if (i > 0) out += ',';
      out += std::to_string(food.foodID) + ':' + std::to_string(food.need) + ':' + std::to_string(food.left);
    }
    out += '\n';
  }
  for (const Cooking& c : cooking)
    out += "cook " + std::to_string(c.seconds) + ' ' + std::to_string(static_cast<int32_t>(c.eat)) + ' ' +
           std::to_string(c.gold) + '\n';
  for (int32_t amount : gold) out += "gold " + std::to_string(amount) + '\n';
  if (pending) {
    out += "pending " + std::string(KindName(pending->kind)) + ' ' + std::to_string(pending->id) + ' ' +
           std::to_string(pending->amount) + ' ';
    if (pending->before.empty()) out += '-';
    for (std::size_t i = 0; i < pending->before.size(); ++i) {
      if (i > 0) out += ',';
      out += std::to_string(pending->before[i].first) + ':' + std::to_string(pending->before[i].second);
    }
    out += '\n';
  }
  return out;
}

std::optional<KitchenRecord> KitchenRecord::Decode(std::string_view text, std::string* why) {
  // A text cut off inside its last line must not pass, since a shortened number such as 12 for 125
  // would still parse.
  if (!text.ends_with('\n')) {
    Fail(why, "the record does not end with a line break");
    return std::nullopt;
  }
  // Otherwise Split would give an empty last line, which the loop would refuse as unknown.
  text.remove_suffix(1);
  const auto lines = Split(text, '\n');
  if (lines.front() != kHeader) {
    Fail(why, "not a kitchen record");
    return std::nullopt;
  }
  // The header, one dish and one pending line make 3; up to 256 cook and 256 gold lines bring the
  // limit to 515.
  if (lines.size() > 3 + 2 * MaxDishes) {
    Fail(why, "too many lines");
    return std::nullopt;
  }
  KitchenRecord record;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto f = Split(lines[i], ' ');
    bool ok = false;
    if (f[0] == "dish") {
      if (record.dish) {
        Fail(why, "two dish lines");
        return std::nullopt;
      }
      record.dish = KitchenRecord::Dish{};
      ok = ReadDish(f, *record.dish, why);
    } else if (f[0] == "cook") {
      std::array<int32_t, 3> v{};
      // The field count is tested before Numbers reads the fields, and the upper bound before the
      // cast to EatType below.
      ok = f.size() == 4 && Numbers(f, 1, v, 0) && v[1] <= static_cast<int32_t>(EatType::Bad);
      if (ok) record.cooking.push_back({v[0], static_cast<EatType>(v[1]), v[2]});
      if (!ok) Fail(why, "bad cook line");
      if (record.cooking.size() > MaxDishes) ok = Fail(why, "too many dishes cooking");
    } else if (f[0] == "gold") {
      std::array<int32_t, 1> v{};
      ok = f.size() == 2 && Numbers(f, 1, v, 0);
      if (ok) record.gold.push_back(v[0]);
      if (!ok) Fail(why, "bad gold line");
      if (record.gold.size() > MaxDishes) ok = Fail(why, "too many gold lines");
    } else if (f[0] == "pending") {
      if (record.pending) {
        Fail(why, "two pending lines");
        return std::nullopt;
      }
      record.pending = KitchenRecord::Pending{};
      ok = ReadPending(f, *record.pending, why);
    } else {
      Fail(why, "unknown line");
    }
    if (!ok) return std::nullopt;
  }
  return record;
}
