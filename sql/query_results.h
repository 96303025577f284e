// Writing query results into worksheets through Excel's object model: the pieces that RunSqlA and
// RunSqlW share.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <vector>

#include "frame/com_handles.h"

namespace tdl {

// Reads the application's EnableEvents and assigns `value` when it differs; returns what was read
// (true when it cannot be read).
bool SetEnableEvents(const VARIANT& application, bool value);

// Writes 1, 2, ..., `rows` down the columns at the 0-based `positions` of `result`, from its row
// `firstRow` (1-based) on: each column in one block write of its Value2; only when that is refused,
// cell by cell through the object's own dispatch, each failure reported in a box of its own
// (the failure's message, no icon, no title) and the loop going on.
void WriteRowNumbers(const VARIANT& result, long firstRow, long rows, const std::vector<std::int32_t>& positions);

// Makes the caller's object variable refer to `range` (with a reference of its own), releasing
// what it held.
void StoreRange(IDispatch** destination, const VARIANT& range);

}  // namespace tdl
