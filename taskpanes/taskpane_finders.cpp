/*
 * Finds a task pane's windows by walking window classes: the pane's outer window comes from the
 * Application's command bars or the floating bar, and the content window below it comes from a
 * fixed chain of children that depends on the Office major version. Both exports copy their
 * Variant title into text before the search.
 */
#include "taskpanes/taskpane_finders.h"

#include <optional>
#include <string>

#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "taskpanes/credits.h"
#include "windows/excel_finders.h"
#include "windows/object_argument.h"
#include "windows/stored_application.h"

namespace tdl {
namespace {

// Office major versions: the task pane bar exists from 10, and Office's own custom task panes from
// 12.
constexpr int kFirstTaskPaneVersion = 10;
constexpr int kFirstCustomTaskPaneVersion = 12;

// VBA passes an omitted optional Variant as VT_ERROR, so both an empty and an omitted argument
// count as missing.
bool IsMissing(const VARIANT& value) { return V_VT(&value) == VT_EMPTY || V_VT(&value) == VT_ERROR; }

// The first direct child of `parent` of class `class_name`; any title when `title` is nothing.
HWND Child(HWND parent, const wchar_t* class_name, std::optional<std::u16string_view> title) {
  // A 0 parent gives 0, so a chain of Child calls carries a missing link through to the end
  // without separate checks.
  if (parent == nullptr) return nullptr;
  if (!title) return FindWindowExW(parent, nullptr, class_name, nullptr);
  const std::u16string text(*title);
  return FindWindowExW(parent, nullptr, class_name, AsWide(text.c_str()));
}

}  // namespace

HWND TaskPaneWindow(const VARIANT& application, std::u16string_view title) {
  ScopedVariant app;
  // The argument is copied so the stored Application can take its place without touching the
  // caller's Variant.
  ThrowIfFailed(VariantCopy(app.Get(), const_cast<VARIANT*>(&application)));
  if (IsMissing(*app)) CopyStoredApplication(app.Get());
  const ComPtr<IDispatch> object = DispatchOf(*app);
  if (ApplicationMajorVersion(object.Get()) < kFirstTaskPaneVersion) return nullptr;
  if (HWND bar = CommandBarWindow(*app, title)) return bar;
  return FindWindowExW(nullptr, nullptr, L"MsoCommandBar", L"Task Pane");
}

HWND TaskPaneClientWindow(HWND pane, std::u16string_view title, int version) {
  if (pane == nullptr) return nullptr;
  if (version < kFirstCustomTaskPaneVersion) {
    HWND work_pane = Child(pane, L"MsoWorkPane", std::nullopt);
    if (HWND dialog = Child(work_pane, L"bosa_sdm_XL9", std::nullopt)) return dialog;
    return Child(Child(work_pane, L"NUIPane", std::nullopt), L"NetUIHWND", std::nullopt);
  }
  // Each step narrows to the first child of the next class. The last must be the client control's
  // window with the credit caption.
  HWND window = Child(pane, L"MsoWorkPane", title);
  for (const wchar_t* class_name : {L"NUIPane", L"NetUIHWND", L"NetUICtrlNotifySink", L"CMMOcxHost"}) {
    window = Child(window, class_name, u"");
  }
  return Child(window, L"TKavTaskPaneClient", kCreditCaption);
}

}  // namespace tdl

using tdl::ScalarExport;

// Declare Function GetHwndTaskPane Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Title As Variant) As Long
TDL_EXPORT(HWND, GetHwndTaskPane, (VARIANT application, VARIANT title)) {
  return ScalarExport<HWND>(nullptr, [&] {
    tdl::ArgCopy title_copy(title);
    return tdl::TaskPaneWindow(application, title_copy.Text());
  });
}

// Declare Function GetHwndTaskPaneClient Lib "Tandelo.ocx" (ByVal Pane As Long, ByVal Title As Variant,
//                                                         ByVal Version As Long) As Long
TDL_EXPORT(HWND, GetHwndTaskPaneClient, (HWND pane, VARIANT title, LONG version)) {
  return ScalarExport<HWND>(nullptr, [&] {
    tdl::ArgCopy title_copy(title);
    const std::u16string text = title_copy.Text();
    return tdl::TaskPaneClientWindow(pane, text, version);
  });
}
