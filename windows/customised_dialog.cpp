/*
 * Runs the shared life of a customised dialog. Attach swaps in the library's window procedure and
 * records the object in the list of live dialogs. WindowCall finds the object by handle and runs
 * Handle, which gives WM_ACTIVATE and WM_TIMER to the shared handling and other messages to the
 * subclass's OnMessage; unhandled messages go to the previous procedure. Each timer message drives
 * Tick, which counts down and presses the default button at time-out. At WM_DESTROY the object
 * restores the previous procedure and deletes itself once its outermost message returns.
 */
#include "windows/customised_dialog.h"

#include <algorithm>

#include "frame/boundary.h"
#include "frame/fault_guard.h"
#include "frame/workbook_callback.h"
#include "windows/box_hook.h"
#include "windows/dialog_countdown.h"
#include "windows/library_exports.h"

namespace tdl {
namespace {

// The customised dialogs that are up on the thread.
std::vector<CustomisedDialog*>& LiveDialogs() {
  // Holds pointers only; each object removes itself in its destructor.
  static std::vector<CustomisedDialog*> dialogs;
  return dialogs;
}

}  // namespace

// GetObjectType filters out brushes and stale handles, which come out null so that TextFont makes
// Tahoma instead.
HFONT CallerFont(HFONT font) { return font != nullptr && GetObjectType(font) == OBJ_FONT ? font : nullptr; }

CustomisedDialog::CustomisedDialog(BoxHook* hook, HFONT caller_font, CountdownSettings countdown,
                                   bool zero_presses_nothing)
    : hook_(hook),
      countdown_(std::move(countdown)),
      caller_font_(CallerFont(caller_font)),
      zero_presses_nothing_(zero_presses_nothing) {}

CustomisedDialog::~CustomisedDialog() {
  auto& live = LiveDialogs();
  // Removing the object here keeps Of from ever returning a deleted one.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // The hook is told only while it still points at this dialog.
  if (hook_ != nullptr && hook_->dialog_ == this) hook_->DialogGone();
}

CustomisedDialog* CustomisedDialog::Of(HWND dialog) {
  if (dialog == nullptr) return nullptr;
  for (CustomisedDialog* box : LiveDialogs()) {
    // A destroyed object that still waits for its outermost message is not returned.
    if (box->dialog_ == dialog && !box->destroyed_) return box;
  }
  return nullptr;
}

CustomisedDialog* CustomisedDialog::Attach(std::unique_ptr<CustomisedDialog> box, HWND dialog, WNDPROC procedure) {
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
  // A null previous procedure means the swap did not happen; box is then deleted by its
  // unique_ptr.
  if (previous == nullptr) return nullptr;
  box->dialog_ = dialog;
  box->previous_ = previous;
  LiveDialogs().push_back(box.get());
  // From here the object owns itself and is deleted by Handle after WM_DESTROY.
  return box.release();
}

LRESULT CustomisedDialog::WindowCall(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (CustomisedDialog* box = Of(dialog)) return box->Handle(message, wparam, lparam);
  // A window that is not (or no longer) one of ours: the dialog procedure answers.
  return CallForeign([&] { return CallWindowProcW(DefDlgProcW, dialog, message, wparam, lparam); });
}

LRESULT CustomisedDialog::CallPrevious(UINT message, WPARAM wparam, LPARAM lparam) {
  return CallForeign([&] { return CallWindowProcW(previous_, dialog_, message, wparam, lparam); });
}

LRESULT CustomisedDialog::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // The object stays until the outermost of its nested messages is done, even when the dialog is
  // destroyed inside one of them (by a tick callback, say).
  ++nesting_;
  // This runs before any early return, so every path reaches the decrement below.
  LRESULT result = 0;
  bool handled = false;
  if (message == WM_DESTROY) {
    RunContained([&] { OnDestroy(); });
    timer_.Kill();
    destroyed_ = true;
    if (hook_ != nullptr && hook_->dialog_ == this) hook_->DialogGone();
    hook_ = nullptr;
    const WNDPROC previous = previous_;
    // The previous procedure is restored before it is called, so later messages of the window no
    // longer reach WindowCall.
    SetWindowLongPtrW(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    result = CallPrevious(message, wparam, lparam);
  } else {
    // A fault inside the library's handling counts as not handled, and the message goes on to the
    // previous procedure.
    if (!RunContained([&] { handled = HandleShared(message, wparam, lparam, result); })) handled = false;
    if (!handled) result = CallPrevious(message, wparam, lparam);
  }
  // Only the outermost Handle deletes, so a nested return never frees the object while an outer
  // call still uses it.
  if (--nesting_ == 0 && destroyed_) delete this;
  return result;
}

bool CustomisedDialog::HandleShared(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (message) {
    case WM_ACTIVATE:
      // activated_ is never set here. Unless the subclass sets it, every WM_ACTIVATE runs
      // OnFirstActivation and is passed on.
      if (activated_) {
        result = 0;
        return true;
      }
      OnFirstActivation();
      return false;
    case WM_TIMER:
      // Timer messages are never passed on, whether they tick or not.
      result = 0;
      if (Ticking()) Tick();
      return true;
    default:
      return OnMessage(message, wparam, lparam, result);
  }
}

void CustomisedDialog::Tick() {
  ++elapsed_;
  const CountdownSettings& c = countdown_;
  // A negative time_out ticks forever with falling negative counts. With time_out 10, the tick at
  // elapsed 10 shows 0 and the next tick ends the countdown.
  if (c.time_out < 0 || elapsed_ <= c.time_out) {
    const LONG remaining = c.time_out - elapsed_;
    ShowRemaining(dialog_, c.counter_control, remaining);
    ShowTick(remaining);
    // The callback gets five words: 0, the dialog handle, the timer ID, time_out and elapsed.
    if (c.on_tick != nullptr &&
        !CallWorkbookProcedure(reinterpret_cast<const void*>(c.on_tick),
                               {0, reinterpret_cast<CallbackWord>(dialog_), static_cast<CallbackWord>(timer_.Id()),
                                c.time_out, elapsed_})) {
      // The callback takes other arguments than a tick callback: calling it again would run on
      // with whatever it does to the stack. The countdown stops and the user is told why.
      timer_.Kill();
      countdown_.on_tick = nullptr;
      // destroyed_ can turn true inside the callback; the message box then gets no owner.
      ReportWrongTickCallback(destroyed_ ? nullptr : dialog_);
    }
    return;
  }
  timer_.Kill();
  // At time-out the held controls are enabled again before the default button is pressed.
  EnableControls(dialog_, c.disabled_buttons);
  // With zero_presses_nothing, a default button of 0 ends the countdown silently instead of
  // reporting a missing button.
  if (zero_presses_nothing_ && c.default_button == 0) return;
  if (!PressButton(dialog_, c.default_button)) ShowMissingButton(MissingButtonText(c.default_button));
}

HFONT CustomisedDialog::TextFont() {
  if (caller_font_ != nullptr) return caller_font_;
  // Made on first use and owned by own_font_, unlike the caller's font.
  if (own_font_.Get() == nullptr) own_font_.Reset(CreateFontEx(dialog_, "Tahoma", 8, 0, 0, 0, 0));
  return own_font_.Get();
}

HBRUSH CustomisedDialog::BackgroundBrush(COLORREF colour) {
  // Colour 0 (black) gives no brush. The first non-zero colour fixes the brush, and later colours
  // are ignored.
  if (colour == 0) return nullptr;
  if (background_.Get() == nullptr) background_.Reset(CreateSolidBrush(colour));
  return background_.Get();
}

void CustomisedDialog::StartCountdown(LONG elapsed) {
  elapsed_ = elapsed;
  // elapsed_ is set even when no timer starts. The timer ID is random, from 0 to 65535.
  if (countdown_.interval > 0) timer_.Start(dialog_, RandomTimerId(), static_cast<UINT>(countdown_.interval));
}

void CustomisedDialog::DisableNamedButtons() { DisableControls(dialog_, countdown_.disabled_buttons); }

}  // namespace tdl
