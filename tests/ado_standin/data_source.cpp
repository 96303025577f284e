/*
 * Turns a connection text into an OpenedSource: an SQLite database, together with the provider
 * name, error source and message prefix that later errors quote. OpenSource reads the attributes
 * and picks a branch by the Provider key. ODBC text goes through OpenOdbc, which may first fill in
 * attributes from a registry data source and then picks a branch by the driver name. Each branch
 * ends in OpenWorkbookOrAccess (one file), OpenTableFolder (an in-memory database with each table
 * file attached) or OpenSqlServer (a file under a folder registered with AddServer). Failures are
 * thrown as ProviderError in the provider's wording, and StatementError maps SQLite's messages on
 * later statements to that same wording.
 */
#include "tests/ado_standin/data_source.h"

#include <map>
#include <vector>

#include "tests/ado_standin/connection_attributes.h"
#include "tests/double/joined_text.h"
#include "tests/ado_standin/provider_error.h"
#include "tests/double/cell_reference.h"
#include "tests/double/sql_quoting.h"

namespace tdl::ado {
namespace {

struct Server {
  std::u16string folder, user, password;
};
// Named servers shared by every open in the process, keyed by upper-cased name so that lookups
// ignore ASCII case; AddServer fills it and ClearServers empties it.
std::map<std::u16string, Server>& Servers() {
  static std::map<std::u16string, Server> servers;
  return servers;
}

// A missing path gives false here and in FolderExists alike; the two differ only in the directory
// bit.
bool FileExists(const std::u16string& path) {
  const DWORD a = GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.c_str()));
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
bool FolderExists(const std::u16string& path) {
  const DWORD a = GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.c_str()));
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Any failure of the read gives the empty text, which callers treat as no value.
std::u16string RegistryText(HKEY root, const std::u16string& key, const std::u16string& name) {
  wchar_t buffer[1024];
  DWORD size = sizeof(buffer);
  DWORD type = 0;
  if (RegGetValueW(root, reinterpret_cast<LPCWSTR>(key.c_str()), reinterpret_cast<LPCWSTR>(name.c_str()),
                   RRF_RT_REG_SZ, &type, buffer, &size) != ERROR_SUCCESS) {
    return {};
  }
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

// Adds the attributes of data source `dsn` from the registry; false when there is none.
bool AddDataSource(ConnectionAttributes& attributes, const std::u16string& dsn) {
  const std::u16string key = office::Join(u"Software\\ODBC\\ODBC.INI\\", dsn);
  // The current-user key is tried before the machine key. The first one that opens supplies every
  // value, and the search stops there.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, reinterpret_cast<LPCWSTR>(key.c_str()), 0, KEY_READ, &opened) != ERROR_SUCCESS) continue;
    // Stops at the first index RegEnumValueW does not return, which is how the end of the values
    // shows.
    for (DWORD i = 0;; ++i) {
      wchar_t name[256];
      wchar_t data[1024];
      // The name size is counted in characters and the data size in bytes, as RegEnumValueW takes
      // them.
      DWORD name_size = 256, data_size = sizeof(data), type = 0;
      if (RegEnumValueW(opened, i, name, &name_size, nullptr, &type, reinterpret_cast<BYTE*>(data), &data_size) !=
          ERROR_SUCCESS) {
        break;
      }
      if (type != REG_SZ) continue;
      const std::u16string value_name(reinterpret_cast<const char16_t*>(name));
      // The registry's "Driver" is the driver's file; its name comes from "ODBC Data Sources".
      if (SameAscii(value_name, u"Driver")) continue;
      // AddMissing lets attributes written in the connection text win over the data source's, so a
      // DBQ in the text outranks the registry's DBQ.
      attributes.AddMissing(value_name, std::u16string(reinterpret_cast<const char16_t*>(data)));
    }
    RegCloseKey(opened);
    // The driver's name is read from the data-source list under the same root that held the data
    // source.
    const std::u16string driver = RegistryText(root, u"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", dsn);
    if (!driver.empty()) attributes.AddMissing(u"Driver", driver);
    return true;
  }
  return false;
}

constexpr char16_t kJetSource[] = u"Microsoft JET Database Engine";
constexpr char16_t kAceSource[] = u"Microsoft Office Access Database Engine";
constexpr char16_t kOdbcSource[] = u"Microsoft OLE DB Provider for ODBC Drivers";

[[noreturn]] void Fail(HRESULT code, std::u16string_view source, std::u16string message) {
  throw ProviderError{code, std::u16string(source), std::move(message)};
}

// Any SQLite failure on open becomes E_FAIL, with the caller's format message placed behind the
// source's prefix.
std::shared_ptr<Database> OpenFile(const std::u16string& path, const OpenedSource& how, std::u16string_view bad_format) {
  try {
    return Database::Open(path);
  } catch (const SqliteFailure&) {
    Fail(E_FAIL, how.error_source, how.error_prefix + std::u16string(bad_format));
  }
}

void CheckPassword(Database& database, const OpenedSource& how, std::u16string_view given) {
  // Only a database holding a password table is checked. An empty table, or a stored value that is
  // not text, means that no password is set.
  if (!database.HasTable(u"MSysDatabasePassword")) return;
  const ResultTable stored = database.Query(u"SELECT Password FROM MSysDatabasePassword");
  const VARIANT& value = stored.RowCount() > 0 ? stored.At(0, 0) : VARIANT{};
  const std::u16string expected = V_VT(&value) == VT_BSTR ? office::TextOf(V_BSTR(&value)) : u"";
  if (expected.empty() || expected == given) return;
  // ODBC sources, whose provider starts with MSDASQL, report E_FAIL, and the others report
  // kDbBadPassword.
  Fail(how.provider.starts_with(u"MSDASQL") ? E_FAIL : kDbBadPassword, how.error_source,
       how.error_prefix + u"Not a valid password.");
}

std::u16string QuotedName(std::u16string_view name) { return office::QuotedSql(name, u'"'); }

std::u16string TextIn(const VARIANT& v) { return V_VT(&v) == VT_BSTR ? office::TextOf(V_BSTR(&v)) : u""; }

// A workbook read without a header row: each sheet's column names become its first row of data,
// and its fields are named F1, F2, ..., through a temporary view that hides the table.
void ReadWithoutHeader(Database& database) {
  // For a table T with columns a and b, the view is SELECT 'a' AS "F1", 'b' AS "F2" UNION ALL
  // SELECT "a", "b" FROM main."T". SQLite resolves the temp schema before main, so unqualified
  // queries see the view in place of the table.
  const ResultTable tables = database.Query(u"SELECT name FROM main.sqlite_schema WHERE type = 'table'");
  for (size_t t = 0; t < tables.RowCount(); ++t) {
    const std::u16string table = TextIn(tables.At(t, 0));
    const ResultTable columns = database.Query(office::Join(u"PRAGMA main.table_info(", QuotedName(table), u")"));
    std::u16string header, data;
    for (size_t c = 0; c < columns.RowCount(); ++c) {
      const std::u16string field = office::Join(u"F", office::Decimal(static_cast<long>(c + 1)));
      const std::u16string name = TextIn(columns.At(c, 1));
      header += office::Join(c == 0 ? u"" : u", ", office::QuotedSql(name), u" AS ", QuotedName(field));
      data += office::Join(c == 0 ? u"" : u", ", QuotedName(name));
    }
    // A table with no columns gets no view.
    if (header.empty()) continue;
    database.Script(office::Join(u"CREATE TEMP VIEW ", QuotedName(table), u" AS SELECT ", header,
                                 u" UNION ALL SELECT ", data, u" FROM main.", QuotedName(table)));
  }
}

OpenedSource OpenWorkbookOrAccess(const std::u16string& path, bool workbook, const OpenedSource& how,
                                  std::u16string_view password, bool no_header) {
  OpenedSource opened = how;
  // A missing file fails before SQLite is asked. The ODBC database-file branch names the file
  // '(unknown)' instead of giving its path.
  if (!FileExists(path)) {
    Fail(E_FAIL, how.error_source,
         how.error_prefix + (how.provider.starts_with(u"MSDASQL") && !workbook
                                 ? u"Could not find file '(unknown)'."
                                 : office::Join(u"Could not find file '", path, u"'.")));
  }
  opened.database = OpenFile(path, opened,
                             workbook ? u"External table is not in the expected format."
                                      : office::Join(u"Unrecognized database format '", path, u"'."));
  // Only a database file is checked for a password, and only a workbook can be read without a
  // header row.
  if (!workbook) CheckPassword(*opened.database, opened, password);
  if (workbook && no_header) ReadWithoutHeader(*opened.database);
  return opened;
}

// The tables of a folder of table files: every "NAME<extension>" file is an SQLite database
// holding table NAME.
OpenedSource OpenTableFolder(std::u16string folder, std::u16string_view extension, const OpenedSource& how) {
  while (folder.size() > 3 && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
  if (!FolderExists(folder)) {
    Fail(E_FAIL, how.error_source, office::Join(how.error_prefix, u"'", folder,
                                               u"' is not a valid path.  Make sure that the path name is spelled "
                                               u"correctly and that you are connected to the server on which the "
                                               u"file resides."));
  }
  OpenedSource opened = how;
  opened.database = Database::Open(u":memory:", true);
  // base ends in exactly one backslash, ready for the search pattern and the attached paths.
  const std::u16string base = folder.back() == u'\\' ? folder : folder + u"\\";
  WIN32_FIND_DATAW found;
  const std::u16string pattern = office::Join(base, u"*", extension);
  HANDLE search = FindFirstFileW(reinterpret_cast<LPCWSTR>(pattern.c_str()), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::u16string file(reinterpret_cast<const char16_t*>(found.cFileName));
      const size_t n = extension.size();
      // The suffix is checked again without case, and a file named only by the extension, which
      // has no table name, is skipped.
      if (file.size() <= n || !SameAscii(std::u16string_view(file).substr(file.size() - n), extension)) continue;
      try {
        // Orders.dbf in C:\data is attached under the name Orders from C:\data\Orders.dbf.
        opened.database->Attach(file.substr(0, file.size() - n), base + file);
      } catch (const SqliteFailure&) {
        // The search handle is closed first, because Fail never returns.
        FindClose(search);
        Fail(E_FAIL, how.error_source, how.error_prefix + u"External table is not in the expected format.");
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  return opened;
}

OpenedSource OpenSqlServer(const ConnectionAttributes& a, std::u16string_view user, std::u16string_view password,
                           const OpenedSource& how) {
  // The server comes from Server, then Data Source, then Address; an empty name or "." becomes
  // (local) before the upper-cased lookup.
  std::u16string server = a.Value(u"Server");
  if (server.empty()) server = a.Value(u"Data Source");
  if (server.empty()) server = a.Value(u"Address");
  if (server.empty()) server = u"(local)";
  if (server == u".") server = u"(local)";
  const auto found = Servers().find(AsciiUpper(server));
  if (found == Servers().end()) {
    Fail(E_FAIL, how.error_source,
         how.error_prefix + u"[DBNETLIB]SQL Server does not exist or access denied.");
  }
  std::u16string database = a.Value(u"Database");
  if (database.empty()) database = a.Value(u"Initial Catalog");
  const bool trusted = SameAscii(a.Value(u"Trusted_Connection"), u"Yes") ||
                       SameAscii(a.Value(u"Integrated Security"), u"SSPI");
  // The login comes from UID, then User ID, then Open's user argument. A key that is present wins
  // even when its value is empty, and the password follows the same order.
  std::u16string login = a.Has(u"UID") ? a.Value(u"UID") : a.Has(u"User ID") ? a.Value(u"User ID") : std::u16string(user);
  const std::u16string secret =
      a.Has(u"PWD") ? a.Value(u"PWD") : a.Has(u"Password") ? a.Value(u"Password") : std::u16string(password);
  const Server& known = found->second;
  // Credentials are checked only without integrated login, with a login given and with a user
  // registered for the server. The user is compared without case and the password exactly, so a
  // server with user sa and password pw accepts UID=SA;PWD=pw.
  if (!trusted && !login.empty() && !known.user.empty() && (!SameAscii(login, known.user) || secret != known.password)) {
    Fail(E_FAIL, how.error_source, how.error_prefix + u"[SQL Server]Login failed for user '" + login + u"'.");
  }
  // Database MyDb on a server with folder F maps to F\MyDb.mdf; an empty name or a missing file
  // fails with the login message.
  const std::u16string file = known.folder + u"\\" + database + u".mdf";
  if (database.empty() || !FileExists(file)) {
    Fail(E_FAIL, how.error_source,
         how.error_prefix + u"[SQL Server]Cannot open database \"" + database +
             u"\" requested by the login. The login failed.");
  }
  OpenedSource opened = how;
  opened.dialect = Dialect::SqlServer;
  opened.database = OpenFile(file, opened, u"[SQL Server]The database is damaged.");
  return opened;
}

// The attributes are taken by value, so AddDataSource can fill them without touching the caller's
// copy.
OpenedSource OpenOdbc(ConnectionAttributes a, std::u16string_view user, std::u16string_view password) {
  OpenedSource how;
  how.provider = u"MSDASQL.1";
  how.error_source = kOdbcSource;
  const std::u16string dsn = a.Value(u"DSN");
  // A DSN is looked up only when the text names no Driver, and an unknown DSN fails.
  if (!dsn.empty() && !a.Has(u"Driver") && !AddDataSource(a, dsn)) {
    Fail(E_FAIL, kOdbcSource,
         u"[Microsoft][ODBC Driver Manager] Data source name not found and no default driver specified");
  }
  const std::u16string driver = a.Value(u"Driver");
  if (driver.empty()) {
    Fail(E_FAIL, kOdbcSource,
         u"[Microsoft][ODBC Driver Manager] Data source name not found and no default driver specified");
  }
  // The folder of table files comes from DBQ, else from DefaultDir; only the table-folder drivers
  // use it.
  const std::u16string folder_of_files = a.Has(u"DBQ") ? a.Value(u"DBQ") : a.Value(u"DefaultDir");
  // Driver names are matched by substring without case, and the checks run in this order, so the
  // first one that matches decides.
  if (ContainsAscii(driver, u"SQL Server")) {
    how.error_prefix = u"[Microsoft][ODBC SQL Server Driver]";
    return OpenSqlServer(a, user, password, how);
  }
  if (ContainsAscii(driver, u"Excel")) {
    how.error_prefix = u"[Microsoft][ODBC Excel Driver] ";
    // An ODBC workbook is always read with a header row and without a password.
    return OpenWorkbookOrAccess(a.Value(u"DBQ"), true, how, u"", false);
  }
  if (ContainsAscii(driver, u"Access")) {
    how.error_prefix = u"[Microsoft][ODBC Microsoft Access Driver] ";
    // A PWD in the text outranks Open's password argument.
    const std::u16string secret = a.Has(u"PWD") ? a.Value(u"PWD") : std::u16string(password);
    return OpenWorkbookOrAccess(a.Value(u"DBQ"), false, how, secret, false);
  }
  if (ContainsAscii(driver, u"dBase") || ContainsAscii(driver, u"FoxPro")) {
    how.error_prefix = u"[Microsoft][ODBC dBase Driver] ";
    return OpenTableFolder(folder_of_files, u".dbf", how);
  }
  if (ContainsAscii(driver, u"Paradox")) {
    how.error_prefix = u"[Microsoft][ODBC Paradox Driver] ";
    return OpenTableFolder(folder_of_files, u".db", how);
  }
  if (ContainsAscii(driver, u"MySQL")) {
    // A MySQL server is reached as a SQL Server of the same name is (AddServer).
    how.error_prefix = u"[MySQL][ODBC Driver]";
    return OpenSqlServer(a, user, password, how);
  }
  // A driver name that matches nothing gets the same error as a missing data source.
  Fail(E_FAIL, kOdbcSource,
       u"[Microsoft][ODBC Driver Manager] Data source name not found and no default driver specified");
}

}  // namespace

void AddServer(std::u16string_view name, std::u16string_view folder, std::u16string_view user,
               std::u16string_view password) {
  // A second AddServer under the same name, in any letter case, replaces the first.
  Servers()[AsciiUpper(name)] = Server{std::u16string(folder), std::u16string(user), std::u16string(password)};
}

void ClearServers() { Servers().clear(); }

OpenedSource OpenSource(std::u16string_view text, std::u16string_view user, std::u16string_view password) {
  const ConnectionAttributes a(text);
  const std::u16string provider = a.Value(u"Provider");
  // An empty Provider means ODBC, as does any provider containing MSDASQL.
  if (provider.empty() || ContainsAscii(provider, u"MSDASQL")) return OpenOdbc(a, user, password);
  const bool jet = ContainsAscii(provider, u"Microsoft.Jet.OLEDB");
  const bool ace = ContainsAscii(provider, u"Microsoft.ACE.OLEDB");
  if (jet || ace) {
    OpenedSource how;
    how.provider = jet ? u"Microsoft.Jet.OLEDB.4.0" : u"Microsoft.ACE.OLEDB.12.0";
    how.error_source = jet ? kJetSource : kAceSource;
    // Extended Properties is parsed as a connection text of its own. The workbook keyword anywhere
    // in it selects the workbook path, and HDR=NO in any case drops the header row.
    const std::u16string properties = a.Value(u"Extended Properties");
    const bool workbook = ContainsAscii(properties, u"Excel");
    const ConnectionAttributes extended(properties);
    // The database-password key in the text outranks Open's password argument.
    const std::u16string secret =
        a.Has(u"Jet OLEDB:Database Password") ? a.Value(u"Jet OLEDB:Database Password") : std::u16string(password);
    return OpenWorkbookOrAccess(a.Value(u"Data Source"), workbook, how, secret,
                                SameAscii(extended.Value(u"HDR"), u"NO"));
  }
  if (ContainsAscii(provider, u"SQLOLEDB") || ContainsAscii(provider, u"SQLNCLI")) {
    OpenedSource how;
    how.provider = u"SQLOLEDB.1";
    how.error_source = u"Microsoft OLE DB Provider for SQL Server";
    return OpenSqlServer(a, user, password, how);
  }
  // An unknown provider reports ADODB.Connection as the source, since no provider was chosen.
  throw ProviderError{kAdoProviderNotFound, u"ADODB.Connection",
                      u"Provider cannot be found. It may not be properly installed."};
}

ProviderError StatementError(const OpenedSource& source, const SqliteFailure& failure) {
  const std::u16string& m = failure.message;
  // The table name is whatever follows the 15-character prefix "no such table: ".
  if (m.starts_with(u"no such table: ")) {
    const std::u16string name = m.substr(15);
    // The Jet-worded message goes only to the Jet dialect with an OLE DB provider, whose name
    // starts with "Microsoft."; the other sources report an invalid object name.
    if (source.dialect == Dialect::Jet && source.provider.starts_with(u"Microsoft.")) {
      return {kDbNoTable, source.error_source,
              office::Join(u"The Microsoft Jet database engine could not find the object '", name,
                           u"'.  Make sure the object exists and that you spell its name and the path name "
                           u"correctly.")};
    }
    return {E_FAIL, source.error_source, source.error_prefix + u"Invalid object name '" + name + u"'."};
  }
  if (m.starts_with(u"no such column: ")) {
    // Under the Jet dialect an unknown column is reported as a missing parameter; elsewhere the
    // column name after the 16-character prefix is quoted.
    if (source.dialect == Dialect::Jet) {
      return {kDbParamNotOptional, source.error_source,
              source.error_prefix + u"No value given for one or more required parameters."};
    }
    return {E_FAIL, source.error_source, source.error_prefix + u"Invalid column name '" + m.substr(16) + u"'."};
  }
  // Every other SQLite failure counts as a syntax error, with SQLite's own message appended.
  return {kDbErrorsInCommand, source.error_source, source.error_prefix + u"Syntax error in query. " + m};
}

}  // namespace tdl::ado
