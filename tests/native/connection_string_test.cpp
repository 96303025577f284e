/*
 * Checks two functions that produce a DatabaseKind and its connection text. BuildConnectionString
 * works from a caller's source text and password. FinishDbKeyProfile works from a profile row. The
 * builder upper-cases the source before asking its PathProbe whether a file or folder exists, so
 * FakePaths holds upper-cased paths only. A ConnectionEnvironment bundles the server settings, the
 * no-header flag, the path probe and an optional profile reader. A DBKEY= source goes to that
 * reader, and its answer becomes the result. The query-table flag selects the second text shape:
 * mostly the same text behind OLEDB;, or an ODBC DSN for SQL Server.
 */
#include "sql/core/connection_string.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tdl {
namespace {

// Files and folders as the upper-cased builder asks for them.
class FakePaths : public PathProbe {
 public:
  // Exact string match, so a path differing in case or slash direction counts as missing;
  // forward-slash paths have their own entries.
  bool FileExists(std::u16string_view path) const override { return files.count(std::u16string(path)) > 0; }
  bool FolderExists(std::u16string_view path) const override {
    return folders.count(std::u16string(path)) > 0;
  }
  std::set<std::u16string> files{u"C:\\DATA\\BOOK1.XLS", u"C:\\DATA\\BOOK1.XLSX", u"C:\\DATA\\A.XLA",
                                 u"C:\\DATA\\DB.MDB",     u"C:\\DATA\\NEW.ACCDB", u"C:\\DATA\\T.DBF",
                                 u"C:\\DATA\\NOTES.TXT",  u"C:/DATA/BOOK1.XLS"};
  std::set<std::u16string> folders{u"C:\\DATA\\", u"C:\\DATA", u"C:\\DBF", u"LOCALDBF", u"C:/DATA/"};
};

struct ProfileRequest {
  std::u16string key;
  bool forQueryTable;
};

// Records each key and query-table flag it is asked for and answers MySql with text made from the
// key. A test can then see both that the reader was used and what it received.
class RecordingProfiles : public DbKeyProfileReader {
 public:
  DatabaseKind ReadDbKeyProfile(ADBKey& profile, std::u16string_view key, bool forQueryTable) override {
    requests.push_back({std::u16string(key), forQueryTable});
    profile.ConnText = u"text of " + std::u16string(key);
    return DatabaseKind::MySql;
  }
  std::vector<ProfileRequest> requests;
};

class ConnectionStringTest : public ::testing::Test {
 protected:
  // Builds with the fixture's current settings, so tests change server, noHeader or paths before
  // calling.
  BuiltConnection Build(std::u16string_view source, std::u16string_view password = u"", bool forQueryTable = false) {
    const ConnectionEnvironment environment{server, noHeader, paths, &profiles};
    return BuildConnectionString(source, password, forQueryTable, environment);
  }
  // A named instance, a SQL login and a password holding a semicolon; the last argument false
  // means no Windows authentication, so the login appears in the text.
  void UseSqlLogin() { server = MakeServerSettings(u"Srv\\Inst", u"sa", u"p;w", false); }

  ServerSettings server;
  bool noHeader = false;
  FakePaths paths;
  RecordingProfiles profiles;
};

struct BuildCase {
  const char* label;
  std::u16string source;
  std::u16string password;
  bool forQueryTable;
  DatabaseKind kind;
  std::u16string text;
};

// GoogleTest prints a parameter through this overload, so a failure names its case by label
// instead of dumping bytes.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.label; }

class BuildWithDefaultsTest : public ConnectionStringTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(BuildWithDefaultsTest, GivesKindAndText) {
  const BuildCase& c = GetParam();
  const BuiltConnection built = Build(c.source, c.password, c.forQueryTable);
  EXPECT_EQ(built.Kind, c.kind);
  EXPECT_EQ(built.Text, c.text);
}

// Each expected path is upper-cased, because the builder upper-cases the source before using it.
const std::u16string kJetBook1 =
    u"provider=microsoft.jet.oledb.4.0; data source=C:\\DATA\\BOOK1.XLS;Extended Properties=\"Excel 8.0;HDR=YES;\"";
const std::u16string kAceBook1 =
    u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\DATA\\BOOK1.XLSX;Extended Properties=\"Excel 12.0;HDR=YES;\"";
// An Access file without a password opens through the ODBC driver, with the same text whether or
// not the query-table flag is set.
const std::u16string kMdbOdbc =
    u"ODBC;DBQ=C:\\DATA\\DB.MDB;DefaultDir=C:\\DATA\\;Driver={Microsoft Access Driver (*.mdb)};DriverId=25;"
    u"FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;";
const std::u16string kDbaseData =
    u"ODBC;DBQ=C:\\DATA\\;DefaultDir=C:\\DATA\\;Driver={Microsoft dBase Driver (*.dbf)};DriverId=533;"
    u"Exclusive=No;MaxBufferSize=2048;PageTimeout=5;";

// A source that is neither a path nor a prefixed pair is taken as a SQL Server database name,
// upper-cased; even an empty source takes this route. A workbook ignores the password. An .xla, a
// missing file or folder, or a backslash name with no such folder gives None with empty text.
INSTANTIATE_TEST_SUITE_P(
    Sources, BuildWithDefaultsTest,
    ::testing::Values(
        BuildCase{"database_name", u"Sales", u"", false, DatabaseKind::SqlServer,
                  u"Driver={SQL Server};Server=(Local);Database=SALES"},
        BuildCase{"database_name_query_table", u"Sales", u"", true, DatabaseKind::SqlServer,
                  u"ODBC;DSN=ODBCSQLSERVER;DATABASE=SALES;Trusted_Connection=Yes"},
        BuildCase{"trailing_semicolon_ignored", u"Sales;", u"", false, DatabaseKind::SqlServer,
                  u"Driver={SQL Server};Server=(Local);Database=SALES"},
        BuildCase{"workbook_jet", u"C:\\Data\\Book1.xls", u"", false, DatabaseKind::Excel, kJetBook1},
        BuildCase{"workbook_jet_query_table", u"C:\\Data\\Book1.xls", u"", true, DatabaseKind::Excel,
                  u"OLEDB;" + kJetBook1},
        BuildCase{"workbook_file_pair", u"FILE=C:\\Data\\Book1.xls", u"", false, DatabaseKind::Excel, kJetBook1},
        BuildCase{"workbook_file_pair_with_semicolon", u"file=C:\\Data\\Book1.xls;", u"pw", false,
                  DatabaseKind::Excel, kJetBook1},
        BuildCase{"workbook_ace", u"C:\\Data\\Book1.xlsx", u"", false, DatabaseKind::Excel, kAceBook1},
        BuildCase{"workbook_ace_query_table", u"C:\\Data\\Book1.xlsx", u"", true, DatabaseKind::Excel,
                  u"OLEDB;" + kAceBook1},
        BuildCase{"add_in_is_unlisted", u"C:\\Data\\a.xla", u"", false, DatabaseKind::None, u""},
        BuildCase{"other_extension", u"C:\\Data\\notes.txt", u"", false, DatabaseKind::None, u""},
        BuildCase{"missing_file", u"C:\\Data\\nofile.xls", u"", false, DatabaseKind::None, u""},
        BuildCase{"missing_folder", u"C:\\NoSuch\\", u"", false, DatabaseKind::None, u""},
        BuildCase{"name_with_backslash_and_no_folder", u"Srv\\Sales", u"", false, DatabaseKind::None, u""},
        BuildCase{"access_without_password", u"C:\\Data\\db.mdb", u"", false, DatabaseKind::Access, kMdbOdbc},
        BuildCase{"access_without_password_query_table", u"C:\\Data\\db.mdb", u"", true, DatabaseKind::Access,
                  kMdbOdbc},
        BuildCase{"access_with_password", u"C:\\Data\\db.mdb", u"Secret", false, DatabaseKind::Access,
                  u"provider=microsoft.jet.oledb.4.0; data source=C:\\DATA\\DB.MDB;Jet OLEDB:Database "
                  u"Password=Secret"},
        BuildCase{"access_with_password_query_table", u"C:\\Data\\db.mdb", u"Secret", true, DatabaseKind::Access,
                  u"OLEDB;provider=microsoft.jet.oledb.4.0; data source=C:\\DATA\\DB.MDB;Jet OLEDB:Database "
                  u"Password=Secret"},
        BuildCase{"access_2007_without_password", u"C:\\Data\\New.accdb", u"", false, DatabaseKind::Access,
                  u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\DATA\\NEW.ACCDB;Persist Security Info=False;"},
        BuildCase{"access_2007_with_password_query_table", u"C:\\Data\\New.accdb", u"pw", true,
                  DatabaseKind::Access,
                  u"OLEDB;Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\DATA\\NEW.ACCDB;Jet OLEDB:Database "
                  u"Password=pw;"},
        BuildCase{"dbase_folder", u"C:\\Data\\", u"", false, DatabaseKind::Dbase, kDbaseData},
        BuildCase{"dbase_folder_query_table", u"C:\\Data\\", u"", true, DatabaseKind::Dbase, kDbaseData},
        BuildCase{"dbase_file", u"C:\\Data\\t.dbf", u"", false, DatabaseKind::Dbase, kDbaseData},
        BuildCase{"dbase_folder_without_closing_backslash", u"C:\\Dbf", u"", false, DatabaseKind::Dbase,
                  u"ODBC;DBQ=C:\\DBF;DefaultDir=C:\\DBF;Driver={Microsoft dBase Driver (*.dbf)};DriverId=533;"
                  u"Exclusive=No;MaxBufferSize=2048;PageTimeout=5;"},
        BuildCase{"relative_folder_is_dbase", u"LocalDbf", u"", false, DatabaseKind::Dbase,
                  u"ODBC;DBQ=LOCALDBF;DefaultDir=LOCALDBF;Driver={Microsoft dBase Driver (*.dbf)};DriverId=533;"
                  u"Exclusive=No;MaxBufferSize=2048;PageTimeout=5;"},
        BuildCase{"forward_slashes", u"C:/Data/Book1.xls", u"", false, DatabaseKind::Excel,
                  u"provider=microsoft.jet.oledb.4.0; data source=C:/DATA/BOOK1.XLS;Extended Properties=\"Excel "
                  u"8.0;HDR=YES;\""},
        BuildCase{"odbc_text", u"ODBC=DSN=Acc;UID=x", u"", false, DatabaseKind::Odbc, u"DSN=Acc;UID=x"},
        BuildCase{"odbc_text_query_table", u"ODBC=DSN=Acc;UID=x", u"", true, DatabaseKind::Odbc,
                  u"DSN=Acc;UID=x"},
        BuildCase{"empty_source", u"", u"", false, DatabaseKind::SqlServer,
                  u"Driver={SQL Server};Server=(Local);Database="}));

// noHeader turns HDR=YES into HDR=NO in both the Jet and the ACE workbook forms.
TEST_F(ConnectionStringTest, HeaderFlagGivesHdrNo) {
  noHeader = true;
  EXPECT_EQ(Build(u"C:\\Data\\Book1.xls").Text,
            u"provider=microsoft.jet.oledb.4.0; data source=C:\\DATA\\BOOK1.XLS;Extended Properties=\"Excel "
            u"8.0;HDR=NO;\"");
  EXPECT_EQ(Build(u"C:\\Data\\Book1.xlsx", u"", true).Text,
            u"OLEDB;Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\DATA\\BOOK1.XLSX;Extended Properties=\"Excel "
            u"12.0;HDR=NO;\"");
}

TEST_F(ConnectionStringTest, SqlServerLoginInBothSettings) {
  // With a SQL login the first form carries Uid and Pwd, while the query-table form switches
  // Trusted_Connection to No and appends UID and PWD.
  UseSqlLogin();
  // A password holding ";" is braced, so that its second half cannot pass for an attribute.
  EXPECT_EQ(Build(u"Sales").Text, u"Driver={SQL Server};Server=Srv\\Inst;Uid=sa;Pwd={p;w};Database=SALES");
  EXPECT_EQ(Build(u"Sales", u"", true).Text,
            u"ODBC;DSN=ODBCSQLSERVER;DATABASE=SALES;Trusted_Connection=No;UID=sa;PWD={p;w}");
}

// Values from settings and callers that hold ";", braces or quotes are quoted the way each text's
// grammar reads them; plain values are not touched (the cases above).
TEST_F(ConnectionStringTest, ValuesThatWouldAddAttributesAreQuoted) {
  // Inside braces a closing brace is doubled: u}x becomes {u}}x}, and a}};b becomes {a}}}};b}.
  server = MakeServerSettings(u"srv;Database=master", u"u}x", u"a}};b", false);
  EXPECT_EQ(Build(u"Sales").Text,
            u"Driver={SQL Server};Server={srv;Database=master};Uid={u}}x};Pwd={a}}}};b};Database=SALES");
  // A Jet password holding a semicolon is wrapped in double quotes.
  EXPECT_EQ(Build(u"c:\\data\\db.mdb", u"x;Data Source=evil").Text,
            u"provider=microsoft.jet.oledb.4.0; data source=C:\\DATA\\DB.MDB;Jet OLEDB:Database "
            u"Password=\"x;Data Source=evil\"");
  // Inner double quotes are doubled inside the quoted ACE password; the single quote needs no
  // escape.
  EXPECT_EQ(Build(u"c:\\data\\new.accdb", u"it's \"q\"").Text,
            u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\DATA\\NEW.ACCDB;Jet OLEDB:Database "
            u"Password=\"it's \"\"q\"\"\";");
  paths.files.insert(u"C:\\A;B\\BOOK.XLS");
  paths.folders.insert(u"C:\\A;B\\");
  // The file looked up is only C:\A, which the fake does not hold.
  EXPECT_EQ(Build(u"FILE=C:\\A;B\\BOOK.XLS;").Kind, DatabaseKind::None);  // the pair ends at the first ";"
  // A bare path may hold a semicolon; the Jet data source then gets double quotes.
  EXPECT_EQ(Build(u"C:\\A;B\\BOOK.XLS").Text,
            u"provider=microsoft.jet.oledb.4.0; data source=\"C:\\A;B\\BOOK.XLS\";Extended Properties=\"Excel "
            u"8.0;HDR=YES;\"");
  paths.files.insert(u"C:\\A;B\\DB.MDB");
  // The ODBC form for Access braces DBQ and DefaultDir instead of quoting them.
  EXPECT_EQ(Build(u"C:\\A;B\\DB.MDB").Text,
            u"ODBC;DBQ={C:\\A;B\\DB.MDB};DefaultDir={C:\\A;B\\};Driver={Microsoft Access Driver (*.mdb)};"
            u"DriverId=25;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;");
}

TEST_F(ConnectionStringTest, ServerSettingsAfterSetServer) {
  // An empty server name is stored as (local) in lower case, unlike the (Local) of
  // default-constructed settings, which also use Windows authentication.
  server = MakeServerSettings(u"", u"u", u"", true);
  EXPECT_EQ(server.ServerName, u"(local)");
  EXPECT_EQ(Build(u"Sales").Text, u"Driver={SQL Server};Server=(local);Database=SALES");
  EXPECT_EQ(ServerSettings{}.ServerName, u"(Local)");
  EXPECT_TRUE(ServerSettings{}.ServerWinNT);
}

TEST_F(ConnectionStringTest, DbKeyGoesToTheProfileReader) {
  // A leading space and the prefix's case do not matter. The key reaches the reader upper-cased,
  // and the FILE pair after it is ignored.
  const BuiltConnection built = Build(u" dbkey=Sales;FILE=C:\\Data\\Book1.xls", u"", true);
  EXPECT_EQ(built.Kind, DatabaseKind::MySql);
  EXPECT_EQ(built.Text, u"text of SALES");
  ASSERT_EQ(profiles.requests.size(), 1u);
  EXPECT_EQ(profiles.requests[0].key, u"SALES");
  EXPECT_TRUE(profiles.requests[0].forQueryTable);
}

TEST_F(ConnectionStringTest, DbKeyWithoutReaderGivesNone) {
  // Without a reader a DBKEY source gives None and empty text; the builder does not fall back to
  // the rest of the source.
  const ConnectionEnvironment environment{server, noHeader, paths, nullptr};
  const BuiltConnection built = BuildConnectionString(u"DBKEY=Sales;", u"", false, environment);
  EXPECT_EQ(built.Kind, DatabaseKind::None);
  EXPECT_EQ(built.Text, u"");
}

TEST_F(ConnectionStringTest, PasswordKeepsItsCaseAndPathIsUpperCased) {
  // Only the path is upper-cased; the password passes through as given.
  EXPECT_EQ(Build(u"c:\\data\\db.mdb", u"MiXeD").Text,
            u"provider=microsoft.jet.oledb.4.0; data source=C:\\DATA\\DB.MDB;Jet OLEDB:Database Password=MiXeD");
}

// The last step of a profile lookup, on rows as the companion database would give them.
struct FinishCase {
  const char* label;
  // The row's numeric kind, mapped by the cases below: 1 workbook, 2 Access, 3 dBase, 4 Visual
  // FoxPro, 5 SQL Server, 6 MySQL, 8 ODBC, 9 Paradox, 0 none.
  std::int32_t kind;
  // A path or database name for the kinds that are built; a driver text for FoxPro and Paradox;
  // text passed through for ODBC and MySQL.
  std::u16string database;
  std::u16string passDB;
  // The folder a FoxPro or Paradox row uses for both DBQ and DefaultDir.
  std::u16string tag;
  bool forQueryTable;
  DatabaseKind result;
  // The row's ConnText after the call, which FinishDbKeyProfile overwrites in place.
  std::u16string text;
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.label; }

class FinishDbKeyProfileTest : public ConnectionStringTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishDbKeyProfileTest, BuildsOrWrapsTheRowsText) {
  const FinishCase& c = GetParam();
  ADBKey profile;
  profile.Kind = c.kind;
  profile.ConnText = c.database;
  profile.PassDB = c.passDB;
  profile.Tag = c.tag;
  const ConnectionEnvironment environment{server, noHeader, paths, &profiles};
  // The kind is returned, while the text is written back into the row.
  EXPECT_EQ(FinishDbKeyProfile(profile, c.forQueryTable, environment), c.result);
  EXPECT_EQ(profile.ConnText, c.text);
  EXPECT_TRUE(profiles.requests.empty()) << "a profile never leads to another profile";
}

// An ODBC row gains OLEDB; in the query-table form, unlike an ODBC= source given to the builder. A
// password holding a double quote is wrapped in single quotes instead. A row naming another
// profile gives None, and kind 0 keeps its text.
INSTANTIATE_TEST_SUITE_P(
    Rows, FinishDbKeyProfileTest,
    ::testing::Values(
        FinishCase{"workbook", 1, u"C:\\Data\\Book1.xls", u"", u"", false, DatabaseKind::Excel, kJetBook1},
        FinishCase{"access_with_pass_db", 2, u"C:\\Data\\db.mdb", u"pw", u"", false, DatabaseKind::Access,
                   u"provider=microsoft.jet.oledb.4.0; data source=C:\\DATA\\DB.MDB;Jet OLEDB:Database Password=pw"},
        FinishCase{"dbase", 3, u"C:\\Data\\", u"", u"", true, DatabaseKind::Dbase, kDbaseData},
        FinishCase{"sql_server", 5, u"Sales", u"", u"", true, DatabaseKind::SqlServer,
                   u"ODBC;DSN=ODBCSQLSERVER;DATABASE=SALES;Trusted_Connection=Yes"},
        FinishCase{"missing_file_gives_none", 1, u"C:\\Data\\gone.xls", u"", u"", false, DatabaseKind::None, u""},
        FinishCase{"profile_naming_a_profile", 2, u"DBKEY=Other;", u"", u"", false, DatabaseKind::None, u""},
        FinishCase{"odbc_query_table", 8, u"DSN=x", u"", u"", true, DatabaseKind::Odbc, u"OLEDB;DSN=x"},
        FinishCase{"odbc", 8, u"DSN=x", u"", u"", false, DatabaseKind::Odbc, u"DSN=x"},
        FinishCase{"visual_foxpro", 4, u"Driver={VFP}", u"", u"D:\\Vfp", false, DatabaseKind::VisualFoxPro,
                   u"ODBC;DBQ=D:\\Vfp;DefaultDir=D:\\Vfp;Driver={VFP}"},
        FinishCase{"paradox", 9, u"Driver={Px}", u"", u"D:\\Px", true, DatabaseKind::Paradox,
                   u"ODBC;DBQ=D:\\Px;DefaultDir=D:\\Px;Driver={Px}"},
        FinishCase{"folder_with_semicolon_is_braced", 9, u"Driver={Px}", u"", u"D:\\A;B", false,
                   DatabaseKind::Paradox, u"ODBC;DBQ={D:\\A;B};DefaultDir={D:\\A;B};Driver={Px}"},
        FinishCase{"pass_db_with_quote_is_quoted", 2, u"C:\\Data\\db.mdb", u"p\"w;", u"", false, DatabaseKind::Access,
                   u"provider=microsoft.jet.oledb.4.0; data source=C:\\DATA\\DB.MDB;Jet OLEDB:Database "
                   u"Password='p\"w;'"},
        FinishCase{"mysql_passed_through", 6, u"Server=m", u"", u"", true, DatabaseKind::MySql, u"Server=m"},
        FinishCase{"type_zero_keeps_database", 0, u"Whatever", u"", u"", false, DatabaseKind::None,
                   u"Whatever"}));

TEST(DatabaseKindName, NamesEveryKind) {
  EXPECT_EQ(DatabaseKindName(DatabaseKind::None), u"Unknown");
  EXPECT_EQ(DatabaseKindName(DatabaseKind::Excel), u"MS Excel");
  // The dBase kind is named MS Foxpro.
  EXPECT_EQ(DatabaseKindName(DatabaseKind::Dbase), u"MS Foxpro");
  EXPECT_EQ(DatabaseKindName(DatabaseKind::SqlServer), u"MS SQLServer");
  EXPECT_EQ(DatabaseKindName(DatabaseKind::Paradox), u"Paradox");
  // Values outside the enumeration, above or below, are both Unknown.
  EXPECT_EQ(DatabaseKindName(static_cast<DatabaseKind>(10)), u"Unknown");
  EXPECT_EQ(DatabaseKindName(static_cast<DatabaseKind>(-1)), u"Unknown");
}

}  // namespace
}  // namespace tdl
