/*
 * Checks the value wrappers OdbcValue and OleDbValue, then ties them to the mask: any password
 * they wrap must come out of MaskConnectionPasswords hidden whole.
 */
#include "sql/core/connection_values.h"

#include <gtest/gtest.h>

#include "sql/core/connection_text_mask.h"

namespace tdl {
namespace {

TEST(ConnectionValuesTest, PlainValuesStayAsTheyAre) {
  for (std::u16string_view plain : {u"", u"C:\\DATA\\BOOK1.XLS", u"(Local)", u"sa", u"p@ss w=rd"}) {
    EXPECT_FALSE(ConnectionValueNeedsQuoting(plain));
    EXPECT_EQ(OdbcValue(plain), plain);
    EXPECT_EQ(OleDbValue(plain), plain);
  }
}

// ODBC wrapping uses braces and doubles each closing brace, so a}b becomes {a}}b}. An opening
// brace, an apostrophe, a semicolon or a leading blank each force the wrap.
TEST(ConnectionValuesTest, OdbcBraces) {
  EXPECT_EQ(OdbcValue(u"a;b"), u"{a;b}");
  EXPECT_EQ(OdbcValue(u"a}b"), u"{a}}b}");
  EXPECT_EQ(OdbcValue(u"{x"), u"{{x}");
  EXPECT_EQ(OdbcValue(u"it's"), u"{it's}");
  EXPECT_EQ(OdbcValue(u" lead"), u"{ lead}");
}

// OLE DB wrapping picks the quote the value lacks. A value holding both kinds goes in double
// quotes with each inner double quote doubled: a'b"c; becomes "a'b""c;".
TEST(ConnectionValuesTest, OleDbQuotes) {
  EXPECT_EQ(OleDbValue(u"a;b"), u"\"a;b\"");
  EXPECT_EQ(OleDbValue(u"say \"x\""), u"'say \"x\"'");
  EXPECT_EQ(OleDbValue(u"it's"), u"\"it's\"");
  EXPECT_EQ(OleDbValue(u"a'b\"c;"), u"\"a'b\"\"c;\"");
  EXPECT_EQ(OleDbValue(u"{x}"), u"\"{x}\"");
}

// A quoted password never leaks through the mask, whatever it holds.
TEST(ConnectionValuesTest, QuotedPasswordsAreMaskedWhole) {
  // Each password holds a semicolon or a closer that would end an unwrapped value early. Any leak
  // would leave text other than ;Database=D or ;X=1 after the ***.
  for (std::u16string_view password : {u"a;b", u"a}};Uid=x", u"q\"\";Data Source=y", u"'a;b'\""}) {
    const std::u16string odbc = u"Driver={SQL Server};Pwd=" + OdbcValue(password) + u";Database=D";
    EXPECT_EQ(MaskConnectionPasswords(odbc), u"Driver={SQL Server};Pwd=***;Database=D");
    const std::u16string oledb = u"Data Source=S;Jet OLEDB:Database Password=" + OleDbValue(password) + u";X=1";
    EXPECT_EQ(MaskConnectionPasswords(oledb), u"Data Source=S;Jet OLEDB:Database Password=***;X=1");
  }
}

}  // namespace
}  // namespace tdl
