// The Office double itself, driven through IDispatch as a client of Excel drives it: address
// texts, Value arrays, named arguments, the failure codes and the reference counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/double/dispatch_call.h"
#include "tests/double/joined_text.h"
#include "tests/double/office_double.h"
#include "tests/double/userform.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/vba_host.h"

namespace tdl::office {
namespace {

// Every object the test's double made is gone when the fixture is.
class OfficeDoubleTest : public ::testing::Test {
 protected:
  // The count of OfficeDouble objects alive must match the one taken at construction, so each
  // object a test makes must be released by the end of its body.
  void TearDown() override { EXPECT_EQ(LiveObjects(), objects_before_) << "the double leaked objects"; }
  long objects_before_ = LiveObjects();
};

TEST_F(OfficeDoubleTest, AddressTexts) {
  OfficeDouble excel(12);
  Worksheet& sheet = excel.Sheet();
  // A sheet name with a space, so one case can show the quotes an external address needs.
  excel.Book().AddWorksheet(u"My Sheet");
  struct Case {
    const char16_t* sheet;
    const char16_t* range;
    std::vector<std::pair<const char16_t*, VARIANT>> named;
    std::u16string expected;
  };
  // Worked cases. C10:A1 is normalised to $A$1:$C$10. RowAbsolute False alone drops only the row
  // dollars. A1:A1048576 covers every row of a version 12 sheet, so it reads $A:$A, or C1 in R1C1.
  // A2:XFD3 covers every column, giving $2:$3. AA10 with a relative row counts from A1, so the row
  // is R[9] while column 27 stays absolute.
  const Case cases[] = {
      {u"Sheet1", u"B2", {}, u"$B$2"},
      {u"Sheet1", u"A1:C10", {}, u"$A$1:$C$10"},
      {u"Sheet1", u"C10:A1", {}, u"$A$1:$C$10"},
      {u"Sheet1", u"A1:C10", {{u"RowAbsolute", BoolValue(false)}, {u"ColumnAbsolute", BoolValue(false)}}, u"A1:C10"},
      {u"Sheet1", u"A1:C10", {{u"RowAbsolute", BoolValue(false)}}, u"$A1:$C10"},
      {u"Sheet1", u"A1:C10", {{u"ReferenceStyle", LongValue(kXlR1C1)}}, u"R1C1:R10C3"},
      {u"Sheet1", u"A1:C10", {{u"ReferenceStyle", LongValue(kXlR1C1)}, {u"External", BoolValue(true)}},
       u"[Book1]Sheet1!R1C1:R10C3"},
      {u"Sheet1", u"A1:C10", {{u"External", BoolValue(true)}}, u"[Book1]Sheet1!$A$1:$C$10"},
      // What the library asks for: R1C1, External, RelativeTo True (not read for absolute parts).
      {u"Sheet1", u"B3:D4",
       {{u"ReferenceStyle", LongValue(kXlR1C1)}, {u"External", BoolValue(true)}, {u"RelativeTo", BoolValue(true)}},
       u"[Book1]Sheet1!R3C2:R4C4"},
      {u"My Sheet", u"A1", {{u"External", BoolValue(true)}}, u"'[Book1]My Sheet'!$A$1"},
      {u"Sheet1", u"A1:A1048576", {}, u"$A:$A"},
      {u"Sheet1", u"A1:A1048576", {{u"ReferenceStyle", LongValue(kXlR1C1)}}, u"C1"},
      {u"Sheet1", u"B1:C1048576", {{u"ReferenceStyle", LongValue(kXlR1C1)}}, u"C2:C3"},
      {u"Sheet1", u"A2:XFD3", {}, u"$2:$3"},
      {u"Sheet1", u"A2:XFD2", {{u"ReferenceStyle", LongValue(kXlR1C1)}}, u"R2"},
      {u"Sheet1", u"XFD1048576", {}, u"$XFD$1048576"},
      {u"Sheet1", u"AA10", {{u"ReferenceStyle", LongValue(kXlR1C1)}, {u"RowAbsolute", BoolValue(false)}}, u"R[9]C27"},
  };
  for (const Case& c : cases) {
    Shared<Range> range = excel.Sheet(c.sheet).RangeAt(c.range);
    std::vector<Arg> args;
    // Named arguments are passed in the order the case lists them.
    for (const auto& [name, value] : c.named) args.push_back(Named(name, value));
    EXPECT_EQ(TextResult(Get(range.Get(), u"Address", std::move(args))), c.expected) << host::Utf8(c.range);
  }
  // Relative R1C1 parts count from RelativeTo's first cell.
  Shared<Range> base = sheet.RangeAt(u"B2");
  // Each relative part is the target's row or column minus B2's: C3 gives R[1]C[1], B2 itself
  // gives RC and A1 gives R[-1]C[-1].
  for (const auto& [cell, expected] : {std::pair{u"C3", u"R[1]C[1]"}, {u"B2", u"RC"}, {u"A1", u"R[-1]C[-1]"}}) {
    std::vector<Arg> args;
    args.push_back(Named(u"RowAbsolute", BoolValue(false)));
    args.push_back(Named(u"ColumnAbsolute", BoolValue(false)));
    args.push_back(Named(u"ReferenceStyle", LongValue(kXlR1C1)));
    // RelativeTo is a Range object here, where the earlier case gave a Boolean.
    args.push_back(Named(u"RelativeTo", ObjectValue(base.Get())));
    EXPECT_EQ(TextResult(Get(sheet.RangeAt(cell).Get(), u"Address", std::move(args))), expected);
  }
}

TEST_F(OfficeDoubleTest, SheetSizeFollowsTheVersion) {
  OfficeDouble excel2003(11);
  std::vector<Arg> args;
  // Version 11 sheets end at row 65536 and column IV, so A1:A65536 is a whole column.
  EXPECT_EQ(TextResult(Get(excel2003.Sheet().RangeAt(u"A1:A65536").Get(), u"Address")), u"$A:$A");
  EXPECT_EQ(TextResult(Get(excel2003.Sheet().RangeAt(u"IV65536").Get(), u"Address")), u"$IV$65536");
  // RangeAt is the C++ side, not dispatch, and reports an address beyond the sheet by throwing
  // std::invalid_argument.
  EXPECT_THROW(excel2003.Sheet().RangeAt(u"IW1"), std::invalid_argument);
  EXPECT_THROW(excel2003.Sheet().RangeAt(u"A65537"), std::invalid_argument);
  // A new version 11 book has three sheets and a version 16 book has one.
  EXPECT_EQ(excel2003.Book().SheetCount(), 3u);
  OfficeDouble excel2016(16);
  EXPECT_EQ(excel2016.Book().SheetCount(), 1u);
}

TEST_F(OfficeDoubleTest, RangeReferencesInBothStylesAndWithSheets) {
  OfficeDouble excel(12);
  ExcelApplication& app = excel.Application();
  excel.Sheet(u"Sheet2").SetText(2, 2, u"on sheet 2");
  struct Case {
    const char16_t* reference;
    std::u16string address;  // External A1 address of the result
  };
  // The cases cover mixed case and dollars, a quoted sheet, a book-qualified reference, whole
  // columns and whole rows; each result is read back as an external A1 address.
  const Case cases[] = {
      {u"A1", u"[Book1]Sheet1!$A$1"},
      {u"$B$2:c3", u"[Book1]Sheet1!$B$2:$C$3"},
      {u"Sheet2!B2", u"[Book1]Sheet2!$B$2"},
      {u"'Sheet2'!B2:B3", u"[Book1]Sheet2!$B$2:$B$3"},
      {u"[Book1]Sheet2!A1", u"[Book1]Sheet2!$A$1"},
      {u"C:D", u"[Book1]Sheet1!$C:$D"},
      {u"4:5", u"[Book1]Sheet1!$4:$5"},
  };
  for (const Case& c : cases) {
    std::vector<Arg> args;
    args.push_back(Pos(TextValue(c.reference)));
    const Outcome range = Get(&app, u"Range", std::move(args));
    std::vector<Arg> external;
    external.push_back(Named(u"External", BoolValue(true)));
    EXPECT_EQ(TextResult(Get(ObjectOf(range), u"Address", std::move(external))), c.address) << host::Utf8(c.reference);
  }
  // R1C1 texts are references only when the application works in R1C1.
  std::vector<Arg> r1c1;
  r1c1.push_back(Pos(TextValue(u"R2C2:R3C3")));
  const Outcome refused = Get(&app, u"Range", std::move(r1c1));
  // The refusal is checked down to its source, description, scode and wCode, as a client decoding
  // Excel's exception would see it.
  EXPECT_EQ(refused.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(refused.source, u"Microsoft Office Excel");
  EXPECT_EQ(refused.description, u"Method 'Range' of object '_Global' failed");
  EXPECT_EQ(refused.exception.scode, static_cast<SCODE>(0x800A03EC));
  EXPECT_EQ(refused.exception.wCode, 0);
  // With the application in R1C1, the same text is a reference.
  app.SetStyle(ReferenceStyle::R1C1);
  std::vector<Arg> again;
  again.push_back(Pos(TextValue(u"R2C2:R3C3")));
  // Address writes A1 unless asked otherwise, whatever the application's style.
  EXPECT_EQ(TextResult(Get(ObjectOf(Get(&app, u"Range", std::move(again))), u"Address")), u"$B$2:$C$3");
  // A worksheet's Range refuses another sheet's reference.
  std::vector<Arg> other;
  other.push_back(Pos(TextValue(u"Sheet2!A1")));
  // Range on a worksheet refuses another sheet's reference, even though the application's Range
  // resolves the same form.
  EXPECT_EQ(Get(&excel.Sheet(), u"Range", std::move(other)).hr, DISP_E_EXCEPTION);
  // Range(Cell1, Cell2) with two ranges: the area that holds both.
  app.SetStyle(ReferenceStyle::A1);
  std::vector<Arg> corners;
  corners.push_back(Pos(ObjectValue(excel.Sheet().RangeAt(u"C5").Get())));
  corners.push_back(Pos(TextValue(u"A2")));
  // Cell1 is a Range and Cell2 a text; the smallest area holding C5 and A2 is A2:C5.
  EXPECT_EQ(TextResult(Get(ObjectOf(Get(&excel.Sheet(), u"Range", std::move(corners))), u"Address")), u"$A$2:$C$5");
}

TEST_F(OfficeDoubleTest, ValueOfOneCellAndOfSeveral) {
  OfficeDouble excel(12);
  Worksheet& sheet = excel.Sheet();
  sheet.SetText(1, 1, u"text");
  sheet.SetNumber(1, 2, 2.5);
  sheet.SetDate(2, 1, 45000.25);
  sheet.SetBool(2, 2, true);
  sheet.SetError(3, 1, kErrorNA);
  const Outcome one = Get(sheet.RangeAt(u"B1").Get(), u"Value");
  ASSERT_EQ(one.value.Type(), VT_R8);
  EXPECT_EQ(V_R8(&one.value.Get()), 2.5);
  // A cell never written reads VT_EMPTY.
  EXPECT_EQ(Get(sheet.RangeAt(u"C9").Get(), u"Value").value.Type(), VT_EMPTY);
  EXPECT_EQ(Get(sheet.RangeAt(u"A2").Get(), u"Value").value.Type(), VT_DATE);
  // The same date cell is VT_DATE through Value but a plain double through Value2.
  EXPECT_EQ(Get(sheet.RangeAt(u"A2").Get(), u"Value2").value.Type(), VT_R8);

  // More than one cell gives a two-dimensional SAFEARRAY of VARIANT with bounds from 1: dimension
  // 1 runs over the 3 rows and dimension 2 over the 2 columns.
  const Outcome block = Get(sheet.RangeAt(u"A1:B3").Get(), u"Value");
  ASSERT_EQ(block.value.Type(), VT_ARRAY | VT_VARIANT);
  SAFEARRAY* array = V_ARRAY(&block.value.Get());
  ASSERT_EQ(SafeArrayGetDim(array), 2u);
  LONG low = 0, high = 0;
  SafeArrayGetLBound(array, 1, &low);
  SafeArrayGetUBound(array, 1, &high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 3) << "rows first";
  SafeArrayGetLBound(array, 2, &low);
  SafeArrayGetUBound(array, 2, &high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 2);
  const std::pair<std::pair<LONG, LONG>, VARTYPE> expected[] = {
      {{1, 1}, VT_BSTR}, {{1, 2}, VT_R8}, {{2, 1}, VT_DATE}, {{2, 2}, VT_BOOL}, {{3, 1}, VT_ERROR}, {{3, 2}, VT_EMPTY}};
  // Indices are row then column; (3,2) is B3, never written, so its element is VT_EMPTY.
  for (const auto& [at, type] : expected) {
    LONG indices[2] = {at.first, at.second};
    OwnedVariant element;
    // SafeArrayGetElement copies into element, whose owner releases the copy.
    ASSERT_EQ(SafeArrayGetElement(array, indices, element.Out()), S_OK);
    EXPECT_EQ(element.Type(), type) << at.first << "," << at.second;
  }
  // Value2 gives the date as a double inside the array too.
  const Outcome block2 = Get(sheet.RangeAt(u"A2").Get(), u"Value2");
  EXPECT_EQ(V_R8(&block2.value.Get()), 45000.25);
}

TEST_F(OfficeDoubleTest, AssigningValues) {
  OfficeDouble excel(12);
  Worksheet& sheet = excel.Sheet();
  // A single value fills the range; numbers become doubles; the empty text blanks.
  EXPECT_EQ(Put(sheet.RangeAt(u"A1:B2").Get(), u"Value", LongValue(7)).hr, S_OK);
  EXPECT_EQ(V_VT(&sheet.Cell(2, 2)), VT_R8);
  EXPECT_EQ(V_R8(&sheet.Cell(2, 2)), 7.0);
  EXPECT_EQ(Put(sheet.RangeAt(u"B2").Get(), u"Value", TextValue(u"")).hr, S_OK);
  EXPECT_EQ(V_VT(&sheet.Cell(2, 2)), VT_EMPTY);
  // A two-dimensional array laid over a larger range: #N/A beyond it.
  SAFEARRAYBOUND bounds[2] = {{1, 0}, {2, 0}};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  LONG at00[2] = {0, 0};
  LONG at01[2] = {0, 1};
  OwnedVariant a = OwnedVariant::Adopt(TextValue(u"x"));
  OwnedVariant b = OwnedVariant::Adopt(DoubleValue(3));
  // SafeArrayPutElement copies the VARIANT into the array, so a and b keep and free their own
  // values.
  SafeArrayPutElement(array, at00, const_cast<VARIANT*>(&a.Get()));
  SafeArrayPutElement(array, at01, const_cast<VARIANT*>(&b.Get()));
  VARIANT arrayValue;
  VariantInit(&arrayValue);
  V_VT(&arrayValue) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&arrayValue) = array;
  // D1:F2 is 2 rows by 3 columns. The array fills D1 and E1, and F1 and the whole of row 2 get
  // #N/A.
  EXPECT_EQ(Put(sheet.RangeAt(u"D1:F2").Get(), u"Value", arrayValue).hr, S_OK);
  EXPECT_EQ(TextOf(V_BSTR(&sheet.Cell(1, 4))), u"x");
  EXPECT_EQ(V_R8(&sheet.Cell(1, 5)), 3.0);
  EXPECT_EQ(V_ERROR(&sheet.Cell(1, 6)), kErrorNA);
  EXPECT_EQ(V_ERROR(&sheet.Cell(2, 4)), kErrorNA);
  // A one-dimensional array fills each row.
  SAFEARRAY* row = SafeArrayCreateVector(VT_R8, 1, 2);
  double* data = nullptr;
  SafeArrayAccessData(row, reinterpret_cast<void**>(&data));
  data[0] = 10;
  data[1] = 20;
  SafeArrayUnaccessData(row);
  VARIANT rowValue;
  VariantInit(&rowValue);
  V_VT(&rowValue) = VT_ARRAY | VT_R8;
  V_ARRAY(&rowValue) = row;
  // Over A5:B6 the row is repeated on each row, so B6 holds 20.
  EXPECT_EQ(Put(sheet.RangeAt(u"A5:B6").Get(), u"Value", rowValue).hr, S_OK);
  EXPECT_EQ(V_R8(&sheet.Cell(6, 2)), 20.0);
  // An object cannot be kept in a cell unless it has a default value.
  EXPECT_EQ(Put(sheet.RangeAt(u"A9").Get(), u"Value", ObjectValue(&excel.Book())).hr, DISP_E_TYPEMISMATCH);
  EXPECT_EQ(Put(sheet.RangeAt(u"A9").Get(), u"Value", ObjectValue(sheet.RangeAt(u"B6").Get())).hr, S_OK);
  EXPECT_EQ(V_R8(&sheet.Cell(9, 1)), 20.0);
}

TEST_F(OfficeDoubleTest, ColumnsRowsCountOffsetResize) {
  OfficeDouble excel(12);
  Shared<Range> range = excel.Sheet().RangeAt(u"B2:D11");
  // B2:D11 is 3 columns by 10 rows, 30 cells.
  EXPECT_EQ(LongResult(Get(range.Get(), u"Count")), 30);
  const Outcome columns = Get(range.Get(), u"Columns");
  EXPECT_EQ(LongResult(Get(ObjectOf(columns), u"Count")), 3);
  EXPECT_EQ(LongResult(Get(ObjectOf(Get(range.Get(), u"Rows")), u"Count")), 10);
  // The c-th column, as the library reads it: Columns of the columns, named RowIndex.
  std::vector<Arg> second;
  second.push_back(Named(u"RowIndex", LongValue(2)));
  // RowIndex 2 on the columns collection picks its second column, C2:C11, with all ten rows.
  const Outcome column = Get(ObjectOf(columns), u"Columns", std::move(second));
  EXPECT_EQ(TextResult(Get(ObjectOf(column), u"Address")), u"$C$2:$C$11");
  EXPECT_EQ(LongResult(Get(ObjectOf(Get(ObjectOf(column), u"Rows")), u"Count")), 10);
  // Cells(r, c) and the n-th cell, counted along the rows.
  std::vector<Arg> cell;
  cell.push_back(Pos(LongValue(2)));
  cell.push_back(Pos(TextValue(u"C")));
  // Cells counts from the range's top-left: row 2 is sheet row 3, and column "C", the third column
  // counted from B, is D.
  EXPECT_EQ(TextResult(Get(ObjectOf(Get(range.Get(), u"Cells", std::move(cell))), u"Address")), u"$D$3");
  std::vector<Arg> fourth;
  fourth.push_back(Pos(LongValue(4)));
  // Item 4 counts along the rows of a range 3 wide, so it is the first cell of the second row, B3.
  EXPECT_EQ(TextResult(Get(ObjectOf(Get(range.Get(), u"Item", std::move(fourth))), u"Address")), u"$B$3");
  // Offset and Resize with named arguments.
  std::vector<Arg> offset;
  offset.push_back(Named(u"RowOffset", ObjectValue(nullptr)));
  // Nothing cannot become a number of rows, so the get is a type mismatch.
  EXPECT_EQ(Get(range.Get(), u"Offset", std::move(offset)).hr, DISP_E_TYPEMISMATCH);
  std::vector<Arg> down;
  down.push_back(Named(u"RowOffset", LongValue(1)));
  const Outcome shifted = Get(range.Get(), u"Offset", std::move(down));
  // One row down moves both corners. Resize below keeps B3 as the corner and sets 9 rows by 1
  // column.
  EXPECT_EQ(TextResult(Get(ObjectOf(shifted), u"Address")), u"$B$3:$D$12");
  std::vector<Arg> resize;
  resize.push_back(Named(u"ColumnSize", LongValue(1)));
  resize.push_back(Named(u"RowSize", LongValue(9)));
  EXPECT_EQ(TextResult(Get(ObjectOf(Get(ObjectOf(shifted), u"Resize", std::move(resize))), u"Address")), u"$B$3:$B$11");
  std::vector<Arg> off_sheet;
  off_sheet.push_back(Named(u"RowOffset", LongValue(-5)));
  // Five rows up from row 2 lands above row 1, so Excel's run-time error follows.
  EXPECT_EQ(Get(range.Get(), u"Offset", std::move(off_sheet)).hr, DISP_E_EXCEPTION);
  std::vector<Arg> none;
  none.push_back(Named(u"RowSize", LongValue(0)));
  EXPECT_EQ(Get(range.Get(), u"Resize", std::move(none)).hr, DISP_E_EXCEPTION);
}

TEST_F(OfficeDoubleTest, FailureCodesOfTheDispatch) {
  OfficeDouble excel(12);
  Shared<Range> range = excel.Sheet().RangeAt(u"A1");
  // Unknown member and unknown named argument, both from GetIDsOfNames.
  EXPECT_EQ(Get(range.Get(), u"Valu").hr, DISP_E_UNKNOWNNAME);
  std::vector<Arg> bad_name;
  bad_name.push_back(Named(u"Style", LongValue(1)));
  // Style is not a parameter of Address, so GetIDsOfNames fails on the named argument as on a
  // member.
  EXPECT_EQ(Get(range.Get(), u"Address", std::move(bad_name)).hr, DISP_E_UNKNOWNNAME);
  // Letter case does not count.
  EXPECT_EQ(Get(range.Get(), u"aDDRESS").hr, S_OK);
  // Too many arguments.
  std::vector<Arg> many;
  for (int i = 0; i < 3; ++i) many.push_back(Pos(LongValue(1)));
  // Offset takes two parameters, so three positional arguments are too many.
  EXPECT_EQ(Get(range.Get(), u"Offset", std::move(many)).hr, DISP_E_BADPARAMCOUNT);
  // A required argument missing, and the missing-argument marker counts as missing.
  EXPECT_EQ(Get(range.Get(), u"Item").hr, DISP_E_PARAMNOTOPTIONAL);
  std::vector<Arg> marker;
  marker.push_back(Pos(ErrorValue(DISP_E_PARAMNOTFOUND)));
  // A VT_ERROR holding DISP_E_PARAMNOTFOUND marks an omitted argument, so Item still lacks its
  // required index.
  EXPECT_EQ(Get(range.Get(), u"Item", std::move(marker)).hr, DISP_E_PARAMNOTOPTIONAL);
  // A type mismatch names the argument's place in rgvarg (named arguments come first).
  std::vector<Arg> mismatch;
  mismatch.push_back(Named(u"ColumnOffset", LongValue(1)));
  mismatch.push_back(Named(u"RowOffset", TextValue(u"abc")));
  const Outcome mismatched = Get(range.Get(), u"Offset", std::move(mismatch));
  EXPECT_EQ(mismatched.hr, DISP_E_TYPEMISMATCH);
  // RowOffset, the second named argument given, sits at rgvarg index 1, which puArgErr reports.
  EXPECT_EQ(mismatched.argument_error, 1u);
  // A method called as a property, a property put on a read-only property, an unknown DISPID.
  EXPECT_EQ(Get(ObjectOf(Get(&excel.Book(), u"Names")), u"Add").hr, DISP_E_MEMBERNOTFOUND);
  // Count is read-only, so a put finds no member either.
  EXPECT_EQ(Put(range.Get(), u"Count", LongValue(1)).hr, DISP_E_MEMBERNOTFOUND);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(range->Invoke(0x7777, IID_NULL, 2048, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  // A named argument DISPID that is not a parameter.
  DISPID wrong = 9;
  VARIANT one = LongValue(1);
  DISPPARAMS params{&one, &wrong, 1, 1};
  UINT argument_error = 99;
  // Named DISPID 9 is no parameter of the member invoked, and puArgErr points at index 0, where
  // that argument sits.
  EXPECT_EQ(range->Invoke(0xFE, IID_NULL, 2048, DISPATCH_PROPERTYGET, &params, nullptr, nullptr, &argument_error),
            DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(argument_error, 0u);
  // A put without its value.
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS no_value{nullptr, &put, 0, 1};
  // A put whose only named DISPID is DISPID_PROPERTYPUT, with no argument behind it, must not
  // succeed.
  EXPECT_NE(range->Invoke(0x6, IID_NULL, 2048, DISPATCH_PROPERTYPUT, &no_value, nullptr, nullptr, nullptr), S_OK);
  // A single argument without the DISPID_PROPERTYPUT name is not taken as the put value, so the
  // count is wrong.
  DISPPARAMS unnamed{&one, nullptr, 1, 0};
  EXPECT_EQ(range->Invoke(0x6, IID_NULL, 2048, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, nullptr),
            DISP_E_BADPARAMCOUNT);
}

TEST_F(OfficeDoubleTest, VersionsAndApplicationSettings) {
  for (int version : {9, 10, 11, 12, 16}) {
    OfficeDouble excel(version);
    ExcelApplication& app = excel.Application();
    // The handle is reported back as given; no window exists behind it.
    app.SetHwnd(reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(TextResult(Get(&app, u"Version")), Join(Decimal(version), u".0"));
    EXPECT_EQ(TextResult(Get(&app, u"Name")), u"Microsoft Excel");
    if (version < 10) {
      // Below version 10, even the name lookup of Hwnd fails.
      EXPECT_EQ(Get(&app, u"Hwnd").hr, DISP_E_UNKNOWNNAME) << "Excel 2000 has no Hwnd";
    } else {
      EXPECT_EQ(LongResult(Get(&app, u"Hwnd")), 0x1234);
    }
    // From version 16 on, the caption puts the book name first.
    EXPECT_EQ(TextResult(Get(&app, u"Caption")), version >= 16 ? u"Book1 - Excel" : u"Microsoft Excel - Book1");
    EXPECT_EQ(Get(ObjectOf(Get(&app, u"ActiveSheet")), u"Name").value.Type(), VT_BSTR);
    EXPECT_EQ(TextResult(Get(ObjectOf(Get(&app, u"ActiveWorkbook")), u"FullName")), u"Book1");
    std::vector<Arg> bad;
    bad.push_back(Pos(LongValue(99)));
    // Index 99 is beyond the single open workbook.
    EXPECT_EQ(Get(&app, u"Workbooks", std::move(bad)).hr, DISP_E_BADINDEX);
  }
  OfficeDouble excel(12);
  ExcelApplication& app = excel.Application();
  EXPECT_EQ(Put(&app, u"EnableEvents", BoolValue(false)).hr, S_OK);
  EXPECT_FALSE(app.EnableEvents());
  EXPECT_EQ(Put(&app, u"ScreenUpdating", BoolValue(false)).hr, S_OK);
  EXPECT_FALSE(app.ScreenUpdating());
  // StatusBar starts as a Boolean and holds a text once one is put. Putting False hands it back,
  // which the C++ side reads as no value.
  EXPECT_EQ(Get(&app, u"StatusBar").value.Type(), VT_BOOL);
  EXPECT_EQ(Put(&app, u"StatusBar", TextValue(u"Working")).hr, S_OK);
  EXPECT_EQ(TextResult(Get(&app, u"StatusBar")), u"Working");
  EXPECT_EQ(Put(&app, u"StatusBar", BoolValue(false)).hr, S_OK);
  EXPECT_FALSE(app.StatusBar().has_value());
  EXPECT_EQ(Put(&app, u"Calculation", LongValue(kXlCalculationManual)).hr, S_OK);
  EXPECT_EQ(LongResult(Get(&app, u"Calculation")), kXlCalculationManual);
  // A value outside the accepted Calculation constants is refused with Excel's text for a failed
  // property put.
  const Outcome refused = Put(&app, u"Calculation", LongValue(5));
  EXPECT_EQ(refused.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(refused.description, u"Unable to set the Calculation property of the Application class");
  EXPECT_EQ(Put(&app, u"MaxChange", DoubleValue(0.5)).hr, S_OK);
  EXPECT_EQ(app.MaxChange(), 0.5);
  // Version 16 names its error source "Microsoft Excel", where version 12 gives "Microsoft Office
  // Excel" in the other checks.
  EXPECT_EQ(OfficeDouble(16).Application().ErrorSource(), u"Microsoft Excel");
}

TEST_F(OfficeDoubleTest, NamesAddFindDelete) {
  OfficeDouble excel(12);
  IDispatch* names = nullptr;
  const Outcome book_names = Get(&excel.Book(), u"Names");
  names = ObjectOf(book_names);
  // Adds a book-level name through Names.Add with named Name and RefersToR1C1 arguments.
  auto add = [&](const char16_t* name, const char16_t* refers_to_r1c1) {
    std::vector<Arg> args;
    args.push_back(Named(u"Name", TextValue(name)));
    args.push_back(Named(u"RefersToR1C1", TextValue(refers_to_r1c1)));
    return Call(names, u"Add", std::move(args));
  };
  const Outcome data = add(u"DATA", u"=Sheet1!R1C1:R10C3");
  // RefersTo turns the stored R1C1 formula into A1: R1C1 becomes $A$1 and R10C3 becomes $C$10.
  EXPECT_EQ(TextResult(Get(ObjectOf(data), u"RefersTo")), u"=Sheet1!$A$1:$C$10");
  EXPECT_EQ(TextResult(Get(ObjectOf(data), u"RefersToR1C1")), u"=Sheet1!R1C1:R10C3");
  // The [Book1] part is dropped for a reference into the same book.
  EXPECT_EQ(TextResult(Get(ObjectOf(add(u"Other", u"=[Book1]Sheet2!R2C2")), u"RefersToR1C1")), u"=Sheet2!R2C2");
  EXPECT_EQ(LongResult(Get(names, u"Count")), 2);
  // By name in any case, and by position in Excel's order.
  std::vector<Arg> by_name;
  by_name.push_back(Named(u"Index", TextValue(u"data")));
  // A name text matches in any case, and the name comes back spelled as defined.
  EXPECT_EQ(TextResult(Get(ObjectOf(Call(names, u"Item", std::move(by_name))), u"Name")), u"DATA");
  std::vector<Arg> second;
  second.push_back(Pos(LongValue(2)));
  EXPECT_EQ(TextResult(Get(ObjectOf(Call(names, u"Item", std::move(second))), u"Name")), u"Other");
  // A name is a reference for Range().
  std::vector<Arg> range_args;
  range_args.push_back(Pos(TextValue(u"DATA")));
  EXPECT_EQ(TextResult(Get(ObjectOf(Get(&excel.Sheet(), u"Range", std::move(range_args))), u"Address")),
            u"$A$1:$C$10");
  // Redefining keeps one name.
  add(u"data", u"=Sheet1!R1C1");
  EXPECT_EQ(LongResult(Get(names, u"Count")), 2);
  EXPECT_EQ(excel.Book().Names().Find(u"DATA", nullptr)->RefersToR1C1(), u"=Sheet1!R1C1");
  // Refusals: a name that is a cell, a formula with two "=", a name that is not there.
  for (const auto& [name, formula] : {std::pair{u"A1", u"=Sheet1!R1C1"}, {u"R1C1", u"=Sheet1!R1C1"},
                                      {u"my name", u"=Sheet1!R1C1"}, {u"OK", u"==Sheet1!R1C1"}}) {
    const Outcome refused = add(name, formula);
    EXPECT_EQ(refused.hr, DISP_E_EXCEPTION) << host::Utf8(name) << " " << host::Utf8(formula);
    // Each refusal carries version 12's error source.
    EXPECT_EQ(refused.source, u"Microsoft Office Excel");
  }
  std::vector<Arg> missing;
  missing.push_back(Named(u"Index", TextValue(u"Nope")));
  // An unknown name in Item raises Excel's error.
  EXPECT_EQ(Call(names, u"Item", std::move(missing)).hr, DISP_E_EXCEPTION);
  // A text without "=" is a text constant.
  EXPECT_EQ(TextResult(Get(ObjectOf(add(u"Label", u"Sheet1!R1C1")), u"RefersTo")), u"=\"Sheet1!R1C1\"");
  // A worksheet's names are its local names.
  const Outcome sheet_names = Get(&excel.Sheet(u"Sheet2"), u"Names");
  std::vector<Arg> local;
  local.push_back(Named(u"Name", TextValue(u"DATA")));
  local.push_back(Named(u"RefersToR1C1", TextValue(u"=R5C5")));
  // A worksheet's Names adds a local name. It comes back as Sheet2!DATA, and the bare R5C5 is tied
  // to Sheet2.
  const Outcome local_name = Call(ObjectOf(sheet_names), u"Add", std::move(local));
  EXPECT_EQ(TextResult(Get(ObjectOf(local_name), u"Name")), u"Sheet2!DATA");
  EXPECT_EQ(TextResult(Get(ObjectOf(local_name), u"RefersToR1C1")), u"=Sheet2!R5C5");
  EXPECT_EQ(LongResult(Get(ObjectOf(sheet_names), u"Count")), 1);
  // The book's Names counts the local name too: DATA, Other, Label and Sheet2!DATA make 4.
  EXPECT_EQ(LongResult(Get(names, u"Count")), 4);
  // Delete, then the deleted name's object fails.
  std::vector<Arg> item;
  item.push_back(Named(u"Index", TextValue(u"DATA")));
  // On the book, Item("DATA") finds the book-level name, so Delete removes it and leaves the
  // Sheet2 name.
  const Outcome found = Call(names, u"Item", std::move(item));
  EXPECT_EQ(Call(ObjectOf(found), u"Delete").hr, S_OK);
  // A second Delete on the same object fails, since its name is gone.
  EXPECT_EQ(Call(ObjectOf(found), u"Delete").hr, DISP_E_EXCEPTION);
  EXPECT_EQ(excel.Book().Names().Find(u"DATA", nullptr), nullptr);
  EXPECT_NE(excel.Book().Names().Find(u"DATA", &excel.Sheet(u"Sheet2")), nullptr);
}

TEST_F(OfficeDoubleTest, NameValidityDependsOnTheSheetSize) {
  // "KH1" is a cell from Excel 2007 on (column KH), a name before.
  EXPECT_FALSE(IsValidDefinedName(u"KH1", SheetSizeFor(12)));
  EXPECT_TRUE(IsValidDefinedName(u"KH1", SheetSizeFor(11)));
  // Accepted forms start with a letter, an underscore or a backslash. R2D2 is not a reference, and
  // dots may appear inside a name.
  for (const char16_t* good : {u"KH", u"KH_MaKH", u"xMaKH", u"_x", u"\\x", u"T\u00ean", u"a.b", u"R2D2"}) {
    EXPECT_TRUE(IsValidDefinedName(good, SheetSizeFor(12))) << host::Utf8(good);
  }
  // Refused: the empty text, the R1C1 forms R, c, RC and R1C1, the cells C3 and A1, a leading
  // digit, a space, a hyphen and a leading "=".
  for (const char16_t* bad : {u"", u"R", u"c", u"RC", u"R1C1", u"C3", u"A1", u"1x", u"a b", u"a-b", u"=x"}) {
    EXPECT_FALSE(IsValidDefinedName(bad, SheetSizeFor(12))) << host::Utf8(bad);
  }
}

TEST_F(OfficeDoubleTest, InjectedFailuresAndTheLog) {
  OfficeDouble excel(12);
  Shared<Range> range = excel.Sheet().RangeAt(u"A1");
  InjectedFailure failure;
  failure.code = DISP_E_EXCEPTION;
  failure.error_code = 77;
  failure.source = u"Src";
  failure.description = u"Desc";
  // The member is given as "value" in lower case and still catches Value, since member names match
  // in any case.
  range->FailMember(u"value", failure);
  const Outcome failed = Get(range.Get(), u"Value");
  EXPECT_EQ(failed.hr, DISP_E_EXCEPTION);
  // error_code comes back as the EXCEPINFO wCode; source and description pass through unchanged.
  EXPECT_EQ(failed.exception.wCode, 77);
  EXPECT_EQ(failed.source, u"Src");
  EXPECT_EQ(failed.description, u"Desc");
  // Clears the log so only the next call appears in it.
  ClearInvokeLog();
  std::vector<Arg> args;
  args.push_back(Named(u"External", BoolValue(true)));
  args.push_back(Named(u"ReferenceStyle", LongValue(1)));
  // Locale 1033 is passed so the log can be checked for the LCID that Invoke received.
  Dispatch(range.Get(), u"Address", DISPATCH_PROPERTYGET, std::move(args), 1033);
  ASSERT_EQ(InvokeLog().size(), 1u);
  EXPECT_EQ(InvokeLog()[0].object, u"Range");
  EXPECT_EQ(InvokeLog()[0].member, u"Address");
  EXPECT_EQ(InvokeLog()[0].locale, 1033u);
  // Named argument names are logged in the order given.
  EXPECT_EQ(InvokeLog()[0].named, (std::vector<std::u16string>{u"External", u"ReferenceStyle"}));
}

TEST_F(OfficeDoubleTest, RecordsetFields) {
  // A Recordset built straight from two field names.
  Shared<Recordset> recordset = MakeShared<Recordset>(std::vector<std::u16string>{u"MaKH", u"TenKH"});
  const Outcome fields = Get(recordset.Get(), u"Fields");
  EXPECT_EQ(LongResult(Get(ObjectOf(fields), u"Count")), 2);
  std::vector<Arg> second;
  second.push_back(Pos(LongValue(1)));
  // Fields.Item counts from 0, so index 1 is TenKH.
  EXPECT_EQ(TextResult(Get(ObjectOf(Get(ObjectOf(fields), u"Item", std::move(second))), u"Name")), u"TenKH");
  std::vector<Arg> by_name;
  by_name.push_back(Pos(TextValue(u"makh")));
  // Field names match in any case.
  EXPECT_EQ(TextResult(Get(ObjectOf(Get(ObjectOf(fields), u"Item", std::move(by_name))), u"Name")), u"MaKH");
  std::vector<Arg> beyond;
  beyond.push_back(Pos(LongValue(2)));
  // Index 2 is past the last of the two fields, and the error's source is ADODB.Fields.
  const Outcome missing = Get(ObjectOf(fields), u"Item", std::move(beyond));
  EXPECT_EQ(missing.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(missing.source, u"ADODB.Fields");
}

TEST_F(OfficeDoubleTest, CollectionsParentsAndFormats) {
  // Version 11, so each book has three sheets.
  OfficeDouble excel(11);
  ExcelApplication& app = excel.Application();
  // Workbooks: Count, Item by name, Add (the new book is active and has the version's sheets).
  const Outcome books = Get(&app, u"Workbooks");
  EXPECT_EQ(LongResult(Get(ObjectOf(books), u"Count")), 1);
  // Add names the new book Book2 and makes it the active workbook.
  const Outcome added = Call(ObjectOf(books), u"Add");
  EXPECT_EQ(TextResult(Get(ObjectOf(added), u"Name")), u"Book2");
  EXPECT_EQ(app.ActiveWorkbook()->Name(), u"Book2");
  std::vector<Arg> by_name;
  by_name.push_back(Pos(TextValue(u"book1")));
  // The book name matches in any case.
  const Outcome book1 = Get(ObjectOf(books), u"Item", std::move(by_name));
  // Worksheets and Sheets of a workbook; a sheet's parents.
  const Outcome sheets = Get(ObjectOf(book1), u"Sheets");
  EXPECT_EQ(LongResult(Get(ObjectOf(sheets), u"Count")), 3);
  std::vector<Arg> third;
  third.push_back(Pos(LongValue(3)));
  const Outcome sheet3 = Get(ObjectOf(sheets), u"Item", std::move(third));
  EXPECT_EQ(TextResult(Get(ObjectOf(sheet3), u"Name")), u"Sheet3");
  // Index counts from 1, matching the Item position.
  EXPECT_EQ(LongResult(Get(ObjectOf(sheet3), u"Index")), 3);
  EXPECT_EQ(ObjectOf(Get(ObjectOf(sheet3), u"Parent")), ObjectOf(book1));
  // Parent is the book and Application is the ExcelApplication, both compared by IDispatch
  // pointer.
  EXPECT_EQ(ObjectOf(Get(ObjectOf(sheet3), u"Application")), static_cast<IDispatch*>(&app));
  // A range's Parent and Worksheet are its sheet.
  Shared<Range> range = excel.Application().WorkbookAt(0).SheetAt(2).RangeAt(u"A1:B2");
  EXPECT_EQ(ObjectOf(Get(range.Get(), u"Parent")), ObjectOf(sheet3));
  EXPECT_EQ(ObjectOf(Get(range.Get(), u"Worksheet")), ObjectOf(sheet3));
  // Sheet names as Excel checks them.
  EXPECT_EQ(Put(ObjectOf(sheet3), u"Name", TextValue(u"Sheet1")).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Put(ObjectOf(sheet3), u"Name", TextValue(u"a/b")).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Put(ObjectOf(sheet3), u"Name", TextValue(u"Data 2024")).hr, S_OK);
  std::vector<Arg> external;
  external.push_back(Named(u"External", BoolValue(true)));
  EXPECT_EQ(TextResult(Get(range.Get(), u"Address", std::move(external))), u"'[Book1]Data 2024'!$A$1:$B$2");
  // NumberFormat: one format for all the cells, Null when they differ; ClearContents keeps it.
  EXPECT_EQ(TextResult(Get(range.Get(), u"NumberFormat")), u"General");
  // A put sets the format of every cell in the range.
  EXPECT_EQ(Put(range.Get(), u"NumberFormat", TextValue(u"0.00")).hr, S_OK);
  EXPECT_EQ(TextResult(Get(range.Get(), u"NumberFormat")), u"0.00");
  Worksheet& data_sheet = range->Sheet();
  data_sheet.SetNumberFormat(2, 2, u"@");
  // One cell with a different format makes the range's NumberFormat Null.
  EXPECT_EQ(Get(range.Get(), u"NumberFormat").value.Type(), VT_NULL);
  data_sheet.SetNumber(1, 1, 3);
  // ClearContents blanks the values but keeps the formats, so A1 keeps 0.00 and no filled cell is
  // left.
  EXPECT_EQ(Call(range.Get(), u"ClearContents").hr, S_OK);
  EXPECT_EQ(V_VT(&data_sheet.Cell(1, 1)), VT_EMPTY);
  EXPECT_EQ(data_sheet.NumberFormat(1, 1), u"0.00");
  EXPECT_EQ(data_sheet.FilledCells(), 0u);
}

TEST_F(OfficeDoubleTest, ReferencesAreCountedAndTheModelGoes) {
  // Counts references over every object and is taken before the OfficeDouble exists, so the last
  // check proves the whole model was released.
  const long references = LiveReferences();
  {
    OfficeDouble excel(12);
    Shared<Range> range = excel.Sheet().RangeAt(u"A1:B2");
    const ULONG before = excel.Sheet().References();
    {
      // The Outcome holds one more reference to the sheet and gives it back at the end of the
      // block.
      const Outcome sheet = Get(range.Get(), u"Worksheet");
      EXPECT_EQ(excel.Sheet().References(), before + 1);
    }
    EXPECT_EQ(excel.Sheet().References(), before);
    // PeakReferences keeps the highest count reached, so it still shows the extra reference.
    EXPECT_GE(excel.Sheet().PeakReferences(), before + 1);
  }
  EXPECT_EQ(LiveReferences(), references);
}

}  // namespace
}  // namespace tdl::office

namespace tdl::office {
namespace {

// The UserForm object over its window: what workbook code sets on the form is what the window
// shows, and the library's finders reach the window by the caption set through the object.
TEST_F(OfficeDoubleTest, UserFormObjectOverItsWindow) {
  // A form of class DFrame, captioned Form1, with two named controls; its window exists from
  // construction.
  Shared<UserForm> form =
      MakeShared<UserForm>(FormClass::DFrame, u"Form1", std::vector<std::u16string>{u"ListBox1", u"CommandButton1"});
  const HWND window = form->Window();
  // Hwnd is the window handle narrowed to a LONG.
  EXPECT_EQ(LongResult(Get(form.Get(), u"Hwnd")), static_cast<LONG>(reinterpret_cast<INT_PTR>(window)));
  EXPECT_EQ(TextResult(Get(form.Get(), u"Caption")), u"Form1");

  EXPECT_EQ(Put(form.Get(), u"Caption", TextValue(u"Danh sách khách hàng")).hr, S_OK);
  // Putting Caption sets the window's own text.
  EXPECT_EQ(host::WindowText(window), u"Danh sách khách hàng");
  ScopedVariant caption = host::Text(u"Danh sách khách hàng");
  // GetHwndW, called through the VBA host with the new caption, finds the form's window, so a
  // finder that searches by caption reaches it.
  EXPECT_EQ(host::VbaCall("GetHwndW").Variant(*caption).Long(0).ScalarLongPtr(), reinterpret_cast<intptr_t>(window));

  EXPECT_EQ(LongResult(Get(form.Get(), u"BackColor")), static_cast<LONG>(0x8000000F));
  // BackColor holds any Long put to it and reads it back unchanged.
  EXPECT_EQ(Put(form.Get(), u"BackColor", LongValue(0xFFFFE0)).hr, S_OK);
  EXPECT_EQ(LongResult(Get(form.Get(), u"BackColor")), 0xFFFFE0);

  const Outcome controls_property = Get(form.Get(), u"Controls");
  IDispatch* controls = ObjectOf(controls_property);
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(LongResult(Get(controls, u"Count")), 2);
  // Controls.Item counts from 0, so 1 is CommandButton1. Names match in any case, and an unknown
  // name raises an exception.
  EXPECT_EQ(TextResult(Get(ObjectOf(Get(controls, u"Item", {Pos(LongValue(1))})), u"Name")), u"CommandButton1");
  EXPECT_EQ(TextResult(Get(ObjectOf(Get(controls, u"Item", {Pos(TextValue(u"listbox1"))})), u"Name")),
            u"ListBox1");
  EXPECT_EQ(Get(controls, u"Item", {Pos(TextValue(u"Nothing"))}).hr, DISP_E_EXCEPTION);

  // The window stays hidden until Show, and Hide hides it again.
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(Call(form.Get(), u"Show").hr, S_OK);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Call(form.Get(), u"Hide").hr, S_OK);
  EXPECT_FALSE(IsWindowVisible(window));
}

}  // namespace
}  // namespace tdl::office
