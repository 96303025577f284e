// How a test program uses the ADO stand-in (ado_standin.dll, built next to the tests):
//
//   ASSERT_TRUE(tdl::ado_standin::Register());          // once per program; ADO's CLSIDs now
//                                                       // create the stand-in's objects
//   const std::wstring dir = tdl::ado_standin::FixtureFolder(L"my_test");
//   tdl::ado_standin::RunScript(dir + L"Book1.xls",     // a workbook: an SQLite file
//       L"CREATE TABLE [Sheet1$] (Ten TEXT COLLATE NOCASE, SoTien REAL);"
//       L"INSERT INTO [Sheet1$] VALUES ('a', 1)");
//   ... the library opens "C:\...\Book1.xls" through ADODB.Connection ...
//   EXPECT_EQ(tdl::ado_standin::Counts().connections_open, 0);
//
// See tests/ado_standin/README.md for how each kind of source maps to SQLite files.
#pragma once

#include <string>

#include "tests/ado_standin/standin_control.h"

namespace tdl::ado_standin {

// Loads the stand-in and registers it in the Wine prefix as ADO's Connection and Recordset (and
// as the setup library of the ODBC driver "SQL Server"). True when it is registered.
bool Register();

AdoStandInCounts Counts();
// Sets the count of connections opened back to 0.
void ResetCounts();

// Makes a SQL Server known to the stand-in for this program: its databases are the files
// "<folder>\<name>.mdf". A non-empty user requires that login for SQL Server authentication.
void AddServer(const std::wstring& name, const std::wstring& folder, const std::wstring& user = L"",
               const std::wstring& password = L"");
void ClearServers();

// Runs SQLite statements on a database file, creating it; the empty text on success, else
// SQLite's message.
std::wstring RunScript(const std::wstring& file, const std::wstring& statements);

// A new empty folder for one test's files, "<temp>\tdl_ado\<name>_<process id>\" (with its
// closing backslash); what an earlier run left there is removed.
std::wstring FixtureFolder(const std::wstring& name);

// The companion database: "<folder>Zentra.mdb" with the password "PLORVETS" and the table
// DBConnect (DBKEY, Database, Type, WinNT, Password, UserName, Server, PassDB, Tag) holding the
// rows given as SQL value lists, e.g. L"('SALES', 'C:\\Data\\Sales.xls', 1, 0, '', '', '', '', '')".
// Returns the empty text on success, else SQLite's message.
std::wstring WriteCompanionDatabase(const std::wstring& folder, const std::wstring& rows,
                                    const std::wstring& password = L"PLORVETS");
// Points HKEY_CURRENT_USER "Software\Corvane\Zentra" "Path" at `folder` (without its closing
// backslash, as the product writes it).
void SetCompanionPath(const std::wstring& folder);

// A text for SQL: the value between single quotes, quotes doubled.
std::wstring Quoted(const std::wstring& value);

}  // namespace tdl::ado_standin
