// The timer control (clsTimer, ITimer with the ITimerEvents source): an invisible inner window
// with a timer that fires OnTimer to a connected sink, or else calls the procedure in the timer
// callback slot.
#include <windows.h>

#include "controls/com_controls.h"
#include "controls/timer_callback.h"
#include "frame/boundary.h"
#include "frame/ole_control.h"
#include "frame/module_state.h"
#include "frame/window_class.h"
#include "windows/about_boxes.h"

namespace tdl {
namespace {

constexpr wchar_t kWindowClass[] = L"TandeloTimerControl";
constexpr UINT_PTR kTimerId = 1;
constexpr DISPID kOnTimer = 201;

class TimerControl : public OleControl<TimerControl, ITimer, ITimerEvents> {
 public:
  static constexpr const char16_t* kProgId = u"Tandelo.clsTimer";
  static constexpr const CLSID& kClassId = CLSID_clsTimer;
  static constexpr SIZE kDefaultPixels = {28, 28};
  // What a container saves: Interval and Enabled.
  static constexpr DISPID kPersisted[] = {202, -514};

  HWND ControlWindow() const { return window_; }
  // Moves the inner window back under the hidden parking popup, which is its parent whenever no
  // container holds it.
  void ParkWindow() { SetParent(window_, parking_); }

  // The parking popup is made first so that the inner child window has a parent when it is
  // created. If the inner window fails, the popup is destroyed and creation fails with the Win32
  // error.
  TimerControl() {
    parking_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               LibraryInstance(), nullptr);
    window_ = CreateWindowExW(0, WindowClass(), L"", WS_CHILD, 0, 0, 28, 28, parking_, nullptr, LibraryInstance(),
                              nullptr);
    if (window_ == nullptr) {
      DestroyWindow(parking_);
      throw ComFailure{HRESULT_FROM_WIN32(GetLastError())};
    }
    // WindowProcedure finds the control through this pointer.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // With enabled_ true and interval_ 1000, a new control starts ticking every second.
    Restart();
  }
  ~TimerControl() override {
    // The slot is process-wide, so this also clears a procedure set through RunTimer or by another
    // control.
    ClearTimerCallback();
    KillTimer(window_, kTimerId);
    // Cleared before the window goes, so a message arriving during destruction finds no control.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    DestroyWindow(parking_);
  }

  STDMETHODIMP get_Visible(VARIANT_BOOL* value) override {
    return Get(value, [&] { return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0 ? VARIANT_TRUE : VARIANT_FALSE; });
  }
  STDMETHODIMP put_Visible(VARIANT_BOOL value) override {
    // SW_SHOWNA shows the window without activating it.
    return HResultExport(Where(), [&] { ShowWindow(window_, value != 0 ? SW_SHOWNA : SW_HIDE); });
  }
  STDMETHODIMP get_Enabled(VARIANT_BOOL* value) override {
    return Get(value, [&] { return enabled_ ? VARIANT_TRUE : VARIANT_FALSE; });
  }
  STDMETHODIMP put_Enabled(VARIANT_BOOL value) override {
    return HResultExport(Where(), [&] {
      enabled_ = value != 0;
      EnableWindow(window_, enabled_);
      // Disabling kills the timer; enabling starts it again when the interval is above 0.
      Restart();
    });
  }
  STDMETHODIMP InitiateAction() override { return S_OK; }
  STDMETHODIMP AboutBox() override {
    return HResultExport(Where(), [] { ShowAuthorBox(); });
  }
  STDMETHODIMP get_Interval(LONG* value) override {
    return Get(value, [&] { return interval_; });
  }
  STDMETHODIMP put_Interval(LONG value) override {
    return HResultExport(Where(), [&] { SetInterval(value); });
  }
  STDMETHODIMP GetTimerFunc(LONG_PTR procedure, LONG interval) override {
    return HResultExport(Where(), [&] {
      // An interval of 0 or less keeps the current one. The procedure is stored in any case, and a
      // 0 address empties the slot.
      if (interval > 0) SetInterval(interval);
      SetTimerCallback(procedure);
    });
  }

 private:
  template <typename T, typename Body>
  HRESULT Get(T* out, Body&& body) {
    if (out == nullptr) return E_POINTER;
    return HResultExport(Where(), [&] { *out = body(); });
  }

  void SetInterval(LONG value) {
    // An interval of 0 is allowed and stops the timer through Restart.
    if (value < 0) throw ComError(E_INVALIDARG, u"Interval must not be negative");
    interval_ = value;
    Restart();
  }
  // The timer runs while enabled with an interval above 0.
  void Restart() {
    // Killing first covers the cases where the timer must stay stopped: disabled, or an interval
    // of 0.
    KillTimer(window_, kTimerId);
    if (enabled_ && interval_ > 0) SetTimer(window_, kTimerId, static_cast<UINT>(interval_), nullptr);
  }

  void Tick() {
    const ComPtr<ITimer> alive(this);  // a handler may release the control
    // Connected sinks take the tick; the callback slot is used only when none are connected.
    if (Events().HasSinks()) {
      Events().Fire(kOnTimer);
    } else {
      CallTimerCallback();
    }
  }

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Only the control's own timer id is handled here. The tick runs inside ProcedureExport, and 0
    // is returned even when no control is attached.
    if (message == WM_TIMER && w == kTimerId) {
      if (auto* self = reinterpret_cast<TimerControl*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        ProcedureExport([&] { self->Tick(); });
      }
      return 0;
    }
    return CallForeign([&] { return DefWindowProcW(window, message, w, l); });
  }
  static const wchar_t* WindowClass() { return LibraryWindowClass(kWindowClass, WindowProcedure); }

  HWND parking_ = nullptr;
  HWND window_ = nullptr;
  bool enabled_ = true;
  LONG interval_ = 1000;
};

}  // namespace

HRESULT GetTimerFactory(REFIID iid, void** out) { return GetClassFactory<TimerControl>(iid, out); }

}  // namespace tdl
