#include "windows/taskbar_finders.h"

#include <optional>

#include "frame/boundary.h"
#include "frame/export.h"
#include "windows/window_search.h"

namespace tdl {

HWND TaskbarWindow() { return FindWindowExW(GetDesktopWindow(), nullptr, L"Shell_TrayWnd", nullptr); }

HWND NotificationAreaWindow() { return FindWindowInTree(TaskbarWindow(), u"TrayNotifyWnd", std::nullopt); }

HWND TrayClockWindow() { return FindWindowInTree(NotificationAreaWindow(), u"TrayClockWClass", std::nullopt); }

// The toolbar is found by its English title only; a shell that titles it otherwise has none here.
HWND NotificationIconsWindow() { return FindWindowInTree(TaskbarWindow(), u"ToolbarWindow32", u"Notification Area"); }

}  // namespace tdl

using tdl::ScalarExport;

// Declare Function GetHwndShellTraybar Lib "Tandelo.ocx" () As Long
TDL_EXPORT(HWND, GetHwndShellTraybar, ()) {
  return ScalarExport<HWND>(nullptr, [] { return tdl::TaskbarWindow(); });
}

// Declare Function GetHwndTraybar Lib "Tandelo.ocx" () As Long
TDL_EXPORT(HWND, GetHwndTraybar, ()) {
  return ScalarExport<HWND>(nullptr, [] { return tdl::NotificationAreaWindow(); });
}

// Declare Function GetHwndTrayClock Lib "Tandelo.ocx" () As Long
TDL_EXPORT(HWND, GetHwndTrayClock, ()) {
  return ScalarExport<HWND>(nullptr, [] { return tdl::TrayClockWindow(); });
}

// Declare Function GetHwndTrayIcon Lib "Tandelo.ocx" () As Long
TDL_EXPORT(HWND, GetHwndTrayIcon, ()) {
  return ScalarExport<HWND>(nullptr, [] { return tdl::NotificationIconsWindow(); });
}
