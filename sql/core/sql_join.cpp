#include "sql/core/sql_join.h"

#include <array>

#include "sql/core/sql_clauses.h"
#include "sql/core/sql_text_ops.h"

namespace tdl {

namespace {

// Searched in this order; the order decides ties.
constexpr std::array<std::u16string_view, 4> kJoinKeywords{
    u"INNER JOIN", u"LEFT JOIN", u"RIGHT JOIN", u"FULL JOIN"};

// Finds the nearest join keyword in an upper-case table source. Each
// keyword's next position is remembered, so a long chain of joins is
// searched once rather than once per join.
class JoinFinder {
 public:
  explicit JoinFinder(std::u16string_view upper) : upper_(upper) {}

  // The position of the nearest join keyword at or after `offset`, setting
  // `join` to it; 0, leaving `join` alone, when there is none. Ties go to the
  // earlier keyword of the table.
  std::size_t Next(std::size_t offset, std::u16string_view& join) {
    std::size_t nearest = 0;
    for (std::size_t i = 0; i < kJoinKeywords.size(); ++i) {
      if (cache_[i].searched && cache_[i].from <= offset &&
          (cache_[i].position == 0 || cache_[i].position >= offset)) {
        // The remembered answer still holds for this offset.
      } else {
        cache_[i] = {true, offset, sqltext::FindFrom(kJoinKeywords[i], upper_, offset)};
      }
      const std::size_t position = cache_[i].position;
      if (position != 0 && (nearest == 0 || position < nearest)) {
        nearest = position;
        join = kJoinKeywords[i];
      }
    }
    return nearest;
  }

 private:
  struct Found {
    bool searched = false;
    std::size_t from = 0;      // the offset the search started at
    std::size_t position = 0;  // what it found there
  };
  std::u16string_view upper_;
  std::array<Found, kJoinKeywords.size()> cache_{};
};

}  // namespace

std::u16string ConvertJOIN(std::u16string_view sql) {
  const std::u16string from = GetClause(SqlClause::From, sql);
  if (sqltext::Trim(from).empty()) return std::u16string(sql);
  const std::u16string upper = sqltext::AsciiUpper(from);
  const std::size_t textEnd = from.size() + 1;
  JoinFinder joins(upper);

  // Each pass cuts one piece: the first holds the first join, every later
  // one exactly one more join. Wrapping what came before in parentheses is
  // kept as a count of opening parentheses still to be put in front, so each
  // piece is appended once and the rewrite stays linear in the text.
  std::size_t opened = 0;
  std::u16string tail;
  std::u16string_view join;
  std::size_t start = 1;
  bool firstPass = true;
  bool lastPass = false;
  while (!lastPass) {
    std::size_t end = textEnd;
    const std::size_t next = joins.Next(start + join.size(), join);
    if (next == 0) {
      lastPass = true;
    } else if (firstPass) {
      const std::size_t second = joins.Next(next + join.size(), join);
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
      tail.assign(piece);
    } else if (!tail.empty() && tail.back() == u')') {
      tail.append(u" ").append(piece);
    } else {
      ++opened;
      tail.append(u") ").append(piece);
    }
    firstPass = false;
    start = end;
  }
  std::u16string result(opened, u'(');
  result.append(tail);

  if (result == from) return std::u16string(sql);
  return sqltext::ReplaceFirstIgnoreCase(sql, from, result);
}

}  // namespace tdl
