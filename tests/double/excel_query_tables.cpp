/*
 * Models query tables on worksheets: QueryTables adds a table at the corner of a destination
 * range, and a QueryTable keeps its connection, command text, settings and parameters. Refresh
 * runs the command through ADO and writes the rows onto the sheet. Before a run, each unquoted "?"
 * in the command text is replaced by the SQL literal of the next parameter, whose value is either
 * a constant or the current content of a source cell. QueryTablesCellAssigned, given a cell's
 * position, lets every table of the workbook re-run when that cell feeds a RefreshOnChange
 * parameter; g_writing keeps a table's own writes from starting such a refresh. After each run,
 * the result area is stored as a name local to the sheet, and Delete detaches the table so that
 * later calls raise.
 */
#include "tests/double/excel_query_tables.h"

#include <algorithm>
#include <array>

#include "tests/double/excel_cell_values.h"
#include "tests/double/excel_collections.h"
#include "tests/double/excel_names.h"
#include "tests/double/excel_range.h"
#include "tests/double/excel_workbook.h"
#include "tests/double/excel_worksheet.h"
#include "tests/double/joined_text.h"
#include "tests/double/recordset_reader.h"
#include "tests/double/sql_quoting.h"

namespace tdl::office {
namespace {

// The settings a query table keeps, in the order of SettingAt's index.
constexpr std::array<const char16_t*, 12> kSettings = {
    u"FieldNames",      u"RowNumbers", u"FillAdjacentFormulas", u"PreserveFormatting",
    u"RefreshOnFileOpen", u"RefreshStyle", u"SavePassword",      u"SaveData",
    u"AdjustColumnWidth", u"RefreshPeriod", u"PreserveColumnInfo", u"BackgroundQuery"};

// While a query table writes its result, the writes start no refresh.
int g_writing = 0;

// Settings are keyed by their upper-case name so that lookups ignore letter case; CharUpperBuffW
// converts in place and is skipped for empty text.
std::u16string Upper(std::u16string_view text) {
  std::u16string upper(text);
  if (!upper.empty()) CharUpperBuffW(reinterpret_cast<LPWSTR>(upper.data()), static_cast<DWORD>(upper.size()));
  return upper;
}

bool StartsWithCase(std::u16string_view text, std::u16string_view prefix) {
  // Only the leading part is compared, letter case not counting, so "oledb;..." passes for the
  // prefix "OLEDB;".
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

std::u16string Literal(const VARIANT& value, long data_type) {
  // Empty and Null values give SQL NULL whatever the data type.
  switch (V_VT(&value)) {
    case VT_EMPTY:
    case VT_NULL:
      return u"NULL";
    default:
      break;
  }
  // With data_type 9, or a value that is already a date, a value that converts to a date is
  // written as a quoted 'YYYY-MM-DD' literal and its time of day is dropped; when the conversion
  // fails, the value falls through to the text path.
  if (data_type == 9 || V_VT(&value) == VT_DATE) {
    OwnedVariant date;
    if (SUCCEEDED(VariantChangeType(date.Out(), const_cast<VARIANT*>(&value), 0, VT_DATE))) {
      SYSTEMTIME st{};
      VariantTimeToSystemTime(V_DATE(&date.Get()), &st);
      wchar_t text[16];
      wsprintfW(text, L"'%04u-%02u-%02u'", st.wYear, st.wMonth, st.wDay);
      return std::u16string(reinterpret_cast<const char16_t*>(text));
    }
  }
  OwnedVariant text;
  // LOCALE_INVARIANT makes a double give "1.5" whatever the user's locale; a value that cannot
  // become text raises an ODBC-style error.
  if (FAILED(VariantChangeTypeEx(text.Out(), const_cast<VARIANT*>(&value), LOCALE_INVARIANT, 0, VT_BSTR))) {
    RaiseAutomationError(u"[Microsoft][ODBC Driver Manager] Invalid parameter value");
  }
  const std::u16string plain = TextOf(V_BSTR(&text.Get()));
  // With data_type 2, a non-text value goes in unquoted (42 stays 42); text values, and every
  // other data type, go through QuotedSql.
  if (data_type == 2 && V_VT(&value) != VT_BSTR) return plain;
  return QuotedSql(plain);
}

}  // namespace

// QueryTable

QueryTable::QueryTable(Shared<Worksheet> sheet, std::u16string name, std::u16string connection, CellArea destination,
                       std::u16string command_text)
    : ExcelObject<QueryTable>(Shared<ExcelApplication>::From(&sheet->App())),
      sheet_(std::move(sheet)),
      name_(std::move(name)),
      connection_(std::move(connection)),
      destination_(destination),
      command_text_(std::move(command_text)) {}

const std::vector<Member<QueryTable>>& QueryTable::Members() {
  using Q = QueryTable;
  static const std::vector<Member<Q>> members = {
      {.name = u"Application", .id = 0x94, .get = &Q::GetApplication},
      {.name = u"Parent", .id = 0x96, .get = &Q::GetParent},
      {.name = u"Name", .id = 0x6E, .get = &Q::GetName, .put = &Q::PutName},
      {.name = u"Connection", .id = 0x598, .get = &Q::GetConnection, .put = &Q::PutConnection},
      {.name = u"CommandText", .id = 0x725, .get = &Q::GetCommandText, .put = &Q::PutCommandText},
      {.name = u"Sql", .id = 0xC8, .get = &Q::GetCommandText, .put = &Q::PutCommandText},
      {.name = u"FieldNames", .id = 0x630, .get = &Q::GetSetting<0>, .put = &Q::PutSetting<0>},
      {.name = u"RowNumbers", .id = 0x631, .get = &Q::GetSetting<1>, .put = &Q::PutSetting<1>},
      {.name = u"FillAdjacentFormulas", .id = 0x632, .get = &Q::GetSetting<2>, .put = &Q::PutSetting<2>},
      {.name = u"PreserveFormatting", .id = 0x5DC, .get = &Q::GetSetting<3>, .put = &Q::PutSetting<3>},
      {.name = u"RefreshOnFileOpen", .id = 0x5C7, .get = &Q::GetSetting<4>, .put = &Q::PutSetting<4>},
      {.name = u"RefreshStyle", .id = 0x636, .get = &Q::GetSetting<5>, .put = &Q::PutSetting<5>},
      {.name = u"SavePassword", .id = 0x5C9, .get = &Q::GetSetting<6>, .put = &Q::PutSetting<6>},
      {.name = u"SaveData", .id = 0x2B4, .get = &Q::GetSetting<7>, .put = &Q::PutSetting<7>},
      {.name = u"AdjustColumnWidth", .id = 0x74C, .get = &Q::GetSetting<8>, .put = &Q::PutSetting<8>},
      {.name = u"RefreshPeriod", .id = 0x729, .get = &Q::GetSetting<9>, .put = &Q::PutSetting<9>},
      {.name = u"PreserveColumnInfo", .id = 0x74D, .get = &Q::GetSetting<10>, .put = &Q::PutSetting<10>},
      {.name = u"BackgroundQuery", .id = 0x593, .get = &Q::GetSetting<11>, .put = &Q::PutSetting<11>},
      {.name = u"Refresh", .id = 0x589, .parameters = {u"BackgroundQuery"}, .call = &Q::Refresh},
      {.name = u"ResultRange", .id = 0x5C6, .get = &Q::GetResultRange},
      {.name = u"Destination", .id = 0x2A9, .get = &Q::GetDestination},
      {.name = u"Parameters", .id = 0x639, .get = &Q::GetParameters},
      {.name = u"Delete", .id = 0x75, .call = &Q::Delete},
  };
  return members;
}

// An unset setting yields a static empty VARIANT, so callers can test for VT_EMPTY without any
// lookup of their own.
const VARIANT& QueryTable::Setting(std::u16string_view name) const {
  static const VARIANT kNone{};
  const auto found = settings_.find(Upper(name));
  return found == settings_.end() ? kNone : found->second.Get();
}

bool QueryTable::Covers(const Worksheet& sheet, long row, long column) const {
  if (deleted_ || sheet_.Get() != &sheet) return false;
  // After a refresh, the covered cells are the result area; before the first refresh, only the
  // destination corner.
  return result_ ? result_->Contains(row, column) : destination_.Contains(row, column);
}

// Called first by every member that needs the sheet, since Detach has released sheet_.
void QueryTable::RequireAttached() const {
  if (deleted_) RaiseObjectDefinedError();
}

std::u16string QueryTable::StatementWithParameters() const {
  std::u16string out;
  size_t next = 0;
  bool quoted = false;
  for (char16_t c : command_text_) {
    // Each apostrophe toggles quoting, so a "?" inside a SQL string literal is kept; an escaped ''
    // toggles twice and leaves the state as it was.
    if (c == u'\'') quoted = !quoted;
    if (c != u'?' || quoted) {
      out += c;
      continue;
    }
    // Parameters are consumed in order, one per placeholder; more placeholders than parameters
    // raise, while extra parameters are ignored.
    if (next >= parameters_.size()) {
      RaiseAutomationError(u"[Microsoft][ODBC Driver Manager] COUNT field incorrect or syntax error");
    }
    const QueryParameter& p = *parameters_[next++];
    // CurrentValue raises for a prompt parameter, so a command with such a placeholder cannot run.
    out += Literal(p.CurrentValue().Get(), p.DataType());
  }
  return out;
}

void QueryTable::Run() {
  RequireAttached();
  // The count rises and the old error is cleared before the query, so a failed run still counts,
  // and last_error_ holds only the latest failure's description before it is rethrown.
  ++refreshes_;
  last_error_.clear();
  RecordsetRows rows;
  try {
    rows = QueryThroughAdo(connection_, StatementWithParameters());
  } catch (const AutomationError& error) {
    last_error_ = error.description;
    throw;
  }
  const VARIANT& field_names = Setting(u"FieldNames");
  OwnedVariant header_flag;
  // FieldNames counts as true when it was never set; a stored value that cannot convert to Boolean
  // counts as false.
  const bool header = V_VT(&field_names) == VT_EMPTY ||
                      (SUCCEEDED(VariantChangeType(header_flag.Out(), const_cast<VARIANT*>(&field_names), 0, VT_BOOL)) &&
                       V_BOOL(&header_flag.Get()) != VARIANT_FALSE);
  // At least one row and one column are claimed, so an empty result without a header still
  // occupies the corner cell; 3 columns and 4 rows with a header give a 5 by 3 area.
  const long columns = std::max<long>(1, static_cast<long>(rows.names.size()));
  const long height = std::max<long>(1, static_cast<long>(rows.RowCount()) + (header ? 1 : 0));
  const CellArea area{destination_.top, destination_.left, height, columns};
  // The whole area must fit on the sheet before anything is written, so an oversized result leaves
  // the previous result untouched.
  if (area.Bottom() > sheet_->Size().rows || area.Right() > sheet_->Size().columns) RaiseObjectDefinedError();
  // Done's destructor lowers the counter even when a write throws, so QueryTablesCellAssigned
  // ignores exactly these writes.
  ++g_writing;
  struct Done {
    ~Done() { --g_writing; }
  } done;
  // The previous result is cleared only now, after the new data is in hand, so a smaller new
  // result leaves no stale cells behind.
  if (result_) sheet_->Clear(*result_);
  long row = area.top;
  if (header) {
    for (size_t c = 0; c < rows.names.size(); ++c) sheet_->SetText(row, area.left + static_cast<long>(c), rows.names[c]);
    ++row;
  }
  // Empty DISPPARAMS give CellValueFrom an argument set that holds nothing.
  const DISPPARAMS none{nullptr, nullptr, 0, 0};
  const Arguments no_args(none, 0, false, LOCALE_USER_DEFAULT);
  for (size_t r = 0; r < rows.RowCount(); ++r, ++row) {
    for (size_t c = 0; c < rows.names.size(); ++c) {
      // Cells are stored row by row, so row r, column c lies at r * columns + c.
      sheet_->SetCell(row, area.left + static_cast<long>(c),
                      CellValueFrom(rows.cells[r * rows.names.size() + c].Get(), no_args).Get());
    }
  }
  result_ = area;
  // The fields are name, scope, sheet, area and formula: a name called like the table, local to
  // this sheet, over the new area; Define replaces the area of an earlier run.
  sheet_->Book().Names().Define({name_, sheet_, sheet_, area, u""});
}

void QueryTable::CellChanged(const Worksheet& sheet, long row, long column) {
  // refreshing_ skips changes made while this table is already refreshing, so a refresh never
  // starts itself again.
  if (deleted_ || refreshing_) return;
  for (const Shared<QueryParameter>& p : parameters_) {
    // Only the first matching parameter triggers, so the table runs once however many parameters
    // share the cell.
    if (p->Type() == kXlRange && p->RefreshOnChange() && p->SourceSheet() == &sheet && p->SourceRow() == row &&
        p->SourceColumn() == column) {
      refreshing_ = true;
      try {
        // Errors are swallowed so that the cell assignment which caused the refresh still
        // succeeds; Run has already stored the description in last_error_.
        Run();
      } catch (...) {
        // Excel reports a failed background refresh in its own dialog; the message is kept.
      }
      refreshing_ = false;
      return;
    }
  }
}

// Parameters are detached and dropped and the sheet released; deleted_ makes RequireAttached raise
// and Covers answer false from then on.
void QueryTable::Detach() {
  for (Shared<QueryParameter>& p : parameters_) p->Detach();
  parameters_.clear();
  deleted_ = true;
  sheet_.Reset();
}

VARIANT QueryTable::GetName(const Arguments&) { return TextValue(name_); }

void QueryTable::PutName(const Arguments& args, const VARIANT& value) {
  RequireAttached();
  OwnedVariant text;
  args.Convert(value, VT_BSTR, text.Out());
  const std::u16string name = TextOf(V_BSTR(&text.Get()));
  // The new name is validated against the sheet's size before anything changes.
  if (!IsValidDefinedName(name, sheet_->Size())) RaiseAutomationError(u"The name that you entered is not valid.");
  DefinedNames& names = sheet_->Book().Names();
  // The result name is moved: the old entry is copied, removed and defined again under the new
  // name, so Name objects on the old entry raise from then on; before the first refresh there is
  // no name to move.
  if (const auto old = names.Find(name_, sheet_.Get())) {
    DefinedName renamed = *old;
    names.Remove(*old);
    renamed.name = name;
    names.Define(renamed);
  }
  name_ = name;
}

VARIANT QueryTable::GetConnection(const Arguments&) { return TextValue(connection_); }
void QueryTable::PutConnection(const Arguments& args, const VARIANT& value) {
  OwnedVariant text;
  args.Convert(value, VT_BSTR, text.Out());
  connection_ = TextOf(V_BSTR(&text.Get()));
}

VARIANT QueryTable::GetCommandText(const Arguments&) { return TextValue(command_text_); }
void QueryTable::PutCommandText(const Arguments& args, const VARIANT& value) {
  OwnedVariant text;
  args.Convert(value, VT_BSTR, text.Out());
  command_text_ = TextOf(V_BSTR(&text.Get()));
}

template <int kIndex>
VARIANT QueryTable::GetSetting(const Arguments&) {
  // Defaults follow the order of kSettings and apply until a value is stored: FieldNames true,
  // RowNumbers false, RefreshStyle 1, RefreshPeriod 0, and so on.
  static const std::array<VARIANT (*)(), 12> defaults = {
      [] { return BoolValue(true); },  [] { return BoolValue(false); }, [] { return BoolValue(false); },
      [] { return BoolValue(true); },  [] { return BoolValue(false); }, [] { return LongValue(1); },
      [] { return BoolValue(false); }, [] { return BoolValue(true); },  [] { return BoolValue(true); },
      [] { return LongValue(0); },     [] { return BoolValue(true); },  [] { return BoolValue(true); }};
  const VARIANT& stored = Setting(kSettings[kIndex]);
  // A stored value is handed back as a copy the caller owns; it is returned as stored, with no
  // conversion.
  return V_VT(&stored) == VT_EMPTY ? defaults[kIndex]() : OwnedVariant::CopyOf(stored).Release();
}

template <int kIndex>
void QueryTable::PutSetting(const Arguments&, const VARIANT& value) {
  // Any variant is stored as given, with no type check; FieldNames set to text, for example, is
  // only interpreted when Run converts it.
  settings_[Upper(kSettings[kIndex])] = OwnedVariant::CopyOf(value);
}

VARIANT QueryTable::Refresh(const Arguments& args) {
  RequireAttached();
  // The argument is kept under its own key, apart from the BackgroundQuery setting, so it does not
  // change that property's value.
  if (args.Has(0)) settings_[u"REFRESH.BACKGROUNDQUERY"] = OwnedVariant::CopyOf(*args.Find(0));
  // A Refresh that arrives while this table is refreshing returns false without running.
  if (refreshing_) return BoolValue(false);
  refreshing_ = true;
  // Done resets refreshing_ even when Run throws, so a failed refresh does not block the next one.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{refreshing_};
  Run();
  return BoolValue(true);
}

VARIANT QueryTable::GetResultRange(const Arguments&) {
  RequireAttached();
  // ResultRange raises until a run has succeeded.
  if (!result_) RaiseObjectDefinedError();
  return ObjectValue(sheet_->RangeOver(*result_).Get());
}

VARIANT QueryTable::GetDestination(const Arguments&) {
  RequireAttached();
  // Destination is always the single corner cell kept by Add, whatever the size of the result.
  return ObjectValue(sheet_->RangeOver(destination_).Get());
}

VARIANT QueryTable::GetParameters(const Arguments&) {
  RequireAttached();
  return ObjectValue(MakeShared<QueryParameters>(Shared<QueryTable>::From(this)).Get());
}

VARIANT QueryTable::GetParent(const Arguments&) {
  RequireAttached();
  return ObjectValue(sheet_.Get());
}

VARIANT QueryTable::Delete(const Arguments&) {
  RequireAttached();
  // self keeps this object alive through RemoveQueryTable and Detach, in case the sheet's list
  // held its last reference.
  Shared<QueryTable> self = Shared<QueryTable>::From(this);
  sheet_->RemoveQueryTable(*this);
  Detach();
  return EmptyValue();
}

void QueryTablesCellAssigned(Worksheet& sheet, long row, long column) {
  // Writes made by a running query table are ignored here.
  if (g_writing > 0) return;
  Workbook& book = sheet.Book();
  std::vector<Shared<QueryTable>> tables;
  // Tables from every sheet are gathered, since a parameter's source cell may lie on a sheet other
  // than its table's.
  for (size_t i = 0; i < book.SheetCount(); ++i) {
    for (const Shared<QueryTable>& table : book.SheetAt(i).QueryTableList()) tables.push_back(table);
  }
  for (const Shared<QueryTable>& table : tables) table->CellChanged(sheet, row, column);
}

// QueryTables

QueryTables::QueryTables(Shared<Worksheet> sheet)
    : ExcelObject<QueryTables>(Shared<ExcelApplication>::From(&sheet->App())), sheet_(std::move(sheet)) {}

const std::vector<Member<QueryTables>>& QueryTables::Members() {
  using Q = QueryTables;
  static const std::vector<Member<Q>> members = {
      {.name = u"Application", .id = 0x94, .get = &Q::GetApplication},
      {.name = u"Parent", .id = 0x96, .get = &Q::GetParent},
      {.name = u"Add", .id = 0xB5, .parameters = {u"Connection", u"Destination", u"Sql"}, .required = 2, .call = &Q::Add},
      {.name = u"Count", .id = 0x76, .get = &Q::GetCount},
      {.name = u"Item", .id = 0xAA, .parameters = {u"Index"}, .required = 1, .get = &Q::Item},
      {.name = u"_Default", .id = DISPID_VALUE, .parameters = {u"Index"}, .required = 1, .get = &Q::Item},
  };
  return members;
}

VARIANT QueryTables::Add(const Arguments& args) {
  const std::u16string connection = args.Text(0, u"");
  const VARIANT& destination = args.Required(1);
  // The destination must be a Range of this double on this same sheet; otherwise, or when the
  // connection starts with neither "OLEDB;" nor "ODBC;", Add fails.
  const Range* range = V_VT(&destination) == VT_DISPATCH ? DoubleOf<Range>(V_DISPATCH(&destination)) : nullptr;
  if (range == nullptr || &range->Sheet() != sheet_.Get()) RaiseMethodFailed(u"Add", u"QueryTables");
  if (!StartsWithCase(connection, u"OLEDB;") && !StartsWithCase(connection, u"ODBC;")) {
    RaiseMethodFailed(u"Add", u"QueryTables");
  }
  // Only the top-left cell of the destination is kept; the result grows from there on each
  // refresh.
  const CellArea corner{range->Area().top, range->Area().left, 1, 1};
  // Sql is optional and gives empty command text when absent.
  return ObjectValue(sheet_->AddQueryTable(connection, corner, args.Text(2, u"")).Get());
}

VARIANT QueryTables::GetCount(const Arguments&) {
  return LongValue(static_cast<LONG>(sheet_->QueryTableList().size()));
}

VARIANT QueryTables::Item(const Arguments& args) {
  std::vector<std::u16string> names;
  for (const Shared<QueryTable>& table : sheet_->QueryTableList()) names.push_back(table->Name());
  // Items are numbered in the sheet's list order and can also be named by table name, letter case
  // not counting.
  return ObjectValue(sheet_->QueryTableList()[CollectionIndex(args, names)].Get());
}

VARIANT QueryTables::GetParent(const Arguments&) { return ObjectValue(sheet_.Get()); }

// Parameters

QueryParameters::QueryParameters(Shared<QueryTable> table)
    : ExcelObject<QueryParameters>(Shared<ExcelApplication>::From(&table->App())), table_(std::move(table)) {}

const std::vector<Member<QueryParameters>>& QueryParameters::Members() {
  using P = QueryParameters;
  static const std::vector<Member<P>> members = {
      {.name = u"Application", .id = 0x94, .get = &P::GetApplication},
      {.name = u"Add", .id = 0xB5, .parameters = {u"Name", u"iDataType"}, .required = 1, .call = &P::Add},
      {.name = u"Count", .id = 0x76, .get = &P::GetCount},
      {.name = u"Item", .id = 0xAA, .parameters = {u"Index"}, .required = 1, .get = &P::Item},
      {.name = u"_Default", .id = DISPID_VALUE, .parameters = {u"Index"}, .required = 1, .get = &P::Item},
      {.name = u"Delete", .id = 0x75, .call = &P::Delete},
  };
  return members;
}

VARIANT QueryParameters::Add(const Arguments& args) {
  // DataType is 0 when iDataType is absent.
  Shared<QueryParameter> parameter = MakeShared<QueryParameter>(Shared<ExcelApplication>::From(&App()),
                                                                args.Text(0, u""), args.Long(1, 0));
  // The parameter is appended at the end, so the order of Add calls is the order in which "?"
  // placeholders are filled.
  table_->Parameters().push_back(parameter);
  return ObjectValue(parameter.Get());
}

VARIANT QueryParameters::GetCount(const Arguments&) { return LongValue(static_cast<LONG>(table_->Parameters().size())); }

// The names are collected at call time, so a renamed or deleted parameter is seen at once.
VARIANT QueryParameters::Item(const Arguments& args) {
  std::vector<std::u16string> names;
  for (const Shared<QueryParameter>& p : table_->Parameters()) names.push_back(p->Name());
  return ObjectValue(table_->Parameters()[CollectionIndex(args, names)].Get());
}

VARIANT QueryParameters::Delete(const Arguments&) {
  // Delete on the collection removes every parameter of the table, detaching each one first.
  for (Shared<QueryParameter>& p : table_->Parameters()) p->Detach();
  table_->Parameters().clear();
  return EmptyValue();
}

// Parameter

QueryParameter::QueryParameter(Shared<ExcelApplication> app, std::u16string name, long data_type)
    : ExcelObject<QueryParameter>(std::move(app)), name_(std::move(name)), data_type_(data_type) {}

const std::vector<Member<QueryParameter>>& QueryParameter::Members() {
  using P = QueryParameter;
  static const std::vector<Member<P>> members = {
      {.name = u"Application", .id = 0x94, .get = &P::GetApplication},
      {.name = u"Name", .id = 0x6E, .get = &P::GetName},
      {.name = u"DataType", .id = 0x2D2, .get = &P::GetDataType},
      {.name = u"Type", .id = 0x6C, .get = &P::GetType},
      {.name = u"SetParam", .id = 0x63F, .parameters = {u"Type", u"Value"}, .required = 2, .call = &P::SetParam},
      {.name = u"RefreshOnChange", .id = 0x757, .get = &P::GetRefreshOnChange, .put = &P::PutRefreshOnChange},
      {.name = u"SourceRange", .id = 0x640, .get = &P::GetSourceRange},
      {.name = u"Value", .id = 0x6, .get = &P::GetValue},
  };
  return members;
}

OwnedVariant QueryParameter::CurrentValue() const {
  // A range parameter reads its cell at each run, so every refresh uses the cell's current
  // content; a prompt parameter, or a range parameter without a source, raises.
  if (type_ == kXlRange && source_sheet_) return OwnedVariant::CopyOf(source_sheet_->Cell(source_row_, source_column_));
  if (type_ == kXlConstant) return constant_;
  RaiseAutomationError(u"[Microsoft][ODBC Driver Manager] Invalid parameter value");
}

VARIANT QueryParameter::GetName(const Arguments&) { return TextValue(name_); }
VARIANT QueryParameter::GetDataType(const Arguments&) { return LongValue(data_type_); }
VARIANT QueryParameter::GetType(const Arguments&) { return LongValue(type_); }

VARIANT QueryParameter::SetParam(const Arguments& args) {
  // Type is kXlPrompt when missing, but Value is still required.
  const long type = args.Long(0, kXlPrompt);
  const VARIANT& value = args.Required(1);
  if (type == kXlRange) {
    const Range* range = V_VT(&value) == VT_DISPATCH ? DoubleOf<Range>(V_DISPATCH(&value)) : nullptr;
    if (range == nullptr) RaiseMethodFailed(u"SetParam", u"Parameter");
    // Only the top-left cell of the given range becomes the source.
    source_sheet_ = Shared<Worksheet>::From(&range->Sheet());
    source_row_ = range->Area().top;
    source_column_ = range->Area().left;
  } else if (type == kXlConstant) {
    constant_ = OwnedVariant::CopyOf(value);
    // Switching to a constant drops the source sheet; switching to a range keeps the old constant,
    // which CurrentValue and Value then ignore.
    source_sheet_.Reset();
  } else if (type != kXlPrompt) {
    RaiseMethodFailed(u"SetParam", u"Parameter");
  }
  // type_ changes only after every check has passed, so a failed call leaves the parameter as it
  // was.
  type_ = type;
  return EmptyValue();
}

VARIANT QueryParameter::GetRefreshOnChange(const Arguments&) { return BoolValue(refresh_on_change_); }
void QueryParameter::PutRefreshOnChange(const Arguments& args, const VARIANT& value) {
  OwnedVariant flag;
  args.Convert(value, VT_BOOL, flag.Out());
  // Turning the flag on needs a range parameter; turning it off is accepted for any type.
  if (type_ != kXlRange && V_BOOL(&flag.Get()) != VARIANT_FALSE) {
    RaiseAutomationError(u"RefreshOnChange can only be set for a parameter that takes its value from a cell.");
  }
  refresh_on_change_ = V_BOOL(&flag.Get()) != VARIANT_FALSE;
}

VARIANT QueryParameter::GetSourceRange(const Arguments&) {
  // Only a range parameter with a source gives a range; every other parameter gives an empty
  // value.
  if (type_ != kXlRange || !source_sheet_) return EmptyValue();
  return ObjectValue(source_sheet_->RangeOver({source_row_, source_column_, 1, 1}).Get());
}

VARIANT QueryParameter::GetValue(const Arguments&) {
  // Only a constant parameter reports its value; range and prompt parameters give an empty value
  // here.
  return type_ == kXlConstant ? OwnedVariant(constant_).Release() : EmptyValue();
}

}  // namespace tdl::office
