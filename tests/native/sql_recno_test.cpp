/*
 * Checks that RewriteRecNo replaces each RECNO() item of a select list with a constant column and
 * reports which items it replaced. It also checks that RewriteRecNoInSql does the same to the
 * select list inside a statement. Each parameterized case holds the input and the expected text
 * and positions. ExpectRewrite compares all three results against it, taking the expected count
 * from the number of positions.
 */
#include "sql/core/sql_recno.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tdl {
namespace {

struct RecNoCase {
  const char* label;
  std::u16string input;
  std::u16string text;
  // These are zero-based item indexes, where every comma starts a new item, even one inside a
  // call. For example, "f(a,b), RECNO()" splits into "f(a", "b)" and "RECNO()", so the marker is
  // item 2 and gets the alias RECNO_3 (index plus one).
  std::vector<std::int32_t> positions;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is printed as its
// label rather than as raw UTF-16 strings.
void PrintTo(const RecNoCase& c, std::ostream* os) { *os << c.label; }

void ExpectRewrite(const RecNoRewrite& rewrite, const RecNoCase& c) {
  EXPECT_EQ(rewrite.Text, c.text);
  EXPECT_EQ(rewrite.Positions, c.positions);
  // The count is expected to equal the number of positions, so an unchanged list must report zero.
  EXPECT_EQ(rewrite.Count, static_cast<std::int32_t>(c.positions.size()));
}

class RewriteRecNoTest : public ::testing::TestWithParam<RecNoCase> {};

TEST_P(RewriteRecNoTest, TurnsMarkersIntoConstantColumns) {
  ExpectRewrite(RewriteRecNo(GetParam().input), GetParam());
}

// The last argument names each generated test after its case label, so labels must be unique and
// usable as test names.
INSTANTIATE_TEST_SUITE_P(
    SelectLists, RewriteRecNoTest,
    ::testing::Values(
        // The item replaced includes the blank after its comma.
        RecNoCase{"plain_and_aliased", u"RECNO(), Name, RECNO() AS Stt",
                  u"0 AS RECNO_1, Name,0 AS  Stt", {0, 2}},
        // Commas inside calls cut items too.
        RecNoCase{"commas_inside_calls_count", u"f(a,b), RECNO()", u"f(a,b),0 AS RECNO_3", {2}},
        RecNoCase{"middle_item", u"a,RECNO(),b", u"a,0 AS RECNO_2,b", {1}},
        RecNoCase{"alias_copied_as_written", u"recno() as Số", u"0 AS  Số", {0}},
        RecNoCase{"quoted_marker", u"'RECNO()', x", u"0 AS RECNO_1, x", {0}},
        RecNoCase{"quoted_marker_lower_case", u"x, 'recno()' AS n", u"x,0 AS  n", {1}},
        RecNoCase{"list_trimmed", u"  RECNO()  ", u"0 AS RECNO_1", {0}},
        RecNoCase{"alias_then_plain", u"RECNO() AS n, RECNO()", u"0 AS  n,0 AS RECNO_2", {0, 1}},
        RecNoCase{"trailing_comma", u"RECNO(),", u"0 AS RECNO_1,", {0}},
        RecNoCase{"as_needs_blanks", u"RECNO() ASx", u"0 AS RECNO_1", {0}},
        RecNoCase{"as_at_very_end_is_trimmed_away", u"RECNO() AS ", u"0 AS RECNO_1", {0}},
        RecNoCase{"no_marker_unchanged", u" Name, Tuoi ", u" Name, Tuoi ", {}},
        RecNoCase{"marker_needs_parentheses", u"RECNO, x", u"RECNO, x", {}},
        RecNoCase{"blank_list_unchanged", u"   ", u"   ", {}},
        RecNoCase{"empty_list", u"", u"", {}}),
    [](const auto& info) { return std::string(info.param.label); });

class RewriteRecNoInSqlTest : public ::testing::TestWithParam<RecNoCase> {};

TEST_P(RewriteRecNoInSqlTest, RewritesTheSelectListInTheStatement) {
  ExpectRewrite(RewriteRecNoInSql(GetParam().input), GetParam());
}

// These cases expect one entry in positions even where two select lists are rewritten, as in
// every_occurrence.
INSTANTIATE_TEST_SUITE_P(
    Statements, RewriteRecNoInSqlTest,
    ::testing::Values(
        RecNoCase{"plain", u"SELECT RECNO(), Ten FROM [Sheet1$]",
                  u"SELECT 0 AS RECNO_1, Ten FROM [Sheet1$]", {0}},
        RecNoCase{"lower_case", u"select recno(), a from t", u"select 0 AS RECNO_1, a from t", {0}},
        RecNoCase{"blanks_around_list", u"SELECT  RECNO()  FROM t", u"SELECT 0 AS RECNO_1 FROM t",
                  {0}},
        RecNoCase{"crlf_loses_cr_with_the_list", u"SELECT RECNO()\r\nFROM t",
                  u"SELECT 0 AS RECNO_1\nFROM t", {0}},
        // Every occurrence of the select list is rewritten.
        RecNoCase{"every_occurrence", u"SELECT RECNO(), a FROM t UNION SELECT recno(), A FROM u",
                  u"SELECT 0 AS RECNO_1, a FROM t UNION SELECT 0 AS RECNO_1, a FROM u", {0}},
        RecNoCase{"no_marker", u"SELECT a FROM t", u"SELECT a FROM t", {}},
        RecNoCase{"no_select", u"RECNO() FROM t", u"RECNO() FROM t", {}},
        RecNoCase{"empty", u"", u"", {}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tdl
