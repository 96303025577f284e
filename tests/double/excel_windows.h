// Excel's and the Windows shell's windows, as real windows of the test process: the main window
// "XLMAIN" with its command-bar docks, status bar and formula bar laid out per Office version,
// the taskbar with its notification area, and VBA UserForm windows. Create them on the test's
// thread; each object destroys its windows when it goes.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace tdl::office {

// The Office major versions the double lays out.
inline constexpr int kOfficeVersions[] = {9, 10, 11, 12, 16};

// Office's dock positions.
enum class DockPosition { Left = 0, Top = 1, Right = 2, Bottom = 3 };

// A top-level window and everything below it, destroyed with the owner.
class OwnedWindow {
 public:
  explicit OwnedWindow(HWND window = nullptr) : window_(window) {}
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;
  OwnedWindow(OwnedWindow&& other) noexcept : window_(other.window_) { other.window_ = nullptr; }
  OwnedWindow& operator=(OwnedWindow&& other) noexcept;
  ~OwnedWindow();
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// Excel's windows for one Office version:
//
//   XLMAIN "Microsoft Excel - Book1" (16: "Book1 - Excel")
//     EXCEL2 (top)     9-11: MsoCommandBar "Worksheet Menu Bar", "Standard", "Formatting" (no children)
//                      12+:  MsoCommandBar "Ribbon" > MsoWorkPane "Ribbon" > NUIPane > NetUIHWND
//     EXCEL2 (left)
//     EXCEL2 (right)   10-11: MsoCommandBar "Task Pane" > MsoWorkPane
//                            > bosa_sdm_XL9 (10) or NUIPane > NetUIHWND (11)
//     EXCEL2 (bottom)  12+:  MsoCommandBar "Status Bar" > NetUIHWND
//     EXCEL<           the formula bar
//     XLDESK > EXCEL7 "Book1"
//     EXCEL4           9-11: the classic status bar
//
// Children stand in this order (GetWindow's order). Office 9 has no Hwnd property on its
// Application; its main window is known by its caption.
class ExcelWindows {
 public:
  explicit ExcelWindows(int version, std::u16string workbook = u"Book1");

  int Version() const { return version_; }
  HWND Main() const { return main_.Get(); }
  std::u16string Caption() const;
  HWND Dock(DockPosition position) const;
  // The first command bar with this title in the docks, in dock order; 0 when there is none.
  HWND CommandBar(std::u16string_view title) const;
  HWND FormulaBar() const { return formula_bar_; }
  HWND WorkbookWindow() const { return workbook_window_; }
  // The innermost window of Office's own task pane (10 and 11; 0 otherwise).
  HWND TaskPaneContent() const { return task_pane_content_; }
  // The classic status bar (9-11) or the drawing surface of the "Status Bar" command bar (12+).
  HWND StatusBar() const { return status_bar_; }
  bool HasClassicStatusBar() const { return version_ < 12; }
  bool HasMenuBar() const { return version_ < 12; }

  // Arranges the windows as Excel does when it lays out its frame: the top dock's bars stacked
  // full width, the formula bar below them, the left and right docks as wide as their widest
  // visible bar and as tall as the room between the formula bar and the bottom dock (each bar in
  // them that tall), the bottom dock's bars stacked full width, the classic status bar at the
  // bottom, the workbook area in what is left. A bar's own Office windows (MsoWorkPane, NUIPane,
  // NetUIHWND, NetUICtrlNotifySink, CMMOcxHost, bosa_sdm_XL9) fill it, one inside the other.
  // Called by the panes and command bars when they show, hide, move or resize; the windows keep
  // their creation sizes until then.
  void LayOut();

  // Adds a command bar at the end of a dock, with a content window ("MsoWorkPane") or none.
  HWND AddCommandBar(DockPosition position, std::u16string_view title, bool with_content = true);

 private:
  int version_;
  OwnedWindow main_;
  HWND docks_[4] = {};
  HWND formula_bar_ = nullptr;
  HWND workbook_window_ = nullptr;
  HWND status_bar_ = nullptr;
  HWND task_pane_content_ = nullptr;
};

// The Windows taskbar, topmost as the real one:
//
//   Shell_TrayWnd
//     Button "start"
//     ReBarWindow32 > MSTaskSwWClass "Running Applications" > ToolbarWindow32 "Running Applications"
//     TrayNotifyWnd
//       TrayClockWClass "12:00"
//       SysPager > ToolbarWindow32 "Notification Area"
//
// `icons_title` gives the notification toolbar another title, as a shell in another language does.
class TaskbarWindows {
 public:
  explicit TaskbarWindows(std::u16string_view icons_title = u"Notification Area");

  HWND Taskbar() const { return taskbar_.Get(); }
  HWND NotificationArea() const { return notification_area_; }
  HWND Clock() const { return clock_; }
  HWND NotificationIcons() const { return notification_icons_; }
  HWND RunningApplications() const { return running_applications_; }

 private:
  OwnedWindow taskbar_;
  HWND notification_area_ = nullptr;
  HWND clock_ = nullptr;
  HWND notification_icons_ = nullptr;
  HWND running_applications_ = nullptr;
};

// The window classes of a VBA UserForm in the Office versions and run times the library serves.
enum class FormClass { DFrame, XFrame, RT6DFrame, FormDC };
std::u16string FormClassName(FormClass form_class);

// A UserForm window: top-level, with a caption and a dialog frame, owned by `owner` if given.
class UserFormWindow {
 public:
  UserFormWindow(FormClass form_class, std::u16string_view caption, HWND owner = nullptr);
  HWND Handle() const { return window_.Get(); }

 private:
  OwnedWindow window_;
};

}  // namespace tdl::office
