// The Office double's SQL side, driven as the library drives Excel: CopyFromRecordset from a
// recordset of the ADO stand-in, and query tables whose refresh runs through the stand-in, with
// their settings, result range and name, parameters bound to cells that re-run the query.
#include <gtest/gtest.h>
#include <windows.h>
#include <odbcinst.h>

#include <string>
#include <vector>

#include "frame/com_handles.h"
#include "tests/ado_standin/standin_client.h"
#include "tests/double/dispatch_call.h"
#include "tests/double/office_double.h"

namespace tdl::office {
namespace {

namespace standin = tdl::ado_standin;

// Copies each wchar_t unit into one char16_t unit with no conversion, so fixture paths can be
// joined into the char16_t texts the dispatch helpers take.
std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// Resolves the ProgID to a CLSID and creates the object in process, asking for IDispatch directly.
// The HRESULT of CoCreateInstance is dropped, so a failed creation shows up only when a later Call
// on the returned object fails.
ComRef<IDispatch> Create(const wchar_t* prog_id) {
  CLSID clsid{};
  ComRef<IDispatch> object;
  if (SUCCEEDED(CLSIDFromProgID(prog_id, &clsid))) {
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(object.Out()));
  }
  return object;
}

// An empty cell gives the empty text. Anything else goes through VariantChangeTypeEx with
// LOCALE_INVARIANT, so a double 10.5 reads "10.5" and 2.0 reads "2" whatever the user locale. A
// value that cannot become a BSTR gives "?", which no expectation here matches.
std::u16string CellText(const Worksheet& sheet, long row, long column) {
  OwnedVariant text;
  const VARIANT& cell = sheet.Cell(row, column);
  if (V_VT(&cell) == VT_EMPTY) return u"";
  // The const_cast is only there because VariantChangeTypeEx takes a non-const source; the
  // converted BSTR is written into text, whose owner frees it.
  if (FAILED(VariantChangeTypeEx(text.Out(), const_cast<VARIANT*>(&cell), LOCALE_INVARIANT, 0, VT_BSTR))) return u"?";
  return TextOf(V_BSTR(&text.Get()));
}

class OfficeDoubleSqlTest : public ::testing::Test {
 protected:
  // Runs once, before any test of the suite. It builds everything the tests read: COM on an
  // apartment-threaded thread, the standin registration, and a Data.xls whose [Sheet1$] holds An
  // 10.5, Binh 2 and O'Brien 7 with no date. The expectations below depend on exactly these three
  // rows.
  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(standin::Register());
    // The paths below append file names straight onto this folder, so they depend on its text
    // ending in a separator.
    dir_ = new std::wstring(standin::FixtureFolder(L"office_double_sql_test"));
    // RunScript answers with the empty text on success, so a failing script shows its message in
    // the assertion. The doubled quote stores O'Brien, whose apostrophe later checks that texts
    // reach the cells unaltered.
    ASSERT_EQ(standin::RunScript(*dir_ + L"Data.xls",
                                 L"CREATE TABLE [Sheet1$] (Ten TEXT COLLATE NOCASE, SoTien REAL, Ngay DATE);"
                                 L"INSERT INTO [Sheet1$] VALUES ('An', 10.5, '2008-09-28'), ('Binh', 2, '2009-01-15'),"
                                 L"('O''Brien', 7, NULL);"),
              L"");
    // The result is not checked, so a folder left from an earlier run is reused.
    CreateDirectoryW((*dir_ + L"server").c_str(), nullptr);
    ASSERT_EQ(standin::RunScript(*dir_ + L"server\\SALES.mdf",
                                 L"CREATE TABLE KhachHang (MaKH TEXT, Ten TEXT); INSERT INTO KhachHang VALUES ('K1', 'An')"),
              L"");
    // Maps "(local)" onto that folder. This is how "Server=(local);Database=SALES" and the ODBC
    // data source reach SALES.mdf.
    standin::AddServer(L"(local)", *dir_ + L"server");
  }
  static std::u16string Workbook() { return U16(*dir_ + L"Data.xls"); }
  // The "OLEDB;" prefix gives the query table its connection type; AddRefusesWhatExcelRefuses
  // shows that a text without a prefix is refused.
  static std::u16string QueryTableText() {
    return u"OLEDB;provider=microsoft.jet.oledb.4.0; data source=" + Workbook() +
           u";Extended Properties=\"Excel 8.0;HDR=YES;\"";
  }

  // Runs after each test. The OfficeDouble objects alive must equal the count taken when the
  // fixture was built, and standin must have no objects or open connections left. Each test must
  // therefore close what it opened before its body returns.
  void TearDown() override {
    EXPECT_EQ(LiveObjects(), objects_before_) << "the double leaked objects";
    EXPECT_EQ(standin::Counts().objects_alive, 0) << "stand-in objects left alive";
    EXPECT_EQ(standin::Counts().connections_open, 0);
  }

  // A query table added as the library adds it: QueryTables.Add with named arguments.
  static Outcome AddQueryTable(Worksheet& sheet, const std::u16string& connection, const char16_t* destination,
                               const std::u16string& sql) {
    // The Shared range keeps the destination alive until Add has taken it, and tables keeps the
    // collection alive for the call.
    Shared<Range> at = sheet.RangeAt(destination);
    const Outcome tables = Get(&sheet, u"QueryTables");
    return Call(ObjectOf(tables), u"Add",
                {Named(u"Connection", TextValue(connection)), Named(u"Destination", ObjectValue(at.Get())),
                 Named(u"Sql", TextValue(sql))});
  }

  // Taken when the fixture is constructed, before the test body creates its OfficeDouble, so
  // everything the test made counts against it in TearDown.
  long objects_before_ = LiveObjects();
  static std::wstring* dir_;
};
std::wstring* OfficeDoubleSqlTest::dir_ = nullptr;

TEST_F(OfficeDoubleSqlTest, CopyFromRecordsetWritesTheRowsFromTheCurrentOne) {
  OfficeDouble excel(12);
  Worksheet& sheet = excel.Sheet();
  // One call: the arguments appended after Data, whether the cursor moves one row first, the row
  // count the call must return, and the cells expected from B2 on.
  struct Case {
    std::vector<Arg> extra;  // MaxRows, MaxColumns
    bool skip_first;
    long copied;
    std::vector<std::vector<std::u16string>> cells;  // from B2
  };
  std::vector<Case> cases;
  cases.push_back({{}, false, 3, {{u"An", u"10.5"}, {u"Binh", u"2"}, {u"O'Brien", u"7"}}});
  // MoveNext leaves the cursor on Binh, so two rows are copied. The third expected row is blank
  // only because the Clear at the top of the loop removed the O'Brien row the first case wrote.
  cases.push_back({{}, true, 2, {{u"Binh", u"2"}, {u"O'Brien", u"7"}, {u"", u""}}});
  {
    std::vector<Arg> max;
    max.push_back(Named(u"MaxRows", LongValue(1)));
    max.push_back(Named(u"MaxColumns", LongValue(1)));
    // MaxRows 1 and MaxColumns 1 copy just An. C2 and row 3 stay blank, so each limit is tested on
    // its own.
    cases.push_back({std::move(max), false, 1, {{u"An", u""}, {u"", u""}}});
  }
  for (Case& c : cases) {
    sheet.Clear({1, 1, 10, 10});
    // A fresh connection per case, because each case closes its own and TearDown requires none
    // left open.
    ComRef<IDispatch> connection = Create(L"ADODB.Connection");
    ASSERT_EQ(Call(connection.Get(), u"Open",
                   {Pos(TextValue(u"provider=microsoft.jet.oledb.4.0; data source=" + Workbook() +
                                  u";Extended Properties=\"Excel 8.0;HDR=YES;\""))})
                  .hr,
              S_OK);
    const Outcome rs = Call(connection.Get(), u"Execute", {Pos(TextValue(u"SELECT Ten, SoTien FROM [Sheet1$]"))});
    if (c.skip_first) {
      EXPECT_EQ(Call(ObjectOf(rs), u"MoveNext").hr, S_OK);
    }
    std::vector<Arg> args;
    args.push_back(Named(u"Data", ObjectValue(ObjectOf(rs))));
    // The extra arguments are moved out of the case, so the cases can be run only once.
    for (Arg& a : c.extra) args.push_back(std::move(a));
    Shared<Range> b2 = sheet.RangeAt(u"B2");
    EXPECT_EQ(LongResult(Call(b2.Get(), u"CopyFromRecordset", std::move(args))), c.copied);
    for (size_t r = 0; r < c.cells.size(); ++r) {
      for (size_t col = 0; col < c.cells[r].size(); ++col) {
        // Offsets of 2 because the copy starts at B2, row 2 and column 2.
        EXPECT_EQ(CellText(sheet, 2 + static_cast<long>(r), 2 + static_cast<long>(col)), c.cells[r][col])
            << "row " << r << " column " << col;
      }
    }
    // C2 holds SoTien, which must arrive as VT_R8; it is empty only in the MaxColumns case.
    EXPECT_EQ(V_VT(&sheet.Cell(2, 3)) == VT_EMPTY || V_VT(&sheet.Cell(2, 3)) == VT_R8, true) << "numbers as doubles";
    // CopyFromRecordset writes field values only, so the row above the destination stays blank.
    EXPECT_EQ(CellText(sheet, 1, 2), u"") << "no header row";
    EXPECT_EQ(Call(connection.Get(), u"Close").hr, S_OK);
  }
  // Dates stay dates; a Null field leaves the cell blank.
  ComRef<IDispatch> connection = Create(L"ADODB.Connection");
  ASSERT_EQ(Call(connection.Get(), u"Open", {Pos(TextValue(u"Driver={SQL Server};Server=(local);Database=SALES"))}).hr,
            S_OK);
  const Outcome rs = Call(connection.Get(), u"Execute", {Pos(TextValue(u"SELECT MaKH, NULL FROM KhachHang"))});
  // B5 is filled first, so the VT_EMPTY check below proves the Null field cleared the cell rather
  // than skipping it.
  sheet.SetText(5, 2, u"old");
  Shared<Range> a5 = sheet.RangeAt(u"A5");
  // Data is passed positionally here. KhachHang has one row, so the count is 1 and K1 lands in A5.
  EXPECT_EQ(LongResult(Call(a5.Get(), u"CopyFromRecordset", {Pos(ObjectValue(ObjectOf(rs)))})), 1);
  EXPECT_EQ(CellText(sheet, 5, 1), u"K1");
  EXPECT_EQ(V_VT(&sheet.Cell(5, 2)), VT_EMPTY);
  // Something that is not a recordset: Excel's run-time error.
  Shared<Range> c1 = sheet.RangeAt(u"C1");
  const Outcome refused = Call(a5.Get(), u"CopyFromRecordset", {Pos(ObjectValue(c1.Get()))});
  EXPECT_EQ(refused.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(refused.description, u"Method 'CopyFromRecordset' of object 'Range' failed");
  EXPECT_EQ(Call(connection.Get(), u"Close").hr, S_OK);
}

TEST_F(OfficeDoubleSqlTest, QueryTableKeepsItsSettingsRefreshesAndIsDeleted) {
  OfficeDouble excel(12);
  Worksheet& sheet = excel.Sheet();
  // B9 lies below every result this test writes, so later checks can show that refreshes leave
  // outside cells alone.
  sheet.SetText(9, 2, u"below the result");
  const Outcome added = AddQueryTable(sheet, QueryTableText(), u"B2", u"SELECT Ten, SoTien FROM [Sheet1$] ORDER BY SoTien");
  IDispatch* qt = ObjectOf(added);
  ASSERT_NE(qt, nullptr);
  EXPECT_EQ(TextResult(Get(qt, u"Name")), u"ExternalData_1");
  EXPECT_EQ(Get(qt, u"ResultRange").hr, DISP_E_EXCEPTION) << "no result before the first refresh";
  // The settings as the library applies them, each kept with the type it was given.
  VARIANT style;
  VariantInit(&style);
  // VT_I2 on purpose: the stored setting is read back below as VT_I2, so settings keep the type
  // they were given.
  V_VT(&style) = VT_I2;
  V_I2(&style) = 0;
  EXPECT_EQ(Put(qt, u"FieldNames", BoolValue(true)).hr, S_OK);
  EXPECT_EQ(Put(qt, u"RefreshStyle", style).hr, S_OK);
  EXPECT_EQ(Put(qt, u"SaveData", BoolValue(false)).hr, S_OK);
  QueryTable* table = DoubleOf<QueryTable>(qt);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(V_VT(&table->Setting(u"RefreshStyle")), VT_I2);
  // Setting reports only what was put, so an unassigned one is VT_EMPTY. A dispatch Get of an
  // unassigned property such as AdjustColumnWidth answers with a default instead.
  EXPECT_EQ(V_VT(&table->Setting(u"RowNumbers")), VT_EMPTY) << "never assigned";
  EXPECT_EQ(LongResult(Get(qt, u"AdjustColumnWidth")), -1) << "Excel's default";

  // BackgroundQuery False makes the refresh finish before Call returns, so the cells can be read
  // right away.
  EXPECT_EQ(Call(qt, u"Refresh", {Named(u"BackgroundQuery", BoolValue(false))}).hr, S_OK);
  EXPECT_EQ(V_BOOL(&table->Setting(u"Refresh.BackgroundQuery")), VARIANT_FALSE);
  // FieldNames True puts the header at B2, followed by the rows ordered by SoTien: 2, 7, 10.5.
  const std::vector<std::vector<std::u16string>> expected = {
      {u"Ten", u"SoTien"}, {u"Binh", u"2"}, {u"O'Brien", u"7"}, {u"An", u"10.5"}};
  for (size_t r = 0; r < expected.size(); ++r) {
    for (size_t c = 0; c < 2; ++c) EXPECT_EQ(CellText(sheet, 2 + static_cast<long>(r), 2 + static_cast<long>(c)), expected[r][c]);
  }
  const Outcome result = Get(qt, u"ResultRange");
  // A header plus three rows over two columns from B2 ends at C5, giving $B$2:$C$5.
  EXPECT_EQ(TextResult(Get(ObjectOf(result), u"Address")), u"$B$2:$C$5");
  EXPECT_EQ(LongResult(Get(ObjectOf(Get(ObjectOf(result), u"Rows")), u"Count")), 4);
  // The query table of a cell inside the result; its name is a sheet-level name of the result.
  Shared<Range> c4 = sheet.RangeAt(u"C4");
  // A cell inside the result returns the very IDispatch pointer of the query table, so identity is
  // compared.
  EXPECT_EQ(ObjectOf(Get(c4.Get(), u"QueryTable")), qt);
  ASSERT_NE(excel.Book().Names().Find(u"ExternalData_1", &sheet), nullptr);
  // Renaming moves the sheet-level defined name, as the two Find calls after it show.
  EXPECT_EQ(Put(qt, u"Name", TextValue(u"ZentraQueryTable_ExternalData_1")).hr, S_OK);
  EXPECT_EQ(excel.Book().Names().Find(u"ExternalData_1", &sheet), nullptr);
  EXPECT_NE(excel.Book().Names().Find(u"ZentraQueryTable_ExternalData_1", &sheet), nullptr);

  // A new statement over fewer rows overwrites the old result and blanks what it no longer covers.
  EXPECT_EQ(Put(qt, u"CommandText", TextValue(u"SELECT Ten FROM [Sheet1$] WHERE SoTien > 5 ORDER BY Ten")).hr, S_OK);
  // The new result is one column: the header at B2, then An and O'Brien (SoTien over 5, sorted by
  // Ten), ending at B4. B5 and C2 belonged to the old result and are blanked.
  EXPECT_EQ(Call(qt, u"Refresh", {Named(u"BackgroundQuery", BoolValue(false))}).hr, S_OK);
  EXPECT_EQ(CellText(sheet, 3, 2), u"An");
  EXPECT_EQ(CellText(sheet, 4, 2), u"O'Brien");
  EXPECT_EQ(CellText(sheet, 5, 2), u"");
  EXPECT_EQ(CellText(sheet, 2, 3), u"");
  EXPECT_EQ(CellText(sheet, 9, 2), u"below the result");

  // A statement the engine rejects: Excel's run-time error with the provider's message; the cells stay.
  EXPECT_EQ(Put(qt, u"CommandText", TextValue(u"SELEC Ten FROM [Sheet1$]")).hr, S_OK);
  const Outcome failed = Call(qt, u"Refresh", {Named(u"BackgroundQuery", BoolValue(false))});
  EXPECT_EQ(failed.hr, DISP_E_EXCEPTION);
  // The provider's syntax message is carried in the description, and it is printed as UTF-8 if the
  // check fails.
  EXPECT_NE(failed.description.find(u"Syntax error"), std::u16string::npos) << host::Utf8(failed.description);
  EXPECT_EQ(CellText(sheet, 4, 2), u"O'Brien");

  // After Delete, C4 has no query table and the collection is empty. The object still answers
  // through the reference that added holds, but ResultRange fails.
  EXPECT_EQ(Call(qt, u"Delete").hr, S_OK);
  EXPECT_EQ(Get(c4.Get(), u"QueryTable").hr, DISP_E_EXCEPTION);
  EXPECT_EQ(LongResult(Get(ObjectOf(Get(&sheet, u"QueryTables")), u"Count")), 0);
  EXPECT_EQ(CellText(sheet, 4, 2), u"O'Brien") << "the values stay";
  EXPECT_EQ(Get(qt, u"ResultRange").hr, DISP_E_EXCEPTION) << "a deleted query table";
}

TEST_F(OfficeDoubleSqlTest, AddRefusesWhatExcelRefuses) {
  OfficeDouble excel(12);
  Worksheet& sheet = excel.Sheet();
  EXPECT_EQ(AddQueryTable(sheet, u"provider=microsoft.jet.oledb.4.0; data source=x", u"B2", u"SELECT 1").hr,
            DISP_E_EXCEPTION)
      << "a connection without its type";
  // The collection belongs to Sheet1, while the destination lies on Sheet2.
  Shared<Range> other = excel.Sheet(u"Sheet2").RangeAt(u"A1");
  const Outcome tables = Get(&sheet, u"QueryTables");
  EXPECT_EQ(Call(ObjectOf(tables), u"Add",
                 {Named(u"Connection", TextValue(QueryTableText())), Named(u"Destination", ObjectValue(other.Get())),
                  Named(u"Sql", TextValue(u"SELECT 1"))})
                .hr,
            DISP_E_EXCEPTION)
      << "a destination on another sheet";
}

TEST_F(OfficeDoubleSqlTest, ParameterBoundToACellRerunsTheQueryWhenTheCellChanges) {
  OfficeDouble excel(12);
  Worksheet& sheet = excel.Sheet();
  // A1 supplies the name and D1 the date for the two question marks, in the order the parameters
  // are added.
  sheet.SetText(1, 1, u"An");
  sheet.SetDate(1, 4, 39719.0);  // 2008-09-28
  const Outcome added = AddQueryTable(sheet, QueryTableText(), u"B3",
                                      u"SELECT Ten, SoTien FROM [Sheet1$] WHERE Ten = ? OR Ngay = ? ORDER BY Ten");
  IDispatch* qt = ObjectOf(added);
  ASSERT_NE(qt, nullptr);
  // Without field names, the first data row lands on B3, the destination itself.
  EXPECT_EQ(Put(qt, u"FieldNames", BoolValue(false)).hr, S_OK);
  const Outcome parameters = Get(qt, u"Parameters");
  struct Binding {
    const char16_t* name;
    long type;
    const char16_t* cell;
  };
  // Each parameter is added with a name and a type code. SetParam binds it to its cell, and
  // RefreshOnChange makes a write to that cell re-run the query.
  for (const Binding& b : {Binding{u"ZentraParam_Range1", -8, u"A1"}, Binding{u"ZentraParam_Range2", 9, u"D1"}}) {
    const Outcome p = Call(ObjectOf(parameters), u"Add", {Pos(TextValue(b.name)), Pos(LongValue(b.type))});
    Shared<Range> cell = sheet.RangeAt(b.cell);
    EXPECT_EQ(Call(ObjectOf(p), u"SetParam", {Pos(LongValue(2)), Pos(ObjectValue(cell.Get()))}).hr, S_OK);
    EXPECT_EQ(Put(ObjectOf(p), u"RefreshOnChange", BoolValue(true)).hr, S_OK);
  }
  EXPECT_EQ(LongResult(Get(ObjectOf(parameters), u"Count")), 2);
  EXPECT_EQ(Call(qt, u"Refresh", {Named(u"BackgroundQuery", BoolValue(false))}).hr, S_OK);
  QueryTable* table = DoubleOf<QueryTable>(qt);
  EXPECT_EQ(CellText(sheet, 3, 2), u"An");
  EXPECT_EQ(CellText(sheet, 4, 2), u"") << "only An matches both";
  // Refreshes counts every run, including runs started by a cell change.
  EXPECT_EQ(table->Refreshes(), 1);

  // The cell changes, as a test writes it or as automation assigns it: the query runs again.
  sheet.SetText(1, 1, u"Binh");
  // A write through Worksheet refreshes too. Binh now matches by name and An by date, sorted as
  // An, Binh.
  EXPECT_EQ(table->Refreshes(), 2);
  EXPECT_EQ(CellText(sheet, 3, 2), u"An");
  EXPECT_EQ(CellText(sheet, 4, 2), u"Binh");
  Shared<Range> a1 = sheet.RangeAt(u"A1");
  // A put through dispatch triggers the same refresh. The apostrophe leaves LastError empty, and
  // O'Brien matches while An still matches by date.
  EXPECT_EQ(Put(a1.Get(), u"Value", TextValue(u"O'Brien")).hr, S_OK);
  EXPECT_EQ(table->Refreshes(), 3);
  EXPECT_EQ(table->LastError(), u"");
  EXPECT_EQ(CellText(sheet, 3, 2), u"An");
  EXPECT_EQ(CellText(sheet, 4, 2), u"O'Brien");
  EXPECT_EQ(CellText(sheet, 5, 2), u"");
  // A cell no parameter is bound to changes nothing.
  sheet.SetText(1, 2, u"x");
  EXPECT_EQ(table->Refreshes(), 3);

  // Parameters.Delete removes every parameter at once, and their cell bindings with them.
  EXPECT_EQ(Call(ObjectOf(parameters), u"Delete").hr, S_OK);
  EXPECT_EQ(LongResult(Get(ObjectOf(parameters), u"Count")), 0);
  sheet.SetText(1, 1, u"An");
  EXPECT_EQ(table->Refreshes(), 3) << "deleted parameters bind nothing";
  EXPECT_EQ(Call(qt, u"Delete").hr, S_OK);
}

TEST_F(OfficeDoubleSqlTest, SqlServerQueryTableThroughTheRegisteredDataSource) {
  // The library registers ODBCSQLSERVER with the ODBC installer; the stand-in is the setup
  // library of the driver "SQL Server" in the test prefix.
  const wchar_t attributes[] = L"SERVER=(local)\0DESCRIPTION=ODBC SQLServer For Tandelo\0DSN=ODBCSQLSERVER\0"
                               L"Trusted_Connection=Yes\0DATABASE=SALES\0";
  ASSERT_TRUE(SQLConfigDataSourceW(nullptr, ODBC_ADD_DSN, L"SQL Server", attributes));
  OfficeDouble excel(12);
  Worksheet& sheet = excel.Sheet();
  // The "ODBC;" prefix sends the refresh through the registered data source.
  const Outcome added = AddQueryTable(sheet, u"ODBC;DSN=ODBCSQLSERVER;DATABASE=SALES;Trusted_Connection=Yes", u"A1",
                                      u"SELECT MaKH, Ten FROM KhachHang");
  IDispatch* qt = ObjectOf(added);
  ASSERT_NE(qt, nullptr);
  const Outcome refreshed = Call(qt, u"Refresh", {Named(u"BackgroundQuery", BoolValue(false))});
  EXPECT_EQ(refreshed.hr, S_OK) << host::Utf8(refreshed.description);
  // FieldNames is never put, yet MaKH heads A1, so field names are on by default. KhachHang's
  // single row follows in row 2.
  EXPECT_EQ(CellText(sheet, 1, 1), u"MaKH");
  EXPECT_EQ(CellText(sheet, 2, 2), u"An");
  EXPECT_EQ(Call(qt, u"Delete").hr, S_OK);
  EXPECT_TRUE(SQLConfigDataSourceW(nullptr, ODBC_REMOVE_DSN, L"SQL Server", L"DSN=ODBCSQLSERVER\0"));
  // Add still succeeds after the removal, because the data source is looked up only when the query
  // table refreshes.
  EXPECT_EQ(AddQueryTable(sheet, u"ODBC;DSN=ODBCSQLSERVER;DATABASE=SALES", u"A1", u"SELECT 1").hr, S_OK);
  // The temporary range lives to the end of the full expression, which is long enough for the Get
  // and the Refresh.
  const Outcome gone = Call(ObjectOf(Get(sheet.RangeAt(u"A1").Get(), u"QueryTable")), u"Refresh");
  EXPECT_NE(gone.description.find(u"Data source name not found"), std::u16string::npos) << host::Utf8(gone.description);
}

TEST_F(OfficeDoubleSqlTest, CopyFromRecordsetPastSixteenBitRowCounts) {
  // 40,000 rows of 8 fields: more rows than a 16-bit count holds, all copied in one call.
  const std::wstring file = *dir_ + L"Big.xlsx";
  ASSERT_EQ(standin::RunScript(file, L"CREATE TABLE [Sheet1$] (N INTEGER, A TEXT, B REAL, C TEXT, D REAL, E TEXT, F REAL, G TEXT);"
                                     L"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 40000) "
                                     L"INSERT INTO [Sheet1$] SELECT n, 'a' || n, n * 0.5, 'c', n, 'e', 1.5, 'g' FROM r"),
            L"");
  OfficeDouble excel(12);
  Worksheet& sheet = excel.Sheet();
  ComRef<IDispatch> connection = Create(L"ADODB.Connection");
  ASSERT_EQ(Call(connection.Get(), u"Open",
                 {Pos(TextValue(u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + U16(file) +
                                u";Extended Properties=\"Excel 12.0;HDR=YES;\""))})
                .hr,
            S_OK);
  ComRef<IDispatch> rs = Create(L"ADODB.Recordset");
  ASSERT_EQ(Call(rs.Get(), u"Open", {Pos(TextValue(u"SELECT * FROM [Sheet1$] ORDER BY N")),
                                     Pos(ObjectValue(connection.Get())), Pos(LongValue(3)), Pos(LongValue(4)),
                                     Pos(LongValue(8))})
                .hr,
            S_OK);
  // 40000 exceeds both 32767 and 65535, so a count kept in 16 bits would read wrong here.
  EXPECT_EQ(LongResult(Get(rs.Get(), u"RecordCount")), 40000);
  Shared<Range> a2 = sheet.RangeAt(u"A2");
  EXPECT_EQ(LongResult(Call(a2.Get(), u"CopyFromRecordset", {Named(u"Data", ObjectValue(rs.Get()))})), 40000);
  // The copy starts at A2 and the rows are ordered by N, so N = 40000 lands in row 40001.
  EXPECT_EQ(CellText(sheet, 40001, 1), u"40000");
  EXPECT_EQ(CellText(sheet, 40001, 2), u"a40000");
  // 40000 rows times 8 fields gives 320000 cells, so no field was skipped and nothing else was
  // written.
  EXPECT_EQ(sheet.FilledCells(), 320000u);
  EXPECT_EQ(Call(rs.Get(), u"Close").hr, S_OK);
  EXPECT_EQ(Call(connection.Get(), u"Close").hr, S_OK);
}

}  // namespace
}  // namespace tdl::office
