// Recordsets opened from SQL statements, with the library's pseudo-functions translated first.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string_view>

#include "frame/com_handles.h"

namespace tdl {

// Opens `sql`, after ConvertToSql, on `connection` (Open(statement, connection, cursorType,
// lockType, options)); the recordset when its State is open, else none. No connection shows
// "Không kết nối được với CSDL. Lỗi Connection!", a closed one its connection text with the
// passwords masked (both titled "_GetRS", always); a statement that does not open shows, with
// `showMsg`, the SQL syntax help with the provider's error (passwords masked) or the statement.
// Never throws.
ComPtr<IDispatch> GetRS(std::u16string_view sql, IDispatch* connection, LONG options, LONG lockType, LONG cursorType,
                        bool showMsg);

}  // namespace tdl
