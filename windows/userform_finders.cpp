#include "windows/userform_finders.h"

#include <string>

#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/variant_args.h"

namespace tdl {

namespace {

// The classes in the order they are tried: the first depends on the form kind.
struct FormClasses {
  const char* ansi;
  const wchar_t* wide;
};
constexpr FormClasses kDesignerForm{"ThunderDFrame", L"ThunderDFrame"};
constexpr FormClasses kOtherForm{"ThunderXFrame", L"ThunderXFrame"};
constexpr FormClasses kFallbacks[] = {{"ThunderRT6DFrame", L"ThunderRT6DFrame"}, {"ThunderFormDC", L"ThunderFormDC"}};

template <typename Find>
HWND FindForm(LONG form_kind, Find&& find) {
  if (HWND form = find(form_kind != 0 ? kOtherForm : kDesignerForm)) return form;
  for (const FormClasses& classes : kFallbacks) {
    if (HWND form = find(classes)) return form;
  }
  return nullptr;
}

}  // namespace

HWND UserFormWindow(std::u16string_view caption, LONG form_kind) {
  const std::u16string title(caption);
  return FindForm(form_kind, [&](const FormClasses& c) { return FindWindowW(c.wide, AsWide(title.c_str())); });
}

}  // namespace tdl

// Declare Function GetHwnd Lib "Tandelo.ocx" (ByVal Caption As String, ByVal FormKind As Long) As Long
// The ANSI caption goes to the system unchanged; a null caption matches any title.
TDL_EXPORT(HWND, GetHwnd, (const char* caption, LONG form_kind)) {
  return tdl::ScalarExport<HWND>(nullptr, [&] {
    return tdl::FindForm(form_kind, [&](const tdl::FormClasses& c) { return FindWindowA(c.ansi, caption); });
  });
}

// Declare Function GetHwndW Lib "Tandelo.ocx" (ByVal Caption As Variant, ByVal FormKind As Long) As Long
TDL_EXPORT(HWND, GetHwndW, (VARIANT caption, LONG form_kind)) {
  return tdl::ScalarExport<HWND>(nullptr, [&] {
    tdl::ArgCopy caption_copy(caption);
    return tdl::UserFormWindow(caption_copy.Text(), form_kind);
  });
}
