/*
 * Fills design records and text tables from JSON by walking each record's `Describe`. A `Read`
 * overload starts a `Walker`, whose `Value` picks a branch by the member's C++ type and goes back
 * through `Object` for nested records. Meanwhile the reader's path of segments follows the walk,
 * so that `Here` can name the place of a problem. Pushes and pops must therefore stay paired. A
 * problem never ends the walk: the member keeps the value it had and reading goes on.
 */
#include "config/design_json.h"

#include <limits>
#include <set>
#include <type_traits>
#include <unordered_map>

#include "config/cfg_reader.h"
#include "platform/json_text.h"
#include "platform/resources.h"

using nlohmann::json;

namespace {

// Compile-time tests by which `Value` tells lists and optionals from plain records.
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Words for the "found" half of a problem line; whole numbers, signed or unsigned, fall to the
// default.
std::string KindOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "a list";
    case json::value_t::string: return "a text";
    case json::value_t::boolean: return "true or false";
    case json::value_t::number_float: return "a number with a fraction";
    default: return "a number";
  }
}

class Walker {
 public:
  explicit Walker(DesignReader& reader) : r_(reader) {}

  // Each branch checks the JSON kind before it converts, so a wrong kind becomes a problem line
  // instead of an exception and `out` is left as it was.
  template <typename T>
  void Value(const json& j, T& out) {
    if constexpr (std::is_same_v<T, int32_t>) {
      if (!j.is_number_integer()) return Wrong(j, "a whole number");
      // The parser stores non-negative whole numbers as unsigned, so each sign is widened from its
      // own type before the range check. 3000000000 is thus reported, not wrapped to a negative
      // number.
      const auto wide = j.is_number_unsigned() ? static_cast<long double>(j.get<uint64_t>())
                                               : static_cast<long double>(j.get<int64_t>());
      if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        return r_.Here(engine::QuoteJson(j) + " does not fit a 32-bit whole number");
      out = static_cast<int32_t>(j.get<int64_t>());
    } else if constexpr (std::is_same_v<T, float>) {
      if (!j.is_number()) return Wrong(j, "a number");
      out = j.get<float>();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) return Wrong(j, "a text");
      out = j.get<std::string>();
    } else if constexpr (std::is_enum_v<T>) {
      if (!j.is_number_integer()) return Wrong(j, "a whole number");
      const auto value = static_cast<T>(j.get<int32_t>());
      // 0 for an `AttackAnimation` ends here, since that enumeration starts at 1.
      if (!IsKnown(value)) return r_.Here(engine::QuoteJson(j) + " is not a value of this list of kinds");
      out = value;
    } else if constexpr (IsVector<T>::value) {
      if (!j.is_array()) return Wrong(j, "a list");
      out.clear();
      // Every entry gets its slot up front, so one that fails to read stays as a default record
      // and the later rows keep their positions.
      out.resize(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        // Rows are counted from 1. Members inside an entry pop their own segments, so the top of
        // the path is this list's segment again at each turn.
        r_.Row(static_cast<int>(i) + 1);
        Value(j[i], out[i]);
      }
      r_.Row(0);
    } else if constexpr (IsOptional<T>::value) {
      if (j.is_null()) {
        out.reset();
      } else {
        // The optional is filled before reading, so a value of the wrong kind still leaves it set,
        // holding defaults.
        out.emplace();
        Value(j, *out);
      }
    } else {
      Object(j, out);
    }
  }

  // A container (the object of a whole file) must have every list it describes; a record may
  // leave any member out.
  template <typename T>
  void Object(const json& j, T& out, bool container = false) {
    if (!j.is_object()) return Wrong(j, "an object");
    // The order matters: `Describe` reads the members and collects their names, the unknown-member
    // check needs those names, and `After` needs the finished record.
    Members<T> members{*this, j, out, container, {}};
    T::Describe(members);
    for (const auto& [key, value] : j.items())
      if (!members.known.contains(key)) r_.Here("unknown member \"" + key + "\"");
    After(j, out);
  }

 private:
  // Walks a record's field list (its `Describe`) with the strict reader.
  template <typename T>
  struct Members {
    // References into the `Object` call that made it, so it must not outlive that call.
    Walker& w;
    const json& j;
    T& out;
    bool container;
    std::set<std::string, std::less<>> known;

    template <typename M>
    Members& Field(const char* name, M T::*member) {
      known.insert(name);
      const auto it = j.find(name);
      // Only lists are required; a scalar left out of a container, such as `GoodRate`, keeps its
      // default.
      const bool required = container && IsVector<M>::value;
      if (it == j.end() && !required) return *this;
      // Pushed before either outcome, so that a missing list is reported under its own name.
      w.r_.Push(name);
      if (it == j.end()) {
        w.r_.Here("the list is missing");
      } else {
        w.Value(*it, out.*member);
      }
      w.r_.Pop();
      return *this;
    }
  };

  void Wrong(const json& j, const char* expected) {
    r_.Here(std::string("expected ") + expected + ", found " + KindOf(j));
  }

  // Records without a fix-up land here; the plain overloads below win for `NeedFood` and
  // `SkillData`.
  template <typename T>
  void After(const json&, T&) {}

  // Makes the two counts agree: `_NeedNum` 5 alone also sets `NeedNum` to 5. It asks the JSON
  // which were written, because a 0 in the record could be either a written 0 or a default.
  void After(const json& j, NeedFood& need) {
    const bool authored = j.contains("_NeedNum");
    const bool live = j.contains("NeedNum");
    if (authored && !live) {
      need.NeedNum = need._NeedNum;
    } else if (live && !authored) {
      need._NeedNum = need.NeedNum;
    } else if (authored && need._NeedNum != need.NeedNum) {
      r_.Here("_NeedNum " + std::to_string(need._NeedNum) + " and NeedNum " + std::to_string(need.NeedNum) +
              " differ; write only _NeedNum");
    }
  }

  // Runs once the id and level are read, as the look-up needs both. A member that is written is
  // never replaced, even if it had the wrong kind and so kept its default. Without a look-up the
  // skill stays as read.
  void After(const json& j, SkillData& skill) {
    if (!r_.completeSkill) return;
    const std::optional<SkillData> full = r_.completeSkill(skill.SkillID, skill.SkillLevel);
    if (!full) return;  // an unknown skill is reported by the reference checks
    if (!j.contains("Name")) skill.Name = full->Name;
    if (!j.contains("Description")) skill.Description = full->Description;
    if (!j.contains("SkillCD")) skill.SkillCD = full->SkillCD;
    if (!j.contains("InjuryType")) skill.InjuryType = full->InjuryType;
    if (!j.contains("AttackAnimation")) skill.AttackAnimation = full->AttackAnimation;
    if (!j.contains("SkillType")) skill.SkillType = full->SkillType;
    if (!j.contains("Rounds")) skill.Rounds = full->Rounds;
  }

  DesignReader& r_;
};

template <typename T>
void ReadContainer(DesignReader& reader, const json& j, T& out) {
  Walker(reader).Object(j, out, true);
}

template <typename T>
void ReadTable(DesignReader& reader, const json& j, std::vector<T>& out) {
  // The whole file is the list: its rows are named by number alone.
  reader.Push("");
  if (!j.is_array()) {
    reader.Here("the text is not a JSON array");
  } else {
    // `Value` sets row numbers on the empty segment pushed above, which must therefore be there
    // first.
    Walker(reader).Value(j, out);
  }
  reader.Pop();
}

}  // namespace

std::optional<json> DesignReader::Parse(std::string_view text, bool allowComments) {
  // Nesting is limited before the parser sees the text, so text that is too deep yields a problem
  // line and no tree.
  if (std::string error; !engine::JsonDepthWithin(text, engine::kJsonMaxDepth, error, allowComments)) {
    Problem("", 0, error);
    return std::nullopt;
  }
  try {
    return json::parse(text.begin(), text.end(), nullptr, true, allowComments);
  } catch (const json::parse_error& e) {
    Problem("", 0, std::string("not valid JSON: ") + e.what());
    return std::nullopt;
  }
}

// Gives the tree kept for this text object, or parses and keeps one. Callers share the tree, which
// is why it is const.
std::shared_ptr<const json> DesignReader::LoadFile() {
  const auto asset = engine::Resources::Load<engine::TextAsset>(file_);
  if (!asset) {
    Problem("", 0, "the file is missing or cannot be read");
    return nullptr;
  }
  // By the text object: a text let go and read again (another engine, a changed file) is another.
  struct Parsed {
    // Weak, so that the cache does not keep a text alive after the resources let it go.
    std::weak_ptr<const engine::TextAsset> text;
    std::shared_ptr<const json> tree;
  };
  // One cache for every reader in the process, without a lock, so calls must not overlap between
  // threads.
  static std::unordered_map<const engine::TextAsset*, Parsed> parsed;
  if (auto it = parsed.find(asset.get()); it != parsed.end()) {
    // The address alone is not enough, as a new text can be allocated where a freed one was. The
    // weak pointer then locks to null, and the stale tree is dropped.
    if (it->second.text.lock() == asset) return it->second.tree;
    parsed.erase(it);
  }
  std::optional<json> tree = Parse(asset->text, true);
  if (!tree) return nullptr;
  auto shared = std::make_shared<const json>(std::move(*tree));
  // Clears out trees whose texts are gone, so reloading files does not make the cache grow without
  // end.
  std::erase_if(parsed, [](const auto& entry) { return entry.second.text.expired(); });
  parsed[asset.get()] = Parsed{asset, shared};
  return shared;
}

// These overloads keep the walking templates inside this source. Container objects go through
// `ReadContainer`, which makes their lists required; the text tables below go through `ReadTable`.
void DesignReader::Read(const json& j, SkillDamageData& out) { ReadContainer(*this, j, out); }
void DesignReader::Read(const json& j, Skill& out) { ReadContainer(*this, j, out); }
void DesignReader::Read(const json& j, ChangeLevelData& out) { ReadContainer(*this, j, out); }
void DesignReader::Read(const json& j, MonsterCfg& out) { ReadContainer(*this, j, out); }
void DesignReader::Read(const json& j, EnumData& out) { ReadContainer(*this, j, out); }
void DesignReader::Read(const json& j, FoodDataCfg& out) { ReadContainer(*this, j, out); }
void DesignReader::Read(const json& j, PlayerDataCfg& out) { ReadContainer(*this, j, out); }
void DesignReader::Read(const json& j, std::vector<PlayerLevelExpItem>& out) { ReadTable(*this, j, out); }
void DesignReader::Read(const json& j, std::vector<AwardDayItem>& out) { ReadTable(*this, j, out); }
void DesignReader::Read(const json& j, std::vector<TaskCfgItem>& out) { ReadTable(*this, j, out); }

void DesignReader::Problem(std::string list, int row, std::string what) {
  problems_.push_back(DataProblem{file_, std::move(list), row, std::move(what)});
}

// Splits the path in two. With `monsters` row 2, `monsterDatas` row 3 and `heath` on it, the list
// is `monsters`, the row is 2 and the text starts "monsterDatas row 3 > heath: ". An empty path
// gives an empty list and row 0, the file as a whole.
void DesignReader::Here(std::string what) {
  // The first segment is the list the designer looks for; deeper ones lead to the member.
  std::string list;
  int row = 0;
  std::string where;
  for (std::size_t i = 0; i < path_.size(); ++i) {
    const Segment& s = path_[i];
    if (i == 0) {
      list = s.name;
      row = s.row;
      continue;
    }
    if (!where.empty()) where += " > ";
    where += s.name;
    if (s.row > 0) where += " row " + std::to_string(s.row);
  }
  if (!where.empty()) what = where + ": " + what;
  Problem(std::move(list), row, std::move(what));
}
