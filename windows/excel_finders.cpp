#include "windows/excel_finders.h"

#include <optional>
#include <string>

#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "frame/dispatch_read.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "windows/core/office_version.h"
#include "windows/object_argument.h"
#include "windows/stored_application.h"
#include "windows/window_search.h"

namespace tdl {

namespace {

constexpr wchar_t kMainClass[] = L"XLMAIN";
constexpr wchar_t kDockClass[] = L"EXCEL2";
constexpr wchar_t kCommandBarClass[] = L"MsoCommandBar";
// Office 2002 is the first version whose Application has an Hwnd property.
constexpr int kFirstVersionWithHwnd = 10;

bool IsMissing(const VARIANT& application) { return V_VT(&application) == VT_EMPTY || V_VT(&application) == VT_ERROR; }

bool HoldsObject(const VARIANT& value) {
  const VARTYPE type = V_VT(&value) & ~VT_BYREF;
  return type == VT_DISPATCH || type == VT_UNKNOWN;
}

// `value` converted in place to `type` (ChangeVariantType).
void ConvertInPlace(ScopedVariant& value, LCID locale, VARTYPE type) {
  if (value.Type() == type) return;
  ScopedVariant converted;
  ThrowIfFailed(ChangeVariantType(*converted, *value, locale, 0, type));
  VariantClear(value.Get());
  *value = converted.Release();
}

// A property value as text: in the user's locale, as a caption is shown.
std::u16string TextOf(ScopedVariant& value) {
  ConvertInPlace(value, LOCALE_USER_DEFAULT, VT_BSTR);
  return std::u16string(BstrView(V_BSTR(value.Get())));
}

int MajorVersionOf(ScopedVariant& version) {
  // A number (not what Excel gives, but possible) is read in the invariant locale: "12.5", not "12,5".
  ConvertInPlace(version, LOCALE_INVARIANT, VT_BSTR);
  const std::optional<int> major = OfficeMajorVersion(BstrView(V_BSTR(version.Get())));
  if (!major) throw ComFailure{DISP_E_TYPEMISMATCH};
  return *major;
}

HWND HandleOf(ScopedVariant& value) {
  ConvertInPlace(value, LOCALE_USER_DEFAULT, VT_I4);
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(V_I4(value.Get()))));
}

// One attempt with one Application value (already the stored one when the caller gave none).
HWND MainWindowOf(const VARIANT& application) {
  if (IsMissing(application)) return FindWindowW(kMainClass, nullptr);
  const ComPtr<IDispatch> object = DispatchOf(application);
  if (ApplicationMajorVersion(object.Get()) >= kFirstVersionWithHwnd) {
    ScopedVariant hwnd;
    DispatchRead(object.Get(), u"Hwnd", {}, hwnd.Get());
    return HandleOf(hwnd);
  }
  ScopedVariant caption_value;
  DispatchRead(object.Get(), u"Caption", {}, caption_value.Get());
  const std::u16string caption = TextOf(caption_value);
  return FindWindowW(kMainClass, AsWide(caption.c_str()));
}

HWND FirstDock(HWND main) { return main == nullptr ? nullptr : FindWindowExW(main, nullptr, kDockClass, nullptr); }

}  // namespace

int ApplicationMajorVersion(IDispatch* application) {
  ScopedVariant version;
  DispatchRead(application, u"Version", {}, version.Get());
  return MajorVersionOf(version);
}

HWND ExcelMainWindow(const VARIANT& application) {
  ScopedVariant value;
  ThrowIfFailed(VariantCopy(value.Get(), const_cast<VARIANT*>(&application)));
  if (IsMissing(*value)) CopyStoredApplication(value.Get());
  try {
    return MainWindowOf(*value);
  } catch (...) {
  }
  // Once more with the stored Application.
  CopyStoredApplication(value.Get());
  return MainWindowOf(*value);
}

HWND StoredExcelMainWindow() {
  ScopedVariant stored;
  CopyStoredApplication(stored.Get());
  if (HoldsObject(*stored)) return ExcelMainWindow(*stored);
  return FindWindowW(kMainClass, nullptr);
}

HWND CommandBarWindow(const VARIANT& application, std::u16string_view title) {
  const std::u16string wanted(title);
  HWND found = nullptr;
  for (HWND dock = FirstDock(ExcelMainWindow(application)); dock != nullptr; dock = GetWindow(dock, GW_HWNDNEXT)) {
    if (WindowClassName(dock) != AsUtf16(kDockClass)) continue;
    found = FindWindowExW(dock, nullptr, kCommandBarClass, AsWide(wanted.c_str()));
    if (found != nullptr && GetWindow(found, GW_CHILD) != nullptr) return found;
  }
  return found;
}

HWND StatusBarWindow(const VARIANT& application) {
  HWND main = ExcelMainWindow(application);
  if (main == nullptr) return nullptr;
  if (HWND classic = FindWindowExW(main, nullptr, L"EXCEL4", nullptr)) return classic;
  return FindWindowInTree(CommandBarWindow(application, u"Status Bar"), u"NetUIHWND", std::nullopt);
}

HWND FormulaBarWindow() {
  HWND main = StoredExcelMainWindow();
  return main == nullptr ? nullptr : FindWindowExW(main, nullptr, L"EXCEL<", nullptr);
}

HWND MenuBarWindow() {
  HWND dock = FirstDock(StoredExcelMainWindow());
  return dock == nullptr ? nullptr : FindWindowExW(dock, nullptr, kCommandBarClass, L"Worksheet Menu Bar");
}

}  // namespace tdl

using tdl::ScalarExport;

// Declare Function GetHwndXLS Lib "Tandelo.ocx" () As Long
TDL_EXPORT(HWND, GetHwndXLS, ()) {
  return ScalarExport<HWND>(nullptr, [] { return tdl::StoredExcelMainWindow(); });
}

// Declare Function GetHwndXLS2 Lib "Tandelo.ocx" (ByVal App As Variant) As Long
TDL_EXPORT(HWND, GetHwndXLS2, (VARIANT application)) {
  return ScalarExport<HWND>(nullptr, [&] { return tdl::ExcelMainWindow(application); });
}

// Declare Function GetHwndInEXCEL2 Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Title As Variant) As Long
TDL_EXPORT(HWND, GetHwndInEXCEL2, (VARIANT application, VARIANT title)) {
  return ScalarExport<HWND>(nullptr, [&] {
    tdl::ArgCopy title_copy(title);
    return tdl::CommandBarWindow(application, title_copy.Text());
  });
}

// Declare Function GetHwndInXLS Lib "Tandelo.ocx" (ByVal ClassPart As String, ByVal CaptionPart As String,
//                                                 ByVal Main As Long) As Long
TDL_EXPORT(HWND, GetHwndInXLS, (const char* class_part, const char* caption_part, HWND main)) {
  return ScalarExport<HWND>(nullptr, [&]() -> HWND {
    if (main == nullptr) main = tdl::StoredExcelMainWindow();
    if (main == nullptr) return nullptr;
    // A null text is the empty text, which matches nothing; the caption part is always a text.
    const std::u16string class_text = tdl::AnsiToUnicode(class_part == nullptr ? "" : class_part);
    const std::u16string caption_text = tdl::AnsiToUnicode(caption_part == nullptr ? "" : caption_part);
    return tdl::FindWindowInTree(main, class_text, std::u16string_view(caption_text));
  });
}

// Declare Function GetHwndStatusXLS Lib "Tandelo.ocx" (ByVal App As Variant) As Long
TDL_EXPORT(HWND, GetHwndStatusXLS, (VARIANT application)) {
  return ScalarExport<HWND>(nullptr, [&] { return tdl::StatusBarWindow(application); });
}

// Declare Function GetHwndFml Lib "Tandelo.ocx" () As Long
TDL_EXPORT(HWND, GetHwndFml, ()) {
  return ScalarExport<HWND>(nullptr, [] { return tdl::FormulaBarWindow(); });
}

// Declare Function GetHwndMenubar Lib "Tandelo.ocx" () As Long
TDL_EXPORT(HWND, GetHwndMenubar, ()) {
  return ScalarExport<HWND>(nullptr, [] { return tdl::MenuBarWindow(); });
}
