// Connection texts against real files and folders in the test prefix's drive, and the SQL Server
// data source registered through the prefix's ODBC installer. Both run the library's own code
// (the header-only file-system probe and installer call) in this process.
#include <gtest/gtest.h>

#include <windows.h>
#include <odbcinst.h>

#include <string>
#include <vector>

#include "frame/text.h"
#include "sql/core/connection_string.h"
#include "sql/file_system_paths.h"
#include "frame/registry_key.h"
#include "sql/sql_server_dsn.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;

// Only a to z change; other characters, Vietnamese letters included, stay as they are, matching
// how the built connection text upper-cases paths.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return text;
}

// A folder of its own under the prefix's temporary folder, with the files and folders a test
// names, removed with everything in it afterwards.
class ConnectionTextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // The folder name carries the process id, so separate test programs in one prefix do not
    // collide. root_ ends with a backslash, so names append directly.
    root_ = std::u16string(AsUtf16(temp)) + u"tdl_connection_" + Number(GetCurrentProcessId()) + u"\\";
    // Fails if a folder of that name already exists.
    ASSERT_TRUE(CreateDirectoryW(AsWide(root_.c_str()), nullptr));
  }
  void TearDown() override {
    // Files go first, then folders in reverse order of creation, so nested items are gone before
    // the folder holding them. root_ can only be removed once empty, which the EXPECT checks.
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) DeleteFileW(AsWide(file->c_str()));
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
      RemoveDirectoryW(AsWide(folder->c_str()));
    }
    EXPECT_TRUE(RemoveDirectoryW(AsWide(root_.c_str())));
  }

  std::u16string File(std::u16string_view name) {
    const std::u16string path = root_ + std::u16string(name);
    // CREATE_NEW fails on an existing file. The empty file is closed at once, since only its
    // existence matters.
    HANDLE file = CreateFileW(AsWide(path.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << host::Utf8(path);
    CloseHandle(file);
    files_.push_back(path);
    return path;
  }
  std::u16string Folder(std::u16string_view name) {
    const std::u16string path = root_ + std::u16string(name);
    EXPECT_TRUE(CreateDirectoryW(AsWide(path.c_str()), nullptr)) << host::Utf8(path);
    folders_.push_back(path);
    return path;
  }

  BuiltConnection Build(std::u16string_view source, std::u16string_view password = u"", bool forQueryTable = false) {
    // Default server settings, with paths_ probing the real file system of the prefix.
    const ConnectionEnvironment environment{server_, false, paths_, nullptr};
    return BuildConnectionString(source, password, forQueryTable, environment);
  }

  std::u16string root_;

 private:
  static std::u16string Number(DWORD n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  }

  ServerSettings server_;
  FileSystemPaths paths_;
  std::vector<std::u16string> files_;
  std::vector<std::u16string> folders_;
};

TEST_F(ConnectionTextFiles, ExistingFilesByExtension) {
  // Paths are upper-cased before building, so the expected texts match what the builder writes.
  const std::u16string xls = Upper(File(u"Book1.xls"));
  const std::u16string xlsx = Upper(File(u"Book1.xlsx"));
  const std::u16string mdb = Upper(File(u"Db.mdb"));
  const std::u16string accdb = Upper(File(u"New.accdb"));
  const std::u16string dbf = Upper(File(u"T.dbf"));
  const std::u16string folder = Upper(root_);

  BuiltConnection built = Build(xls);
  EXPECT_EQ(built.Kind, DatabaseKind::Excel);
  EXPECT_EQ(built.Text, u"provider=microsoft.jet.oledb.4.0; data source=" + xls +
                            u";Extended Properties=\"Excel 8.0;HDR=YES;\"");
  // For a query table, the same source given as "FILE=" plus the path yields the same text
  // prefixed with "OLEDB;".
  EXPECT_EQ(Build(u"FILE=" + xls, u"", true).Text, u"OLEDB;" + built.Text);

  built = Build(xlsx);
  EXPECT_EQ(built.Kind, DatabaseKind::Excel);
  EXPECT_EQ(built.Text, u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + xlsx +
                            u";Extended Properties=\"Excel 12.0;HDR=YES;\"");

  built = Build(mdb);
  EXPECT_EQ(built.Kind, DatabaseKind::Access);
  // Without a password, an .mdb uses the ODBC Access driver, with DefaultDir the containing folder
  // and its trailing backslash. With a password, it switches to the Jet OLE DB provider.
  EXPECT_EQ(built.Text, u"ODBC;DBQ=" + mdb + u";DefaultDir=" + folder +
                            u";Driver={Microsoft Access Driver (*.mdb)};DriverId=25;FIL=MS Access;"
                            u"MaxBufferSize=2048;PageTimeout=5;UID=admin;");
  EXPECT_EQ(Build(mdb, u"pw").Text,
            u"provider=microsoft.jet.oledb.4.0; data source=" + mdb + u";Jet OLEDB:Database Password=pw");

  // An .accdb with a password, for a query table, takes the ACE provider and ends with ";".
  built = Build(accdb, u"pw", true);
  EXPECT_EQ(built.Kind, DatabaseKind::Access);
  EXPECT_EQ(built.Text,
            u"OLEDB;Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + accdb + u";Jet OLEDB:Database Password=pw;");

  built = Build(dbf);
  EXPECT_EQ(built.Kind, DatabaseKind::Dbase);
  // A .dbf puts its folder, not the file, in DBQ.
  EXPECT_EQ(built.Text, u"ODBC;DBQ=" + folder + u";DefaultDir=" + folder +
                            u";Driver={Microsoft dBase Driver (*.dbf)};DriverId=533;Exclusive=No;"
                            u"MaxBufferSize=2048;PageTimeout=5;");
}

TEST_F(ConnectionTextFiles, ExistingFolderIsDbase) {
  // Worked example: root_ plus "Dbf\" is passed in mixed case and comes back upper-cased, with its
  // trailing backslash.
  const std::u16string dbf = Upper(Folder(u"Dbf")) + u"\\";
  const BuiltConnection built = Build(root_ + u"Dbf\\");
  EXPECT_EQ(built.Kind, DatabaseKind::Dbase);
  EXPECT_EQ(built.Text, u"ODBC;DBQ=" + dbf + u";DefaultDir=" + dbf +
                            u";Driver={Microsoft dBase Driver (*.dbf)};DriverId=533;Exclusive=No;"
                            u"MaxBufferSize=2048;PageTimeout=5;");
}

// Only ASCII letters are upper-cased; the file system still finds Vietnamese names.
TEST_F(ConnectionTextFiles, VietnameseNames) {
  Folder(u"Dữ liệu");
  File(u"Dữ liệu\\Sổ cái.xls");
  const BuiltConnection built = Build(root_ + u"Dữ liệu\\Sổ cái.xls");
  EXPECT_EQ(built.Kind, DatabaseKind::Excel);
  // Worked example: ASCII letters are upper-cased and Vietnamese letters kept, so "Sổ cái.xls"
  // becomes "Sổ CáI.XLS".
  EXPECT_NE(built.Text.find(Upper(root_) + u"Dữ LIệU\\Sổ CáI.XLS;"), std::u16string::npos);
}

TEST_F(ConnectionTextFiles, WhatDoesNotExistGivesNothing) {
  File(u"a.xla");
  // A folder named like a workbook, so the test can show that a folder is not taken for a file.
  Folder(u"Folder.xls");
  const std::u16string missing[] = {
      root_ + u"nofile.xls",        // no such file
      root_ + u"a.xla",             // an extension that is not listed
      root_ + u"Folder.xls",        // a folder is not a file
      root_ + u"NoSuch\\",          // no such folder
      root_ + u"NoSuch\\Sales",     // a database name in a missing folder
      root_ + u"a.xla" + std::u16string(1, u'\0') + u".xls",  // a NUL hides the real name
  };
  // Each missing or unlisted source gives kind None and empty text.
  for (const std::u16string& source : missing) {
    const BuiltConnection built = Build(source);
    EXPECT_EQ(built.Kind, DatabaseKind::None) << host::Utf8(source);
    EXPECT_EQ(built.Text, u"") << host::Utf8(source);
  }
  // A bare name with no path is a SQL Server database: the default server "(Local)" with the name
  // upper-cased.
  const BuiltConnection sales = Build(u"Sales");
  EXPECT_EQ(sales.Kind, DatabaseKind::SqlServer);
  EXPECT_EQ(sales.Text, u"Driver={SQL Server};Server=(Local);Database=SALES");
}

// ----------------------------------------------------------------- the SQL Server data source

// The prefix has no "SQL Server" driver. This test program stands in for its setup library: the
// installer finds it under the driver's "Setup" value, loads it (this very executable, already
// loaded) and calls its ConfigDSNW, which records what it was asked and adds the data source the
// way a driver's setup does, through the installer's own writers.
struct ConfigRequest {
  // Holds the request code, the driver name, and the attributes one per entry as "key=value".
  WORD request = 0;
  std::u16string driver;
  std::vector<std::u16string> attributes;
};
// Filled by ConfigDSNW and cleared in SetUp, so each test counts only its own calls.
std::vector<ConfigRequest> g_requests;

std::u16string Attribute(const ConfigRequest& call, std::u16string_view key) {
  for (const std::u16string& pair : call.attributes) {
    // Matches the whole key followed by "=", so "DSN" never matches "DSNX=…". An absent key gives
    // empty text.
    if (pair.size() > key.size() && pair.compare(0, key.size(), key) == 0 && pair[key.size()] == u'=') {
      return pair.substr(key.size() + 1);
    }
  }
  return {};
}

extern "C" BOOL WINAPI ConfigDSNW(HWND, WORD request, LPCWSTR driver, LPCWSTR attributes) {
  ConfigRequest call;
  call.request = request;
  call.driver = AsUtf16(driver);
  // Attributes arrive as NUL-terminated pairs ended by an empty string; each pair is copied out.
  for (const wchar_t* pair = attributes; *pair != L'\0'; pair += wcslen(pair) + 1) {
    call.attributes.emplace_back(AsUtf16(pair));
  }
  g_requests.push_back(call);
  // The DSN attribute names the data source both for adding and for removing.
  const std::u16string dsn = Attribute(call, u"DSN");
  if (request == ODBC_ADD_DSN) {
    // Adds the source under the driver's name, then writes the four values; any failing write
    // refuses the request. An attribute the caller left out is written as empty text.
    if (!SQLWriteDSNToIniW(AsWide(dsn.c_str()), driver)) return FALSE;
    for (const char16_t* key : {u"SERVER", u"DESCRIPTION", u"Trusted_Connection", u"DATABASE"}) {
      const std::u16string value = Attribute(call, key);
      if (!SQLWritePrivateProfileStringW(AsWide(dsn.c_str()), AsWide(key), AsWide(value.c_str()), L"ODBC.INI")) {
        return FALSE;
      }
    }
    return TRUE;
  }
  // Removal goes through the installer; any other request, such as ODBC_CONFIG_DSN, is refused.
  if (request == ODBC_REMOVE_DSN) return SQLRemoveDSNFromIniW(AsWide(dsn.c_str()));
  return FALSE;
}
// The installer looks the setup entry up by its plain name.
#if defined(_WIN64)
__asm__(".section .drectve\n.ascii \" -export:ConfigDSNW\"\n.text\n");
#else
// On 32-bit, the stdcall function is decorated with its argument bytes (4 arguments of 4 bytes
// give @16), so the plain name is exported as an alias.
__asm__(".section .drectve\n.ascii \" -export:ConfigDSNW=ConfigDSNW@16\"\n.text\n");
#endif

// The key where the installer looks up the "SQL Server" driver in the machine hive.
constexpr wchar_t kDriverKey[] = L"Software\\ODBC\\ODBCINST.INI\\SQL Server";

class SqlServerDsnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_requests.clear();
    // Other test programs of the prefix may have left the data source behind.
    RemoveDataSource();
    // This executable's own path goes into both Setup and Driver, so the installer takes this
    // program as the driver's setup library.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    RegistryKey driver;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDriverKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, driver.Out(),
                              nullptr),
              ERROR_SUCCESS);
    for (const wchar_t* name : {L"Setup", L"Driver"}) {
      // The byte size includes the terminator.
      ASSERT_EQ(RegSetValueExW(driver.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(self),
                               static_cast<DWORD>((wcslen(self) + 1) * sizeof(wchar_t))),
                ERROR_SUCCESS);
    }
  }
  void TearDown() override {
    // Removes the data source first, then the made-up driver key.
    RemoveDataSource();
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kDriverKey);
  }

  static void RemoveDataSource() {
    // Both hives are cleared, since the installer may have kept the source as a user or a system
    // one.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      RegDeleteTreeW(root, L"Software\\ODBC\\ODBC.INI\\ODBCSQLSERVER");
      RegDeleteKeyValueW(root, L"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", L"ODBCSQLSERVER");
    }
  }

  // A value of the data source's key, wherever the installer keeps user data sources.
  static std::u16string DataSourceValue(const wchar_t* name) {
    // Looks in the user hive first, then the machine hive; "(missing)" when neither has the value.
    // Each buffer keeps one character back so it stays NUL-terminated.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      wchar_t buffer[512] = {};
      DWORD bytes = sizeof buffer - sizeof(wchar_t);
      if (RegGetValueW(root, L"Software\\ODBC\\ODBC.INI\\ODBCSQLSERVER", name, RRF_RT_REG_SZ, nullptr, buffer,
                       &bytes) == ERROR_SUCCESS) {
        return AsUtf16(buffer);
      }
    }
    return u"(missing)";
  }
  static bool Listed() {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      wchar_t buffer[256] = {};
      DWORD bytes = sizeof buffer - sizeof(wchar_t);
      if (RegGetValueW(root, L"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", L"ODBCSQLSERVER", RRF_RT_REG_SZ,
                       nullptr, buffer, &bytes) == ERROR_SUCCESS) {
        // Counts as listed only when the entry names the "SQL Server" driver.
        return std::u16string(AsUtf16(buffer)) == u"SQL Server";
      }
    }
    return false;
  }
};

TEST_F(SqlServerDsnTest, AddsTheDataSourceWithTheSpecifiedAttributes) {
  ASSERT_TRUE(RegisterSqlServerDsn(u"(Local)", kSqlServerDsnName, kSqlServerDsnDescription, u"SALES", true,
                                   ODBC_ADD_DSN));
  // Exactly one call reached ConfigDSNW, with the attributes in the order the library sends them.
  ASSERT_EQ(g_requests.size(), 1u);
  const ConfigRequest& call = g_requests[0];
  EXPECT_EQ(call.request, ODBC_ADD_DSN);
  EXPECT_EQ(call.driver, u"SQL Server");
  EXPECT_EQ(call.attributes, (std::vector<std::u16string>{u"SERVER=(Local)",
                                                          u"DESCRIPTION=ODBC SQLServer For Tandelo",
                                                          u"DSN=ODBCSQLSERVER", u"Trusted_Connection=Yes",
                                                          u"DATABASE=SALES"}));
  EXPECT_TRUE(Listed());
  EXPECT_EQ(DataSourceValue(L"SERVER"), u"(Local)");
  EXPECT_EQ(DataSourceValue(L"DESCRIPTION"), u"ODBC SQLServer For Tandelo");
  EXPECT_EQ(DataSourceValue(L"DATABASE"), u"SALES");
  EXPECT_EQ(DataSourceValue(L"Trusted_Connection"), u"Yes");

  // Adding again under the same name replaces its values; false gives Trusted_Connection "No".
  ASSERT_TRUE(RegisterSqlServerDsn(u"Srv", kSqlServerDsnName, kSqlServerDsnDescription, u"HR", false,
                                   ODBC_ADD_DSN));
  EXPECT_EQ(DataSourceValue(L"SERVER"), u"Srv");
  EXPECT_EQ(DataSourceValue(L"Trusted_Connection"), u"No");

  // Removal needs only the name; the empty description and database play no part.
  ASSERT_TRUE(RegisterSqlServerDsn(u"Srv", kSqlServerDsnName, u"", u"", false, ODBC_REMOVE_DSN));
  EXPECT_FALSE(Listed());
}

TEST_F(SqlServerDsnTest, GivesTheInstallersFailure) {
  // ODBC_CONFIG_DSN reaches ConfigDSNW, which refuses it, so the count becomes 1.
  EXPECT_FALSE(RegisterSqlServerDsn(u"s", kSqlServerDsnName, u"d", u"SALES", true, ODBC_CONFIG_DSN));
  EXPECT_EQ(g_requests.size(), 1u) << "the driver's setup refused the request";
  // An unknown request code fails without reaching ConfigDSNW; the count stays 1, as the later
  // check confirms.
  EXPECT_FALSE(RegisterSqlServerDsn(u"s", kSqlServerDsnName, u"d", u"SALES", true, 99));
  // With the driver key gone, the installer finds no setup library and calls nothing.
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kDriverKey);
  EXPECT_FALSE(RegisterSqlServerDsn(u"s", kSqlServerDsnName, u"d", u"SALES", true, ODBC_ADD_DSN))
      << "no such driver";
  EXPECT_EQ(g_requests.size(), 1u);
  EXPECT_FALSE(Listed());
}

TEST_F(SqlServerDsnTest, NulInsideAValueIsRefusedBeforeTheInstaller) {
  // The NUL would end the DATABASE pair early and make "DSN=Other" a separate attribute in the
  // list ConfigDSNW reads.
  const std::u16string database = std::u16string(u"SALES") + u'\0' + u"DSN=Other";
  EXPECT_FALSE(RegisterSqlServerDsn(u"s", kSqlServerDsnName, u"d", database, true, ODBC_ADD_DSN));
  // The value is refused before the installer is called, so ConfigDSNW records nothing.
  EXPECT_TRUE(g_requests.empty());
  EXPECT_FALSE(Listed());
}

}  // namespace
