// Decimal numbers read from text (SVG lengths, input scripts). Our own scan in front of strtod,
// because not every C++ library has a floating-point std::from_chars.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

struct DecimalPrefix {
  double value = 0;
  std::size_t length = 0;  // characters of the text the number took
};

// The number at the very start of `text`: an optional '-', digits with an optional '.' (at least
// one digit on either side), an optional exponent ('e' or 'E', a sign, digits) taken only when
// digits follow it. No leading spaces, no '+', no hex, no "inf" or "nan"; a number too large for a
// double is absent.
std::optional<DecimalPrefix> ParseDecimalPrefix(std::string_view text);

// `text` as one whole decimal number, or absent.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace engine
