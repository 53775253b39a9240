#include "config/design_json.h"

#include <limits>
#include <set>
#include <type_traits>

#include "config/cfg_reader.h"

using nlohmann::json;

namespace {

// ---- field lists: the member names of each record, in declaration order -------------------

template <typename V> void Fields(V& v, SkillLevelDicData& r) { v("Percentage", r.Percentage); v("Cd", r.Cd); }
template <typename V> void Fields(V& v, SkillLevelDicDataLevel& r) { v("level", r.level); v("data", r.data); }
template <typename V> void Fields(V& v, SkillLevelDicDataAll& r) { v("SkillID", r.SkillID); v("datas", r.datas); }
template <typename V>
void Fields(V& v, SkillDicData& r) {
  v("skillID", r.skillID);
  v("skillName", r.skillName);
  v("skillDetail", r.skillDetail);
  v("skillIcon", r.skillIcon);
  v("attackAnimation", r.attackAnimation);
  v("InjuryType", r.InjuryType);
  v("skillType", r.skillType);
  v("rounds", r.rounds);
}
template <typename V> void Fields(V& v, MonsterSkillData& r) { v("SkillID", r.SkillID); v("data", r.data); }
template <typename V>
void Fields(V& v, SkillData& r) {
  v("SkillID", r.SkillID);
  v("SkillLevel", r.SkillLevel);
  v("Name", r.Name);
  v("Description", r.Description);
  v("SkillCD", r.SkillCD);
  v("InjuryType", r.InjuryType);
  v("AttackAnimation", r.AttackAnimation);
  v("SkillType", r.SkillType);
  v("Rounds", r.Rounds);
}
template <typename V>
void Fields(V& v, MonsterData& r) {
  v("MonsterID", r.MonsterID);
  v("MonsterLevel", r.MonsterLevel);
  v("heath", r.heath);
  v("AttackNum", r.AttackNum);
  v("Defense", r.Defense);
  v("NormalAttack", r.NormalAttack);
  v("skills", r.skills);
}
template <typename V> void Fields(V& v, AwardFood& r) { v("FoodID", r.FoodID); v("minNum", r.minNum); v("maxNum", r.maxNum); }
template <typename V>
void Fields(V& v, ChangeData& r) {
  v("Level", r.Level);
  v("monsterDatas", r.monsterDatas);
  v("GoldNum_Award", r.GoldNum_Award);
  v("Award", r.Award);
  v("FoodEnumUnLockID", r.FoodEnumUnLockID);
}
template <typename V> void Fields(V& v, MonsterLevelData& r) { v("MonsterID", r.MonsterID); v("monsterDatas", r.monsterDatas); }
template <typename V>
void Fields(V& v, FoodData& r) {
  v("FoodID", r.FoodID);
  v("FoodName", r.FoodName);
  v("FoodDescribe", r.FoodDescribe);
  v("heath", r.heath);
  v("showParticleType", r.showParticleType);
  v("exp", r.exp);
  v("foodType", r.foodType);
}
template <typename V> void Fields(V& v, NeedFood& r) { v("_NeedNum", r._NeedNum); v("NeedNum", r.NeedNum); v("foodData", r.foodData); }
template <typename V>
void Fields(V& v, FoodEnumData& r) {
  v("EnumID", r.EnumID);
  v("EnumName", r.EnumName);
  v("EnumDescribe", r.EnumDescribe);
  v("NeedFoodData", r.NeedFoodData);
  v("waitTime", r.waitTime);
  v("EnumGold", r.EnumGold);
  v("GoodProb", r.GoodProb);
  v("BadProb", r.BadProb);
}
template <typename V> void Fields(V& v, PlayerLevelData& r) { v("level", r.level); v("data", r.data); }
template <typename V> void Fields(V& v, PlayerLevelExpItem& r) { v("Level", r.Level); v("Exp", r.Exp); }
template <typename V> void Fields(V& v, AwardDayItem& r) { v("Login_Day", r.Login_Day); v("Login_Award", r.Login_Award); }
template <typename V>
void Fields(V& v, TaskCfgItem& r) {
  v("task_chain_id", r.task_chain_id);
  v("task_sub_id", r.task_sub_id);
  v("icon", r.icon);
  v("desc", r.desc);
  v("task_target", r.task_target);
  v("target_amount", r.target_amount);
  v("award", r.award);
  v("open_chain", r.open_chain);
}

// Containers: their lists are required members, their scalars optional.
template <typename V> void Fields(V& v, SkillDamageData& r) { v.List("SkillDamegeDic", r.SkillDamegeDic); }
template <typename V> void Fields(V& v, Skill& r) { v.List("skillData", r.skillData); }
template <typename V> void Fields(V& v, ChangeLevelData& r) { v.List("KnifeChange", r.KnifeChange); v.List("GatherChange", r.GatherChange); }
template <typename V> void Fields(V& v, MonsterCfg& r) { v.List("monsters", r.monsters); }
template <typename V> void Fields(V& v, EnumData& r) { v.List("FoodEnumData", r.FoodEnumData); }
template <typename V> void Fields(V& v, FoodDataCfg& r) { v.List("FoodData", r.FoodData); }
template <typename V>
void Fields(V& v, PlayerDataCfg& r) {
  v.List("PlayerHitPower", r.PlayerHitPower);
  v.List("PlayerCritNum", r.PlayerCritNum);
  v.List("PlayerCritRate", r.PlayerCritRate);
  v.List("PlayerAutoClick", r.PlayerAutoClick);
  v.List("PlayerHealth", r.PlayerHealth);
  v.List("PlayerAttack", r.PlayerAttack);
  v.List("PlayerDefense", r.PlayerDefense);
  v.List("PlayerNeedExp", r.PlayerNeedExp);
  v("GoodRate", r.GoodRate);
  v("BadRate", r.BadRate);
  v("awaitTime", r.awaitTime);
}

template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type {};
template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};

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

  template <typename T>
  void Value(const json& j, T& out) {
    if constexpr (std::is_same_v<T, int32_t>) {
      if (!j.is_number_integer()) return Wrong(j, "a whole number");
      const auto wide = j.is_number_unsigned() ? static_cast<long double>(j.get<uint64_t>())
                                               : static_cast<long double>(j.get<int64_t>());
      if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        return r_.Here(j.dump() + " does not fit a 32-bit whole number");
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
      if (!IsKnown(value)) return r_.Here(j.dump() + " is not a value of this list of kinds");
      out = value;
    } else if constexpr (IsVector<T>::value) {
      if (!j.is_array()) return Wrong(j, "a list");
      out.clear();
      out.resize(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        r_.Row(static_cast<int>(i) + 1);
        Value(j[i], out[i]);
      }
      r_.Row(0);
    } else if constexpr (IsOptional<T>::value) {
      if (j.is_null()) {
        out.reset();
      } else {
        out.emplace();
        Value(j, *out);
      }
    } else {
      Object(j, out);
    }
  }

  template <typename T>
  void Object(const json& j, T& out) {
    if (!j.is_object()) return Wrong(j, "an object");
    Members<T> members{*this, j, {}};
    Fields(members, out);
    for (const auto& [key, value] : j.items())
      if (!members.known.contains(key)) r_.Here("unknown member \"" + key + "\"");
    After(j, out);
  }

 private:
  template <typename T>
  struct Members {
    Walker& w;
    const json& j;
    std::set<std::string, std::less<>> known;

    template <typename M>
    void operator()(const char* name, M& member) {
      known.insert(name);
      const auto it = j.find(name);
      if (it == j.end()) return;
      w.r_.Push(name);
      w.Value(*it, member);
      w.r_.Pop();
    }
    // A container's list: it must be there.
    template <typename M>
    void List(const char* name, M& member) {
      known.insert(name);
      const auto it = j.find(name);
      w.r_.Push(name);
      if (it == j.end()) {
        w.r_.Here("the list is missing");
      } else {
        w.Value(*it, member);
      }
      w.r_.Pop();
    }
  };

  void Wrong(const json& j, const char* expected) { r_.Here(std::string("expected ") + expected + ", found " + KindOf(j)); }

  template <typename T>
  void After(const json&, T&) {}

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
  Walker(reader).Object(j, out);
}

template <typename T>
void ReadTable(DesignReader& reader, const json& j, std::vector<T>& out) {
  // The whole file is the list: its rows are named by number alone.
  reader.Push("");
  if (!j.is_array()) {
    reader.Here("the text is not a JSON array");
  } else {
    Walker(reader).Value(j, out);
  }
  reader.Pop();
}

}  // namespace

std::optional<json> DesignReader::Parse(std::string_view text, bool allowComments) {
  try {
    return json::parse(text.begin(), text.end(), nullptr, true, allowComments);
  } catch (const json::parse_error& e) {
    Problem("", 0, std::string("not valid JSON: ") + e.what());
    return std::nullopt;
  }
}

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
