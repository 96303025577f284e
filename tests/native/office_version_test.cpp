/*
 * Checks OfficeMajorVersion, which reads the digits before an optional single dot followed by
 * digits and gives no value for any other shape.
 */
#include "windows/core/office_version.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace tdl {
namespace {

TEST(OfficeMajorVersion, IsTheIntegerPartOfTheVersionText) {
  struct Case {
    std::u16string_view text;
    std::optional<int> major;
  };
  // Leading zeros are allowed ("012.5" gives 12), 999999999 is accepted and 1000000000 is refused.
  // Blanks, signs, a comma, a second dot, or a dot without digits on both sides give nullopt.
  const Case cases[] = {{u"9.0", 9},
                        {u"10.0", 10},
                        {u"11.0", 11},
                        {u"12.0", 12},
                        {u"16.0", 16},
                        {u"16", 16},
                        {u"012.5", 12},
                        {u"999999999", 999999999},
                        {u"", std::nullopt},
                        {u".0", std::nullopt},
                        {u"12.", std::nullopt},
                        {u"12.0.1", std::nullopt},
                        {u" 12.0", std::nullopt},
                        {u"-12", std::nullopt},
                        {u"12,0", std::nullopt},
                        {u"Excel", std::nullopt},
                        {u"1000000000", std::nullopt}};
  for (const Case& c : cases) {
    // The UTF-16 text is narrowed unit by unit only to label a failure; every case is ASCII.
    EXPECT_EQ(OfficeMajorVersion(c.text), c.major) << std::string(c.text.begin(), c.text.end());
  }
}

}  // namespace
}  // namespace tdl
