/*
 * Rewrites Jet or SQL Server statement text into SQLite syntax in one left-to-right scan. The scan
 * copies single-quoted literals and bracketed names and replaces Jet-only tokens as it meets them.
 * A final pass then moves TOP n to a trailing LIMIT. The jet flag gates the replacements, except
 * that LEFT/RIGHT renaming, bracket copying and TOP apply to both dialects. IsoDateOfJetLiteral,
 * built on SplitDate, turns the inside of a #...# literal into ISO text, both here and for
 * ParseFindCriterion.
 */
#include "tests/ado_standin/jet_dialect.h"

#include <vector>

#include "tests/ado_standin/connection_attributes.h"
#include "tests/double/cell_reference.h"
#include "tests/double/joined_text.h"
#include "tests/double/sql_quoting.h"

namespace tdl::ado {
namespace {

// '$' counts so that Sheet1$ scans as one word, and every character above 127 counts so that
// non-ASCII names stay whole.
bool IsWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c > 127;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Only the last two digits are written; callers pass values already checked to be at most 59 or
// 31.
std::u16string TwoDigits(int n) {
  std::u16string text;
  text += static_cast<char16_t>(u'0' + n / 10 % 10);
  text += static_cast<char16_t>(u'0' + n % 10);
  return text;
}

// Reads the numbers and separators of a date-time text.
struct DateParts {
  std::vector<long> numbers;
  std::vector<char16_t> separators;  // the separator after each number
  bool pm = false, am = false;
};

// Each number may have at most four digits, and a fifth rejects the text. Any other character
// starts a trailing part that must be exactly AM or PM (trimmed, any case), and that part ends the
// scan. For example, "9/28/2008 1:05 PM" gives 9, 28, 2008, 1, 5 with pm set.
std::optional<DateParts> SplitDate(std::u16string_view text) {
  DateParts parts;
  size_t i = 0;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      long n = 0;
      size_t digits = 0;
      while (i < text.size() && IsDigit(text[i])) {
        if (++digits > 4) return std::nullopt;
        n = n * 10 + (text[i++] - u'0');
      }
      parts.numbers.push_back(n);
      // '\0' marks a number that ends the text.
      parts.separators.push_back(i < text.size() ? text[i] : u'\0');
    } else if (text[i] == u'/' || text[i] == u'-' || text[i] == u':' || text[i] == u' ' || text[i] == u'.') {
      ++i;
    } else {
      const std::u16string rest = AsciiUpper(Trimmed(text.substr(i)));
      if (rest == u"PM") parts.pm = true;
      else if (rest == u"AM") parts.am = true;
      else return std::nullopt;
      break;
    }
  }
  return parts;
}

}  // namespace

std::optional<std::u16string> IsoDateOfJetLiteral(std::u16string_view literal) {
  const auto parts = SplitDate(Trimmed(literal));
  if (!parts || parts->numbers.size() < 3) return std::nullopt;
  const std::vector<long>& n = parts->numbers;
  long year, month, day;
  // A first number over 31 followed by '-' is read as year-month-day, as in 2008-09-28. Otherwise
  // the order is month/day/year, so 09/28/08 gives year 8, which becomes 2008.
  if (parts->separators[0] == u'-' && n[0] > 31) {
    year = n[0], month = n[1], day = n[2];
  } else {
    month = n[0], day = n[1], year = n[2];
    if (year < 30) year += 2000;
    else if (year < 100) year += 1900;
  }
  // The day is only checked against 1..31, not against the month's length.
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 100 || year > 9999) return std::nullopt;
  std::u16string iso = office::Join(office::Decimal(year), u"-", TwoDigits(static_cast<int>(month)), u"-",
                                    TwoDigits(static_cast<int>(day)));
  // The fourth, fifth and sixth numbers are hour, minute and second; missing ones count as zero.
  if (n.size() > 3) {
    long hour = n[3];
    const long minute = n.size() > 4 ? n[4] : 0;
    const long second = n.size() > 5 ? n[5] : 0;
    // 1 PM becomes 13 and 12 AM becomes 0; 12 PM stays 12.
    if (parts->pm && hour < 12) hour += 12;
    if (parts->am && hour == 12) hour = 0;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // Midnight is dropped, so #9/28/2008 0:00# gives the same '2008-09-28' as a bare date.
    if (hour != 0 || minute != 0 || second != 0) {
      iso += office::Join(u" ", TwoDigits(static_cast<int>(hour)), u":", TwoDigits(static_cast<int>(minute)), u":",
                          TwoDigits(static_cast<int>(second)));
    }
  }
  return iso;
}

namespace {

// Blanks are skipped so that "LEFT (" is still seen as a call.
bool FollowedByParenthesis(std::u16string_view s, size_t i) {
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  return i < s.size() && s[i] == u'(';
}

// Moves "TOP n" of the first SELECT to a LIMIT at the end.
std::u16string MoveTopToLimit(std::u16string text) {
  // Only the first SELECT is examined. The upper-cased copy keeps the same indices as text, so
  // matches found in it apply to text directly.
  const std::u16string upper = AsciiUpper(text);
  size_t select = upper.find(u"SELECT");
  if (select == std::u16string::npos) return text;
  size_t i = select + 6;
  auto skip_blank = [&](size_t k) {
    while (k < text.size() && (text[k] == u' ' || text[k] == u'\t' || text[k] == u'\r' || text[k] == u'\n')) ++k;
    return k;
  };
  i = skip_blank(i);
  for (std::u16string_view word : {std::u16string_view(u"DISTINCT"), std::u16string_view(u"ALL")}) {
    if (upper.compare(i, word.size(), word) == 0 && i + word.size() < text.size() && !IsWordChar(text[i + word.size()])) {
      i = skip_blank(i + word.size());
    }
  }
  // TOP must be a whole word followed by digits; otherwise the text is returned unchanged.
  if (upper.compare(i, 3, u"TOP") != 0 || i + 3 >= text.size() || IsWordChar(text[i + 3])) return text;
  size_t k = skip_blank(i + 3);
  const size_t digits = k;
  while (k < text.size() && IsDigit(text[k])) ++k;
  if (k == digits) return text;
  const std::u16string count = text.substr(digits, k - digits);
  // This removes "TOP n" and strips trailing semicolons and spaces so the LIMIT lands inside the
  // statement. For example, "SELECT TOP 5 * FROM t;" becomes "SELECT  * FROM t LIMIT 5".
  text.erase(i, k - i);
  while (!text.empty() && (text.back() == u';' || text.back() == u' ')) text.pop_back();
  return text + u" LIMIT " + count;
}

std::u16string Rewrite(std::u16string_view s, bool jet) {
  std::u16string out;
  out.reserve(s.size() + 16);
  size_t i = 0;
  while (i < s.size()) {
    const char16_t c = s[i];
    // Doubled quotes stay inside the literal, and an unclosed literal is copied through to the
    // end.
    if (c == u'\'') {
      const size_t start = i++;
      while (i < s.size()) {
        if (s[i] == u'\'') {
          if (i + 1 < s.size() && s[i + 1] == u'\'') {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      i = i < s.size() ? i + 1 : i;
      out.append(s.substr(start, i - start));
    } else if (c == u'[') {
      const size_t close = s.find(u']', i);
      const size_t end = close == std::u16string_view::npos ? s.size() : close + 1;
      std::u16string_view name = s.substr(i, end - i);
      if (jet) {
        // [Sheet1$A1:C9]: the sheet's table.
        const size_t dollar = name.find(u'$');
        // The check requires at least one character between '$' and ']'. So [Sheet1$] passes
        // unchanged, while [Sheet1$A1:C9] is cut back to [Sheet1$].
        if (dollar != std::u16string_view::npos && dollar + 2 < name.size()) {
          out.append(name.substr(0, dollar + 1));
          out += u']';
          i = end;
          continue;
        }
      }
      out.append(name);
      i = end;
    } else if (jet && c == u'"') {
      // The text between double quotes is re-quoted with QuotedSql; an unclosed one takes the rest
      // of the statement.
      const size_t close = s.find(u'"', i + 1);
      const size_t end = close == std::u16string_view::npos ? s.size() : close;
      out += office::QuotedSql(s.substr(i + 1, end - i - 1));
      i = close == std::u16string_view::npos ? s.size() : close + 1;
    } else if (jet && c == u'#') {
      const size_t close = s.find(u'#', i + 1);
      // A '#' that does not open a valid date is copied alone, and the scan continues after it.
      const auto iso = close == std::u16string_view::npos ? std::nullopt : IsoDateOfJetLiteral(s.substr(i + 1, close - i - 1));
      if (iso) {
        out += u'\'';
        out += *iso;
        out += u'\'';
        i = close + 1;
      } else {
        out += c;
        ++i;
      }
    } else if (jet && c == u'&') {
      out += u"||";
      ++i;
    } else if (IsWordChar(c) && !IsDigit(c)) {
      const size_t start = i;
      while (i < s.size() && IsWordChar(s[i])) ++i;
      const std::u16string_view word = s.substr(start, i - start);
      // A word right after '.' is part of a qualified name, such as t.True, and is left alone.
      const bool after_dot = start > 0 && s[start - 1] == u'.';
      if (jet && !after_dot && SameAscii(word, u"TRUE")) {
        // The parentheses keep "x - TRUE" from becoming "x --1", which SQLite would read as a
        // comment.
        out += u"(-1)";
      } else if (jet && !after_dot && SameAscii(word, u"FALSE")) {
        out += u"0";
      } else if (jet && !after_dot && SameAscii(word, u"MOD")) {
        out += u"%";
      } else if (jet && !after_dot && SameAscii(word, u"DISTINCTROW")) {
        out += u"DISTINCT";
      } else if (!after_dot && (SameAscii(word, u"LEFT") || SameAscii(word, u"RIGHT")) && FollowedByParenthesis(s, i)) {
        // LEFT and RIGHT are join keywords to SQLite: the functions go by other names.
        out += u"jet_";
        out.append(word);
      } else {
        out.append(word);
      }
    } else if (IsDigit(c)) {
      // A token that starts with a digit is copied whole, letters and dots included, so a name
      // such as 1E5 is never split into a number and a word.
      const size_t start = i;
      while (i < s.size() && (IsWordChar(s[i]) || s[i] == u'.')) ++i;
      out.append(s.substr(start, i - start));
    } else {
      out += c;
      ++i;
    }
  }
  // TOP is handled last, on the already rewritten text.
  return MoveTopToLimit(std::move(out));
}

}  // namespace

std::u16string RewriteJet(std::u16string_view statement) { return Rewrite(statement, true); }
std::u16string RewriteSqlServer(std::u16string_view statement) { return Rewrite(statement, false); }

}  // namespace tdl::ado
