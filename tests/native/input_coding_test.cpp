/*
 * Checks text helpers for dialogs. ConvertInputText turns VNI or TCVN3 text back into Unicode and
 * returns text in any other coding unchanged. FormatCount fills a %d count placeholder.
 * MissingButtonMessage builds a TCVN3 message naming a button's caption.
 */
#include "windows/core/input_coding.h"

#include <gtest/gtest.h>

#include <string>

#include "vietnamese/core/conversions.h"

namespace tdl {
namespace {

TEST(ConvertInputText, ConvertsVniAndTcvn3AndLeavesOtherCodingsAlone) {
  // The ASSERT_NE lines prove each conversion really changed the text, so a ConvertInputText that
  // passed text through could not satisfy the equalities below.
  const std::u16string unicode = u"Xin chào Việt Nam";
  const std::u16string tcvn3 = UnicodeToTcvn3Text(unicode);
  const std::u16string vni = UnicodeToVniText(unicode);
  ASSERT_NE(tcvn3, unicode);
  ASSERT_NE(vni, unicode);
  EXPECT_EQ(ConvertInputText(vni, strVNI), unicode);
  EXPECT_EQ(ConvertInputText(tcvn3, strTCVN3), unicode);
  // strUNICODE and unknown coding numbers alike leave the text as given, so TCVN3 text comes back
  // still encoded.
  for (int coding : {int{strUNICODE}, 0, 4, -1, 255}) {
    EXPECT_EQ(ConvertInputText(tcvn3, coding), tcvn3) << coding;
  }
  EXPECT_EQ(ConvertInputText(u"", strTCVN3), u"");
}

TEST(CountPlaceholder, IsFoundAndFilledEverywhere) {
  // Only %d written together counts as the placeholder; "100% d" with a blank and a lone % do not.
  EXPECT_TRUE(HasCountPlaceholder(u"Còn %d giây"));
  EXPECT_FALSE(HasCountPlaceholder(u"100% d"));
  EXPECT_FALSE(HasCountPlaceholder(u"%"));
  struct Case {
    std::u16string_view text;
    long count;
    std::u16string_view formatted;
  };
  // Every %d takes the same count ("%d/%d" with 12 gives "12/12"), %% becomes one %, -2147483648
  // prints in full, and any other % sequence stays literal.
  const Case cases[] = {{u"Còn %d giây", 9, u"Còn 9 giây"},
                        {u"%d", 0, u"0"},
                        {u"%d/%d", 12, u"12/12"},
                        {u"%d", -1, u"-1"},
                        {u"%d", -2147483647L - 1, u"-2147483648"},
                        {u"100%% %d", 3, u"100% 3"},
                        {u"%s stays, so does %", 5, u"%s stays, so does %"},
                        {u"no count", 7, u"no count"}};
  for (const Case& c : cases) EXPECT_EQ(FormatCount(c.text, c.count), c.formatted);
}

// Ids 4, 10 and 13 give English captions with their & removed. Ids outside the known set, whether
// zero, negative or large, get the generic wording ending in "nút bấm?".
TEST(MissingButtonMessage, NamesTheEnglishCaptionWithoutItsAccelerator) {
  EXPECT_EQ(Tcvn3ToUnicodeText(MissingButtonMessage(4)), u"MsgBox Không tìm được nút [Retry]?");
  EXPECT_EQ(Tcvn3ToUnicodeText(MissingButtonMessage(10)), u"MsgBox Không tìm được nút [Try Again]?");
  EXPECT_EQ(Tcvn3ToUnicodeText(MissingButtonMessage(13)), u"MsgBox Không tìm được nút [NoToAll]?");
  for (int id : {0, 14, 4904, -3}) {
    EXPECT_EQ(Tcvn3ToUnicodeText(MissingButtonMessage(id)), u"MsgBox Không tìm được nút bấm?") << id;
  }
  // Each & is dropped, doubled ones too, so "&a&&b" gives "ab".
  EXPECT_EQ(WithoutAccelerators(u"&a&&b"), u"ab");
}

}  // namespace
}  // namespace tdl
