/*
 * Holds the steps shared by the boxes' hook and sub-classed procedures: the hook sub-classes each
 * new dialog, and each of that dialog's messages reaches the box's handler before the previous
 * procedure.
 */
#include "windows/dialog_hook.h"

#include "frame/boundary.h"
#include "windows/window_search.h"

namespace tdl {

LRESULT SubclassCreatedDialogs(int code, WPARAM wparam, LPARAM lparam, HHOOK hook, Subclassings& subclassed,
                               WNDPROC procedure) {
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
    bool taken = false;
    RunContained([&] {
      if (call->message == WM_CREATE && WindowClassName(call->hwnd) == u"#32770") {
        subclassed.Subclass(call->hwnd, procedure);
        taken = true;
      }
    });
    if (taken) return 0;
  }
  return CallNextHookEx(hook, code, wparam, lparam);
}

LRESULT HandleSubclassedMessage(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, Subclassings& subclassed,
                                BoxMessageHandler handler) {
  // Read before the handler runs and before WM_DESTROY restores the dialog, so the destroy message
  // still reaches the previous procedure.
  const WNDPROC previous = subclassed.Previous(dialog);
  LRESULT result = 0;
  bool handled = false;
  // A handler that fails counts as not handled, even if it had set `handled`.
  if (!RunContained([&] { handled = handler(dialog, message, wparam, lparam, result); })) handled = false;
  if (message == WM_DESTROY) subclassed.Restore(dialog);
  return handled ? result : CallWindowProcW(previous, dialog, message, wparam, lparam);
}

HINSTANCE ActiveWindowModule() {
  return reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(GetActiveWindow(), GWLP_HINSTANCE));
}

}  // namespace tdl
