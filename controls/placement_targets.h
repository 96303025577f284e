// The places in Excel and in the Windows taskbar where the progress bar and the track bar can be
// put, and the window that each place gives as the control's parent.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace tdl {

// TCreateOn of the type library. Any other value is a window handle itself.
enum TCreateOn : LONG {
  Xl_Status = 0,
  XL_Formula = 1,
  XL_Menubar_OnRight = 2,
  TrayBar_NotificationArea = 3,
  TrayBar_Clock = 4,
  TrayBar_Icon = 5,
};

// The window finders that the targets map onto, with the exports' own calling convention.
struct PlacementFinders {
  HWND(__stdcall* status_bar)(VARIANT application);  // GetHwndStatusXLS
  HWND(__stdcall* formula_bar)();                    // GetHwndFml
  HWND(__stdcall* menu_bar)();                       // GetHwndMenubar
  HWND(__stdcall* notification_area)();              // GetHwndTraybar
  HWND(__stdcall* tray_clock)();                     // GetHwndTrayClock
  HWND(__stdcall* tray_icons)();                     // GetHwndTrayIcon
};

// The library's own finder exports.
const PlacementFinders& LibraryFinders();

// The parent window for `target`, 0 when its finder finds nothing. `application` is read only for
// Xl_Status.
HWND CreateOnParent(const VARIANT& application, LONG target, const PlacementFinders& finders = LibraryFinders());

}  // namespace tdl
