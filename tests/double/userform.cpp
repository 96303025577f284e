#include "tests/double/userform.h"

#include "tests/double/owned_variant.h"

namespace tdl::office {
namespace {
// The standard control properties' DISPIDs and the form's own members'.
constexpr DISPID kBackColor = -501;  // DISPID_BACKCOLOR
constexpr DISPID kHwnd = -515;       // DISPID_HWND
constexpr DISPID kControls = static_cast<DISPID>(0x80010000);
constexpr DISPID kShow = static_cast<DISPID>(0x80010001);
constexpr DISPID kHide = static_cast<DISPID>(0x80010002);
constexpr DISPID kControlName = static_cast<DISPID>(0x80010000);
}  // namespace

UserForm::UserForm(FormClass form_class, std::u16string_view caption, std::vector<std::u16string> control_names,
                   HWND owner)
    : window_(form_class, caption, owner), control_names_(std::move(control_names)) {}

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
  return LongValue(static_cast<LONG>(reinterpret_cast<INT_PTR>(window_.Handle())));
}

VARIANT UserForm::GetCaption(const Arguments&) {
  wchar_t text[512] = {};
  GetWindowTextW(window_.Handle(), text, 512);
  return TextValue(reinterpret_cast<const char16_t*>(text));
}

void UserForm::PutCaption(const Arguments& args, const VARIANT& value) {
  VARIANT text;
  VariantInit(&text);
  args.Convert(value, VT_BSTR, &text);
  SetWindowTextW(window_.Handle(), V_BSTR(&text) != nullptr ? V_BSTR(&text) : L"");
  VariantClear(&text);
}

VARIANT UserForm::GetBackColor(const Arguments&) { return LongValue(back_color_); }

void UserForm::PutBackColor(const Arguments& args, const VARIANT& value) {
  VARIANT color;
  VariantInit(&color);
  args.Convert(value, VT_I4, &color);
  back_color_ = V_I4(&color);
}

VARIANT UserForm::GetControls(const Arguments&) {
  return ObjectValue(MakeShared<FormControls>(Shared<UserForm>::From(this)).Get());
}

VARIANT UserForm::CallShow(const Arguments&) {
  ShowWindow(window_.Handle(), SW_SHOW);
  return EmptyValue();
}

VARIANT UserForm::CallHide(const Arguments&) {
  ShowWindow(window_.Handle(), SW_HIDE);
  return EmptyValue();
}

FormControls::FormControls(Shared<UserForm> form) : form_(std::move(form)) {}

const std::vector<Member<FormControls>>& FormControls::Members() {
  static const std::vector<Member<FormControls>> members = {
      {.name = u"Item", .id = DISPID_VALUE, .parameters = {u"varg"}, .required = 1, .get = &FormControls::GetItem},
      {.name = u"Count", .id = 0x60020000, .get = &FormControls::GetCount},
  };
  return members;
}

VARIANT FormControls::GetCount(const Arguments&) {
  return LongValue(static_cast<LONG>(form_->ControlNames().size()));
}

VARIANT FormControls::GetItem(const Arguments& args) {
  const std::vector<std::u16string>& names = form_->ControlNames();
  const VARIANT& index = args.Required(0);
  if (V_VT(&index) == VT_BSTR) {
    const std::u16string wanted = TextOf(V_BSTR(&index));
    for (const std::u16string& name : names) {
      if (SameName(name, wanted)) return ObjectValue(MakeShared<FormControl>(name).Get());
    }
  } else {
    const LONG position = args.Long(0, -1);
    if (position >= 0 && static_cast<size_t>(position) < names.size()) {
      return ObjectValue(MakeShared<FormControl>(names[static_cast<size_t>(position)]).Get());
    }
  }
  throw AutomationError{u"Could not find the specified object.", static_cast<SCODE>(0x800A01A8)};
}

const std::vector<Member<FormControl>>& FormControl::Members() {
  static const std::vector<Member<FormControl>> members = {
      {.name = u"Name", .id = kControlName, .get = &FormControl::GetName},
  };
  return members;
}

VARIANT FormControl::GetName(const Arguments&) { return TextValue(name_); }

}  // namespace tdl::office
