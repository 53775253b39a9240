#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/parse_decimal.h"

using engine::ParseDecimal;
using engine::ParseDecimalPrefix;

// SVG lengths ("12.5px", "1e2") and script numbers read through this; it must read the same
// everywhere, whatever the C++ library's own number reading offers.
TEST(ParseDecimalTest, APrefixIsTheLongestNumberAtTheStart) {
  const struct {
    const char* text;
    std::optional<double> value;
    std::size_t length;
  } cases[] = {
      {"0", 0.0, 1},
      {"12.5px", 12.5, 4},
      {"-3", -3.0, 2},
      {".5", 0.5, 2},
      {"5.", 5.0, 2},
      {"-.25mm", -0.25, 4},
      {"1e2", 100.0, 3},
      {"1E-2in", 0.01, 4},
      {"2e+3", 2000.0, 4},
      {"3em", 3.0, 1},  // "e" without digits is the unit's, not an exponent
      {"4e-", 4.0, 1},
      {"0.1", 0.1, 3},  // rounded as the compiler rounds the literal
      {"1.7976931348623157e308", 1.7976931348623157e308, 22},
      {"1e999", std::nullopt, 0},
      {"", std::nullopt, 0},
      {"-", std::nullopt, 0},
      {".", std::nullopt, 0},
      {"-.e1", std::nullopt, 0},
      {"+1", std::nullopt, 0},
      {" 1", std::nullopt, 0},
      {"inf", std::nullopt, 0},
      {"nan", std::nullopt, 0},
      {"0x10", 0.0, 1},
      {"px", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const auto got = ParseDecimalPrefix(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (!got) continue;
    EXPECT_EQ(got->value, *c.value) << '"' << c.text << '"';
    EXPECT_EQ(got->length, c.length) << '"' << c.text << '"';
  }
}

TEST(ParseDecimalTest, AWholeNumberFillsTheText) {
  EXPECT_EQ(ParseDecimal("2.5"), 2.5);
  EXPECT_EQ(ParseDecimal("-0.125"), -0.125);
  EXPECT_EQ(ParseDecimal("2.5s"), std::nullopt);
  EXPECT_EQ(ParseDecimal("2.5 "), std::nullopt);
  EXPECT_EQ(ParseDecimal(""), std::nullopt);
}

// A number followed by more text must not be read past its end, nor need a terminating zero.
TEST(ParseDecimalTest, ReadsOnlyTheViewItIsGiven) {
  const std::string text = "12345";
  EXPECT_EQ(ParseDecimal(std::string_view(text).substr(0, 2)), 12.0);
  const auto prefix = ParseDecimalPrefix(std::string_view(text).substr(1, 3));
  ASSERT_TRUE(prefix);
  EXPECT_EQ(prefix->value, 234.0);
  EXPECT_EQ(prefix->length, 3u);
}
