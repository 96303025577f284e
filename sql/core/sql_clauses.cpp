/*
 * Cuts clause bodies out of a SELECT statement. GetClause takes the clause's start and end
 * keywords from a fixed table. It finds the start keyword in an upper-cased copy through
 * FindClauseKeyword, then searches for the end keywords from just after it. The body is cut from
 * the caller's text. ClauseForKey maps a key name onto the same table.
 */
#include "sql/core/sql_clauses.h"

#include <array>

#include "sql/core/sql_text_ops.h"

namespace tdl {

namespace {

struct ClauseKeywords {
  SqlClause clause;
  std::u16string_view key;    // the GetValueKeySQL key
  std::u16string_view start;  // the keyword that opens the clause
  std::array<std::u16string_view, 4> ends;  // tried in this order; unused slots empty
};

// End keywords are tried in list order, and the first one found ends the body, even when a keyword
// later in the list appears earlier in the text.
const std::array<ClauseKeywords, 6> kClauses{{
    {SqlClause::Select, u"SELECT", u"SELECT", {u"FROM"}},
    {SqlClause::From, u"FROM", u"FROM", {u"WHERE", u"HAVING", u"GROUP BY", u"ORDER BY"}},
    {SqlClause::Where, u"WHERE", u"WHERE", {u"HAVING", u"GROUP BY", u"ORDER BY"}},
    {SqlClause::Having, u"HAVING", u"HAVING", {u"GROUP BY", u"ORDER BY"}},
    {SqlClause::GroupBy, u"GROUPBY", u"GROUP BY", {u"ORDER BY"}},
    {SqlClause::OrderBy, u"ORDERBY", u"ORDER BY", {}},
}};

const ClauseKeywords& KeywordsOf(SqlClause clause) {
  for (const ClauseKeywords& entry : kClauses) {
    if (entry.clause == clause) return entry;
  }
  // A clause missing from the table falls back to the SELECT entry.
  return kClauses.front();
}

}  // namespace

KeywordMatch FindClauseKeyword(std::u16string_view keyword, std::u16string_view upperText,
                               std::size_t offset) {
  const std::u16string k(keyword);
  // Other keywords need a blank on both sides on the same line, so "WHERE" is not matched inside a
  // longer name such as "XWHERE".
  const std::u16string first = keyword == u"SELECT" ? k + u" " : u" " + k + u" ";
  const std::array<std::u16string, 7> patterns{
      first,        u"\n" + k + u" ", u"\r\n" + k + u" ", u"\r" + k + u" ",
      u"\n" + k,    u"\r\n" + k,      u"\r" + k,
  };
  for (const std::u16string& pattern : patterns) {
    const std::size_t position = sqltext::FindFrom(pattern, upperText, offset);
    if (position != 0) return {position, pattern.size()};
  }
  return {};
}

std::u16string GetClause(SqlClause clause, std::u16string_view sql) {
  const ClauseKeywords& keywords = KeywordsOf(clause);
  const std::u16string upper = sqltext::AsciiUpper(sql);
  const KeywordMatch start = FindClauseKeyword(keywords.start, upper, 1);
  if (start.Position == 0) return {};
  // If " FROM " matches at 10 with Length 6, the body starts at 16, the first character after the
  // trailing blank.
  const std::size_t bodyStart = start.Position + start.Length;
  // One past the last position, so a clause whose end keywords are all absent runs to the end of
  // the text.
  std::size_t bodyEnd = sql.size() + 1;
  for (std::u16string_view end : keywords.ends) {
    if (end.empty()) break;
    const KeywordMatch match = FindClauseKeyword(end, upper, bodyStart);
    if (match.Position != 0) {
      bodyEnd = match.Position;
      break;
    }
  }
  return std::u16string(sqltext::Between(sql, bodyStart, bodyEnd));
}

std::optional<SqlClause> ClauseForKey(std::u16string_view key) {
  const std::u16string upper = sqltext::AsciiUpper(key);
  for (const ClauseKeywords& entry : kClauses) {
    if (upper == entry.key) return entry.clause;
  }
  return std::nullopt;
}

}  // namespace tdl
