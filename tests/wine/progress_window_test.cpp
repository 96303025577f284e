// TProgress, the progress bar window that the timed message box, the progress bar object and the
// track bar share, and the placement targets, on real windows. Neither has an export of its own:
// the test compiles their sources in, and the placement targets map onto the library's own
// finder exports on Excel's and the taskbar's window doubles. (The message box tests reach
// TProgress through MsgBoxTimer.)
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "controls/placement_targets.cpp"  // NOLINT: compiled into the test, see above
#include "controls/progress_window.cpp"    // NOLINT
#include "frame/fault_guard.cpp"           // NOLINT: what progress_window.cpp calls
#include "frame/fault_guard_x64.cpp"       // NOLINT: its x64 form
#include "frame/fault_guard_x86.cpp"       // NOLINT: its 32-bit form
#include "frame/plain_message_box.cpp"     // NOLINT
#include "tests/double/excel_application.h"
#include "tests/double/excel_windows.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/test_objects.h"
#include "tests/host/unmanaged_windows.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using namespace tdl::office;

// A top-level window to put bars on (hidden: nothing here needs the screen).
class Parent {
 public:
  // Creates a popup STATIC window at 50,50, 400 by 200, with no owner. WS_VISIBLE is not in its
  // style, so it stays hidden. Bars made on it are measured against its client area through
  // RectIn.
  Parent()
      : window_(CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP, 50, 50, 400, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr)) {}
  // DestroyWindow also takes every child with it. Tests that check whether TProgress destroyed its
  // own bar do so in an inner scope, before the Parent goes.
  ~Parent() { DestroyWindow(window_); }
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// Holds both ends of a bar's range as the control reports them. The defaulted == lets EXPECT_EQ
// compare two ranges, and operator<< prints a failure as, say, 0..100.
struct Range {
  int low;
  int high;
  bool operator==(const Range&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Range& r) { return out << r.low << ".." << r.high; }

// Reads the window itself rather than asking TProgress, so tests see what the control holds.
// PBM_GETRANGE fills the PBRANGE with both ends in one call, whatever the wParam.
Range RangeOf(HWND bar) {
  PBRANGE range{};
  SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  return {range.iLow, range.iHigh};
}
int PositionOf(HWND bar) { return static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)); }
int StepOf(HWND bar) { return static_cast<int>(SendMessageW(bar, PBM_GETSTEP, 0, 0)); }
// GetWindowRect gives screen coordinates. Mapping the RECT as two POINTs from the desktop
// (nullptr) into the parent turns them into client coordinates. A bar made at 10,20 therefore
// reads back as left 10, top 20.
RECT RectIn(HWND parent, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Passed to TProgress where it takes the common-controls initializer. Returning FALSE makes the
// object work with 16-bit ranges, as RangeRuleWith16BitRanges checks through Use32BitRange().
BOOL WINAPI WithoutNewCommonControls(const INITCOMMONCONTROLSEX*) { return FALSE; }

// Runs one action and returns the what() text of a ProgressRangeError, or an empty string if
// nothing was thrown. Any other exception passes through to the test. The tests hand it
// captureless lambdas, which convert to the plain function pointer.
std::string ErrorOf(void (*action)(TProgress&), TProgress& progress) {
  try {
    action(progress);
  } catch (const ProgressRangeError& e) {
    return e.what();
  }
  return "";
}

TEST(TProgress, CreatesAVisibleBarChildWithRange0To100Step10AtPosition0) {
  Parent parent;
  TProgress progress(parent.Get(), 10, 20, 200, 18);
  HWND bar = progress.Handle();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetParent(bar), parent.Get());
  EXPECT_EQ(ClassName(bar), u"msctls_progress32");
  // The bar's window text is set by TProgress. The reuse test shows that a bar found already on
  // the parent keeps its own text instead.
  EXPECT_EQ(WindowText(bar), u"Pr1");
  EXPECT_NE(GetWindowLongW(bar, GWL_STYLE) & WS_VISIBLE, 0);
  const RECT rect = RectIn(parent.Get(), bar);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right - rect.left, 200);
  EXPECT_EQ(rect.bottom - rect.top, 18);
  EXPECT_TRUE(progress.Use32BitRange());
  EXPECT_EQ(RangeOf(bar), (Range{0, 100}));
  EXPECT_EQ(PositionOf(bar), 0);
  EXPECT_EQ(StepOf(bar), 10);
  EXPECT_EQ(progress.Min(), 0);
  EXPECT_EQ(progress.Max(), 100);
  EXPECT_EQ(progress.Step(), 10);
  EXPECT_EQ(progress.Orientation(), pbHorizontal);
}

// A height of 0 asks TProgress for the system's vertical scroll bar width (SM_CYVSCROLL) as the
// bar's height.
TEST(TProgress, HeightZeroTakesTheHeightOfAScrollBar) {
  Parent parent;
  TProgress progress(parent.Get(), 0, 0, 100, 0);
  const RECT rect = RectIn(parent.Get(), progress.Handle());
  EXPECT_EQ(rect.bottom - rect.top, GetSystemMetrics(SM_CYVSCROLL));
}

// The bar is made beforehand with range 5..50, position 20 and step 3. This shows that TProgress
// resets all three to its defaults on a bar it finds, without recreating it: the text is still
// "mine".
TEST(TProgress, ReusesTheParentsBarAndResetsItsRangeStepAndPosition) {
  Parent parent;
  HWND existing = CreateWindowExW(0, L"msctls_progress32", L"mine", WS_CHILD, 0, 0, 50, 10, parent.Get(), nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  SendMessageW(existing, PBM_SETRANGE32, 5, 50);
  SendMessageW(existing, PBM_SETPOS, 20, 0);
  SendMessageW(existing, PBM_SETSTEP, 3, 0);
  {
    TProgress progress(parent.Get(), 10, 10, 100, 20);
    EXPECT_EQ(progress.Handle(), existing);
    EXPECT_EQ(RangeOf(existing), (Range{0, 100}));
    EXPECT_EQ(PositionOf(existing), 0);
    EXPECT_EQ(StepOf(existing), 10);
    EXPECT_EQ(WindowText(existing), u"mine");
  }
  EXPECT_FALSE(IsWindow(existing)) << "the object destroys the bar it found, too";
}

TEST(TProgress, DestroyingTheObjectDestroysItsBar) {
  Parent parent;
  HWND bar = nullptr;
  {
    TProgress progress(parent.Get(), 0, 0, 100, 10);
    bar = progress.Handle();
    ASSERT_TRUE(IsWindow(bar));
  }
  EXPECT_FALSE(IsWindow(bar));
}

// 70000 is accepted here because 32-bit ranges are in use. Once the range is -5..3, a minimum
// above the maximum (5) and a maximum below the minimum (-6) both throw and leave the range as it
// was. SetPosition checks nothing against the range, so -70000 raises no error.
TEST(TProgress, RangeRuleWith32BitRanges) {
  Parent parent;
  TProgress progress(parent.Get(), 0, 0, 100, 10);
  HWND bar = progress.Handle();
  progress.SetMax(70000);
  EXPECT_EQ(RangeOf(bar), (Range{0, 70000}));
  progress.SetMin(-5);
  EXPECT_EQ(RangeOf(bar), (Range{-5, 70000}));
  EXPECT_EQ(PositionOf(bar), -5) << "lowering the minimum puts the position there";

  progress.SetMax(3);
  EXPECT_EQ(ErrorOf([](TProgress& p) { p.SetMin(5); }, progress), "TProgress property out of range");
  EXPECT_EQ(ErrorOf([](TProgress& p) { p.SetMax(-6); }, progress), "TProgress property out of range");
  EXPECT_EQ(RangeOf(bar), (Range{-5, 3}));
  EXPECT_EQ(progress.Min(), -5);
  EXPECT_EQ(progress.Max(), 3);
  EXPECT_EQ(ErrorOf([](TProgress& p) { p.SetPosition(-70000); }, progress), "");
}

// The asserts show that after each SetMin the position reads as the new minimum. This holds
// whether the old position lay below it (5 becomes 20) or inside the new range (50 becomes 10).
TEST(TProgress, RaisingTheMinimumAboveThePositionLetsTheControlMoveIt) {
  Parent parent;
  TProgress progress(parent.Get(), 0, 0, 100, 10);
  progress.SetPosition(5);
  progress.SetMin(20);
  EXPECT_EQ(RangeOf(progress.Handle()), (Range{20, 100}));
  EXPECT_EQ(progress.Position(), 20);
  progress.SetPosition(50);
  progress.SetMin(10);
  EXPECT_EQ(progress.Position(), 10);
}

// Without 32-bit ranges, any value outside 0..65535 is refused with its own message, and the bar
// is left untouched. With the range at 1000..65535, SetMin(70000) reports the range-order message
// instead. So for a minimum above the maximum, that check is met first.
TEST(TProgress, RangeRuleWith16BitRanges) {
  Parent parent;
  TProgress progress(parent.Get(), 0, 0, 100, 10, WithoutNewCommonControls);
  HWND bar = progress.Handle();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(progress.Use32BitRange());
  EXPECT_EQ(RangeOf(bar), (Range{0, 100}));
  EXPECT_EQ(ErrorOf([](TProgress& p) { p.SetMax(70000); }, progress), "Value must be between 0 and 65535");
  EXPECT_EQ(ErrorOf([](TProgress& p) { p.SetMin(-1); }, progress), "Value must be between 0 and 65535");
  EXPECT_EQ(ErrorOf([](TProgress& p) { p.SetPosition(65536); }, progress), "Value must be between 0 and 65535");
  EXPECT_EQ(ErrorOf([](TProgress& p) { p.SetPosition(-1); }, progress), "Value must be between 0 and 65535");
  EXPECT_EQ(RangeOf(bar), (Range{0, 100}));
  EXPECT_EQ(progress.Max(), 100);
  progress.SetMax(65535);
  progress.SetMin(1000);
  EXPECT_EQ(RangeOf(bar), (Range{1000, 65535}));
  EXPECT_EQ(ErrorOf([](TProgress& p) { p.SetMin(70000); }, progress), "TProgress property out of range");
}

// CCM_SETBKCOLOR and PBM_SETBARCOLOR return the colour they replace. Sending each again with 0
// reads back the colour TProgress set, and overwrites it, which no later assert depends on.
TEST(TProgress, StepPositionColoursAndOrientation) {
  Parent parent;
  TProgress progress(parent.Get(), 0, 0, 100, 10);
  HWND bar = progress.Handle();
  progress.SetStep(25);
  EXPECT_EQ(StepOf(bar), 25);
  progress.SetPosition(40);
  EXPECT_EQ(PositionOf(bar), 40);
  EXPECT_EQ(progress.Position(), 40);
  progress.SetBackColor(RGB(1, 2, 3));
  EXPECT_EQ(SendMessageW(bar, CCM_SETBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(1, 2, 3)));
  progress.SetBarColor(RGB(4, 5, 6));
  EXPECT_EQ(SendMessageW(bar, PBM_SETBARCOLOR, 0, 0), static_cast<LRESULT>(RGB(4, 5, 6)));
  const LONG style = GetWindowLongW(bar, GWL_STYLE);
  progress.SetOrientation(pbVertical);
  EXPECT_EQ(progress.Orientation(), pbVertical);
  // SetOrientation changes only what Orientation() returns; the window style is compared before
  // and after and stays the same.
  EXPECT_EQ(GetWindowLongW(bar, GWL_STYLE), style) << "the orientation is recorded only";
}

// The parent handle is destroyed before use, so creating the bar fails. MessageBoxObserver answers
// the one ownerless box with IDOK. After that, every setter keeps its value in the object alone,
// and none of them shows a second box.
TEST(TProgress, ABarThatCannotBeMadeIsReportedOnceAndTheObjectWorksWithoutIt) {
  HWND gone = CreateWindowExW(0, L"STATIC", L"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  DestroyWindow(gone);
  MessageBoxObserver boxes(IDOK);
  TProgress progress(gone, 0, 0, 100, 10);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"Loi tao Object");
  EXPECT_EQ(boxes.Seen()[0].text, u"Loi khong tao duoc Object msctls_progress32");
  EXPECT_EQ(boxes.Seen()[0].owner, nullptr);
  EXPECT_EQ(progress.Handle(), nullptr);
  progress.SetPosition(7);
  EXPECT_EQ(progress.Position(), 7);
  progress.SetMax(50);
  progress.SetMin(2);
  progress.SetStep(4);
  EXPECT_EQ(progress.Max(), 50);
  EXPECT_EQ(progress.Min(), 2);
  EXPECT_EQ(progress.Step(), 4);
  progress.SetOrientation(pbVertical);
  // Without a window the orientation is not stored at all, so it stays at its default,
  // pbHorizontal.
  EXPECT_EQ(progress.Orientation(), pbHorizontal) << "recorded only with a window";
  EXPECT_EQ(boxes.Seen().size(), 1u);
}

// ReplaceWindow only swaps the handle. The old bar survives at position 0, and later calls reach
// only the new one.
TEST(TProgress, ReplaceWindowTakesAnotherBarWithoutAnyOtherEffect) {
  Parent parent;
  TProgress progress(parent.Get(), 0, 0, 100, 10);
  HWND own = progress.Handle();
  HWND other = CreateWindowExW(0, L"msctls_progress32", L"", WS_CHILD, 0, 0, 50, 10, parent.Get(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  progress.ReplaceWindow(other);
  EXPECT_EQ(progress.Handle(), other);
  EXPECT_TRUE(IsWindow(own));
  progress.SetPosition(30);
  EXPECT_EQ(PositionOf(other), 30);
  EXPECT_EQ(PositionOf(own), 0);
}

// --- Placement targets ---

// The targets' finders as the library's exports, called as they are.
PlacementFinders ExportedFinders() {
  // Resolves each finder by its export name with the given signature, in the order
  // PlacementFinders lists them. Only the status-bar finder takes a VARIANT, which is the
  // application object.
  return {ExportAs<HWND(__stdcall*)(VARIANT)>("GetHwndStatusXLS"), ExportAs<HWND(__stdcall*)()>("GetHwndFml"),
          ExportAs<HWND(__stdcall*)()>("GetHwndMenubar"),          ExportAs<HWND(__stdcall*)()>("GetHwndTraybar"),
          ExportAs<HWND(__stdcall*)()>("GetHwndTrayClock"),        ExportAs<HWND(__stdcall*)()>("GetHwndTrayIcon")};
}

// Runs once per entry of kOfficeVersions, each named "Office" followed by the version number.
class PlacementTargets : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Versions, PlacementTargets, ::testing::ValuesIn(kOfficeVersions),
                         [](const auto& info) { return "Office" + std::to_string(info.param); });

TEST_P(PlacementTargets, MapOntoExcelsAndTheTaskbarsWindows) {
  // Builds the window doubles for this version and an application double whose Hwnd and Caption
  // point at them. The finders reach Excel's windows through that application.
  ExcelWindows excel(GetParam());
  TaskbarWindows taskbar;
  Shared<ExcelApplication> application = MakeShared<ExcelApplication>(GetParam());
  application->SetHwnd(excel.Main());
  application->SetCaption(excel.Caption());
  ScopedVariant app(ObjectVariant(application.Get()));
  const PlacementFinders finders = ExportedFinders();
  EXPECT_EQ(CreateOnParent(*app, Xl_Status, finders), excel.StatusBar());
  EXPECT_EQ(CreateOnParent(*app, XL_Formula, finders), excel.FormulaBar());
  EXPECT_EQ(CreateOnParent(*app, XL_Menubar_OnRight, finders),
            excel.HasMenuBar() ? excel.CommandBar(u"Worksheet Menu Bar") : nullptr);
  EXPECT_EQ(CreateOnParent(*app, TrayBar_NotificationArea, finders), taskbar.NotificationArea());
  EXPECT_EQ(CreateOnParent(*app, TrayBar_Clock, finders), taskbar.Clock());
  EXPECT_EQ(CreateOnParent(*app, TrayBar_Icon, finders), taskbar.NotificationIcons());

  // A bar put on the status bar target.
  TProgress progress(CreateOnParent(*app, Xl_Status, finders), 0, 0, 120, 0);
  // Made with height 0 on the status bar target, the bar is a child of Excel's status bar window.
  EXPECT_EQ(GetParent(progress.Handle()), excel.StatusBar());
}

// With an empty VARIANT, each named target finds nothing. Any other number comes back unchanged as
// a window handle; 0x12345, for example, becomes HWND 0x12345.
TEST(PlacementTargetsWithoutWindows, FindNothingAndOtherValuesAreWindowHandles) {
  const PlacementFinders finders = ExportedFinders();
  ScopedVariant nothing;
  for (LONG target : {Xl_Status, XL_Formula, XL_Menubar_OnRight, TrayBar_NotificationArea, TrayBar_Clock,
                      TrayBar_Icon}) {
    EXPECT_EQ(CreateOnParent(*nothing, target, finders), nullptr) << target;
  }
  for (LONG target : {6L, 7L, -1L, 0x12345L}) {
    EXPECT_EQ(CreateOnParent(*nothing, target, finders), reinterpret_cast<HWND>(static_cast<LONG_PTR>(target)));
  }
}

}  // namespace
