// TProgress: one Windows progress bar control ("msctls_progress32") with the range rules of that
// control. The progress bar object, the track bar and the timed message box put it on a parent
// window; destroying the object destroys its window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <stdexcept>

namespace tdl {

// TBarOrientation of the type library.
enum TBarOrientation : int { pbHorizontal = 0, pbVertical = 1 };

// A value that the control's range cannot take; the text is the one shown to the caller.
class ProgressRangeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the common controls are initialised; the system's own unless a test says otherwise.
using CommonControlsInit = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

class TProgress {
 public:
  // Uses the parent's first progress bar child, else creates one at the place given (a height of
  // 0 takes the height of a horizontal scroll bar). When no window comes of it, says so in a
  // message box and stays without a window. The range becomes 0..100, the step 10, the position 0.
  TProgress(HWND parent, int left, int top, int width, int height,
            CommonControlsInit init_common_controls = InitCommonControlsEx);
  ~TProgress();
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  HWND Handle() const { return handle_; }
  bool Use32BitRange() const { return use_32bit_range_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Step() const { return step_; }
  int Orientation() const { return orientation_; }
  // The control's position, or the one recorded while there is no window.
  int Position() const;

  // Each end of the range changes through the range rule; ProgressRangeError when it is broken.
  void SetMin(int value) { SetRange(value, max_); }
  void SetMax(int value) { SetRange(min_, value); }
  void SetPosition(int value);
  void SetStep(int value);
  void SetBackColor(COLORREF color);
  void SetBarColor(COLORREF color);
  // Takes another window as the bar, without any other effect.
  void ReplaceWindow(HWND window) { handle_ = window; }
  // Recorded only; the window keeps its look.
  void SetOrientation(int value);

 private:
  void SetRange(int min, int max);
  void SendRange(int min, int max) const;
  void CheckWordRange(int value) const;

  bool use_32bit_range_ = false;
  HWND handle_ = nullptr;
  int max_ = 100;
  int min_ = 0;
  int orientation_ = pbHorizontal;
  int position_ = 0;
  int step_ = 10;
};

}  // namespace tdl
