// The Office double: Excel reached through IDispatch, for the tests of code that automates it.
//
//   OfficeDouble excel(12);                       // Excel 2007 with "Book1" and its sheets
//   excel.Sheet().SetText(1, 1, u"abc");
//   Shared<Range> a1 = excel.Sheet().RangeAt(u"A1");
//   ScopedVariant arg(host::ObjectVariant(a1.Get()));
//   ... call the library ...
//
// Objects: Application (excel_application.h), Workbooks and Worksheets (excel_collections.h),
// Workbook (excel_workbook.h), Worksheet (excel_worksheet.h), Range (excel_range.h), Names and
// Name (excel_names.h), QueryTables, QueryTable and its Parameters (excel_query_tables.h; their
// refresh runs through whatever ADO is registered, the ADO stand-in in the tests), and a
// Recordset with Fields (recordset_double.h). Every object counts its
// references; LiveObjects() and LiveReferences() (dispatch_object.h) count them all, so a test
// can check that the code under test released what it was given. InvokeLog() records every call
// that reached the double; FailMember() makes one member of one object fail with a chosen code.
#pragma once

#include <string_view>

#include "tests/double/excel_application.h"
#include "tests/double/excel_collections.h"
#include "tests/double/excel_names.h"
#include "tests/double/excel_query_tables.h"
#include "tests/double/excel_range.h"
#include "tests/double/excel_workbook.h"
#include "tests/double/excel_worksheet.h"
#include "tests/double/recordset_double.h"

namespace tdl::office {

class OfficeDouble {
 public:
  // Excel of the Office version (9, 10, 11, 12 or 16) with one workbook, "Book1", whose sheets
  // are "Sheet1", ... (three, or one from Office 2013 on); Sheet1 is active.
  explicit OfficeDouble(int version = 12);
  // Closes the model: its objects go as soon as nobody else holds them.
  ~OfficeDouble();
  OfficeDouble(const OfficeDouble&) = delete;
  OfficeDouble& operator=(const OfficeDouble&) = delete;

  ExcelApplication& Application() const { return *app_; }
  Workbook& Book() const { return *app_->ActiveWorkbook(); }
  // A sheet of the active workbook; it must exist.
  Worksheet& Sheet(std::u16string_view name = u"Sheet1") const;

 private:
  Shared<ExcelApplication> app_;
};

}  // namespace tdl::office
