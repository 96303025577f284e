/*
 * Excel's Application object in the Office double. A static member table maps automation names and
 * DISPIDs to getter and setter methods. Availability predicates hide the members that the
 * simulated version or setup lacks. The object owns the open workbooks and tracks the active one,
 * which Cells, Worksheets and Names act on. Setters convert their Variant through Arguments and
 * reject values outside Excel's enumerations with Excel's own error texts. A COMAddIns or
 * CommandBars call with an Index is forwarded to the installed collection's default member.
 */
#include "tests/double/excel_application.h"

#include "tests/double/joined_text.h"
#include "tests/double/excel_collections.h"
#include "tests/double/excel_names.h"
#include "tests/double/excel_range.h"
#include "tests/double/excel_workbook.h"
#include "tests/double/excel_worksheet.h"

namespace tdl::office {

void RaiseMethodFailed(std::u16string_view member, std::u16string_view class_name) {
  RaiseAutomationError(Join(u"Method '", member, u"' of object '", class_name, u"' failed"));
}

void RaiseObjectDefinedError() { RaiseAutomationError(u"Application-defined or object-defined error"); }

ExcelApplication::ExcelApplication(int version) : version_(version) {
  // Version 16 uses the newer title form "Book1 - Excel"; every earlier version gets "Microsoft
  // Excel - Book1".
  caption_ = version >= 16 ? u"Book1 - Excel" : u"Microsoft Excel - Book1";
}

const std::vector<Member<ExcelApplication>>& ExcelApplication::Members() {
  using A = ExcelApplication;
  // The table is built once and shared by every instance. Application and Parent both return the
  // object itself. Range needs at least Cell1. Hwnd exists only from version 10. COMAddIns and
  // CommandBars exist only once they are installed.
  static const std::vector<Member<A>> members = {
      {.name = u"Application", .id = 0x94, .get = &A::GetSelf},
      {.name = u"Parent", .id = 0x96, .get = &A::GetSelf},
      {.name = u"Name", .id = 0x6E, .get = &A::GetName},
      {.name = u"Version", .id = 0x188, .get = &A::GetVersion},
      {.name = u"Hwnd", .id = 0x7C8, .get = &A::GetHwnd, .available = &A::HasHwnd},
      {.name = u"Caption", .id = 0x8B, .get = &A::GetCaption, .put = &A::PutCaption},
      {.name = u"Range", .id = 0xC5, .parameters = {u"Cell1", u"Cell2"}, .required = 1, .get = &A::GetRange},
      {.name = u"Cells", .id = 0xEE, .parameters = {u"RowIndex", u"ColumnIndex"}, .get = &A::GetCells},
      {.name = u"ActiveSheet", .id = 0x133, .get = &A::GetActiveSheet},
      {.name = u"ActiveWorkbook", .id = 0x134, .get = &A::GetActiveWorkbook},
      {.name = u"Workbooks", .id = 0x23C, .parameters = {u"Index"}, .get = &A::GetWorkbooks},
      {.name = u"Worksheets", .id = 0x1EE, .parameters = {u"Index"}, .get = &A::GetWorksheets},
      {.name = u"Names", .id = 0x1BA, .parameters = {u"Index"}, .get = &A::GetNames},
      {.name = u"EnableEvents", .id = 0x4B8, .get = &A::GetEnableEvents, .put = &A::PutEnableEvents},
      {.name = u"ScreenUpdating", .id = 0x17E, .get = &A::GetScreenUpdating, .put = &A::PutScreenUpdating},
      {.name = u"StatusBar", .id = 0x182, .get = &A::GetStatusBar, .put = &A::PutStatusBar},
      {.name = u"Calculation", .id = 0x13C, .get = &A::GetCalculation, .put = &A::PutCalculation},
      {.name = u"MaxChange", .id = 0x1D3, .get = &A::GetMaxChange, .put = &A::PutMaxChange},
      {.name = u"ReferenceStyle", .id = 0x2A9, .get = &A::GetReferenceStyle, .put = &A::PutReferenceStyle},
      {.name = u"COMAddIns", .id = 0x664, .parameters = {u"Index"}, .get = &A::GetComAddIns,
       .available = &A::HasComAddIns},
      {.name = u"CommandBars", .id = 0x59F, .parameters = {u"Index"}, .get = &A::GetCommandBars,
       .available = &A::HasCommandBars},
  };
  return members;
}

std::u16string ExcelApplication::VersionText() const {
  // Version 12 gives "12.0"; version 9 gives "9.0".
  return Join(Decimal(version_), u".0");
}

std::u16string ExcelApplication::ErrorSource() const {
  // Only versions 11 and 12 report "Microsoft Office Excel" as their error source.
  return version_ == 11 || version_ == 12 ? u"Microsoft Office Excel" : u"Microsoft Excel";
}

Workbook& ExcelApplication::AddWorkbook(std::u16string name, int sheets) {
  Shared<Workbook> book = MakeShared<Workbook>(Shared<ExcelApplication>::From(this), std::move(name));
  // With sheets = 3 the book gets Sheet1, Sheet2 and Sheet3; with sheets of 0 or less it gets
  // none.
  for (int i = 1; i <= sheets; ++i) book->AddWorksheet(Join(u"Sheet", Decimal(i)));
  workbooks_.push_back(book);
  // workbooks_ holds the owning references; active_ only points into them, so it must be cleared
  // whenever a book is dropped.
  active_ = book.Get();
  return *book;
}

Workbook* ExcelApplication::FindWorkbook(std::u16string_view name) const {
  for (const Shared<Workbook>& book : workbooks_) {
    // Names are compared with SameName, and the first match in opening order wins.
    if (SameName(book->Name(), name)) return book.Get();
  }
  return nullptr;
}

Worksheet* ExcelApplication::ActiveSheet() const {
  // Null both when no workbook is active and when the active workbook has no sheets.
  return active_ == nullptr || active_->SheetCount() == 0 ? nullptr : &active_->ActiveSheet();
}

Worksheet& ExcelApplication::RequireActiveSheet() const {
  Worksheet* sheet = ActiveSheet();
  // RaiseObjectDefinedError does not return, so the dereference below is reached only with a
  // sheet.
  if (sheet == nullptr) RaiseObjectDefinedError();
  return *sheet;
}

void ExcelApplication::Close() {
  std::vector<Shared<Workbook>> books;
  // The list is emptied and active_ cleared before any book is closed, so a book's Close already
  // sees an Application with no workbooks.
  books.swap(workbooks_);
  active_ = nullptr;
  for (Shared<Workbook>& book : books) book->Close();
  // After the reset, HasComAddIns and HasCommandBars are false, so both members disappear from the
  // table.
  com_add_ins_.Reset();
  command_bars_.Reset();
}

// A collection's default member (Item) called with the Index that came with the property:
// Application.CommandBars("Task Pane"), Application.COMAddIns("ProgID").
VARIANT DefaultItemOf(DispatchObject& collection, const Arguments& args) {
  // Only the Index argument at position 0 is forwarded; callers check Has(0) first. The const_cast
  // is needed only because DISPPARAMS takes a non-const pointer.
  DISPPARAMS params{const_cast<VARIANT*>(args.Find(0)), nullptr, 1, 0};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT argument_error = 0;
  // Both flags are passed so that the collection's Item answers whether it is declared as a
  // property or as a method.
  const HRESULT hr = collection.Invoke(DISPID_VALUE, IID_NULL, args.Locale(), DISPATCH_PROPERTYGET | DISPATCH_METHOD,
                                       &params, &result, &exception, &argument_error);
  // The collection's run-time error is rethrown with its description and scode, so it resurfaces
  // as this Application's error; the EXCEPINFO strings are freed because the caller owns them.
  if (hr == DISP_E_EXCEPTION) {
    const std::u16string description = TextOf(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    throw AutomationError{description, exception.scode};
  }
  // Any other failure is passed up unchanged as a dispatch fault with the same HRESULT.
  if (FAILED(hr)) throw DispatchFault{hr};
  return result;
}

VARIANT ExcelApplication::GetComAddIns(const Arguments& args) {
  // COMAddIns("ProgID") returns the item; plain COMAddIns returns the collection object itself.
  return args.Has(0) ? DefaultItemOf(*com_add_ins_, args) : ObjectValue(com_add_ins_.Get());
}

VARIANT ExcelApplication::GetCommandBars(const Arguments& args) {
  return args.Has(0) ? DefaultItemOf(*command_bars_, args) : ObjectValue(command_bars_.Get());
}

VARIANT ExcelApplication::GetSelf(const Arguments&) { return ObjectValue(this); }
VARIANT ExcelApplication::GetName(const Arguments&) { return TextValue(u"Microsoft Excel"); }
VARIANT ExcelApplication::GetVersion(const Arguments&) { return TextValue(VersionText()); }
VARIANT ExcelApplication::GetHwnd(const Arguments&) {
  // The window handle is reported as a 32-bit LONG.
  return LongValue(static_cast<LONG>(reinterpret_cast<LONG_PTR>(hwnd_)));
}
VARIANT ExcelApplication::GetCaption(const Arguments&) { return TextValue(caption_); }

void ExcelApplication::PutCaption(const Arguments& args, const VARIANT& value) {
  OwnedVariant text;
  args.Convert(value, VT_BSTR, text.Out());
  caption_ = TextOf(V_BSTR(&text.Get()));
  // Assigning an empty caption restores "Microsoft Excel" instead of leaving the title blank.
  if (caption_.empty()) caption_ = u"Microsoft Excel";
  // The real window is retitled only once a handle has been set with SetHwnd.
  if (hwnd_ != nullptr) SetWindowTextW(hwnd_, reinterpret_cast<LPCWSTR>(caption_.c_str()));
}

VARIANT ExcelApplication::GetRange(const Arguments& args) { return RangeFromArguments(*this, nullptr, args, u"_Global"); }

VARIANT ExcelApplication::GetCells(const Arguments& args) {
  Worksheet& sheet = RequireActiveSheet();
  // Cells spans the whole active sheet, from row 1 and column 1 to the version's SheetSize; the
  // arguments then select within that area.
  return RangeView(Shared<Worksheet>::From(&sheet), {1, 1, Size().rows, Size().columns}, RangeKind::Cells, args);
}

VARIANT ExcelApplication::GetActiveSheet(const Arguments&) { return ObjectValue(ActiveSheet()); }
VARIANT ExcelApplication::GetActiveWorkbook(const Arguments&) { return ObjectValue(active_); }

VARIANT ExcelApplication::GetWorkbooks(const Arguments& args) {
  Shared<Workbooks> books = MakeShared<Workbooks>(Shared<ExcelApplication>::From(this));
  // Without an Index, a fresh Workbooks collection object is returned on each call.
  if (!args.Has(0)) return ObjectValue(books.Get());
  std::vector<std::u16string> names;
  for (const Shared<Workbook>& book : workbooks_) names.push_back(book->Name());
  // CollectionIndex resolves the Index against the books' names, in opening order, to a position
  // in workbooks_.
  return ObjectValue(workbooks_[CollectionIndex(args, names)].Get());
}

VARIANT ExcelApplication::GetWorksheets(const Arguments& args) {
  // Worksheets and Names both need an active workbook and otherwise raise the object-defined
  // error.
  if (active_ == nullptr) RaiseObjectDefinedError();
  if (!args.Has(0)) {
    return ObjectValue(MakeShared<Worksheets>(Shared<ExcelApplication>::From(this), Shared<Workbook>::From(active_)).Get());
  }
  std::vector<std::u16string> names;
  // The names are gathered in sheet order, so CollectionIndex's result is also a SheetAt position.
  for (size_t i = 0; i < active_->SheetCount(); ++i) names.push_back(active_->SheetAt(i).Name());
  return ObjectValue(&active_->SheetAt(CollectionIndex(args, names)));
}

VARIANT ExcelApplication::GetNames(const Arguments&) {
  if (active_ == nullptr) RaiseObjectDefinedError();
  // The Names collection is scoped to the active workbook, with an empty worksheet reference.
  return ObjectValue(
      MakeShared<Names>(Shared<ExcelApplication>::From(this), Shared<Workbook>::From(active_), Shared<Worksheet>()).Get());
}

VARIANT ExcelApplication::GetEnableEvents(const Arguments&) { return BoolValue(enable_events_); }
void ExcelApplication::PutEnableEvents(const Arguments& args, const VARIANT& value) {
  OwnedVariant flag;
  args.Convert(value, VT_BOOL, flag.Out());
  // Any nonzero VARIANT_BOOL counts as true.
  enable_events_ = V_BOOL(&flag.Get()) != VARIANT_FALSE;
}

VARIANT ExcelApplication::GetScreenUpdating(const Arguments&) { return BoolValue(screen_updating_); }
void ExcelApplication::PutScreenUpdating(const Arguments& args, const VARIANT& value) {
  OwnedVariant flag;
  args.Convert(value, VT_BOOL, flag.Out());
  screen_updating_ = V_BOOL(&flag.Get()) != VARIANT_FALSE;
}

// False while Excel shows its own status text.
VARIANT ExcelApplication::GetStatusBar(const Arguments&) {
  // A missing custom text is reported as the Boolean False, matching Excel.
  return status_bar_ ? TextValue(*status_bar_) : BoolValue(false);
}
void ExcelApplication::PutStatusBar(const Arguments& args, const VARIANT& value) {
  // Only a literal Boolean False gives control back to Excel's own text; any other value is
  // converted to text and stored.
  if (V_VT(&value) == VT_BOOL && V_BOOL(&value) == VARIANT_FALSE) {
    status_bar_.reset();
    return;
  }
  OwnedVariant text;
  args.Convert(value, VT_BSTR, text.Out());
  status_bar_ = TextOf(V_BSTR(&text.Get()));
}

VARIANT ExcelApplication::GetCalculation(const Arguments&) { return LongValue(calculation_); }
void ExcelApplication::PutCalculation(const Arguments& args, const VARIANT& value) {
  OwnedVariant number;
  args.Convert(value, VT_I4, number.Out());
  const LONG mode = V_I4(&number.Get());
  // Only the three XlCalculation constants are accepted; a value such as 5 raises Excel's "Unable
  // to set" error and leaves calculation_ unchanged.
  if (mode != kXlCalculationAutomatic && mode != kXlCalculationManual && mode != kXlCalculationSemiautomatic) {
    RaiseAutomationError(u"Unable to set the Calculation property of the Application class");
  }
  calculation_ = mode;
}

VARIANT ExcelApplication::GetMaxChange(const Arguments&) { return DoubleValue(max_change_); }
void ExcelApplication::PutMaxChange(const Arguments& args, const VARIANT& value) {
  OwnedVariant number;
  args.Convert(value, VT_R8, number.Out());
  // Any number convertible to a double is stored without a range check.
  max_change_ = V_R8(&number.Get());
}

VARIANT ExcelApplication::GetReferenceStyle(const Arguments&) {
  return LongValue(style_ == ReferenceStyle::A1 ? kXlA1 : kXlR1C1);
}
void ExcelApplication::PutReferenceStyle(const Arguments& args, const VARIANT& value) {
  OwnedVariant number;
  args.Convert(value, VT_I4, number.Out());
  const LONG style = V_I4(&number.Get());
  // Only kXlA1 and kXlR1C1 are accepted; any other number raises and keeps the current style.
  if (style != kXlA1 && style != kXlR1C1) {
    RaiseAutomationError(u"Unable to set the ReferenceStyle property of the Application class");
  }
  style_ = style == kXlA1 ? ReferenceStyle::A1 : ReferenceStyle::R1C1;
}

}  // namespace tdl::office
