// The task pane client control KavTaskPaneClient: the form that fills a task pane and hosts a
// foreign window (the user control). Hosting takes the window into the form's Client panel
// without its frame and keeps it at the panel's size; when the form's window is destroyed, the
// window goes back with its saved styles, position and parent. The control never destroys the
// hosted window.
#pragma once

#include <windows.h>

#include "frame/com_ptr.h"
#include "type_library.h"

namespace tdl {

// The form made directly as a child of `parent` (Office 2002 and 2003 task panes): no ActiveX
// initialisation, so it keeps the button-face colour and raises no events. The form's window is
// destroyed (and its hosted window given back) when the last reference goes.
ComPtr<IKavTaskPaneClient> CreateDirectTaskPaneClient(HWND parent);

}  // namespace tdl
