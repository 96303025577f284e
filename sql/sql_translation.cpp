/*
 * Rewrites the pseudo-function calls in a SQL statement before it is opened. ConvertToSql handles
 * FIELDIF, VTC and VALUESTOCOLUMNS. For a cross-tab it builds a SELECT DISTINCT from the
 * statement's own FROM and WHERE clauses and reads the values through ADO. It then turns each
 * value into an alias and a literal for CrossTabColumns. ConvertRangeFunc reads the first cell of
 * each RANGE reference through Excel automation. It replaces the call with a typed literal or a
 * formula piece, and an error there is shown in a box rather than thrown.
 */
#include "sql/sql_translation.h"

#include <optional>
#include <vector>

#include "frame/boundary.h"
#include "frame/dispatch_read.h"
#include "frame/regional_settings.h"
#include "frame/text.h"
#include "sql/ado.h"
#include "sql/connections.h"
#include "sql/core/sql_clauses.h"
#include "sql/core/sql_literals.h"
#include "sql/core/sql_pseudo_functions.h"
#include "sql/core/sql_text_ops.h"
#include "sql/recordsets.h"
#include "sql/sql_message_box.h"
#include "windows/core/input_coding.h"
#include "windows/message_box.h"

namespace tdl {
namespace {

// A missing argument reads as an empty view, so callers never index past the parsed arguments.
std::u16string_view Argument(const FuncParams& call, std::size_t index) {
  return index < call.Args.size() ? std::u16string_view(call.Args[index]) : std::u16string_view{};
}

// A Variant as text in the user's locale; throws when it cannot be.
std::u16string AsText(const VARIANT& value) {
  ScopedVariant text;
  ThrowIfFailed(VariantChangeType(text.Get(), const_cast<VARIANT*>(&value), 0, VT_BSTR));
  return std::u16string(BstrView(V_BSTR(text.Get())));
}

// Nothing when the value does not convert to a double; callers then fall back to the value's text.
std::optional<double> AsNumber(const VARIANT& value) {
  ScopedVariant number;
  if (FAILED(VariantChangeType(number.Get(), const_cast<VARIANT*>(&value), 0, VT_R8))) return std::nullopt;
  return V_R8(number.Get());
}

// The Variant date is split into calendar parts; both the conversion and the split must succeed,
// else nothing.
std::optional<DateParts> AsDate(const VARIANT& value) {
  ScopedVariant date;
  if (FAILED(VariantChangeType(date.Get(), const_cast<VARIANT*>(&value), 0, VT_DATE))) return std::nullopt;
  SYSTEMTIME time{};
  if (!VariantTimeToSystemTime(V_DATE(date.Get()), &time)) return std::nullopt;
  return DateParts{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

// Only the type codes listed here count as dates or text; every other field type is handled as a
// number or as other text.
bool IsDateField(LONG type) { return type == 7 || type == 133 || type == 134 || type == 135; }
bool IsTextField(LONG type) { return type == 8 || type == 129 || type == 130 || (type >= 200 && type <= 203); }

// The distinct values of the recordset's first field, in row order, Null and Empty left out.
std::vector<CrossTabValue> DistinctValues(IDispatch* recordset, std::u16string_view pattern) {
  const ComPtr<IDispatch> fields = AdoObject(recordset, u"Fields");
  const ComPtr<IDispatch> first = AdoObject(fields.Get(), u"Item", {LongArg(0)});
  const LONG type = AdoLong(first.Get(), u"Type");
  std::vector<CrossTabValue> values;
  // A recordset at BOF is not rewound; otherwise it is moved to its first row so that every row is
  // read once by the loop below.
  if (!AdoBool(recordset, u"BOF")) AdoCall(recordset, u"MoveFirst");
  while (!AdoBool(recordset, u"EOF")) {
    ScopedVariant value;
    FieldValue(recordset, LongArg(0), value.Get());
    if (value.Type() != VT_NULL && value.Type() != VT_EMPTY) {
      CrossTabValue item;
      item.Alias = AsText(*value);
      if (IsDateField(type)) {
        item.Kind = CrossTabValue::ValueKind::Date;
        const std::optional<DateParts> date = AsDate(*value);
        // With no date pattern, or a value that does not read as a date, the literal is the same
        // text as the alias.
        item.Literal = pattern.empty() || !date ? item.Alias : FormatDatePattern(pattern, *date, UserDateSeparator());
      } else if (IsTextField(type)) {
        item.Kind = CrossTabValue::ValueKind::Text;
        item.Literal = item.Alias;
      } else {
        item.Kind = CrossTabValue::ValueKind::Other;
        // Booleans are not converted to numbers, so they keep their text form instead of a numeric
        // value.
        const std::optional<double> number = value.Type() == VT_BOOL ? std::nullopt : AsNumber(*value);
        item.Literal = number ? SqlNumber(*number) : item.Alias;
      }
      values.push_back(std::move(item));
    }
    AdoCall(recordset, u"MoveNext");
  }
  return values;
}

SqlDialect CurrentDialect() { return CurrentDatabaseIsSqlServer() ? SqlDialect::SqlServer : SqlDialect::Jet; }

// For a first argument Region and a statement whose clauses are FROM Orders and WHERE Year=2020,
// the lookup is "SELECT DISTINCT Region FROM Orders WHERE Year=2020".
std::u16string CrossTab(const FuncParams& call, std::u16string_view whole, IDispatch* connection) {
  const std::u16string table = GetClause(SqlClause::From, whole);
  const std::u16string where = GetClause(SqlClause::Where, whole);
  std::u16string distinct = u"SELECT DISTINCT " + std::u16string(Argument(call, 0)) + u" FROM " + table;
  if (!where.empty()) distinct.append(u" WHERE ").append(where);
  ComPtr<IDispatch> recordset =
      GetRS(distinct, connection, kAdCmdUnknown, kAdLockBatchOptimistic, kAdOpenStatic, true);
  // GetRS returns null when the lookup cannot be opened; the cross-tab then fails as a whole.
  if (recordset.Get() == nullptr) throw ComFailure{E_FAIL};
  std::u16string columns;
  // The read runs contained so that the recordset is closed on both paths before a failure is
  // turned into E_FAIL.
  const bool read = RunContained([&] {
    columns = CrossTabColumns(Argument(call, 0), DistinctValues(recordset.Get(), call.DateFormat), Argument(call, 1),
                              Argument(call, 2), u"NULL", CurrentDialect());
  });
  CloseRecordset(recordset.Get());
  if (!read) throw ComFailure{E_FAIL};
  return columns;
}

// ---- RANGE ----

struct CellValue {
  // The first cell is kept alongside its value, because its NumberFormat may be read and its Value
  // may be written back.
  ComPtr<IDispatch> cell;
  ScopedVariant value;
};

// Only the first cell of the reference is used: Range(ref) is taken from the target object, then
// its Cells(1, 1).
void ReadCell(const VARIANT& target, std::u16string_view ref, CellValue& cell) {
  IDispatch* object = V_VT(&target) == VT_DISPATCH ? V_DISPATCH(&target) : nullptr;
  if (object == nullptr) throw AutomationError{{DISP_E_TYPEMISMATCH}, u"Object required"};
  ScopedVariant range;
  DispatchRead(object, u"Range", {BstrArg(ref)}, range.Get());
  if (range.Type() != VT_DISPATCH) throw AutomationError{{DISP_E_TYPEMISMATCH}, {}};
  ScopedVariant first;
  DispatchRead(V_DISPATCH(range.Get()), u"Cells", {LongArg(1), LongArg(1)}, first.Get());
  if (first.Type() != VT_DISPATCH || V_DISPATCH(first.Get()) == nullptr) throw AutomationError{{DISP_E_TYPEMISMATCH}, {}};
  // Releasing the Variant hands its reference to the ComPtr, so the cell stays alive after the
  // ScopedVariant goes.
  VARIANT owned = first.Release();
  cell.cell = ComPtr<IDispatch>::Adopt(V_DISPATCH(&owned));
  DispatchRead(cell.cell.Get(), u"Value", {}, cell.value.Get());
}

// Text, empty, Null and error values give T and dates give D. Any other value gives N, unless the
// cell is formatted as text ("@"), which gives T.
char16_t LetterFromValue(const CellValue& cell) {
  switch (cell.value.Type()) {
    case VT_BSTR: case VT_EMPTY: case VT_NULL: case VT_ERROR:
      return u'T';
    case VT_DATE:
      return u'D';
    default: {
      ScopedVariant format;
      DispatchRead(cell.cell.Get(), u"NumberFormat", {}, format.Get());
      return format.Type() == VT_BSTR && BstrView(V_BSTR(format.Get())) == u"@" ? u'T' : u'N';
    }
  }
}

// A value that does not convert to the asked type becomes a text literal. Empty and Null become an
// empty text literal.
std::u16string ValueLiteral(char16_t letter, const VARIANT& value) {
  if (letter == u'D') {
    const std::optional<DateParts> date = AsDate(value);
    if (date) return SqlDateLiteral(u"MM/dd/yy", *date, UserDateSeparator());
  } else if (letter == u'N') {
    const std::optional<double> number = AsNumber(value);
    if (number) return SqlNumber(*number);
  }
  return SqlTextLiteral(V_VT(&value) == VT_EMPTY || V_VT(&value) == VT_NULL ? std::u16string() : AsText(value));
}

// A type taken from the call's arguments wins over the type read from the cell.
std::u16string RangeReplacement(const VARIANT& target, const FuncParams& call, bool valueMode) {
  CellValue cell;
  ReadCell(target, Argument(call, 0), cell);
  const std::optional<char16_t> fromArguments = RangeTypeFromArguments(call);
  const char16_t letter = fromArguments ? *fromArguments : LetterFromValue(cell);
  // An empty cell read as D or N gets a default value, so that the literal or formula has
  // something of that type to use.
  if (cell.value.Type() == VT_EMPTY && letter != u'T') {
    ScopedVariant fallback;
    if (letter == u'D') {
      V_VT(fallback.Get()) = VT_BSTR;
      V_BSTR(fallback.Get()) = Bstr(u"01/01/00").Release();
    } else {
      V_VT(fallback.Get()) = VT_I4;
      V_I4(fallback.Get()) = 0;
    }
    // Only the formula mode writes the default into the worksheet; the value mode substitutes it
    // in memory.
    if (!valueMode) DispatchInvoke(cell.cell.Get(), u"Value", DISPATCH_PROPERTYPUT, {*fallback}, nullptr);
    VariantClear(cell.value.Get());
    ThrowIfFailed(VariantCopy(cell.value.Get(), fallback.Get()));
  }
  if (valueMode) return ValueLiteral(letter, *cell.value);
  return FormulaPiece(Argument(call, 0), std::u16string(1, letter));
}

// The message is the call's text, a line break, the code as a signed decimal number, a colon and
// Excel's message.
void ShowRangeError(const FuncParams& call, HRESULT code, std::u16string_view message) {
  const std::string number = std::to_string(static_cast<long>(code));
  const std::u16string text = call.CallText + u"\r" + std::u16string(number.begin(), number.end()) + u": " +
                              std::u16string(message);
  ShowMsgBoxW(text, MB_ICONEXCLAMATION, u"Error: RANGE", strTCVN3);
}

}  // namespace

std::u16string ConvertToSql(std::u16string_view sql, IDispatch* connection) {
  SqlMessageBox messages;
  std::u16string result(sql);
  // The names are rewritten one after another over the whole statement, so each later name sees
  // the output of the earlier ones.
  for (const char16_t* name : {u"VALUESTOCOLUMNS", u"FIELDIF", u"VTC"}) {
    const bool fieldIf = std::u16string_view(name) == u"FIELDIF";
    result = RewriteEachCall(name, result, messages, [&](const FuncParams& call, std::u16string_view whole) {
      if (!fieldIf) return std::optional<std::u16string>(CrossTab(call, whole, connection));
      // The value arguments are themselves converted first, so pseudo-functions nested inside a
      // FIELDIF are translated too; without a third argument the other branch is NULL.
      const std::u16string value = ConvertToSql(Argument(call, 1), connection);
      const std::u16string other = call.Args.size() >= 3 ? ConvertToSql(Argument(call, 2), connection) : u"NULL";
      return std::optional<std::u16string>(
          FieldIfText(Argument(call, 0), value, other, Argument(call, 3), Argument(call, 4), CurrentDialect()));
    });
  }
  return result;
}

std::u16string ConvertRangeFunc(const VARIANT& target, std::u16string_view sql, bool valueMode) {
  SqlMessageBox messages;
  // Each failing RANGE call shows its own box and gives no replacement; the calls that come after
  // it are still tried.
  return RewriteEachCall(u"Range", sql, messages, [&](const FuncParams& call, std::u16string_view) {
    try {
      return std::optional<std::u16string>(RangeReplacement(target, call, valueMode));
    } catch (const AutomationError& error) {
      ShowRangeError(call, error.code, error.message);
    } catch (const ComFailure& failure) {
      ShowRangeError(call, failure.code, u"");
    }
    return std::optional<std::u16string>();
  });
}

}  // namespace tdl
