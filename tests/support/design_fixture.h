// A small, complete and valid set of design records and text tables, as JSON a test may change
// before writing it into its own assets folder. The numbers are chosen to be easy to reason
// about, not to play well.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "support/test_engine.h"

namespace design_fixture {

using nlohmann::json;

json SkillLevels(int id, std::initializer_list<std::pair<int, int>> percentAndCd);
json SkillText(int id, const char* name, int animation, int type);
json Curve(std::initializer_list<int> values);

// Built once in design_fixture.cpp: the JSON literals cost a lot to compile.
struct Design {
  Design();
  json skillLevel;
  json skill;
  json monster;
  json change;
  json food;
  json dish;
  json player;
  json levelTable;
  json awardDay;
  json task;

  void WriteTo(const testing_support::TestEngine& t) const;
  // The pictures, the material and the skeletons the design's ids name, each the smallest file
  // of its kind: the game does not start without them.
  void WriteArtTo(const testing_support::TestEngine& t) const;
};

}  // namespace design_fixture
