/*
 * Implements the Range members of the Office double: each getter or method is bound by name and
 * dispatch id in `Members`, and reads or writes the cells of `sheet_` inside `area_`. Derived
 * ranges (Offset, Resize, Item, Cells, Columns, Rows) are new Range objects on the same sheet;
 * each one is checked against the sheet's size before it is returned. `RangeView` turns RowIndex
 * and ColumnIndex into an item of a Cells, Columns or Rows view. `ResolveReference` and
 * `RangeFromArguments` turn `Range(...)` arguments (reference texts, defined names or Range
 * objects) into a sheet and an area.
 */
#include "tests/double/excel_range.h"

#include <algorithm>
#include <climits>

#include "tests/double/excel_cell_values.h"
#include "tests/double/excel_names.h"
#include "tests/double/excel_query_tables.h"
#include "tests/double/recordset_reader.h"
#include "tests/double/excel_workbook.h"
#include "tests/double/excel_worksheet.h"

namespace tdl::office {
namespace {

// True only when the area has at least one row and one column, starts at row and column 1 or
// later, and ends inside the sheet's size.
bool InSheet(const CellArea& area, SheetSize size) {
  return area.top >= 1 && area.left >= 1 && area.rows >= 1 && area.columns >= 1 && area.Bottom() <= size.rows &&
         area.Right() <= size.columns;
}

// A ColumnIndex may be a number or column letters ("B").
long ColumnIndexOf(const Arguments& args, size_t index) {
  const VARIANT* v = args.Find(index);
  // Letter columns are read in base 26 with digits 1 to 26: "AB" gives 1*26 + 2 = 28. Lower-case
  // letters are folded to upper case first.
  if (V_VT(v) == VT_BSTR) {
    const std::u16string letters = TextOf(V_BSTR(v));
    long column = 0;
    for (char16_t c : letters) {
      const char16_t upper = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
      // The 100000 limit stops the running value before another multiplication by 26 could
      // overflow a long; any non-letter character is a type mismatch at that argument's position.
      if (upper < u'A' || upper > u'Z' || column > 100000) throw DispatchFault{DISP_E_TYPEMISMATCH, args.PositionOf(index)};
      column = column * 26 + (upper - u'A' + 1);
    }
    // An empty text leaves column 0 and falls through to the numeric reading below.
    if (column != 0) return column;
  }
  return args.Long(index, 1);
}

}  // namespace

Range::Range(Shared<Worksheet> sheet, CellArea area, RangeKind kind)
    : ExcelObject<Range>(Shared<ExcelApplication>::From(&sheet->App())), sheet_(std::move(sheet)), area_(area),
      kind_(kind) {}

// Built once and shared by every Range. `_Default` takes the same RowIndex and ColumnIndex as
// Item, so `r(2, 3)` on a range reaches `GetDefault`.
const std::vector<Member<Range>>& Range::Members() {
  using R = Range;
  static const std::vector<Member<R>> members = {
      {.name = u"Application", .id = 0x94, .get = &R::GetApplication},
      {.name = u"Parent", .id = 0x96, .get = &R::GetWorksheet},
      {.name = u"Worksheet", .id = 0x15C, .get = &R::GetWorksheet},
      {.name = u"_Default", .id = DISPID_VALUE, .parameters = {u"RowIndex", u"ColumnIndex"}, .get = &R::GetDefault,
       .put = &R::PutValue},
      {.name = u"Value", .id = 0x6, .parameters = {u"RangeValueDataType"}, .get = &R::GetValue, .put = &R::PutValue},
      {.name = u"Value2", .id = 0x56C, .get = &R::GetValue2, .put = &R::PutValue},
      {.name = u"Address", .id = 0xEC,
       .parameters = {u"RowAbsolute", u"ColumnAbsolute", u"ReferenceStyle", u"External", u"RelativeTo"},
       .get = &R::GetAddress},
      {.name = u"Item", .id = 0xAA, .parameters = {u"RowIndex", u"ColumnIndex"}, .required = 1, .get = &R::GetItem},
      {.name = u"Cells", .id = 0xEE, .parameters = {u"RowIndex", u"ColumnIndex"}, .get = &R::GetCells},
      {.name = u"Columns", .id = 0xF1, .parameters = {u"RowIndex", u"ColumnIndex"}, .get = &R::GetColumns},
      {.name = u"Rows", .id = 0x102, .parameters = {u"RowIndex", u"ColumnIndex"}, .get = &R::GetRows},
      {.name = u"Count", .id = 0x76, .get = &R::GetCount},
      {.name = u"Row", .id = 0x101, .get = &R::GetRow},
      {.name = u"Column", .id = 0xF0, .get = &R::GetColumn},
      {.name = u"Offset", .id = 0xFE, .parameters = {u"RowOffset", u"ColumnOffset"}, .get = &R::GetOffset},
      {.name = u"Resize", .id = 0x100, .parameters = {u"RowSize", u"ColumnSize"}, .get = &R::GetResize},
      {.name = u"NumberFormat", .id = 0xC1, .get = &R::GetNumberFormat, .put = &R::PutNumberFormat},
      {.name = u"ClearContents", .id = 0x71, .call = &R::ClearContents},
      {.name = u"CopyFromRecordset", .id = 0x480, .parameters = {u"Data", u"MaxRows", u"MaxColumns"}, .required = 1,
       .call = &R::CopyFromRecordset},
      {.name = u"QueryTable", .id = 0x56A, .get = &R::GetQueryTable},
  };
  return members;
}

VARIANT Range::Result(const CellArea& area) const {
  if (!InSheet(area, sheet_->Size())) RaiseObjectDefinedError();
  return ObjectValue(MakeShared<Range>(sheet_, area).Get());
}

VARIANT RangeView(const Shared<Worksheet>& sheet, const CellArea& area, RangeKind kind, const Arguments& args) {
  // Without RowIndex the whole view is returned; a ColumnIndex alone is rejected as a missing
  // required parameter.
  if (!args.Has(0)) {
    if (args.Has(1)) throw DispatchFault{DISP_E_PARAMNOTOPTIONAL};
    return ObjectValue(MakeShared<Range>(sheet, area, kind).Get());
  }
  const long n = args.Long(0, 1);
  CellArea item;
  RangeKind item_kind = RangeKind::Cells;
  if (args.Has(1)) {
    // Both indexes count from the area's top-left corner. For an area at row 3, column 2, the
    // arguments (2, "C") give row 3+2-1 = 4 and column 2+3-1 = 4, whatever the view.
    item = {area.top + n - 1, area.left + ColumnIndexOf(args, 1) - 1, 1, 1};
  } else if (kind == RangeKind::Columns) {
    item = {area.top, area.left + n - 1, area.rows, 1};
    item_kind = RangeKind::Columns;
  } else if (kind == RangeKind::Rows) {
    item = {area.top + n - 1, area.left, 1, area.columns};
    item_kind = RangeKind::Rows;
  } else {
    // Only the cell count rejects n below 1 here; a row or column index outside the sheet is
    // caught by the InSheet check further down.
    if (n < 1) RaiseObjectDefinedError();
    // Cells are counted row by row. In an area 2 columns wide, n = 5 gives a row offset of 4/2 = 2
    // and a column offset of 4%2 = 0.
    item = {area.top + (n - 1) / area.columns, area.left + (n - 1) % area.columns, 1, 1};
  }
  if (!InSheet(item, sheet->Size())) RaiseObjectDefinedError();
  return ObjectValue(MakeShared<Range>(sheet, item, item_kind).Get());
}

VARIANT Range::GetValue(const Arguments&) { return AreaValue(*sheet_, area_, false); }
VARIANT Range::GetValue2(const Arguments&) { return AreaValue(*sheet_, area_, true); }
void Range::PutValue(const Arguments& args, const VARIANT& value) { AssignAreaValue(*sheet_, area_, value, args); }

VARIANT Range::GetDefault(const Arguments& args) {
  // With an index the default member acts as Item; without one it is Value.
  return args.Has(0) ? RangeView(sheet_, area_, kind_, args) : GetValue(args);
}

VARIANT Range::GetItem(const Arguments& args) { return RangeView(sheet_, area_, kind_, args); }
VARIANT Range::GetCells(const Arguments& args) { return RangeView(sheet_, area_, RangeKind::Cells, args); }
VARIANT Range::GetColumns(const Arguments& args) { return RangeView(sheet_, area_, RangeKind::Columns, args); }
VARIANT Range::GetRows(const Arguments& args) { return RangeView(sheet_, area_, RangeKind::Rows, args); }

VARIANT Range::GetAddress(const Arguments& args) {
  AddressForm form;
  // Both parts are absolute unless asked otherwise, and the reference style is A1 by default; any
  // style other than A1 or R1C1 fails.
  form.row_absolute = args.Bool(0, true);
  form.column_absolute = args.Bool(1, true);
  const LONG style = args.Long(2, kXlA1);
  if (style != kXlA1 && style != kXlR1C1) RaiseMethodFailed(u"Address", u"Range");
  form.style = style == kXlR1C1 ? ReferenceStyle::R1C1 : ReferenceStyle::A1;
  const bool external = args.Bool(3, false);
  // Relative R1C1 parts count from RelativeTo's first cell; it is not read otherwise.
  if (form.style == ReferenceStyle::R1C1 && (!form.row_absolute || !form.column_absolute) && args.Has(4)) {
    const VARIANT* relative_to = args.Find(4);
    const Range* base = V_VT(relative_to) == VT_DISPATCH ? DoubleOf<Range>(V_DISPATCH(relative_to)) : nullptr;
    if (base == nullptr) RaiseMethodFailed(u"Address", u"Range");
    form.base_row = base->area_.top;
    form.base_column = base->area_.left;
  }
  std::u16string text = FormatArea(area_, form, sheet_->Size());
  // External prepends the workbook-and-sheet qualifier to the address.
  if (external) text = SheetPrefix(sheet_->Book().Name(), sheet_->Name()) + text;
  return TextValue(text);
}

VARIANT Range::GetCount(const Arguments&) {
  // Computed in 64 bits, because rows times columns can exceed what a LONG holds; that case
  // becomes an Overflow error and is not truncated.
  const long long count = kind_ == RangeKind::Columns ? area_.columns
                          : kind_ == RangeKind::Rows  ? area_.rows
                                                      : static_cast<long long>(area_.rows) * area_.columns;
  if (count > LONG_MAX) RaiseAutomationError(u"Overflow");
  return LongValue(static_cast<LONG>(count));
}

VARIANT Range::GetRow(const Arguments&) { return LongValue(area_.top); }
VARIANT Range::GetColumn(const Arguments&) { return LongValue(area_.left); }

VARIANT Range::GetOffset(const Arguments& args) {
  const long rows = args.Long(0, 0);
  const long columns = args.Long(1, 0);
  // Keeps the size and moves the corner; Result raises Excel's error if the moved area leaves the
  // sheet.
  return Result({area_.top + rows, area_.left + columns, area_.rows, area_.columns});
}

VARIANT Range::GetResize(const Arguments& args) {
  // An omitted size keeps the current one, so Resize(, 3) changes only the width.
  const long rows = args.Long(0, area_.rows);
  const long columns = args.Long(1, area_.columns);
  if (rows < 1 || columns < 1) RaiseObjectDefinedError();
  return Result({area_.top, area_.left, rows, columns});
}

VARIANT Range::GetWorksheet(const Arguments&) { return ObjectValue(sheet_.Get()); }

// The format that all the area's cells share, or Null when they differ.
VARIANT Range::GetNumberFormat(const Arguments&) {
  // Compares every cell with the top-left cell's format, so a single differing cell makes the
  // result Null.
  const std::u16string& first = sheet_->NumberFormat(area_.top, area_.left);
  for (long r = area_.top; r <= area_.Bottom(); ++r) {
    for (long c = area_.left; c <= area_.Right(); ++c) {
      if (sheet_->NumberFormat(r, c) != first) return NullValue();
    }
  }
  return TextValue(first);
}

void Range::PutNumberFormat(const Arguments& args, const VARIANT& value) {
  OwnedVariant text;
  // The value is converted to text once and then written to every cell; a failed conversion leaves
  // every format unchanged.
  args.Convert(value, VT_BSTR, text.Out());
  for (long r = area_.top; r <= area_.Bottom(); ++r) {
    for (long c = area_.left; c <= area_.Right(); ++c) sheet_->SetNumberFormat(r, c, TextOf(V_BSTR(&text.Get())));
  }
}

VARIANT Range::ClearContents(const Arguments&) {
  sheet_->Clear(area_);
  // Returns True once the sheet has cleared the area.
  return BoolValue(true);
}

VARIANT Range::CopyFromRecordset(const Arguments& args) {
  const VARIANT& data = args.Required(0);
  if (V_VT(&data) != VT_DISPATCH || V_DISPATCH(&data) == nullptr) RaiseMethodFailed(u"CopyFromRecordset", u"Range");
  RecordsetRows rows;
  try {
    // A MaxRows or MaxColumns of 0 is passed on as given. Any automation error from reading the
    // recordset is reported as the method's failure.
    rows = ReadRecordset(V_DISPATCH(&data), args.Long(1, 0), args.Long(2, 0));
  } catch (const AutomationError&) {
    RaiseMethodFailed(u"CopyFromRecordset", u"Range");
  }
  const size_t columns = rows.names.size();
  const long count = static_cast<long>(rows.RowCount());
  // The fit is checked before any cell is written, so a recordset too large for the sheet writes
  // nothing. An empty recordset skips the check, writes nothing and returns 0.
  if (count > 0 && (area_.top + count - 1 > sheet_->Size().rows ||
                    area_.left + static_cast<long>(columns) - 1 > sheet_->Size().columns)) {
    RaiseMethodFailed(u"CopyFromRecordset", u"Range");
  }
  for (long r = 0; r < count; ++r) {
    for (size_t c = 0; c < columns; ++c) {
      sheet_->SetCell(area_.top + r, area_.left + static_cast<long>(c),
                      CellValueFrom(rows.cells[static_cast<size_t>(r) * columns + c].Get(), args).Get());
    }
  }
  return LongValue(count);
}

VARIANT Range::GetQueryTable(const Arguments&) {
  // The first query table in the sheet's list that covers the range's top-left cell wins; when
  // none covers it, Excel's object-defined error is raised.
  for (const Shared<QueryTable>& table : sheet_->QueryTableList()) {
    if (table->Covers(*sheet_, area_.top, area_.left)) return ObjectValue(table.Get());
  }
  RaiseObjectDefinedError();
}

std::optional<SheetArea> ResolveReference(ExcelApplication& app, Worksheet* within, std::u16string_view text) {
  AddressForm form;
  form.style = app.Style();
  // Without `within`, the active workbook and sheet are used; with no active workbook, nothing
  // resolves.
  Workbook* book = within != nullptr ? &within->Book() : app.ActiveWorkbook();
  if (book == nullptr) return std::nullopt;
  Worksheet* sheet = within != nullptr ? within : app.ActiveSheet();
  // Text that parses as a reference is never looked up as a name. A workbook qualifier switches
  // the book, and a sheet qualifier then looks the sheet up in that book; an unknown book or sheet
  // yields nothing.
  if (const auto parsed = ParseReference(text, form, app.Size())) {
    if (!parsed->workbook.empty()) book = app.FindWorkbook(parsed->workbook);
    if (parsed->qualified) sheet = book == nullptr ? nullptr : book->FindSheet(parsed->sheet);
    // For a sheet's own Range, a reference that names another sheet resolves to nothing.
    if (sheet == nullptr || (within != nullptr && sheet != within)) return std::nullopt;
    return SheetArea{Shared<Worksheet>::From(sheet), parsed->area};
  }
  // Otherwise the text is looked up as a defined name, with the sheet passed for sheet-level
  // names; it counts only when the name refers to a range and, for a sheet's Range, lies on that
  // sheet.
  const std::shared_ptr<DefinedName> name = book->Names().Lookup(text, sheet);
  if (!name || !name->IsReference() || (within != nullptr && name->sheet.Get() != within)) return std::nullopt;
  return SheetArea{name->sheet, name->area};
}

VARIANT RangeFromArguments(ExcelApplication& app, Worksheet* within, const Arguments& args,
                           std::u16string_view class_name) {
  // Each argument is either a Range object, taken as its own sheet and area, or a text resolved as
  // a reference or name. Failure to resolve, or a sheet other than `within`, fails as the Range
  // method of `class_name`.
  auto area_of = [&](size_t index) {
    const VARIANT& v = args.Required(index);
    std::optional<SheetArea> found;
    if (V_VT(&v) == VT_DISPATCH) {
      if (const Range* range = DoubleOf<Range>(V_DISPATCH(&v))) {
        found = SheetArea{Shared<Worksheet>::From(&range->Sheet()), range->Area()};
      }
    } else {
      found = ResolveReference(app, within, args.Text(index, u""));
    }
    if (!found || (within != nullptr && found->sheet.Get() != within)) RaiseMethodFailed(u"Range", class_name);
    return *found;
  };
  SheetArea first = area_of(0);
  if (args.Has(1)) {
    const SheetArea second = area_of(1);
    if (second.sheet.Get() != first.sheet.Get()) RaiseMethodFailed(u"Range", class_name);
    // Two arguments give the smallest area that holds both: A1:B2 with D4 gives top 1, left 1,
    // bottom 4, right 4, so four rows by four columns.
    const long top = std::min(first.area.top, second.area.top);
    const long left = std::min(first.area.left, second.area.left);
    const long bottom = std::max(first.area.Bottom(), second.area.Bottom());
    const long right = std::max(first.area.Right(), second.area.Right());
    first.area = {top, left, bottom - top + 1, right - left + 1};
  }
  return ObjectValue(MakeShared<Range>(first.sheet, first.area).Get());
}

}  // namespace tdl::office
