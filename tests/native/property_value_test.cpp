/*
 * Checks GetPropertyValue, which finds a key in "KEY=value;" text and returns the trimmed value,
 * or empty text when no usable pair is found.
 */
#include "sql/core/property_value.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tdl {
namespace {

// One row: the text searched, the key asked for and the expected value.
struct PropertyCase {
  const char* label;
  std::u16string text;
  std::u16string key;
  std::u16string value;
};

void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.label; }

class GetPropertyValueTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(GetPropertyValueTest, GivesTheTrimmedValueOfTheFirstClosedPair) {
  const PropertyCase& c = GetParam();
  EXPECT_EQ(GetPropertyValue(c.text, c.key), c.value);
}

// The search is case-sensitive and takes the first place the key text appears, even inside a
// longer word. So FILEX=1; gives 1 for FILE, while PROFILE;FILE=a; gives empty because the match
// in PROFILE has no '=' before the next ';'. The value runs from the first '=' to the next ';',
// keeping later equals signs and NULs. A pair without a closing ';' is not found, and an empty key
// gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Pairs, GetPropertyValueTest,
    ::testing::Values(
        PropertyCase{"simple", u"DBKEY=abc;", u"DBKEY", u"abc"},
        PropertyCase{"letter_case_of_key_counts", u"DBKEY=abc;", u"dbkey", u""},
        PropertyCase{"unclosed_pair_is_not_found", u"DBKEY=abc", u"DBKEY", u""},
        PropertyCase{"second_pair", u"A=1;FILE=C:\\x.xls;", u"FILE", u"C:\\x.xls"},
        PropertyCase{"value_trimmed", u"FILE=  C:\\x.xls \t;", u"FILE", u"C:\\x.xls"},
        PropertyCase{"key_inside_longer_word", u"FILEX=1;", u"FILE", u"1"},
        PropertyCase{"first_occurrence_wins", u"PROFILE;FILE=a;", u"FILE", u""},
        PropertyCase{"no_equals_sign", u"DBKEY;", u"DBKEY", u""},
        PropertyCase{"nothing_after_equals", u"DBKEY=;", u"DBKEY", u""},
        PropertyCase{"only_blanks_after_equals", u"DBKEY=  ;", u"DBKEY", u""},
        PropertyCase{"value_keeps_later_equals", u"ODBC=DSN=x;", u"ODBC", u"DSN=x"},
        PropertyCase{"semicolon_before_key_ignored", u";;K=v;", u"K", u"v"},
        PropertyCase{"key_without_value_then_pair", u"K ;K=v;", u"K", u""},
        PropertyCase{"empty_key", u"=v;", u"", u""},
        PropertyCase{"empty_text", u"", u"K", u""},
        PropertyCase{"nul_is_ordinary", std::u16string(u"K=a\0b;", 6), u"K", std::u16string(u"a\0b", 3)}));

}  // namespace
}  // namespace tdl
