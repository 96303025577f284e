/*
 * Builds provider connection texts from a source text. BuildConnectionString classifies the text,
 * sends DBKEY profiles to the environment's reader, passes ODBC texts through, and hands paths to
 * BuildFromPath. BuildFromPath checks existence through PathProbe, maps the extension to a
 * FileFormat and assembles the text with quoted values. FinishDbKeyProfile completes a profile
 * that has been read by calling back into BuildConnectionString with Profiles cleared, so a
 * profile never leads to another lookup.
 */
#include "sql/core/connection_string.h"

#include "sql/core/connection_values.h"
#include "sql/core/source_text.h"

namespace tdl {

namespace {

// The prefix an Excel query table needs on OLE DB texts; kind-8 profile texts also get it for a
// query table.
constexpr std::u16string_view kQueryTableOleDb = u"OLEDB;";

std::u16string Join(std::initializer_list<std::u16string_view> pieces) {
  std::u16string text;
  for (std::u16string_view piece : pieces) text.append(piece);
  return text;
}

// Only texts wrapped by this call get the prefix; the ODBC Access and dBase texts never pass
// through it, so they stay unprefixed even for a query table.
std::u16string ForQueryTable(bool forQueryTable, std::u16string text) {
  return forQueryTable ? std::u16string(kQueryTableOleDb) + text : text;
}

// There are four forms: Windows authentication or user and password, each as a query-table DSN
// text or a driver text. The query-table forms name the fixed DSN and carry no server name.
std::u16string SqlServerText(std::u16string_view database, bool forQueryTable, const ServerSettings& server) {
  if (server.ServerWinNT) {
    if (forQueryTable) return Join({u"ODBC;DSN=ODBCSQLSERVER;DATABASE=", OdbcValue(database), u";Trusted_Connection=Yes"});
    return Join({u"Driver={SQL Server};Server=", OdbcValue(server.ServerName), u";Database=", OdbcValue(database)});
  }
  if (forQueryTable) {
    return Join({u"ODBC;DSN=ODBCSQLSERVER;DATABASE=", OdbcValue(database), u";Trusted_Connection=No;UID=",
                 OdbcValue(server.ServerUserID), u";PWD=", OdbcValue(server.ServerPassword)});
  }
  return Join({u"Driver={SQL Server};Server=", OdbcValue(server.ServerName), u";Uid=", OdbcValue(server.ServerUserID), u";Pwd=",
               OdbcValue(server.ServerPassword), u";Database=", OdbcValue(database)});
}

BuiltConnection BuildFromPath(std::u16string_view path, std::u16string_view password, bool forQueryTable,
                              const ConnectionEnvironment& environment) {
  // Decides whether the first worksheet row is read as column names.
  const std::u16string_view header = environment.ExcelNoHeader ? u"HDR=NO;" : u"HDR=YES;";
  const std::u16string_view extension = PathExtension(path);
  std::u16string_view folder = path;
  // A path with an extension names a file, so it must exist, and from here on its folder part is
  // what gets checked.
  if (!extension.empty()) {
    if (!environment.Paths.FileExists(path)) return {};
    folder = FolderPart(path);
  }
  // Only paths holding a backslash get the folder check, so a bare name such as SALES is not
  // probed as a folder and can still become a SQL Server database.
  if (folder.find(u'\\') != std::u16string_view::npos && !environment.Paths.FolderExists(folder)) return {};

  FileFormat format = FileFormatOfExtension(extension);
  // An extensionless path that contains a backslash already passed the folder check above, so it
  // always ends up as dBase rather than SQL Server.
  if (format == FileFormat::NoExtension && environment.Paths.FolderExists(folder)) format = FileFormat::Dbase;

  switch (format) {
    case FileFormat::ExcelJet:
      return {DatabaseKind::Excel,
              ForQueryTable(forQueryTable, Join({u"provider=microsoft.jet.oledb.4.0; data source=", OleDbValue(path),
                                                 u";Extended Properties=\"Excel 8.0;", header, u"\""}))};
    case FileFormat::ExcelAce:
      return {DatabaseKind::Excel,
              ForQueryTable(forQueryTable, Join({u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=", OleDbValue(path),
                                                 u";Extended Properties=\"Excel 12.0;", header, u"\""}))};
    // Without a password the text sets Persist Security Info=False; with one it carries the
    // password pair instead.
    case FileFormat::Access2007:
      return {DatabaseKind::Access,
              ForQueryTable(forQueryTable,
                            password.empty()
                                ? Join({u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=", OleDbValue(path),
                                        u";Persist Security Info=False;"})
                                : Join({u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=", OleDbValue(path),
                                        u";Jet OLEDB:Database Password=", OleDbValue(password), u";"}))};
    case FileFormat::Access:
      // Jet is used only when a password is given; without one the ODBC driver text is used, and
      // because it starts with "ODBC;" it never gets the OLEDB prefix.
      if (!password.empty()) {
        return {DatabaseKind::Access,
                ForQueryTable(forQueryTable, Join({u"provider=microsoft.jet.oledb.4.0; data source=", OleDbValue(path),
                                                   u";Jet OLEDB:Database Password=", OleDbValue(password)}))};
      }
      return {DatabaseKind::Access,
              Join({u"ODBC;DBQ=", OdbcValue(path), u";DefaultDir=", OdbcValue(folder),
                    u";Driver={Microsoft Access Driver (*.mdb)};DriverId=25;",
                    u"FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;"})};
    // DBQ and DefaultDir both name the folder, so a .dbf path connects to every table in its
    // folder.
    case FileFormat::Dbase:
      return {DatabaseKind::Dbase,
              Join({u"ODBC;DBQ=", OdbcValue(folder), u";DefaultDir=", OdbcValue(folder),
                    u";Driver={Microsoft dBase Driver (*.dbf)};DriverId=533;Exclusive=No;MaxBufferSize=2048;"
                    u"PageTimeout=5;"})};
    case FileFormat::NoExtension:
      // The whole path is used as the database name on the configured server.
      return {DatabaseKind::SqlServer, SqlServerText(path, forQueryTable, environment.Server)};
    // An extension missing from the table leaves the switch and gives None with an empty text.
    case FileFormat::Unlisted:
      break;
  }
  return {};
}

}  // namespace

// A DBKEY source with no reader gives None, which is how FinishDbKeyProfile stops profiles from
// naming other profiles.
BuiltConnection BuildConnectionString(std::u16string_view source, std::u16string_view password,
                                      bool forQueryTable, const ConnectionEnvironment& environment) {
  const ClassifiedSource classified = ClassifySourceText(source);
  switch (classified.Form) {
    case SourceForm::DbKeyProfile: {
      if (environment.Profiles == nullptr) return {};
      ADBKey profile;
      // The reader fills profile.ConnText, and that text is returned with whatever kind the reader
      // gives, even None.
      const DatabaseKind kind = environment.Profiles->ReadDbKeyProfile(profile, classified.Value, forQueryTable);
      return {kind, std::move(profile.ConnText)};
    }
    case SourceForm::OdbcText:
      // ODBC texts skip every existence check and all quoting.
      return {DatabaseKind::Odbc, classified.Value};
    case SourceForm::Path:
      break;
  }
  return BuildFromPath(classified.Value, password, forQueryTable, environment);
}

DatabaseKind FinishDbKeyProfile(ADBKey& profile, bool forQueryTable, const ConnectionEnvironment& environment) {
  // The same settings with Profiles null, so a profile whose Database text is itself a DBKEY
  // source yields None instead of another lookup.
  const ConnectionEnvironment withoutProfiles{environment.Server, environment.ExcelNoHeader, environment.Paths,
                                              nullptr};
  // The stored int32 is cast to the enum; values outside the listed kinds reach default and are
  // returned as cast.
  switch (static_cast<DatabaseKind>(profile.Kind)) {
    case DatabaseKind::Excel:
    case DatabaseKind::Access:
    case DatabaseKind::Dbase:
    case DatabaseKind::SqlServer: {
      // The builder's kind can differ from the stored one: a stored kind 1 whose Database text
      // ends in .MDB comes back as Access.
      BuiltConnection built = BuildConnectionString(profile.ConnText, profile.PassDB, forQueryTable, withoutProfiles);
      profile.ConnText = std::move(built.Text);
      return built.Kind;
    }
    case DatabaseKind::Odbc:
      // The prefix is added only for a query table, in front of the text as read.
      if (forQueryTable) profile.ConnText.insert(0, kQueryTableOleDb);
      break;
    case DatabaseKind::VisualFoxPro:
    case DatabaseKind::Paradox:
      // Tag is quoted as an ODBC value, but the stored ConnText is appended exactly as read.
      profile.ConnText = Join({u"ODBC;DBQ=", OdbcValue(profile.Tag), u";DefaultDir=", OdbcValue(profile.Tag), u";", profile.ConnText});
      break;
    default:
      break;
  }
  return static_cast<DatabaseKind>(profile.Kind);
}

}  // namespace tdl
