// RunSqlA and RunSqlW: a SELECT statement run against a data source, its result written into a
// worksheet from the destination cell on, the destination variable made to refer to the result.
#include <string>
#include <vector>

#include "frame/boundary.h"
#include "frame/dispatch_read.h"
#include "frame/export.h"
#include "frame/late_bound_call.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "sql/ado.h"
#include "sql/connection_settings.h"
#include "sql/connection_text.h"
#include "sql/connections.h"
#include "sql/core/sql_pseudo_functions.h"
#include "sql/core/sql_recno.h"
#include "sql/core/sql_text_ops.h"
#include "sql/query_results.h"
#include "sql/recordsets.h"
#include "sql/sql_message_box.h"
#include "sql/sql_server_dsn.h"
#include "sql/sql_translation.h"
#include "sql/worksheet_ranges.h"
#include "vietnamese/core/tcvn3_literal.h"
#include "windows/core/input_coding.h"
#include "windows/message_box.h"

namespace tdl {
namespace {

constexpr auto kNoQueryTable = Tcvn3Literal(u"Không tạo được bảng dữ liệu.  ");

// VBA passes a Boolean widened to LONG, and only its low byte is tested. True (-1, low byte 0xFF)
// gives true and 0 gives false, while a value such as 256 would read false.
bool Flag(LONG value) { return (value & 0xFF) != 0; }

// Anything that is not a string, such as Empty or an error Variant from a failed read, gives empty
// text.
std::u16string TextOf(const ScopedVariant& value) {
  if (value.Type() != VT_BSTR) return {};
  return std::u16string(BstrView(V_BSTR(value.Get())));
}

// object.member read by name (mode imReport unless given) into a fresh Variant.
void Read(const VARIANT& object, const char16_t* member, ScopedVariant& into, InvokeMode mode = imNoArgs) {
  VariantClear(into.Get());
  GetProp(object, into.Get(), member, mode);
}


// Whether the destination is an Excel Range: an object that answers Offset and Resize by name
// (a worksheet, a workbook or the application does not). Nothing is called on it.
bool IsRange(IDispatch* object) {
  constexpr LCID kSystemDefaultLocale = 2048;
  // Both names must resolve through GetIDsOfNames alone, and the first name the object does not
  // know ends the test with false.
  for (const wchar_t* member : {L"Offset", L"Resize"}) {
    LPOLESTR name = const_cast<LPOLESTR>(member);
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, kSystemDefaultLocale, &id))) return false;
  }
  return true;
}

// The destination range with its worksheet, workbook and application.
struct Destination {
  // The constructor takes a reference of its own for `range`, which releases it when the
  // Destination ends. The sheet is the range's Parent and the workbook is the sheet's Parent; the
  // application is read from the sheet.
  explicit Destination(IDispatch* object) {
    object->AddRef();
    V_VT(range.Get()) = VT_DISPATCH;
    V_DISPATCH(range.Get()) = object;
    Read(*range, u"Parent", sheet);
    Read(*sheet, u"Parent", workbook);
    Read(*sheet, u"Application", application);
  }
  // `source`, or the workbook's FullName when it is empty.
  std::u16string SourceOrWorkbook(std::u16string source) const {
    if (!source.empty()) return source;
    ScopedVariant fullName;
    Read(*workbook, u"FullName", fullName);
    return TextOf(fullName);
  }
  ScopedVariant range, sheet, workbook, application;
};

// ---- RunSqlA ----

LONG RunSqlA(IDispatch** dest, VARIANT& sqlArg, VARIANT& sourceArg, VARIANT& rangeNameArg, bool fieldNames) {
  // Anything but a non-null object that answers to Offset and Resize ends the call with 0 before
  // anything is read or opened.
  if (dest == nullptr || *dest == nullptr || !IsRange(*dest)) return 0;
  Destination target(*dest);
  ScopedVariant& range = target.range;
  ScopedVariant& workbook = target.workbook;
  ScopedVariant& application = target.application;
  ArgCopy sqlCopy(sqlArg);
  ArgCopy sourceCopy(sourceArg);
  ArgCopy nameCopy(rangeNameArg);
  const std::u16string sql = sqlCopy.Text();
  const std::u16string rangeName = nameCopy.Text();
  // The source is upper-cased so it compares with the name kept by SetCurrentDatabase. An empty
  // source becomes the workbook's full name.
  const std::u16string source = target.SourceOrWorkbook(sqltext::AsciiUpper(sourceCopy.Text()));

  // The shared connection is reused only when it is open and already bound to this source.
  // Otherwise an open one is closed and a new one is opened without a password; a failure to open
  // gives 0.
  IDispatch* shared = SharedConnection();
  if (shared == nullptr || AdoState(shared) != kAdStateOpen || source != CurrentDatabase()) {
    if (shared != nullptr && AdoState(shared) == kAdStateOpen) CloseConnection(shared);
    VARIANT noPassword;
    VariantInit(&noPassword);
    SetSharedConnection(OpenSourceConnection(source, noPassword, false));
    shared = SharedConnection();
    if (shared == nullptr || AdoState(shared) != kAdStateOpen) return 0;
    // The dialect of FIELDIF and VTC follows the kind that was just opened.
    SetCurrentDatabase(source);
  }

  // Record-number pseudo-functions are rewritten first, and Count and Positions say which columns
  // get 1, 2, ... after the copy. Range pseudo-functions are then turned into SQL through the
  // application.
  const RecNoRewrite numbered = RewriteRecNoInSql(sql);
  const std::u16string statement = ConvertRangeFunc(*application, numbered.Text, true);
  // The recordset is opened static with batch-optimistic locking, and the syntax help is shown
  // when the statement does not open. No recordset gives 0.
  ComPtr<IDispatch> recordset = GetRS(statement, shared, kAdCmdUnknown, kAdLockBatchOptimistic, kAdOpenStatic, true);
  if (recordset.Get() == nullptr) return 0;

  // eventsOff records whether EnableEvents was changed, so it is restored after the contained
  // block only when it was, even if the block failed midway.
  bool eventsOff = false;
  bool events = true;
  LONG records = 0;
  const bool completed = RunContained([&] {
    events = SetEnableEvents(*application, false);
    eventsOff = true;
    const long header = fieldNames ? 1 : 0;
    ScopedVariant at;
    ThrowIfFailed(VariantCopy(at.Get(), range.Get()));
    // With field names the data goes one row down, leaving the first row for the names. `at` is
    // moved back afterwards so it starts on that header row, while `range` keeps the cell as
    // given.
    if (fieldNames) OffsetRange(at, 1, 0);
    ClearArgs();
    AddArgObject(u"Data", kArgBorrowed, recordset.Get());
    ScopedVariant ignored;
    CallMethod(*at, ignored.Get(), u"CopyFromRecordset", imReport);
    if (fieldNames) OffsetRange(at, -1, 0);

    records = AdoLong(recordset.Get(), u"RecordCount");
    const ComPtr<IDispatch> fields = AdoObject(recordset.Get(), u"Fields");
    const long fieldCount = AdoLong(fields.Get(), u"Count");
    // The result is at least one row tall. With field names and 5 records it is 6 rows; without
    // field names and with no records it is still 1.
    const long rows = header + records < 1 ? 1 : header + records;
    ResizeRange(at, rows, fieldCount);
    // Dest is made to refer to the resized block before the naming and header steps, so a later
    // failure still leaves it set.
    StoreRange(dest, *at);

    if (!rangeName.empty()) {
      const std::u16string address = RangeAddress(*at, true);
      // The naming runs in a contained block of its own, so a name the workbook refuses stays
      // apart from the header and numbering steps.
      RunContained([&] { CreateWorkbookName(*workbook, rangeName, address); });
    }
    if (fieldNames) {
      // Fields are numbered from 0 and cells from 1, so field i goes to Cells(1, i + 1) of the
      // block, which is the header row.
      for (long i = 0; i < fieldCount; ++i) {
        const ComPtr<IDispatch> field = AdoObject(fields.Get(), u"Item", {LongArg(i)});
        const std::u16string name = AdoText(field.Get(), u"Name");
        ScopedVariant cell;
        ClearArgs();
        AddArgVariant(u"RowIndex", kArgOwned, LongArg(1));
        AddArgVariant(u"ColumnIndex", kArgOwned, LongArg(i + 1));
        GetProp(*at, cell.Get(), u"Cells", imReport);
        ClearArgs();
        AddArgText(nullptr, kArgOwned, name.c_str());
        PutProp(*cell, u"Value", imReport);
      }
    }
    // Numbering starts on the first data row: row 2 with field names, row 1 without.
    if (numbered.Count > 0 && records > 0) WriteRowNumbers(*at, header + 1, records, numbered.Positions);
  });
  if (eventsOff) SetEnableEvents(*application, events);
  // The recordset is closed whether or not the block completed. An incomplete block gives 0 even
  // when records were already copied.
  CloseRecordset(recordset.Get());
  return completed ? records : 0;
}

// ---- RunSqlW ----

ComPtr<IDispatch> AddQueryTable(const VARIANT& sheet, const VARIANT& range, const std::u16string& connection,
                                const std::u16string& statement) {
  // No table is returned when QueryTables.Add fails or gives something other than an object. The
  // argument list is cleared afterwards so no leftover argument reaches the next late-bound call.
  ComPtr<IDispatch> table;
  RunContained([&] {
    ScopedVariant tables;
    Read(sheet, u"QueryTables", tables);
    ClearArgs();
    AddArgText(u"Connection", kArgOwned, connection.c_str());
    AddArgVariant(u"Destination", kArgBorrowed, range);
    AddArgText(u"Sql", kArgOwned, statement.c_str());
    ScopedVariant added;
    if (CallMethod(*tables, added.Get(), u"Add", imSilent) && added.Type() == VT_DISPATCH) {
      VARIANT owned = added.Release();
      table = ComPtr<IDispatch>::Adopt(V_DISPATCH(&owned));
    }
  });
  ClearArgs();
  return table;
}

void PutBool(const VARIANT& object, const char16_t* name, bool value) {
  ClearArgs();
  AddArgBool(nullptr, kArgOwned, value);
  PutProp(object, name, imReport);
}

void PutShort(const VARIANT& object, const char16_t* name, SHORT value) {
  ClearArgs();
  AddArgShort(nullptr, kArgOwned, value);
  PutProp(object, name, imReport);
}

// All settings and the refresh share one contained block. BackgroundQuery false makes Refresh
// finish before the caller reads the result range.
void SetupQueryTable(const VARIANT& table, bool fieldNames) {
  RunContained([&] {
    PutBool(table, u"FieldNames", fieldNames);
    PutBool(table, u"RowNumbers", false);
    PutBool(table, u"FillAdjacentFormulas", false);
    PutBool(table, u"PreserveFormatting", true);
    PutBool(table, u"RefreshOnFileOpen", true);
    PutShort(table, u"RefreshStyle", 0);
    PutBool(table, u"SavePassword", false);
    PutBool(table, u"SaveData", false);
    PutBool(table, u"AdjustColumnWidth", false);
    PutShort(table, u"RefreshPeriod", 0);
    PutBool(table, u"PreserveColumnInfo", true);
    ClearArgs();
    AddArgBool(u"BackgroundQuery", kArgOwned, false);
    CallProc(table, u"Refresh", imReport);
  });
  ClearArgs();
}

// Adds a parameter named from a fixed prefix and `suffix`, passes `cell` to SetParam, and turns on
// RefreshOnChange. A Parameters or Add result that is not an object throws.
void AddQueryParameter(IDispatch* table, const std::u16string& suffix, IDispatch* cell, LONG type) {
  ScopedVariant parameters;
  DispatchRead(table, u"Parameters", {}, parameters.Get());
  if (parameters.Type() != VT_DISPATCH) throw AutomationError{{DISP_E_TYPEMISMATCH}, u"Object required"};
  ScopedVariant parameter;
  DispatchInvoke(V_DISPATCH(parameters.Get()), u"Add", DISPATCH_METHOD,
                 {BstrArg(u"ZentraParam_" + suffix), LongArg(type)}, parameter.Get());
  if (parameter.Type() != VT_DISPATCH) throw AutomationError{{DISP_E_TYPEMISMATCH}, u"Object required"};
  DispatchInvoke(V_DISPATCH(parameter.Get()), u"SetParam", DISPATCH_METHOD, {LongArg(2), ObjectArg(cell)}, nullptr);
  VARIANT yes;
  VariantInit(&yes);
  V_VT(&yes) = VT_BOOL;
  V_BOOL(&yes) = VARIANT_TRUE;
  DispatchInvoke(V_DISPATCH(parameter.Get()), u"RefreshOnChange", DISPATCH_PROPERTYPUT, {yes}, nullptr);
}

std::u16string Decimal(long value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

LONG RunSqlW(IDispatch** dest, VARIANT& sqlArg, VARIANT& sourceArg, VARIANT& rangeNameArg, bool fieldNames,
             bool useParams) {
  if (dest == nullptr || *dest == nullptr || !IsRange(*dest)) return 0;
  Destination target(*dest);
  ScopedVariant& range = target.range;
  ScopedVariant& sheet = target.sheet;
  ScopedVariant& workbook = target.workbook;
  ScopedVariant& application = target.application;
  ArgCopy sqlCopy(sqlArg);
  ArgCopy sourceCopy(sourceArg);
  ArgCopy nameCopy(rangeNameArg);
  const std::u16string rangeName = nameCopy.Text();
  // Only a string Source is taken. Any other Variant, an empty one included, means the workbook's
  // full name.
  const std::u16string source =
      target.SourceOrWorkbook(sourceCopy.Type() == VT_BSTR ? sourceCopy.Text() : std::u16string());

  VARIANT noPassword;
  VariantInit(&noPassword);
  const BuiltConnection built = BuildConnectionString(source, noPassword, true);
  // A SQL Server source gets a data source name registered from the current server settings before
  // the query table connects.
  if (built.Kind == DatabaseKind::SqlServer) {
    const ServerSettings& server = CurrentServerSettings();
    RegisterSqlServerDsn(server.ServerName, kSqlServerDsnName, kSqlServerDsnDescription, source, server.ServerWinNT, 1);
  }

  const RecNoRewrite numbered = RewriteRecNoInSql(sqlCopy.Text());
  std::u16string statement = numbered.Text;
  ScopedVariant tableValue;
  ClearArgs();
  // A query table already at the destination is reused. It is read in silent mode, and anything
  // but a non-null object counts as none.
  GetProp(*range, tableValue.Get(), u"QueryTable", imSilent);
  ComPtr<IDispatch> table;
  if (tableValue.Type() == VT_DISPATCH && V_DISPATCH(tableValue.Get()) != nullptr) {
    VARIANT owned = tableValue.Release();
    table = ComPtr<IDispatch>::Adopt(V_DISPATCH(&owned));
  }
  bool created = false;
  // Without parameters the range pseudo-functions become literal SQL here. With parameters the
  // statement keeps them for RewriteRangeParameters below.
  if (!useParams) statement = ConvertRangeFunc(*application, statement, true);
  if (table.Get() == nullptr) {
    table = AddQueryTable(*sheet, *range, built.Text, statement);
    created = true;
  }
  if (table.Get() == nullptr) {
    ShowMsgBoxW(kNoQueryTable, MB_ICONERROR, u"Zentra", strTCVN3);
    return 0;
  }
  const VARIANT tableRef = ObjectArg(table.Get());
  ScopedVariant current;
  Read(tableRef, u"Connection", current);
  // A table whose connection differs, compared in ASCII upper case, is deleted and added again
  // unless the kind is None. It is added with the row-number rewrite alone, and the CommandText
  // step below brings it to `statement` when they differ.
  if (sqltext::AsciiUpper(TextOf(current)) != sqltext::AsciiUpper(built.Text) && built.Kind != DatabaseKind::None) {
    ClearArgs();
    CallProc(tableRef, u"Delete", imReport);
    table = AddQueryTable(*sheet, *range, built.Text, numbered.Text);
    created = true;
    if (table.Get() == nullptr) {
      ShowMsgBoxW(kNoQueryTable, MB_ICONERROR, u"Zentra", strTCVN3);
      return 0;
    }
  }
  const VARIANT queryTable = ObjectArg(table.Get());

  LONG result = 0;
  bool eventsOff = false;
  bool events = true;
  try {
    if (useParams) {
      SqlMessageBox messages;
      // Each range reference becomes a parameter, with Refs holding the addresses and Types their
      // types under the same index. The old parameters are deleted first.
      const RangeParameters parameters = RewriteRangeParameters(statement, false, messages);
      statement = parameters.Sql;
      ScopedVariant list;
      DispatchRead(table.Get(), u"Parameters", {}, list.Get());
      if (list.Type() != VT_DISPATCH) throw AutomationError{{DISP_E_TYPEMISMATCH}, u"Object required"};
      AdoCall(V_DISPATCH(list.Get()), u"Delete");
      for (std::size_t i = 0; i < parameters.Refs.size(); ++i) {
        ScopedVariant cell;
        ClearArgs();
        AddArgText(nullptr, kArgOwned, parameters.Refs[i].c_str());
        GetProp(*sheet, cell.Get(), u"Range", imReport);
        ClearArgs();
        // Parameters are numbered from 1, so the second reference gets the suffix Range2. A
        // reference the sheet does not resolve to an object passes no cell.
        AddQueryParameter(table.Get(), u"Range" + Decimal(static_cast<long>(i + 1)),
                          cell.Type() == VT_DISPATCH ? V_DISPATCH(cell.Get()) : nullptr, parameters.Types[i]);
      }
    }
    ScopedVariant commandText;
    ClearArgs();
    // CommandText is written only when it can be read and differs from the statement.
    if (GetProp(queryTable, commandText.Get(), u"CommandText", imSilent) && TextOf(commandText) != statement) {
      ClearArgs();
      AddArgText(nullptr, kArgOwned, statement.c_str());
      PutProp(queryTable, u"CommandText", imReport);
    }
    events = SetEnableEvents(*application, false);
    eventsOff = true;
    SetupQueryTable(queryTable, fieldNames);
    ScopedVariant resultRange;
    ClearArgs();
    if (GetProp(queryTable, resultRange.Get(), u"ResultRange", imSilent) && resultRange.Type() == VT_DISPATCH) {
      ScopedVariant rows, count;
      Read(*resultRange, u"Rows", rows);
      Read(*rows, u"Count", count);
      ScopedVariant number;
      // The count is the result range's rows, header row included. A count that does not convert
      // leaves 0.
      if (SUCCEEDED(VariantChangeType(number.Get(), count.Get(), 0, VT_I4))) result = V_I4(number.Get());
      ScopedVariant name;
      Read(queryTable, u"Name", name);
      if (created) {
        // Only a table added by this call gets the fixed prefix put before its name.
        // DeleteWorkbookName below takes the name read before this change.
        const std::u16string renamed = u"ZentraQueryTable_" + TextOf(name);
        ClearArgs();
        AddArgText(nullptr, kArgOwned, renamed.c_str());
        PutProp(queryTable, u"Name", imReport);
      }
      // Without parameters, the name under the table's earlier name is deleted, and then the query
      // table itself. With parameters the table stays, so its parameters can refresh it.
      if (!useParams) {
        DeleteWorkbookName(*sheet, *name);
        ClearArgs();
        CallProc(queryTable, u"Delete", imReport);
      }
      if (!rangeName.empty()) {
        const std::u16string address = RangeAddress(*resultRange, true);
        RunContained([&] { CreateWorkbookName(*workbook, rangeName, address); });
      }
      StoreRange(dest, *resultRange);
      const long header = fieldNames ? 1 : 0;
      // The header row is left out of the count, so 11 result rows with field names give 10
      // numbers starting on row 2.
      if (numbered.Count > 0) WriteRowNumbers(*resultRange, header + 1, result - header, numbered.Positions);
    }
  } catch (const AutomationError& error) {
    const std::u16string text = u"Error " + Decimal(static_cast<long>(error.code)) + u": " + error.message;
    MessageBoxW(GetActiveWindow(), AsWide(text.c_str()), L"RunSqlW", MB_OK);
  } catch (...) {
    if (eventsOff) SetEnableEvents(*application, events);
    throw;
  }
  if (eventsOff) SetEnableEvents(*application, events);
  return result;
}

}  // namespace
}  // namespace tdl

using namespace tdl;

// Declare Function RunSqlA Lib "Tandelo.ocx" (Dest As Range, ByVal Sql As Variant, ByVal Source As Variant,
//     ByVal RangeName As Variant, ByVal FieldNames As Boolean) As Long
TDL_EXPORT(LONG, RunSqlA, (IDispatch * *dest, VARIANT sql, VARIANT source, VARIANT rangeName, LONG fieldNames)) {
  // The Boolean flags are read through Flag, and any failure gives the 0 passed to ScalarExport.
  return ScalarExport<LONG>(0, [&] { return tdl::RunSqlA(dest, sql, source, rangeName, Flag(fieldNames)); });
}

// Declare Function RunSqlW Lib "Tandelo.ocx" (Dest As Range, ByVal Sql As Variant, ByVal Source As Variant,
//     ByVal RangeName As Variant, ByVal FieldNames As Boolean, ByVal UseParams As Boolean) As Long
TDL_EXPORT(LONG, RunSqlW, (IDispatch * *dest, VARIANT sql, VARIANT source, VARIANT rangeName, LONG fieldNames,
                           LONG useParams)) {
  return ScalarExport<LONG>(
      0, [&] { return tdl::RunSqlW(dest, sql, source, rangeName, Flag(fieldNames), Flag(useParams)); });
}
