/*
 * Checks three clause helpers. FindClauseKeyword looks for a keyword in upper-cased text through a
 * fixed list of blank and line-break patterns. GetClause cuts a clause body out of the caller's
 * statement, from its keyword to the next clause keyword. ClauseForKey maps a key name to a
 * SqlClause. The tables fix exact positions and bodies, including cases where keywords inside
 * literals or subqueries are taken at face value.
 */
#include "sql/core/sql_clauses.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tdl {
namespace {

using namespace std::string_literals;

// Offset and Position are 1-based, and a Position of 0 means no match. Length is the length of the
// pattern that matched, so it counts the separators around the keyword.
struct KeywordCase {
  const char* label;
  std::u16string keyword;
  std::u16string upperText;
  std::size_t offset;
  std::size_t position;
  std::size_t length;
};

void PrintTo(const KeywordCase& c, std::ostream* os) { *os << c.label; }

class FindClauseKeywordTest : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(FindClauseKeywordTest, GivesPositionAndPatternLength) {
  const KeywordCase& c = GetParam();
  const KeywordMatch match = FindClauseKeyword(c.keyword, c.upperText, c.offset);
  EXPECT_EQ(match.Position, c.position);
  EXPECT_EQ(match.Length, c.length);
}

// Worked example: in "SELECT A FROM T" the pattern " FROM " starts at position 9 and is 6 long.
// SELECT needs only a blank after it. After a line break the keyword may end the text or run into
// a longer word, which gives the shorter length 5, while a tab never separates.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FindClauseKeywordTest,
    ::testing::Values(
        KeywordCase{"blank_before_and_after", u"FROM", u"SELECT A FROM T", 1, 9, 6},
        KeywordCase{"select_needs_nothing_before", u"SELECT", u"SELECT A", 1, 1, 7},
        KeywordCase{"select_inside_a_word", u"SELECT", u"XSELECT A", 1, 2, 7},
        KeywordCase{"no_blank_before_is_no_match", u"FROM", u"FROM T", 1, 0, 0},
        KeywordCase{"line_feed_before", u"FROM", u"A\nFROM T", 1, 2, 6},
        // CR LF is matched at its LF: the LF patterns are tried first.
        KeywordCase{"crlf_matched_at_lf", u"FROM", u"A\r\nFROM T", 1, 3, 6},
        KeywordCase{"cr_before", u"FROM", u"A\rFROM T", 1, 2, 6},
        KeywordCase{"lf_without_blank_after", u"FROM", u"A\nFROM\nT", 1, 2, 5},
        KeywordCase{"cr_without_blank_after", u"FROM", u"A\rFROM\rT", 1, 2, 5},
        KeywordCase{"lf_without_blank_matches_longer_word", u"FROM", u"A\nFROMAGE", 1, 2, 5},
        KeywordCase{"tab_does_not_separate", u"FROM", u"A\tFROM\tT", 1, 0, 0},
        // The first pattern found wins, not the nearest match.
        KeywordCase{"first_pattern_wins", u"FROM", u"A\nFROM X FROM T", 1, 9, 6},
        KeywordCase{"offset_skips_earlier", u"FROM", u"A FROM B FROM C", 4, 9, 6},
        KeywordCase{"offset_past_end", u"FROM", u"A FROM B", 50, 0, 0},
        KeywordCase{"keyword_at_very_end", u"FROM", u"SELECT A FROM", 1, 0, 0},
        KeywordCase{"keyword_at_end_after_lf", u"FROM", u"SELECT A\nFROM", 1, 9, 5},
        KeywordCase{"two_word_keyword", u"GROUP BY", u"A GROUP BY B", 1, 2, 10},
        KeywordCase{"empty_text", u"FROM", u"", 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// A statement and the body GetClause must return for one clause, cut from the caller's text as
// written and not trimmed.
struct ClauseCase {
  const char* label;
  SqlClause clause;
  std::u16string sql;
  std::u16string body;
};

void PrintTo(const ClauseCase& c, std::ostream* os) { *os << c.label; }

class GetClauseTest : public ::testing::TestWithParam<ClauseCase> {};

TEST_P(GetClauseTest, CutsTheBodyFromTheCallersText) {
  const ClauseCase& c = GetParam();
  EXPECT_EQ(GetClause(c.clause, c.sql), c.body);
}

// kFull follows the usual clause order; kGroupBeforeHaving and kCrLf show which end keyword is
// tried first and what a CR LF break leaves in a body.
const std::u16string kFull =
    u"SELECT a, b FROM t WHERE x = 1 GROUP BY a HAVING COUNT(*) > 1 ORDER BY b";
const std::u16string kGroupBeforeHaving = u"SELECT a FROM t WHERE x GROUP BY a HAVING COUNT(*)>1";
const std::u16string kCrLf = u"SELECT a\r\nFROM t\r\nWHERE x\r\nORDER BY a";

// A body ends at the first end keyword found in a fixed trial order, not at the nearest one.
// Matching runs on upper-cased text, yet the body is cut from the original, so lower case,
// non-ASCII letters and an embedded NUL all come back unchanged. A CR LF break is matched at its
// LF, so the body keeps the CR.
INSTANTIATE_TEST_SUITE_P(
    Clauses, GetClauseTest,
    ::testing::Values(
        ClauseCase{"select_lower_case", SqlClause::Select, u"select a from t", u"a"},
        ClauseCase{"from_lower_case", SqlClause::From, u"select a from t", u"t"},
        ClauseCase{"full_select", SqlClause::Select, kFull, u"a, b"},
        ClauseCase{"full_from", SqlClause::From, kFull, u"t"},
        // In the usual order GROUP BY ... HAVING, WHERE still ends at HAVING
        // (tried first) and GROUP BY runs on to ORDER BY.
        ClauseCase{"full_where_runs_to_having", SqlClause::Where, kFull, u"x = 1 GROUP BY a"},
        ClauseCase{"full_group_by_runs_to_order_by", SqlClause::GroupBy, kFull,
                   u"a HAVING COUNT(*) > 1"},
        ClauseCase{"full_having", SqlClause::Having, kFull, u"COUNT(*) > 1"},
        ClauseCase{"full_order_by", SqlClause::OrderBy, kFull, u"b"},
        // HAVING is tried before GROUP BY, whichever comes first in the text.
        ClauseCase{"where_ends_at_having_first", SqlClause::Where, kGroupBeforeHaving,
                   u"x GROUP BY a"},
        ClauseCase{"group_by_runs_over_having", SqlClause::GroupBy, kGroupBeforeHaving,
                   u"a HAVING COUNT(*)>1"},
        ClauseCase{"having_after_group_by", SqlClause::Having, kGroupBeforeHaving, u"COUNT(*)>1"},
        ClauseCase{"subquery_first_from_and_where_win", SqlClause::From,
                   u"SELECT a FROM (SELECT b FROM t WHERE c) WHERE d", u"(SELECT b FROM t"},
        ClauseCase{"keyword_in_literal_counts", SqlClause::Where,
                   u"SELECT a FROM t WHERE s = ' FROM ' ORDER BY a", u"s = ' FROM '"},
        ClauseCase{"keyword_in_literal_ends_select", SqlClause::Select,
                   u"SELECT ' FROM ' AS x FROM t", u"'"},
        ClauseCase{"crlf_select_keeps_cr", SqlClause::Select, kCrLf, u"a\r"},
        ClauseCase{"crlf_from_keeps_cr", SqlClause::From, kCrLf, u"t\r"},
        ClauseCase{"crlf_where_keeps_cr", SqlClause::Where, kCrLf, u"x\r"},
        ClauseCase{"crlf_order_by", SqlClause::OrderBy, kCrLf, u"a"},
        ClauseCase{"body_untrimmed", SqlClause::From, u"SELECT a FROM   t   WHERE x", u"  t  "},
        ClauseCase{"absent_start_keyword", SqlClause::Where, u"SELECT a FROM t", u""},
        ClauseCase{"no_end_runs_to_text_end", SqlClause::Select, u"SELECT a, b", u"a, b"},
        ClauseCase{"keyword_at_very_end", SqlClause::Where, u"SELECT a FROM t WHERE ", u""},
        ClauseCase{"keyword_last_without_blank", SqlClause::Where, u"SELECT a FROM t\nWHERE", u""},
        ClauseCase{"empty_statement", SqlClause::Select, u"", u""},
        ClauseCase{"tab_does_not_separate", SqlClause::From, u"SELECT a\tFROM t", u""},
        ClauseCase{"nul_is_an_ordinary_character", SqlClause::From,
                   u"SELECT a FROM t\0u WHERE x"s, u"t\0u"s},
        ClauseCase{"non_ascii_keeps_positions", SqlClause::Where,
                   u"SELECT Tên FROM Bảng WHERE Số = 1", u"Số = 1"}),
    [](const auto& info) { return std::string(info.param.label); });

// A key name and the clause it selects, or nullopt when it must not match.
struct KeyCase {
  std::u16string key;
  std::optional<SqlClause> clause;
};

// Only the six keys written without blanks match, in any letter case. A spaced form, a leading
// blank, an empty key or an unrelated name gives nullopt.
TEST(ClauseForKey, MatchesTheSixKeysInAnyCaseOnly) {
  const KeyCase cases[] = {
      {u"SELECT", SqlClause::Select}, {u"from", SqlClause::From},
      {u"Where", SqlClause::Where},   {u"having", SqlClause::Having},
      {u"GroupBy", SqlClause::GroupBy}, {u"ORDERBY", SqlClause::OrderBy},
      {u"group by", std::nullopt},    {u"ORDER BY", std::nullopt},
      {u"", std::nullopt},            {u" FROM", std::nullopt},
      {u"TABLESOURCE", std::nullopt},
  };
  for (const KeyCase& c : cases) {
    // The key is narrowed char by char for the failure message, which reads correctly only for
    // ASCII keys like these.
    EXPECT_EQ(ClauseForKey(c.key), c.clause) << std::string(c.key.begin(), c.key.end());
  }
}

}  // namespace
}  // namespace tdl
