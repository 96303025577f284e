// ADO connections opened from source texts: one opener per kind of data, the dispatchers that
// pick an opener from the source text, the process-wide shared connection, and recordsets opened
// from SQL statements with the library's pseudo-functions translated.
//
// Openers return a connection that belongs to the caller, or none; they never throw. Their
// messages are the library's own, shown as each opener says.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include "frame/com_handles.h"
#include "sql/core/database_kind.h"

namespace tdl {

// A connection opened from a ready-made connection text; throws AutomationError when the
// provider refuses it.
ComPtr<IDispatch> OpenConnectionText(std::u16string_view text, LONG options);

// Workbook (kind 1): a missing file shows "Không tìm thấy tệp (file) "name"." (title
// "_GetConnXLS") whatever `showMsg` says. Access file (kind 2, the password goes into the text),
// dBase folder (kind 3) and SQL Server database (kind 5; the server settings become the library's
// first). A kind other than the expected one gives none silently; a provider that refuses the
// text gives none and, with `showMsg`, the box "Loi ket noi CSDL".
ComPtr<IDispatch> GetConnXLS(std::u16string_view fileName, bool showMsg);
ComPtr<IDispatch> GetConnMDB(std::u16string_view fileName, const VARIANT& password, bool showMsg);
ComPtr<IDispatch> GetConnDBF(std::u16string_view folder, bool showMsg);
ComPtr<IDispatch> GetConnSQL(std::u16string_view server, std::u16string_view database, std::u16string_view userID,
                             std::u16string_view password, bool winNT, bool showMsg);

// The opener that the path names (a file by its extension, a folder, else a SQL Server database),
// with the file-missing and folder-missing boxes always and the not-connected box with `showMsg`.
// GetConnDB3 takes no password and checks folders of drive paths only.
ComPtr<IDispatch> GetConnDB(std::u16string_view path, const VARIANT& password, bool showMsg);
ComPtr<IDispatch> GetConnDB3(std::u16string_view path, bool showMsg);

// The connection that a source text names: a DBKEY profile, an "ODBC=" text (up to its first
// ";"), a "FILE=" path or the text itself as a path. Messages of GetConnDB are off.
ComPtr<IDispatch> OpenSourceConnection(std::u16string_view source, const VARIANT& password, bool forQueryTable);

// The process-wide shared connection and the source text it was opened on.
IDispatch* SharedConnection();
void SetSharedConnection(ComPtr<IDispatch> connection);
const std::u16string& CurrentDatabase();
void SetCurrentDatabase(std::u16string_view source);
// The SQL dialect of the current database: SQL Server when its kind is 5.
bool CurrentDatabaseIsSqlServer();

// Opens the shared connection on `path` unless it is already open there; true when it is.
bool OpenDatabase(std::u16string_view path, const VARIANT& password);

}  // namespace tdl
