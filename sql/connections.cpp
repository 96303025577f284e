/*
 * Opens ADO connections from paths, source texts and profiles, and keeps the process-wide shared
 * connection together with a record of which source and kind were opened. The named openers build
 * a connection text and open it in OpenKind. OpenByPath first checks the file and folder, then
 * picks an opener by the kind the text resolves to. OpenSourceConnection chooses between a DBKEY
 * profile, an ODBC text and a path. Successful opens update the three globals below, which
 * SetCurrentDatabase and OpenDatabase read back. A failure returns a null pointer, with a box only
 * where the code asks for one.
 */
#include "sql/connections.h"

#include "frame/boundary.h"
#include "frame/text.h"
#include "sql/ado.h"
#include "sql/connection_messages.h"
#include "sql/connection_settings.h"
#include "sql/connection_text.h"
#include "sql/core/connection_text_mask.h"
#include "sql/core/property_value.h"
#include "sql/core/source_text.h"
#include "sql/db_key_profiles.h"
#include "sql/file_system_paths.h"
#include "vietnamese/core/tcvn3_literal.h"

namespace tdl {
namespace {

constexpr auto kFileNotFound = Tcvn3Literal(u"Không tìm thấy tệp (file) ");
constexpr auto kPathNotFound = Tcvn3Literal(u"Không tìm thấy đường dẫn (Path) ");
constexpr auto kNotConnected = Tcvn3Literal(u"Không kết nối được với CSDL ");

// The shared connection is dropped without being closed or released when the library unloads:
// by then the provider may be gone.
IDispatch* g_shared = nullptr;
// The source text given to the last open that succeeded through OpenKind, or the text set by
// SetCurrentDatabase or OpenDatabase.
std::u16string g_currentDatabase;
// The kind of that source; CurrentDatabaseIsSqlServer tests it.
DatabaseKind g_currentKind = DatabaseKind::None;
// Also set by DBKEY and ODBC opens, which leave g_currentKind alone; SetCurrentDatabase copies it
// across.
DatabaseKind g_lastOpenedKind = DatabaseKind::None;

// An Empty Variant, which PasswordText takes as no password.
VARIANT NoPassword() {
  VARIANT v;
  VariantInit(&v);
  return v;
}

// Builds the text for `source`, requires `kind`, opens it with the options "not stated".
ComPtr<IDispatch> OpenKind(std::u16string_view source, const VARIANT& password, DatabaseKind kind, bool showMsg) {
  ComPtr<IDispatch> connection;
  const BuiltConnection built = BuildConnectionString(source, password, false);
  // A text that resolves to another kind, or to nothing, yields null with no message, whatever
  // showMsg says.
  if (built.Kind != kind || built.Text.empty()) return connection;
  // A false result from RunContained means the open threw, so a provider's refusal ends here
  // instead of reaching the caller.
  if (!RunContained([&] { connection = OpenConnectionText(built.Text, kAdOptionUnspecified); })) {
    connection.Reset();
    if (showMsg) ShowConnectionRefused();
    return connection;
  }
  // The globals change only after the open has succeeded.
  g_currentDatabase.assign(source);
  g_currentKind = g_lastOpenedKind = kind;
  return connection;
}

std::u16string LowerExtension(std::u16string_view path) {
  std::u16string extension(PathExtension(path));
  for (char16_t& c : extension) {
    // Only ASCII letters are lowered; every other character is kept as it is.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return extension;
}

struct GetConnDBRules {
  bool withPassword;  // GetConnDB; GetConnDB3 has none
  bool allFolders;    // GetConnDB checks every folder with a backslash, GetConnDB3 drive paths only
};

ComPtr<IDispatch> OpenByPath(std::u16string_view path, const VARIANT& password, bool showMsg, GetConnDBRules rules) {
  ComPtr<IDispatch> connection;
  const FileSystemPaths paths;
  const std::u16string source(path);
  std::u16string folder = source;
  const std::u16string extension = LowerExtension(source);
  // With an extension, or with no server name set, the path names a file, which must exist.
  // Without either, it may be a folder or a SQL Server database name, and the whole path is then
  // used as the folder.
  if (!extension.empty() || CurrentServerSettings().ServerName.empty()) {
    if (!paths.FileExists(source)) {
      // The not-found boxes in this function show even when showMsg is false.
      ShowErrorMessage(QuotedNameMessage(kFileNotFound, source), u"GetConnDB");
      return connection;
    }
    folder.assign(FolderPart(source));
  }
  // Example: for \\srv\share, GetConnDB finds a backslash and so requires the folder to exist.
  // GetConnDB3 checks only texts like C:\..., whose second and third characters are a colon and a
  // backslash, so it skips that share.
  const bool checkFolder = rules.allFolders ? folder.find(u'\\') != std::u16string::npos
                                            : folder.size() >= 3 && folder.compare(1, 2, u":\\") == 0;
  if (checkFolder && !paths.FolderExists(folder)) {
    ShowErrorMessage(QuotedNameMessage(kPathNotFound, folder), u"GetConnDB");
    return connection;
  }
  const VARIANT none = NoPassword();
  // GetConnDB3 builds and opens without the caller's password.
  const VARIANT& usedPassword = rules.withPassword ? password : none;
  const BuiltConnection built = BuildConnectionString(source, usedPassword, false);
  // Only GetConnDB reports an unresolvable text, and only when showMsg is set.
  if (built.Kind == DatabaseKind::None || built.Text.empty()) {
    if (showMsg && rules.withPassword) ShowErrorMessage(QuotedNameMessage(kNotConnected, source), u"GetConnDB");
    return connection;
  }
  // Exceptions from the chosen opener are swallowed; the State check below then rejects the null
  // result.
  RunContained([&] {
    switch (built.Kind) {
      case DatabaseKind::Excel:
        connection = GetConnXLS(source, showMsg);
        break;
      case DatabaseKind::Access:
        connection = GetConnMDB(source, usedPassword, showMsg);
        break;
      case DatabaseKind::Dbase:
        connection = GetConnDBF(folder, showMsg);
        break;
      default:
        // A text of no known kind: a folder without an extension opens as dBase. Anything else
        // opens as a SQL Server database named by the whole path, with the current server settings
        // and no box from that opener.
        if (extension.empty() && paths.FolderExists(folder)) {
          connection = GetConnDBF(folder, showMsg);
        } else {
          const ServerSettings server = CurrentServerSettings();
          connection = GetConnSQL(server.ServerName, source, server.ServerUserID, server.ServerPassword,
                                  server.ServerWinNT, false);
        }
        break;
    }
  });
  // Any nonzero State counts as connected here, while OpenDatabase requires exactly kAdStateOpen.
  if (connection.Get() != nullptr && AdoState(connection.Get()) != 0) return connection;
  connection.Reset();
  if (showMsg) ShowErrorMessage(QuotedNameMessage(kNotConnected, source), u"GetConnDB");
  return connection;
}

ComPtr<IDispatch> OpenDbKeyConnection(std::u16string_view key, bool forQueryTable) {
  ComPtr<IDispatch> connection;
  ADBKey profile;
  const DatabaseKind kind = CompanionDbKeyProfileReader().ReadDbKeyProfile(profile, key, forQueryTable);
  // An empty profile text returns null whatever kind was read, and a failed open below is also
  // silent.
  if (profile.ConnText.empty()) return connection;
  if (!RunContained([&] { connection = OpenConnectionText(profile.ConnText, kAdOptionUnspecified); })) {
    connection.Reset();
    return connection;
  }
  // Only the last-opened kind is recorded; g_currentDatabase and g_currentKind stay as they were.
  g_lastOpenedKind = kind;
  return connection;
}

}  // namespace

ComPtr<IDispatch> OpenConnectionText(std::u16string_view text, LONG options) {
  ComPtr<IDispatch> connection = CreateAdoObject(kAdoConnectionClass);
  // Calls Connection.Open with the text, an empty user, an empty password and the options. AdoCall
  // throws AutomationError when the provider refuses, and callers catch it through RunContained or
  // try.
  AdoCall(connection.Get(), u"Open", {BstrArg(text), BstrArg(u""), BstrArg(u""), LongArg(options)});
  return connection;
}

ComPtr<IDispatch> GetConnXLS(std::u16string_view fileName, bool showMsg) {
  const FileSystemPaths paths;
  // Unlike the other named openers, this one checks the file before building the text, and its box
  // shows even when showMsg is false.
  if (!paths.FileExists(fileName)) {
    ShowErrorMessage(QuotedNameMessage(kFileNotFound, fileName), u"_GetConnXLS");
    return {};
  }
  return OpenKind(fileName, NoPassword(), DatabaseKind::Excel, showMsg);
}

ComPtr<IDispatch> GetConnMDB(std::u16string_view fileName, const VARIANT& password, bool showMsg) {
  return OpenKind(fileName, password, DatabaseKind::Access, showMsg);
}

ComPtr<IDispatch> GetConnDBF(std::u16string_view folder, bool showMsg) {
  return OpenKind(folder, NoPassword(), DatabaseKind::Dbase, showMsg);
}

ComPtr<IDispatch> GetConnSQL(std::u16string_view server, std::u16string_view database, std::u16string_view userID,
                             std::u16string_view password, bool winNT, bool showMsg) {
  // The settings must be replaced first, because OpenKind builds the text from
  // CurrentServerSettings with the database name as the source. The change stays after this call,
  // even when the open fails.
  SetServerSettings(MakeServerSettings(server, userID, password, winNT));
  return OpenKind(database, NoPassword(), DatabaseKind::SqlServer, showMsg);
}

ComPtr<IDispatch> GetConnDB(std::u16string_view path, const VARIANT& password, bool showMsg) {
  return OpenByPath(path, password, showMsg, {true, true});
}

ComPtr<IDispatch> GetConnDB3(std::u16string_view path, bool showMsg) {
  return OpenByPath(path, NoPassword(), showMsg, {false, false});
}

ComPtr<IDispatch> OpenSourceConnection(std::u16string_view source, const VARIANT& password, bool forQueryTable) {
  // DBKEY is tried before ODBC, ODBC before FILE, and FILE before the bare source text.
  const std::u16string normalized = NormalizeSourceText(source);
  const std::u16string key = GetPropertyValue(normalized, u"DBKEY");
  if (!key.empty()) return OpenDbKeyConnection(key, forQueryTable);
  const std::u16string odbc = GetPropertyValue(normalized, u"ODBC");
  if (!odbc.empty()) {
    ComPtr<IDispatch> connection;
    try {
      // Options are 0 here, where OpenKind passes kAdOptionUnspecified.
      connection = OpenConnectionText(odbc, 0);
      g_lastOpenedKind = DatabaseKind::Odbc;
    } catch (const AutomationError& error) {
      connection.Reset();
      ShowErrorMessage(MaskConnectionPasswords(error.message), u"Connection Error");
    } catch (...) {
      connection.Reset();
    }
    return connection;
  }
  const std::u16string file = GetPropertyValue(normalized, u"FILE");
  if (!file.empty()) return GetConnDB(file, password, false);
  // With no key, the normalized text less its last character is opened as a path. On an empty
  // normalized text, size() - 1 wraps to the largest size_t, and substr then returns the whole,
  // empty text.
  return GetConnDB(std::u16string_view(normalized).substr(0, normalized.size() - 1), password, false);
}

IDispatch* SharedConnection() { return g_shared; }

void SetSharedConnection(ComPtr<IDispatch> connection) {
  // Takes ownership and releases the previous connection without closing it; OpenDatabase closes
  // it first.
  IDispatch* old = std::exchange(g_shared, connection.Detach());
  if (old != nullptr) old->Release();
}

const std::u16string& CurrentDatabase() { return g_currentDatabase; }

void SetCurrentDatabase(std::u16string_view source) {
  g_currentDatabase.assign(source);
  // The kind comes from g_lastOpenedKind, so it is the kind of whichever open succeeded most
  // recently, including DBKEY and ODBC opens.
  g_currentKind = g_lastOpenedKind;
}

bool CurrentDatabaseIsSqlServer() { return g_currentKind == DatabaseKind::SqlServer; }

bool OpenDatabase(std::u16string_view path, const VARIANT& password) {
  // Reuses the shared connection only when the exact same path text is already open; the
  // comparison is case-sensitive.
  if (path == g_currentDatabase && g_shared != nullptr && AdoState(g_shared) == kAdStateOpen) return true;
  ComPtr<IDispatch> connection = GetConnDB(path, password, false);
  if (connection.Get() == nullptr || AdoState(connection.Get()) != kAdStateOpen) return false;
  // The old shared connection is closed here, before SetSharedConnection releases it.
  if (g_shared != nullptr) CloseConnection(g_shared);
  // Holds the kind just recorded by OpenKind during the GetConnDB call above.
  const DatabaseKind kind = g_currentKind;
  SetSharedConnection(std::move(connection));
  // The caller's path replaces the source that OpenKind recorded, which for dBase is only the
  // folder part.
  g_currentDatabase.assign(path);
  g_currentKind = kind;
  return true;
}

}  // namespace tdl
