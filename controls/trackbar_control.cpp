// The track bar control (TrackBar, ITrackBar with the ITrackBarEvents source): a Windows track bar
// inside a frame window of the control's own. The frame is what moves between parents (a parking
// window of the control, a container, or a placement target of Excel or the taskbar), so the
// track bar's notifications always reach the control: position changes fire OnChange, typed
// characters go through OnKeyPress first.
#include <windows.h>
#include <commctrl.h>

#include "controls/com_controls.h"
#include "controls/placement_targets.h"
#include "frame/boundary.h"
#include "frame/ole_control.h"
#include "frame/module_state.h"
#include "frame/window_class.h"
#include "windows/about_boxes.h"
#include "windows/gdi_handles.h"
#include "windows/stored_application.h"

namespace tdl {
namespace {

constexpr wchar_t kFrameClass[] = L"TandeloTrackBarFrame";
constexpr DISPID kOnChange = 201;
constexpr DISPID kOnKeyPress = 202;
constexpr UINT_PTR kKeySubclass = 1;

using Brush = GdiObject<HBRUSH>;

// Translates an OLE colour, including system colour values with the high bit set, to RGB. A value
// that OleTranslateColor rejects becomes CTL_E_INVALIDPROPERTYVALUE.
COLORREF ColorOf(OLE_COLOR color) {
  COLORREF rgb = 0;
  if (FAILED(OleTranslateColor(color, nullptr, &rgb))) throw ComError(CTL_E_INVALIDPROPERTYVALUE, u"Invalid property value");
  return rgb;
}

class TrackBarControl : public OleControl<TrackBarControl, ITrackBar, ITrackBarEvents> {
 public:
  static constexpr const char16_t* kProgId = u"Tandelo.TrackBar";
  static constexpr const CLSID& kClassId = CLSID_TrackBar;
  static constexpr SIZE kDefaultPixels = {150, 45};
  // What a container saves: Min, Max, Position, LineSize, PageSize, Frequency, ThumbLength,
  // TickMarks, TickStyle, Orientation, SliderVisible, Enabled, SelStart, SelEnd, Backcolor.
  static constexpr DISPID kPersisted[] = {207, 206, 212, 205, 210, 211, 216, 217, 218, 208, 213, -514, 215, 214, 202};

  // The frame, not the track bar, is the window that a container or placement target holds.
  HWND ControlWindow() const { return frame_; }
  void ParkWindow() { SetParent(frame_, parking_); }

  TrackBarControl() {
    // Registers the common control classes so that TRACKBAR_CLASSW can be created below.
    InitCommonControls();
    parking_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               LibraryInstance(), nullptr);
    // The frame is a child of the parking popup until it is placed. WS_EX_CONTROLPARENT lets
    // dialog navigation reach the track bar inside it.
    frame_ = CreateWindowExW(WS_EX_CONTROLPARENT, FrameClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 150,
                             45, parking_, nullptr, LibraryInstance(), nullptr);
    // FrameProcedure finds the control through this pointer. Until it is set, messages to the
    // frame go to DefWindowProcW.
    if (frame_ != nullptr) SetWindowLongPtrW(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    bar_ = CreateWindowExW(0, TRACKBAR_CLASSW, L"",
                           (WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS | TBS_FIXEDLENGTH | TBS_TOOLTIPS) &
                               ~TBS_ENABLESELRANGE,
                           0, 0, 150, 45, frame_, nullptr, LibraryInstance(), nullptr);
    // A failed window makes the others be undone before creation fails, since the destructor does
    // not run after a throw from the constructor.
    if (parking_ == nullptr || frame_ == nullptr || bar_ == nullptr) {
      Cleanup();
      throw ComFailure{E_OUTOFMEMORY};
    }
    // Routes the track bar's WM_CHAR messages through KeyProcedure, with this as the subclass
    // data, for OnKeyPress.
    SetWindowSubclass(bar_, KeyProcedure, kKeySubclass, reinterpret_cast<DWORD_PTR>(this));
    // Sets the defaults: range 0..10 with one redraw at the end, position 0, arrow keys moving 1,
    // page keys moving 2, a tick at every value and a 20-pixel thumb.
    Send(TBM_SETRANGEMIN, FALSE, 0);
    Send(TBM_SETRANGEMAX, TRUE, 10);
    Send(TBM_SETPOS, TRUE, 0);
    Send(TBM_SETLINESIZE, 0, 1);
    Send(TBM_SETPAGESIZE, 0, 2);
    Send(TBM_SETTICFREQ, 1, 0);
    Send(TBM_SETTHUMBLENGTH, 20, 0);
    // Kept in OLE system-colour form (high bit plus the COLOR_BTNFACE index) so get_Backcolor
    // returns a system colour. The brush holds that colour's current RGB value.
    back_color_ = 0x80000000 | COLOR_BTNFACE;
    brush_.Reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
  }
  ~TrackBarControl() override { Cleanup(); }

  STDMETHODIMP SetTick(LONG value) override {
    return Member([&] { Send(TBM_SETTIC, 0, value); });
  }
  STDMETHODIMP get_Enabled(VARIANT_BOOL* v) override {
    return Get(v, [&] { return Bool(IsWindowEnabled(bar_)); });
  }
  STDMETHODIMP put_Enabled(VARIANT_BOOL v) override {
    return Member([&] { EnableWindow(bar_, v != 0); });
  }
  STDMETHODIMP get_LineSize(LONG* v) override { return Get(v, [&] { return Read(TBM_GETLINESIZE); }); }
  STDMETHODIMP put_LineSize(LONG v) override { return Member([&] { Send(TBM_SETLINESIZE, 0, v); }); }
  STDMETHODIMP get_Max(LONG* v) override { return Get(v, [&] { return Read(TBM_GETRANGEMAX); }); }
  STDMETHODIMP put_Max(LONG v) override { return Member([&] { Send(TBM_SETRANGEMAX, TRUE, v); }); }
  STDMETHODIMP get_Min(LONG* v) override { return Get(v, [&] { return Read(TBM_GETRANGEMIN); }); }
  STDMETHODIMP put_Min(LONG v) override { return Member([&] { Send(TBM_SETRANGEMIN, TRUE, v); }); }
  STDMETHODIMP get_Orientation(::TxTrackBarOrientation* v) override {
    return Get(v, [&] { return HasStyle(TBS_VERT) ? trVertical : trHorizontal; });
  }
  STDMETHODIMP put_Orientation(::TxTrackBarOrientation v) override {
    return Member([&] {
      CheckEnum(v, trVertical);
      SetStyle(TBS_VERT, v == trVertical);
    });
  }
  STDMETHODIMP get_PageSize(LONG* v) override { return Get(v, [&] { return Read(TBM_GETPAGESIZE); }); }
  STDMETHODIMP put_PageSize(LONG v) override { return Member([&] { Send(TBM_SETPAGESIZE, 0, v); }); }
  // Kept in frequency_ because the track bar has no message that reads the tick frequency back.
  STDMETHODIMP get_Frequency(LONG* v) override { return Get(v, [&] { return frequency_; }); }
  STDMETHODIMP put_Frequency(LONG v) override {
    return Member([&] {
      frequency_ = v;
      Send(TBM_SETTICFREQ, static_cast<WPARAM>(v), 0);
    });
  }
  STDMETHODIMP get_Position(LONG* v) override { return Get(v, [&] { return Read(TBM_GETPOS); }); }
  STDMETHODIMP put_Position(LONG v) override {
    return Member([&] {
      // OnChange is fired here as well as from the frame's scroll messages, so a position set by
      // code also reaches sinks.
      Send(TBM_SETPOS, TRUE, v);
      Changed();
    });
  }
  STDMETHODIMP get_SliderVisible(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(!HasStyle(TBS_NOTHUMB)); }); }
  STDMETHODIMP put_SliderVisible(VARIANT_BOOL v) override { return Member([&] { SetStyle(TBS_NOTHUMB, v == 0); }); }
  STDMETHODIMP get_SelEnd(LONG* v) override { return Get(v, [&] { return Read(TBM_GETSELEND); }); }
  STDMETHODIMP put_SelEnd(LONG v) override { return Member([&] { Send(TBM_SETSELEND, TRUE, v); }); }
  STDMETHODIMP get_SelStart(LONG* v) override { return Get(v, [&] { return Read(TBM_GETSELSTART); }); }
  STDMETHODIMP put_SelStart(LONG v) override { return Member([&] { Send(TBM_SETSELSTART, TRUE, v); }); }
  STDMETHODIMP get_ThumbLength(LONG* v) override { return Get(v, [&] { return Read(TBM_GETTHUMBLENGTH); }); }
  STDMETHODIMP put_ThumbLength(LONG v) override {
    return Member([&] {
      // A negative length is rejected before anything is sent.
      if (v < 0) throw ComError(CTL_E_INVALIDPROPERTYVALUE, u"Invalid property value");
      Send(TBM_SETTHUMBLENGTH, static_cast<WPARAM>(v), 0);
    });
  }
  STDMETHODIMP get_TickMarks(::TxTickMark* v) override {
    // TBS_BOTH is checked first. TBS_TOP alone means top (left when vertical), and neither bit
    // means bottom or right.
    return Get(v, [&] { return HasStyle(TBS_BOTH) ? tmBoth : HasStyle(TBS_TOP) ? tmTopLeft : tmBottomRight; });
  }
  STDMETHODIMP put_TickMarks(::TxTickMark v) override {
    return Member([&] {
      CheckEnum(v, tmBoth);
      // Both bits are written each time: tmBoth sets TBS_BOTH and clears TBS_TOP, tmTopLeft does
      // the reverse, and tmBottomRight clears both.
      SetStyle(TBS_BOTH, v == tmBoth);
      SetStyle(TBS_TOP, v == tmTopLeft);
    });
  }
  STDMETHODIMP get_TickStyle(::TxTickStyle* v) override {
    return Get(v, [&] { return HasStyle(TBS_NOTICKS) ? tsNone : HasStyle(TBS_AUTOTICKS) ? tsAuto : tsManual; });
  }
  STDMETHODIMP put_TickStyle(::TxTickStyle v) override {
    return Member([&] {
      CheckEnum(v, tsManual);
      SetStyle(TBS_NOTICKS, v == tsNone);
      SetStyle(TBS_AUTOTICKS, v == tsAuto);
      // TBS_AUTOTICKS places ticks at the frequency given by TBM_SETTICFREQ, so the recorded
      // frequency_ is sent again when auto ticks are turned on.
      if (v == tsAuto) Send(TBM_SETTICFREQ, static_cast<WPARAM>(frequency_), 0);
    });
  }
  STDMETHODIMP get_Visible(VARIANT_BOOL* v) override {
    return Get(v, [&] { return Bool((GetWindowLongW(frame_, GWL_STYLE) & WS_VISIBLE) != 0); });
  }
  STDMETHODIMP put_Visible(VARIANT_BOOL v) override {
    // Shows or hides the frame, and the track bar with it; SW_SHOWNA does not activate it.
    return Member([&] { ShowWindow(frame_, v != 0 ? SW_SHOWNA : SW_HIDE); });
  }
  STDMETHODIMP InitiateAction() override { return S_OK; }
  STDMETHODIMP AboutBox() override {
    return Member([] { ShowAuthorBox(); });
  }
  STDMETHODIMP get_hWndParent(LONG* v) override {
    return Get(v, [&] {
      HWND parent = GetParent(frame_);
      // The parking popup is reported as no parent, that is, 0.
      return static_cast<LONG>(reinterpret_cast<LONG_PTR>(parent == parking_ ? nullptr : parent));
    });
  }
  STDMETHODIMP put_hWndParent(LONG v) override {
    // The LONG is taken as a window handle; one that is not a live window parks the control.
    return Member([&] { PlaceIn(reinterpret_cast<HWND>(static_cast<LONG_PTR>(v))); });
  }
  STDMETHODIMP get_Left(LONG* v) override { return Get(v, [&] { return Bounds().left; }); }
  // Each position or size setter keeps the other three values as they currently are, read from the
  // frame.
  STDMETHODIMP put_Left(LONG v) override { return Member([&] { Move(v, Bounds().top, Width(), Height()); }); }
  STDMETHODIMP get_Top(LONG* v) override { return Get(v, [&] { return Bounds().top; }); }
  STDMETHODIMP put_Top(LONG v) override { return Member([&] { Move(Bounds().left, v, Width(), Height()); }); }
  STDMETHODIMP get_Width(LONG* v) override { return Get(v, [&] { return Width(); }); }
  STDMETHODIMP put_Width(LONG v) override { return Member([&] { Move(Bounds().left, Bounds().top, v, Height()); }); }
  STDMETHODIMP get_Height(LONG* v) override { return Get(v, [&] { return Height(); }); }
  STDMETHODIMP put_Height(LONG v) override { return Member([&] { Move(Bounds().left, Bounds().top, Width(), v); }); }
  STDMETHODIMP Create(::TCreateOn target, LONG left, LONG top, LONG width, LONG height) override {
    return Member([&] {
      // When app_ holds no object, the stored Application is taken. CreateOnParent reads it only
      // for Xl_Status.
      if (V_VT(app_.Get()) != VT_DISPATCH) {
        VariantClear(app_.Get());
        CopyStoredApplication(app_.Get());
      }
      // A size left out (0) keeps the current one: a slider of no width or height is of no use.
      Move(left, top, width != 0 ? width : Width(), height != 0 ? height : Height());
      // Create sets a 16-pixel thumb, shorter than the 20 pixels of a new control.
      Send(TBM_SETTHUMBLENGTH, 16, 0);
      // A target whose finder gives 0 or no live window leaves the control parked.
      PlaceIn(CreateOnParent(*app_, target));
    });
  }
  STDMETHODIMP get_Backcolor(OLE_COLOR* v) override { return Get(v, [&] { return back_color_; }); }
  STDMETHODIMP put_Backcolor(OLE_COLOR v) override {
    return Member([&] {
      // The brush is made before any state changes, so a rejected colour or a failed brush leaves
      // the old colour and brush in use.
      Brush brush(CreateSolidBrush(ColorOf(v)));
      if (!brush) throw ComFailure{E_OUTOFMEMORY};
      brush_ = std::move(brush);
      back_color_ = v;
      // Both windows are repainted so that the frame's erase and the track bar's WM_CTLCOLORSTATIC
      // pick up the new brush.
      InvalidateRect(bar_, nullptr, TRUE);
      InvalidateRect(frame_, nullptr, TRUE);
    });
  }

 private:
  LRESULT Send(UINT message, WPARAM w, LPARAM l) const { return SendMessageW(bar_, message, w, l); }
  LONG Read(UINT message) const { return static_cast<LONG>(Send(message, 0, 0)); }
  // True only when every bit of style is set, so HasStyle(TBS_BOTH) is false when only TBS_TOP is
  // set.
  bool HasStyle(DWORD style) const { return (static_cast<DWORD>(GetWindowLongW(bar_, GWL_STYLE)) & style) == style; }
  void SetStyle(DWORD style, bool on) {
    const DWORD old_style = static_cast<DWORD>(GetWindowLongW(bar_, GWL_STYLE));
    SetWindowLongW(bar_, GWL_STYLE, static_cast<LONG>(on ? old_style | style : old_style & ~style));
    // SWP_FRAMECHANGED makes the window apply the changed style, and the invalidate redraws it.
    SetWindowPos(bar_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    InvalidateRect(bar_, nullptr, TRUE);
  }
  RECT Bounds() const {
    RECT r{};
    GetWindowRect(frame_, &r);
    // Screen coordinates are mapped into the parent's client coordinates, which are the ones
    // MoveWindow expects.
    MapWindowPoints(nullptr, GetParent(frame_), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  LONG Width() const { return Bounds().right - Bounds().left; }
  LONG Height() const { return Bounds().bottom - Bounds().top; }
  void Move(LONG left, LONG top, LONG width, LONG height) {
    MoveWindow(frame_, left, top, width, height, TRUE);
    // The track bar fills the frame from its top-left corner. The frame's WM_SIZE handling does
    // the same when the frame is resized some other way.
    MoveWindow(bar_, 0, 0, width, height, TRUE);
  }
  // A window that is not one leaves the track bar without a parent (in its parking window).
  void PlaceIn(HWND parent) { SetParent(frame_, parent != nullptr && IsWindow(parent) ? parent : parking_); }

  void Changed() {
    // With no sinks nothing is fired. The reference below keeps the control alive if a handler
    // releases it.
    if (!Events().HasSinks()) return;
    const ComPtr<ITrackBar> alive(this);
    Events().Fire(kOnChange);
  }
  // The character the track bar goes on to process.
  WPARAM KeyPressed(WPARAM character) {
    if (!Events().HasSinks()) return character;
    const ComPtr<ITrackBar> alive(this);
    // The sinks may change the character, and a result of 0 makes KeyProcedure swallow it.
    return Events().FireKeyPress(kOnKeyPress, character);
  }

  void Cleanup() {
    // The subclass is removed first and the user data cleared before the frame goes, so no
    // procedure reaches the control while its windows are destroyed.
    if (bar_ != nullptr) RemoveWindowSubclass(bar_, KeyProcedure, kKeySubclass);
    if (frame_ != nullptr) {
      SetWindowLongPtrW(frame_, GWLP_USERDATA, 0);
      // Destroying the frame also destroys the track bar, its child.
      DestroyWindow(frame_);
    }
    if (parking_ != nullptr) DestroyWindow(parking_);
    // All handles are nulled so that a second Cleanup does nothing.
    frame_ = bar_ = parking_ = nullptr;
  }

  // The library's window procedures guard their own handling; what they hand on to the platform
  // (which may call the host's windows) runs as foreign code.
  static LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    LRESULT result = 0;
    bool handled = false;
    // Messages that HandleFrameMessage does not handle, including any that arrive before the
    // control pointer is set, go to DefWindowProcW.
    ProcedureExport([&] { handled = HandleFrameMessage(window, message, w, l, result); });
    if (handled) return result;
    return CallForeign([&] { return DefWindowProcW(window, message, w, l); });
  }
  static bool HandleFrameMessage(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& result) {
    auto* self = reinterpret_cast<TrackBarControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return false;
    switch (message) {
      case WM_HSCROLL:
      case WM_VSCROLL:
        // Scroll messages from other child windows are also marked handled, but fire nothing.
        if (reinterpret_cast<HWND>(l) == self->bar_) self->Changed();
        return true;
      case WM_CTLCOLORSTATIC:
        // The track bar asks its parent for a background brush with this message and gets the
        // control's Backcolor brush.
        result = reinterpret_cast<LRESULT>(self->brush_.Get());
        return true;
      case WM_ERASEBKGND:
        result = EraseBackground(window, reinterpret_cast<HDC>(w), self->brush_.Get());
        return true;
      case WM_SIZE:
        // LOWORD and HIWORD of l are the frame's new client width and height.
        MoveWindow(self->bar_, 0, 0, LOWORD(l), HIWORD(l), TRUE);
        return true;
      default:
        return false;
    }
  }
  static LRESULT CALLBACK KeyProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data) {
    if (message == WM_CHAR) {
      bool swallowed = false;
      ProcedureExport([&] {
        // data is the control pointer given to SetWindowSubclass, and w becomes the character the
        // sinks leave.
        w = reinterpret_cast<TrackBarControl*>(data)->KeyPressed(w);
        swallowed = w == 0;
      });
      // A swallowed character never reaches the track bar; any other goes on with its possibly
      // changed value.
      if (swallowed) return 0;
    }
    return CallForeign([&] { return DefSubclassProc(window, message, w, l); });
  }
  static const wchar_t* FrameClass() { return LibraryWindowClass(kFrameClass, FrameProcedure); }

  HWND parking_ = nullptr;
  HWND frame_ = nullptr;
  HWND bar_ = nullptr;
  LONG frequency_ = 1;
  OLE_COLOR back_color_ = 0;
  Brush brush_;
  // The Application object used by Create; it is filled from the stored one when it holds no
  // object.
  ScopedVariant app_;
};

}  // namespace

HRESULT GetTrackBarFactory(REFIID iid, void** out) { return GetClassFactory<TrackBarControl>(iid, out); }

}  // namespace tdl
