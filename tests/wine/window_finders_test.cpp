// The window finders against Excel's windows laid out per Office version, the taskbar and UserForm
// windows, with and without an Application.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/double/excel_application.h"
#include "tests/double/excel_windows.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using namespace tdl::office;

// The Office double's Application for Excel's windows: its Hwnd and Caption are the main window's.
Shared<ExcelApplication> ApplicationFor(const ExcelWindows& excel) {
  // The version decides which member the finders read, Hwnd from Office 10 on and Caption before
  // (see MainWindowOfTheApplication), so setting both to the main window's makes either path lead
  // to excel.Main().
  Shared<ExcelApplication> application = MakeShared<ExcelApplication>(excel.Version());
  application->SetHwnd(excel.Main());
  application->SetCaption(excel.Caption());
  return application;
}

// How often the finders read a member of the Application since the log was cleared.
int Reads(std::u16string_view member) {
  // Each matching record adds 1, since the bool converts to 0 or 1. SetUp clears the log, so the
  // count covers only the calls made since then in the current test.
  int reads = 0;
  for (const InvokeRecord& call : InvokeLog()) reads += call.object == u"Application" && call.member == member;
  return reads;
}

// The pointer-sized result goes through uintptr_t so its bit pattern is kept as it is; for example
// -1 becomes a handle with every bit set, not a sign-dependent value.
HWND AsHwnd(intptr_t value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }

// VT_ERROR with DISP_E_PARAMNOTFOUND is how COM marks an omitted optional argument, so
// WithoutApplicationTheFirstMainWindow can check that an omitted Application acts like Empty.
ScopedVariant Missing() {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_ERROR;
  V_ERROR(&v) = DISP_E_PARAMNOTFOUND;
  return ScopedVariant(v);
}

// Each wrapper passes its arguments to the export of that name in the order the export takes them,
// and reads back its pointer-sized scalar result as a window handle.
HWND GetHwndXLS2(const VARIANT& application) { return AsHwnd(VbaCall("GetHwndXLS2").Variant(application).ScalarLongPtr()); }
HWND GetHwndInEXCEL2(const VARIANT& application, const VARIANT& title) {
  return AsHwnd(VbaCall("GetHwndInEXCEL2").Variant(application).Variant(title).ScalarLongPtr());
}
HWND GetHwndStatusXLS(const VARIANT& application) {
  return AsHwnd(VbaCall("GetHwndStatusXLS").Variant(application).ScalarLongPtr());
}
HWND NoArgumentFinder(const char* name) { return AsHwnd(VbaCall(name).ScalarLongPtr()); }
// The start window comes first here, while GetHwndInXLS below takes the main window last. The
// nullptr arguments in TreeSearchOrder pass real null pointers, not empty strings.
HWND FindHwnd(HWND start, const wchar_t* class_part, const wchar_t* caption_part) {
  return AsHwnd(VbaCall("FindHwnd")
                    .Handle(start)
                    .Pointer(class_part)
                    .Pointer(caption_part)
                    .ScalarLongPtr());
}
HWND GetHwndInXLS(const char* class_part, const char* caption_part, HWND main) {
  return AsHwnd(VbaCall("GetHwndInXLS")
                    .Pointer(class_part)
                    .Pointer(caption_part)
                    .Handle(main)
                    .ScalarLongPtr());
}

// FindWindowW returns the top-level XLMAIN window that stands first in Z-order. The tests take it
// as "the first Excel", and a newly created instance stands there.
HWND FirstExcelMainWindow() { return FindWindowW(L"XLMAIN", nullptr); }

// --- Excel, per Office version ---

class ExcelFinders : public ::testing::TestWithParam<int> {
 protected:
  // Members are initialised in declaration order: the windows first, then an Application that
  // reads their handles and caption, then the Variant that wraps that Application.
  ExcelWindows excel_{GetParam()};
  Shared<ExcelApplication> application_ = ApplicationFor(excel_);
  ScopedVariant app_{ObjectVariant(application_.Get())};

  // ClearInvokeLog is called here so that Reads counts only what the finders read during the test
  // body.
  void SetUp() override { ClearInvokeLog(); }

  void TearDown() override {
    // The Variant is cleared first, so that only the Shared handle's own reference should remain;
    // a finder that kept a reference would leave the count above 1.
    VariantClear(app_.Get());
    EXPECT_EQ(application_->References(), 1u) << "the finders release the Application";
  }
};

// Each test runs once per entry of kOfficeVersions and is named after it, for example "Office12".
INSTANTIATE_TEST_SUITE_P(Versions, ExcelFinders, ::testing::ValuesIn(kOfficeVersions),
                         [](const auto& info) { return "Office" + std::to_string(info.param); });

TEST_P(ExcelFinders, MainWindowOfTheApplication) {
  EXPECT_EQ(GetHwndXLS2(*app_), excel_.Main());
  // From Office 10 on the Hwnd property decides; Office 9 has none and is found by its Caption.
  if (GetParam() >= 10) {
    EXPECT_EQ(Reads(u"Hwnd"), 1);
    EXPECT_EQ(Reads(u"Caption"), 0);
  } else {
    EXPECT_EQ(Reads(u"Hwnd"), 0);
    EXPECT_EQ(Reads(u"Caption"), 1);
  }
}

// Two Excel instances: the Application's own property picks its window, not the first "XLMAIN".
TEST_P(ExcelFinders, MainWindowOfTheRightInstance) {
  // The second instance is created after excel_, so it stands first. A finder that only took the
  // first XLMAIN would return other.Main() and fail the next check.
  ExcelWindows other(GetParam(), u"Other");
  ASSERT_EQ(FirstExcelMainWindow(), other.Main()) << "the newer window stands first";
  EXPECT_EQ(GetHwndXLS2(*app_), excel_.Main());
  Shared<ExcelApplication> other_application = ApplicationFor(other);
  ScopedVariant other_app(ObjectVariant(other_application.Get()));
  EXPECT_EQ(GetHwndXLS2(*other_app), other.Main());
}

TEST_P(ExcelFinders, HwndPropertyOrCaptionIsTakenAsItIs) {
  if (GetParam() >= 10) {
    // The formula bar is no main window, yet it comes back unchanged, which shows that the Hwnd
    // property is returned without any check.
    application_->SetHwnd(excel_.FormulaBar());
    EXPECT_EQ(GetHwndXLS2(*app_), excel_.FormulaBar());
  } else {
    // This caption matches no window, so the Caption search finds nothing.
    application_->SetCaption(u"Microsoft Excel - Nowhere");
    EXPECT_EQ(GetHwndXLS2(*app_), nullptr) << "nothing found is 0, not a failure to retry";
  }
}

// Without an Application, and without a stored one (no add-in), the first "XLMAIN" window.
TEST_P(ExcelFinders, WithoutApplicationTheFirstMainWindow) {
  ExcelWindows other(GetParam(), u"Other");
  // The windows named "Other" stand first, and both an Empty and a Missing Application lead to
  // them.
  ScopedVariant empty = Empty();
  ScopedVariant missing = Missing();
  for (const VARIANT* none : {empty.Get(), missing.Get()}) EXPECT_EQ(GetHwndXLS2(*none), other.Main());
  EXPECT_EQ(NoArgumentFinder("GetHwndXLS"), other.Main());
}

// An Application that cannot be read is replaced by the stored one, here Empty: the first window.
TEST_P(ExcelFinders, UnreadableApplicationFallsBackToTheFirstMainWindow) {
  // The observer lets the check near the end of this test show that no failure in this test
  // reached the user as a message box.
  MessageBoxObserver boxes;
  ExcelWindows other(GetParam(), u"Other");
  // The failure looks like an Excel automation error, the DISP_E_EXCEPTION code carrying Excel's
  // error 1004.
  const InjectedFailure busy{.code = DISP_E_EXCEPTION,
                             .error_code = 1004,
                             .source = u"Microsoft Excel",
                             .description = u"Application is busy"};
  // With Version failing, the finder treats the whole Application as unreadable and falls back,
  // instead of retrying the read.
  application_->FailMember(u"Version", busy);
  EXPECT_EQ(GetHwndXLS2(*app_), other.Main());
  EXPECT_EQ(Reads(u"Version"), 1) << "the Application is read once";

  // The member that gives the window fails: Hwnd from Office 10 on, Caption before.
  Shared<ExcelApplication> half_readable = ApplicationFor(excel_);
  // The Version read succeeds here, but the member that gives the window fails.
  half_readable->FailMember(GetParam() >= 10 ? u"Hwnd" : u"Caption", busy);
  ScopedVariant half(ObjectVariant(half_readable.Get()));
  // An object that has no members at all, so every lookup by name on it fails.
  TestObject no_members;
  ScopedVariant memberless(ObjectVariant(&no_members));
  ScopedVariant text = Text(u"Application");
  ScopedVariant null = Null();
  // The four cases are an object that fails partway, an object with no members, text and Null.
  // Printing the Variant type shows which case failed.
  for (const VARIANT* bad : {half.Get(), memberless.Get(), text.Get(), null.Get()}) {
    EXPECT_EQ(GetHwndXLS2(*bad), other.Main()) << "type " << V_VT(bad);
  }
  EXPECT_TRUE(boxes.Seen().empty());
  // After the Variants are cleared, each object must be back to the single reference its owner
  // holds, so none was leaked on the failure paths.
  VariantClear(half.Get());
  VariantClear(memberless.Get());
  EXPECT_EQ(half_readable->References(), 1u);
  EXPECT_EQ(no_members.References(), 1u);
}

TEST_P(ExcelFinders, CommandBarByTitle) {
  if (GetParam() >= 12) {
    // From Office 12 on, these bars have content, and the finder returns the bar that holds it.
    EXPECT_EQ(GetHwndInEXCEL2(*app_, *Text(u"Status Bar")), excel_.CommandBar(u"Status Bar"));
    EXPECT_EQ(GetHwndInEXCEL2(*app_, *Text(u"Ribbon")), excel_.CommandBar(u"Ribbon"));
  } else {
    // The classic bars have no child window; the walk ends in the bottom dock, which has none.
    EXPECT_NE(excel_.CommandBar(u"Worksheet Menu Bar"), nullptr);
    EXPECT_EQ(GetHwndInEXCEL2(*app_, *Text(u"Worksheet Menu Bar")), nullptr);
  }
  if (GetParam() == 10 || GetParam() == 11) {
    // Only Office 10 and 11 lay out a Task Pane bar that can be found this way.
    EXPECT_EQ(GetHwndInEXCEL2(*app_, *Text(u"Task Pane")), excel_.CommandBar(u"Task Pane"));
  }
  // An unknown title gives 0, in every version.
  EXPECT_EQ(GetHwndInEXCEL2(*app_, *Text(u"No Such Bar")), nullptr);
}

TEST_P(ExcelFinders, CommandBarSkipsChildlessBarsAndKeepsLooking) {
  // Three bars share the title "Pane", and only the one in the right dock has a child, so the
  // result must skip the childless bars in the other docks.
  HWND childless = excel_.AddCommandBar(DockPosition::Top, u"Pane", false);
  HWND with_content = excel_.AddCommandBar(DockPosition::Right, u"Pane", true);
  excel_.AddCommandBar(DockPosition::Bottom, u"Pane", false);
  EXPECT_EQ(GetHwndInEXCEL2(*app_, *Text(u"Pane")), with_content);
  EXPECT_NE(childless, with_content);
}

TEST_P(ExcelFinders, CommandBarWithoutContentIsWhatTheLastDockGave) {
  excel_.AddCommandBar(DockPosition::Left, u"Lonely", false);
  EXPECT_EQ(GetHwndInEXCEL2(*app_, *Text(u"Lonely")), nullptr) << "a later dock without the bar gives 0";
  // Once the bottom dock also holds a childless bar, it is that bar that comes back: when no bar
  // has content, the result is whatever the last dock gave.
  HWND last = excel_.AddCommandBar(DockPosition::Bottom, u"Lonely", false);
  EXPECT_EQ(GetHwndInEXCEL2(*app_, *Text(u"Lonely")), last);
}

TEST_P(ExcelFinders, CommandBarTitleIsTakenAsText) {
  HWND numbered = excel_.AddCommandBar(DockPosition::Right, u"42", true);
  // The Variant's integer 42 is turned into the text "42" and then matched against the bar's
  // title.
  EXPECT_EQ(GetHwndInEXCEL2(*app_, *Int(42)), numbered);
  MessageBoxObserver boxes;
  // Null has no text form. The finder gives 0 and shows no message box, which is checked on the
  // next line.
  EXPECT_EQ(GetHwndInEXCEL2(*app_, *Null()), nullptr);
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_P(ExcelFinders, StatusBar) {
  EXPECT_EQ(GetHwndStatusXLS(*app_), excel_.StatusBar());
  // Older layouts keep the status bar as an EXCEL4 child of the main window.
  if (excel_.HasClassicStatusBar()) {
    EXPECT_EQ(FindWindowExW(excel_.Main(), nullptr, L"EXCEL4", nullptr), excel_.StatusBar());
    // The classic status bar is preferred even when a "Status Bar" command bar has a surface.
    HWND bar = excel_.AddCommandBar(DockPosition::Bottom, u"Status Bar", false);
    CreateWindowExW(0, L"NetUIHWND", L"", WS_CHILD, 0, 0, 1, 1, bar, nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(GetHwndStatusXLS(*app_), excel_.StatusBar());
  } else {
    // Newer layouts put the status bar inside the "Status Bar" command bar, and there is no EXCEL4
    // window.
    EXPECT_EQ(GetParent(excel_.StatusBar()), excel_.CommandBar(u"Status Bar"));
    EXPECT_EQ(FindWindowExW(excel_.Main(), nullptr, L"EXCEL4", nullptr), nullptr);
  }
  // Without an Application: the first Excel's.
  EXPECT_EQ(GetHwndStatusXLS(*Empty()), excel_.StatusBar());
}

TEST_P(ExcelFinders, FormulaBarAndMenuBarOfTheFirstExcel) {
  EXPECT_EQ(NoArgumentFinder("GetHwndFml"), excel_.FormulaBar());
  // Layouts without a menu bar give 0 instead of some other command bar.
  EXPECT_EQ(NoArgumentFinder("GetHwndMenubar"),
            excel_.HasMenuBar() ? excel_.CommandBar(u"Worksheet Menu Bar") : nullptr);
}

TEST_P(ExcelFinders, MenuBarIsLookedForInTheFirstDockOnly) {
  // Versions that do have a menu bar check nothing in this test.
  if (!excel_.HasMenuBar()) {
    excel_.AddCommandBar(DockPosition::Left, u"Worksheet Menu Bar", false);
    EXPECT_EQ(NoArgumentFinder("GetHwndMenubar"), nullptr);
  }
}

TEST_P(ExcelFinders, WindowBelowExcelByClassAndCaption) {
  // Matching is by substring of the class name and of the caption, and it is case-sensitive. A
  // null main window means the first Excel's main window.
  EXPECT_EQ(GetHwndInXLS("EXCEL7", "Book1", excel_.Main()), excel_.WorkbookWindow());
  EXPECT_EQ(GetHwndInXLS("CEL7", "ook", excel_.Main()), excel_.WorkbookWindow()) << "parts of the names";
  EXPECT_EQ(GetHwndInXLS("EXCEL7", "Book1", nullptr), excel_.WorkbookWindow()) << "0 is Excel's own window";
  EXPECT_EQ(GetHwndInXLS("EXCEL<", "", excel_.Main()), nullptr) << "an empty caption finds nothing";
  EXPECT_EQ(GetHwndInXLS("EXCEL<", nullptr, excel_.Main()), nullptr);
  EXPECT_EQ(GetHwndInXLS(nullptr, "Book1", excel_.Main()), nullptr);
  EXPECT_EQ(GetHwndInXLS("excel7", "Book1", excel_.Main()), nullptr) << "case-sensitive";
}

// The tree search: depth first from the start window, then the start window's following siblings.
TEST_P(ExcelFinders, TreeSearchOrder) {
  // A depth-first walk from the main window first reaches the Ribbon from Office 12 on, and the
  // Worksheet Menu Bar before that.
  const std::u16string first_bar = GetParam() >= 12 ? u"Ribbon" : u"Worksheet Menu Bar";
  EXPECT_EQ(FindHwnd(excel_.Main(), L"MsoCommandBar", nullptr), excel_.CommandBar(first_bar));
  EXPECT_EQ(FindHwnd(excel_.Main(), L"XLMAIN", nullptr), excel_.Main()) << "the start window itself";
  EXPECT_EQ(FindHwnd(excel_.Dock(DockPosition::Left), L"EXCEL7", L"Book1"), excel_.WorkbookWindow())
      << "the start window's following siblings and their children";
  EXPECT_EQ(FindHwnd(excel_.Dock(DockPosition::Bottom), L"EXCEL2", nullptr), excel_.Dock(DockPosition::Bottom));
  EXPECT_EQ(FindHwnd(excel_.FormulaBar(), L"EXCEL2", nullptr), nullptr) << "earlier siblings are not searched";
  EXPECT_EQ(FindHwnd(excel_.Main(), L"EXCEL7", L""), nullptr) << "an empty caption part matches nothing";
  EXPECT_EQ(FindHwnd(excel_.Main(), L"", nullptr), nullptr) << "an empty class part matches nothing";
  EXPECT_EQ(FindHwnd(excel_.Main(), nullptr, nullptr), nullptr);
  EXPECT_EQ(FindHwnd(nullptr, L"XLMAIN", nullptr), nullptr);
  EXPECT_EQ(FindHwnd(excel_.Main(), L"Excel7", nullptr), nullptr) << "case-sensitive";
}

// Counts the title reads of the windows below a start window while a search runs.
class TitleReads {
 public:
  // instance_ is static because a window procedure gets no object pointer, so only one TitleReads
  // can be active at a time.
  explicit TitleReads(HWND root) {
    instance_ = this;
    Hook(root);
  }
  ~TitleReads() {
    // Every original procedure is put back before instance_ is cleared; a message that arrived at
    // a window still hooked with instance_ null would dereference null.
    for (const auto& [window, procedure] : saved_) SetWindowLongPtrW(window, GWLP_WNDPROC, procedure);
    instance_ = nullptr;
  }
  const std::map<HWND, int>& Counts() const { return counts_; }

 private:
  void Hook(HWND window) {
    // Every window gets an entry of 0 even if its title is never read, so Counts lists the whole
    // tree and the test can require 0 reads for windows that do not match.
    counts_[window] = 0;
    // SetWindowLongPtrW returns the procedure it replaces. That procedure is stored so that
    // Procedure can forward every message to it and the destructor can restore it.
    saved_[window] = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      Hook(child);
    }
  }
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Only WM_GETTEXT, the message that reads a window's title, is counted. Every message, counted
    // or not, still reaches the window's own procedure.
    if (message == WM_GETTEXT) ++instance_->counts_[window];
    return CallWindowProcW(reinterpret_cast<WNDPROC>(instance_->saved_[window]), window, message, wparam, lparam);
  }

  static inline TitleReads* instance_ = nullptr;
  std::map<HWND, int> counts_;
  std::map<HWND, LONG_PTR> saved_;
};

// A caption that no window has, with a class part that all of Excel's windows share: every window
// below the start window is examined exactly once, and the search ends with 0.
TEST_P(ExcelFinders, TreeSearchExaminesEachWindowOnce) {
  int excel_windows = 0;
  {
    // The hooks live only inside this block, so they are removed before the final count check.
    TitleReads reads(excel_.Main());
    // An empty class part matches nothing, so this search should read no titles at all.
    EXPECT_EQ(FindHwnd(excel_.Main(), L"", L"No such caption"), nullptr);
    // Every window of an "Mso" class matches the class part, so its title is read exactly once,
    // and no other window's title is read.
    EXPECT_EQ(FindHwnd(excel_.Main(), L"Mso", L"No such caption"), nullptr);
    for (const auto& [window, count] : reads.Counts()) {
      const bool mso = ClassName(window).starts_with(u"Mso");
      EXPECT_EQ(count, mso ? 1 : 0) << Utf8(ClassName(window));
      excel_windows += mso;
    }
  }
  // At least three Mso windows must have been counted, so the per-window checks above did cover
  // real windows.
  EXPECT_GE(excel_windows, 3);
}

TEST(ExcelFindersWithoutExcel, NothingFoundIsZero) {
  // The first Excel would be found instead of the expected 0 if a window from another test were
  // still open.
  ASSERT_EQ(FirstExcelMainWindow(), nullptr) << "no Excel window is left over from another test";
  MessageBoxObserver boxes;
  EXPECT_EQ(GetHwndXLS2(*Empty()), nullptr);
  EXPECT_EQ(NoArgumentFinder("GetHwndXLS"), nullptr);
  EXPECT_EQ(GetHwndStatusXLS(*Empty()), nullptr);
  EXPECT_EQ(GetHwndInEXCEL2(*Empty(), *Text(u"Status Bar")), nullptr);
  EXPECT_EQ(NoArgumentFinder("GetHwndFml"), nullptr);
  EXPECT_EQ(NoArgumentFinder("GetHwndMenubar"), nullptr);
  EXPECT_EQ(GetHwndInXLS("EXCEL7", "Book1", nullptr), nullptr);
  EXPECT_TRUE(boxes.Seen().empty());
}

// A by-value Variant that points nowhere faults inside the export: the result is 0.
TEST(ExcelFindersWithoutExcel, FaultingArgumentGivesZero) {
  // Excel windows exist here, so a 0 result comes from the fault and not from finding no window.
  ExcelWindows excel(12);
  VARIANT bad;
  VariantInit(&bad);
  V_VT(&bad) = VT_BYREF | VT_VARIANT;
  V_BYREF(&bad) = reinterpret_cast<void*>(0x10);
  EXPECT_EQ(AsHwnd(VbaCall("GetHwndXLS2").UncheckedVariant(bad).ScalarLongPtr()), nullptr);
  EXPECT_EQ(AsHwnd(VbaCall("GetHwndStatusXLS").UncheckedVariant(bad).ScalarLongPtr()), nullptr);
}

// The workbook's name in the system code page (here 1252) reaches the search widened.
TEST(ExcelFindersWithoutExcel, AnsiTextsAreWidenedWithTheSystemCodePage) {
  ASSERT_EQ(GetACP(), 1252u);
  ExcelWindows excel(11, u"Caf\u00e9 \u20ac");
  // These narrow bytes are the code page 1252 form of the caption created on the line above.
  EXPECT_EQ(GetHwndInXLS("EXCEL7", "Caf\xe9 \x80", excel.Main()), excel.WorkbookWindow());
}

// --- The taskbar ---

TEST(TaskbarFinders, FindTheTaskbarAndItsNotificationArea) {
  TaskbarWindows taskbar;
  EXPECT_EQ(NoArgumentFinder("GetHwndShellTraybar"), taskbar.Taskbar());
  EXPECT_EQ(NoArgumentFinder("GetHwndTraybar"), taskbar.NotificationArea());
  EXPECT_EQ(NoArgumentFinder("GetHwndTrayClock"), taskbar.Clock());
  EXPECT_EQ(NoArgumentFinder("GetHwndTrayIcon"), taskbar.NotificationIcons())
      << "the toolbar titled Notification Area, not the first toolbar";
  // The two toolbars differ, so GetHwndTrayIcon must pick its toolbar by title and not by
  // position.
  EXPECT_NE(taskbar.NotificationIcons(), taskbar.RunningApplications());
}

TEST(TaskbarFinders, IconsToolbarIsFoundByItsEnglishTitleOnly) {
  // A French title for the icon toolbar is not found, but the clock is still found, so the clock
  // is not looked up by that title.
  TaskbarWindows taskbar(u"Zone de notification");
  EXPECT_EQ(NoArgumentFinder("GetHwndTrayIcon"), nullptr);
  EXPECT_EQ(NoArgumentFinder("GetHwndTrayClock"), taskbar.Clock());
}

// Without the double, Wine's own (empty) taskbar window is what the shell has.
TEST(TaskbarFinders, ShellTaskbarWithoutNotificationArea) {
  HWND shell = FindWindowExW(GetDesktopWindow(), nullptr, L"Shell_TrayWnd", nullptr);
  EXPECT_EQ(NoArgumentFinder("GetHwndShellTraybar"), shell);
  // The notification-area checks run only when Wine's own taskbar has no notification area.
  if (shell == nullptr || FindWindowExW(shell, nullptr, L"TrayNotifyWnd", nullptr) == nullptr) {
    EXPECT_EQ(NoArgumentFinder("GetHwndTraybar"), nullptr);
    EXPECT_EQ(NoArgumentFinder("GetHwndTrayClock"), nullptr);
  }
}

// --- UserForms ---

HWND GetHwnd(const char* caption, int32_t form_kind) {
  return AsHwnd(VbaCall("GetHwnd").Pointer(caption).Long(form_kind).ScalarLongPtr());
}
HWND GetHwndW(const VARIANT& caption, int32_t form_kind, WORD ordinal = 0) {
  // An ordinal of 0 calls the export by name; any other value calls it by that ordinal.
  VbaCall call = ordinal == 0 ? VbaCall("GetHwndW") : VbaCall(Export(ordinal));
  return AsHwnd(call.Variant(caption).Long(form_kind).ScalarLongPtr());
}

struct FormCase {
  std::vector<FormClass> present;  // forms titled "Order" that exist
  int32_t form_kind;
  // nullopt means no form should be found, and the expected result is 0.
  std::optional<FormClass> found;
};

TEST(UserFormFinders, ClassesAreTriedInOrder) {
  // The cases show that kind 0 finds DFrame, RT6DFrame and FormDC but not XFrame, that kind 1 or
  // -1 finds XFrame, RT6DFrame and FormDC but not DFrame, and that RT6DFrame wins over FormDC.
  const FormCase cases[] = {
      {{FormClass::DFrame}, 0, FormClass::DFrame},
      {{FormClass::XFrame}, 1, FormClass::XFrame},
      {{FormClass::XFrame}, -1, FormClass::XFrame},
      {{FormClass::DFrame, FormClass::XFrame}, 0, FormClass::DFrame},
      {{FormClass::DFrame, FormClass::XFrame}, 1, FormClass::XFrame},
      {{FormClass::DFrame, FormClass::RT6DFrame}, 1, FormClass::RT6DFrame},
      {{FormClass::XFrame, FormClass::RT6DFrame, FormClass::FormDC}, 0, FormClass::RT6DFrame},
      {{FormClass::FormDC}, 0, FormClass::FormDC},
      {{FormClass::FormDC}, 1, FormClass::FormDC},
      {{FormClass::DFrame}, 1, std::nullopt},
      {{FormClass::XFrame}, 0, std::nullopt},
      {{}, 0, std::nullopt},
  };
  for (const FormCase& c : cases) {
    std::map<FormClass, std::unique_ptr<UserFormWindow>> forms;
    for (FormClass form_class : c.present) forms[form_class] = std::make_unique<UserFormWindow>(form_class, u"Order");
    // A DFrame titled "Orders" is always present; because no case finds it, the caption must match
    // the whole title and not only its beginning.
    UserFormWindow other_title(FormClass::DFrame, u"Orders");
    HWND expected = c.found ? forms.at(*c.found)->Handle() : nullptr;
    // The difference of the two pointers gives the index of the case in the table, so a failure
    // names its row.
    EXPECT_EQ(GetHwnd("Order", c.form_kind), expected) << "kind " << c.form_kind << ", case " << (&c - cases);
    EXPECT_EQ(GetHwndW(*Text(u"Order"), c.form_kind), expected) << "kind " << c.form_kind << ", case " << (&c - cases);
  }
}

TEST(UserFormFinders, CaptionsAsAnsiTextAndAsVariant) {
  ASSERT_EQ(GetACP(), 1252u);
  UserFormWindow form(FormClass::DFrame, u"S\u00e9lection 2024");
  UserFormWindow numbered(FormClass::DFrame, u"42");
  UserFormWindow untitled(FormClass::DFrame, u"");
  EXPECT_EQ(GetHwnd("S\xe9lection 2024", 0), form.Handle());
  EXPECT_EQ(GetHwndW(*Text(u"S\u00e9lection 2024"), 0), form.Handle());
  // Like the command bar titles, the integer 42 is matched as the text "42".
  EXPECT_EQ(GetHwndW(*Int(42), 0), numbered.Handle()) << "the caption is taken as text";
  EXPECT_EQ(GetHwndW(*Text(u""), 0), untitled.Handle()) << "an empty caption is the empty title";
  EXPECT_NE(GetHwnd(nullptr, 0), nullptr) << "a null caption matches any title";
  EXPECT_EQ(GetHwndW(*Text(u"Missing"), 0), nullptr);
  MessageBoxObserver boxes;
  EXPECT_EQ(GetHwndW(*Null(), 0), nullptr);
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST(UserFormFinders, GetHwndWAtBothOrdinals) {
  UserFormWindow form(FormClass::XFrame, u"Pane form");
  // Both ordinals and the name resolve to the same function, so the two calls below run the same
  // code.
  EXPECT_EQ(Export("GetHwndW"), Export(static_cast<WORD>(69)));
  EXPECT_EQ(Export(static_cast<WORD>(69)), Export(static_cast<WORD>(103)));
  EXPECT_EQ(GetHwndW(*Text(u"Pane form"), 1, 69), form.Handle());
  EXPECT_EQ(GetHwndW(*Text(u"Pane form"), 1, 103), form.Handle());
}

}  // namespace
