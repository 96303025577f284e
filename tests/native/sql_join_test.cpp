/*
 * Checks ConvertJOIN, which rewrites the table source of a SELECT so that a chain of joins is
 * nested in parentheses from the left: each earlier part is wrapped before the next join is added.
 * Each case gives a statement and the exact text expected back, covering letter case, blanks, line
 * breaks, empty input and a join text that also appears in a literal.
 */
#include "sql/core/sql_join.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tdl {
namespace {

struct JoinCase {
  const char* label;
  std::u16string sql;
  std::u16string expected;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.label; }

class ConvertJoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(ConvertJoinTest, ParenthesisesChainedJoins) {
  const JoinCase& c = GetParam();
  EXPECT_EQ(ConvertJOIN(c.sql), c.expected);
}

// Worked example: in A INNER JOIN B ON k1 LEFT JOIN C ON k2 the part before the second join
// becomes (A INNER JOIN B ON k1), and the last part is appended unwrapped, so n joins add n-1
// pairs of parentheses. Pieces are trimmed and rejoined with one blank, so outer blanks collapse
// even with a single join, while blanks inside a piece stay. No FROM, or a blank table source,
// returns the statement unchanged.
INSTANTIATE_TEST_SUITE_P(
    Statements, ConvertJoinTest,
    ::testing::Values(
        JoinCase{"two_joins", u"SELECT * FROM A INNER JOIN B ON k1 LEFT JOIN C ON k2 WHERE x",
                 u"SELECT * FROM (A INNER JOIN B ON k1) LEFT JOIN C ON k2 WHERE x"},
        JoinCase{"four_joins",
                 u"SELECT * FROM A INNER JOIN B ON k1 LEFT JOIN C ON k2 RIGHT JOIN D ON k3 "
                 u"INNER JOIN E ON k4",
                 u"SELECT * FROM (((A INNER JOIN B ON k1) LEFT JOIN C ON k2) RIGHT JOIN D ON k3) "
                 u"INNER JOIN E ON k4"},
        JoinCase{"full_join_and_lower_case",
                 u"select * from a inner join b on k1 full join c on k2 order by x",
                 u"select * from (a inner join b on k1) full join c on k2 order by x"},
        JoinCase{"already_parenthesised",
                 u"SELECT * FROM (A INNER JOIN B ON k1) LEFT JOIN C ON k2",
                 u"SELECT * FROM (A INNER JOIN B ON k1) LEFT JOIN C ON k2"},
        // A piece ending in ")" takes the next join without new parentheses,
        // even when the ")" closes a join condition.
        JoinCase{"piece_ending_in_paren",
                 u"SELECT * FROM A INNER JOIN B ON (k1) LEFT JOIN C ON k2 RIGHT JOIN D ON k3",
                 u"SELECT * FROM (A INNER JOIN B ON (k1) LEFT JOIN C ON k2) RIGHT JOIN D ON k3"},
        JoinCase{"single_join_unchanged", u"SELECT * FROM A INNER JOIN B ON k WHERE x",
                 u"SELECT * FROM A INNER JOIN B ON k WHERE x"},
        JoinCase{"single_join_trimmed", u"SELECT * FROM   A LEFT JOIN B ON k   WHERE x",
                 u"SELECT * FROM A LEFT JOIN B ON k WHERE x"},
        JoinCase{"no_join_trimmed", u"SELECT * FROM   T   ORDER BY a",
                 u"SELECT * FROM T ORDER BY a"},
        JoinCase{"no_join_unchanged", u"SELECT * FROM T", u"SELECT * FROM T"},
        JoinCase{"inner_blanks_kept",
                 u"SELECT * FROM A  INNER JOIN B ON k1   LEFT JOIN C ON k2",
                 u"SELECT * FROM (A  INNER JOIN B ON k1) LEFT JOIN C ON k2"},
        // Pieces are trimmed of line breaks too; the CR before WHERE goes.
        JoinCase{"crlf_lines", u"SELECT *\r\nFROM A\r\nINNER JOIN B ON k1\r\nLEFT JOIN C ON k2\r\nWHERE x",
                 u"SELECT *\r\nFROM (A\r\nINNER JOIN B ON k1) LEFT JOIN C ON k2\nWHERE x"},
        JoinCase{"no_table_source", u"SELECT 1", u"SELECT 1"},
        JoinCase{"blank_table_source", u"SELECT a FROM    WHERE x", u"SELECT a FROM    WHERE x"},
        JoinCase{"empty_statement", u"", u""},
        // The first occurrence of the table source text is replaced, wherever it is.
        JoinCase{"first_occurrence_replaced",
                 u"SELECT 'a inner join b on k left join c on k' FROM a INNER JOIN b ON k LEFT JOIN c ON k",
                 u"SELECT '(a INNER JOIN b ON k) LEFT JOIN c ON k' FROM a INNER JOIN b ON k LEFT JOIN c ON k"},
        JoinCase{"join_keyword_at_very_end", u"SELECT * FROM A INNER JOIN",
                 u"SELECT * FROM A INNER JOIN"},
        JoinCase{"join_keywords_back_to_back", u"SELECT * FROM LEFT JOININNER JOIN",
                 u"SELECT * FROM (LEFT JOIN) INNER JOIN"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tdl
