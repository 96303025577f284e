/*
 * Stores a sheet's cells sparsely, in a map from (row, column) to a value and a number format.
 * Entries that are Empty and "General" are dropped, so the map holds only cells that carry
 * something. Reads of missing cells return shared constants. Each typed setter goes through
 * SetCell, which stores, drops blanks and then tells the query tables. The Members table exposes
 * the name, index, ranges, names and query tables to automation. Close drops the cells and
 * detaches the tables.
 */
#include "tests/double/excel_worksheet.h"

#include <stdexcept>

#include "tests/double/joined_text.h"

#include "tests/double/excel_names.h"
#include "tests/double/excel_query_tables.h"
#include "tests/double/excel_range.h"
#include "tests/double/excel_workbook.h"

namespace tdl::office {
namespace {
// A zero-initialized VARIANT is VT_EMPTY. Cell returns a reference, so the blank must live for the
// whole program.
const VARIANT kBlank{};
const std::u16string kGeneral = u"General";
}  // namespace

Worksheet::Worksheet(Shared<ExcelApplication> app, Shared<Workbook> book, std::u16string name)
    : ExcelObject<Worksheet>(std::move(app)), book_(std::move(book)), name_(std::move(name)) {}

const std::vector<Member<Worksheet>>& Worksheet::Members() {
  using W = Worksheet;
  static const std::vector<Member<W>> members = {
      {.name = u"Application", .id = 0x94, .get = &W::GetApplication},
      {.name = u"Parent", .id = 0x96, .get = &W::GetParent},
      {.name = u"Name", .id = 0x6E, .get = &W::GetName, .put = &W::PutName},
      {.name = u"Index", .id = 0x1E6, .get = &W::GetIndex},
      {.name = u"Range", .id = 0xC5, .parameters = {u"Cell1", u"Cell2"}, .required = 1, .get = &W::GetRange},
      {.name = u"Cells", .id = 0xEE, .parameters = {u"RowIndex", u"ColumnIndex"}, .get = &W::GetCells},
      {.name = u"Columns", .id = 0xF1, .parameters = {u"RowIndex", u"ColumnIndex"}, .get = &W::GetColumns},
      {.name = u"Rows", .id = 0x102, .parameters = {u"RowIndex", u"ColumnIndex"}, .get = &W::GetRows},
      {.name = u"Names", .id = 0x1BA, .get = &W::GetNames},
      {.name = u"QueryTables", .id = 0x59A, .get = &W::GetQueryTables},
  };
  return members;
}

Worksheet::CellData* Worksheet::Find(long row, long column) {
  const auto found = cells_.find({row, column});
  return found == cells_.end() ? nullptr : &found->second;
}

const Worksheet::CellData* Worksheet::Find(long row, long column) const {
  const auto found = cells_.find({row, column});
  return found == cells_.end() ? nullptr : &found->second;
}

// Keeps the map's rule that no entry is both Empty and "General". For example, a cell formatted
// "0.00" stays when its value is blanked, and is dropped once its format goes back to "General".
void Worksheet::DropIfBlank(long row, long column) {
  const CellData* cell = Find(row, column);
  if (cell != nullptr && cell->value.Type() == VT_EMPTY && cell->format == kGeneral) cells_.erase({row, column});
}

const VARIANT& Worksheet::Cell(long row, long column) const {
  const CellData* cell = Find(row, column);
  // The reference points into the map and stays valid until that cell is changed or erased.
  return cell == nullptr ? kBlank : cell->value.Get();
}

void Worksheet::SetCell(long row, long column, const VARIANT& value) {
  // operator[] makes the entry if it is missing. Blanking a cell that was never set makes an entry
  // and drops it again.
  cells_[{row, column}].value = OwnedVariant::CopyOf(value);
  DropIfBlank(row, column);
  // The query tables are told only after the value is stored, so they read the new value.
  QueryTablesCellAssigned(*this, row, column);
}

void Worksheet::SetText(long row, long column, std::u16string_view text) {
  SetCell(row, column, OwnedVariant::Adopt(TextValue(text)).Get());
}
void Worksheet::SetNumber(long row, long column, double value) { SetCell(row, column, DoubleValue(value)); }
void Worksheet::SetBool(long row, long column, bool value) { SetCell(row, column, BoolValue(value)); }
void Worksheet::SetDate(long row, long column, DATE value) { SetCell(row, column, DateValue(value)); }
void Worksheet::SetError(long row, long column, SCODE code) { SetCell(row, column, ErrorValue(code)); }

const std::u16string& Worksheet::NumberFormat(long row, long column) const {
  const CellData* cell = Find(row, column);
  return cell == nullptr ? kGeneral : cell->format;
}

void Worksheet::SetNumberFormat(long row, long column, std::u16string format) {
  cells_[{row, column}].format = std::move(format);
  DropIfBlank(row, column);
}

// Only the values inside the area are cleared; the formats stay.
void Worksheet::Clear(const CellArea& area) {
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (area.Contains(it->first.first, it->first.second)) it->second.value = OwnedVariant();
    const auto [row, column] = it->first;
    // The iterator moves on before DropIfBlank may erase the cell. Erasing from a std::map makes
    // only the erased element's iterator invalid.
    ++it;
    DropIfBlank(row, column);
  }
}

size_t Worksheet::FilledCells() const {
  size_t filled = 0;
  // Cells that hold only a format are not counted.
  for (const auto& [position, cell] : cells_) filled += cell.value.Type() != VT_EMPTY ? 1 : 0;
  return filled;
}

Shared<Range> Worksheet::RangeOver(const CellArea& area) {
  return MakeShared<Range>(Shared<Worksheet>::From(this), area);
}

Shared<Range> Worksheet::RangeAt(std::u16string_view reference) {
  const auto parsed = ParseReference(reference, AddressForm{}, Size());
  // A reference qualified with another sheet's name throws. For example, "Sheet2!A1" on Sheet1
  // throws.
  if (!parsed || (parsed->qualified && !SameName(parsed->sheet, name_))) {
    throw std::invalid_argument("not a reference of this sheet");
  }
  return RangeOver(parsed->area);
}

Shared<QueryTable> Worksheet::AddQueryTable(std::u16string connection, const CellArea& destination, std::u16string sql) {
  Shared<QueryTable> table =
      MakeShared<QueryTable>(Shared<Worksheet>::From(this), Join(u"ExternalData_", Decimal(++query_tables_added_)),
                             std::move(connection), destination, std::move(sql));
  query_tables_.push_back(table);
  return table;
}

void Worksheet::RemoveQueryTable(const QueryTable& table) {
  // Matches by identity, not by name.
  std::erase_if(query_tables_, [&](const Shared<QueryTable>& t) { return t.Get() == &table; });
}

void Worksheet::Close() {
  cells_.clear();
  std::vector<Shared<QueryTable>> tables;
  // The tables are moved out first, so the sheet has no tables while each one detaches.
  tables.swap(query_tables_);
  for (Shared<QueryTable>& table : tables) table->Detach();
}

VARIANT Worksheet::GetName(const Arguments&) { return TextValue(name_); }

// Excel's rules for a sheet name: 1 to 31 characters, none of \ / ? * [ ] :, not another sheet's.
void Worksheet::PutName(const Arguments& args, const VARIANT& value) {
  OwnedVariant text;
  args.Convert(value, VT_BSTR, text.Out());
  const std::u16string name = TextOf(V_BSTR(&text.Get()));
  const Worksheet* other = book_->FindSheet(name);
  if (name.empty() || name.size() > 31 || name.find_first_of(u"\\/?*[]:") != std::u16string::npos ||
      (other != nullptr && other != this)) {
    RaiseAutomationError(u"Cannot rename a sheet to the same name as another sheet, or to a name that is not valid.");
  }
  name_ = name;
}

VARIANT Worksheet::GetRange(const Arguments& args) { return RangeFromArguments(App(), this, args, u"_Worksheet"); }

VARIANT Worksheet::GetCells(const Arguments& args) {
  // Cells, Columns and Rows all start from the whole sheet, as large as the application's Size.
  // The kind and the arguments pick the view.
  return RangeView(Shared<Worksheet>::From(this), {1, 1, Size().rows, Size().columns}, RangeKind::Cells, args);
}
VARIANT Worksheet::GetColumns(const Arguments& args) {
  return RangeView(Shared<Worksheet>::From(this), {1, 1, Size().rows, Size().columns}, RangeKind::Columns, args);
}
VARIANT Worksheet::GetRows(const Arguments& args) {
  return RangeView(Shared<Worksheet>::From(this), {1, 1, Size().rows, Size().columns}, RangeKind::Rows, args);
}

VARIANT Worksheet::GetNames(const Arguments&) {
  return ObjectValue(
      MakeShared<Names>(Shared<ExcelApplication>::From(&App()), book_, Shared<Worksheet>::From(this)).Get());
}

VARIANT Worksheet::GetParent(const Arguments&) { return ObjectValue(book_.Get()); }
VARIANT Worksheet::GetQueryTables(const Arguments&) {
  return ObjectValue(MakeShared<QueryTables>(Shared<Worksheet>::From(this)).Get());
}
// Counted from 1, as Excel counts sheets.
VARIANT Worksheet::GetIndex(const Arguments&) { return LongValue(book_->IndexOf(*this)); }

}  // namespace tdl::office
