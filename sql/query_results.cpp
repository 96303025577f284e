/*
 * Helpers shared by RunSqlA and RunSqlW for the written result. SetEnableEvents returns the value
 * it found so the caller can put it back after its writes. WriteRowNumbers first tries, per
 * column, one block write of a rows x 1 array built by RowNumberColumn, and writes cell by cell
 * only when that is refused. StoreRange swaps the caller's object reference for the result range.
 */
#include "sql/query_results.h"

#include <string>
#include <utility>

#include "frame/boundary.h"
#include "frame/dispatch_read.h"
#include "frame/late_bound_call.h"
#include "frame/text.h"
#include "sql/ado.h"
#include "sql/string_array.h"
#include "windows/core/input_coding.h"
#include "windows/message_box.h"

namespace tdl {
namespace {

// `rows` x 1 Variants holding 1 .. rows, lower bounds 1 as Excel gives and takes them.
OwnedSafeArray RowNumberColumn(long rows) {
  // Each bound is element count, then lower bound, so 3 rows give a 3 x 1 array indexed from 1.
  // With one column the data runs straight down, element r holding r + 1. WriteRowNumbers only
  // calls this with rows above 0.
  SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(rows), 1}, {1, 1}};
  OwnedSafeArray array(SafeArrayCreate(VT_VARIANT, 2, bounds));
  if (array.get() == nullptr) throw ComFailure{E_OUTOFMEMORY};
  VARIANT* data = nullptr;
  ThrowIfFailed(SafeArrayAccessData(array.get(), reinterpret_cast<void**>(&data)));
  for (long r = 0; r < rows; ++r) {
    V_VT(&data[r]) = VT_I4;
    V_I4(&data[r]) = r + 1;
  }
  SafeArrayUnaccessData(array.get());
  return array;
}

bool WriteColumnBlock(const VARIANT& result, long firstRow, long column, long rows) {
  ScopedVariant cell;
  ClearArgs();
  AddArgVariant(u"RowIndex", kArgOwned, LongArg(firstRow));
  AddArgVariant(u"ColumnIndex", kArgOwned, LongArg(column));
  // A refused Cells or Resize returns false, so WriteRowNumbers falls back to single cells.
  if (!GetProp(result, cell.Get(), u"Cells", imSilent)) return false;
  ScopedVariant block;
  ClearArgs();
  AddArgVariant(u"RowSize", kArgOwned, LongArg(rows));
  AddArgVariant(u"ColumnSize", kArgOwned, LongArg(1));
  if (!GetProp(*cell, block.Get(), u"Resize", imSilent)) return false;
  OwnedSafeArray numbers = RowNumberColumn(rows);
  VARIANT values;
  VariantInit(&values);
  V_VT(&values) = VT_ARRAY | VT_VARIANT;
  // The array stays owned by `numbers` and is freed when the function returns, after Value2 has
  // been put.
  V_ARRAY(&values) = numbers.get();
  ClearArgs();
  AddArgVariant(nullptr, kArgBorrowed, values);
  const bool written = PutProp(*block, u"Value2", imSilent);
  ClearArgs();
  return written;
}

void WriteColumnCells(IDispatch* result, long firstRow, long column, long rows) {
  for (long r = 1; r <= rows; ++r) {
    try {
      ScopedVariant cell;
      DispatchRead(result, u"Cells", {LongArg(firstRow + r - 1), LongArg(column)}, cell.Get());
      if (cell.Type() != VT_DISPATCH) throw AutomationError{{DISP_E_TYPEMISMATCH}, u"Object required"};
      DispatchInvoke(V_DISPATCH(cell.Get()), u"Value2", DISPATCH_PROPERTYPUT, {LongArg(r)}, nullptr);
    } catch (const AutomationError& error) {
      ShowMsgBoxW(error.message, MB_OK, u"", strTCVN3);
    } catch (...) {
      ShowMsgBoxW(u"", MB_OK, u"", strTCVN3);
    }
  }
}

}  // namespace

bool SetEnableEvents(const VARIANT& application, bool value) {
  ScopedVariant current;
  ClearArgs();
  // When EnableEvents cannot be read, or does not convert to a Boolean, it counts as on.
  if (!GetProp(application, current.Get(), u"EnableEvents", imReport)) return true;
  ScopedVariant flag;
  bool was = true;
  if (SUCCEEDED(VariantChangeType(flag.Get(), current.Get(), 0, VT_BOOL))) was = V_BOOL(flag.Get()) != VARIANT_FALSE;
  if (was != value) {
    ClearArgs();
    AddArgBool(nullptr, kArgOwned, value);
    PutProp(application, u"EnableEvents", imReport);
  }
  return was;
}

void WriteRowNumbers(const VARIANT& result, long firstRow, long rows, const std::vector<std::int32_t>& positions) {
  if (rows <= 0 || V_VT(&result) != VT_DISPATCH || V_DISPATCH(&result) == nullptr) return;
  for (const std::int32_t position : positions) {
    // Positions are 0-based and columns 1-based, so position 0 is column 1.
    const long column = static_cast<long>(position) + 1;
    bool written = false;
    RunContained([&] { written = WriteColumnBlock(result, firstRow, column, rows); });
    if (!written) WriteColumnCells(V_DISPATCH(&result), firstRow, column, rows);
  }
}

void StoreRange(IDispatch** destination, const VARIANT& range) {
  if (destination == nullptr) return;
  IDispatch* object = V_VT(&range) == VT_DISPATCH ? V_DISPATCH(&range) : nullptr;
  // The new reference is taken before the old one is released, so storing the object the variable
  // already holds keeps it alive. A range that is not an object clears the variable.
  if (object != nullptr) object->AddRef();
  IDispatch* old = std::exchange(*destination, object);
  if (old != nullptr) old->Release();
}

}  // namespace tdl
