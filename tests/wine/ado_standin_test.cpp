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

std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

ComRef<IDispatch> Create(const wchar_t* prog_id) {
  CLSID clsid{};
  ComRef<IDispatch> object;
  if (FAILED(CLSIDFromProgID(prog_id, &clsid))) return object;
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(object.Out()));
  return object;
}

VARIANT Text(const std::u16string& text) { return TextValue(text); }

class AdoStandInTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(standin::Register());
    dir_ = new std::wstring(standin::FixtureFolder(L"ado_standin_test"));
    const std::wstring sheet =
        L"CREATE TABLE [Sheet1$] (Ten TEXT COLLATE NOCASE, SoTien REAL, Ngay DATE, SoLuong INTEGER, Co BOOLEAN);"
        L"INSERT INTO [Sheet1$] VALUES ('An', 10.5, '2008-09-28', 3, -1), ('Binh', 2, '2009-01-15', 4, 0),"
        L"('O''Brien', 7, '2008-09-28', NULL, 0);";
    for (const wchar_t* file : {L"Book1.xls", L"Book2.xlsx"}) ASSERT_EQ(standin::RunScript(Dir() + file, sheet), L"");
    const std::wstring table = L"CREATE TABLE KhachHang (MaKH TEXT, Ten TEXT); INSERT INTO KhachHang VALUES ('K1', 'An');";
    ASSERT_EQ(standin::RunScript(Dir() + L"Plain.mdb", table), L"");
    ASSERT_EQ(standin::RunScript(Dir() + L"Secret.mdb", table + L"CREATE TABLE MSysDatabasePassword (Password TEXT);"
                                                              L"INSERT INTO MSysDatabasePassword VALUES ('a;b\"c');"),
              L"");
    ASSERT_EQ(standin::RunScript(Dir() + L"New.accdb", table), L"");
    CreateDirectoryW((Dir() + L"dbf").c_str(), nullptr);
    ASSERT_EQ(standin::RunScript(Dir() + L"dbf\\KHACH.dbf", L"CREATE TABLE KHACH (MA TEXT); INSERT INTO KHACH VALUES ('D1')"),
              L"");
    CreateDirectoryW((Dir() + L"server").c_str(), nullptr);
    ASSERT_EQ(standin::RunScript(Dir() + L"server\\Sales.mdf", table), L"");
    standin::AddServer(L"(local)", Dir() + L"server");
    standin::AddServer(L"LOGINSRV", Dir() + L"server", L"sa", L"pw");
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\TdlAccessDsn", 0, nullptr, 0, KEY_WRITE, nullptr,
                    &key, nullptr);
    const std::wstring dbq = Dir() + L"Plain.mdb";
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

std::u16string ValueText(const Outcome& out) {
  if (out.hr != S_OK) return u"<failed: " + out.description + u">";
  OwnedVariant text;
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
      {u"Driver={SQL Server};Server=(Local);Database=SALES", u"SELECT Ten FROM KhachHang", u"An", true},
      {u"Driver={SQL Server};Server=NOSUCH;Database=SALES", u"", u"SQL Server does not exist or access denied.", false},
      {u"Driver={SQL Server};Server=(Local);Database=NOSUCHDB", u"", u"Cannot open database \"NOSUCHDB\"", false},
      {u"Driver={SQL Server};Server=LOGINSRV;Uid=sa;Pwd=pw;Database=SALES", u"SELECT MaKH FROM KhachHang", u"K1", true},
      {u"Driver={SQL Server};Server=LOGINSRV;Uid=sa;Pwd={p;w};Database=SALES", u"", u"Login failed for user 'sa'", false},
      {u"DSN=TDLACCESSDSN", u"SELECT Ten FROM KhachHang", u"An", true},
      {u"DSN=NOSUCHDSN;UID=x", u"", u"Data source name not found", false},
      {u"Provider=No.Such.Provider;Data Source=x", u"", u"Provider cannot be found.", false},
  };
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
    EXPECT_EQ(ValueText(FirstValue(opened.connection.Get(), c.query)), c.expected);
    Close(opened.connection.Get());
    EXPECT_EQ(LongResult(Get(opened.connection.Get(), u"State")), 0);
  }
}

}  // namespace
}  // namespace tdl::office
