// A worksheet of the Office double: its name, its cells (each a real Variant: text, double,
// date, Boolean, error, or nothing) with their number formats, the ranges over them and its query
// tables. Every assignment of a cell goes through SetCell, which lets query tables whose
// parameters are bound to that cell refresh.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/double/excel_application.h"
#include "tests/double/owned_variant.h"

namespace tdl::office {

class Range;
class QueryTable;

class Worksheet : public ExcelObject<Worksheet> {
 public:
  Worksheet(Shared<ExcelApplication> app, Shared<Workbook> book, std::u16string name);
  static const std::vector<Member<Worksheet>>& Members();
  std::u16string_view TypeName() const override { return u"Worksheet"; }

  const std::u16string& Name() const { return name_; }
  Workbook& Book() const { return *book_; }
  SheetSize Size() const { return App().Size(); }

  // The value of a cell (Empty when blank), and what tests and ranges store there. A cell keeps
  // exactly the Variant it is given; Empty blanks it.
  const VARIANT& Cell(long row, long column) const;
  void SetCell(long row, long column, const VARIANT& value);
  void SetText(long row, long column, std::u16string_view text);
  void SetNumber(long row, long column, double value);
  void SetBool(long row, long column, bool value);
  void SetDate(long row, long column, DATE value);
  void SetError(long row, long column, SCODE code);
  const std::u16string& NumberFormat(long row, long column) const;
  void SetNumberFormat(long row, long column, std::u16string format);
  void Clear(const CellArea& area);
  // How many cells hold a value.
  size_t FilledCells() const;

  // A Range object over an area of this sheet, or over an A1 reference ("B2:C5"); the caller
  // holds its reference. A text that is not a reference of this sheet throws.
  Shared<Range> RangeOver(const CellArea& area);
  Shared<Range> RangeAt(std::u16string_view reference);

  // The query tables on this sheet, in the order they were added.
  const std::vector<Shared<QueryTable>>& QueryTableList() const { return query_tables_; }
  // A new query table with its destination's top-left cell, named "ExternalData_<n>".
  Shared<QueryTable> AddQueryTable(std::u16string connection, const CellArea& destination, std::u16string sql);
  void RemoveQueryTable(const QueryTable& table);

  void Close();

 private:
  struct CellData {
    OwnedVariant value;
    std::u16string format = u"General";
  };
  CellData* Find(long row, long column);
  const CellData* Find(long row, long column) const;
  void DropIfBlank(long row, long column);

  VARIANT GetName(const Arguments&);
  void PutName(const Arguments&, const VARIANT& value);
  VARIANT GetRange(const Arguments& args);
  VARIANT GetCells(const Arguments& args);
  VARIANT GetColumns(const Arguments& args);
  VARIANT GetRows(const Arguments& args);
  VARIANT GetNames(const Arguments&);
  VARIANT GetParent(const Arguments&);
  VARIANT GetIndex(const Arguments&);
  VARIANT GetQueryTables(const Arguments&);

  Shared<Workbook> book_;
  std::u16string name_;
  std::map<std::pair<long, long>, CellData> cells_;
  std::vector<Shared<QueryTable>> query_tables_;
  long query_tables_added_ = 0;
};

}  // namespace tdl::office
