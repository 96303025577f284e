// A Range of the Office double: a rectangle of cells on one worksheet, seen as cells, or as the
// collection of its columns or of its rows (what `Columns` and `Rows` give). Its `Value` is the
// cell's Variant for one cell and a two-dimensional array of Variants, rows first, both bounds
// from 1, for several; `Address` writes A1 or R1C1 texts with Excel's qualifiers.
// `CopyFromRecordset` reads any recordset through its IDispatch (Fields, Count, Item, Value, EOF,
// MoveNext) from its current row to its end and writes the rows from the range's top-left cell
// (only the field values, no header), returning the number of rows; `QueryTable` is the query
// table whose result (or destination) holds the range's top-left cell.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "tests/double/excel_application.h"

namespace tdl::office {

enum class RangeKind { Cells, Columns, Rows };

class Range : public ExcelObject<Range> {
 public:
  Range(Shared<Worksheet> sheet, CellArea area, RangeKind kind = RangeKind::Cells);
  static const std::vector<Member<Range>>& Members();
  std::u16string_view TypeName() const override { return u"Range"; }

  Worksheet& Sheet() const { return *sheet_; }
  const CellArea& Area() const { return area_; }
  RangeKind Kind() const { return kind_; }

 private:
  VARIANT GetValue(const Arguments&);
  void PutValue(const Arguments&, const VARIANT& value);
  VARIANT GetValue2(const Arguments&);
  VARIANT GetDefault(const Arguments& args);
  VARIANT GetAddress(const Arguments& args);
  VARIANT GetItem(const Arguments& args);
  VARIANT GetCells(const Arguments& args);
  VARIANT GetColumns(const Arguments& args);
  VARIANT GetRows(const Arguments& args);
  VARIANT GetCount(const Arguments&);
  VARIANT GetRow(const Arguments&);
  VARIANT GetColumn(const Arguments&);
  VARIANT GetOffset(const Arguments& args);
  VARIANT GetResize(const Arguments& args);
  VARIANT GetWorksheet(const Arguments&);
  VARIANT GetNumberFormat(const Arguments&);
  void PutNumberFormat(const Arguments&, const VARIANT& value);
  VARIANT ClearContents(const Arguments&);
  VARIANT CopyFromRecordset(const Arguments& args);
  VARIANT GetQueryTable(const Arguments&);

  // The range of `area` on this sheet as a result; Excel's error when it leaves the sheet.
  VARIANT Result(const CellArea& area) const;

  Shared<Worksheet> sheet_;
  CellArea area_;
  RangeKind kind_;
};

// The `Cells`, `Columns` or `Rows` view of an area as a result. Given RowIndex and ColumnIndex
// (parameters 0 and 1), the item they name instead, as Excel applies such arguments to the view's
// Item: the n-th cell (counted along the rows), column or row, or the cell at (row, column)
// counted from the area's corner.
VARIANT RangeView(const Shared<Worksheet>& sheet, const CellArea& area, RangeKind kind, const Arguments& args);

// An area of a sheet that a reference text or a name means.
struct SheetArea {
  Shared<Worksheet> sheet;
  CellArea area;
};

// What `Range(text)` means: a reference in the application's reference style, optionally with a
// sheet (and workbook) qualifier, or a defined name that refers to a range. `within` is the sheet
// whose Range is asked (a qualifier must then name it), or nullptr for the Application's Range,
// which works on the active sheet.
std::optional<SheetArea> ResolveReference(ExcelApplication& app, Worksheet* within, std::u16string_view text);

// `Range(Cell1, Cell2)` of a worksheet or of the Application: texts or ranges of one sheet; with
// two, the smallest area that holds both.
VARIANT RangeFromArguments(ExcelApplication& app, Worksheet* within, const Arguments& args,
                           std::u16string_view class_name);

}  // namespace tdl::office
