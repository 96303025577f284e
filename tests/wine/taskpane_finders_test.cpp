// The task pane finders GetHwndTaskPane and GetHwndTaskPaneClient, at both of their ordinals,
// against the windows of Office's panes laid out per version.
#include <gtest/gtest.h>

#include <string>

#include "tests/double/excel_application.h"
#include "tests/double/excel_windows.h"
#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using namespace tdl::office;

// Each finder is exported at two ordinals. Every test calls both and expects the same answer from
// each.
constexpr WORD kTaskPaneOrdinals[] = {105, 142};
constexpr WORD kClientOrdinals[] = {106, 143};
// The caption that the library's client window must carry before the 2007-and-later finder accepts
// it.
constexpr char16_t kCreditCaption[] = u"www.corvane.vn - Tandelo team, tandelo@corvane.vn";

// Widens through uintptr_t so the integer returned by the call turns back into the same handle
// bits.
HWND AsHwnd(intptr_t value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }

// The function-local static runs the lambda once per process, so the classes are registered only
// once. Child windows of these classes can then be made for the finders to walk.
void RegisterPaneClasses() {
  static const bool registered = [] {
    for (const wchar_t* name : {L"bosa_sdm_XL9", L"NetUICtrlNotifySink", L"CMMOcxHost", L"TKavTaskPaneClientTest"}) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = name;
      RegisterClassW(&wc);
    }
    return true;
  }();
  (void)registered;
}

// The char16_t title is passed as wchar_t; both are 16-bit UTF-16 on Windows. The window has no
// WS_VISIBLE, so it stays hidden.
HWND Child(HWND parent, const wchar_t* class_name, const char16_t* title) {
  return CreateWindowExW(0, class_name, reinterpret_cast<const wchar_t*>(title), WS_CHILD, 0, 0, 10, 10, parent,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The Application takes its version, main window and caption from the given windows, so the
// finders look at these windows.
Shared<ExcelApplication> ApplicationFor(const ExcelWindows& excel) {
  Shared<ExcelApplication> application = MakeShared<ExcelApplication>(excel.Version());
  application->SetHwnd(excel.Main());
  application->SetCaption(excel.Caption());
  return application;
}

ScopedVariant AppVariant(const Shared<ExcelApplication>& app) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = app.Get();
  app->AddRef();
  return ScopedVariant(v);
}

HWND PaneWindow(WORD ordinal, const VARIANT& app, const VARIANT& title) {
  // The finder is called by ordinal with the Application and the title. Its pointer-sized result
  // is read back as a handle.
  return AsHwnd(VbaCall(Export(ordinal)).Variant(app).Variant(title).ScalarLongPtr());
}
HWND ClientWindow(WORD ordinal, HWND pane, const VARIANT& title, int version) {
  // The client finder takes the pane window, the title and the Office version as a Long.
  return AsHwnd(VbaCall(Export(ordinal)).Handle(pane).Variant(title).Long(version).ScalarLongPtr());
}

TEST(GetHwndTaskPane, TheCommandBarOfThatTitleOrTheFloatingTaskPane) {
  // For each version, a bar docked on the right is found by its title. An unknown title falls back
  // to a top-level "Task Pane" command bar. The expectation is nullptr when no such bar exists, so
  // it also covers finding nothing.
  for (int version : {10, 11, 12, 16}) {
    SCOPED_TRACE(version);
    ExcelWindows excel(version);
    Shared<ExcelApplication> app = ApplicationFor(excel);
    ScopedVariant app_value = AppVariant(app);
    HWND docked = excel.AddCommandBar(DockPosition::Right, u"Danh mục");
    for (WORD ordinal : kTaskPaneOrdinals) {
      EXPECT_EQ(PaneWindow(ordinal, *app_value, *Text(u"Danh mục")), docked);
      // Not docked: the "Task Pane" bar floating on its own, or nothing.
      EXPECT_EQ(PaneWindow(ordinal, *app_value, *Text(u"Nowhere")), FindWindowExW(nullptr, nullptr, L"MsoCommandBar", L"Task Pane"));
    }
  }
}

TEST(GetHwndTaskPane, FindsTheFloatingTaskPaneBar) {
  ExcelWindows excel(11);
  Shared<ExcelApplication> app = ApplicationFor(excel);
  ScopedVariant app_value = AppVariant(app);
  // WS_POPUP with no parent makes the bar top-level, where the floating search looks for it.
  HWND floating = CreateWindowExW(0, L"MsoCommandBar", L"Task Pane", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(floating, nullptr);
  for (WORD ordinal : kTaskPaneOrdinals) {
    // A docked bar whose title matches is returned ahead of the floating bar of the same title.
    EXPECT_EQ(PaneWindow(ordinal, *app_value, *Text(u"Task Pane")), excel.CommandBar(u"Task Pane"));
    EXPECT_EQ(PaneWindow(ordinal, *app_value, *Text(u"Not docked")), floating);
  }
  DestroyWindow(floating);
}

TEST(GetHwndTaskPane, IsZeroForExcel2000AndForAnApplicationThatIsNone) {
  ExcelWindows excel(9);
  Shared<ExcelApplication> app = ApplicationFor(excel);
  ScopedVariant app_value = AppVariant(app);
  excel.AddCommandBar(DockPosition::Right, u"Task Pane");
  for (WORD ordinal : kTaskPaneOrdinals) {
    // Version 9 gives 0 even with a docked Task Pane bar. A text or a Null given as the
    // Application also gives 0.
    EXPECT_EQ(PaneWindow(ordinal, *app_value, *Text(u"Task Pane")), nullptr);
    EXPECT_EQ(PaneWindow(ordinal, *Text(u"Excel"), *Text(u"Task Pane")), nullptr);
    EXPECT_EQ(PaneWindow(ordinal, *Null(), *Text(u"Task Pane")), nullptr);
  }
}

TEST(GetHwndTaskPaneClient, Office2002And2003TheDialogOrTheNetUISurface) {
  RegisterPaneClasses();
  for (int version : {10, 11}) {
    SCOPED_TRACE(version);
    ExcelWindows excel(version);
    HWND bar = excel.CommandBar(u"Task Pane");
    HWND work_pane = FindWindowExW(bar, nullptr, L"MsoWorkPane", nullptr);
    ASSERT_NE(work_pane, nullptr);
    // Office's own content: "bosa_sdm_XL9" in 2002, NUIPane > NetUIHWND in 2003.
    HWND content = excel.TaskPaneContent();
    ASSERT_NE(content, nullptr);
    // For versions 10 and 11 the title is not compared: "any" and "" both reach Office's own
    // content under the work pane.
    for (WORD ordinal : kClientOrdinals) EXPECT_EQ(ClientWindow(ordinal, bar, *Text(u"any"), version), content);
    // The dialog is preferred to the NetUI surface when the work pane holds both.
    HWND dialog = FindWindowExW(work_pane, nullptr, L"bosa_sdm_XL9", nullptr);
    // The dialog is added only when the work pane has none yet, so the work pane holds both a
    // dialog and the NetUI surface.
    if (dialog == nullptr) dialog = Child(work_pane, L"bosa_sdm_XL9", u"Getting Started");
    for (WORD ordinal : kClientOrdinals) EXPECT_EQ(ClientWindow(ordinal, bar, *Text(u""), version), dialog);
    // A missing window of the way gives 0.
    DestroyWindow(dialog);
    if (HWND nui = FindWindowExW(work_pane, nullptr, L"NUIPane", nullptr)) DestroyWindow(nui);
    // With both content windows destroyed nothing is found. The call after it shows that a null
    // pane window also gives 0.
    for (WORD ordinal : kClientOrdinals) EXPECT_EQ(ClientWindow(ordinal, bar, *Text(u""), version), nullptr);
    for (WORD ordinal : kClientOrdinals) EXPECT_EQ(ClientWindow(ordinal, nullptr, *Text(u""), version), nullptr);
  }
}

TEST(GetHwndTaskPaneClient, Office2007AndLaterTheClientControlByItsClassAndCaption) {
  RegisterPaneClasses();
  for (int version : {12, 16}) {
    SCOPED_TRACE(version);
    ExcelWindows excel(version);
    HWND bar = excel.AddCommandBar(DockPosition::Right, u"Danh mục");
    HWND window = FindWindowExW(bar, nullptr, L"MsoWorkPane", nullptr);
    // Each new window becomes the child of the one before. This builds MsoWorkPane > NUIPane >
    // NetUIHWND > NetUICtrlNotifySink > CMMOcxHost, each with an empty title, and window ends at
    // CMMOcxHost.
    for (const wchar_t* class_name : {L"NUIPane", L"NetUIHWND", L"NetUICtrlNotifySink", L"CMMOcxHost"}) {
      window = Child(window, class_name, u"");
    }
    // The client control's window class is registered by the library; a test class of another
    // name does not match, the right name with another caption neither.
    HWND other = Child(window, L"TKavTaskPaneClientTest", kCreditCaption);
    // The right caption on a window of another class is not accepted.
    for (WORD ordinal : kClientOrdinals) EXPECT_EQ(ClientWindow(ordinal, bar, *Text(u"Danh mục"), version), nullptr);
    DestroyWindow(other);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TKavTaskPaneClient";
    // Registers the library's class name in this module so that a child of that class can be made
    // here.
    RegisterClassW(&wc);
    HWND renamed = Child(window, L"TKavTaskPaneClient", u"Changed caption");
    // The right class with another caption is not accepted either.
    for (WORD ordinal : kClientOrdinals) EXPECT_EQ(ClientWindow(ordinal, bar, *Text(u"Danh mục"), version), nullptr);
    DestroyWindow(renamed);
    HWND client = Child(window, L"TKavTaskPaneClient", kCreditCaption);
    for (WORD ordinal : kClientOrdinals) {
      EXPECT_EQ(ClientWindow(ordinal, bar, *Text(u"Danh mục"), version), client);
      // The work pane must carry the pane's title.
      EXPECT_EQ(ClientWindow(ordinal, bar, *Text(u"Other"), version), nullptr);
    }
    // A titled window on the way (the steps ask for an empty title) breaks the chain.
    SetWindowTextW(GetParent(client), L"titled");
    for (WORD ordinal : kClientOrdinals) EXPECT_EQ(ClientWindow(ordinal, bar, *Text(u"Danh mục"), version), nullptr);
  }
}

}  // namespace
