// One thing wrong with the balance data, located for the designer who has to fix it.
#pragma once

#include <string>
#include <vector>

struct DataProblem {
  std::string file;  // the resource path, "Design/EnumData"
  std::string list;  // the list the row belongs to, "FoodEnumData"; empty for the file as a whole
  int row = 0;       // 1-based row in that list; 0 when the problem is not about one row
  std::string what;

  // "Design/EnumData: FoodEnumData row 3: EnumID 2 occurs twice (first in row 2)"
  std::string ToString() const;
};

using DataProblems = std::vector<DataProblem>;
