/*
 * Joins a problem's place and text into one line, leaving out the list and row when unset.
 */
#include "config/data_problem.h"

std::string DataProblem::ToString() const {
  std::string out = file;
  out += ": ";
  if (!list.empty()) {
    out += list;
    if (row > 0) out += " row " + std::to_string(row);
    out += ": ";
  } else if (row > 0) {
    out += "row " + std::to_string(row) + ": ";
  }
  out += what;
  return out;
}
