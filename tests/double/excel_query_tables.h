// Excel's query tables in the Office double: a worksheet's `QueryTables` (Add with Connection,
// Destination and Sql; Count; Item), the `QueryTable` and its `Parameters`.
//
// A query table keeps every setting that is assigned to it (FieldNames, RowNumbers,
// FillAdjacentFormulas, PreserveFormatting, RefreshOnFileOpen, RefreshStyle, SavePassword,
// SaveData, AdjustColumnWidth, RefreshPeriod, PreserveColumnInfo, BackgroundQuery), readable by
// tests. `Refresh` runs its CommandText through ADO (whatever ADODB.Connection is registered: the
// ADO stand-in in the tests) on its Connection text ("OLEDB;..." or "ODBC;..."), with each "?" of
// the statement replaced by its parameter's value as a literal (text quoted, number, date as
// 'yyyy-mm-dd'), and writes the field names (when FieldNames) and the rows from its destination
// on, over the cells of the last result (RefreshStyle 0, overwrite). The result becomes
// `ResultRange` and the sheet-level name that is the query table's Name ("ExternalData_1", ...)
// refers to it; renaming the query table renames that name. A failing refresh is Excel's
// run-time error with the provider's message. `Delete` takes the query table off its sheet and
// leaves the cells. A parameter bound to a cell (`SetParam` 2 with a Range) whose
// `RefreshOnChange` is true refreshes its query table whenever that cell's value is assigned.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/double/excel_application.h"

namespace tdl::office {

class Worksheet;
class QueryParameter;

class QueryTable : public ExcelObject<QueryTable> {
 public:
  QueryTable(Shared<Worksheet> sheet, std::u16string name, std::u16string connection, CellArea destination,
             std::u16string command_text);
  static const std::vector<Member<QueryTable>>& Members();
  std::u16string_view TypeName() const override { return u"QueryTable"; }

  const std::u16string& Name() const { return name_; }
  const std::u16string& Connection() const { return connection_; }
  const std::u16string& CommandText() const { return command_text_; }
  const CellArea& Destination() const { return destination_; }
  const std::optional<CellArea>& Result() const { return result_; }
  // A setting as last assigned (Empty when never assigned).
  const VARIANT& Setting(std::u16string_view name) const;
  int Refreshes() const { return refreshes_; }
  // The message of the last refresh that failed (one started by a cell change too); empty when it
  // succeeded.
  const std::u16string& LastError() const { return last_error_; }
  std::vector<Shared<QueryParameter>>& Parameters() { return parameters_; }
  // Whether the cell (row, column) of `sheet` holds the query table's result or destination.
  bool Covers(const Worksheet& sheet, long row, long column) const;

  // Runs the query and writes the result; throws Excel's run-time error when the query fails.
  void Run();
  // A parameter cell changed: refresh when a parameter bound to it asks for it.
  void CellChanged(const Worksheet& sheet, long row, long column);
  void Detach();

 private:
  VARIANT GetName(const Arguments&);
  void PutName(const Arguments& args, const VARIANT& value);
  VARIANT GetConnection(const Arguments&);
  void PutConnection(const Arguments& args, const VARIANT& value);
  VARIANT GetCommandText(const Arguments&);
  void PutCommandText(const Arguments& args, const VARIANT& value);
  template <int kIndex>
  VARIANT GetSetting(const Arguments&);
  template <int kIndex>
  void PutSetting(const Arguments&, const VARIANT& value);
  VARIANT Refresh(const Arguments& args);
  VARIANT GetResultRange(const Arguments&);
  VARIANT GetDestination(const Arguments&);
  VARIANT GetParameters(const Arguments&);
  VARIANT GetParent(const Arguments&);
  VARIANT Delete(const Arguments&);
  std::u16string StatementWithParameters() const;
  void RequireAttached() const;

  Shared<Worksheet> sheet_;
  std::u16string name_;
  std::u16string connection_;
  CellArea destination_;
  std::u16string command_text_;
  std::optional<CellArea> result_;
  std::map<std::u16string, OwnedVariant> settings_;  // by upper-case name
  std::vector<Shared<QueryParameter>> parameters_;
  std::u16string last_error_;
  int refreshes_ = 0;
  bool refreshing_ = false;
  bool deleted_ = false;
};

// A cell of `sheet` was assigned: the query tables of its workbook whose parameters are bound to
// it with RefreshOnChange refresh.
void QueryTablesCellAssigned(Worksheet& sheet, long row, long column);

class QueryTables : public ExcelObject<QueryTables> {
 public:
  explicit QueryTables(Shared<Worksheet> sheet);
  static const std::vector<Member<QueryTables>>& Members();
  std::u16string_view TypeName() const override { return u"QueryTables"; }

 private:
  VARIANT Add(const Arguments& args);
  VARIANT GetCount(const Arguments&);
  VARIANT Item(const Arguments& args);
  VARIANT GetParent(const Arguments&);
  Shared<Worksheet> sheet_;
};

// The `Parameters` of a query table.
class QueryParameters : public ExcelObject<QueryParameters> {
 public:
  explicit QueryParameters(Shared<QueryTable> table);
  static const std::vector<Member<QueryParameters>>& Members();
  std::u16string_view TypeName() const override { return u"Parameters"; }

 private:
  VARIANT Add(const Arguments& args);
  VARIANT GetCount(const Arguments&);
  VARIANT Item(const Arguments& args);
  VARIANT Delete(const Arguments&);
  Shared<QueryTable> table_;
};

// Excel's XlParameterType: where a parameter's value comes from.
constexpr long kXlPrompt = 0;
constexpr long kXlConstant = 1;
constexpr long kXlRange = 2;

class QueryParameter : public ExcelObject<QueryParameter> {
 public:
  QueryParameter(Shared<ExcelApplication> app, std::u16string name, long data_type);
  static const std::vector<Member<QueryParameter>>& Members();
  std::u16string_view TypeName() const override { return u"Parameter"; }

  const std::u16string& Name() const { return name_; }
  long DataType() const { return data_type_; }
  long Type() const { return type_; }
  bool RefreshOnChange() const { return refresh_on_change_; }
  // The cell a range parameter is bound to.
  Worksheet* SourceSheet() const { return source_sheet_.Get(); }
  long SourceRow() const { return source_row_; }
  long SourceColumn() const { return source_column_; }
  // The value the query gets: the bound cell's, or the constant.
  OwnedVariant CurrentValue() const;
  void Detach() { source_sheet_.Reset(); }

 private:
  VARIANT GetName(const Arguments&);
  VARIANT GetDataType(const Arguments&);
  VARIANT GetType(const Arguments&);
  VARIANT SetParam(const Arguments& args);
  VARIANT GetRefreshOnChange(const Arguments&);
  void PutRefreshOnChange(const Arguments& args, const VARIANT& value);
  VARIANT GetSourceRange(const Arguments&);
  VARIANT GetValue(const Arguments&);

  std::u16string name_;
  long data_type_;
  long type_ = kXlPrompt;
  bool refresh_on_change_ = false;
  Shared<Worksheet> source_sheet_;
  long source_row_ = 0;
  long source_column_ = 0;
  OwnedVariant constant_;
};

}  // namespace tdl::office
