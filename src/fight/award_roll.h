// The prize of a won ingredient level: one draw per entry, and the counts a draw can give, so the
// level detail promises exactly what a victory may pay.
#pragma once

#include <cstdint>
#include <string>

#include "config/design_types.h"
#include "platform/random.h"

struct PaidRange {
  int32_t least = 0;
  int32_t most = 0;
};

// The upper bound of an entry is left out of the draw; equal (or crossed) bounds pay the lower one.
inline PaidRange PaidRangeOf(const AwardFood& award) {
  return {award.minNum, award.maxNum > award.minNum ? award.maxNum - 1 : award.minNum};
}

inline int32_t RollAward(const AwardFood& award) {
  return award.maxNum > award.minNum ? engine::Random::Range(award.minNum, award.maxNum) : award.minNum;
}

// "12" when only one count can come, "10~13" otherwise.
inline std::string PaidRangeLabel(const PaidRange& range) {
  if (range.least == range.most) return std::to_string(range.least);
  return std::to_string(range.least) + "~" + std::to_string(range.most);
}
