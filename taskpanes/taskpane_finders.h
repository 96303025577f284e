// The windows of a task pane: the pane's outer window (a command bar in Excel's docks, or the
// "Task Pane" bar floating on its own) and, inside it, the window that holds the pane's content.
// Both give 0 when a window of the way is missing.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string_view>

namespace tdl {

// The command bar titled `title` of `application`'s Excel (the stored Application when the caller
// gives none), else the floating "Task Pane" bar; 0 below Office 10.
HWND TaskPaneWindow(const VARIANT& application, std::u16string_view title);

// The content window of the pane window `pane` for Office major version `version`:
// 11 and below: its "MsoWorkPane" child's "bosa_sdm_XL9", or that work pane's NUIPane > NetUIHWND;
// 12 and up: MsoWorkPane (titled `title`) > NUIPane > NetUIHWND > NetUICtrlNotifySink > CMMOcxHost
// (each untitled) > the client control's window, class "TKavTaskPaneClient" with the credit caption.
HWND TaskPaneClientWindow(HWND pane, std::u16string_view title, int version);

}  // namespace tdl
