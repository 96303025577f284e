// Turning a source text into an ADO connection text for the right provider, or into the
// connection text of an Excel query table, which wants a prefix naming the connection type.
#pragma once

#include <string>
#include <string_view>

#include "sql/core/database_kind.h"
#include "sql/core/db_key_profile.h"
#include "sql/core/server_settings.h"

namespace tdl {

// Whether files and folders exist; the builder asks, the platform answers.
class PathProbe {
 public:
  virtual ~PathProbe() = default;
  virtual bool FileExists(std::u16string_view path) const = 0;    // a file, not a folder
  virtual bool FolderExists(std::u16string_view path) const = 0;
};

// What the connection texts depend on besides the source text.
struct ConnectionEnvironment {
  const ServerSettings& Server;
  bool ExcelNoHeader;  // "HDR=NO;" in workbook texts when true, "HDR=YES;" when false
  const PathProbe& Paths;
  DbKeyProfileReader* Profiles;  // null: a "DBKEY" source gives None without a lookup
};

struct BuiltConnection {
  DatabaseKind Kind = DatabaseKind::None;
  std::u16string Text;  // the connection text; empty when none could be built
};

// The connection text for `source`. `password` is used for Access files; the empty text means no
// password. With `forQueryTable` the texts take the forms an Excel query table wants.
//
// The source text is read as ClassifySourceText reads it: a "DBKEY" profile is looked up, an
// "ODBC=" text is passed through as written (kind Odbc), and anything else is a path P (upper-
// cased). The extension of P's last element decides the provider:
//   .xls .xlt                -> Excel through Jet          (kind Excel)
//   .xlsx .xlsm .xlsb ...    -> Excel through ACE          (kind Excel)
//   .accdb ...               -> Access 2007 through ACE    (kind Access)
//   .mdb .mde                -> Access: Jet with a password, ODBC without one (kind Access)
//   .dbf, or an existing folder without extension -> dBase through ODBC (kind Dbase)
//   no extension             -> SQL Server database P      (kind SqlServer)
//   any other extension      -> None
// A path with an extension must name an existing file, and the folder of any path that holds a
// backslash must exist, else the result is None with an empty text. "OLEDB;" goes in front of
// the Excel and Access 2007 texts, and of the Access text with a password, for a query table.
// Paths, server names, users and passwords go in as ConnectionValueNeedsQuoting decides: plain
// values as they stand, others quoted for the text's grammar (OdbcValue, OleDbValue).
BuiltConnection BuildConnectionString(std::u16string_view source, std::u16string_view password,
                                      bool forQueryTable, const ConnectionEnvironment& environment);

}  // namespace tdl
