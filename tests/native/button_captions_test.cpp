/*
 * Checks the two default caption tables and the ButtonCaptions list kept for dialog buttons.
 * English defaults are compared as stored. Vietnamese defaults are stored as TCVN3 and converted
 * to Unicode first. Each fixture test starts from a fresh ButtonCaptions with no list. Indexes run
 * from 1, and a read outside the list, or before it exists, answers "Loi". The tests follow how
 * EnsureList, SetCaption, SetFirstTwelve and SetAll create or resize the list, and how Save and
 * Restore keep a single copy.
 */
#include "windows/core/button_captions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "vietnamese/core/conversions.h"

namespace tdl {
namespace {

// Vietnamese defaults come back as TCVN3 code units, so each Unicode expectation is compared after
// this conversion.
std::u16string Unicode(std::u16string_view tcvn3) { return Tcvn3ToUnicodeText(tcvn3); }

TEST(ButtonCaptionTables, HoldTheEnglishAndVietnameseDefaultsByButtonId) {
  struct Case {
    int id;
    std::u16string_view english;
    std::u16string_view vietnamese;
  };
  // The first eleven are the Windows dialog button ids; YesToAll and NoToAll carry the tables to
  // 13 entries, which is why id 14 below has no caption.
  const Case cases[] = {{ID_OK, u"OK", u"&Chấp nhận"},          {ID_CANCEL, u"Cancel", u"&Hủy bỏ"},
                        {ID_ABORT, u"&Abort", u"Bỏ &dở"},        {ID_RETRY, u"&Retry", u"&Làm lại"},
                        {ID_IGNORE, u"&Ignore", u"&Bỏ qua"},     {ID_YES, u"&Yes", u"Đồ&ng ý"},
                        {ID_NO, u"&No", u"&Không"},              {ID_CLOSE, u"Close", u"Đóng"},
                        {ID_HELP, u"Help", u"Trợ giú&p"},        {ID_TRYAGAIN, u"&Try Again", u"&Thử lại"},
                        {ID_CONTINUE, u"&Continue", u"&Tiếp tục"}, {YesToAll, u"YesToAll", u"Đồng ý tất"},
                        {NoToAll, u"NoToAll", u"Bỏ tất cả"}};
  for (const Case& c : cases) {
    EXPECT_EQ(EnglishButtonCaption(c.id), c.english) << c.id;
    EXPECT_EQ(Unicode(VietnameseButtonCaption(c.id)), c.vietnamese) << c.id;
  }
  for (int id : {0, 14, -1, 65535}) {
    EXPECT_TRUE(EnglishButtonCaption(id).empty()) << id;
    EXPECT_TRUE(VietnameseButtonCaption(id).empty()) << id;
  }
  // A lone Cancel button gets its own Vietnamese caption, with the accelerator on a different
  // letter from the ID_CLOSE default.
  EXPECT_EQ(Unicode(CloseCaptionForLoneCancel()), u"Đó&ng");
}

TEST(ButtonCaptionTables, KeepTheVietnameseDefaultsInTcvn3) {
  // Stored as TCVN3 bytes: every unit below 256 and at least one outside ASCII.
  const std::u16string_view ok = VietnameseButtonCaption(ID_OK);
  // Every unit must fit a byte, and the inequality below shows the conversion changed something,
  // so the text is not plain ASCII.
  for (char16_t unit : ok) EXPECT_LT(unit, 256);
  EXPECT_NE(ok, Unicode(ok));
}

class ButtonCaptionsTest : public ::testing::Test {
 protected:
  std::u16string At(long index) const { return captions.Caption(index, false); }
  ButtonCaptions captions;
};

TEST_F(ButtonCaptionsTest, StartsAbsentAndAnswersLoiUntilCreated) {
  EXPECT_FALSE(captions.List().has_value());
  EXPECT_EQ(At(1), u"Loi");
  EXPECT_EQ(captions.Caption(1, true), u"Loi");
  // EnsureList creates the list filled with the 13 Vietnamese defaults.
  captions.EnsureList();
  ASSERT_TRUE(captions.List().has_value());
  EXPECT_EQ(captions.List()->size(), 13u);
  EXPECT_EQ(At(13), VietnameseButtonCaption(13));
  // With true the answer is the English default for the index, though the list holds the
  // Vietnamese ones.
  EXPECT_EQ(captions.Caption(13, true), u"NoToAll");
  for (long index : {0L, 14L, -1L}) EXPECT_EQ(At(index), u"Loi") << index;
}

TEST_F(ButtonCaptionsTest, DefaultsReplaceAnExistingListOnlyWhenForced) {
  // SetCaption on an absent list first creates it with the Vietnamese defaults, so the unforced
  // load that follows finds a list and keeps it.
  captions.SetCaption(1, u"Mine");
  captions.LoadDefaults(true, false);
  EXPECT_EQ(At(1), u"Mine");
  // Forcing replaces the whole list; the first argument picks English (true) or Vietnamese
  // (false).
  captions.LoadDefaults(true, true);
  EXPECT_EQ(At(1), u"OK");
  EXPECT_EQ(At(9), u"Help");
  captions.LoadDefaults(false, true);
  EXPECT_EQ(At(1), VietnameseButtonCaption(1));
}

TEST_F(ButtonCaptionsTest, AbsentListTakesTheEnglishDefaultsWithoutForce) {
  // With no list, even an unforced load creates one; index 6 is ID_YES.
  captions.LoadDefaults(true, false);
  EXPECT_EQ(At(6), u"&Yes");
}

TEST_F(ButtonCaptionsTest, SetCaptionCreatesTheListAndIgnoresIndexesOutside) {
  // Index 14 is ignored, but the call still creates the 13-entry list.
  captions.SetCaption(14, u"x");
  ASSERT_TRUE(captions.List().has_value());
  EXPECT_EQ(captions.List()->size(), 13u);
  captions.SetCaption(0, u"x");
  captions.SetCaption(13, u"Last");
  captions.SetCaption(2, u"");
  EXPECT_EQ(At(13), u"Last");
  EXPECT_EQ(At(2), u"");
  EXPECT_EQ(At(1), VietnameseButtonCaption(1));
}

TEST_F(ButtonCaptionsTest, FirstTwelveKeepEarlierCaptionsForEmptyTextsAndLeaveThe13thAlone) {
  captions.SetCaption(6, u"Six");
  captions.SetCaption(13, u"Thirteen");
  std::array<std::u16string, 12> texts;
  // Ta to Tl go to indexes 1 to 12; clearing texts[5] leaves index 6 with its earlier caption.
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = u"T" + std::u16string(1, static_cast<char16_t>(u'a' + i));
  texts[5].clear();
  captions.SetFirstTwelve(texts);
  EXPECT_EQ(At(1), u"Ta");
  EXPECT_EQ(At(6), u"Six");
  EXPECT_EQ(At(12), u"Tl");
  EXPECT_EQ(At(13), u"Thirteen");
}

TEST_F(ButtonCaptionsTest, FirstTwelveGrowAShortListToTwelve) {
  captions.SetAll({u"A", u"B"});
  std::array<std::u16string, 12> texts;
  texts[11] = u"Twelve";
  // The 2-entry list grows to 12, not 13. Index 1 keeps A for its empty text, and index 3, with no
  // earlier caption, stays empty.
  captions.SetFirstTwelve(texts);
  ASSERT_EQ(captions.List()->size(), 12u);
  EXPECT_EQ(At(1), u"A");
  EXPECT_EQ(At(3), u"");
  EXPECT_EQ(At(12), u"Twelve");
}

TEST_F(ButtonCaptionsTest, SetAllResizesAndFillsEmptyEntriesWithTheirDefault) {
  std::vector<std::u16string> texts(15);
  texts[0] = u"One";
  texts[14] = u"Fifteen";
  // SetAll returns the size minus 1: 15 texts give 14, one text gives 0, none gives -1.
  EXPECT_EQ(captions.SetAll(texts), 14);
  ASSERT_EQ(captions.List()->size(), 15u);
  EXPECT_EQ(At(1), u"One");
  // Empty entries at indexes 2 to 13 take their Vietnamese default; index 14 has no default and
  // stays empty.
  EXPECT_EQ(At(2), VietnameseButtonCaption(2));
  EXPECT_EQ(At(13), VietnameseButtonCaption(13));
  EXPECT_EQ(At(14), u"");
  EXPECT_EQ(At(15), u"Fifteen");
  // The English table stops at 13, so index 15 answers Loi there even though the list holds it.
  EXPECT_EQ(captions.Caption(15, true), u"Loi");

  EXPECT_EQ(captions.SetAll({u"Only"}), 0);
  EXPECT_EQ(captions.List()->size(), 1u);
  EXPECT_EQ(At(2), u"Loi");
  EXPECT_EQ(captions.SetAll({}), -1);
  EXPECT_EQ(At(1), u"Loi");
}

TEST_F(ButtonCaptionsTest, SaveDefaultsRestoreGivesTheListBackOnce) {
  captions.SetCaption(3, u"Three");
  // The first Restore puts the copy back and drops it, so a second Restore changes nothing.
  captions.Save();
  captions.LoadDefaults(true, true);
  EXPECT_EQ(At(3), u"&Abort");
  captions.Restore();
  EXPECT_EQ(At(3), u"Three");
  captions.SetCaption(3, u"Changed");
  captions.Restore();  // the copy is gone
  EXPECT_EQ(At(3), u"Changed");
}

TEST_F(ButtonCaptionsTest, SaveWithoutAListKeepsNothing) {
  // With no list Save keeps nothing, and Restore leaves the list absent instead of creating one.
  captions.Save();
  captions.Restore();
  EXPECT_FALSE(captions.List().has_value());
}

}  // namespace
}  // namespace tdl
