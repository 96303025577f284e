// CreateName, CreateAutoNames and DeleleName against the Office double, through the VBA-call host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/double/office_double.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using office::DefinedName;
using office::OfficeDouble;
using office::Range;
using office::Recordset;
using office::Shared;
using office::Worksheet;

class WorksheetNames : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(office::LiveReferences(), references_before_) << "every reference the library took is released";
  }

  // The R1C1 formula of a workbook name, or "<none>".
  static std::u16string FormulaOf(const OfficeDouble& excel, std::u16string_view name,
                                  const Worksheet* scope = nullptr) {
    const std::shared_ptr<DefinedName> found = excel.Book().Names().Find(name, scope);
    return found ? found->RefersToR1C1() : u"<none>";
  }

  long references_before_ = office::LiveReferences();
};

void CreateName(const VARIANT& obj, const VARIANT& name, const VARIANT& refers_to) {
  VbaCall("CreateName").Variant(obj).Variant(name).Variant(refers_to).Procedure();
}
void DeleleName(const VARIANT& obj, const VARIANT& name) { VbaCall("DeleleName").Variant(obj).Variant(name).Procedure(); }
void CreateAutoNames(IDispatch* range, IUnknown* recordset, const char* table, const char* prefix, int32_t skip) {
  VbaCall("CreateAutoNames").Pointer(range).Pointer(recordset).Pointer(table).Pointer(prefix).Long(skip).Procedure();
}

TEST_F(WorksheetNames, CreateNameAddsAWorkbookOrSheetName) {
  OfficeDouble excel(12);
  MessageBoxObserver boxes;
  ScopedVariant book(ObjectVariant(&excel.Book()));
  ScopedVariant sheet(ObjectVariant(&excel.Sheet(u"Sheet2")));
  ScopedVariant data = Text(u"DATA");
  ScopedVariant refers = Text(u"Sheet1!R1C1:R10C3");
  CreateName(*book, *data, *refers);
  EXPECT_EQ(FormulaOf(excel, u"DATA"), u"=Sheet1!R1C1:R10C3");
  // On a worksheet the name is local to it; an unqualified reference is on the active sheet.
  ScopedVariant local = Text(u"Local");
  ScopedVariant cell = Text(u"R2C2");
  CreateName(*sheet, *local, *cell);
  EXPECT_EQ(FormulaOf(excel, u"Local", &excel.Sheet(u"Sheet2")), u"=Sheet2!R2C2");
  // A RefersTo that is not text is converted to text first.
  ScopedVariant constant = Text(u"Five");
  ScopedVariant five = Int(5);
  CreateName(*book, *constant, *five);
  EXPECT_EQ(FormulaOf(excel, u"Five"), u"=5");
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(excel.Book().Names().Size(), 3u);
}

TEST_F(WorksheetNames, CreateNameShowsExcelsRefusal) {
  OfficeDouble excel(12);
  ScopedVariant book(ObjectVariant(&excel.Book()));
  struct Case {
    ScopedVariant name;
    ScopedVariant refers_to;
    std::u16string text;
  };
  Case cases[] = {
      // "=" is always put in front, so a RefersTo that has one reaches Excel with two.
      {Text(u"DATA"), Text(u"=Sheet1!R1C1"), u"Add: Error 0: \r\nMicrosoft Office Excel: There is a problem with this formula."},
      {Text(u"A1"), Text(u"Sheet1!R1C1"), u"Add: Error 0: \r\nMicrosoft Office Excel: The name that you entered is not valid."},
      {Int(123), Text(u"Sheet1!R1C1"), u"Add: Error 0: \r\nMicrosoft Office Excel: The name that you entered is not valid."},
  };
  for (Case& c : cases) {
    MessageBoxObserver boxes;
    CreateName(*book, *c.name, *c.refers_to);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, c.text);
    EXPECT_EQ(boxes.Seen()[0].caption, u"Error number 0");
    EXPECT_EQ(boxes.Seen()[0].icon, BoxIcon::Error);
  }
  EXPECT_EQ(excel.Book().Names().Size(), 0u);
}

// An object without Names shows the box for Names; a Name or RefersTo that cannot be taken as
// text, or an Obj that is not an object, adds nothing and shows nothing.
TEST_F(WorksheetNames, CreateNameWithArgumentsItCannotUse) {
  OfficeDouble excel(12);
  ScopedVariant book(ObjectVariant(&excel.Book()));
  ScopedVariant range(ObjectVariant(excel.Sheet().RangeAt(u"A1").Get()));
  ScopedVariant name = Text(u"DATA");
  ScopedVariant refers = Text(u"Sheet1!R1C1");
  {
    MessageBoxObserver boxes;
    CreateName(*range, *name, *refers);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, u"Names: Unknown name or named argument.\r\n: ");
  }
  MessageBoxObserver boxes;
  ScopedVariant null = Null();
  ScopedVariant text = Text(u"not an object");
  CreateName(*book, *null, *refers);
  CreateName(*book, *name, *null);
  CreateName(*text, *name, *refers);
  ScopedVariant empty = Empty();
  CreateName(*empty, *name, *refers);
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(excel.Book().Names().Size(), 0u);
}

TEST_F(WorksheetNames, DeleleNameByNameOrIndexAndSilentWhenMissing) {
  OfficeDouble excel(12);
  ScopedVariant book(ObjectVariant(&excel.Book()));
  ScopedVariant sheet2(ObjectVariant(&excel.Sheet(u"Sheet2")));
  for (const char16_t* name : {u"Alpha", u"Beta", u"Gamma"}) {
    ScopedVariant n = Text(name);
    ScopedVariant r = Text(u"Sheet1!R1C1");
    CreateName(*book, *n, *r);
  }
  ScopedVariant local = Text(u"Alpha");
  ScopedVariant r = Text(u"R3C3");
  CreateName(*sheet2, *local, *r);
  ASSERT_EQ(excel.Book().Names().Size(), 4u);
  MessageBoxObserver boxes;
  ScopedVariant beta = Text(u"beta");
  DeleleName(*book, *beta);
  EXPECT_EQ(FormulaOf(excel, u"Beta"), u"<none>");
  // By index: Excel's order of the workbook's names (Alpha, Gamma, Sheet2!Alpha).
  ScopedVariant second = Int(2);
  DeleleName(*book, *second);
  EXPECT_EQ(FormulaOf(excel, u"Gamma"), u"<none>");
  // A worksheet's names are its own.
  DeleleName(*sheet2, *local);
  EXPECT_EQ(FormulaOf(excel, u"Alpha", &excel.Sheet(u"Sheet2")), u"<none>");
  EXPECT_EQ(FormulaOf(excel, u"Alpha"), u"=Sheet1!R1C1");
  // Names that are not there, and an Obj that is not an object: nothing, silently.
  ScopedVariant missing = Text(u"Missing");
  ScopedVariant too_far = Int(9);
  ScopedVariant empty = Empty();
  DeleleName(*book, *missing);
  DeleleName(*book, *too_far);
  DeleleName(*empty, *missing);
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(excel.Book().Names().Size(), 1u);
  // Only an object without Names shows a box.
  ScopedVariant range(ObjectVariant(excel.Sheet().RangeAt(u"A1").Get()));
  ScopedVariant alpha = Text(u"Alpha");
  DeleleName(*range, *alpha);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, u"Names: Unknown name or named argument.\r\n: ");
  EXPECT_EQ(excel.Book().Names().Size(), 1u);
}

struct AutoNamesCase {
  const char* table;
  const char* prefix;
  std::vector<std::pair<std::u16string, std::u16string>> names;  // name, R1C1 formula
};

TEST_F(WorksheetNames, CreateAutoNamesNamesTheRangeAndItsColumns) {
  const AutoNamesCase cases[] = {
      {"KH", nullptr, {{u"KH", u"=Sheet1!R2C2:R11C3"}, {u"KH_MaKH", u"=Sheet1!R2C2:R11C2"}, {u"KH_TenKH", u"=Sheet1!R2C3:R11C3"}}},
      {"KH", "x", {{u"KH", u"=Sheet1!R2C2:R11C3"}, {u"xMaKH", u"=Sheet1!R2C2:R11C2"}, {u"xTenKH", u"=Sheet1!R2C3:R11C3"}}},
      {nullptr, nullptr, {{u"MaKH", u"=Sheet1!R2C2:R11C2"}, {u"TenKH", u"=Sheet1!R2C3:R11C3"}}},
      {"", "", {{u"MaKH", u"=Sheet1!R2C2:R11C2"}, {u"TenKH", u"=Sheet1!R2C3:R11C3"}}},
      {nullptr, "p_", {{u"p_MaKH", u"=Sheet1!R2C2:R11C2"}, {u"p_TenKH", u"=Sheet1!R2C3:R11C3"}}},
  };
  for (const AutoNamesCase& c : cases) {
    OfficeDouble excel(12);
    Shared<Recordset> recordset = office::MakeShared<Recordset>(std::vector<std::u16string>{u"MaKH", u"TenKH"});
    Shared<Range> range = excel.Sheet().RangeAt(u"B2:C11");
    MessageBoxObserver boxes;
    CreateAutoNames(range.Get(), recordset.Get(), c.table, c.prefix, 0);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(excel.Book().Names().Size(), c.names.size());
    for (const auto& [name, formula] : c.names) EXPECT_EQ(FormulaOf(excel, name), formula) << Utf8(name);
  }
}

TEST_F(WorksheetNames, CreateAutoNamesSkippingTheHeaderRow) {
  OfficeDouble excel(12);
  Shared<Recordset> recordset = office::MakeShared<Recordset>(std::vector<std::u16string>{u"MaKH", u"TenKH"});
  MessageBoxObserver boxes;
  // A VBA True is -1 in the low 16 bits; the upper bits of the slot are not read.
  CreateAutoNames(excel.Sheet().RangeAt(u"A1:B10").Get(), recordset.Get(), "T", nullptr, 0x1234FFFF);
  EXPECT_EQ(FormulaOf(excel, u"T"), u"=Sheet1!R1C1:R10C2") << "the table name still covers the whole range";
  EXPECT_EQ(FormulaOf(excel, u"T_MaKH"), u"=Sheet1!R2C1:R10C1");
  EXPECT_EQ(FormulaOf(excel, u"T_TenKH"), u"=Sheet1!R2C2:R10C2");
  // Low 16 bits zero: false.
  CreateAutoNames(excel.Sheet().RangeAt(u"D1:E10").Get(), recordset.Get(), nullptr, "n", 0x10000);
  EXPECT_EQ(FormulaOf(excel, u"nMaKH"), u"=Sheet1!R1C4:R10C4");
  // A range of one row: the column stays shifted by one row.
  CreateAutoNames(excel.Sheet().RangeAt(u"G5:H5").Get(), recordset.Get(), nullptr, "one", 1);
  EXPECT_EQ(FormulaOf(excel, u"oneMaKH"), u"=Sheet1!R6C7");
  EXPECT_TRUE(boxes.Seen().empty());
}

// Row counts beyond 32767 (sheets of Office 2007 and later) are passed whole.
TEST_F(WorksheetNames, CreateAutoNamesOverManyRows) {
  OfficeDouble excel(12);
  Shared<Recordset> recordset = office::MakeShared<Recordset>(std::vector<std::u16string>{u"Amount"});
  MessageBoxObserver boxes;
  CreateAutoNames(excel.Sheet().RangeAt(u"A1:A40000").Get(), recordset.Get(), nullptr, nullptr, 1);
  EXPECT_EQ(FormulaOf(excel, u"Amount"), u"=Sheet1!R2C1:R40000C1");
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(WorksheetNames, CreateAutoNamesEndsSilentlyWhenFieldsRunOut) {
  OfficeDouble excel(12);
  Shared<Recordset> recordset = office::MakeShared<Recordset>(std::vector<std::u16string>{u"First"});
  MessageBoxObserver boxes;
  CreateAutoNames(excel.Sheet().RangeAt(u"A1:C3").Get(), recordset.Get(), "T", nullptr, 0);
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(FormulaOf(excel, u"T"), u"=Sheet1!R1C1:R3C3");
  EXPECT_EQ(FormulaOf(excel, u"T_First"), u"=Sheet1!R1C1:R3C1");
  EXPECT_EQ(excel.Book().Names().Size(), 2u) << "the names added so far stay";
  // No recordset at all: the table name, then the end.
  CreateAutoNames(excel.Sheet().RangeAt(u"E1:F3").Get(), nullptr, "U", nullptr, 0);
  EXPECT_EQ(FormulaOf(excel, u"U"), u"=Sheet1!R1C5:R3C6");
  EXPECT_EQ(excel.Book().Names().Size(), 3u);
  // No range: nothing at all.
  CreateAutoNames(nullptr, recordset.Get(), "V", nullptr, 0);
  EXPECT_EQ(excel.Book().Names().Size(), 3u);
  EXPECT_TRUE(boxes.Seen().empty());
}

// A column name that Excel refuses shows its box; the next columns are still named.
TEST_F(WorksheetNames, CreateAutoNamesGoesOnAfterARefusedName) {
  OfficeDouble excel(12);
  Shared<Recordset> recordset = office::MakeShared<Recordset>(std::vector<std::u16string>{u"A1", u"Ok"});
  MessageBoxObserver boxes;
  CreateAutoNames(excel.Sheet().RangeAt(u"A1:B2").Get(), recordset.Get(), nullptr, nullptr, 0);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, u"Add: Error 0: \r\nMicrosoft Office Excel: The name that you entered is not valid.");
  EXPECT_EQ(FormulaOf(excel, u"Ok"), u"=Sheet1!R1C2:R2C2");
}

// The names go into the range's own workbook, whichever is active; the calls are the ones of
// the late-bound layer, in the system default locale.
TEST_F(WorksheetNames, CreateAutoNamesUsesTheRangesWorkbook) {
  OfficeDouble excel(11);
  office::Workbook& other = excel.Application().AddWorkbook(u"Other.xls", 3);
  Shared<Recordset> recordset = office::MakeShared<Recordset>(std::vector<std::u16string>{u"Qty"});
  office::ClearInvokeLog();
  MessageBoxObserver boxes;
  CreateAutoNames(other.SheetAt(1).RangeOver({3, 2, 4, 1}).Get(), recordset.Get(), "Tbl", nullptr, 0);
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(other.Names().Find(u"Tbl", nullptr)->RefersToR1C1(), u"=Sheet2!R3C2:R6C2");
  EXPECT_EQ(other.Names().Find(u"Tbl_Qty", nullptr)->RefersToR1C1(), u"=Sheet2!R3C2:R6C2");
  EXPECT_EQ(excel.Application().WorkbookAt(0).Names().Size(), 0u);
  for (const office::InvokeRecord& call : office::InvokeLog()) {
    if (call.object != u"Recordset" && call.object != u"Fields" && call.object != u"Field") {
      EXPECT_EQ(call.locale, 2048u) << Utf8(call.member);
    }
    if (call.member == u"Address") {
      EXPECT_EQ(call.named, (std::vector<std::u16string>{u"ReferenceStyle", u"External", u"RelativeTo"}));
    }
  }
}

}  // namespace
