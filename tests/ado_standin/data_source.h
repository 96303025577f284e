// How the stand-in maps the sources that ADO connection texts name onto SQLite files:
//
//   Excel workbook  Provider=Microsoft.Jet.OLEDB.4.0 or Microsoft.ACE.OLEDB.12.0 with Extended
//                   Properties naming "Excel", or the ODBC Excel driver with DBQ: the workbook file
//                   is an SQLite database; each worksheet is a table named as Jet names it
//                   ("Sheet1$", written [Sheet1$] in SQL). With HDR=NO the columns' names are the
//                   first row of data and the fields are F1, F2, ... (a temporary view over each
//                   sheet's table, of the same name).
//   Access file     the Jet/ACE providers without Excel properties, or the ODBC Access driver with
//                   DBQ: the .mdb/.accdb file is an SQLite database. A database password is the
//                   one row of its table MSysDatabasePassword (column Password); the text must
//                   then give it ("Jet OLEDB:Database Password=" or ODBC "PWD="), else the open
//                   fails with "Not a valid password."
//   dBase folder    the ODBC dBase (or FoxPro) driver with DBQ or DefaultDir naming a folder: each
//                   NAME.dbf file there is an SQLite database holding a table NAME (the Paradox
//                   driver: NAME.db files).
//   SQL Server      the ODBC "SQL Server" driver (or Provider=SQLOLEDB) with Server and Database:
//                   the server must have been made known with AddServer (name, folder, optional
//                   login); the database is the file "<folder>\<Database>.mdf". An unknown server
//                   fails as an unreachable one; an unknown database or a wrong login fails as the
//                   login does. A MySQL driver text (Server, Database) is served the same way.
//   ODBC data source  "DSN=name": the attributes of the data source are read from the registry
//                   (HKCU, then HKLM, Software\ODBC\ODBC.INI\name, its driver from "ODBC Data
//                   Sources") and added to the text's own; then as above by driver.
// Missing files and folders fail as the providers report them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tests/ado_standin/sqlite_database.h"

namespace tdl::ado {

enum class Dialect { Jet, SqlServer };

struct OpenedSource {
  std::shared_ptr<Database> database;
  std::u16string provider;      // the Connection's Provider: "Microsoft.Jet.OLEDB.4.0", "MSDASQL.1", ...
  std::u16string error_source;  // the source of the provider's errors
  std::u16string error_prefix;  // what the provider puts before a message ("[Microsoft][ODBC ...] ")
  Dialect dialect = Dialect::Jet;
};

// Opens what `text` names; `user` and `password` are those given to Connection.Open (used when
// the text has none). Throws ProviderError.
OpenedSource OpenSource(std::u16string_view text, std::u16string_view user, std::u16string_view password);

// The SQL Servers that exist for this process: `name` (any letter case; "(local)" too) serves the
// databases in `folder`; a non-empty `user` requires that login (Windows logins always pass).
void AddServer(std::u16string_view name, std::u16string_view folder, std::u16string_view user,
               std::u16string_view password);
void ClearServers();

// The message of a failed statement as the provider gives it, with its HRESULT.
struct ProviderError;
ProviderError StatementError(const OpenedSource& source, const struct SqliteFailure& failure);

}  // namespace tdl::ado
