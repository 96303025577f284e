// Excel's Application in the Office double: the version, the main window's handle and caption,
// the settings that workbook code switches (events, screen updating, status bar, calculation),
// and the open workbooks.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/double/cell_reference.h"
#include "tests/double/dispatch_object.h"
#include "tests/double/owned_variant.h"

namespace tdl::office {

class Workbook;
class Worksheet;

// Excel's XlCalculation values.
constexpr long kXlCalculationAutomatic = -4105;
constexpr long kXlCalculationManual = -4135;
constexpr long kXlCalculationSemiautomatic = 2;

class ExcelApplication : public Dispatchable<ExcelApplication> {
 public:
  // Office 9 (2000), 10 (2002), 11 (2003), 12 (2007) or 16; without workbooks.
  explicit ExcelApplication(int version);
  static const std::vector<Member<ExcelApplication>>& Members();
  std::u16string_view TypeName() const override { return u"Application"; }

  int Version() const { return version_; }
  // "9.0", "12.0", ...
  std::u16string VersionText() const;
  SheetSize Size() const { return SheetSizeFor(version_); }
  // The source of Excel's run-time errors in this version.
  std::u16string ErrorSource() const;

  // The main window. Office 9 has no Hwnd property; there the window is known by its caption.
  HWND Hwnd() const { return hwnd_; }
  void SetHwnd(HWND window) { hwnd_ = window; }
  // The main window's title. Setting it through automation retitles the window too.
  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string caption) { caption_ = std::move(caption); }

  bool EnableEvents() const { return enable_events_; }
  bool ScreenUpdating() const { return screen_updating_; }
  // The status bar text, or nothing while Excel shows its own.
  const std::optional<std::u16string>& StatusBar() const { return status_bar_; }
  long Calculation() const { return calculation_; }
  double MaxChange() const { return max_change_; }
  ReferenceStyle Style() const { return style_; }
  void SetStyle(ReferenceStyle style) { style_ = style; }

  // How many sheets a new workbook has: three, one from Office 2013 on.
  int DefaultSheets() const { return version_ >= 15 ? 1 : 3; }
  // A new workbook with `sheets` worksheets named "Sheet1", ...; it becomes the active one.
  Workbook& AddWorkbook(std::u16string name, int sheets);
  size_t WorkbookCount() const { return workbooks_.size(); }
  Workbook& WorkbookAt(size_t index) const { return *workbooks_.at(index); }
  Workbook* FindWorkbook(std::u16string_view name) const;
  Workbook* ActiveWorkbook() const { return active_; }
  Worksheet* ActiveSheet() const;
  void Activate(Workbook& book) { active_ = &book; }

  // Breaks the links between the model's objects, so that each goes when nobody else holds it.
  void Close();

  // The Application's COMAddIns (installed by the add-in host) and CommandBars (installed by the
  // command bars of the double); a member that is not installed is not there.
  void SetComAddIns(Shared<DispatchObject> add_ins) { com_add_ins_ = std::move(add_ins); }
  void SetCommandBars(Shared<DispatchObject> bars) { command_bars_ = std::move(bars); }
  DispatchObject* CommandBarsObject() const { return command_bars_.Get(); }

 protected:
  std::u16string ExceptionSource() const override { return ErrorSource(); }

 private:
  bool HasHwnd() const { return version_ >= 10; }
  bool HasComAddIns() const { return static_cast<bool>(com_add_ins_); }
  bool HasCommandBars() const { return static_cast<bool>(command_bars_); }
  VARIANT GetComAddIns(const Arguments& args);
  VARIANT GetCommandBars(const Arguments& args);
  VARIANT GetVersion(const Arguments&);
  VARIANT GetHwnd(const Arguments&);
  VARIANT GetCaption(const Arguments&);
  void PutCaption(const Arguments&, const VARIANT& value);
  VARIANT GetName(const Arguments&);
  VARIANT GetSelf(const Arguments&);
  VARIANT GetRange(const Arguments& args);
  VARIANT GetCells(const Arguments& args);
  VARIANT GetActiveSheet(const Arguments&);
  VARIANT GetActiveWorkbook(const Arguments&);
  VARIANT GetWorkbooks(const Arguments& args);
  VARIANT GetWorksheets(const Arguments& args);
  VARIANT GetNames(const Arguments& args);
  VARIANT GetEnableEvents(const Arguments&);
  void PutEnableEvents(const Arguments&, const VARIANT& value);
  VARIANT GetScreenUpdating(const Arguments&);
  void PutScreenUpdating(const Arguments&, const VARIANT& value);
  VARIANT GetStatusBar(const Arguments&);
  void PutStatusBar(const Arguments&, const VARIANT& value);
  VARIANT GetCalculation(const Arguments&);
  void PutCalculation(const Arguments&, const VARIANT& value);
  VARIANT GetMaxChange(const Arguments&);
  void PutMaxChange(const Arguments&, const VARIANT& value);
  VARIANT GetReferenceStyle(const Arguments&);
  void PutReferenceStyle(const Arguments&, const VARIANT& value);
  Worksheet& RequireActiveSheet() const;

  int version_;
  HWND hwnd_ = nullptr;
  std::u16string caption_;
  bool enable_events_ = true;
  bool screen_updating_ = true;
  std::optional<std::u16string> status_bar_;
  long calculation_ = kXlCalculationAutomatic;
  double max_change_ = 0.001;
  ReferenceStyle style_ = ReferenceStyle::A1;
  std::vector<Shared<Workbook>> workbooks_;
  Workbook* active_ = nullptr;
  Shared<DispatchObject> com_add_ins_;
  Shared<DispatchObject> command_bars_;
};

// What every object below the Application shares: the Application it belongs to (its
// `Application` property and the source of its run-time errors).
template <class T>
class ExcelObject : public Dispatchable<T> {
 public:
  ExcelApplication& App() const { return *app_; }

 protected:
  explicit ExcelObject(Shared<ExcelApplication> app) : app_(std::move(app)) {}
  std::u16string ExceptionSource() const override { return app_->ErrorSource(); }
  VARIANT GetApplication(const Arguments&) { return ObjectValue(app_.Get()); }

 private:
  Shared<ExcelApplication> app_;
};

// The collection's default member (Item) with the one argument `args` holds, as a property that
// takes an Index hands it on: Application.CommandBars("Task Pane"), bar.Controls("View").
VARIANT DefaultItemOf(DispatchObject& collection, const Arguments& args);

// Excel's run-time error for a failed method or property of a class ("Range", "_Worksheet", ...).
[[noreturn]] void RaiseMethodFailed(std::u16string_view member, std::u16string_view class_name);
[[noreturn]] void RaiseObjectDefinedError();

}  // namespace tdl::office
