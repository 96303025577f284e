// RunSqlW through the VBA calling convention: Excel query tables of the Office double that run
// their statements through the ADO stand-in; values only, or a query table kept with its RANGE
// parameters bound to cells.
#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <vector>

#include "frame/text.h"
#include "tests/ado_standin/standin_client.h"
#include "tests/double/office_double.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"
#include "tests/wine/sql_test_support.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using office::OfficeDouble;
using namespace tdl::sqltest;
namespace standin = tdl::ado_standin;

class QueryTables : public StandInTest {
 protected:
  void SetUp() override {
    dir_ = TestFolder(L"qt_");
    book_ = dir_ + L"Data.xls";
    // Three rows for the queries below: Ten compares without case, and the doubled quote stores
    // the text O'Brien.
    ASSERT_EQ(standin::RunScript(book_, L"CREATE TABLE [Sheet1$] (Ten TEXT COLLATE NOCASE, SoTien REAL);"
                                        L"INSERT INTO [Sheet1$] VALUES ('An', 10.5), ('O''Brien', 2), ('Binh', 3)"),
              L"");
    excel_ = std::make_unique<OfficeDouble>(12);
    // A test skipped here never ran a query, so TearDown leaves its live-object count unchecked.
    if (!HasMember(&excel_->Sheet(), L"QueryTables")) GTEST_SKIP() << "the Office double has no query tables yet";
    // Read last in SetUp, after the double is built, so TearDown compares against the count at the
    // start of the test body.
    alive_before_ = standin::Counts().objects_alive;
  }
  void TearDown() override {
    // The fixture's own reference to the destination cell is dropped before the double is reset,
    // and both happen before the live-object count is read.
    if (dest_ != nullptr) dest_->Release();
    dest_ = nullptr;
    excel_.reset();
    if (!IsSkipped()) {
      EXPECT_EQ(standin::Counts().objects_alive, alive_before_);
    }
  }

  // Calls the export as VBA would: the destination by reference, the three strings as Variants,
  // and the flags as VBA Booleans (-1 or 0). The result is the number of rows written, header
  // included: one matching row with field names gives 2, and three rows without field names give
  // 3.
  int32_t RunSqlW(std::u16string_view at, std::u16string_view sql, std::u16string_view source, bool fieldNames,
                  bool useParams, std::u16string_view name = u"") {
    // dest_ is passed by address, so the export may leave another object in it. The fixture owns
    // whatever is there and releases it on the next call or in TearDown.
    if (dest_ != nullptr) dest_->Release();
    office::Shared<office::Range> cell = excel_->Sheet().RangeAt(at);
    dest_ = cell.Get();
    // The Shared handle drops its reference at the end of this call; this extra reference keeps
    // dest_ valid after that.
    dest_->AddRef();
    ScopedVariant sqlArg = Text(sql), sourceArg = Text(source), nameArg = Text(name);
    return static_cast<int32_t>(VbaCall("RunSqlW")
                                    .Pointer(&dest_)
                                    .Variant(*sqlArg)
                                    .Variant(*sourceArg)
                                    .Variant(*nameArg)
                                    .Long(fieldNames ? -1 : 0)
                                    .Long(useParams ? -1 : 0)
                                    .Scalar());
  }
  // Row and column are one-based, so Cell(2, 1) is A2.
  std::u16string Cell(long row, long column) const { return CellText(excel_->Sheet().Cell(row, column)); }
  // Answers -1 when either the collection or its Count cannot be read, so a failed read never
  // passes for zero tables.
  long QueryTableCount() {
    ScopedVariant tables(Call(&excel_->Sheet(), L"QueryTables", DISPATCH_PROPERTYGET));
    if (tables.Type() != VT_DISPATCH) return -1;
    ScopedVariant count(Call(V_DISPATCH(tables.Get()), L"Count", DISPATCH_PROPERTYGET));
    return V_VT(count.Get()) == VT_I4 ? V_I4(count.Get()) : -1;
  }
  // Property `member` of the sheet's first query table.
  std::u16string FirstQueryTable(const wchar_t* member) {
    ScopedVariant tables(Call(&excel_->Sheet(), L"QueryTables", DISPATCH_PROPERTYGET));
    ScopedVariant one = Int(1);
    // Item is asked for as either method or property get, with index 1.
    ScopedVariant table(Call(V_DISPATCH(tables.Get()), L"Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {*one}));
    if (table.Type() != VT_DISPATCH) return u"<none>";
    ScopedVariant value(Call(V_DISPATCH(table.Get()), member, DISPATCH_PROPERTYGET));
    return CellText(*value);
  }
  // Writes through the automation Value property rather than SetText; after this path the test
  // expects a bound query table to have refreshed.
  void SetCellThroughExcel(std::u16string_view reference, std::u16string_view text) {
    office::Shared<office::Range> cell = excel_->Sheet().RangeAt(reference);
    ScopedVariant value = Text(text);
    ScopedVariant ignored(Call(cell.Get(), L"Value", DISPATCH_PROPERTYPUT, {*value}));
  }

  std::wstring dir_;
  std::wstring book_;
  std::unique_ptr<OfficeDouble> excel_;
  // Holds one reference of its own, or is null.
  IDispatch* dest_ = nullptr;
  LONG alive_before_ = 0;
};

TEST_F(QueryTables, ValuesOnlyLeavesNoQueryTable) {
  excel_->Sheet().SetText(1, 10, u"O'Brien");  // J1
  MessageBoxObserver boxes;
  // The name KQ must end up covering the written block: a header plus one row, two columns wide,
  // so R1C1:R2C2.
  EXPECT_EQ(RunSqlW(u"A1", u"SELECT Ten, SoTien FROM [Sheet1$] WHERE Ten = RANGE(J1)", U16(book_), true, false,
                    u"KQ"),
            2);
  // The first box's text is printed only when a box appeared.
  EXPECT_TRUE(boxes.Seen().empty()) << (boxes.Seen().empty() ? "" : Utf8(boxes.Seen()[0].text));
  EXPECT_EQ(Cell(1, 1), u"Ten");
  EXPECT_EQ(Cell(2, 1), u"O'Brien");
  // With the last flag at 0 the cells are written, but no query table stays on the sheet.
  EXPECT_EQ(QueryTableCount(), 0);
  const auto name = excel_->Book().Names().Find(u"KQ", nullptr);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->RefersToR1C1(), u"=Sheet1!R1C1:R2C2");
  // Whatever the call did while writing, the application's events must be on again afterwards.
  EXPECT_TRUE(excel_->Application().EnableEvents());
}

TEST_F(QueryTables, ParametersStayBoundToTheirCells) {
  excel_->Sheet().SetText(2, 10, u"An");  // J2
  // RECNO() numbers the rows, so column A holds 1 and Ten lands in column B.
  EXPECT_EQ(RunSqlW(u"A1", u"SELECT RECNO(), Ten, SoTien FROM [Sheet1$] WHERE Ten = RANGE(J2)", U16(book_), true,
                    true),
            2);
  EXPECT_EQ(Cell(2, 2), u"An");
  EXPECT_EQ(Cell(2, 1), u"1");
  EXPECT_EQ(QueryTableCount(), 1);
  // Only the first 17 characters of the table's name are checked.
  EXPECT_EQ(FirstQueryTable(L"Name").substr(0, 17), u"ZentraQueryTable_");
  // The parameter cell changes: Excel runs the query again.
  SetCellThroughExcel(u"J2", u"O'Brien");
  // B2 now shows the row whose Ten equals the new value of J2.
  EXPECT_EQ(Cell(2, 2), u"O'Brien");
  // A second call at the same place uses the same query table.
  EXPECT_EQ(RunSqlW(u"A1", u"SELECT Ten, SoTien FROM [Sheet1$] WHERE Ten = RANGE(J2)", U16(book_), true, true), 2);
  EXPECT_EQ(QueryTableCount(), 1);
}

TEST_F(QueryTables, SqlServerGoesThroughTheDataSource) {
  CreateDirectoryW((dir_ + L"server").c_str(), nullptr);
  ASSERT_EQ(standin::RunScript(dir_ + L"server\\SALES.mdf", L"CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (5)"),
            L"");
  standin::AddServer(L"(local)", dir_ + L"server");
  ScopedVariant local = Text(u"(Local)"), none = Text(u"");
  // The server is given here as "(Local)", while it was registered above as "(local)"; the two
  // spellings differ only in case.
  VbaCall("SetServer").Variant(*local).Variant(*none).Variant(*none).Long(-1).Procedure();
  // The source "Sales" names a database on the server that was set, not a file. Field names are
  // off, so the single row lands in A1.
  EXPECT_EQ(RunSqlW(u"A1", u"SELECT a FROM T", u"Sales", false, true), 1);
  EXPECT_EQ(Cell(1, 1), u"5");
  EXPECT_EQ(FirstQueryTable(L"Connection"), u"ODBC;DSN=ODBCSQLSERVER;DATABASE=SALES;Trusted_Connection=Yes");
  // The data source stays in the prefix as it would on a user's machine; other programs' tests
  // expect a prefix without it.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    // In each hive, both the data source's own key and its entry in the list of data sources are
    // deleted.
    RegDeleteTreeW(root, L"Software\\ODBC\\ODBC.INI\\ODBCSQLSERVER");
    RegDeleteKeyValueW(root, L"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", L"ODBCSQLSERVER");
  }
}

TEST_F(QueryTables, BadInput) {
  MessageBoxObserver boxes;
  // A null object passed by reference: the export must answer 0 and show no box.
  IDispatch* nothing = nullptr;
  ScopedVariant sql = Text(u"SELECT Ten FROM [Sheet1$]"), source = Text(U16(book_)), name = Text(u"");
  EXPECT_EQ(
      VbaCall("RunSqlW").Pointer(&nothing).Variant(*sql).Variant(*source).Variant(*name).Long(-1).Long(0).Scalar(),
      0u);
  IDispatch* sheet = &excel_->Sheet();
  // The extra reference covers the by-reference argument and is dropped after the call. A sheet is
  // not a cell range, so the export answers 0 again.
  sheet->AddRef();
  EXPECT_EQ(
      VbaCall("RunSqlW").Pointer(&sheet).Variant(*sql).Variant(*source).Variant(*name).Long(-1).Long(0).Scalar(), 0u);
  sheet->Release();
  EXPECT_EQ(QueryTableCount(), 0);
  EXPECT_TRUE(boxes.Seen().empty());
  // A statement the engine rejects: Excel's refusal is shown, nothing is written.
  EXPECT_EQ(RunSqlW(u"A1", u"SELEC Ten FROM [Sheet1$]", U16(book_), true, false), 0);
  EXPECT_FALSE(boxes.Seen().empty());
  // A count of zero shows that not even a header row was written.
  EXPECT_EQ(excel_->Sheet().FilledCells(), 0u);
  EXPECT_TRUE(excel_->Application().EnableEvents());
}

// The first query table of the sheet as the double's own object (the test holds a reference).
office::QueryTable* FirstTable(office::Worksheet& sheet, ScopedVariant& holder) {
  ScopedVariant tables(Call(&sheet, L"QueryTables", DISPATCH_PROPERTYGET));
  ScopedVariant one = Int(1);
  VARIANT table = Call(V_DISPATCH(tables.Get()), L"Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {*one});
  // Clears the holder's earlier value first, so reusing one holder releases the previous table.
  VariantClear(holder.Get());
  *holder.Get() = table;
  return V_VT(&table) == VT_DISPATCH ? office::DoubleOf<office::QueryTable>(V_DISPATCH(&table)) : nullptr;
}

TEST_F(QueryTables, AnotherConnectionRebuildsTheQueryTableAndNoSourceKeepsIt) {
  ASSERT_EQ(standin::RunScript(dir_ + L"Other.mdb", L"CREATE TABLE [Sheet1$] (Ten TEXT); INSERT INTO [Sheet1$] "
                                                    L"VALUES ('Z')"),
            L"");
  // Three rows, because this is the three-row workbook and field names are off.
  EXPECT_EQ(RunSqlW(u"A1", u"SELECT Ten FROM [Sheet1$] ORDER BY Ten", U16(book_), false, true), 3);
  ScopedVariant holder;
  office::QueryTable* first = FirstTable(excel_->Sheet(), holder);
  ASSERT_NE(first, nullptr);
  const std::u16string firstName = first->Name();
  VariantClear(holder.Get());
  // Another source at the same place: a new query table on the new connection.
  EXPECT_EQ(RunSqlW(u"A1", u"SELECT Ten FROM [Sheet1$]", U16(dir_) + u"Other.mdb", false, true), 1);
  // Still one table: the old table is replaced, not joined by a second one.
  EXPECT_EQ(QueryTableCount(), 1);
  office::QueryTable* second = FirstTable(excel_->Sheet(), holder);
  ASSERT_NE(second, nullptr);
  // The new connection names the other file, in upper case.
  EXPECT_NE(second->Connection().find(u"OTHER.MDB"), std::u16string::npos) << Utf8(second->Connection());
  EXPECT_EQ(Cell(1, 1), u"Z");
  // A source that gives no connection text keeps the query table's own; only the statement changes.
  EXPECT_EQ(RunSqlW(u"A1", u"SELECT Ten & '!' FROM [Sheet1$]", U16(dir_) + u"notes.txt", false, true), 1);
  EXPECT_NE(second->Connection().find(u"OTHER.MDB"), std::u16string::npos);
  EXPECT_EQ(second->CommandText(), u"SELECT Ten & '!' FROM [Sheet1$]");
  EXPECT_EQ(Cell(1, 1), u"Z!");
}

TEST_F(QueryTables, NoQueryTableGivesTheMessage) {
  // Every access to the sheet's QueryTables now fails, so no table can be created.
  excel_->Sheet().FailMember(u"QueryTables", office::InjectedFailure{});
  MessageBoxObserver boxes;
  // Even with values only the call fails, since that mode also goes through a query table.
  EXPECT_EQ(RunSqlW(u"A1", u"SELECT Ten FROM [Sheet1$]", U16(book_), true, false), 0);
  ASSERT_FALSE(boxes.Seen().empty());
  EXPECT_EQ(boxes.Seen().back().caption, u"Zentra");
  EXPECT_EQ(boxes.Seen().back().text, u"Không tạo được bảng dữ liệu.  ");
  EXPECT_EQ(boxes.Seen().back().icon, BoxIcon::Error);
  EXPECT_EQ(excel_->Sheet().FilledCells(), 0u);
}

TEST_F(QueryTables, AParameterThatCannotBeAddedIsReported) {
  excel_->Sheet().SetText(2, 10, u"An");
  EXPECT_EQ(RunSqlW(u"A1", u"SELECT Ten FROM [Sheet1$] WHERE Ten = RANGE(J2)", U16(book_), false, true), 1);
  ScopedVariant holder;
  office::QueryTable* table = FirstTable(excel_->Sheet(), holder);
  ASSERT_NE(table, nullptr);
  // The failure is injected on the reused table's Parameters member, carrying E_FAIL as its code
  // and "no parameters" as its description.
  table->FailMember(u"Parameters", office::InjectedFailure{DISP_E_EXCEPTION, 0, 0, E_FAIL, u"Double", u"no parameters"});
  MessageBoxObserver boxes;
  // Same place and same source, so the call reuses this table and reaches Parameters.
  EXPECT_EQ(RunSqlW(u"A1", u"SELECT Ten FROM [Sheet1$] WHERE Ten = RANGE(J2)", U16(book_), false, true), 0);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"RunSqlW");
  // The code appears in signed decimal: E_FAIL, 0x80004005, reads -2147467259.
  EXPECT_EQ(boxes.Seen()[0].text.substr(0, 18), u"Error -2147467259:");
  EXPECT_NE(boxes.Seen()[0].text.find(u"no parameters"), std::u16string::npos) << Utf8(boxes.Seen()[0].text);
  // This box has no icon, unlike the error icon shown when no table can be made.
  EXPECT_EQ(boxes.Seen()[0].icon, BoxIcon::None);
  EXPECT_TRUE(excel_->Application().EnableEvents());
}

}  // namespace
