#include "vietnamese/core/tcvn3_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "vietnamese/core/conversions.h"

namespace tdl {
namespace {

constexpr auto kFileMissing = Tcvn3Literal(u"Không tìm thấy tệp");

// The stored form is TCVN3: ô AB, ì D7, ấ CA, ệ D6, which a Latin-1 reading
// shows as "Kh«ng t×m thÊy tÖp".
static_assert(kFileMissing.view() == u"Kh«ng t×m thÊy tÖp");
static_assert(kFileMissing.view() == std::u16string_view(u"Kh\u00ABng t\u00D7m th\u00CAy t\u00D6p"));

TEST(Tcvn3Literal, StoresTheTcvn3UnitsOfTheText) {
  const std::u16string_view stored = kFileMissing;
  EXPECT_EQ(stored, u"Kh\u00ABng t\u00D7m th\u00CAy t\u00D6p");
  EXPECT_EQ(Tcvn3ToUnicodeText(stored), u"Không tìm thấy tệp");
}

TEST(Tcvn3Literal, KeepsTheSevenUpperCaseLettersOfTcvn3) {
  constexpr auto kUpper = Tcvn3Literal(u"ĂÂÊÔƠƯĐ");
  EXPECT_EQ(kUpper.view(), u"\u00A1\u00A2\u00A3\u00A4\u00A5\u00A6\u00A7");
  EXPECT_EQ(Tcvn3ToUnicodeText(kUpper), u"ĂÂÊÔƠƯĐ");
}

// Message texts of the kind the library shows: stored at compile time, they
// must match the run-time conversion and read back as written.
TEST(Tcvn3Literal, MessageTextsRoundTrip) {
  struct Message {
    std::u16string_view stored;
    std::u16string_view text;
  };
  constexpr auto kMissingFile = Tcvn3Literal(u"Lỗi không tìm thấy tệp ");
  constexpr auto kNoConnection = Tcvn3Literal(u"Không kết nối được với CSDL Zentra.mdb");
  constexpr auto kNoTable = Tcvn3Literal(u"Không tạo được bảng dữ liệu.  ");
  constexpr auto kMissingArgument = Tcvn3Literal(u"Thiếu tham số trong hàm ValuesToColumns (VTC).");
  constexpr auto kAgree = Tcvn3Literal(u"Đồ&ng ý");
  constexpr auto kLines = Tcvn3Literal(u"Dòng 1\r\nDòng 2\t[ ] \"x\" 'y' 100%");
  const Message messages[] = {
      {kMissingFile, u"Lỗi không tìm thấy tệp "},
      {kNoConnection, u"Không kết nối được với CSDL Zentra.mdb"},
      {kNoTable, u"Không tạo được bảng dữ liệu.  "},
      {kMissingArgument, u"Thiếu tham số trong hàm ValuesToColumns (VTC)."},
      {kAgree, u"Đồ&ng ý"},
      {kLines, u"Dòng 1\r\nDòng 2\t[ ] \"x\" 'y' 100%"},
  };
  for (const Message& message : messages) {
    SCOPED_TRACE(testing::Message() << message.stored.size() << " units");
    EXPECT_EQ(message.stored, UnicodeToTcvn3Text(message.text));
    EXPECT_EQ(Tcvn3ToUnicodeText(message.stored), message.text);
  }
}

TEST(Tcvn3Literal, EmptyTextIsEmpty) {
  constexpr auto kEmpty = Tcvn3Literal(u"");
  EXPECT_TRUE(kEmpty.view().empty());
}

}  // namespace
}  // namespace tdl
