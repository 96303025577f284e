#include "sql/core/sql_join.h"

#include <array>

#include "sql/core/sql_clauses.h"
#include "sql/core/sql_text_ops.h"

namespace tdl {

namespace {

// Searched in this order; the order decides ties.
constexpr std::array<std::u16string_view, 4> kJoinKeywords{
    u"INNER JOIN", u"LEFT JOIN", u"RIGHT JOIN", u"FULL JOIN"};

// Finds the nearest join keyword in `upper` at or after `offset`. On success
// returns its position and sets `join` to it; returns 0 and leaves `join`
// alone when there is none.
std::size_t FindNextJoin(std::u16string_view upper, std::size_t offset, std::u16string_view& join) {
  std::size_t nearest = 0;
  for (std::u16string_view keyword : kJoinKeywords) {
    const std::size_t position = sqltext::FindFrom(keyword, upper, offset);
    if (position != 0 && (nearest == 0 || position < nearest)) {
      nearest = position;
      join = keyword;
    }
  }
  return nearest;
}

}  // namespace

std::u16string ConvertJOIN(std::u16string_view sql) {
  const std::u16string from = GetClause(SqlClause::From, sql);
  if (sqltext::Trim(from).empty()) return std::u16string(sql);
  const std::u16string upper = sqltext::AsciiUpper(from);
  const std::size_t textEnd = from.size() + 1;

  // Each pass cuts one piece: the first holds the first join, every later
  // one exactly one more join.
  std::u16string result;
  std::u16string_view join;
  std::size_t start = 1;
  bool firstPass = true;
  bool lastPass = false;
  while (!lastPass) {
    std::size_t end = textEnd;
    const std::size_t next = FindNextJoin(upper, start + join.size(), join);
    if (next == 0) {
      lastPass = true;
    } else if (firstPass) {
      const std::size_t second = FindNextJoin(upper, next + join.size(), join);
      if (second != 0) {
        end = second;
      } else {
        lastPass = true;
      }
    } else {
      end = next;
    }

    const std::u16string_view piece = sqltext::Trim(sqltext::Between(from, start, end));
    if (firstPass) {
      result.assign(piece);
    } else if (!result.empty() && result.back() == u')') {
      result.append(u" ").append(piece);
    } else {
      result = u"(" + result + u") " + std::u16string(piece);
    }
    firstPass = false;
    start = end;
  }

  if (result == from) return std::u16string(sql);
  return sqltext::ReplaceFirstIgnoreCase(sql, from, result);
}

}  // namespace tdl
