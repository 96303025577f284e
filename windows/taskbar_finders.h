// The Windows taskbar and the windows of its notification area. Each returns 0 when the window
// it starts from, or the window itself, is not there.
#pragma once

#include <windows.h>

namespace tdl {

HWND TaskbarWindow();            // "Shell_TrayWnd", a child of the desktop window
HWND NotificationAreaWindow();   // "TrayNotifyWnd" below the taskbar
HWND TrayClockWindow();          // "TrayClockWClass" below the notification area
HWND NotificationIconsWindow();  // "ToolbarWindow32" titled "Notification Area" below the taskbar

}  // namespace tdl
