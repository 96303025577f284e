// Cutting one clause out of a SELECT statement by plain keyword search.
//
// Nothing is tokenised: a keyword inside a string literal, a bracketed name
// or a sub-query counts like any other. The search runs on an upper-case copy
// of the statement; the clause body is cut from the caller's own text, so it
// keeps the caller's letter case, and it is not trimmed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tdl {

// A keyword found by FindClauseKeyword: the 1-based position of the first
// character of the pattern that matched (0 when absent) and the length of
// that pattern, which the caller adds to reach the text after the keyword.
struct KeywordMatch {
  std::size_t Position = 0;
  std::size_t Length = 0;
};

// Searches `upperText` from the 1-based `offset` for the upper-case
// `keyword`, trying these patterns in order and taking the first one found
// (not the nearest one):
//   " K "  ("K " for SELECT, with nothing required before it),
//   LF "K ", CR LF "K ", CR "K ", LF "K", CR LF "K", CR "K".
// Tabs do not separate. As the LF patterns come before the CR LF ones, a
// keyword that starts a line after CR LF is matched at its LF, and the text
// before it keeps the CR.
KeywordMatch FindClauseKeyword(std::u16string_view keyword, std::u16string_view upperText,
                               std::size_t offset);

enum class SqlClause { Select, From, Where, Having, GroupBy, OrderBy };

// The body of `clause` in `sql`, without its keyword and untrimmed; empty when
// the clause's keyword is absent. The body ends at the first of the clause's
// end keywords that is found, tried in a fixed order:
//   SELECT   ends at FROM
//   FROM     ends at WHERE, HAVING, GROUP BY, ORDER BY
//   WHERE    ends at HAVING, GROUP BY, ORDER BY
//   HAVING   ends at GROUP BY, ORDER BY
//   GROUP BY ends at ORDER BY
//   ORDER BY runs to the end of the text.
// The FROM body is the statement's table source.
std::u16string GetClause(SqlClause clause, std::u16string_view sql);

// The clause that a key of GetValueKeySQL names: "SELECT", "FROM", "WHERE",
// "HAVING", "GROUPBY" or "ORDERBY" in any letter case (no blank inside);
// nothing for any other key.
std::optional<SqlClause> ClauseForKey(std::u16string_view key);

}  // namespace tdl
