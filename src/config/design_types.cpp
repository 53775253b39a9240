/*
 * Gives enumeration values their log names, tells whether a number from the data is a real value,
 * and formats records as log text. The name arrays are indexed by the numbers the data files use,
 * so an array, its `EnumName` start and its `IsKnown` bounds must change together with the
 * enumeration. The design reader relies on `IsKnown` to keep unlisted numbers out of the records.
 */
#include "config/design_types.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace {

// Names indexed by value, starting at `first`.
template <typename E, std::size_t N>
std::string NameOf(E v, int32_t first, const std::array<std::string_view, N>& names) {
  // Subtracted in 64 bits so that no value can overflow. For `AttackAnimation`, with `first` 1,
  // value 2 gives index 1, "StrikeToFly", while value 0 gives -1 and prints as "0".
  const auto i = static_cast<int64_t>(v) - first;
  if (i >= 0 && i < static_cast<int64_t>(N)) return std::string(names[static_cast<std::size_t>(i)]);
  return std::to_string(static_cast<int32_t>(v));
}

// Both ends are included.
template <typename E>
bool InRange(E v, int32_t first, int32_t last) {
  const auto i = static_cast<int32_t>(v);
  return i >= first && i <= last;
}

// The order in each array is the numeric order of its enumeration; a name put in the middle would
// shift all those after it.
constexpr std::array<std::string_view, 3> kSkillType{"Normal", "Multiple", "Control"};
constexpr std::array<std::string_view, 3> kFoodType{"Vegetable", "Meat", "None"};
constexpr std::array<std::string_view, 2> kChangeType{"Food", "FoodEnum"};
constexpr std::array<std::string_view, 10> kVegetableType{"None", "A", "B", "C", "D", "E", "F", "G", "H", "I"};
constexpr std::array<std::string_view, 4> kInjuryType{"Unknown", "Normal", "StrikeToFly", "BeatBack"};
constexpr std::array<std::string_view, 4> kAttackAnimation{"Normal", "StrikeToFly", "BeatBack", "Immobility"};
constexpr std::array<std::string_view, 9> kShowParticleType{"Gold",           "Diamond",      "Coupon",
                                                            "Food_Cabbage",   "Food_Bokchoy", "Food_Broccoli",
                                                            "Food_Coriander", "Food_Meat",    "Food_SweetPepper"};
constexpr std::array<std::string_view, 3> kEatType{"Normal", "Good", "Bad"};

}  // namespace

std::string EnumName(SkillType v) { return NameOf(v, 0, kSkillType); }
std::string EnumName(FoodType v) { return NameOf(v, 0, kFoodType); }
std::string EnumName(ChangeType v) { return NameOf(v, 0, kChangeType); }
std::string EnumName(VegetableType v) { return NameOf(v, 0, kVegetableType); }
std::string EnumName(InjuryType v) { return NameOf(v, 0, kInjuryType); }
// Starts at 1, unlike the others, because this enumeration has no value 0.
std::string EnumName(AttackAnimation v) { return NameOf(v, 1, kAttackAnimation); }
std::string EnumName(ShowParticleType v) { return NameOf(v, 0, kShowParticleType); }
std::string EnumName(EatType v) { return NameOf(v, 0, kEatType); }

bool IsKnown(SkillType v) { return InRange(v, 0, 2); }
bool IsKnown(FoodType v) { return InRange(v, 0, 2); }
bool IsKnown(ChangeType v) { return InRange(v, 0, 1); }
bool IsKnown(VegetableType v) { return InRange(v, 0, 9); }
bool IsKnown(InjuryType v) { return InRange(v, 0, 3); }
// A default-initialized animation is 0, so it does not count as known.
bool IsKnown(AttackAnimation v) { return InRange(v, 1, 4); }
bool IsKnown(ShowParticleType v) { return InRange(v, 0, 8); }
bool IsKnown(EatType v) { return InRange(v, 0, 2); }

// `Rounds` is not printed. The text ends in a line break, which `MonsterData::ToString` carries
// into its own output.
std::string SkillData::ToString() const {
  std::string out;
  out += fmt::format("技能ID:{0}\n", SkillID);
  out += fmt::format("技能等级{0}\n", SkillLevel);
  out += "技能名称" + Name + "\n";
  out += "技能描述" + Description + "\n";
  out += fmt::format("技能冷却{0}\n", SkillCD);
  out += fmt::format("技能受伤动画类型{0}\n", EnumName(InjuryType));
  out += fmt::format("技能攻击动画类型{0}\n", EnumName(AttackAnimation));
  out += fmt::format("技能类型{0}\n", EnumName(SkillType));
  return out;
}

std::string MonsterData::ToString() const {
  std::string out;
  auto item = [&out](const std::string& text) {
    out += text;
    out += " \n";
  };
  item("怪物ID:" + std::to_string(MonsterID));
  item("[");
  item("怪物生命值:" + std::to_string(heath));
  item("怪物基础伤害:" + std::to_string(AttackNum));
  item("怪物基础防御:" + std::to_string(Defense));
  // Without a normal attack the label stands alone, since reading an empty optional would be
  // undefined.
  item("怪物普通攻击:" + (NormalAttack ? NormalAttack->ToString() : std::string()));
  item(fmt::format("怪物技能组：长度{0}", skills.size()));
  for (const SkillData& skill : skills) item(fmt::format("怪物技能\n【{0}】", skill.ToString()));
  item("]");
  return out;
}

std::string AwardFood::ToString() const {
  return "FoodID:" + std::to_string(FoodID) + "\nminNum:" + std::to_string(minNum) +
         "\nmaxNum:" + std::to_string(maxNum) + "\n";
}

std::string PlayerLevelExpItem::ToString() const {
  return "Level:" + std::to_string(Level) + "\n Exp:" + std::to_string(Exp) + "\n ";
}

// Any number is accepted, with no check against the grades: the enumeration's 32-bit base type
// holds them all. The product is taken unsigned, so 30000000 gives -1294967296.
int32_t VegetableData::GetVegetableData(int32_t vegetableNum) const {
  const auto grade = static_cast<VegetableType>(vegetableNum);
  // Wraps like the rest of the game's 32-bit arithmetic rather than overflowing.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(grade)) * 100u);
}
