// RunSqlA and RunSqlW through the VBA calling convention, from the ADO stand-in into the Office
// double: each kind of source, RECNO(), RANGE, FIELDIF and VTC, named results, EnableEvents, bad
// input, and no connection or recordset left behind but the shared one.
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

// Each test gets its own folder and a Data.xls workbook with three rows in Sheet1$, plus a fresh
// Office double. Connection and object counts start from zero here.
class QueryResults : public StandInTest {
 protected:
  void SetUp() override {
    // Builds the workbook with the script runner. Ten is NOCASE, and O'Brien contains a quote on
    // purpose.
    dir_ = TestFolder(L"rs_");
    book_ = dir_ + L"Data.xls";
    ASSERT_EQ(standin::RunScript(book_, L"CREATE TABLE [Sheet1$] (Ten TEXT COLLATE NOCASE, Loai TEXT, SoTien REAL);"
                                        L"INSERT INTO [Sheet1$] VALUES ('An', 'X', 10.5), ('O''Brien', 'Y', 2),"
                                        L"('Binh', 'X', 3)"),
              L"");
    excel_ = std::make_unique<OfficeDouble>(12);
    office::Shared<office::Range> a1 = excel_->Sheet().RangeAt(u"A1");
    // Every test writes through CopyFromRecordset, so without it there is nothing to check.
    if (!HasMember(a1.Get(), L"CopyFromRecordset")) GTEST_SKIP() << "the Office double has no CopyFromRecordset yet";
    // Counts are reset after the setup script ran, so TearDown and the tests see only RunSqlA's
    // own connections.
    standin::ResetCounts();
  }
  void TearDown() override {
    // The destination reference is released before the double is reset, so no Range outlives its
    // sheet.
    if (dest_ != nullptr) dest_->Release();
    dest_ = nullptr;
    excel_.reset();
    // A skipped test never called RunSqlA, so its counts are not checked.
    if (!IsSkipped()) {
      EXPECT_LE(standin::Counts().objects_alive, 1) << "nothing but the shared connection is left";
      EXPECT_LE(standin::Counts().connections_open, 1);
    }
  }

  // RunSqlA into the cell `at` of Sheet1; the destination variable is kept in dest_.
  int32_t RunSqlA(std::u16string_view at, std::u16string_view sql, std::u16string_view source,
                  std::u16string_view name = u"", bool fieldNames = true) {
    office::Shared<office::Range> cell = excel_->Sheet().RangeAt(at);
    return RunSqlAOn(cell.Get(), sql, source, name, fieldNames);
  }
  int32_t RunSqlAOn(IDispatch* range, std::u16string_view sql, std::u16string_view source,
                    std::u16string_view name = u"", bool fieldNames = true) {
    // Releases the previous destination and holds a reference to the new one. RunSqlA takes the
    // variable by address and may replace it with the whole result range, which DestAddress then
    // reads.
    if (dest_ != nullptr) dest_->Release();
    dest_ = range;
    dest_->AddRef();
    ScopedVariant sqlArg = Text(sql), sourceArg = Text(source), nameArg = Text(name);
    // fieldNames is passed as -1 or 0, VBA's True and False.
    return static_cast<int32_t>(VbaCall("RunSqlA")
                                    .Pointer(&dest_)
                                    .Variant(*sqlArg)
                                    .Variant(*sourceArg)
                                    .Variant(*nameArg)
                                    .Long(fieldNames ? -1 : 0)
                                    .Scalar());
  }
  std::u16string Cell(long row, long column) const { return CellText(excel_->Sheet().Cell(row, column)); }
  std::u16string DestAddress() const {
    // Before any RunSqlA there is no destination to read.
    if (dest_ == nullptr) return u"<nothing>";
    ScopedVariant value(Call(dest_, L"Address", DISPATCH_PROPERTYGET));
    return CellText(*value);
  }
  std::u16string NameFormula(std::u16string_view name) const {
    const auto found = excel_->Book().Names().Find(name, nullptr);
    return found ? found->RefersToR1C1() : u"<none>";
  }

  std::wstring dir_;
  std::wstring book_;
  std::unique_ptr<OfficeDouble> excel_;
  IDispatch* dest_ = nullptr;
};

TEST_F(QueryResults, RunSqlACopiesAWorkbookQueryWithHeaderAndName) {
  MessageBoxObserver boxes;
  // Sorting by SoTien gives O'Brien (2), Binh (3), An (10.5). With the header in row 2, the result
  // is rows 3–5. Two columns and four rows give B2:C5, and the name KQ covers the same cells.
  EXPECT_EQ(RunSqlA(u"B2", u"SELECT Ten, SoTien FROM [Sheet1$] ORDER BY SoTien", U16(book_), u"KQ"), 3);
  EXPECT_TRUE(boxes.Seen().empty()) << (boxes.Seen().empty() ? "" : Utf8(boxes.Seen()[0].text));
  EXPECT_EQ(Cell(2, 2), u"Ten");
  EXPECT_EQ(Cell(2, 3), u"SoTien");
  EXPECT_EQ(Cell(3, 2), u"O'Brien");
  EXPECT_EQ(Cell(5, 2), u"An");
  EXPECT_EQ(Cell(5, 3), u"10.5");
  EXPECT_EQ(DestAddress(), u"$B$2:$C$5");
  EXPECT_EQ(NameFormula(u"KQ"), u"=Sheet1!R2C2:R5C3");
  EXPECT_TRUE(excel_->Application().EnableEvents());
  EXPECT_EQ(standin::Counts().connections_open, 1) << "the shared connection stays open";
}

// Two runs on the same source open one connection. Switching to Other.mdb opens a second, and
// switching back opens a third. Only one is open at the end.
TEST_F(QueryResults, RunSqlAReusesTheSharedConnectionForTheSameSource) {
  ASSERT_EQ(standin::RunScript(dir_ + L"Other.mdb", L"CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (7)"), L"");
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT Ten FROM [Sheet1$]", U16(book_)), 3);
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT Ten FROM [Sheet1$]", U16(book_)), 3);
  EXPECT_EQ(standin::Counts().connections_opened, 1);
  EXPECT_EQ(RunSqlA(u"D1", u"SELECT a FROM T", U16(dir_) + u"Other.mdb"), 1);
  EXPECT_EQ(Cell(2, 4), u"7");
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT Ten FROM [Sheet1$]", U16(book_)), 3);
  EXPECT_EQ(standin::Counts().connections_opened, 3);
  EXPECT_EQ(standin::Counts().connections_open, 1);
}

TEST_F(QueryResults, EmptySourceIsTheDestinationsWorkbook) {
  // The workbook path is the folder without its trailing backslash. An empty source then resolves
  // to path plus name, which is Data.xls.
  excel_->Book().SetPath(U16(dir_.substr(0, dir_.size() - 1)));
  excel_->Book().SetName(u"Data.xls");
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT Ten FROM [Sheet1$] WHERE Loai = 'X'", u""), 2);
  EXPECT_EQ(Cell(3, 1), u"Binh");
}

TEST_F(QueryResults, RecNoRangeFieldIfAndVtc) {
  excel_->Sheet().SetText(1, 10, u"O'Brien");  // J1
  MessageBoxObserver boxes;
  // A RECNO() without an alias gets the header RECNO_1, and an alias keeps its name. Both columns
  // number the rows 1 to 3.
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT RECNO(), Ten, RECNO() AS Stt FROM [Sheet1$] ORDER BY Ten", U16(book_)), 3);
  EXPECT_EQ(Cell(1, 1), u"RECNO_1");
  EXPECT_EQ(Cell(1, 3), u"Stt");
  for (long r = 1; r <= 3; ++r) {
    EXPECT_EQ(Cell(r + 1, 1), std::u16string(1, static_cast<char16_t>(u'0' + r)));
    EXPECT_EQ(Cell(r + 1, 3), std::u16string(1, static_cast<char16_t>(u'0' + r)));
  }
  // A cell holding a quote gives a statement that runs and finds it.
  EXPECT_EQ(RunSqlA(u"E1", u"SELECT Ten FROM [Sheet1$] WHERE Ten = RANGE(J1)", U16(book_)), 1);
  // The value of J1 is put into the statement, and its quote does not break the SQL.
  EXPECT_EQ(Cell(2, 5), u"O'Brien");
  EXPECT_EQ(RunSqlA(u"F1", u"SELECT Loai, FIELDIF(SoTien>5, SoTien, 0, SUM, Lon) FROM [Sheet1$] GROUP BY Loai "
                           u"ORDER BY Loai",
                    U16(book_)),
            2);
  // FIELDIF's last argument, Lon, is the header. X sums 10.5 from An and 0 from Binh (3 is not
  // over 5). Y has only 2, which gives 0.
  EXPECT_EQ(Cell(1, 7), u"Lon");
  EXPECT_EQ(Cell(2, 7), u"10.5");
  EXPECT_EQ(Cell(3, 7), u"0");
  EXPECT_EQ(RunSqlA(u"H1", u"SELECT Loai, VTC(Ten, COUNT, SoTien) FROM [Sheet1$] GROUP BY Loai ORDER BY Loai",
                    U16(book_)),
            2);
  // The values of Ten become headers to the right of Loai, starting at I1. Row 2 is group X, whose
  // single An row gives a count of 1.
  EXPECT_EQ(Cell(1, 9), u"An");
  EXPECT_EQ(Cell(1, 10), u"O'Brien");
  EXPECT_EQ(Cell(2, 9), u"1");
  EXPECT_TRUE(boxes.Seen().empty()) << (boxes.Seen().empty() ? "" : Utf8(boxes.Seen()[0].text));
}

// Clears the log so only this run's Invoke calls are counted.
TEST_F(QueryResults, RowNumbersGoInOneBlockPerColumn) {
  office::ClearInvokeLog();
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT RECNO(), Ten FROM [Sheet1$]", U16(book_), u"", false), 3);
  size_t value2Puts = 0;
  for (const office::InvokeRecord& call : office::InvokeLog()) {
    if (call.member == u"Value2" && (call.flags & DISPATCH_PROPERTYPUT) != 0) ++value2Puts;
  }
  // The three row numbers are written with a single Value2 put, not one per cell.
  EXPECT_EQ(value2Puts, 1u);
  EXPECT_EQ(Cell(1, 1), u"1");
  EXPECT_EQ(Cell(3, 1), u"3");
}

// With no records, only the header row is written, so the range is A1:B1 and the result is 0.
TEST_F(QueryResults, NoRecordsWritesTheHeaderOnly) {
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT Ten, SoTien FROM [Sheet1$] WHERE SoTien > 100", U16(book_)), 0);
  EXPECT_EQ(Cell(1, 1), u"Ten");
  EXPECT_EQ(Cell(2, 1), u"<empty>");
  EXPECT_EQ(DestAddress(), u"$A$1:$B$1");
}

TEST_F(QueryResults, BadInputWritesNothing) {
  MessageBoxObserver boxes;
  EXPECT_EQ(RunSqlA(u"A1", u"SELEC Ten FROM [Sheet1$]", U16(book_)), 0);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  // Bad SQL shows one box, writes no cells and leaves EnableEvents on.
  EXPECT_EQ(boxes.Seen()[0].caption, u"GetRS: Lỗi cú pháp SQL");
  EXPECT_EQ(excel_->Sheet().FilledCells(), 0u);
  EXPECT_TRUE(excel_->Application().EnableEvents());
  // A missing file: the opener's message, nothing written.
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT Ten FROM [Sheet1$]", U16(dir_) + u"gone.xls"), 0);
  // (RunSqlA reads its source text in upper case.)
  std::u16string upper = U16(dir_) + u"GONE.XLS";
  // Upper-cases only ASCII letters, matching the path in the expected message.
  for (char16_t& c : upper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  EXPECT_EQ(boxes.Seen().back().text, u"Không tìm thấy tệp (file) \"" + upper + u"\".");
  // An ODBC text that no driver takes: its message with the password masked.
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT 1", u"ODBC=DSN=NoSuchSource;PWD=secret"), 0);
  EXPECT_EQ(boxes.Seen().back().caption, u"Connection Error");
  // The password is looked for in upper case, as the source text is read. It must not appear in
  // the message.
  EXPECT_EQ(boxes.Seen().back().text.find(u"SECRET"), std::u16string::npos);
  EXPECT_EQ(excel_->Sheet().FilledCells(), 0u);
  // A destination that holds no range.
  IDispatch* nothing = nullptr;
  ScopedVariant sql = Text(u"SELECT Ten FROM [Sheet1$]"), source = Text(U16(book_)), name = Text(u"");
  // A destination variable holding null, or a null pointer in place of the variable, gives 0.
  EXPECT_EQ(VbaCall("RunSqlA").Pointer(&nothing).Variant(*sql).Variant(*source).Variant(*name).Long(-1).Scalar(), 0u);
  EXPECT_EQ(VbaCall("RunSqlA").Pointer(nullptr).Variant(*sql).Variant(*source).Variant(*name).Long(-1).Scalar(), 0u);
  // A destination that holds a worksheet rather than a range: 0, and the variable keeps it.
  IDispatch* sheet = &excel_->Sheet();
  sheet->AddRef();
  const size_t boxesBefore = boxes.Seen().size();
  standin::ResetCounts();
  // A worksheet instead of a range gives 0. No message is shown, no connection is opened, nothing
  // is written, and the variable keeps the sheet.
  EXPECT_EQ(VbaCall("RunSqlA").Pointer(&sheet).Variant(*sql).Variant(*source).Variant(*name).Long(-1).Scalar(), 0u);
  EXPECT_EQ(sheet, static_cast<IDispatch*>(&excel_->Sheet()));
  sheet->Release();
  EXPECT_EQ(boxes.Seen().size(), boxesBefore);
  EXPECT_EQ(standin::Counts().connections_opened, 0);
  EXPECT_EQ(excel_->Sheet().FilledCells(), 0u);
}

TEST_F(QueryResults, EnableEventsIsRestoredAfterAFailure) {
  office::Shared<office::Range> a1 = excel_->Sheet().RangeAt(u"A1");
  // Makes the write fail, to check that EnableEvents is put back on the error path.
  a1->FailMember(u"CopyFromRecordset", office::InjectedFailure{});
  MessageBoxObserver boxes;
  RunSqlAOn(a1.Get(), u"SELECT Ten FROM [Sheet1$]", U16(book_), u"", false);
  EXPECT_TRUE(excel_->Application().EnableEvents());
  ASSERT_FALSE(boxes.Seen().empty());
  // The caption starts with these 13 characters, followed by the number.
  EXPECT_EQ(boxes.Seen()[0].caption.substr(0, 13), u"Error number ");
  // Events that were off stay off.
  ScopedVariant off = Bool(false);
  // Turns events off first. RunSqlA must restore the state it found, not just turn events on.
  Call(&excel_->Application(), L"EnableEvents", DISPATCH_PROPERTYPUT, {*off});
  ASSERT_FALSE(excel_->Application().EnableEvents());
  RunSqlAOn(a1.Get(), u"SELECT Ten FROM [Sheet1$]", U16(book_), u"", false);
  EXPECT_FALSE(excel_->Application().EnableEvents());
}

TEST_F(QueryResults, OtherSources) {
  ASSERT_EQ(standin::RunScript(dir_ + L"Plain.mdb", L"CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (1), (2)"), L"");
  CreateDirectoryW((dir_ + L"dbf").c_str(), nullptr);
  ASSERT_EQ(standin::RunScript(dir_ + L"dbf\\KH.dbf", L"CREATE TABLE KH (Ma TEXT); INSERT INTO KH VALUES ('x')"), L"");
  CreateDirectoryW((dir_ + L"server").c_str(), nullptr);
  ASSERT_EQ(standin::RunScript(dir_ + L"server\\SALES.mdf", L"CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (5)"),
            L"");
  // A server named "(local)" whose databases are in the server folder. The bare source "Sales" is
  // found there.
  standin::AddServer(L"(local)", dir_ + L"server");
  // The DBKEY profile is spelled BOOK, and the source is written "DBKEY=book", so the key matches
  // in either case.
  ASSERT_EQ(standin::WriteCompanionDatabase(dir_, L"('BOOK', '" + book_ + L"', 1, 0, '', '', '', '', '')"), L"");
  standin::SetCompanionPath(dir_.substr(0, dir_.size() - 1));
  MessageBoxObserver boxes;
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT a FROM T", U16(dir_) + u"Plain.mdb"), 2);
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT a FROM T", u"FILE=" + U16(dir_) + u"Plain.mdb;"), 2);
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT Ma FROM KH", U16(dir_) + u"dbf"), 1);
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT a FROM T", u"Sales"), 1);
  EXPECT_EQ(Cell(2, 1), u"5");
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT Ten FROM [Sheet1$]", u"DBKEY=book"), 3);
  // A ready-made ODBC text: a data source of the prefix naming the workbook.
  HKEY key = nullptr;
  // A user data source whose DBQ names the workbook. It is registered under ODBC Data Sources with
  // the Excel driver.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\TdlBook", 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, L"DBQ", 0, REG_SZ, reinterpret_cast<const BYTE*>(book_.c_str()),
                 static_cast<DWORD>((book_.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  const std::wstring driver = L"Microsoft Excel Driver (*.xls)";
  RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", L"TdlBook", REG_SZ,
                  driver.c_str(), static_cast<DWORD>((driver.size() + 1) * sizeof(wchar_t)));
  // Only An (10.5) and Binh (3) are above 2.5.
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT Ten FROM [Sheet1$] WHERE SoTien > 2.5", u"ODBC=DSN=TdlBook;UID=x"), 2);
  EXPECT_TRUE(boxes.Seen().empty()) << (boxes.Seen().empty() ? "" : Utf8(boxes.Seen()[0].text));
}

TEST_F(QueryResults, FortyThousandRowsLandWholeAndAreNamedWhole) {
  // A recursive CTE inserts the numbers 1 to 40000.
  ASSERT_EQ(standin::RunScript(dir_ + L"Big.mdb",
                               L"CREATE TABLE N (i INTEGER);"
                               L"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 40000) "
                               L"INSERT INTO N SELECT x FROM c"),
            L"");
  // The header plus 40000 rows gives row 40001. The name and the destination both cover that last
  // row, and the last RECNO is 40000.
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT RECNO(), i FROM N ORDER BY i", U16(dir_) + u"Big.mdb", u"Big"), 40000);
  EXPECT_EQ(NameFormula(u"Big"), u"=Sheet1!R1C1:R40001C2");
  EXPECT_EQ(DestAddress(), u"$A$1:$B$40001");
  EXPECT_EQ(Cell(40001, 2), u"40000");
  EXPECT_EQ(Cell(40001, 1), u"40000");
}

// A DBKEY profile of each kind, opened by RunSqlA through the companion database.
TEST_F(QueryResults, DbKeyProfilesOfEachKind) {
  const std::wstring d = dir_;
  // Both the database password 'a;b' and the server password 'p;w' contain a semicolon.
  ASSERT_EQ(standin::RunScript(d + L"Locked.mdb", L"CREATE TABLE MSysDatabasePassword (Password TEXT);"
                                                  L"INSERT INTO MSysDatabasePassword VALUES ('a;b');"
                                                  L"CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (1), (2)"),
            L"");
  CreateDirectoryW((d + L"dbf").c_str(), nullptr);
  ASSERT_EQ(standin::RunScript(d + L"dbf\\KH.dbf", L"CREATE TABLE KH (Ma TEXT); INSERT INTO KH VALUES ('x'), ('y')"),
            L"");
  CreateDirectoryW((d + L"pdx").c_str(), nullptr);
  ASSERT_EQ(standin::RunScript(d + L"pdx\\P.db", L"CREATE TABLE P (Ma TEXT); INSERT INTO P VALUES ('p')"), L"");
  CreateDirectoryW((d + L"server").c_str(), nullptr);
  ASSERT_EQ(standin::RunScript(d + L"server\\SALES.mdf", L"CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (5)"),
            L"");
  // Srv needs the user sa with password p;w. The SQL profile supplies these as its UserName and
  // Password.
  standin::AddServer(L"Srv", d + L"server", L"sa", L"p;w");
  standin::AddServer(L"(local)", d + L"server");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\TdlKinds", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, L"DBQ", 0, REG_SZ, reinterpret_cast<const BYTE*>(book_.c_str()),
                 static_cast<DWORD>((book_.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  const std::wstring driver = L"Microsoft Excel Driver (*.xls)";
  RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", L"TdlKinds", REG_SZ,
                  driver.c_str(), static_cast<DWORD>((driver.size() + 1) * sizeof(wchar_t)));
  // DBKEY, Database, Type, WinNT, Password, UserName, Server, PassDB, Tag
  ASSERT_EQ(standin::WriteCompanionDatabase(
                d, L"('XLS', " + standin::Quoted(book_) + L", 1, 0, '', '', '', '', ''),"
                   L"('MDB', " + standin::Quoted(d + L"Locked.mdb") + L", 2, 0, '', '', '', 'a;b', ''),"
                   L"('DBF', " + standin::Quoted(d + L"dbf") + L", 3, 0, '', '', '', '', ''),"
                   L"('VFP', 'Driver={Microsoft Visual FoxPro Driver};SourceType=DBF', 4, 0, '', '', '', '', " +
                   standin::Quoted(d + L"dbf") + L"),"
                   L"('SQL', 'Sales', 5, 0, 'p;w', 'sa', 'Srv', '', ''),"
                   L"('MY', 'Driver={MySQL ODBC 3.51 Driver};Server=(local);Database=Sales', 6, 0, '', '', '', '', ''),"
                   L"('ODBC', 'DSN=TdlKinds', 8, 0, '', '', '', '', ''),"
                   L"('PDX', 'Driver={Microsoft Paradox Driver (*.db )};', 9, 0, '', '', '', '', " +
                   standin::Quoted(d + L"pdx") + L")"),
            L"");
  standin::SetCompanionPath(d.substr(0, d.size() - 1));
  MessageBoxObserver boxes;
  struct Case {
    const char16_t* source;
    const char16_t* sql;
    int32_t records;
  } cases[] = {
      {u"DBKEY=XLS", u"SELECT Ten FROM [Sheet1$]", 3},  {u"DBKEY=MDB;", u"SELECT a FROM T", 2},
      {u"DBKEY=dbf", u"SELECT Ma FROM KH", 2},          {u"DBKEY=VFP", u"SELECT Ma FROM KH", 2},
      {u"DBKEY=SQL", u"SELECT a FROM T", 1},            {u"DBKEY=MY", u"SELECT a FROM T", 1},
      {u"DBKEY=ODBC", u"SELECT Ten FROM [Sheet1$]", 3}, {u"DBKEY=PDX", u"SELECT Ma FROM P", 1},
  };
  // Each profile type from the companion table is opened and counted. "MDB;" with a trailing
  // semicolon and lower-case "dbf" must still match their keys.
  for (const Case& c : cases) {
    EXPECT_EQ(RunSqlA(u"A1", c.sql, c.source), c.records) << Utf8(c.source);
  }
  EXPECT_TRUE(boxes.Seen().empty()) << (boxes.Seen().empty() ? "" : Utf8(boxes.Seen()[0].text));
  // An unknown profile: its message, nothing written.
  excel_->Sheet().Clear({1, 1, 10, 10});
  // A key not in the companion table gives 0 and a box captioned "DBKEY ERROR".
  EXPECT_EQ(RunSqlA(u"A1", u"SELECT 1", u"DBKEY=NONE"), 0);
  ASSERT_FALSE(boxes.Seen().empty());
  EXPECT_EQ(boxes.Seen().back().caption, u"DBKEY ERROR");
}

}  // namespace
