// The prize of a won ingredient level: one draw per entry, and the counts a draw can give, so the
// level detail promises exactly what a victory may pay.
#pragma once

#include <algorithm>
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

// A count grown by the prize scale (percent: the kitchen's speed, CfgManager::GetPrizeScale).
inline int32_t ScaledPrize(int32_t count, int32_t scale) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{count} * std::max(scale, 1) / 100, INT32_MAX));
}
inline PaidRange ScaledRange(const PaidRange& range, int32_t scale) {
  return {ScaledPrize(range.least, scale), ScaledPrize(range.most, scale)};
}

inline int32_t RollAward(const AwardFood& award) {
  return award.maxNum > award.minNum ? engine::Random::Range(award.minNum, award.maxNum) : award.minNum;
}

// "12" when only one count can come, "10~13" otherwise.
inline std::string PaidRangeLabel(const PaidRange& range) {
  if (range.least == range.most) return std::to_string(range.least);
  return std::to_string(range.least) + "~" + std::to_string(range.most);
}
