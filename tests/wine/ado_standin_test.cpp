// The ADO stand-in driven as the library drives ADO: created from ADO's ProgIDs, members reached
// by name through IDispatch. Each kind of source that the connection texts name opens or fails as
// documented in tests/ado_standin/README.md; the Jet dialect runs; Find, Fields and the counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/com_handles.h"
#include "tests/ado_standin/standin_client.h"
#include "tests/double/dispatch_call.h"

namespace tdl::office {
namespace {

namespace standin = tdl::ado_standin;

// Copies each wchar_t into a char16_t. Both are 16-bit UTF-16 units on this platform, so the text
// is unchanged.
std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// Resolves the ProgID through what standin::Register wrote. An unknown ProgID or a failed creation
// both return an empty ComRef, which callers check before use.
ComRef<IDispatch> Create(const wchar_t* prog_id) {
  CLSID clsid{};
  ComRef<IDispatch> object;
  if (FAILED(CLSIDFromProgID(prog_id, &clsid))) return object;
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(object.Out()));
  return object;
}

// Short alias so the argument lists read Text(...).
VARIANT Text(const std::u16string& text) { return TextValue(text); }

class AdoStandInTest : public ::testing::Test {
 protected:
  // Runs once for the suite: enters the apartment, registers the ProgIDs and builds every fixture
  // file. standin::RunScript returns an empty string on success. The sheet has three rows, one
  // with an apostrophe in Ten and one with a NULL SoLuong, which later cases query.
  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(standin::Register());
    // Dir dereferences this pointer, so nothing may call Dir before this line.
    dir_ = new std::wstring(standin::FixtureFolder(L"ado_standin_test"));
    const std::wstring sheet =
        L"CREATE TABLE [Sheet1$] (Ten TEXT COLLATE NOCASE, SoTien REAL, Ngay DATE, SoLuong INTEGER, Co BOOLEAN);"
        L"INSERT INTO [Sheet1$] VALUES ('An', 10.5, '2008-09-28', 3, -1), ('Binh', 2, '2009-01-15', 4, 0),"
        L"('O''Brien', 7, '2008-09-28', NULL, 0);";
    // Both workbook files get the same sheet, so the xls and xlsx cases read the same rows.
    for (const wchar_t* file : {L"Book1.xls", L"Book2.xlsx"}) ASSERT_EQ(standin::RunScript(Dir() + file, sheet), L"");
    const std::wstring table = L"CREATE TABLE KhachHang (MaKH TEXT, Ten TEXT); INSERT INTO KhachHang VALUES ('K1', 'An');";
    ASSERT_EQ(standin::RunScript(Dir() + L"Plain.mdb", table), L"");
    // The stored password contains a semicolon and a double quote. The matching open case
    // therefore quotes the value and doubles the quote inside, while the bare password a is
    // refused.
    ASSERT_EQ(standin::RunScript(Dir() + L"Secret.mdb", table + L"CREATE TABLE MSysDatabasePassword (Password TEXT);"
                                                              L"INSERT INTO MSysDatabasePassword VALUES ('a;b\"c');"),
              L"");
    ASSERT_EQ(standin::RunScript(Dir() + L"New.accdb", table), L"");
    CreateDirectoryW((Dir() + L"dbf").c_str(), nullptr);
    ASSERT_EQ(standin::RunScript(Dir() + L"dbf\\KHACH.dbf", L"CREATE TABLE KHACH (MA TEXT); INSERT INTO KHACH VALUES ('D1')"),
              L"");
    CreateDirectoryW((Dir() + L"server").c_str(), nullptr);
    ASSERT_EQ(standin::RunScript(Dir() + L"server\\Sales.mdf", table), L"");
    // Server names map to the server folder. LOGINSRV also requires the user sa with password pw,
    // which the login cases test.
    standin::AddServer(L"(local)", Dir() + L"server");
    standin::AddServer(L"LOGINSRV", Dir() + L"server", L"sa", L"pw");
    // A per-user DSN whose DBQ names Plain.mdb, listed with its driver under the data sources key.
    // DSN=TDLACCESSDSN then opens that file, and the differing case shows the name is matched
    // without regard to case.
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\TdlAccessDsn", 0, nullptr, 0, KEY_WRITE, nullptr,
                    &key, nullptr);
    const std::wstring dbq = Dir() + L"Plain.mdb";
    // The length in bytes includes the null: (characters + 1) * 2.
    RegSetValueExW(key, L"DBQ", 0, REG_SZ, reinterpret_cast<const BYTE*>(dbq.c_str()),
                   static_cast<DWORD>((dbq.size() + 1) * 2));
    RegCloseKey(key);
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", 0, nullptr, 0, KEY_WRITE,
                    nullptr, &key, nullptr);
    const std::wstring driver = L"Microsoft Access Driver (*.mdb)";
    RegSetValueExW(key, L"TdlAccessDsn", 0, REG_SZ, reinterpret_cast<const BYTE*>(driver.c_str()),
                   static_cast<DWORD>((driver.size() + 1) * 2));
    RegCloseKey(key);
  }
  static const std::wstring& Dir() { return *dir_; }
  static std::u16string Path(const wchar_t* file) { return U16(Dir() + file); }

  // Every test must close its connections and release all objects. A stray ComRef or open
  // connection fails here.
  void TearDown() override {
    const AdoStandInCounts counts = standin::Counts();
    EXPECT_EQ(counts.objects_alive, 0) << "the test left stand-in objects alive";
    EXPECT_EQ(counts.connections_open, 0);
  }

  // An open connection on `text`, or the failure.
  struct Opened {
    ComRef<IDispatch> connection;
    Outcome outcome;
  };
  // Open is called with the text, empty user and password, and -1. If the object was not created,
  // the early return keeps a null pointer away from Call and the EXPECT reports it.
  static Opened Open(const std::u16string& text) {
    Opened opened{Create(L"ADODB.Connection"), {}};
    EXPECT_NE(opened.connection.Get(), nullptr);
    if (opened.connection.Get() == nullptr) return opened;
    opened.outcome = Call(opened.connection.Get(), u"Open",
                          {Pos(Text(text)), Pos(Text(u"")), Pos(Text(u"")), Pos(LongValue(-1))});
    return opened;
  }
  // The first field of the first row of `sql`, through Recordset.Open (8, 4, 3 as the library).
  static Outcome FirstValue(IDispatch* connection, const std::u16string& sql) {
    ComRef<IDispatch> recordset = Create(L"ADODB.Recordset");
    Outcome opened = Call(recordset.Get(), u"Open",
                          {Pos(Text(sql)), Pos(ObjectValue(connection)), Pos(LongValue(3)), Pos(LongValue(4)),
                           Pos(LongValue(8))});
    if (FAILED(opened.hr)) return opened;
    Outcome fields = Get(recordset.Get(), u"Fields");
    Outcome field = Get(ObjectOf(fields), u"Item", {Pos(LongValue(0))});
    Outcome value = Get(ObjectOf(field), u"Value");
    EXPECT_EQ(Call(recordset.Get(), u"Close").hr, S_OK);
    return value;
  }
  static void Close(IDispatch* connection) { EXPECT_EQ(Call(connection, u"Close").hr, S_OK); }

  static std::wstring* dir_;
};
std::wstring* AdoStandInTest::dir_ = nullptr;

// Turns an outcome into text for comparisons. A failure becomes <failed: description> and Null
// becomes <Null>; anything else is converted with the invariant locale, so 10.5 keeps its dot
// under any user setting.
std::u16string ValueText(const Outcome& out) {
  if (out.hr != S_OK) return u"<failed: " + out.description + u">";
  OwnedVariant text;
  // Checked before the conversion, because VT_NULL does not convert to VT_BSTR.
  if (out.value.Type() == VT_NULL) return u"<Null>";
  if (FAILED(VariantChangeTypeEx(text.Out(), const_cast<VARIANT*>(&out.value.Get()), LOCALE_INVARIANT, 0, VT_BSTR))) {
    return u"<no text>";
  }
  return TextOf(V_BSTR(&text.Get()));
}

TEST_F(AdoStandInTest, EachKindOfSourceOpensOrFailsAsDocumented) {
  struct Case {
    std::u16string text;
    std::u16string query;     // run when the open succeeds
    std::u16string expected;  // the query's first value, or a part of the open's error message
    bool opens;
  };
  const std::u16string xls = Path(L"Book1.xls");
  const std::u16string dir = U16(Dir());
  const Case cases[] = {
      {u"provider=microsoft.jet.oledb.4.0; data source=" + xls + u";Extended Properties=\"Excel 8.0;HDR=YES;\"",
       u"SELECT Ten FROM [Sheet1$]", u"An", true},
      {u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + Path(L"Book2.xlsx") +
           u";Extended Properties=\"Excel 12.0;HDR=YES;\"",
       u"SELECT SoTien FROM [Sheet1$]", u"10.5", true},
      {u"provider=microsoft.jet.oledb.4.0; data source=" + dir + u"NOFILE.XLS;Extended Properties=\"Excel 8.0;HDR=YES;\"",
       u"", u"Could not find file", false},
      {u"ODBC;DBQ=" + Path(L"Plain.mdb") + u";DefaultDir=" + dir +
           u";Driver={Microsoft Access Driver (*.mdb)};DriverId=25;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;",
       u"SELECT Ten FROM KhachHang", u"An", true},
      {u"ODBC;DBQ=" + Path(L"Secret.mdb") + u";DefaultDir=" + dir + u";Driver={Microsoft Access Driver (*.mdb)};",
       u"", u"Not a valid password.", false},
      {u"provider=microsoft.jet.oledb.4.0; data source=" + Path(L"Secret.mdb") +
           u";Jet OLEDB:Database Password=\"a;b\"\"c\"",
       u"SELECT MaKH FROM KhachHang", u"K1", true},
      {u"provider=microsoft.jet.oledb.4.0; data source=" + Path(L"Secret.mdb") + u";Jet OLEDB:Database Password=a",
       u"", u"Not a valid password.", false},
      {u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + Path(L"New.accdb") + u";Persist Security Info=False;",
       u"SELECT MaKH FROM KhachHang", u"K1", true},
      {u"ODBC;DBQ=" + dir + u"DBF\\;DefaultDir=" + dir +
           u"DBF\\;Driver={Microsoft dBase Driver (*.dbf)};DriverId=533;Exclusive=No;MaxBufferSize=2048;PageTimeout=5;",
       u"SELECT MA FROM KHACH", u"D1", true},
      {u"ODBC;DBQ=" + dir + u"NOFOLDER\\;Driver={Microsoft dBase Driver (*.dbf)};", u"", u"is not a valid path", false},
      // A folder profile (kinds 4 and 9): "ODBC;DBQ=<Tag>;DefaultDir=<Tag>;" + the profile's driver text.
      {u"ODBC;DBQ=" + dir + u"DBF;DefaultDir=" + dir + u"DBF;Driver={Microsoft Visual FoxPro Driver};SourceType=DBF",
       u"SELECT MA FROM KHACH", u"D1", true},
      {u"ODBC;DBQ=" + dir + u"DBF;DefaultDir=" + dir + u"DBF;Driver={Microsoft Paradox Driver (*.db )};", u"",
       u"", true},
      {u"Driver={MySQL ODBC 3.51 Driver};Server=(local);Database=Sales", u"SELECT MaKH FROM KhachHang", u"K1", true},
      {u"Driver={Interbase ODBC driver};Database=x.gdb", u"", u"Data source name not found", false},
      {u"Driver={SQL Server};Server=(Local);Database=SALES", u"SELECT Ten FROM KhachHang", u"An", true},
      {u"Driver={SQL Server};Server=NOSUCH;Database=SALES", u"", u"SQL Server does not exist or access denied.", false},
      {u"Driver={SQL Server};Server=(Local);Database=NOSUCHDB", u"", u"Cannot open database \"NOSUCHDB\"", false},
      {u"Driver={SQL Server};Server=LOGINSRV;Uid=sa;Pwd=pw;Database=SALES", u"SELECT MaKH FROM KhachHang", u"K1", true},
      {u"Driver={SQL Server};Server=LOGINSRV;Uid=sa;Pwd={p;w};Database=SALES", u"", u"Login failed for user 'sa'", false},
      {u"DSN=TDLACCESSDSN", u"SELECT Ten FROM KhachHang", u"An", true},
      {u"DSN=NOSUCHDSN;UID=x", u"", u"Data source name not found", false},
      {u"Provider=No.Such.Provider;Data Source=x", u"", u"Provider cannot be found.", false},
  };
  // A failing case expects DISP_E_EXCEPTION, a description containing the fragment, a non-zero
  // scode and State 0. An opening case expects State 1, the text returned unchanged as
  // ConnectionString, the query's first value, and State 0 again after Close.
  for (const Case& c : cases) {
    SCOPED_TRACE(host::Utf8(c.text));
    Opened opened = Open(c.text);
    if (!c.opens) {
      EXPECT_EQ(opened.outcome.hr, DISP_E_EXCEPTION);
      EXPECT_NE(opened.outcome.description.find(c.expected), std::u16string::npos) << host::Utf8(opened.outcome.description);
      EXPECT_NE(opened.outcome.exception.scode, 0);
      EXPECT_EQ(LongResult(Get(opened.connection.Get(), u"State")), 0);
      continue;
    }
    ASSERT_EQ(opened.outcome.hr, S_OK) << host::Utf8(opened.outcome.description);
    EXPECT_EQ(LongResult(Get(opened.connection.Get(), u"State")), 1);
    EXPECT_EQ(TextResult(Get(opened.connection.Get(), u"ConnectionString")), c.text);
    // Cases with an empty query, such as the Paradox driver text, only check that the open
    // succeeds.
    if (!c.query.empty()) {
      EXPECT_EQ(ValueText(FirstValue(opened.connection.Get(), c.query)), c.expected);
    }
    Close(opened.connection.Get());
    EXPECT_EQ(LongResult(Get(opened.connection.Get(), u"State")), 0);
  }
}


// header decides whether the first row names the columns (HDR=YES) or is read as data (HDR=NO).
std::u16string WorkbookText(const std::u16string& path, const char16_t* header = u"HDR=YES;") {
  return u"provider=microsoft.jet.oledb.4.0; data source=" + path + u";Extended Properties=\"Excel 8.0;" + header + u"\"";
}

// Each value is the first column of the first row. Some traces: SUM(IIF(Ten='An',SoTien,NULL))
// adds 10.5 and two NULLs, giving 10.5. Binh's date 2009-01-15 gives 2009*100+1 = 200901. Binh's
// SoLuong 4 MOD 3 is 1. Mid('Binh',2,2) & Left('Binh',1) & Len('Binh') is in & B & 4, giving inB4.
TEST_F(AdoStandInTest, JetDialectOfTheLibrarysStatementsRuns) {
  Opened book = Open(WorkbookText(Path(L"Book1.xls")));
  ASSERT_EQ(book.outcome.hr, S_OK);
  struct Case {
    const char16_t* sql;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"SELECT [Ten] FROM [Sheet1$] WHERE [SoTien] = 2", u"Binh"},
      {u"SELECT IIF(SoTien > 5, 'big', 'small') FROM [Sheet1$] WHERE Ten = 'Binh'", u"small"},
      {u"SELECT SUM(IIF(Ten='An',SoTien,NULL)) AS [An] FROM [Sheet1$]", u"10.5"},
      {u"SELECT Ten & '-' & SoLuong FROM [Sheet1$] WHERE Ten = 'An'", u"An-3"},
      {u"SELECT COUNT(*) FROM [Sheet1$] WHERE Ngay = #09/28/08#", u"2"},
      {u"SELECT COUNT(*) FROM [Sheet1$] WHERE Ngay >= #1/1/2009#", u"1"},
      {u"SELECT COUNT(*) FROM [Sheet1$] WHERE Ngay = #2008-09-28#", u"2"},
      {u"SELECT Ten FROM [Sheet1$] WHERE Ten = 'O''Brien'", u"O'Brien"},
      {u"SELECT Ten FROM [Sheet1$] WHERE Ten = \"binh\"", u"Binh"},
      {u"SELECT TOP 1 Ten FROM [Sheet1$] ORDER BY SoTien DESC", u"An"},
      {u"SELECT DISTINCTROW Ten FROM [Sheet1$] WHERE Co = TRUE", u"An"},
      {u"SELECT COUNT(*) FROM [Sheet1$] WHERE Co = FALSE", u"2"},
      {u"SELECT SoLuong MOD 3 FROM [Sheet1$] WHERE Ten = 'Binh'", u"1"},
      {u"SELECT UCASE(Ten) FROM [Sheet1$A1:E4] WHERE Ten = 'an'", u"AN"},
      {u"SELECT Nz(SoLuong, -5) FROM [Sheet1$] WHERE Ten = 'O''Brien'", u"-5"},
      {u"SELECT Year(Ngay) * 100 + Month(Ngay) FROM [Sheet1$] WHERE Ten = 'Binh'", u"200901"},
      {u"SELECT Mid(Ten, 2, 2) & Left(Ten, 1) & Len(Ten) FROM [Sheet1$] WHERE Ten = 'Binh'", u"inB4"},
      {u"SELECT 0 AS RECNO_1, Ten FROM [Sheet1$] WHERE SoTien < 3", u"0"},
      {u"SELECT SoLuong FROM [Sheet1$] WHERE Ten = 'O''Brien'", u"<Null>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueText(FirstValue(book.connection.Get(), c.sql)), c.expected) << host::Utf8(c.sql);
  }
  Close(book.connection.Get());
}

// Each rejected statement must raise an exception with the Jet engine as its source, the given
// scode, and a description containing the message. The unescaped apostrophe and the blank text are
// among the cases.
TEST_F(AdoStandInTest, RejectedStatementsAreProviderErrors) {
  Opened book = Open(WorkbookText(Path(L"Book1.xls")));
  ASSERT_EQ(book.outcome.hr, S_OK);
  struct Case {
    const char16_t* sql;
    HRESULT code;
    const char16_t* message;
  };
  const Case cases[] = {
      {u"SELEC * FROM [Sheet1$]", static_cast<HRESULT>(0x80040E14), u"Syntax error"},
      {u"SELECT * FROM [Sheet9$]", static_cast<HRESULT>(0x80040E37), u"could not find the object 'Sheet9$'"},
      {u"SELECT NoSuchColumn FROM [Sheet1$]", static_cast<HRESULT>(0x80040E10),
       u"No value given for one or more required parameters."},
      {u"SELECT * FROM [Sheet1$] WHERE Ten = 'O'Brien'", static_cast<HRESULT>(0x80040E14), u"Syntax error"},
      {u"  ", static_cast<HRESULT>(0x80040E0C), u"Command text was not set for the command object."},
  };
  for (const Case& c : cases) {
    const Outcome out = FirstValue(book.connection.Get(), c.sql);
    EXPECT_EQ(out.hr, DISP_E_EXCEPTION) << host::Utf8(c.sql);
    EXPECT_EQ(out.exception.scode, c.code) << host::Utf8(c.sql);
    EXPECT_EQ(out.source, u"Microsoft JET Database Engine");
    EXPECT_NE(out.description.find(c.message), std::u16string::npos) << host::Utf8(out.description);
  }
  Close(book.connection.Get());
}

TEST_F(AdoStandInTest, RecordsetNavigationFieldsAndFind) {
  Opened book = Open(WorkbookText(Path(L"Book1.xls")));
  ASSERT_EQ(book.outcome.hr, S_OK);
  ComRef<IDispatch> rs = Create(L"ADODB.Recordset");
  EXPECT_EQ(LongResult(Get(rs.Get(), u"State")), 0);
  // EOF on a recordset that was never opened raises an exception rather than returning a value.
  EXPECT_EQ(Get(rs.Get(), u"EOF").exception.scode, static_cast<SCODE>(0x800A0E78)) << "closed";
  ASSERT_EQ(Call(rs.Get(), u"Open", {Pos(Text(u"SELECT Ten, SoTien, Ngay, SoLuong, Co FROM [Sheet1$]")),
                                     Pos(ObjectValue(book.connection.Get())), Pos(LongValue(3)), Pos(LongValue(4)),
                                     Pos(LongValue(8))})
                .hr,
            S_OK);
  EXPECT_EQ(LongResult(Get(rs.Get(), u"State")), 1);
  // Three rows give RecordCount 3. A fresh recordset sits on its first row, so BOF is false.
  EXPECT_EQ(LongResult(Get(rs.Get(), u"RecordCount")), 3);
  EXPECT_EQ(LongResult(Get(rs.Get(), u"BOF")), 0);
  const Outcome fields = Get(rs.Get(), u"Fields");
  EXPECT_EQ(LongResult(Get(ObjectOf(fields), u"Count")), 5);
  struct FieldCase {
    long position;
    const char16_t* name;
    long type;
    VARTYPE vt;
  };
  // For each column: position, name, type number and the VARTYPE its Value carries. The loop
  // reaches each field both by position and by name.
  const FieldCase field_cases[] = {{0, u"Ten", 202, VT_BSTR}, {1, u"SoTien", 5, VT_R8}, {2, u"Ngay", 7, VT_DATE},
                                   {3, u"SoLuong", 3, VT_I4}, {4, u"Co", 11, VT_BOOL}};
  for (const FieldCase& f : field_cases) {
    const Outcome by_position = Get(ObjectOf(fields), u"Item", {Pos(LongValue(f.position))});
    EXPECT_EQ(TextResult(Get(ObjectOf(by_position), u"Name")), f.name);
    EXPECT_EQ(LongResult(Get(ObjectOf(by_position), u"Type")), f.type) << host::Utf8(f.name);
    const Outcome by_name = Get(ObjectOf(fields), u"Item", {Pos(Text(f.name))});
    EXPECT_EQ(Get(ObjectOf(by_name), u"Value").value.Type(), f.vt) << host::Utf8(f.name);
  }
  const Outcome missing = Get(ObjectOf(fields), u"Item", {Pos(Text(u"Nope"))});
  // An unknown field name raises its own scode rather than returning an empty field.
  EXPECT_EQ(missing.exception.scode, static_cast<SCODE>(0x800A0CC1));
  // rs("Ten") is rs.Fields("Ten"); its Value follows the current row.
  const Outcome ten = Get(rs.Get(), u"Fields", {Pos(Text(u"Ten"))});
  EXPECT_EQ(ValueText(Get(ObjectOf(ten), u"Value")), u"An");
  // The same field object is read again after MoveNext, so its Value must follow the current row.
  EXPECT_EQ(Call(rs.Get(), u"MoveNext").hr, S_OK);
  EXPECT_EQ(ValueText(Get(ObjectOf(ten), u"Value")), u"Binh");

  struct FindCase {
    const char16_t* criterion;
    bool from_first;
    const char16_t* found;  // nullptr: EOF
  };
  // from_first restarts at the first row. SoTien > 5 from the first row finds An (10.5); from the
  // second row it skips Binh (2) and finds O'Brien (7). Ten = 'binh' matches because Ten was
  // created COLLATE NOCASE, and Ten = 'Nobody' leaves the recordset at EOF.
  const FindCase finds[] = {
      {u"Ten='O''Brien'", true, u"O'Brien"}, {u"Ten = 'binh'", true, u"Binh"},  {u"SoTien > 5", true, u"An"},
      {u"SoTien > 5", false, u"O'Brien"},    {u"Ten LIKE 'B*'", true, u"Binh"}, {u"Ngay = #09/28/08#", true, u"An"},
      {u"Ten = 'Nobody'", true, nullptr},    {u"[Ten] <> 'An'", true, u"Binh"},
  };
  for (const FindCase& f : finds) {
    if (f.from_first) {
      EXPECT_EQ(Call(rs.Get(), u"MoveFirst").hr, S_OK);
    } else {
      // Searching forward starts at the current row: move past the first match.
      EXPECT_EQ(Call(rs.Get(), u"MoveFirst").hr, S_OK);
      EXPECT_EQ(Call(rs.Get(), u"MoveNext").hr, S_OK);
    }
    // As the library calls it: SkipRecords 0, adSearchForward, Start Empty.
    EXPECT_EQ(Call(rs.Get(), u"Find", {Pos(Text(f.criterion)), Pos(LongValue(0)), Pos(LongValue(1)), Pos(EmptyValue())}).hr,
              S_OK)
        << host::Utf8(f.criterion);
    if (f.found == nullptr) {
      EXPECT_NE(LongResult(Get(rs.Get(), u"EOF")), 0) << host::Utf8(f.criterion);
    } else {
      EXPECT_EQ(ValueText(Get(ObjectOf(ten), u"Value")), f.found) << host::Utf8(f.criterion);
    }
  }
  // At EOF there is no current row to read or search from.
  EXPECT_EQ(Call(rs.Get(), u"Find", {Pos(Text(u"Ten = 'Nobody'"))}).hr, S_OK);
  // After that Find the recordset is at EOF, so both reading Value and a further Find raise this
  // scode.
  EXPECT_EQ(Get(ObjectOf(ten), u"Value").exception.scode, static_cast<SCODE>(0x800A0BCD));
  EXPECT_EQ(Call(rs.Get(), u"Find", {Pos(Text(u"Ten='An'"))}).exception.scode, static_cast<SCODE>(0x800A0BCD));
  EXPECT_EQ(Call(rs.Get(), u"MoveFirst").hr, S_OK);
  // A criterion with no operator and one naming an unknown column raise different scodes. The
  // second matches the unknown-field scode above.
  EXPECT_EQ(Call(rs.Get(), u"Find", {Pos(Text(u"Ten"))}).exception.scode, static_cast<SCODE>(0x800A0BB9));
  EXPECT_EQ(Call(rs.Get(), u"Find", {Pos(Text(u"Nope = 1"))}).exception.scode, static_cast<SCODE>(0x800A0CC1));

  // Detached from its connection, the recordset keeps its rows; closed, it has none.
  VARIANT nothing;
  VariantInit(&nothing);
  V_VT(&nothing) = VT_DISPATCH;
  V_DISPATCH(&nothing) = nullptr;
  EXPECT_EQ(Dispatch(rs.Get(), u"ActiveConnection", DISPATCH_PROPERTYPUTREF, {Pos(nothing)}).hr, S_OK);
  EXPECT_EQ(Get(rs.Get(), u"ActiveConnection").value.Type(), VT_EMPTY);
  Close(book.connection.Get());
  // The row stays readable after the connection closes because the recordset was detached first.
  // Closing the recordset itself then makes Value fail.
  EXPECT_EQ(ValueText(Get(ObjectOf(ten), u"Value")), u"An");
  EXPECT_EQ(Call(rs.Get(), u"Close").hr, S_OK);
  EXPECT_EQ(Get(ObjectOf(ten), u"Value").exception.scode, static_cast<SCODE>(0x800A0E78));
}

// With HDR=NO a bare table name opens the sheet. The columns are F1, F2 and so on, and the header
// line is a data row, so 3 rows plus the header give RecordCount 4.
TEST_F(AdoStandInTest, EmptyResultAndTableSources) {
  Opened book = Open(WorkbookText(Path(L"Book1.xls"), u"HDR=NO;"));
  ASSERT_EQ(book.outcome.hr, S_OK);
  ComRef<IDispatch> rs = Create(L"ADODB.Recordset");
  // A table name alone, as the profile lookup opens "DBConnect" with options 8.
  ASSERT_EQ(Call(rs.Get(), u"Open", {Pos(Text(u"Sheet1$")), Pos(ObjectValue(book.connection.Get())), Pos(LongValue(3)),
                                     Pos(LongValue(4)), Pos(LongValue(8))})
                .hr,
            S_OK);
  const Outcome first = Get(rs.Get(), u"Fields", {Pos(LongValue(0))});
  EXPECT_EQ(TextResult(Get(ObjectOf(first), u"Name")), u"F1") << "HDR=NO names the fields F1, F2, ...";
  EXPECT_EQ(ValueText(Get(ObjectOf(first), u"Value")), u"Ten") << "and reads the header row as data";
  EXPECT_EQ(LongResult(Get(rs.Get(), u"RecordCount")), 4);
  EXPECT_EQ(Call(rs.Get(), u"Close").hr, S_OK);
  // Under HDR=NO, SoTien is F2, and the row with 2 is Binh.
  ASSERT_EQ(Call(rs.Get(), u"Open", {Pos(Text(u"SELECT F1 FROM [Sheet1$] WHERE F2 = 2")),
                                     Pos(ObjectValue(book.connection.Get())), Pos(LongValue(3)), Pos(LongValue(4)),
                                     Pos(LongValue(8))})
                .hr,
            S_OK);
  const Outcome f1 = Get(rs.Get(), u"Fields", {Pos(LongValue(0))});
  EXPECT_EQ(ValueText(Get(ObjectOf(f1), u"Value")), u"Binh");
  EXPECT_EQ(Call(rs.Get(), u"Close").hr, S_OK);
  // WHERE 1 = 0 returns no rows: RecordCount 0, both BOF and EOF true, and MoveFirst raises.
  ASSERT_EQ(Call(rs.Get(), u"Open", {Pos(Text(u"SELECT * FROM [Sheet1$] WHERE 1 = 0")),
                                     Pos(ObjectValue(book.connection.Get())), Pos(LongValue(3)), Pos(LongValue(4)),
                                     Pos(LongValue(8))})
                .hr,
            S_OK);
  EXPECT_EQ(LongResult(Get(rs.Get(), u"RecordCount")), 0);
  EXPECT_NE(LongResult(Get(rs.Get(), u"BOF")), 0);
  EXPECT_NE(LongResult(Get(rs.Get(), u"EOF")), 0);
  EXPECT_EQ(Call(rs.Get(), u"MoveFirst").exception.scode, static_cast<SCODE>(0x800A0BCD));
  EXPECT_EQ(Call(rs.Get(), u"Close").hr, S_OK);
  // A connection text as ActiveConnection opens a connection of the recordset's own.
  standin::ResetCounts();
  ASSERT_EQ(Call(rs.Get(), u"Open", {Pos(Text(u"SELECT COUNT(*) FROM [Sheet1$]")),
                                     Pos(Text(WorkbookText(Path(L"Book1.xls")))), Pos(LongValue(0)), Pos(LongValue(1)),
                                     Pos(LongValue(1))})
                .hr,
            S_OK);
  EXPECT_EQ(standin::Counts().connections_opened, 1);
  // Opened with 0, 1, 1, the recordset reports -1 for RecordCount.
  EXPECT_EQ(LongResult(Get(rs.Get(), u"RecordCount")), -1) << "forward-only";
  EXPECT_EQ(Call(rs.Get(), u"Close").hr, S_OK);
  rs.Reset();
  Close(book.connection.Get());
}

TEST_F(AdoStandInTest, ExecuteAndCounters) {
  // The baseline is read before ResetCounts. Only objects_alive is compared against it at the end.
  const AdoStandInCounts before = standin::Counts();
  standin::ResetCounts();
  {
    Opened a = Open(u"Driver={SQL Server};Server=(local);Database=Sales");
    Opened b = Open(WorkbookText(Path(L"Book1.xls")));
    Opened failed = Open(u"Driver={SQL Server};Server=Nowhere;Database=Sales");
    const AdoStandInCounts open = standin::Counts();
    // Two of the three opens succeed, but all three objects exist, so objects_alive rises by 3.
    EXPECT_EQ(open.connections_opened, 2) << "a failed open is not counted";
    EXPECT_EQ(open.connections_open, 2);
    EXPECT_EQ(open.objects_alive, before.objects_alive + 3);
    const Outcome executed = Call(a.connection.Get(), u"Execute", {Pos(Text(u"SELECT Ten FROM KhachHang"))});
    const Outcome field = Get(ObjectOf(executed), u"Fields", {Pos(LongValue(0))});
    EXPECT_EQ(ValueText(Get(ObjectOf(field), u"Value")), u"An");
    // An UPDATE that matches no row still succeeds.
    EXPECT_EQ(Call(a.connection.Get(), u"Execute", {Pos(Text(u"UPDATE KhachHang SET Ten = 'An' WHERE 1 = 0"))}).hr, S_OK);
    EXPECT_EQ(Call(a.connection.Get(), u"Open", {Pos(Text(u"x"))}).exception.scode, static_cast<SCODE>(0x800A0E79))
        << "an open connection cannot be opened again";
    EXPECT_EQ(LongResult(Get(ObjectOf(executed), u"State")), 1);
    Close(a.connection.Get());
    // Closing the connection also closes the recordset Execute returned, and a second Close
    // raises.
    EXPECT_EQ(LongResult(Get(ObjectOf(executed), u"State")), 0) << "closing a connection closes its recordsets";
    EXPECT_EQ(Call(a.connection.Get(), u"Close").exception.scode, static_cast<SCODE>(0x800A0E78));
    EXPECT_EQ(standin::Counts().connections_open, 1);
    // Released without Close: it no longer counts as open.
  }
  // Leaving the scope releases b while it is still open, along with the failed object. The counts
  // return to the baseline, so a released open connection no longer counts as open.
  const AdoStandInCounts after = standin::Counts();
  EXPECT_EQ(after.connections_open, 0);
  EXPECT_EQ(after.objects_alive, before.objects_alive);
}

// Writes the companion database with two DBConnect rows. Only the right Jet password opens it;
// then the SQL1 row is found by DBKEY and its Type and WinNT fields are read.
TEST_F(AdoStandInTest, CompanionDatabaseFixture) {
  const std::wstring folder = standin::FixtureFolder(L"ado_standin_companion");
  ASSERT_EQ(standin::WriteCompanionDatabase(folder, L"('SALES', 'C:\\Data\\Sales.xls', 1, 0, '', '', '', '', ''),"
                                                    L"('SQL1', 'Sales', 5, -1, 'pw', 'sa', '(local)', '', '')"),
            L"");
  const std::u16string mdb = U16(folder + L"Zentra.mdb");
  // The library opens it with GetConnDB's Jet text and the password "PLORVETS".
  Opened wrong = Open(u"provider=microsoft.jet.oledb.4.0; data source=" + mdb + u";Jet OLEDB:Database Password=x");
  // A wrong password fails with this scode instead of opening.
  EXPECT_EQ(wrong.outcome.exception.scode, static_cast<SCODE>(0x80040E4D));
  Opened right = Open(u"provider=microsoft.jet.oledb.4.0; data source=" + mdb + u";Jet OLEDB:Database Password=PLORVETS");
  ASSERT_EQ(right.outcome.hr, S_OK);
  ComRef<IDispatch> rs = Create(L"ADODB.Recordset");
  // DBConnect is opened by table name with 3, 4, 8, as the profile lookup does.
  ASSERT_EQ(Call(rs.Get(), u"Open", {Pos(Text(u"DBConnect")), Pos(ObjectValue(right.connection.Get())),
                                     Pos(LongValue(3)), Pos(LongValue(4)), Pos(LongValue(8))})
                .hr,
            S_OK);
  EXPECT_EQ(Call(rs.Get(), u"MoveFirst").hr, S_OK);
  EXPECT_EQ(Call(rs.Get(), u"Find", {Pos(Text(u"DBKEY='SQL1'"))}).hr, S_OK);
  const Outcome type = Get(rs.Get(), u"Fields", {Pos(Text(u"Type"))});
  EXPECT_EQ(LongResult(Get(ObjectOf(type), u"Value")), 5);
  const Outcome winnt = Get(rs.Get(), u"Fields", {Pos(Text(u"WinNT"))});
  EXPECT_EQ(Get(ObjectOf(winnt), u"Value").value.Type(), VT_BOOL);
  EXPECT_EQ(Call(rs.Get(), u"Close").hr, S_OK);
  Close(right.connection.Get());
}
// What a script prints when cscript runs it (its standard output, through a file).
std::wstring RunScriptHost(const std::wstring& folder, const std::wstring& script) {
  // Each wide character is truncated to one byte, so the script text must stay ASCII for cscript
  // to read it as written.
  const std::wstring vbs = folder + L"client.vbs";
  const std::wstring out = folder + L"client.out";
  HANDLE file = CreateFileW(vbs.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  std::string bytes(script.begin(), script.end());
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  // The output handle is inheritable and serves as both stdout and stderr. With bInheritHandles
  // TRUE below, the child writes into this file.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  std::wstring command = L"cscript.exe //nologo \"" + vbs + L"\"";
  // command.data() supplies a writable buffer, which CreateProcessW needs for its command line.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    CloseHandle(output);
    return L"<cscript did not start>";
  }
  // Waits at most 60 seconds. The file is read whether or not the process has ended.
  WaitForSingleObject(process.hProcess, 60000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // The parent's copy of the write handle is closed before the file is reopened for reading.
  CloseHandle(output);
  std::string text;
  file = CreateFileW(out.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
  CloseHandle(file);
  std::wstring result(text.begin(), text.end());
  // Removing \r lets the expected text use \n line ends only.
  std::erase(result, L'\r');
  return result;
}

// VBScript does through late binding what the tests above do through Dispatch. It lists rows in
// SoTien order, finds An, and then, with On Error Resume Next, opens an unknown server and prints
// the error number in hex, its source, its description and the State, which stays 0.
TEST_F(AdoStandInTest, ScriptClientReachesTheMembersByName) {
  // VBScript doubles quotes inside a string, so the Extended Properties value appears wrapped in
  // "" pairs. The data source path comes from Dir.
  const std::wstring script =
      L"Set c = CreateObject(\"ADODB.Connection\")\r\n"
      L"c.Open \"provider=microsoft.jet.oledb.4.0; data source=" + Dir() + L"Book1.xls;Extended Properties=\"\"Excel 8.0;HDR=YES;\"\"\"\r\n"
      L"Set rs = CreateObject(\"ADODB.Recordset\")\r\n"
      L"rs.Open \"SELECT Ten, SoTien FROM [Sheet1$] ORDER BY SoTien\", c, 3, 4, 8\r\n"
      L"WScript.Echo rs.RecordCount & \" \" & rs.Fields.Count & \" \" & rs.Fields(1).Name & \" \" & rs.Fields(1).Type\r\n"
      L"Do While Not rs.EOF\r\n"
      L"  WScript.Echo rs(\"Ten\") & \"=\" & rs.Fields(1).Value\r\n"
      L"  rs.MoveNext\r\n"
      L"Loop\r\n"
      L"rs.MoveFirst\r\n"
      L"rs.Find \"Ten='An'\"\r\n"
      L"WScript.Echo \"found \" & rs.Fields(\"Ten\").Value\r\n"
      L"rs.Close\r\n"
      L"c.Close\r\n"
      L"On Error Resume Next\r\n"
      L"c.Open \"Driver={SQL Server};Server=NOSUCH;Database=X\"\r\n"
      L"WScript.Echo Hex(Err.Number) & \"|\" & Err.Source & \"|\" & Err.Description\r\n"
      L"WScript.Echo c.State\r\n";
  // The first line is 3 rows, 2 fields, and field 1 named SoTien with type 5. The rows then follow
  // ascending SoTien: 2, 7 and 10.5.
  EXPECT_EQ(RunScriptHost(Dir(), script),
            L"3 2 SoTien 5\n"
            L"Binh=2\n"
            L"O'Brien=7\n"
            L"An=10.5\n"
            L"found An\n"
            L"80004005|Microsoft OLE DB Provider for ODBC Drivers|[Microsoft][ODBC SQL Server Driver][DBNETLIB]SQL Server "
            L"does not exist or access denied.\n"
            L"0\n");
}

}  // namespace
}  // namespace tdl::office
