#include "sql/core/char_list.h"

#include <gtest/gtest.h>

namespace tdl {
namespace {

TEST(GetCharList, SemicolonWhenAnySettingCallsForIt) {
  const struct {
    char16_t list, decimal, thousands;
    std::int16_t expected;
  } cases[] = {
      {u',', u'.', u',', 44},  // English defaults
      {u';', u'.', u',', 59},  // list separator alone
      {u',', u',', u' ', 59},  // comma decimal separator with a comma list separator
      {u',', u'.', u'.', 59},  // full-stop thousands separator alone
      {u';', u',', u'.', 59},  // Vietnamese defaults
      {u'|', u'.', u' ', 44},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetCharList(c.list, c.decimal, c.thousands), c.expected)
        << char(c.list) << char(c.decimal) << char(c.thousands);
  }
}

}  // namespace
}  // namespace tdl
