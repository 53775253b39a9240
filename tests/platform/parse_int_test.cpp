#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/parse_int.h"

using engine::ParseInt;

// The design tables, the player record and the prefab paths all read through this one: a number is
// the whole text or nothing.
TEST(ParseIntTest, ASignedNumberIsTheWholeTextInRange) {
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"-12", -12},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+3", std::nullopt},
      {" 3", std::nullopt},
      {"3 ", std::nullopt},
      {"3x", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"３", std::nullopt},  // a full-width digit, as a Chinese keyboard types it
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt<int32_t>(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseIntTest, AnUnsignedNumberTakesNoSignAndHexTakesBareDigits) {
  EXPECT_EQ(ParseInt<std::size_t>("12"), 12u);
  EXPECT_EQ(ParseInt<std::size_t>("-1"), std::nullopt);
  EXPECT_EQ(ParseInt<std::size_t>("-0"), std::nullopt);
  EXPECT_EQ(ParseInt<uint8_t>("255"), 255u);
  EXPECT_EQ(ParseInt<uint8_t>("256"), std::nullopt);

  EXPECT_EQ(ParseInt<uint32_t>("ff", 16), 0xffu);
  EXPECT_EQ(ParseInt<uint32_t>("FFffFFff", 16), 0xffffffffu);
  EXPECT_EQ(ParseInt<uint32_t>("100000000", 16), std::nullopt);
  EXPECT_EQ(ParseInt<uint32_t>("0xff", 16), std::nullopt);
  EXPECT_EQ(ParseInt<uint32_t>("#ff", 16), std::nullopt);
  EXPECT_EQ(ParseInt<uint32_t>("fg", 16), std::nullopt);
  EXPECT_EQ(ParseInt<uint32_t>("", 16), std::nullopt);
}
