// Values from outside the statement (cell contents, values read from a database) written into
// SQL text, so that the value is what the engine reads and never changes the statement around it.
#pragma once

#include <string>
#include <string_view>

namespace tdl {

// `value` between `open` and `close`, every `close` inside doubled.
std::u16string EncloseDoublingClose(std::u16string_view value, char16_t open, char16_t close);

// A text literal: the value between single quotes, every single quote inside doubled
// (O'Brien -> 'O''Brien').
std::u16string SqlTextLiteral(std::u16string_view value);

// The SQL dialect of the database a statement goes to.
enum class SqlDialect {
  Jet,        // workbooks, Access and the rest: IIF(condition, value, other)
  SqlServer,  // CASE WHEN condition THEN value ELSE other END
};

// A bracketed name (a column alias): the value between "[" and "]". SQL Server reads a doubled
// "]" inside as one; the Access and Excel engines cannot hold a "]" in a name at all, so for them
// each "]" becomes "_". Either way the name ends at its own closing bracket.
std::u16string SqlBracketedName(std::u16string_view value, SqlDialect dialect);

// A number written for SQL: digits, an optional "-", a "." as decimal separator and an
// exponent when needed, whatever the regional settings; up to 15 significant digits, the
// shortest form that gives them. Infinities and NaN, which SQL cannot write, give "NULL".
std::u16string SqlNumber(double value);

// A calendar date (and time of day) as the pieces a date literal is written from.
struct DateParts {
  int Year = 1899;
  int Month = 12;
  int Day = 30;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

// `value` written with a date pattern: "d"/"dd" the day, "m"/"mm"/"M"/"MM" the month, "yy"/"yyyy"
// the year, "h"/"hh" the hour, "n"/"nn" the minutes, "s"/"ss" the seconds, "/" the regional date
// separator `dateSeparator`, ":" the time separator; a longer run of a letter is written as its
// longest known form. Any other character is copied, except "#" and quotes, which would end a
// date literal and are dropped.
std::u16string FormatDatePattern(std::u16string_view pattern, const DateParts& value,
                                 std::u16string_view dateSeparator);

// A date literal "#" ... "#" written with `pattern`.
std::u16string SqlDateLiteral(std::u16string_view pattern, const DateParts& value, std::u16string_view dateSeparator);

}  // namespace tdl
