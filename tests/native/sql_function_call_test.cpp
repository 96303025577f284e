/*
 * Checks the helpers for pseudo-function calls inside SQL text. LocateFunctionCall finds a named
 * call and its balanced parentheses. PropertyToArray splits an argument list while keeping nested
 * calls whole. GetFuncFromStr combines the two to fill a FuncParams record. Problems are also
 * reported through SqlMessageSink, so each test passes a RecordingSink and checks the status
 * together with the messages shown, whose TCVN3 text is converted back to Unicode before
 * comparison.
 */
#include "sql/core/sql_function_call.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <string>
#include <vector>

#include "vietnamese/core/conversions.h"

namespace tdl {
namespace {

using namespace std::string_literals;
using Items = std::vector<std::u16string>;

struct ShownMessage {
  std::u16string caption;
  std::u16string tcvn3Text;
};

// Stores every Show call in order so a test can count the messages and inspect caption and text
// afterwards.
class RecordingSink : public SqlMessageSink {
 public:
  void Show(std::u16string_view caption, std::u16string_view tcvn3Text) override {
    shown.push_back({std::u16string(caption), std::u16string(tcvn3Text)});
  }
  std::vector<ShownMessage> shown;
};

// Expected message texts in Unicode. The first goes with an unclosed call, the second with a VTC
// call lacking its third argument.
const std::u16string kNoClosingParen = u"Không có ngoặc đóng \")\" của hàm.";
const std::u16string kMissingArgument = u"Thiếu tham số trong hàm ValuesToColumns (VTC).";

// ---------------------------------------------------------------- locator

struct LocateCase {
  const char* label;
  std::u16string funcName;
  std::u16string text;
  std::size_t from;
  // Status is 0 when found, -1 when no call is found and -3 when the call has no closing
  // parenthesis. NamePos, OpenParen and CloseParen are 1-based and stay 0 where the search did not
  // reach them.
  std::int32_t status;
  std::size_t namePos;
  std::size_t openParen;
  std::size_t closeParen;
  std::u16string callText;
};

void PrintTo(const LocateCase& c, std::ostream* os) { *os << c.label; }

class LocateFunctionCallTest : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateFunctionCallTest, FindsNameParenthesesAndCallText) {
  const LocateCase& c = GetParam();
  RecordingSink sink;
  const FunctionCallLocation call = LocateFunctionCall(c.funcName, c.text, c.from, sink);
  EXPECT_EQ(call.Status, c.status);
  EXPECT_EQ(call.NamePos, c.namePos);
  EXPECT_EQ(call.OpenParen, c.openParen);
  EXPECT_EQ(call.CloseParen, c.closeParen);
  EXPECT_EQ(call.CallText, c.callText);
  // Only an unclosed call shows a message, captioned with the name as passed plus a question mark;
  // not found stays silent.
  if (c.status == kFuncCallUnclosed) {
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].caption, c.funcName + u"?");
    EXPECT_EQ(Tcvn3ToUnicodeText(sink.shown[0].tcvn3Text), kNoClosingParen);
  } else {
    EXPECT_TRUE(sink.shown.empty());
  }
}

// Worked example: in "SELECT RANGE(A1) FROM t" the name starts at 8, "(" is at 13 and its matching
// ")" at 16, giving CallText "RANGE(A1)". Single quotes around the call, even across blanks, join
// CallText while NamePos still points at the name. "(" must follow the name at once, and a NUL
// ends the scan as the end of text would.
INSTANTIATE_TEST_SUITE_P(
    Calls, LocateFunctionCallTest,
    ::testing::Values(
        LocateCase{"plain", u"RANGE", u"SELECT RANGE(A1) FROM t", 1, 0, 8, 13, 16, u"RANGE(A1)"},
        LocateCase{"any_case_keeps_callers_text", u"Range", u"where x=range(a1)", 1, 0, 9, 14, 17,
                   u"range(a1)"},
        LocateCase{"single_quotes_taken_along", u"RANGE", u"x = 'RANGE(A1)' AND", 1, 0, 6, 11, 14,
                   u"'RANGE(A1)'"},
        LocateCase{"quotes_across_blanks", u"RANGE", u"x = '  RANGE(A1)  ' AND", 1, 0, 8, 13, 16,
                   u"'  RANGE(A1)  '"},
        LocateCase{"quote_before_only", u"RANGE", u"'RANGE(A1) x", 1, 0, 2, 7, 10, u"'RANGE(A1)"},
        LocateCase{"nested_parentheses", u"VTC", u"VTC(f(a,b), (c)) + 1", 1, 0, 1, 4, 16,
                   u"VTC(f(a,b), (c))"},
        // Quotes are not considered: a ")" inside a literal closes the call.
        LocateCase{"paren_inside_literal", u"RANGE", u"RANGE(')') x", 1, 0, 1, 6, 8, u"RANGE(')'"},
        LocateCase{"name_inside_longer_name", u"RANGE", u"XRANGE(A1)", 1, 0, 2, 7, 10, u"RANGE(A1)"},
        LocateCase{"from_skips_earlier_call", u"RANGE", u"RANGE(A1), RANGE(B2)", 3, 0, 12, 17, 20,
                   u"RANGE(B2)"},
        LocateCase{"call_at_very_end", u"VTC", u"x VTC()", 1, 0, 3, 6, 7, u"VTC()"},
        LocateCase{"blank_before_paren", u"RANGE", u"RANGE (A1:B2)", 1, -1, 0, 0, 0, u""},
        LocateCase{"absent", u"RANGE", u"SELECT a FROM t", 1, -1, 0, 0, 0, u""},
        LocateCase{"empty_text", u"RANGE", u"", 1, -1, 0, 0, 0, u""},
        LocateCase{"from_past_end", u"RANGE", u"RANGE(A1)", 20, -1, 0, 0, 0, u""},
        LocateCase{"unclosed", u"Range", u"x RANGE(A1", 1, -3, 3, 8, 0, u""},
        LocateCase{"unclosed_nested", u"VTC", u"VTC(a, f(b)", 1, -3, 1, 4, 0, u""},
        LocateCase{"nul_stops_the_scan", u"RANGE", u"RANGE(A1\0)"s, 1, -3, 1, 6, 0, u""},
        LocateCase{"name_then_paren_at_end", u"RANGE", u"RANGE(", 1, -3, 1, 6, 0, u""}),
    [](const auto& info) { return std::string(info.param.label); });

// ------------------------------------------------------- PropertyToArray

struct SplitCase {
  // One list, its separator and the function whose calls stay whole, with the items and message
  // count expected.
  const char* label;
  std::u16string list;
  std::u16string separator;
  std::u16string funcName;
  Items items;
  std::size_t messages;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }

class PropertyToArrayTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PropertyToArrayTest, SplitsIntoTrimmedItems) {
  const SplitCase& c = GetParam();
  RecordingSink sink;
  EXPECT_EQ(PropertyToArray(c.list, c.separator, c.funcName, sink), c.items);
  EXPECT_EQ(sink.shown.size(), c.messages);
}

// Items are trimmed and empty items are kept. A trailing separator adds no item, an empty list
// gives one empty item and an empty separator gives none. An item holding a call of funcName
// becomes the whole call text, and splitting resumes after the closing parenthesis, dropping text
// before the next separator. A mention without a call, or an unclosed call, makes its item the
// last.
INSTANTIATE_TEST_SUITE_P(
    Lists, PropertyToArrayTest,
    ::testing::Values(
        SplitCase{"trimmed", u"a, b ,c", u",", u"", {u"a", u"b", u"c"}, 0},
        SplitCase{"empty_item_kept", u"a,,b", u",", u"", {u"a", u"", u"b"}, 0},
        SplitCase{"ends_with_separator", u"a,b,", u",", u"", {u"a", u"b"}, 0},
        SplitCase{"empty_list", u"", u",", u"", {u""}, 0},
        SplitCase{"empty_separator", u"a,b", u"", u"", {}, 0},
        SplitCase{"nested_call_keeps_inner_separators", u"VTC(a,b), c", u",", u"VTC",
                  {u"VTC(a,b)", u"c"}, 0},
        SplitCase{"name_in_any_case", u"x, vtc(a,b),c", u",", u"VTC", {u"x", u"vtc(a,b)", u"c"}, 0},
        SplitCase{"text_after_call_dropped", u"VTC(a,b) x, c", u",", u"VTC", {u"VTC(a,b)", u"c"}, 0},
        SplitCase{"quoted_call", u"'VTC(a,b)' , c", u",", u"VTC", {u"'VTC(a,b)'", u"c"}, 0},
        SplitCase{"mention_without_call_ends_list", u"VTC x, c, d", u",", u"VTC", {u"VTC x"}, 0},
        SplitCase{"unclosed_call_ends_list", u"a, VTC(b, c", u",", u"VTC", {u"a", u"VTC(b"}, 1},
        // The call is searched from the item's start, so a mention without a
        // call reaches the next call and the items in between are lost.
        SplitCase{"mention_reaches_later_call", u"VTC, b, VTC(c)", u",", u"VTC", {u"VTC(c)"}, 0},
        SplitCase{"multi_character_separator", u"a||b||c", u"||", u"", {u"a", u"b", u"c"}, 0},
        SplitCase{"comma_blank_separator", u"x, y, z", u", ", u"", {u"x", u"y", u"z"}, 0},
        SplitCase{"nul_inside_item", u"a\0b,c"s, u",", u"", {u"a\0b"s, u"c"}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// -------------------------------------------------------- GetFuncFromStr

struct FuncCase {
  // Expected FuncParams after one call: status, upper-cased name, trimmed arguments, count, call
  // text as written, date pattern and 1-based name position.
  const char* label;
  std::u16string funcName;
  std::u16string text;
  std::int32_t status;
  std::u16string name;
  Items args;
  std::uint8_t argCount;
  std::u16string callText;
  std::u16string dateFormat;
  std::int32_t namePos;
};

void PrintTo(const FuncCase& c, std::ostream* os) { *os << c.label; }

class GetFuncFromStrTest : public ::testing::TestWithParam<FuncCase> {};

TEST_P(GetFuncFromStrTest, FillsTheRecord) {
  const FuncCase& c = GetParam();
  RecordingSink sink;
  FuncParams params;
  EXPECT_EQ(GetFuncFromStr(c.funcName, c.text, params, sink), c.status);
  EXPECT_EQ(params.Name, c.name);
  EXPECT_EQ(params.Args, c.args);
  EXPECT_EQ(params.ArgCount, c.argCount);
  EXPECT_EQ(params.CallText, c.callText);
  EXPECT_EQ(params.DateFormat, c.dateFormat);
  EXPECT_EQ(params.NamePos, c.namePos);
}

// Worked example: in "WHERE A=range(B2, N ) AND" the name starts at 9, the call text keeps the
// caller's case and blanks, and the arguments trim to B2 and N. A VTC fourth argument also becomes
// DateFormat without its # marks, and empty parentheses give one empty argument. On failure Name
// is still set unless the text is empty, and NamePos only for an unclosed call.
INSTANTIATE_TEST_SUITE_P(
    Calls, GetFuncFromStrTest,
    ::testing::Values(
        FuncCase{"range_with_type", u"Range", u"WHERE A=range(B2, N ) AND", 0, u"RANGE", {u"B2", u"N"}, 2,
                 u"range(B2, N )", u"", 9},
        FuncCase{"vtc_quoted_with_pattern", u"VTC", u"SELECT 'VTC(f, g, h, #dd/mm/yy#)' FROM t", 0, u"VTC",
                 {u"f", u"g", u"h", u"dd/mm/yy"}, 4, u"'VTC(f, g, h, #dd/mm/yy#)'", u"dd/mm/yy", 9},
        // The fourth argument loses its quotes in Args too, but is trimmed
        // only in DateFormat.
        FuncCase{"vtc_pattern_cleaned", u"VTC", u"VTC(a,b,c,' # dd/mm # ')", 0, u"VTC",
                 {u"a", u"b", u"c", u"  dd/mm  "}, 4, u"VTC(a,b,c,' # dd/mm # ')", u"dd/mm", 1},
        FuncCase{"values_to_columns", u"ValuesToColumns", u"x, VALUESTOCOLUMNS(a,SUM,v) FROM t", 0, u"VALUESTOCOLUMNS",
                 {u"a", u"SUM", u"v"}, 3, u"VALUESTOCOLUMNS(a,SUM,v)", u"", 4},
        FuncCase{"nested_fieldif", u"FIELDIF", u"FIELDIF(a>0, FIELDIF(b>0, c, d), e)", 0, u"FIELDIF",
                 {u"a>0", u"FIELDIF(b>0, c, d)", u"e"}, 3, u"FIELDIF(a>0, FIELDIF(b>0, c, d), e)",
                 u"", 1},
        FuncCase{"other_names_need_no_arguments", u"FIELDIF", u"FIELDIF(a)", 0, u"FIELDIF", {u"a"}, 1,
                 u"FIELDIF(a)", u"", 1},
        FuncCase{"empty_parentheses_one_empty_argument", u"RANGE", u"RANGE()", 0, u"RANGE", {u""}, 1,
                 u"RANGE()", u"", 1},
        FuncCase{"blank_before_paren", u"RANGE", u"... RANGE (A1:B2) ...", -1, u"RANGE", {}, 0, u"", u"", 0},
        FuncCase{"empty_text", u"RANGE", u"", -1, u"", {}, 0, u"", u"", 0},
        FuncCase{"unclosed", u"Range", u"x = RANGE(A1", -3, u"RANGE", {}, 0, u"", u"", 5}),
    [](const auto& info) { return std::string(info.param.label); });

// Fewer than three arguments, or an empty third one, returns kFuncCallMissingArgument and shows
// one message captioned VTC in upper case. ArgCount and DateFormat still reflect what was parsed.
TEST(GetFuncFromStr, VtcWithoutThirdArgumentShowsMessage) {
  const struct {
    std::u16string text;
    std::uint8_t argCount;
    std::u16string dateFormat;
  } cases[] = {
      {u"SELECT VTC(a,b) FROM t", 2, u""},
      {u"SELECT vtc(a,b, ) FROM t", 3, u""},
      {u"SELECT VTC(a,b,,#dd#) FROM t", 4, u"dd"},
      {u"SELECT VTC() FROM t", 1, u""},
  };
  for (const auto& c : cases) {
    RecordingSink sink;
    FuncParams params;
    EXPECT_EQ(GetFuncFromStr(u"Vtc", c.text, params, sink), kFuncCallMissingArgument);
    EXPECT_EQ(params.ArgCount, c.argCount);
    EXPECT_EQ(params.DateFormat, c.dateFormat);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].caption, u"VTC");
    EXPECT_EQ(Tcvn3ToUnicodeText(sink.shown[0].tcvn3Text), kMissingArgument);
  }
}

// Unlike the upper-cased caption of the missing-argument message, this caption keeps the name
// exactly as passed.
TEST(GetFuncFromStr, UnclosedCallShowsMessageCaptionedWithNameAsPassed) {
  RecordingSink sink;
  FuncParams params;
  EXPECT_EQ(GetFuncFromStr(u"Range", u"x = RANGE(A1", params, sink), kFuncCallUnclosed);
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0].caption, u"Range?");
  EXPECT_EQ(Tcvn3ToUnicodeText(sink.shown[0].tcvn3Text), kNoClosingParen);
}

// A record reused across calls keeps what a failing call does not reach,
// while ArgCount and DateFormat are always reset.
TEST(GetFuncFromStr, FailureLeavesUnreachedFieldsOfAReusedRecord) {
  RecordingSink sink;
  FuncParams params;
  // First fill every field from a successful four-argument VTC call.
  ASSERT_EQ(GetFuncFromStr(u"VTC", u"VTC(a,b,c,dd)", params, sink), kFuncCallFound);

  EXPECT_EQ(GetFuncFromStr(u"RANGE", u"no call here", params, sink), kFuncCallNotFound);
  EXPECT_EQ(params.Name, u"RANGE");
  EXPECT_EQ(params.NamePos, 0);
  EXPECT_EQ(params.ArgCount, 0);
  EXPECT_EQ(params.DateFormat, u"");
  EXPECT_EQ(params.CallText, u"VTC(a,b,c,dd)");
  EXPECT_EQ(params.Args.size(), 4u);

  // With empty text even Name is left from the earlier call.
  EXPECT_EQ(GetFuncFromStr(u"FIELDIF", u"", params, sink), kFuncCallNotFound);
  EXPECT_EQ(params.Name, u"RANGE");
}

// ArgCount is 8 bits: up to 255 it is the count; a call with more arguments
// keeps them all in Args and gives 255 (never a count wrapped to a small
// number that would make a VBA loop over 0 To ArgCount - 1 skip them).
TEST(GetFuncFromStr, ArgCountIsTheCountCappedAt255) {
  // Counts on both sides of 255 and of the 8-bit wrap points 256 and 512.
  for (const std::size_t count : {1u, 254u, 255u, 256u, 300u, 511u, 512u}) {
    std::u16string text = u"F(";
    // Builds F(a,a,...,a) with count arguments.
    for (std::size_t i = 0; i < count; ++i) text += i == 0 ? u"a" : u",a";
    text += u")";
    RecordingSink sink;
    FuncParams params;
    EXPECT_EQ(GetFuncFromStr(u"F", text, params, sink), kFuncCallFound) << count;
    EXPECT_EQ(params.Args.size(), count);
    EXPECT_EQ(params.ArgCount, std::min<std::size_t>(count, 255)) << count;
  }
}

}  // namespace
}  // namespace tdl
