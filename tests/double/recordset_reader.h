// How Excel reads an ADO recordset it is given (CopyFromRecordset) or opens itself (a query
// table's refresh): through the recordset's IDispatch by member name, so any recordset will do.
// A failing call becomes Excel's run-time error carrying the provider's message.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "tests/double/owned_variant.h"

namespace tdl::office {

struct RecordsetRows {
  std::vector<std::u16string> names;  // the fields' names
  std::vector<OwnedVariant> cells;    // row after row, as the fields' Values gave them
  size_t RowCount() const { return names.empty() ? 0 : cells.size() / names.size(); }
};

// The rows from the recordset's current position to its end (at most `max_rows` rows and
// `max_columns` fields when they are positive); the recordset is left at its end.
RecordsetRows ReadRecordset(IDispatch* recordset, long max_rows = 0, long max_columns = 0);

// Opens `connection_text` with ADO (ADODB.Connection, whatever is registered under it), runs
// `statement` and reads all its rows; closes what it opened.
RecordsetRows QueryThroughAdo(const std::u16string& connection_text, const std::u16string& statement);

}  // namespace tdl::office
