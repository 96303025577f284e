// The pseudo-function exports through the VBA calling convention: ConvertRangeFunc against cells
// of the Office double, GetRangeFromSql with the caller's arrays, ConvertToSql's FIELDIF (which
// needs no database), and their messages through the message box observer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/text.h"
#include "tests/double/office_double.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using office::OfficeDouble;

// Passes the target as a Variant (application, sheet or Empty) and valueMode as a VBA Boolean, and
// returns the rewritten statement as text.
std::u16string ConvertRangeFunc(const VARIANT& target, std::u16string_view sql, bool valueMode) {
  ScopedVariant text = Text(sql);
  ScopedVariant result;
  VbaCall("ConvertRangeFunc").Variant(target).Variant(*text).Long(valueMode ? -1 : 0).IntoVariant(result.Get());
  return TextOf(*result);
}

// The connection may be null, which is enough for FIELDIF.
std::u16string ConvertToSql(std::u16string_view sql, IDispatch* connection = nullptr) {
  ScopedVariant text = Text(sql);
  ScopedVariant result;
  VbaCall("ConvertToSql").Variant(*text).Pointer(connection).IntoVariant(result.Get());
  return TextOf(*result);
}

// Builds an OLE date from a calendar day: 28 September 2008 gives 39719, the number that
// RANGE(B3,N) writes below.
DATE DateOf(WORD year, WORD month, WORD day) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  DATE date = 0;
  SystemTimeToVariantTime(&time, &date);
  return date;
}

// references_before_ is read when the fixture is constructed, before the test body runs, so
// TearDown catches any reference the library kept.
class SqlTranslation : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(office::LiveReferences(), references_before_) << "every reference the library took is released";
  }
  long references_before_ = office::LiveReferences();
};

TEST_F(SqlTranslation, RangeValuesBecomeLiteralsThatReadBackAsTheCell) {
  OfficeDouble excel(12);
  office::Worksheet& sheet = excel.Sheet();
  sheet.SetText(2, 2, u"abc");                 // B2
  sheet.SetDate(3, 2, DateOf(2008, 9, 28));    // B3
  sheet.SetText(7, 2, u"O'Brien");             // B7
  sheet.SetNumber(5, 2, 12);                   // B5, shown as text
  sheet.SetNumberFormat(5, 2, u"@");
  sheet.SetNumber(8, 2, 1.5);                  // B8
  sheet.SetText(9, 2, u"1 OR 1=1");            // B9
  // The value-mode cases run against the application object.
  ScopedVariant app(ObjectVariant(&excel.Application()));
  MessageBoxObserver boxes;
  // Each case pairs a statement with its expected rewrite.
  struct Case {
    std::u16string sql;
    std::u16string expected;
  } cases[] = {
      {u"SELECT * FROM T WHERE Ten = RANGE(B2)", u"SELECT * FROM T WHERE Ten = 'abc'"},
      {u"WHERE d = RANGE(B3)", u"WHERE d = #09/28/08#"},
      {u"WHERE d = RANGE(B3,N)", u"WHERE d = 39719"},
      {u"WHERE d = RANGE(B4,D)", u"WHERE d = #01/01/00#"},  // empty cell: the default date
      {u"WHERE n = RANGE(B4,N)", u"WHERE n = 0"},
      {u"WHERE s = RANGE(B5)", u"WHERE s = '12'"},
      {u"WHERE s = RANGE(B2,X)", u"WHERE s = 'abc'"},
      {u"WHERE n = range(b8)", u"WHERE n = 1.5"},
      // Outside text cannot change the statement: quotes are doubled, a "number" that is not
      // one goes in as text.
      {u"WHERE Ten = RANGE(B7)", u"WHERE Ten = 'O''Brien'"},
      {u"WHERE Ten = 'RANGE(B7)'", u"WHERE Ten = 'O''Brien'"},
      {u"WHERE n = RANGE(B9,N)", u"WHERE n = '1 OR 1=1'"},
      {u"WHERE a = RANGE(B2) AND b = RANGE(B8)", u"WHERE a = 'abc' AND b = 1.5"},
  };
  // Each statement runs in value mode; a failure prints the statement.
  for (const Case& c : cases) EXPECT_EQ(ConvertRangeFunc(*app, c.sql, true), c.expected) << Utf8(c.sql);
  EXPECT_TRUE(boxes.Seen().empty());
  // Value mode writes nothing into an empty cell.
  EXPECT_EQ(V_VT(&sheet.Cell(4, 2)), VT_EMPTY);
}

TEST_F(SqlTranslation, RangeFormulaPiecesWriteDefaultsIntoEmptyCells) {
  OfficeDouble excel(12);
  ScopedVariant sheet(ObjectVariant(&excel.Sheet()));
  // In formula mode a date becomes a TEXT piece pasted into a string formula, and the empty cell
  // B4 is given the default date.
  EXPECT_EQ(ConvertRangeFunc(*sheet, u"WHERE d = RANGE(B4,D)", false),
            u"WHERE d = #\" & TEXT(B4,\"MM/dd/yy\") & \"#");
  EXPECT_EQ(TextOf(excel.Sheet().Cell(4, 2)), u"01/01/00");
  // C4, typed N, gets a value, while C5, with no type, stays empty.
  EXPECT_EQ(ConvertRangeFunc(*sheet, u"WHERE n = RANGE(C4,N) AND t = RANGE(C5)", false),
            u"WHERE n = \" & C4 & \" AND t = '\" & C5 & \"'");
  EXPECT_NE(V_VT(&excel.Sheet().Cell(4, 3)), VT_EMPTY);
  EXPECT_EQ(V_VT(&excel.Sheet().Cell(5, 3)), VT_EMPTY);
}

TEST_F(SqlTranslation, RangeThatNamesNoCellShowsTheErrorAndStops) {
  OfficeDouble excel(12);
  excel.Sheet().SetText(1, 1, u"x");
  ScopedVariant app(ObjectVariant(&excel.Application()));
  MessageBoxObserver boxes;
  // Conversion stops at the first RANGE that names no cell: the A1 before it is replaced, while
  // that RANGE and the one after it stay as written.
  EXPECT_EQ(ConvertRangeFunc(*app, u"a = RANGE(A1) AND b = RANGE(NoSuch!!) AND c = RANGE(A1)", true),
            u"a = 'x' AND b = RANGE(NoSuch!!) AND c = RANGE(A1)");
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"Error: RANGE");
  EXPECT_EQ(boxes.Seen()[0].icon, BoxIcon::Warning);
  // The box text begins with the failing piece, followed by a carriage return.
  EXPECT_EQ(boxes.Seen()[0].text.substr(0, 16), u"RANGE(NoSuch!!)\r");
  // A target that holds no object: the same box, the statement unchanged.
  ScopedVariant none = Empty();
  EXPECT_EQ(ConvertRangeFunc(*none, u"a = RANGE(A1)", true), u"a = RANGE(A1)");
  // The Empty target raises a second box.
  EXPECT_EQ(boxes.Seen().size(), 2u);
}

TEST_F(SqlTranslation, GetRangeFromSqlRewritesTheCallersVariantAndArrays) {
  // The three types: N, D, and none.
  ScopedVariant sql = Text(u"SELECT * FROM T WHERE A=RANGE(B2,N) AND D=RANGE(Sheet1!C1,D) AND E=RANGE(C2)");
  SAFEARRAY* refs = nullptr;
  SAFEARRAY* types = nullptr;
  // The statement is passed by pointer, so the caller's own Variant is rewritten, and the two
  // arrays receive new SAFEARRAYs. The 0 asks for parameters.
  const uint32_t count = VbaCall("GetRangeFromSql").Pointer(sql.Get()).Pointer(&refs).Pointer(&types).Long(0).Scalar();
  EXPECT_EQ(count, 3u);
  // Each RANGE becomes a ? placeholder, in order.
  EXPECT_EQ(TextOf(*sql), u"SELECT * FROM T WHERE A=? AND D=? AND E=?");
  ASSERT_NE(refs, nullptr);
  ASSERT_NE(types, nullptr);
  std::vector<std::u16string> refTexts;
  std::vector<LONG> typeValues;
  for (LONG i = 0; i < 3; ++i) {
    BSTR ref = nullptr;
    ASSERT_EQ(SafeArrayGetElement(refs, &i, &ref), S_OK);
    refTexts.emplace_back(BstrView(ref));
    SysFreeString(ref);
    LONG type = 0;
    ASSERT_EQ(SafeArrayGetElement(types, &i, &type), S_OK);
    typeValues.push_back(type);
  }
  // The sheet-qualified reference comes back in upper case.
  EXPECT_EQ(refTexts, (std::vector<std::u16string>{u"B2", u"SHEET1!C1", u"C2"}));
  // Type codes follow position: N gives 2, D gives 9, and no type gives -8.
  EXPECT_EQ(typeValues, (std::vector<LONG>{2, 9, -8}));
  SafeArrayDestroy(refs);
  SafeArrayDestroy(types);

  // Formula mode gives the pieces; arrays that cannot be replaced leave everything as it was.
  ScopedVariant formula = Text(u"x=RANGE(B2)");
  refs = nullptr;
  types = nullptr;
  // With -1 (formula mode) the count is still 1, and the statement gets a string-concatenation
  // piece instead of a ?.
  EXPECT_EQ(VbaCall("GetRangeFromSql").Pointer(formula.Get()).Pointer(&refs).Pointer(&types).Long(-1).Scalar(), 1u);
  EXPECT_EQ(TextOf(*formula), u"x='\" & B2 & \"'");
  SafeArrayDestroy(refs);
  SAFEARRAYBOUND bound{1, 0};
  // A double-typed array is passed where the types are expected: the call answers 0 and leaves the
  // statement as written.
  SAFEARRAY* wrong = SafeArrayCreate(VT_R8, 1, &bound);
  ScopedVariant kept = Text(u"x=RANGE(B2)");
  EXPECT_EQ(VbaCall("GetRangeFromSql").Pointer(kept.Get()).Pointer(&refs).Pointer(&wrong).Long(0).Scalar(), 0u);
  EXPECT_EQ(TextOf(*kept), u"x=RANGE(B2)");
  SafeArrayDestroy(types);
  SafeArrayDestroy(wrong);
}

TEST_F(SqlTranslation, FieldIfNeedsNoDatabase) {
  // FIELDIF(condition, value, else, aggregate, alias) becomes aggregate(IIF(...)) AS [alias], with
  // the double quotes in the condition turned into single quotes.
  EXPECT_EQ(ConvertToSql(u"SELECT MaKH, FIELDIF(Loai=\"X\", SoTien, 0, SUM, TienX) FROM T GROUP BY MaKH"),
            u"SELECT MaKH, SUM(IIF(Loai='X',SoTien,0)) AS [TienX] FROM T GROUP BY MaKH");
  // With only two arguments the else part becomes NULL, and with no aggregate or alias only bare
  // parentheses remain.
  EXPECT_EQ(ConvertToSql(u"SELECT FIELDIF(A>0, B) FROM T"), u"SELECT (IIF(A>0,B,NULL)) FROM T");
  // Nested in the value; the alias as written when bracketed; RANGE left alone.
  EXPECT_EQ(ConvertToSql(u"SELECT FIELDIF(A>0, FIELDIF(B>0, C, 1), 0, , [Tổng]), RANGE(B2) FROM T"),
            u"SELECT (IIF(A>0,(IIF(B>0,C,1)),0)) AS [Tổng], RANGE(B2) FROM T");
}

TEST_F(SqlTranslation, CrossTabWithoutConnectionShowsTheConnectionMessage) {
  MessageBoxObserver boxes;
  // VTC needs the database, so with no connection the result is empty and exactly one box is
  // shown.
  EXPECT_EQ(ConvertToSql(u"SELECT VTC(Thang, SUM, SoTien) FROM T"), u"");
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"_GetRS");
  EXPECT_EQ(boxes.Seen()[0].text, u"Không kết nối được với CSDL. Lỗi Connection!");
}

}  // namespace
