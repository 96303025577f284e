/*
 * Implements the test double of a VBA UserForm and its Controls collection as automation objects
 * over real windows. A form built from FormControlSpec entries subclasses its window: it stores
 * itself as a window property, swaps in FormProc and keeps the previous procedure, then creates
 * one child window per spec and stacks them with LayOut. FormProc paints the background with the
 * form's brush and each control in its own colours, and re-stacks the controls on resize. Colour
 * setters rebuild the matching brush and invalidate, so the next paint uses it.
 */
#include "tests/double/userform.h"

#include <olectl.h>

#include "tests/double/owned_variant.h"

namespace tdl::office {
namespace {
// The standard control properties' DISPIDs and the form's own members'.
constexpr DISPID kBackColor = -501;  // DISPID_BACKCOLOR
constexpr DISPID kForeColor = -513;  // DISPID_FORECOLOR
constexpr DISPID kCaption = -518;    // DISPID_CAPTION
constexpr DISPID kHwnd = -515;       // DISPID_HWND
constexpr DISPID kControls = static_cast<DISPID>(0x80010000);
constexpr DISPID kShow = static_cast<DISPID>(0x80010001);
constexpr DISPID kHide = static_cast<DISPID>(0x80010002);
constexpr DISPID kControlName = static_cast<DISPID>(0x80010000);

// Window property under which the form stores its this pointer; FormProc reads it back because a
// static window procedure has no object of its own.
constexpr wchar_t kFormProperty[] = L"TdlUserFormDouble";
// Layout in pixels: the first control sits kMargin from the top and left, and most rows are 22
// pixels high and advance by 26 (a list box is 78 high and advances by 82).
constexpr int kMargin = 10;
constexpr int kRowHeight = 26;

// The window class and styles of each control type.
struct ControlWindowKind {
  const char16_t* type;
  const wchar_t* class_name;
  DWORD style;
};
// Searched by exact type in FormControl's constructor; entry 1, the Label as a Static, is the
// fallback for any type not listed.
constexpr ControlWindowKind kKinds[] = {
    {u"CommandButton", L"Button", BS_PUSHBUTTON},
    {u"Label", L"Static", SS_LEFT},
    {u"TextBox", L"Edit", WS_BORDER | ES_AUTOHSCROLL},
    {u"CheckBox", L"Button", BS_AUTOCHECKBOX},
    {u"OptionButton", L"Button", BS_AUTORADIOBUTTON},
    {u"ListBox", L"ListBox", WS_BORDER | LBS_NOINTEGRALHEIGHT},
    {u"ComboBox", L"ComboBox", CBS_DROPDOWNLIST},
    {u"Frame", L"Button", BS_GROUPBOX},
};

// Converts any automation argument to VT_I4 and returns the raw OLE colour, so a system colour
// such as 0x8000000F stays unresolved until ColorOf.
LONG ColorArgument(const Arguments& args, const VARIANT& value) {
  OwnedVariant color;
  args.Convert(value, VT_I4, color.Out());
  return V_I4(&color.Get());
}

// Deletes the previous brush, if any, before creating the new one, so the caller must store the
// returned handle over the old one.
HBRUSH NewBrush(HBRUSH old, LONG ole_color) {
  if (old != nullptr) DeleteObject(old);
  return CreateSolidBrush(ColorOf(ole_color));
}
}  // namespace

// Resolves an OLE colour, system colours included, with OleTranslateColor and no palette; if
// translation fails the result is 0, so an invalid value paints black.
COLORREF ColorOf(LONG ole_color) {
  COLORREF color = 0;
  if (FAILED(OleTranslateColor(static_cast<OLE_COLOR>(ole_color), nullptr, &color))) color = 0;
  return color;
}

// Each of the eight types in kKinds appears once; the last entry keeps the system button colours,
// so the sample also covers colours ColorOf resolves through the system.
std::vector<FormControlSpec> SampleFormControls() {
  return {
      {u"Label", u"Label1", u"Customer", 0x00FFE0C0, 0x00800000},
      {u"TextBox", u"TextBox1", u"", 0x00FFFFFF, 0x00000000},
      {u"ComboBox", u"ComboBox1", u"", 0x00C0FFFF, 0x00000000},
      {u"ListBox", u"ListBox1", u"", 0x00E0FFE0, 0x00004000},
      {u"CheckBox", u"CheckBox1", u"Paid", 0x00C0C0FF, 0x00000080},
      {u"OptionButton", u"OptionButton1", u"Cash", 0x00FFC0FF, 0x00400040},
      {u"Frame", u"Frame1", u"Details", 0x00D0D0D0, 0x00000000},
      {u"CommandButton", u"CommandButton1", u"OK", static_cast<LONG>(0x8000000F), static_cast<LONG>(0x80000012)},
  };
}

// Controls made from names only have no windows: the form's procedure is not replaced and brush_
// stays null, so BackColor puts only record the value.
UserForm::UserForm(FormClass form_class, std::u16string_view caption, std::vector<std::u16string> control_names,
                   HWND owner)
    : window_(form_class, caption, owner) {
  for (std::u16string& name : control_names) controls_.push_back(MakeShared<FormControl>(std::move(name)));
}

UserForm::UserForm(FormClass form_class, std::u16string_view caption, const std::vector<FormControlSpec>& controls,
                   HWND owner)
    : window_(form_class, caption, owner) {
  // The brush must exist before subclassing, since FormProc fills WM_ERASEBKGND with it.
  brush_ = NewBrush(nullptr, back_color_);
  // The property is set before the procedure swap because FormProc falls back to DefWindowProcW
  // whenever the property is missing.
  SetPropW(Window(), kFormProperty, this);
  // SetWindowLongPtrW returns the previous procedure; FormProc forwards unhandled messages to it
  // and the destructor puts it back.
  default_proc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UserForm::FormProc)));
  // Child ids start at 100 and rise by one per spec, so the eight sample controls get ids 100 to
  // 107.
  int id = 100;
  for (const FormControlSpec& spec : controls) controls_.push_back(MakeShared<FormControl>(spec, Window(), id++));
  // Initial placement; later placements come from WM_SIZE in FormProc.
  LayOut();
}

UserForm::~UserForm() {
  // Unsubclasses only if this form did subclass and the window still exists; a destroyed window
  // took its procedure and property with it.
  if (default_proc_ != nullptr && IsWindow(Window())) {
    SetWindowLongPtrW(Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(default_proc_));
    RemovePropW(Window(), kFormProperty);
  }
  // The control windows go with the form's window; the controls' brushes with the controls.
  for (Shared<FormControl>& control : controls_) control.Reset();
  // Deleted after the procedure is restored and the property removed, so FormProc can no longer
  // paint with it.
  if (brush_ != nullptr) DeleteObject(brush_);
}

// Names come in creation order, which is also the order of ControlAt positions.
std::vector<std::u16string> UserForm::ControlNames() const {
  std::vector<std::u16string> names;
  for (const Shared<FormControl>& control : controls_) names.push_back(control->Name());
  return names;
}

// Paints the background and the controls in their colours, and keeps the controls as wide as the
// form.
LRESULT CALLBACK UserForm::FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Messages that arrive before the property is set or after it is removed go straight to
  // DefWindowProcW.
  auto* form = static_cast<UserForm*>(GetPropW(window, kFormProperty));
  if (form == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    // Returning 1 reports the background as erased, so the default procedure does not paint over
    // the form's colour.
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wparam), &client, form->brush_);
      return 1;
    }
    // The sender may be a control's own window or a child of it, such as the parts inside a combo
    // box, so both are matched against each control.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      for (const Shared<FormControl>& control : form->controls_) {
        HWND child = reinterpret_cast<HWND>(lparam);
        if (control->Window() != child && GetParent(child) != control->Window()) continue;
        HDC dc = reinterpret_cast<HDC>(wparam);
        // Text colours go on the child's DC and the returned brush fills the rest; the brush
        // belongs to the control and must live as long as its window is painted.
        SetBkColor(dc, ColorOf(control->BackColor()));
        SetTextColor(dc, ColorOf(control->ForeColor()));
        return reinterpret_cast<LRESULT>(control->Brush());
      }
      // A colour message from a child of no known control gets the original procedure's default
      // colours.
      break;
    // The controls are re-stacked before the original procedure handles the resize, so their width
    // follows the new client width.
    case WM_SIZE:
      form->LayOut();
      break;
    default:
      break;
  }
  return CallWindowProcW(form->default_proc_, window, message, wparam, lparam);
}

// Each windowed control is as wide as the client area less two margins, but at least 20 pixels.
// For a 300-pixel client the width is 280; a Label at top 10 takes 22 pixels and the next control
// starts at 36.
void UserForm::LayOut() {
  RECT client{};
  GetClientRect(Window(), &client);
  const int width = client.right - 2 * kMargin > 20 ? client.right - 2 * kMargin : 20;
  int top = kMargin;
  for (const Shared<FormControl>& control : controls_) {
    // Name-only controls have no window and take no row.
    if (control->Window() == nullptr) continue;
    const int height = control->ControlType() == u"ListBox" ? 3 * kRowHeight : kRowHeight - 4;
    // A combo box gets 120 pixels so its drop-down list has room, while the row still advances
    // only by its closed height of 22 plus 4.
    SetWindowPos(control->Window(), nullptr, kMargin, top, width, control->ControlType() == u"ComboBox" ? 120 : height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    top += height + 4;
  }
}

// Caption is the default member (DISPID_VALUE); Controls and Hwnd have no put handler.
const std::vector<Member<UserForm>>& UserForm::Members() {
  static const std::vector<Member<UserForm>> members = {
      {.name = u"Caption", .id = DISPID_VALUE, .get = &UserForm::GetCaption, .put = &UserForm::PutCaption},
      {.name = u"BackColor", .id = kBackColor, .get = &UserForm::GetBackColor, .put = &UserForm::PutBackColor},
      {.name = u"Controls", .id = kControls, .get = &UserForm::GetControls},
      {.name = u"Hwnd", .id = kHwnd, .get = &UserForm::GetHwnd},
      {.name = u"Show", .id = kShow, .parameters = {u"Modal"}, .call = &UserForm::CallShow},
      {.name = u"Hide", .id = kHide, .call = &UserForm::CallHide},
  };
  return members;
}

VARIANT UserForm::GetHwnd(const Arguments&) {
  // The handle is narrowed to a 32-bit LONG, the type VBA's Hwnd returns.
  return LongValue(static_cast<LONG>(reinterpret_cast<INT_PTR>(window_.Handle())));
}

VARIANT UserForm::GetCaption(const Arguments&) {
  // Longer captions are cut to 511 characters; the zeroed buffer keeps the text terminated even if
  // GetWindowTextW fails.
  wchar_t text[512] = {};
  GetWindowTextW(window_.Handle(), text, 512);
  return TextValue(reinterpret_cast<const char16_t*>(text));
}

void UserForm::PutCaption(const Arguments& args, const VARIANT& value) {
  VARIANT text;
  VariantInit(&text);
  // Any value is coerced to a BSTR; a null BSTR stands for the empty string, so SetWindowTextW
  // gets an empty text.
  args.Convert(value, VT_BSTR, &text);
  SetWindowTextW(window_.Handle(), V_BSTR(&text) != nullptr ? V_BSTR(&text) : L"");
  VariantClear(&text);
}

VARIANT UserForm::GetBackColor(const Arguments&) { return LongValue(back_color_); }

// The colour is stored even without a brush, so a name-only form still reports it; only a windowed
// form rebuilds its brush and invalidates.
void UserForm::PutBackColor(const Arguments& args, const VARIANT& value) {
  back_color_ = ColorArgument(args, value);
  if (brush_ != nullptr) {
    brush_ = NewBrush(brush_, back_color_);
    InvalidateRect(Window(), nullptr, TRUE);
  }
}

VARIANT UserForm::GetControls(const Arguments&) {
  // Each read makes a new FormControls that holds the form through a shared reference.
  return ObjectValue(MakeShared<FormControls>(Shared<UserForm>::From(this)).Get());
}

VARIANT UserForm::CallShow(const Arguments&) {
  // Shows modeless and returns at once; the Modal argument is declared but not read.
  ShowWindow(window_.Handle(), SW_SHOW);
  return EmptyValue();
}

VARIANT UserForm::CallHide(const Arguments&) {
  ShowWindow(window_.Handle(), SW_HIDE);
  return EmptyValue();
}

FormControls::FormControls(Shared<UserForm> form) : form_(std::move(form)) {}

// Item is the default member and needs one argument; Count reports ControlCount.
const std::vector<Member<FormControls>>& FormControls::Members() {
  static const std::vector<Member<FormControls>> members = {
      {.name = u"Item", .id = DISPID_VALUE, .parameters = {u"varg"}, .required = 1, .get = &FormControls::GetItem},
      {.name = u"Count", .id = 0x60020000, .get = &FormControls::GetCount},
  };
  return members;
}

VARIANT FormControls::GetCount(const Arguments&) { return LongValue(static_cast<LONG>(form_->ControlCount())); }

// A string index is matched with SameName against each control in order, and the first match wins;
// any other index becomes a LONG position from 0. A missing name and a position outside 0 to
// Count-1, such as 8 on the eight sample controls, raise the same error.
VARIANT FormControls::GetItem(const Arguments& args) {
  const VARIANT& index = args.Required(0);
  if (V_VT(&index) == VT_BSTR) {
    const std::u16string wanted = TextOf(V_BSTR(&index));
    for (size_t i = 0; i < form_->ControlCount(); ++i) {
      if (SameName(form_->ControlAt(i).Name(), wanted)) return ObjectValue(&form_->ControlAt(i));
    }
  } else {
    const LONG position = args.Long(0, -1);
    if (position >= 0 && static_cast<size_t>(position) < form_->ControlCount()) {
      return ObjectValue(&form_->ControlAt(static_cast<size_t>(position)));
    }
  }
  throw AutomationError{u"Could not find the specified object.", static_cast<SCODE>(0x800A01A8)};
}

// A name-only control keeps the Label type and default colours, with no window and no brush.
FormControl::FormControl(std::u16string name) : name_(std::move(name)) {}

FormControl::FormControl(const FormControlSpec& spec, HWND form, int id)
    : name_(spec.name), type_(spec.type), back_color_(spec.back_color), fore_color_(spec.fore_color) {
  // Unknown types keep the Label entry; the loop keeps the last match, and each type occurs once
  // in kKinds.
  const ControlWindowKind* kind = &kKinds[1];
  for (const ControlWindowKind& k : kKinds) {
    if (spec.type == k.type) kind = &k;
  }
  // The id goes in the menu parameter, which is the child id for child windows; the window starts
  // 100 by 20 at the origin until LayOut moves it.
  window_ = CreateWindowExW(0, kind->class_name, reinterpret_cast<const wchar_t*>(spec.caption.c_str()),
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kind->style, 0, 0, 100, 20, form,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  // List and combo boxes get fixed items so they show content; the combo box also selects its
  // first item so its closed field is not blank.
  if (spec.type == u"ListBox") {
    for (const wchar_t* item : {L"Hà Nội", L"Huế", L"Sài Gòn"}) SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  } else if (spec.type == u"ComboBox") {
    for (const wchar_t* item : {L"VND", L"USD"}) SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageW(window_, CB_SETCURSEL, 0, 0);
  }
  // Each windowed control owns its brush; FormProc returns it for WM_CTLCOLOR messages and the
  // destructor deletes it.
  brush_ = NewBrush(nullptr, back_color_);
}

FormControl::~FormControl() {
  if (brush_ != nullptr) DeleteObject(brush_);
}

// Name has only a getter; the colours and Caption can be read and set.
const std::vector<Member<FormControl>>& FormControl::Members() {
  static const std::vector<Member<FormControl>> members = {
      {.name = u"Name", .id = kControlName, .get = &FormControl::GetName},
      {.name = u"BackColor", .id = kBackColor, .get = &FormControl::GetBackColor, .put = &FormControl::PutBackColor},
      {.name = u"ForeColor", .id = kForeColor, .get = &FormControl::GetForeColor, .put = &FormControl::PutForeColor},
      {.name = u"Caption", .id = kCaption, .get = &FormControl::GetCaption, .put = &FormControl::PutCaption},
  };
  return members;
}

VARIANT FormControl::GetName(const Arguments&) { return TextValue(name_); }

VARIANT FormControl::GetBackColor(const Arguments&) { return LongValue(back_color_); }
// The brush is rebuilt only for a windowed control, then the repaint makes FormProc answer the
// next colour message with the new colours.
void FormControl::PutBackColor(const Arguments& args, const VARIANT& value) {
  back_color_ = ColorArgument(args, value);
  if (brush_ != nullptr) brush_ = NewBrush(brush_, back_color_);
  Repaint();
}

VARIANT FormControl::GetForeColor(const Arguments&) { return LongValue(fore_color_); }
// The fore colour needs no brush because FormProc reads fore_color_ on each colour message, so a
// repaint is enough.
void FormControl::PutForeColor(const Arguments& args, const VARIANT& value) {
  fore_color_ = ColorArgument(args, value);
  Repaint();
}

VARIANT FormControl::GetCaption(const Arguments&) {
  wchar_t text[512] = {};
  // A name-only control reports the empty caption.
  if (window_ != nullptr) GetWindowTextW(window_, text, 512);
  return TextValue(reinterpret_cast<const char16_t*>(text));
}
void FormControl::PutCaption(const Arguments& args, const VARIANT& value) {
  OwnedVariant text;
  args.Convert(value, VT_BSTR, text.Out());
  // A name-only control accepts the value but keeps nothing, so reading the caption back gives
  // empty text.
  if (window_ != nullptr) SetWindowTextW(window_, V_BSTR(&text.Get()) != nullptr ? V_BSTR(&text.Get()) : L"");
}

// Erases and repaints the whole control; does nothing without a window.
void FormControl::Repaint() {
  if (window_ != nullptr) InvalidateRect(window_, nullptr, TRUE);
}

}  // namespace tdl::office
