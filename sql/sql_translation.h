// The pseudo-functions of the SQL that callers write, translated before a statement is opened:
// FIELDIF and VTC / VALUESTOCOLUMNS into plain SQL for the current database's dialect, RANGE into
// literals read from worksheet cells or into worksheet formula pieces.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

namespace tdl {

// `sql` with every VALUESTOCOLUMNS, FIELDIF and VTC call replaced (in that order of names). A
// cross-tab reads the distinct values of its field with GetRS on `connection`; when that cannot
// be opened the syntax help has been shown and this throws. RANGE calls are left as they are.
// Distinct values go into conditions as escaped literals and into aliases as bracketed names.
std::u16string ConvertToSql(std::u16string_view sql, IDispatch* connection);

// `sql` with every RANGE call replaced. `target` holds an Excel object with a Range property (a
// worksheet, the application). With `valueMode` the replacement is a literal of the cell's value
// ('text' with quotes doubled, #MM/dd/yy# dates, numbers with a full stop as decimal separator; a
// value that does not read as the asked type goes in as a text literal); otherwise the formula
// piece, after writing the default of an empty cell ("01/01/00" for D, 0 for N) into it. When a
// cell cannot be read or written, "Error: RANGE" is shown and the statement is returned as
// rewritten so far.
std::u16string ConvertRangeFunc(const VARIANT& target, std::u16string_view sql, bool valueMode);

}  // namespace tdl
