// The kinds of data source that a source text can name. The connection-text builder returns one,
// and the connection profiles of the companion database store one per profile.
#pragma once

#include <cstdint>
#include <string_view>

namespace tdl {

enum class DatabaseKind : std::int16_t {
  None = 0,          // no connection text could be built
  Excel = 1,         // Excel workbook
  Access = 2,        // Access database
  Dbase = 3,         // dBase files: a .dbf file or a folder
  VisualFoxPro = 4,  // profile kind: ODBC text built around a folder
  SqlServer = 5,     // SQL Server database
  MySql = 6,         // profile kind, passed through
  InterBase = 7,     // profile kind, passed through
  Odbc = 8,          // a ready-made ODBC connection text
  Paradox = 9,       // profile kind: ODBC text built around a folder
};

// The display name kept for each kind ("MS Excel", "MS SQLServer", ...); "Unknown" for None and
// for any value outside the enumeration.
std::u16string_view DatabaseKindName(DatabaseKind kind);

}  // namespace tdl
