// The connection openers, the shared connection, GetRS and the DBKEY profile lookup through the
// VBA calling convention, against the ADO stand-in (SQLite behind ADO's class identifiers): each
// kind of source, the openers' messages, bad input, and no connection or recordset left behind.
#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <vector>

#include "frame/text.h"
#include "tests/ado_standin/standin_client.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"
#include "tests/wine/sql_test_support.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using namespace tdl::sqltest;
namespace standin = tdl::ado_standin;

// Invokes a member as method or property get, so one helper reads properties such as State and
// Fields and calls methods such as Close; the returned holder owns the result.
ScopedVariant Read(IDispatch* object, const wchar_t* member, std::vector<VARIANT> args = {}) {
  return ScopedVariant(Call(object, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args)));
}

// Converts into a separate Variant, leaving the input as it is; a value that will not convert
// gives -999, which fails the expectations with a visible number.
LONG LongOf(const ScopedVariant& value) {
  ScopedVariant n;
  if (FAILED(VariantChangeType(n.Get(), const_cast<VARIANT*>(value.Get()), 0, VT_I4))) return -999;
  return V_I4(n.Get());
}

// ADO's State property; 1 is the open state the tests expect.
LONG State(IDispatch* object) { return LongOf(Read(object, L"State")); }

// An object reference that the test owns.
struct Object {
  IDispatch* p = nullptr;
  Object() = default;
  // Copying is deleted so no two holders release the same reference.
  Object(const Object&) = delete;
  ~Object() { Reset(); }
  // Releases the reference and clears p, so the next opener writes into an empty out-parameter and
  // the destructor does not release twice.
  void Reset() {
    if (p != nullptr) p->Release();
    p = nullptr;
  }
};

class SqlConnections : public StandInTest {
 protected:
  void SetUp() override {
    alive_before_ = standin::Counts().objects_alive;
    open_before_ = standin::Counts().connections_open;
    // dir_ ends with a separator: Path appends names straight onto it and the companion path below
    // drops its last character.
    dir_ = TestFolder(L"sql_");
    standin::ClearServers();
    ScopedVariant local = Text(u"(Local)"), none = Text(u"");
    // Puts the library's server setting back to "(Local)" with empty user and password before each
    // test, since GetConnSQL and DBKEY lookups change it.
    VbaCall("SetServer").Variant(*local).Variant(*none).Variant(*none).Long(-1).Procedure();
    // An empty result text means the script ran; anything else is the error, shown by ASSERT_EQ.
    ASSERT_EQ(standin::RunScript(dir_ + L"Book1.xls",
                                 L"CREATE TABLE [Sheet1$] (Ten TEXT COLLATE NOCASE, SoTien REAL);"
                                 L"INSERT INTO [Sheet1$] VALUES ('An', 10.5), ('O''Brien', 2), ('Binh', 3)"),
              L"");
    ASSERT_EQ(standin::RunScript(dir_ + L"Open.mdb", L"CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (1)"), L"");
    // The password holds ";" and a double quote, so the openers must pass it whole in the
    // connection text.
    ASSERT_EQ(standin::RunScript(dir_ + L"Locked.mdb",
                                 L"CREATE TABLE MSysDatabasePassword (Password TEXT);"
                                 L"INSERT INTO MSysDatabasePassword VALUES ('a;b\"c');"
                                 L"CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (2)"),
              L"");
    // The dbf source is opened by folder; the table inside is then queried by the name KH.
    CreateDirectoryW((dir_ + L"dbf").c_str(), nullptr);
    ASSERT_EQ(standin::RunScript(dir_ + L"dbf\\KH.dbf", L"CREATE TABLE KH (Ma TEXT); INSERT INTO KH VALUES ('x')"),
              L"");
    // This folder backs the servers the tests register with AddServer; the database name Sales
    // reaches SALES.mdf here.
    CreateDirectoryW((dir_ + L"server").c_str(), nullptr);
    ASSERT_EQ(standin::RunScript(dir_ + L"server\\SALES.mdf", L"CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (5)"),
              L"");
    // Counts are reset after the setup so connections_opened counts only the test's own openings,
    // and the alive count is taken again from this point.
    standin::ResetCounts();
    alive_before_ = standin::Counts().objects_alive;
  }
  void TearDown() override {
    // Every connection and recordset a test made must be gone by now; a test that keeps one on
    // purpose raises alive_before_ first.
    EXPECT_EQ(standin::Counts().objects_alive, alive_before_) << "no connection or recordset left behind";
  }

  std::u16string Path(const wchar_t* name) const { return U16(dir_) + std::u16string(AsUtf16(name)); }

  // The Variant-result openers.
  static void GetConnDB(std::u16string_view path, const VARIANT& password, bool showMsg, ScopedVariant& result) {
    ScopedVariant p = Text(path);
    // Success leaves a connection object in result, failure leaves it Empty; showMsg goes as a VBA
    // Boolean, -1 or 0.
    VbaCall("GetConnDB").Variant(*p).Variant(password).Long(showMsg ? -1 : 0).IntoVariant(result.Get());
  }
  // Borrows the pointer without adding a reference, so it is valid only while v holds it; anything
  // but an object gives null.
  static IDispatch* Held(const ScopedVariant& v) { return v.Type() == VT_DISPATCH ? V_DISPATCH(v.Get()) : nullptr; }

  std::wstring dir_;
  LONG alive_before_ = 0;
  LONG open_before_ = 0;  // a shared connection that an earlier test left for the next call
};

TEST_F(SqlConnections, GetConnDBOpensEveryKindOfSource) {
  // Registered in lower case while SetUp set "(Local)"; the Sales case connects only if the two
  // names are matched as one.
  standin::AddServer(L"(local)", dir_ + L"server");
  ScopedVariant none = Empty();
  ScopedVariant password = Text(u"a;b\"c");
  struct Case {
    std::u16string path;
    const VARIANT* password;
    const wchar_t* table;
    // Expected value of the first field of the first row, or -1 to skip the check where that field
    // is text.
    LONG first;
  } cases[] = {
      {Path(L"Book1.xls"), none.Get(), L"[Sheet1$]", -1},
      {Path(L"Open.mdb"), none.Get(), L"T", 1},
      // A password holding ";" and a quote reaches the provider whole.
      {Path(L"Locked.mdb"), password.Get(), L"T", 2},
      {Path(L"dbf"), none.Get(), L"KH", -1},
      {u"Sales", none.Get(), L"T", 5},
  };
  MessageBoxObserver boxes;
  for (const Case& c : cases) {
    ScopedVariant connection;
    // showMsg is true, so any failure would leave a box and fail the check after the loop.
    GetConnDB(c.path, *c.password, true, connection);
    ASSERT_EQ(connection.Type(), VT_DISPATCH) << Utf8(c.path);
    EXPECT_EQ(State(Held(connection)), 1) << Utf8(c.path);
    ScopedVariant sql = Text(u"SELECT * FROM " + std::u16string(AsUtf16(c.table)));
    ScopedVariant recordset;
    // The last argument is ShowMsg; the three before it are passed the same way in every GetRS
    // call of these tests.
    VbaCall("GetRS").Variant(*sql).Variant(*connection).Long(8).Long(4).Long(3).Long(-1).IntoVariant(recordset.Get());
    ASSERT_EQ(recordset.Type(), VT_DISPATCH) << Utf8(c.path);
    if (c.first >= 0) {
      ScopedVariant fields = Read(Held(recordset), L"Fields");
      ScopedVariant zero = Int(0);
      ScopedVariant field = Read(Held(fields), L"Item", {*zero});
      EXPECT_EQ(LongOf(Read(Held(field), L"Value")), c.first) << Utf8(c.path);
    }
    Read(Held(recordset), L"Close");
    Read(Held(connection), L"Close");
  }
  EXPECT_TRUE(boxes.Seen().empty());
  // Each case opens one connection, so five sources give five openings; GetRS opens none of its
  // own.
  EXPECT_EQ(standin::Counts().connections_opened, 5);
}

TEST_F(SqlConnections, OpenersWantTheirOwnKind) {
  MessageBoxObserver boxes;
  Object connection;
  ScopedVariant book = Text(Path(L"Book1.xls"));
  ScopedVariant access = Text(Path(L"Open.mdb"));
  // The connection comes back through the first argument, passed by reference as VBA does for an
  // object variable.
  VbaCall("GetConnXLS").Pointer(&connection.p).Variant(*book).Long(-1).Scalar();
  ASSERT_NE(connection.p, nullptr);
  EXPECT_EQ(State(connection.p), 1);
  // The caller's variable releases what it held and receives the next result (none here).
  VbaCall("GetConnXLS").Pointer(&connection.p).Variant(*access).Long(-1).Scalar();
  EXPECT_EQ(connection.p, nullptr);
  ScopedVariant none = Empty();
  VbaCall("GetConnMDB").Pointer(&connection.p).Variant(*access).Variant(*none).Long(-1).Scalar();
  ASSERT_NE(connection.p, nullptr);
  connection.Reset();
  const std::u16string folder = Path(L"dbf");
  // GetConnDBF takes the folder as a pointer to its text rather than a Variant.
  VbaCall("GetConnDBF").Pointer(&connection.p).Pointer(folder.c_str()).Long(-1).Scalar();
  ASSERT_NE(connection.p, nullptr);
  connection.Reset();
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(standin::Counts().connections_opened, 3);
}

TEST_F(SqlConnections, GetConnSQLSetsTheServerSettingsEvenWhenItFails) {
  // The server is registered with this user and password, which the first call must pass through
  // whole, ";" and "}" included.
  standin::AddServer(L"Srv", dir_ + L"server", L"sa", L"p;w}");
  MessageBoxObserver boxes;
  Object connection;
  ScopedVariant server = Text(u"Srv"), database = Text(u"Sales"), user = Text(u"sa"), password = Text(u"p;w}");
  VbaCall("GetConnSQL").Pointer(&connection.p).Variant(*server).Variant(*database).Variant(*user).Variant(*password)
      .Long(0).Long(-1).Scalar();
  ASSERT_NE(connection.p, nullptr) << "a password holding ; and } is braced for the ODBC text";
  connection.Reset();
  ScopedVariant unknown = Text(u"Nowhere");
  VbaCall("GetConnSQL").Pointer(&connection.p).Variant(*unknown).Variant(*database).Variant(*user).Variant(*password)
      .Long(-1).Long(-1).Scalar();
  EXPECT_EQ(connection.p, nullptr);
  ScopedVariant name;
  VbaCall("GetServer").IntoVariant(name.Get());
  EXPECT_EQ(TextOf(*name), u"Nowhere");
  // Only the failing call shows a box; the successful call before it showed none.
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, u"Loi ket noi CSDL");
  EXPECT_EQ(boxes.Seen()[0].caption, u"");
  EXPECT_EQ(boxes.Seen()[0].icon, BoxIcon::Error);
}

TEST_F(SqlConnections, MissingFilesFoldersAndServersGiveTheirMessages) {
  MessageBoxObserver boxes;
  ScopedVariant none = Empty();
  struct Case {
    std::u16string path;
    // Missing files and folders are reported even with showMsg false; a database that cannot be
    // connected is reported only with it true.
    bool showMsg;
    std::u16string text;  // empty: no box
  } cases[] = {
      {Path(L"nofile.xls"), false, u"Không tìm thấy tệp (file) \"" + Path(L"nofile.xls") + u"\"."},
      {Path(L"nofolder\\"), false, u"Không tìm thấy đường dẫn (Path) \"" + Path(L"nofolder\\") + u"\"."},
      {u"Sales", true, u"Không kết nối được với CSDL \"Sales\"."},  // no server "(Local)"
      {u"Sales", false, u""},
      {Path(L"Book1.xla"), true, u"Không tìm thấy tệp (file) \"" + Path(L"Book1.xla") + u"\"."},
  };
  // before lets each case check only the boxes it added.
  for (const Case& c : cases) {
    const size_t before = boxes.Seen().size();
    ScopedVariant connection;
    GetConnDB(c.path, *none, c.showMsg, connection);
    EXPECT_EQ(connection.Type(), VT_EMPTY) << Utf8(c.path);
    if (c.text.empty()) {
      EXPECT_EQ(boxes.Seen().size(), before) << Utf8(c.path);
      continue;
    }
    ASSERT_EQ(boxes.Seen().size(), before + 1) << Utf8(c.path);
    EXPECT_EQ(boxes.Seen().back().text, c.text);
    EXPECT_EQ(boxes.Seen().back().caption, u"GetConnDB");
    EXPECT_EQ(boxes.Seen().back().icon, BoxIcon::Error);
  }
  // A wrong Access password: not connected.
  ScopedVariant wrong = Text(u"nope");
  ScopedVariant connection;
  // Locked.mdb exists, so the message is the connection one rather than the missing-file one.
  GetConnDB(Path(L"Locked.mdb"), *wrong, true, connection);
  EXPECT_EQ(connection.Type(), VT_EMPTY);
  EXPECT_EQ(boxes.Seen().back().text, u"Không kết nối được với CSDL \"" + Path(L"Locked.mdb") + u"\".");
  // GetConnXLS shows its own box whatever ShowMsg says.
  Object xls;
  ScopedVariant missing = Text(Path(L"gone.xls"));
  VbaCall("GetConnXLS").Pointer(&xls.p).Variant(*missing).Long(0).Scalar();
  EXPECT_EQ(xls.p, nullptr);
  // GetConnXLS uses its own caption with a leading underscore, unlike the GetConnDB boxes above.
  EXPECT_EQ(boxes.Seen().back().caption, u"_GetConnXLS");
  EXPECT_EQ(boxes.Seen().back().text, u"Không tìm thấy tệp (file) \"" + Path(L"gone.xls") + u"\".");
  EXPECT_EQ(standin::Counts().connections_opened, 0);
}

TEST_F(SqlConnections, GetConnDB2AndGetConnDB3) {
  Object connection;
  ScopedVariant path = Text(Path(L"Open.mdb"));
  ScopedVariant none = Empty();
  // GetConnDB2 reports success as its return value, -1 being VBA's True, and gives the connection
  // through its second argument.
  EXPECT_EQ(static_cast<int32_t>(
                VbaCall("GetConnDB2").Variant(*path).Pointer(&connection.p).Variant(*none).Long(0).Scalar()),
            -1);
  ASSERT_NE(connection.p, nullptr);
  ScopedVariant missing = Text(Path(L"none.mdb"));
  MessageBoxObserver boxes;
  // On failure it returns 0 and sets the out-parameter to null.
  EXPECT_EQ(VbaCall("GetConnDB2").Variant(*missing).Pointer(&connection.p).Variant(*none).Long(0).Scalar(), 0u);
  EXPECT_EQ(connection.p, nullptr);
  ScopedVariant result;
  VbaCall("GetConnDB3").Variant(*path).Long(0).IntoVariant(result.Get());
  EXPECT_EQ(result.Type(), VT_DISPATCH);
  // The observer starts after the first call, so the one box comes from the two calls below it.
  EXPECT_EQ(boxes.Seen().size(), 1u);
}

TEST_F(SqlConnections, OpenDatabaseKeepsOneSharedConnection) {
  ScopedVariant book = Text(Path(L"Book1.xls"));
  ScopedVariant access = Text(Path(L"Open.mdb"));
  ScopedVariant none = Empty();
  // Only the low byte of the result is compared; 1 there means opened.
  EXPECT_EQ(VbaCall("_OpenDatabase").Variant(*book).Variant(*none).Scalar() & 0xFF, 1u);
  // Opening the same file again reuses the shared connection: the count of openings stays at one.
  EXPECT_EQ(VbaCall("_OpenDatabase").Variant(*book).Variant(*none).Scalar() & 0xFF, 1u);
  EXPECT_EQ(standin::Counts().connections_opened, 1);
  // Another file replaces the shared connection, closing the first, so one stays open.
  EXPECT_EQ(VbaCall("_OpenDatabase").Variant(*access).Variant(*none).Scalar() & 0xFF, 1u);
  EXPECT_EQ(standin::Counts().connections_opened, 2);
  EXPECT_EQ(standin::Counts().connections_open, 1) << "the first shared connection was closed";
  // A failed opening leaves the shared connection as it was.
  MessageBoxObserver boxes;
  ScopedVariant missing = Text(Path(L"gone.xls"));
  EXPECT_EQ(VbaCall("_OpenDatabase").Variant(*missing).Variant(*none).Scalar() & 0xFF, 0u);
  EXPECT_EQ(standin::Counts().connections_open, 1);
  // Raising alive_before_ lets TearDown accept the shared connection, and later tests take it into
  // open_before_.
  alive_before_ = standin::Counts().objects_alive;  // the shared connection stays for the next call
}

TEST_F(SqlConnections, GetRSReportsMissingClosedAndRejected) {
  MessageBoxObserver boxes;
  // The misspelt keyword makes the engine reject the statement; before that, the first two calls
  // fail on the connection.
  ScopedVariant sql = Text(u"SELEC * FROM [Sheet1$]");
  ScopedVariant none = Empty();
  ScopedVariant result;
  // No connection at all: GetRS reports it without running the statement.
  VbaCall("GetRS").Variant(*sql).Variant(*none).Long(8).Long(4).Long(3).Long(-1).IntoVariant(result.Get());
  EXPECT_EQ(result.Type(), VT_EMPTY);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"_GetRS");
  EXPECT_EQ(boxes.Seen()[0].text, u"Không kết nối được với CSDL. Lỗi Connection!");

  // A closed connection shows its text with the password masked.
  standin::AddServer(L"Srv", dir_ + L"server", L"sa", L"secret;x");
  ScopedVariant server = Text(u"Srv"), database = Text(u"Sales"), user = Text(u"sa"), password = Text(u"secret;x");
  Object connection;
  VbaCall("GetConnSQL").Pointer(&connection.p).Variant(*server).Variant(*database).Variant(*user).Variant(*password)
      .Long(0).Long(0).Scalar();
  ASSERT_NE(connection.p, nullptr);
  // Closed after opening, so GetRS meets a connection object that is not open and reports it with
  // its connection text.
  Read(connection.p, L"Close");
  ScopedVariant closed(ObjectVariant(connection.p));
  VbaCall("GetRS").Variant(*sql).Variant(*closed).Long(8).Long(4).Long(3).Long(-1).IntoVariant(result.Get());
  EXPECT_EQ(result.Type(), VT_EMPTY);
  ASSERT_EQ(boxes.Seen().size(), 2u);
  EXPECT_EQ(boxes.Seen()[1].caption, u"_GetRS");
  EXPECT_EQ(boxes.Seen()[1].text.find(u"secret"), std::u16string::npos) << Utf8(boxes.Seen()[1].text);
  EXPECT_NE(boxes.Seen()[1].text.find(u"Pwd=***"), std::u16string::npos) << Utf8(boxes.Seen()[1].text);

  // A statement the engine rejects: the syntax help with the provider's error.
  ScopedVariant open;
  // An open connection to the workbook, so the statement itself reaches the engine.
  GetConnDB(Path(L"Book1.xls"), *none, false, open);
  VbaCall("GetRS").Variant(*sql).Variant(*open).Long(8).Long(4).Long(3).Long(-1).IntoVariant(result.Get());
  EXPECT_EQ(result.Type(), VT_EMPTY);
  ASSERT_EQ(boxes.Seen().size(), 3u);
  EXPECT_EQ(boxes.Seen()[2].caption, u"GetRS: Lỗi cú pháp SQL");
  // 15 is the length of "OleException:" plus the CR LF after it.
  EXPECT_EQ(boxes.Seen()[2].text.substr(0, 15), u"OleException:\r\n");
  EXPECT_NE(boxes.Seen()[2].text.find(u"SELECT select_list FROM table_source"), std::u16string::npos);
  // Without ShowMsg nothing is shown.
  VbaCall("GetRS").Variant(*sql).Variant(*open).Long(8).Long(4).Long(3).Long(0).IntoVariant(result.Get());
  EXPECT_EQ(boxes.Seen().size(), 3u);
  Read(Held(open), L"Close");
}

TEST_F(SqlConnections, CrossTabsEscapeTheDistinctValues) {
  // Loai holds a quote, a "]" and a NULL, the three values that need escaping or skipping in a
  // cross tab.
  ASSERT_EQ(standin::RunScript(dir_ + L"Tab.mdb",
                               L"CREATE TABLE T (MaKH TEXT, Loai TEXT, SoTien REAL);"
                               L"INSERT INTO T VALUES ('k1', 'O''Brien', 1), ('k1', 'a]b', 2), ('k2', 'O''Brien', 4),"
                               L"('k2', NULL, 8)"),
            L"");
  ScopedVariant none = Empty();
  ScopedVariant connection;
  GetConnDB(Path(L"Tab.mdb"), *none, false, connection);
  ASSERT_EQ(connection.Type(), VT_DISPATCH);
  ScopedVariant sql = Text(u"SELECT MaKH, VTC(Loai, SUM, SoTien) FROM T GROUP BY MaKH ORDER BY MaKH");
  ScopedVariant converted;
  // ConvertToSql needs the connection to read the distinct values of the VTC column before writing
  // one column per value.
  VbaCall("ConvertToSql").Variant(*sql).Pointer(Held(connection)).IntoVariant(converted.Get());
  // Each distinct non-null value becomes SUM(IIF(...)) with its quote doubled in the literal; as a
  // column name it keeps the quote but "]" becomes "_", and NULL gets no column.
  EXPECT_EQ(TextOf(*converted),
            u"SELECT MaKH, SUM(IIF(Loai='O''Brien',SoTien,NULL)) AS [O'Brien],SUM(IIF(Loai='a]b',SoTien,NULL)) AS "
            u"[a_b] FROM T GROUP BY MaKH ORDER BY MaKH");
  // The statement runs: GetRS translates and opens it.
  MessageBoxObserver boxes;
  ScopedVariant recordset;
  VbaCall("GetRS").Variant(*sql).Variant(*connection).Long(8).Long(4).Long(3).Long(-1).IntoVariant(recordset.Get());
  ASSERT_EQ(recordset.Type(), VT_DISPATCH) << (boxes.Seen().empty() ? "" : Utf8(boxes.Seen()[0].text));
  EXPECT_EQ(LongOf(Read(Held(recordset), L"RecordCount")), 2);
  ScopedVariant fields = Read(Held(recordset), L"Fields");
  ScopedVariant one = Int(1);
  // Item 1 is the first cross-tab column, O'Brien, whose SUM for k1 is 1.
  ScopedVariant field = Read(Held(fields), L"Item", {*one});
  EXPECT_EQ(LongOf(Read(Held(field), L"Value")), 1);
  EXPECT_EQ(TextOf(*Read(Held(field), L"Name")), u"O'Brien");
  Read(Held(recordset), L"Close");
  Read(Held(connection), L"Close");
}

}  // namespace

namespace {

// The DBKEY profiles of the companion database (a SQL Server profile is the kind that GetConnDB
// can open from a "DBKEY=" text).
TEST_F(SqlConnections, DbKeyProfilesComeFromTheCompanionDatabase) {
  standin::AddServer(L"Srv", dir_ + L"server", L"sa", L"p;w");
  // Two profiles pointing to the registered server: one keyed in capitals, one with a quote
  // doubled in the SQL literal.
  ASSERT_EQ(standin::WriteCompanionDatabase(dir_, L"('SALES', 'Sales', 5, 0, 'p;w', 'sa', 'Srv', '', ''),"
                                                  L"('O''K', 'Sales', 5, 0, 'p;w', 'sa', 'Srv', '', '')"),
            L"");
  // The companion path is the test folder without its trailing separator.
  standin::SetCompanionPath(dir_.substr(0, dir_.size() - 1));
  MessageBoxObserver boxes;
  ScopedVariant none = Empty();
  // The key is matched without regard to case, and a key holding a quote finds its row.
  for (const char16_t* source : {u"DBKEY=sales;", u"DBKEY=O'K;"}) {
    ScopedVariant connection;
    GetConnDB(source, *none, true, connection);
    ASSERT_EQ(connection.Type(), VT_DISPATCH) << Utf8(source);
    EXPECT_EQ(State(Held(connection)), 1);
    Read(Held(connection), L"Close");
  }
  EXPECT_TRUE(boxes.Seen().empty()) << (boxes.Seen().empty() ? "" : Utf8(boxes.Seen()[0].text));
  // The profile's server settings became the library's.
  ScopedVariant server, user;
  VbaCall("GetServer").IntoVariant(server.Get());
  VbaCall("GetSvrUserID").IntoVariant(user.Get());
  EXPECT_EQ(TextOf(*server), u"Srv");
  EXPECT_EQ(TextOf(*user), u"sa");
  // Only the low byte counts; 0 there is the result once the profile's settings were taken.
  EXPECT_EQ(VbaCall("IsAuthSvrWinNT").Scalar() & 0xFF, 0u);
  EXPECT_EQ(standin::Counts().connections_open, open_before_) << "the companion database is closed after each lookup";

  // A key that no row has; a key that would widen the search criterion finds nothing either.
  for (const char16_t* key : {u"NOPE", u"X' OR DBKEY<>'"}) {
    ScopedVariant connection;
    // Each failure adds a DBKEY ERROR box although showMsg is false.
    GetConnDB(u"DBKEY=" + std::u16string(key) + u";", *none, false, connection);
    EXPECT_EQ(connection.Type(), VT_EMPTY);
    ASSERT_FALSE(boxes.Seen().empty());
    EXPECT_EQ(boxes.Seen().back().caption, u"DBKEY ERROR");
    EXPECT_EQ(boxes.Seen().back().text, u"Không tìm được DBKEY \"" + std::u16string(key) + u"\".");
    EXPECT_EQ(boxes.Seen().back().icon, BoxIcon::Error);
  }
}

TEST_F(SqlConnections, MissingOrLockedCompanionDatabase) {
  MessageBoxObserver boxes;
  ScopedVariant none = Empty();
  // A folder that does not exist, so the companion file is missing.
  standin::SetCompanionPath(dir_ + L"nowhere");
  ScopedVariant connection;
  GetConnDB(u"DBKEY=SALES;", *none, false, connection);
  EXPECT_EQ(connection.Type(), VT_EMPTY);
  ASSERT_FALSE(boxes.Seen().empty());
  EXPECT_EQ(boxes.Seen()[0].caption, u"Thiếu tệp hệ thống.");
  // The message names the full path the library looked in: the folder plus the companion file
  // name.
  EXPECT_EQ(boxes.Seen()[0].text, u"Lỗi không tìm thấy tệp \"" + U16(dir_) + u"nowhere\\Zentra.mdb\".");

  // A companion database with another password cannot be opened.
  ASSERT_EQ(standin::WriteCompanionDatabase(dir_, L"('SALES', 'Sales', 5, 0, '', '', '', '', '')", L"other"), L"");
  standin::SetCompanionPath(dir_.substr(0, dir_.size() - 1));
  const size_t before = boxes.Seen().size();
  GetConnDB(u"DBKEY=SALES;", *none, false, connection);
  EXPECT_EQ(connection.Type(), VT_EMPTY);
  ASSERT_GT(boxes.Seen().size(), before);
  EXPECT_EQ(boxes.Seen()[before].caption, u"Error");
  EXPECT_EQ(boxes.Seen()[before].text, u"Không kết nối được với CSDL Zentra.mdb");
  // The failed opening of the companion database leaves no connection open.
  EXPECT_EQ(standin::Counts().connections_open, open_before_);
}

}  // namespace
