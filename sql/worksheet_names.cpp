// Workbook names from VBA: one name for a range (CreateName), a name for a range and one for each
// of its columns after the fields of a recordset (CreateAutoNames), and deleting a name
// (DeleleName, so spelt in the export table). Excel is reached through the by-name calls, which
// report Excel's refusals in its error box; the recordset through ADO's own members.
#include <string>

#include "frame/boundary.h"
#include "frame/dispatch_read.h"
#include "frame/export.h"
#include "frame/late_bound_call.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "sql/worksheet_ranges.h"

namespace tdl {
namespace {

// The number a read gave; 0 when it gave nothing (a failed read).
long NumberOf(const ScopedVariant& value) {
  ScopedVariant number;
  ThrowIfFailed(ChangeVariantType(*number, *value, LOCALE_USER_DEFAULT, 0, VT_I4));
  return V_I4(number.Get());
}

// The name of field `index` (from 0) of an ADO recordset. Throws when the recordset has no such
// field, which ends the operation.
std::u16string FieldName(IUnknown* recordset, long index) {
  ComPtr<IDispatch> object;
  if (recordset == nullptr) throw ComFailure{E_POINTER};
  ThrowIfFailed(recordset->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.Out())));
  ScopedVariant fields;
  DispatchRead(object.Get(), u"Fields", {}, fields.Get());
  VARIANT position;
  VariantInit(&position);
  V_VT(&position) = VT_I4;
  V_I4(&position) = index;
  ScopedVariant field;
  if (fields.Type() != VT_DISPATCH) throw ComFailure{DISP_E_TYPEMISMATCH};
  DispatchRead(V_DISPATCH(fields.Get()), u"Item", {position}, field.Get());
  if (field.Type() != VT_DISPATCH) throw ComFailure{DISP_E_TYPEMISMATCH};
  ScopedVariant name;
  DispatchRead(V_DISPATCH(field.Get()), u"Name", {}, name.Get());
  ArgCopy text(*name);
  return text.Text();
}

std::u16string FromAnsi(const char* text) { return text == nullptr ? std::u16string() : AnsiToUnicode(text); }

}  // namespace
}  // namespace tdl

using namespace tdl;

// Declare Sub DeleleName Lib "Tandelo.ocx" (ByVal Obj As Variant, ByVal Name As Variant)
// Name is a name's text or its index. A name that is not there is passed over without a word.
TDL_EXPORT(void, DeleleName, (VARIANT obj, VARIANT name)) {
  ProcedureExport([&] {
    ArgCopy object(obj);
    ArgCopy index(name);
    DeleteWorkbookName(*object, *index);
  });
}

// Declare Sub CreateName Lib "Tandelo.ocx" (ByVal Obj As Variant, ByVal Name As Variant,
//                                           ByVal RefersTo As Variant)
// RefersTo is an R1C1 reference without its "="; "=" is always put in front.
TDL_EXPORT(void, CreateName, (VARIANT obj, VARIANT name, VARIANT refers_to)) {
  ProcedureExport([&] {
    ArgCopy object(obj);
    ArgCopy name_arg(name);
    ArgCopy refers_arg(refers_to);
    const std::u16string name_text = name_arg.Text();
    CreateWorkbookName(*object, name_text, refers_arg.Text());
  });
}

// Declare Sub CreateAutoNames Lib "Tandelo.ocx" (ByVal Range As Object, ByVal Recordset As Object,
//     ByVal TableName As String, ByVal Prefix As String, ByVal SkipHeader As Boolean)
// Names the whole range TableName and each column after its field: Prefix + field, else
// TableName + "_" + field, else the field. With SkipHeader the column names leave out the first
// row. A failure raised on the way (a recordset with fewer fields than the range has columns)
// ends the work silently; the names added so far stay.
TDL_EXPORT(void, CreateAutoNames,
           (IDispatch * range, IUnknown* recordset, const char* table_name, const char* prefix, LONG skip_header)) {
  ProcedureExport([&] {
    const VARIANT whole = BorrowedObject(range);
    const std::u16string table = FromAnsi(table_name);
    const std::u16string name_prefix = FromAnsi(prefix);
    const bool skip = LOWORD(skip_header) != 0;
    ScopedVariant sheet;
    ScopedVariant book;
    ScopedVariant names;
    ClearArgs();
    GetProp(whole, sheet.Get(), u"Parent", imReport);
    GetProp(*sheet, book.Get(), u"Parent", imNoArgs);
    GetProp(*book, names.Get(), u"Names", imNoArgs);
    if (!table.empty()) AddName(*names, table, RangeAddress(whole, true));
    ScopedVariant columns;
    ScopedVariant count;
    GetProp(whole, columns.Get(), u"Columns", imNoArgs);
    GetProp(*columns, count.Get(), u"Count", imNoArgs);
    const long column_count = NumberOf(count);
    for (long c = 1; c <= column_count; ++c) {
      ScopedVariant column;
      ClearArgs();
      AddArgShort(u"RowIndex", kArgOwned, static_cast<SHORT>(c));
      GetProp(*columns, column.Get(), u"Columns", imReport);
      if (skip) {
        OffsetRange(column, 1, 0);
        ScopedVariant rows;
        ScopedVariant row_count;
        GetProp(*column, rows.Get(), u"Rows", imNoArgs);
        GetProp(*rows, row_count.Get(), u"Count", imNoArgs);
        ResizeRange(column, NumberOf(row_count) - 1, 0);
      }
      const std::u16string field = FieldName(recordset, c - 1);
      std::u16string name;
      if (!name_prefix.empty()) {
        name = name_prefix + field;
      } else if (!table.empty()) {
        name = table + u"_" + field;
      } else {
        name = field;
      }
      AddName(*names, name, RangeAddress(*column, true));
    }
  });
}
