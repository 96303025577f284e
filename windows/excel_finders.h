// Excel's windows: the main window of an Application, its command bars in the docks, the status
// bar, the formula bar and the menu bar. Each returns 0 when the window is not there and throws
// when reading the Application fails for good; the exports turn a failure into 0.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string_view>

namespace tdl {

// The major version of an Office Application (its Version text as an integer: 9, 10, 11, 12, 16);
// throws when it cannot be read or is not a version.
int ApplicationMajorVersion(IDispatch* application);

// The main window of `application`; the stored Application stands in for a missing one (Empty
// or Error), and once more for one whose properties cannot be read. Without any Application, the
// first "XLMAIN" window. Versions from 10 on give it by their Hwnd property, older ones by their
// Caption.
HWND ExcelMainWindow(const VARIANT& application);

// The main window of the stored Application, or without one the first "XLMAIN" window.
HWND StoredExcelMainWindow();

// The command bar titled `title` in one of the main window's "EXCEL2" docks: the first one that
// has a child window; else what the last dock examined holds under that title (childless), or 0.
HWND CommandBarWindow(const VARIANT& application, std::u16string_view title);

// The classic status bar ("EXCEL4"), else the "NetUIHWND" surface of the "Status Bar" command bar.
HWND StatusBarWindow(const VARIANT& application);

// The formula bar ("EXCEL<") of the stored Application's Excel.
HWND FormulaBarWindow();

// The "Worksheet Menu Bar" command bar of the first dock of the stored Application's Excel.
HWND MenuBarWindow();

}  // namespace tdl
