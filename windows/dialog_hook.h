// What the message box and input box hooks share: a thread-local WH_CALLWNDPROC hook that
// sub-classes every dialog created on the thread while it is installed.
#pragma once

#include <windows.h>

#include "windows/dialog_handles.h"

namespace tdl {

// One call of such a hook: a dialog (class "#32770") receiving WM_CREATE is sub-classed with
// `procedure` and the call goes no further; any other call is passed to the next hook.
LRESULT SubclassCreatedDialogs(int code, WPARAM wparam, LPARAM lparam, HHOOK hook, Subclassings& subclassed,
                               WNDPROC procedure);

// What a sub-classed dialog's procedure does with one message: `handler` sees it first, under a
// guard; unless it handled the message (and set `result`), or when it failed, the message goes to
// the dialog's previous procedure. At WM_DESTROY the dialog gets its previous procedure back.
using BoxMessageHandler = bool (*)(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
LRESULT HandleSubclassedMessage(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, Subclassings& subclassed,
                                BoxMessageHandler handler);

// The module handle that the hooks are installed with: the active window's.
HINSTANCE ActiveWindowModule();

}  // namespace tdl
