/*
 * Implements the task pane client as an OLE control whose form window holds a Client panel above a
 * credit strip with a clickable label. It can host a foreign window inside the Client panel. The
 * form and both panels store `this` in GWLP_USERDATA, which is how the static window procedures
 * reach the object. Property members run through the Get and Member wrappers: some act on the
 * windows and others only store a value. Events fire only for instances made by the class factory.
 * Cleanup destroys the form, and the form's WM_DESTROY gives back the hosted window and clears the
 * back pointer.
 */
#include "taskpanes/taskpane_client.h"

#include <olectl.h>
#include <shellapi.h>

#include <algorithm>
#include <string>

#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "frame/module_state.h"
#include "frame/ole_control.h"
#include "frame/text.h"
#include "frame/window_class.h"
#include "taskpanes/credits.h"
#include "taskpanes/taskpane_factories.h"
#include "windows/gdi_handles.h"

namespace tdl {
namespace {

using Brush = GdiObject<HBRUSH>;
using FontHandle = GdiObject<HFONT>;

constexpr wchar_t kFormClass[] = L"TKavTaskPaneClient";
constexpr wchar_t kPanelClass[] = L"TKavTaskPaneClientPanel";
// Height in pixels of the credit strip and its label. Layout takes this from the Client panel only
// while the strip is visible.
constexpr int kStripHeight = 12;
// The task pane colour of Office 2007 and later (COLORREF 0x00BBGGRR).
constexpr COLORREF kTaskPaneColour = 0xF7E7D6;
// Text colour that the bottom panel gives the credit label in WM_CTLCOLORSTATIC.
constexpr COLORREF kNavy = RGB(0, 0, 128);
// The style bits that hosting clears: WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX,
// WS_MAXIMIZEBOX.
constexpr DWORD kHostedStyleMask = 0xFF30FFFF;
// Extended styles removed from a hosted window. GiveBack restores the saved value.
constexpr DWORD kHostedExStyleCleared = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// The DISPIDs that Raise and KeyPressed fire through the control's event connection.
enum : DISPID {
  kOnActivate = 201,
  kOnClick = 202,
  kOnCreate = 203,
  kOnDblClick = 204,
  kOnDestroy = 205,
  kOnDeactivate = 206,
  kOnKeyPress = 207,
  kOnMouseEnter = 208,
  kOnMouseLeave = 209,
  kOnPaint = 210,
};

// Tag type that selects the direct constructor, separate from the default constructor that the
// class factory uses.
struct DirectCreation {};

class TaskPaneClient : public OleControl<TaskPaneClient, IKavTaskPaneClient, IKavTaskPaneClientEvents> {
 public:
  static constexpr const char16_t* kProgId = u"Tandelo.KavTaskPaneClient";
  static constexpr const CLSID& kClassId = CLSID_KavTaskPaneClient;
  static constexpr SIZE kDefaultPixels = {235, 413};
  // What a container saves: ShowAuthor, AxBorderStyle.
  static constexpr DISPID kPersisted[] = {226, 204};

  HWND ControlWindow() const { return form_; }
  // Moves the form back under the hidden parking popup that it was created under.
  void ParkWindow() { SetParent(form_, parking_); }

  // ActiveX creation (the class factory): the form's events reach the container's sink, and the
  // colour is the task pane colour.
  TaskPaneClient() : TaskPaneClient(DirectCreation{}) {
    // This is set only after the delegated constructor finishes, so only factory-made controls
    // raise events. SetBackColor replaces the button-face brush that the delegated constructor set
    // up.
    activex_ = true;
    SetBackColor(kTaskPaneColour);
  }
  // Direct creation: no events, the button-face colour.
  explicit TaskPaneClient(DirectCreation) {
    // A zero-size popup created without WS_VISIBLE. It gives the WS_CHILD form a parent before it
    // is placed in a container.
    parking_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               LibraryInstance(), nullptr);
    form_ = CreateWindowExW(WS_EX_CONTROLPARENT, LibraryWindowClass(kFormClass, FormProcedure), AsWide(kCreditCaption),
                            WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kDefaultPixels.cx, kDefaultPixels.cy,
                            parking_, nullptr, LibraryInstance(), nullptr);
    // The back pointer is set as soon as the form exists. Messages sent during CreateWindowExW
    // find no object and go straight to DefWindowProcW.
    if (form_ != nullptr) SetWindowLongPtrW(form_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    client_ = CreateWindowExW(0, PanelClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, form_,
                              nullptr, LibraryInstance(), nullptr);
    bottom_ = CreateWindowExW(0, PanelClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, form_,
                              nullptr, LibraryInstance(), nullptr);
    label_ = CreateWindowExW(0, L"STATIC", AsWide(kCreditText), WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_LEFT, 0, 0, 0, 0,
                             bottom_, nullptr, LibraryInstance(), nullptr);
    // If any creation failed, Cleanup destroys whatever was made (destroying the form also
    // destroys its child windows), and the constructor then throws.
    if (parking_ == nullptr || form_ == nullptr || client_ == nullptr || bottom_ == nullptr || label_ == nullptr) {
      Cleanup();
      throw ComFailure{E_OUTOFMEMORY};
    }
    SetWindowLongPtrW(client_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(bottom_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // A negative height asks for that character height in logical units. label_font_ holds the
    // font, and WM_SETFONT with FALSE skips the redraw.
    label_font_.Reset(CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(label_font_.Get()), FALSE);
    // The high bit marks an OLE_COLOR system-colour index, so get_Backcolor reports the
    // button-face colour as a system colour rather than a fixed RGB value.
    back_color_ = 0x80000000 | COLOR_BTNFACE;
    brush_.Reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    // Sizes the panels to the form's initial client area.
    Layout();
  }
  ~TaskPaneClient() override { Cleanup(); }

  // --- the form's own members ---
  STDMETHODIMP get_UserControl(LONG* v) override { return Get(v, [&] { return AsLong(hosted_); }); }
  STDMETHODIMP put_UserControl(LONG v) override {
    // The LONG is sign-extended to a pointer-sized handle before it is hosted.
    return Member([&] { Host(reinterpret_cast<HWND>(static_cast<LONG_PTR>(v))); });
  }
  STDMETHODIMP get_ClientHandle(LONG* v) override { return Get(v, [&] { return AsLong(form_); }); }
  STDMETHODIMP get_ClientHandle2(LONG* v) override { return Get(v, [&] { return AsLong(client_); }); }
  STDMETHODIMP get_ShowAuthor(VARIANT_BOOL* v) override {
    // Reads the strip's own WS_VISIBLE bit, so the answer stays the same while the whole form is
    // hidden.
    return Get(v, [&] { return Bool((GetWindowLongW(bottom_, GWL_STYLE) & WS_VISIBLE) != 0); });
  }
  STDMETHODIMP put_ShowAuthor(VARIANT_BOOL v) override {
    return Member([&] {
      // SW_SHOWNA shows the strip without activating it. Layout then moves the strip's 12 pixels
      // between the strip and the Client panel.
      ShowWindow(bottom_, v != 0 ? SW_SHOWNA : SW_HIDE);
      Layout();
    });
  }

  // --- pass-throughs to the form ---
  STDMETHODIMP get_Visible(VARIANT_BOOL* v) override {
    return Get(v, [&] { return Bool((GetWindowLongW(form_, GWL_STYLE) & WS_VISIBLE) != 0); });
  }
  STDMETHODIMP put_Visible(VARIANT_BOOL v) override {
    return Member([&] { ShowWindow(form_, v != 0 ? SW_SHOWNA : SW_HIDE); });
  }
  STDMETHODIMP get_AutoScroll(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(auto_scroll_); }); }
  STDMETHODIMP put_AutoScroll(VARIANT_BOOL v) override { return Member([&] { auto_scroll_ = v != 0; }); }
  STDMETHODIMP get_AutoSize(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(auto_size_); }); }
  STDMETHODIMP put_AutoSize(VARIANT_BOOL v) override { return Member([&] { auto_size_ = v != 0; }); }
  STDMETHODIMP get_AxBorderStyle(::TxActiveFormBorderStyle* v) override { return Get(v, [&] { return border_; }); }
  STDMETHODIMP put_AxBorderStyle(::TxActiveFormBorderStyle v) override {
    return Member([&] {
      // The value is checked before it is stored, so a rejected value leaves border_ and the frame
      // unchanged.
      CheckEnum(v, afbRaised);
      border_ = v;
      ApplyBorder();
    });
  }
  STDMETHODIMP get_Caption(BSTR* v) override {
    return Get(v, [&] {
      // GetWindowTextW stops at 511 characters plus the terminator, so a longer caption comes back
      // truncated.
      wchar_t text[512] = {};
      GetWindowTextW(form_, text, 512);
      return Bstr(AsUtf16(text)).Release();
    });
  }
  STDMETHODIMP put_Caption(BSTR v) override {
    // A null BSTR clears the caption.
    return Member([&] { SetWindowTextW(form_, v != nullptr ? v : L""); });
  }
  STDMETHODIMP get_Backcolor(OLE_COLOR* v) override { return Get(v, [&] { return back_color_; }); }
  STDMETHODIMP put_Backcolor(OLE_COLOR v) override { return Member([&] { SetBackColor(v); }); }
  STDMETHODIMP get_Font(IFontDisp** v) override {
    // The first read creates the default font, so later reads return the same object.
    return Get(v, [&] { return ComPtr<IFontDisp>(FormFont().Get()).Detach(); });
  }
  STDMETHODIMP put_Font(IFontDisp* v) override { return putref_Font(v); }
  STDMETHODIMP putref_Font(IFontDisp* v) override {
    return Member([&] {
      // Both put_Font and putref_Font store the reference. A null font is rejected and the current
      // one is kept.
      if (v == nullptr) throw ComError(CTL_E_INVALIDPROPERTYVALUE, u"Invalid property value");
      font_ = v;
    });
  }
  STDMETHODIMP get_KeyPreview(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(key_preview_); }); }
  STDMETHODIMP put_KeyPreview(VARIANT_BOOL v) override { return Member([&] { key_preview_ = v != 0; }); }
  STDMETHODIMP get_PixelsPerInch(LONG* v) override { return Get(v, [&] { return pixels_per_inch_; }); }
  STDMETHODIMP put_PixelsPerInch(LONG v) override {
    return Member([&] {
      // Values below 36 are rejected and the stored value is kept.
      if (v < 36) throw ComError(CTL_E_INVALIDPROPERTYVALUE, u"Invalid property value");
      pixels_per_inch_ = v;
    });
  }
  STDMETHODIMP get_PrintScale(::TxPrintScale* v) override { return Get(v, [&] { return print_scale_; }); }
  STDMETHODIMP put_PrintScale(::TxPrintScale v) override {
    return Member([&] {
      CheckEnum(v, poPrintToFit);
      print_scale_ = v;
    });
  }
  STDMETHODIMP get_Scaled(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(scaled_); }); }
  STDMETHODIMP put_Scaled(VARIANT_BOOL v) override { return Member([&] { scaled_ = v != 0; }); }
  STDMETHODIMP get_Active(VARIANT_BOOL* v) override {
    return Get(v, [&] {
      HWND focus = GetFocus();
      // IsChild also matches deeper descendants, so focus inside the hosted window counts as
      // active.
      return Bool(focus != nullptr && (focus == form_ || IsChild(form_, focus)));
    });
  }
  STDMETHODIMP get_DropTarget(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(drop_target_); }); }
  STDMETHODIMP put_DropTarget(VARIANT_BOOL v) override { return Member([&] { drop_target_ = v != 0; }); }
  STDMETHODIMP get_HelpFile(BSTR* v) override { return Get(v, [&] { return Bstr(help_file_).Release(); }); }
  STDMETHODIMP put_HelpFile(BSTR v) override { return Member([&] { help_file_ = std::u16string(BstrView(v)); }); }
  STDMETHODIMP get_PopupMode(::TxPopupMode* v) override { return Get(v, [&] { return popup_mode_; }); }
  STDMETHODIMP put_PopupMode(::TxPopupMode v) override {
    return Member([&] {
      CheckEnum(v, pmExplicit);
      popup_mode_ = v;
    });
  }
  STDMETHODIMP get_ScreenSnap(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(screen_snap_); }); }
  STDMETHODIMP put_ScreenSnap(VARIANT_BOOL v) override { return Member([&] { screen_snap_ = v != 0; }); }
  STDMETHODIMP get_SnapBuffer(LONG* v) override { return Get(v, [&] { return snap_buffer_; }); }
  STDMETHODIMP put_SnapBuffer(LONG v) override {
    return Member([&] {
      // Negative values are rejected. Zero is accepted.
      if (v < 0) throw ComError(CTL_E_INVALIDPROPERTYVALUE, u"Invalid property value");
      snap_buffer_ = v;
    });
  }
  STDMETHODIMP get_DockSite(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(dock_site_); }); }
  STDMETHODIMP put_DockSite(VARIANT_BOOL v) override { return Member([&] { dock_site_ = v != 0; }); }
  STDMETHODIMP get_DoubleBuffered(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(double_buffered_); }); }
  STDMETHODIMP put_DoubleBuffered(VARIANT_BOOL v) override {
    return Member([&] {
      double_buffered_ = v != 0;
      const LONG ex = GetWindowLongW(form_, GWL_EXSTYLE);
      // The composited extended style on the form is what turns double buffering on and off.
      SetWindowLongW(form_, GWL_EXSTYLE, double_buffered_ ? (ex | WS_EX_COMPOSITED) : (ex & ~WS_EX_COMPOSITED));
    });
  }
  // AlignDisabled always reads false, and VisibleDockClientCount always reads 0.
  STDMETHODIMP get_AlignDisabled(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(false); }); }
  STDMETHODIMP get_MouseInClient(VARIANT_BOOL* v) override {
    return Get(v, [&] {
      POINT cursor{};
      RECT area{};
      GetCursorPos(&cursor);
      GetWindowRect(form_, &area);
      // Compares the cursor with the form's whole window rectangle in screen coordinates, frame
      // included. A hidden form always gives false.
      return Bool(IsWindowVisible(form_) && PtInRect(&area, cursor));
    });
  }
  STDMETHODIMP get_VisibleDockClientCount(LONG* v) override { return Get(v, [&] { return 0L; }); }
  STDMETHODIMP get_UseDockManager(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(use_dock_manager_); }); }
  STDMETHODIMP put_UseDockManager(VARIANT_BOOL v) override { return Member([&] { use_dock_manager_ = v != 0; }); }
  STDMETHODIMP get_Enabled(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(IsWindowEnabled(form_)); }); }
  STDMETHODIMP put_Enabled(VARIANT_BOOL v) override { return Member([&] { EnableWindow(form_, v != 0); }); }
  // The Explicit values are the form's window rectangle in its parent's client coordinates.
  STDMETHODIMP get_ExplicitLeft(LONG* v) override { return Get(v, [&] { return Bounds().left; }); }
  STDMETHODIMP get_ExplicitTop(LONG* v) override { return Get(v, [&] { return Bounds().top; }); }
  STDMETHODIMP get_ExplicitWidth(LONG* v) override { return Get(v, [&] { return Bounds().right - Bounds().left; }); }
  STDMETHODIMP get_ExplicitHeight(LONG* v) override { return Get(v, [&] { return Bounds().bottom - Bounds().top; }); }
  STDMETHODIMP get_AlignWithMargins(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(align_with_margins_); }); }
  STDMETHODIMP put_AlignWithMargins(VARIANT_BOOL v) override { return Member([&] { align_with_margins_ = v != 0; }); }

  // The form made directly: parented to `parent`, shown.
  void PlaceDirectly(HWND parent) {
    SetParent(form_, parent);
    RECT area{};
    GetClientRect(parent, &area);
    // The form fills the parent's client area as it is at this moment.
    MoveWindow(form_, 0, 0, area.right - area.left, area.bottom - area.top, TRUE);
    ShowWindow(form_, SW_SHOWNA);
  }

 private:
  // Keeps the low 32 bits of the handle.
  static LONG AsLong(HWND window) { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(window)); }
  RECT Bounds() const {
    RECT r{};
    GetWindowRect(form_, &r);
    // Treats the RECT as two POINTs and converts both corners from screen coordinates to the
    // parent's client coordinates. If the form has no parent, GetParent gives null and the
    // rectangle stays in screen coordinates.
    MapWindowPoints(nullptr, GetParent(form_), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  ComPtr<IFontDisp> FormFont() {
    if (!font_) {
      FONTDESC description{sizeof(FONTDESC), const_cast<LPOLESTR>(L"Tahoma"), {82500, 0}, FW_NORMAL,
                           DEFAULT_CHARSET, FALSE, FALSE, FALSE};
      ThrowIfFailed(OleCreateFontIndirect(&description, IID_IFontDisp, font_.OutVoid()));
    }
    return font_;
  }

  void SetBackColor(OLE_COLOR colour) {
    COLORREF rgb = 0;
    // OleTranslateColor resolves system-colour values to RGB. An untranslatable colour throws
    // before anything changes.
    if (FAILED(OleTranslateColor(colour, nullptr, &rgb))) {
      throw ComError(CTL_E_INVALIDPROPERTYVALUE, u"Invalid property value");
    }
    // The new brush is created before the old one is replaced, so a failed creation keeps the
    // current brush and colour.
    Brush brush(CreateSolidBrush(rgb));
    if (!brush) throw ComFailure{E_OUTOFMEMORY};
    brush_ = std::move(brush);
    back_color_ = colour;
    // All four windows are invalidated so that their background erase and the label's
    // WM_CTLCOLORSTATIC pick up the new brush.
    for (HWND window : {form_, client_, bottom_, label_}) InvalidateRect(window, nullptr, TRUE);
  }

  void ApplyBorder() {
    // Every border bit is cleared first, and then only the chosen style's bits are set, so afbNone
    // ends with none.
    LONG style = GetWindowLongW(form_, GWL_STYLE) & ~WS_BORDER;
    LONG ex = GetWindowLongW(form_, GWL_EXSTYLE) & ~(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME);
    if (border_ == afbSingle) style |= WS_BORDER;
    if (border_ == afbSunken) ex |= WS_EX_CLIENTEDGE;
    if (border_ == afbRaised) ex |= WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
    SetWindowLongW(form_, GWL_STYLE, style);
    SetWindowLongW(form_, GWL_EXSTYLE, ex);
    // SWP_FRAMECHANGED makes the window recompute its non-client area for the new border. The
    // client area changes with it, so Layout follows.
    SetWindowPos(form_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Layout();
  }

  // The credit strip along the bottom when it is shown; the Client panel fills the rest.
  void Layout() {
    RECT area{};
    GetClientRect(form_, &area);
    const bool strip = (GetWindowLongW(bottom_, GWL_STYLE) & WS_VISIBLE) != 0;
    const int strip_height = strip ? kStripHeight : 0;
    const int width = area.right - area.left;
    // Example: a 235x413 client area with the strip shown gives the Client panel 401 pixels and
    // puts the strip at y=401. With the strip hidden, the panel gets 413 pixels. max keeps the
    // height at least 0 on a form shorter than the strip.
    const int client_height = std::max(0, static_cast<int>(area.bottom - area.top) - strip_height);
    MoveWindow(bottom_, 0, client_height, width, kStripHeight, TRUE);
    MoveWindow(label_, 0, 0, width, kStripHeight, TRUE);
    MoveWindow(client_, 0, 0, width, client_height, TRUE);
  }

  void Host(HWND window) {
    hosted_ = window;
    GetWindowRect(window, &saved_rect_);
    // The parent or owner is read before SetParent changes it, so GiveBack can restore it.
    saved_parent_ = reinterpret_cast<HWND>(GetWindowLongPtrW(window, GWLP_HWNDPARENT));
    SetParent(window, client_);
    saved_style_ = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(saved_style_ & kHostedStyleMask));
    saved_ex_style_ = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(saved_ex_style_ & ~kHostedExStyleCleared));
    RECT area{};
    GetClientRect(client_, &area);
    // The window fills the Client panel. After this, ClientResized keeps it at the panel's size.
    MoveWindow(window, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    ShowWindow(window, SW_SHOWNORMAL);
  }

  void ClientResized(int width, int height) {
    // IsWindow skips a hosted window that has already been destroyed elsewhere.
    if (hosted_ != nullptr && IsWindow(hosted_)) MoveWindow(hosted_, 0, 0, width, height, TRUE);
  }

  // The form's window is going: the hosted window goes back with its styles, place and parent.
  void GiveBack() {
    if (hosted_ == nullptr || !IsWindow(hosted_)) return;
    // A saved style of 0 is treated as never saved and is not written back.
    if (saved_style_ != 0) SetWindowLongW(hosted_, GWL_STYLE, static_cast<LONG>(saved_style_));
    if (saved_ex_style_ != 0) SetWindowLongW(hosted_, GWL_EXSTYLE, static_cast<LONG>(saved_ex_style_));
    SetWindowPos(hosted_, HWND_TOP, saved_rect_.left, saved_rect_.top, saved_rect_.right - saved_rect_.left,
                 saved_rect_.bottom - saved_rect_.top, SWP_SHOWWINDOW);
    // A window that had no parent or owner is given to the desktop window.
    SetParent(hosted_, saved_parent_ != nullptr ? saved_parent_ : GetDesktopWindow());
  }

  // Events reach a sink only for a control made by ActiveX creation and while it is not being
  // destroyed.
  void Raise(DISPID id) {
    // The reference is held across the firing, so a sink that releases the control during the
    // event does not destroy it mid-call.
    if (!activex_ || destroying_ || !Events().HasSinks()) return;
    const ComPtr<IKavTaskPaneClient> alive(this);
    Events().Fire(id);
  }
  WPARAM KeyPressed(WPARAM character) {
    // The character the sink leaves is returned, and 0 means swallowed. Without events, the
    // character passes through unchanged.
    if (!activex_ || destroying_ || !Events().HasSinks()) return character;
    const ComPtr<IKavTaskPaneClient> alive(this);
    return Events().FireKeyPress(kOnKeyPress, character);
  }

  void Cleanup() {
    // Set first, so events raised during teardown (OnDestroy, focus loss) are suppressed.
    // OnDestroy therefore fires only when the form is destroyed by something other than Cleanup.
    destroying_ = true;
    // The form's WM_DESTROY gives the hosted window back while this object still stands.
    if (form_ != nullptr) DestroyWindow(form_);
    if (parking_ != nullptr) DestroyWindow(parking_);
    // The panels and the label died with the form, so all handles are cleared together.
    form_ = client_ = bottom_ = label_ = parking_ = nullptr;
  }

  // Returns null until the back pointer is set and after WM_DESTROY clears it.
  static TaskPaneClient* Of(HWND window) {
    return reinterpret_cast<TaskPaneClient*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }

  // The library's window procedures guard their own handling; what they hand on to the platform
  // runs as foreign code.
  static LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    LRESULT result = 0;
    bool handled = false;
    // HandleFormMessage may change `w`. The default procedure then receives the changed value.
    ProcedureExport([&] { handled = HandleFormMessage(window, message, w, result); });
    if (!handled) result = CallForeign([&] { return DefWindowProcW(window, message, w, l); });
    // Runs after default processing. Clearing the back pointer makes messages after WM_DESTROY,
    // such as WM_NCDESTROY, find no object.
    if (message == WM_DESTROY) {
      ProcedureExport([&] {
        if (TaskPaneClient* self = Of(window)) {
          self->Raise(kOnDestroy);
          self->GiveBack();
          SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        }
      });
    }
    return result;
  }
  // `w` is what the platform's procedure gets next (a key the sink changed).
  static bool HandleFormMessage(HWND window, UINT message, WPARAM& w, LRESULT& result) {
    TaskPaneClient* self = Of(window);
    if (self == nullptr) return false;
    switch (message) {
      case WM_SIZE:
        self->Layout();
        return true;
      case WM_ERASEBKGND:
        result = EraseBackground(window, reinterpret_cast<HDC>(w), self->brush_.Get());
        return true;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint validate the region so WM_PAINT does not repeat. The visible
        // painting comes from the background erase.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        self->Raise(kOnPaint);
        return true;
      }
      case WM_LBUTTONUP:
        self->Raise(kOnClick);
        return true;
      case WM_LBUTTONDBLCLK:
        self->Raise(kOnDblClick);
        return true;
      case WM_CHAR:
        w = self->KeyPressed(w);
        // A key the sink set to 0 counts as handled. Otherwise DefWindowProcW gets the possibly
        // changed character.
        return w == 0;
      case WM_SETFOCUS:
        // Focus changes raise events but still fall through to default processing.
        self->Raise(kOnActivate);
        return false;
      case WM_KILLFOCUS:
        self->Raise(kOnDeactivate);
        return false;
      case WM_MOUSEMOVE:
        // The first move while outside raises OnMouseEnter and asks for a single WM_MOUSELEAVE.
        // That message clears the flag so that the next move re-arms the tracking.
        if (!self->mouse_inside_) {
          self->mouse_inside_ = true;
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
          TrackMouseEvent(&track);
          self->Raise(kOnMouseEnter);
        }
        return false;
      case WM_MOUSELEAVE:
        self->mouse_inside_ = false;
        self->Raise(kOnMouseLeave);
        return true;
      default:
        return false;
    }
  }

  static LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    LRESULT result = 0;
    bool handled = false;
    ProcedureExport([&] { handled = HandlePanelMessage(window, message, w, l, result); });
    if (handled) return result;
    return CallForeign([&] { return DefWindowProcW(window, message, w, l); });
  }
  static bool HandlePanelMessage(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& result) {
    TaskPaneClient* self = Of(window);
    if (self == nullptr) return false;
    switch (message) {
      case WM_SIZE:
        // Only the Client panel's resize moves the hosted window. LOWORD and HIWORD of lParam give
        // the new client width and height.
        if (window == self->client_) self->ClientResized(LOWORD(l), HIWORD(l));
        return true;
      case WM_ERASEBKGND:
        result = EraseBackground(window, reinterpret_cast<HDC>(w), self->brush_.Get());
        return true;
      // The label sends this to its parent, the bottom panel. Navy text on a transparent
      // background, with the form's brush returned, keeps the label matching the panel.
      case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(w), kNavy);
        SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
        result = reinterpret_cast<LRESULT>(self->brush_.Get());
        return true;
      case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(w) == self->label_) {
          SetCursor(LoadCursorW(nullptr, IDC_HAND));
          // TRUE tells the system that the cursor is set, so the hand cursor is not overwritten.
          result = TRUE;
          return true;
        }
        return false;
      case WM_COMMAND:
        // SS_NOTIFY makes the label report clicks to the bottom panel as STN_CLICKED through
        // WM_COMMAND.
        if (reinterpret_cast<HWND>(l) == self->label_ && HIWORD(w) == STN_CLICKED) {
          CallForeign([] {
            ShellExecuteW(GetDesktopWindow(), L"OPEN", AsWide(kMakerWebAddress), nullptr, nullptr, SW_SHOWNORMAL);
          });
          return true;
        }
        return false;
      default:
        return false;
    }
  }
  // The panel class is obtained through LibraryWindowClass with PanelProcedure as its procedure.
  static const wchar_t* PanelClass() { return LibraryWindowClass(kPanelClass, PanelProcedure); }

  bool activex_ = false;
  // Set by Cleanup. From then on, Raise and KeyPressed do nothing.
  bool destroying_ = false;
  bool mouse_inside_ = false;
  // Owner of the form until placement. Destroyed after the form in Cleanup.
  HWND parking_ = nullptr;
  HWND form_ = nullptr;
  HWND client_ = nullptr;
  HWND bottom_ = nullptr;
  HWND label_ = nullptr;
  FontHandle label_font_;
  Brush brush_;
  OLE_COLOR back_color_ = 0;
  ComPtr<IFontDisp> font_;
  bool auto_scroll_ = false;
  bool auto_size_ = false;
  ::TxActiveFormBorderStyle border_ = afbNone;
  bool key_preview_ = false;
  LONG pixels_per_inch_ = 96;
  ::TxPrintScale print_scale_ = poProportional;
  bool scaled_ = true;
  bool drop_target_ = false;
  std::u16string help_file_;
  ::TxPopupMode popup_mode_ = pmNone;
  bool screen_snap_ = false;
  LONG snap_buffer_ = 10;
  bool dock_site_ = false;
  bool double_buffered_ = false;
  bool use_dock_manager_ = false;
  bool align_with_margins_ = false;
  // Hosting state.
  HWND hosted_ = nullptr;
  // Hosting state, recorded by Host and used by GiveBack to restore the hosted window.
  DWORD saved_style_ = 0;
  DWORD saved_ex_style_ = 0;
  RECT saved_rect_{};
  HWND saved_parent_ = nullptr;
};

}  // namespace

ComPtr<IKavTaskPaneClient> CreateDirectTaskPaneClient(HWND parent) {
  auto* client = new TaskPaneClient(DirectCreation{});
  // Adopt takes the object's initial reference, so releasing the returned pointer last destroys
  // the control and its windows.
  ComPtr<IKavTaskPaneClient> result = ComPtr<IKavTaskPaneClient>::Adopt(client);
  client->PlaceDirectly(parent);
  return result;
}

// The class factory uses the default constructor, so these controls take the task pane colour and
// raise events.
HRESULT GetTaskPaneClientFactory(REFIID iid, void** out) { return GetClassFactory<TaskPaneClient>(iid, out); }

}  // namespace tdl
