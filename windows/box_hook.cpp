/*
 * Keeps each BoxHook in its kind's list for as long as it lives, and sends every WM_CREATE of an
 * uncustomised "#32770" dialog seen by a hook procedure to the newest hook of that kind that is
 * installed and free. The check runs inside RunContained, and the next hook is called through
 * CallForeign.
 */
#include "windows/box_hook.h"

#include <algorithm>

#include "frame/boundary.h"
#include "frame/fault_guard.h"
#include "windows/window_search.h"

namespace tdl {

BoxHook::BoxHook(Kind& kind) : kind_(kind) { kind_.push_back(this); }

// The hook is removed before leaving the list, and a dialog still up has its back pointer cleared,
// so it never reports to this destroyed object.
BoxHook::~BoxHook() {
  hook_.Remove();
  kind_.erase(std::remove(kind_.begin(), kind_.end(), this), kind_.end());
  if (dialog_ != nullptr) dialog_->hook_ = nullptr;
}

bool BoxHook::Install(HOOKPROC procedure) { return hook_.Install(WH_CALLWNDPROC, procedure, ActiveWindowModule()); }

LRESULT BoxHook::HookCall(Kind& kind, int code, WPARAM wparam, LPARAM lparam, WNDPROC procedure) {
  bool taken = false;
  if (code == HC_ACTION) {
    RunContained([&] {
      const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
      if (call->message != WM_CREATE || CustomisedDialog::Of(call->hwnd) != nullptr) return;
      if (WindowClassName(call->hwnd) != u"#32770") return;
      // Newest first, so a box shown inside another box's call goes to the innermost free hook.
      for (auto it = kind.rbegin(); it != kind.rend(); ++it) {
        BoxHook* hook = *it;
        if (!hook->Active() || hook->dialog_ != nullptr) continue;
        hook->dialog_ = CustomisedDialog::Attach(hook->Customise(), call->hwnd, procedure);
        taken = hook->dialog_ != nullptr;
        return;
      }
    });
  }
  // A taken dialog stops here; any other call goes to the next hook.
  if (taken) return 0;
  return CallForeign([&] { return CallNextHookEx(nullptr, code, wparam, lparam); });
}

HINSTANCE ActiveWindowModule() {
  return reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(GetActiveWindow(), GWLP_HINSTANCE));
}

}  // namespace tdl
