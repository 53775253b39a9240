// Reading the design records and the text tables from JSON. Reading is strict and never stops at
// the first problem: every member of the wrong type, every unknown member (usually a typo) and
// every missing list is reported with its place, and the rest of the file is still read.
//
// A design record is one JSON object whose members are its container's lists and scalars; each
// list entry is an object whose members are the entry record's fields; enumerations are numbers.
// Members an entry leaves out keep the record's defaults. Comments (// and /* */) are allowed in
// design records. A text table is one JSON array of objects.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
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
