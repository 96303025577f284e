/*
 * Builds SQL literal texts. It produces quoted strings and bracketed names whose closing character
 * is doubled or replaced, and numbers with the fewest digits that keep their 15-digit value. It
 * also builds "#"-delimited date literals from a letter pattern. FormatDatePattern reads the
 * pattern in runs of equal characters, and SqlDateLiteral strips quote characters from the
 * separator first.
 */
#include "sql/core/sql_literals.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tdl {

namespace {

std::u16string Digits(int value, int width) {
  char buffer[16];
  // Negative values print as zeros, so Digits(-5, 2) is "00"; a wider value is not cut, so
  // Digits(2024, 2) is "2024".
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value < 0 ? 0 : value);
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

std::u16string EncloseDoublingClose(std::u16string_view value, char16_t open, char16_t close) {
  std::u16string text(1, open);
  for (char16_t c : value) {
    text.push_back(c);
    if (c == close) text.push_back(close);
  }
  text.push_back(close);
  return text;
}

std::u16string SqlTextLiteral(std::u16string_view value) { return EncloseDoublingClose(value, u'\'', u'\''); }

std::u16string SqlBracketedName(std::u16string_view value, SqlDialect dialect) {
  if (dialect == SqlDialect::SqlServer) return EncloseDoublingClose(value, u'[', u']');
  std::u16string name(1, u'[');
  // For the other dialect nothing is doubled; each "]" becomes "_", so "a]b" gives "[a_b]".
  for (char16_t c : value) name.push_back(c == u']' ? u'_' : c);
  name.push_back(u']');
  return name;
}

std::u16string SqlNumber(double value) {
  if (!std::isfinite(value)) return u"NULL";
  char buffer[40];
  // The shortest of 1 to 15 significant digits that reads back as the 15-digit value.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  const double target = std::strtod(buffer, nullptr);
  // For 0.1 + 0.2, "%.15g" gives "0.3", and one digit already reads back as that, so "0.3" is
  // written; 1.0 / 3 needs all 15 digits.
  for (int digits = 1; digits < 15; ++digits) {
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.*g", digits, value);
    if (std::strtod(shorter, nullptr) == target) {
      std::snprintf(buffer, sizeof buffer, "%s", shorter);
      break;
    }
  }
  std::u16string text(buffer, buffer + std::char_traits<char>::length(buffer));
  if (text == u"-0") text = u"0";
  return text;
}

std::u16string FormatDatePattern(std::u16string_view pattern, const DateParts& value,
                                 std::u16string_view dateSeparator) {
  std::u16string text;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char16_t c = pattern[i];
    // A run of one character is one field: in "dd/mm/yyyy" the run "yyyy" gives a four-digit year,
    // while "yy" gives the year modulo 100 in two digits.
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case u'd': case u'D':
        text += Digits(value.Day, run >= 2 ? 2 : 1);
        break;
      case u'm': case u'M':
        text += Digits(value.Month, run >= 2 ? 2 : 1);
        break;
      case u'y': case u'Y':
        text += run >= 3 ? Digits(value.Year, 4) : Digits(value.Year % 100, 2);
        break;
      case u'h': case u'H':
        text += Digits(value.Hour, run >= 2 ? 2 : 1);
        break;
      case u'n': case u'N':
        text += Digits(value.Minute, run >= 2 ? 2 : 1);
        break;
      case u's': case u'S':
        text += Digits(value.Second, run >= 2 ? 2 : 1);
        break;
      case u'/':
        for (std::size_t k = 0; k < run; ++k) text += dateSeparator;
        break;
      case u'#': case u'\'': case u'"':
        break;
      default:
        text.append(run, c);
        break;
    }
    i += run;
  }
  return text;
}

std::u16string SqlDateLiteral(std::u16string_view pattern, const DateParts& value, std::u16string_view dateSeparator) {
  std::u16string separator;
  for (char16_t c : dateSeparator) {
    if (c != u'#' && c != u'\'' && c != u'"') separator.push_back(c);
  }
  // With pattern "mm/dd/yyyy", 5 March 2024 and separator "/", this gives "#03/05/2024#".
  return u"#" + FormatDatePattern(pattern, value, separator) + u"#";
}

}  // namespace tdl
