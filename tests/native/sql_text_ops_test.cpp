// The substring search under the SQL text tools: long needles (a whole clause)
// are searched in linear time and must find exactly what a plain search finds.
#include "sql/core/sql_text_ops.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "sql/core/sql_join.h"

namespace tdl {
namespace {

// What FindFrom must give: the plain search, 1-based, 0 when absent.
std::size_t PlainFind(std::u16string_view needle, std::u16string_view text, std::size_t offset) {
  if (needle.empty()) return 0;
  const std::size_t from = offset < 1 ? 0 : offset - 1;
  if (from >= text.size()) return 0;
  const std::size_t hit = text.find(needle, from);
  return hit == std::u16string_view::npos ? 0 : hit + 1;
}

// Texts over two letters are full of partial matches, the hard case for a
// search that must not go back in the text.
TEST(SqlTextOps, LongNeedlesAreFoundWhereAPlainSearchFindsThem) {
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> letter(0, 1);
  std::uniform_int_distribution<std::size_t> length(33, 120);
  for (int round = 0; round < 400; ++round) {
    std::u16string text(2000, u'A');
    for (char16_t& c : text) c = letter(random) ? u'A' : u'B';
    std::u16string needle;
    if (round % 2 == 0) {
      const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 121)(random);
      needle = text.substr(at, length(random));
    } else {
      needle.assign(length(random), u'A');
      needle.back() = u'B';
    }
    for (const std::size_t offset : {0u, 1u, 500u, 1999u, 2500u}) {
      EXPECT_EQ(sqltext::FindFrom(needle, text, offset), PlainFind(needle, text, offset))
          << "round " << round << " offset " << offset;
    }
  }
}

TEST(SqlTextOps, ReplaceFirstWithALongPatternTakesTheFirstOccurrenceIgnoringCase) {
  const std::u16string clause(100, u'x');
  const std::u16string text = u"head " + clause + u" middle " + std::u16string(100, u'X') + u" tail";
  EXPECT_EQ(sqltext::ReplaceFirstIgnoreCase(text, clause, u"R"),
            u"head R middle " + std::u16string(100, u'X') + u" tail");
  EXPECT_EQ(sqltext::ReplaceAllIgnoreCase(text, clause, u"R"), u"head R middle R tail");
}

// A long chain of joins: every join after the first wraps what comes before.
TEST(SqlTextOps, ConvertJoinOfALongChain) {
  std::u16string sql = u"SELECT * FROM T0";
  std::u16string expected = u"T0";
  for (int i = 1; i <= 500; ++i) {
    const std::u16string join = (i % 2 ? u" INNER JOIN T" : u" LEFT JOIN T") + std::u16string(1, u'a' + i % 26) +
                                u" ON k" + std::u16string(1, u'a' + i % 26);
    sql += join;
    expected = i <= 1 ? expected + join : u"(" + expected + u")" + join;
  }
  EXPECT_EQ(ConvertJOIN(sql + u" WHERE x"), u"SELECT * FROM " + expected + u" WHERE x");
}

}  // namespace
}  // namespace tdl
