// Clause splitting and the keyword search on arbitrary text: no crash, no read
// outside the text, every clause body is a piece of the statement, and a
// keyword match lies inside the text at or after the offset.
#include <array>

#include "sql/core/sql_clauses.h"
#include "sql/core/sql_text_ops.h"
#include "tests/fuzz/sql_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tdl;
  fuzz::SqlFuzzInput input(data, size);
  const std::size_t offset = input.Byte();
  const std::u16string sql = input.RestAsText();

  constexpr std::array<SqlClause, 6> kAll{SqlClause::Select, SqlClause::From,    SqlClause::Where,
                                          SqlClause::Having, SqlClause::GroupBy, SqlClause::OrderBy};
  for (SqlClause clause : kAll) {
    const std::u16string body = GetClause(clause, sql);
    fuzz::Check(sql.find(body) != std::u16string::npos);
  }

  const std::u16string upper = sqltext::AsciiUpper(sql);
  fuzz::Check(upper.size() == sql.size());
  constexpr std::array<std::u16string_view, 7> kKeywords{
      u"SELECT", u"FROM", u"WHERE", u"HAVING", u"GROUP BY", u"ORDER BY", u"JOIN"};
  for (std::u16string_view keyword : kKeywords) {
    const KeywordMatch match = FindClauseKeyword(keyword, upper, offset);
    if (match.Position == 0) continue;
    fuzz::Check(match.Position >= (offset < 1 ? 1 : offset));
    fuzz::Check(match.Position - 1 + match.Length <= upper.size());
    fuzz::Check(upper.substr(match.Position - 1, match.Length).find(keyword) !=
                std::u16string::npos);
  }

  (void)ClauseForKey(sql);
  return 0;
}
