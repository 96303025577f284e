#include "sql/core/separated_items.h"

#include <gtest/gtest.h>

namespace {

using tdl::SeparatorClosedItems;
using Items = std::vector<std::u16string>;

struct Case {
  std::u16string text;
  std::u16string separator;
  Items expected;
};

TEST(SeparatorClosedItems, Table) {
  const Case cases[] = {
      {u"a;b;c;", u";", {u"a", u"b", u"c"}},
      {u"a;b;c", u";", {u"a", u"b"}},  // the last piece has no closing separator
      {u"a;;b;", u";", {u"a", u"b"}},  // empty items are passed over
      {u";a;", u";", {u"a"}},
      {u";;;", u";", {}},
      {u"", u";", {}},
      {u"abc", u";", {}},
      {u"x, y, ", u", ", {u"x", u"y"}},
      {u"x; y;", u";", {u"x", u" y"}},  // untrimmed
      {u"aXbxc", u"x", {u"aXb"}},       // letter case counts
      {u"a;b;", u"", {}},               // an empty separator is never found
      {u"aaa", u"aa", {}},              // the search goes on after the separator: "aa" then "a"
      {u"baaab", u"aa", {u"b"}},
      {u"ti\u1ebfng;vi\u1ec7t;", u";", {u"ti\u1ebfng", u"vi\u1ec7t"}},
      {std::u16string(u"a\0b;", 4), u";", {std::u16string(u"a\0b", 3)}},  // embedded NULs are text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeparatorClosedItems(c.text, c.separator), c.expected);
  }
}

TEST(SeparatorClosedItems, LongSeparatorLongerThanText) {
  EXPECT_TRUE(SeparatorClosedItems(u";", u";;").empty());
}

}  // namespace
