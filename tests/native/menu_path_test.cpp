/*
 * Checks that menu paths are normalised into backslash-separated captions and split back into
 * them.
 */
#include "windows/core/menu_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tdl {
namespace {

TEST(NormalMenuPath, DropsAmpersandsTrimsSegmentsAndEndsInABackslash) {
  struct Case {
    std::u16string_view path;
    std::u16string_view normal;
  };
  // Each segment loses its & markers and outer blanks but keeps inner blanks. One trailing
  // backslash always closes the result, so empty text gives a lone backslash and "MyTools\" is not
  // doubled.
  const Case cases[] = {{u"Worksheet Menu Bar\\&File", u"Worksheet Menu Bar\\File\\"},
                        {u"  MyTools \\ &Report\\By month ", u"MyTools\\Report\\By month\\"},
                        {u"MyTools\\", u"MyTools\\"},
                        {u"A&&B", u"AB\\"},
                        {u"", u"\\"}};
  for (const Case& c : cases) EXPECT_EQ(NormalMenuPath(c.path), c.normal);
}

TEST(MenuPathSegments, AreTheCaptionsInOrder) {
  EXPECT_EQ(MenuPathSegments(u"Worksheet Menu Bar\\Tools\\"),
            (std::vector<std::u16string>{u"Worksheet Menu Bar", u"Tools"}));
  EXPECT_EQ(MenuPathSegments(u"MyTools\\"), (std::vector<std::u16string>{u"MyTools"}));
  // A lone backslash still yields one segment, not zero.
  EXPECT_EQ(MenuPathSegments(u"\\").size(), 1u);
}

}  // namespace
}  // namespace tdl
