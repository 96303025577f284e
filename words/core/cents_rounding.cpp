#include "words/core/cents_rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace tdl {
namespace {

// A finite double has at most 309 integer digits, and the precision chosen
// below is at most 1126 fraction digits.
constexpr int kBufferSize = 1500;

// Fraction digits that print a non-negative finite double exactly: its lowest
// bit is worth at least 2^(e - 53) when the value lies in [2^(e-1), 2^e).
int ExactFractionDigits(double magnitude) {
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  return std::max(3, 53 - exponent);
}

// Adds one to the last digit of a run of decimal digits; a carry out of the
// first digit prepends a "1".
void IncrementDigits(std::u16string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != u'9') {
      ++*it;
      return;
    }
    *it = u'0';
  }
  digits.insert(digits.begin(), u'1');
}

}  // namespace

std::optional<CentsDigits> RoundToCents(double magnitude) {
  if (!std::isfinite(magnitude) || magnitude < 0) return std::nullopt;

  // The exact decimal expansion, so that no earlier rounding can move the
  // third fraction digit.
  char buffer[kBufferSize];
  const auto result = std::to_chars(buffer, buffer + kBufferSize, magnitude, std::chars_format::fixed,
                                    ExactFractionDigits(magnitude));
  if (result.ec != std::errc()) return std::nullopt;
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || text.size() < point + 4) return std::nullopt;

  // Integer digits and the two cents digits as one run, then rounded on the
  // third fraction digit: the rest is at least half a cent exactly when that
  // digit is 5 or more, and halves go away from zero.
  std::u16string digits(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(point));
  digits += static_cast<char16_t>(text[point + 1]);
  digits += static_cast<char16_t>(text[point + 2]);
  if (text[point + 3] >= '5') IncrementDigits(digits);

  CentsDigits rounded;
  rounded.cents = digits.substr(digits.size() - 2);
  rounded.integer_digits = digits.substr(0, digits.size() - 2);
  return rounded;
}

}  // namespace tdl
