// Reading the design records and the text tables from JSON. Reading is strict and never stops at
// the first problem: every member of the wrong type, every unknown member (usually a typo) and
// every missing list is reported with its place, and the rest of the file is still read.
//
// A design record is one JSON object whose members are its container's lists and scalars; each
// list entry is an object whose members are the entry record's fields (each record's `Describe`
// in design_types.h); enumerations are numbers.
//
// The engine's field codecs read the same lists, but only to a yes or no per field; this reader
// keeps its own walk because a designer needs more: every problem with its list, row and member,
// what kind of value was expected, unknown members (usually typos), required lists, numbers
// outside 32 bits, enumeration values that do not exist, and the fix-ups after a record is read
// (`_NeedNum` and `NeedNum`, skill references completed from the skill tables).
// Members an entry leaves out keep the record's defaults. Comments (// and /* */) are allowed in
// design records. A text table is one JSON array of objects.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/data_problem.h"
#include "config/design_types.h"

struct AwardDayItem;
struct TaskCfgItem;

class DesignReader {
 public:
  DesignReader(std::string file, DataProblems& problems) : file_(std::move(file)), problems_(problems) {}

  const std::string& file() const { return file_; }

  // The parsed text, or absent after a problem line saying why it is not JSON.
  std::optional<nlohmann::json> Parse(std::string_view text, bool allowComments);

  // Reads the resource named `file()` into `out` (comments allowed): false, after a problem line
  // saying why, when the file is missing or is not JSON.
  template <typename T>
  bool ReadFile(T& out) {
    const std::shared_ptr<const nlohmann::json> j = LoadFile();
    if (!j) return false;
    Read(*j, out);
    return true;
  }
  // Parsed once per text the resources hold: the loading scene and the main scene read the same
  // tables, and a text that parsed is kept beside it (one that did not is parsed, and said, again).
  std::shared_ptr<const nlohmann::json> LoadFile();

  // Design records: the container object of each file.
  void Read(const nlohmann::json& j, SkillDamageData& out);
  void Read(const nlohmann::json& j, Skill& out);
  void Read(const nlohmann::json& j, ChangeLevelData& out);
  void Read(const nlohmann::json& j, MonsterCfg& out);
  void Read(const nlohmann::json& j, EnumData& out);
  void Read(const nlohmann::json& j, FoodDataCfg& out);
  void Read(const nlohmann::json& j, PlayerDataCfg& out);

  // Text tables: the array of items of each file.
  void Read(const nlohmann::json& j, std::vector<PlayerLevelExpItem>& out);
  void Read(const nlohmann::json& j, std::vector<AwardDayItem>& out);
  void Read(const nlohmann::json& j, std::vector<TaskCfgItem>& out);

  // A skill reference (id and level) of the monster table gets the members it leaves out from
  // this look-up: its name, description, cool-down, animation, injury, type and rounds.
  std::function<std::optional<SkillData>(int32_t id, int32_t level)> completeSkill;

  void Problem(std::string list, int row, std::string what);

  // ---- used by the reading templates -------------------------------------------------------
  struct Segment {
    std::string name;
    int row = 0;
  };
  void Push(std::string name) { path_.push_back({std::move(name), 0}); }
  void Pop() { path_.pop_back(); }
  void Row(int row) { path_.back().row = row; }
  // A problem at the current place.
  void Here(std::string what);

 private:
  std::string file_;
  DataProblems& problems_;
  std::vector<Segment> path_;
};
