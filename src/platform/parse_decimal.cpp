/*
 * Scans the longest decimal number at the start of a text, then hands just those characters to
 * strtod for the value. The whole-text reader builds on that scan and accepts a number only when
 * its length equals the text's.
 */
#include "platform/parse_decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t Digits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

}  // namespace

std::optional<DecimalPrefix> ParseDecimalPrefix(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  const std::size_t intStart = at;
  at = Digits(text, at);
  bool anyDigit = at > intStart;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fracStart = at + 1;
    const std::size_t fracEnd = Digits(text, fracStart);
    // A '.' counts only next to a digit: "5." and ".5" both take two characters, while "-." has no
    // digit and gives an absent result.
    if (fracEnd > fracStart || anyDigit) {
      anyDigit = anyDigit || fracEnd > fracStart;
      at = fracEnd;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exp = at + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
    const std::size_t expEnd = Digits(text, exp);
    // An 'e' without digits stays unread, so "2em" gives 2 with length 1.
    if (expEnd > exp) at = expEnd;
  }
  // Only the characters scanned above reach strtod, so its wider grammar never applies; the
  // game never changes the C locale, whose decimal point is '.'.
  const std::string number(text.substr(0, at));
  errno = 0;
  const double value = std::strtod(number.c_str(), nullptr);
  // strtod turns an overflow such as "1e999" into infinity.
  if (std::isinf(value)) return std::nullopt;
  return DecimalPrefix{value, at};
}

std::optional<double> ParseDecimal(std::string_view text) {
  const auto prefix = ParseDecimalPrefix(text);
  if (!prefix || prefix->length != text.size()) return std::nullopt;
  return prefix->value;
}

}  // namespace engine
