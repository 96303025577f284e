// One customised dialog: a "#32770" dialog that a box hook (windows/box_hook.h) took for its call,
// with its state and everything the library made for it. The state belongs to that one dialog:
// another dialog on the thread (a box shown from the countdown's tick, a nested box, the
// library's own error boxes) never reads or changes it, and the hook that took it may end while
// the dialog is still up. The object lives from the dialog's WM_CREATE to its WM_DESTROY, when
// it gives the dialog its previous window procedure back, frees what it made and deletes itself.
//
// Handles. The object deletes only what it made: the Tahoma font made when the caller gave none,
// a bold caption font, the background brush, the timer. A font the caller gave (any non-zero
// value that is a font: GetObjectType says OBJ_FONT, whatever its top bits) is only used, never
// deleted, so the caller can give it to box after box and delete it when it likes; a value that
// is no font (a brush, a stale handle) is neither used nor deleted, and the box takes Tahoma.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "windows/dialog_handles.h"
#include "windows/dialog_records.h"

namespace tdl {

class BoxHook;

// The countdown a dialog runs.
struct CountdownSettings {
  std::vector<int> disabled_buttons;  // held disabled until the countdown ends
  LONG time_out = 0;                  // ticks before the default button is pressed; negative: never
  LONG interval = 0;                  // milliseconds per tick; 0 or less: no timer
  LONG default_button = 0;            // pressed at time-out
  LONG counter_control = 0;           // shows the remaining ticks; 0: none
  TMsgTimerProc on_tick = nullptr;    // the workbook's tick callback
};

// `font` when it is a font (the caller's, to use and never delete), else null.
HFONT CallerFont(HFONT font);

class CustomisedDialog {
 public:
  virtual ~CustomisedDialog();
  CustomisedDialog(const CustomisedDialog&) = delete;
  CustomisedDialog& operator=(const CustomisedDialog&) = delete;

  HWND Handle() const { return dialog_; }

  // The customised dialog that `dialog` is, or null.
  static CustomisedDialog* Of(HWND dialog);
  // Sub-classes `dialog` with `procedure` (which calls WindowCall) and makes `box` its state.
  static CustomisedDialog* Attach(std::unique_ptr<CustomisedDialog> box, HWND dialog, WNDPROC procedure);
  // The body of the window procedures of customised dialogs. The library's handling runs under a
  // guard of its own; a failure there passes the message on. The previous procedure is foreign
  // code and is called outside any of the library's guards' reach (frame/fault_guard.h).
  static LRESULT WindowCall(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

 protected:
  CustomisedDialog(BoxHook* hook, HFONT caller_font, CountdownSettings countdown, bool zero_presses_nothing);

  // The box's own handling; false passes the message on to the previous procedure.
  virtual bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) = 0;
  // At the first WM_ACTIVATE (later ones are answered with 0 and not passed on).
  virtual void OnFirstActivation() = 0;
  // Whether a timer message counts as a tick yet.
  virtual bool Ticking() const { return true; }
  // What a tick shows of the remaining count, besides the counter control.
  virtual void ShowTick(LONG remaining) = 0;
  // What the box shows when the button to press at time-out is not there.
  virtual void ShowMissingButton(const std::u16string& text) = 0;
  // At WM_DESTROY, before the object goes.
  virtual void OnDestroy() {}
  // Passes a message to the previous procedure now (foreign code).
  LRESULT CallPrevious(UINT message, WPARAM wparam, LPARAM lparam);

  // The text font: the caller's font when it is one, else Tahoma 8 pt made for this dialog.
  HFONT TextFont();
  // A solid brush of `colour`, made once for the dialog; none for 0.
  HBRUSH BackgroundBrush(COLORREF colour);
  // Starts the timer (when the interval is above 0) with the elapsed count at `elapsed`.
  void StartCountdown(LONG elapsed);
  void DisableNamedButtons();

  BoxHook* hook_;  // the hook that took the dialog; null once it has ended
  HWND dialog_ = nullptr;
  CountdownSettings countdown_;
  LONG elapsed_ = 0;
  WindowTimer timer_;
  bool activated_ = false;

 private:
  friend class BoxHook;
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  bool HandleShared(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  void Tick();

  WNDPROC previous_ = nullptr;
  HFONT caller_font_;
  OwnedFont own_font_;
  OwnedBrush background_;
  bool zero_presses_nothing_;
  int nesting_ = 0;          // messages of the dialog being handled, one inside another
  bool destroyed_ = false;   // WM_DESTROY came: the object goes when the outermost message is done
};

}  // namespace tdl
