// A box hook: a WH_CALLWNDPROC hook on the calling thread that takes, for the call it serves, the
// next "#32770" dialog created on the thread and makes it a CustomisedDialog. A hook serves one
// dialog at a time: while the dialog it took is up, other dialogs created on the thread (a box
// shown from the countdown's tick, a plain box of the library) are left alone; once it is gone,
// the next dialog is taken afresh. Hooks of one kind (message boxes, input boxes) are kept in a
// list, so that a box shown inside another box's call (a MsgBoxW from a tick) is taken by the
// newest hook that has no dialog.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "windows/customised_dialog.h"
#include "windows/dialog_handles.h"

namespace tdl {

class BoxHook {
 public:
  using Kind = std::vector<BoxHook*>;

  // Joins the hooks of `kind`; installs nothing yet.
  explicit BoxHook(Kind& kind);
  // Removes the hook; a dialog it took stays customised until it is destroyed.
  virtual ~BoxHook();
  BoxHook(const BoxHook&) = delete;
  BoxHook& operator=(const BoxHook&) = delete;

  // Installs the hook for the calling thread with `procedure` (module handle of the active window).
  bool Install(HOOKPROC procedure);
  bool Active() const { return hook_.Active(); }
  // The dialog taken and still up, or null.
  CustomisedDialog* Dialog() const { return dialog_; }

  // The body of a hook procedure of `kind`: a "#32770" dialog receiving WM_CREATE that no hook
  // has customised is taken by the newest hook of the kind without a dialog, sub-classed with
  // `procedure`, and the call goes no further; any other call goes to the next hook. The
  // library's part is guarded; the next hook is foreign code.
  static LRESULT HookCall(Kind& kind, int code, WPARAM wparam, LPARAM lparam, WNDPROC procedure);

 protected:
  // The state of a dialog this hook takes.
  virtual std::unique_ptr<CustomisedDialog> Customise() = 0;

 private:
  friend class CustomisedDialog;
  void DialogGone() { dialog_ = nullptr; }

  Kind& kind_;
  WindowsHook hook_;
  CustomisedDialog* dialog_ = nullptr;
};

// The module handle that the hooks are installed with: the active window's.
HINSTANCE ActiveWindowModule();

}  // namespace tdl
