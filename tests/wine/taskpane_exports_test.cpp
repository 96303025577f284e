// The plain task pane exports through the real ABI: GetUserForm, GetUserForm2, GetHwndControl,
// FindTaskPane, ReleaseTaskPane and ReleaseTaskPanes. A window is shown in Office 2003's own task
// pane (the "Task Pane" command bar of the Excel double's windows); failures end in the library's
// message box and leave nothing behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/double/excel_application.h"
#include "tests/double/excel_windows.h"
#include "tests/host/com_classes.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"
#include "type_library.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using namespace tdl::office;

// Runs every test of this binary in one single-threaded apartment, initialized before the first
// test and uninitialized after the last.
class ComEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};
// gtest takes ownership of the environment at static initialization; the pointer is never used.
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// The message box text expected when the Application argument is not an Office Application object.
constexpr char16_t kNotAnApplication[] =
    u"The MyApplication parameter is not an Application object of Office (Excel.Application or Word.Application,...)";
// The message box text expected when UserControl is not a form, a window handle or "Class:Caption"
// text. A number that is no window gets it too.
constexpr char16_t kBadUserControl[] =
    u"UserControl can be an UserForm or a handle of the control, or text as \"Class:Caption\".";

// Keeps the low 32 bits of the handle, the form in which VBA passes a window handle in a Long.
int32_t AsLong(HWND window) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(window)); }

// The AddRef gives the VARIANT a reference of its own, separate from the one held by app.
ScopedVariant AppVariant(ExcelApplication* app) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = app;
  app->AddRef();
  return ScopedVariant(v);
}

// Calls the GetUserForm export the way VBA would, as a procedure. AutoBackColor is passed as a
// Long, 1 or 0.
void GetUserForm(const VARIANT& app, const VARIANT& form, bool auto_back_color = false) {
  VbaCall("GetUserForm").Variant(app).Variant(form).Long(auto_back_color ? 1 : 0).Procedure();
}
void GetUserForm2(const VARIANT& app, const VARIANT& name, const VARIANT& form) {
  // GetUserForm2 takes the pane name between the application and the form. Its trailing Long is
  // always 0 here.
  VbaCall("GetUserForm2").Variant(app).Variant(name).Variant(form).Long(0).Procedure();
}
void ReleaseTaskPane() { VbaCall("ReleaseTaskPane").Procedure(); }
void ReleaseTaskPanes() { VbaCall("ReleaseTaskPanes").Procedure(); }

// Excel 2003's windows, with the inner windows of its task pane, and its Application.
class Excel2003 : public ::testing::Test {
 protected:
  // The Application is given Excel's main window and caption. The library can only reach the Task
  // Pane bar and its content from the Application through these.
  void SetUp() override {
    app_->SetHwnd(excel_.Main());
    app_->SetCaption(excel_.Caption());
    bar_ = excel_.CommandBar(u"Task Pane");
    ASSERT_NE(bar_, nullptr);
    // Office 2003's own pane content: MsoWorkPane > NUIPane > NetUIHWND.
    surface_ = excel_.TaskPaneContent();
    ASSERT_NE(surface_, nullptr);
  }
  // Ending both the single pane and the named panes after every test means no pane stays current
  // into the next test.
  void TearDown() override {
    ReleaseTaskPane();
    ReleaseTaskPanes();
  }
  // The library's client form is looked for only as a direct child of the pane's content surface.
  HWND ClientForm() const { return FindWindowExW(surface_, nullptr, L"TKavTaskPaneClient", nullptr); }
  // A user control: a captioned top-level window.
  static HWND UserWindow(const wchar_t* caption) {
    // Uses the class name ThunderDFrame so that "Class:Caption" text naming that class can find
    // the window.
    return CreateWindowExW(0, L"ThunderDFrame", caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 180, 250, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  }

  // The windows and the Application are both built for version 11, matching each other.
  ExcelWindows excel_{11};
  Shared<ExcelApplication> app_ = MakeShared<ExcelApplication>(11);
  // Members are initialized in declaration order, so app_ already exists when AppVariant reads it.
  // Moving this line above app_ would dereference an empty pointer.
  ScopedVariant app_value_ = AppVariant(app_.Get());
  HWND bar_ = nullptr;
  HWND surface_ = nullptr;
};

TEST(TaskPaneExports, AnApplicationThatIsNoObjectIsReportedAndLeavesNoPane) {
  MessageBoxObserver boxes;
  ScopedVariant form = Int(0);
  // The text "Excel" is not an object, so exactly one message box appears.
  GetUserForm(*Text(u"Excel"), *form);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, kNotAnApplication);
  // No pane was left current: the next call opens (and fails) again.
  GetUserForm(*Null(), *form);
  EXPECT_EQ(boxes.Seen().size(), 2u);
  GetUserForm2(*Empty(), *Text(u"Named"), *form);
  EXPECT_EQ(boxes.Seen().size(), 3u);
}

TEST(TaskPaneExports, WithoutAPaneGetHwndControlAndTheReleasesDoNothing) {
  MessageBoxObserver boxes;
  HWND window = CreateWindowExW(0, L"STATIC", L"alone", WS_OVERLAPPEDWINDOW, 5, 5, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
  Shared<ExcelApplication> app = MakeShared<ExcelApplication>(16);
  ScopedVariant app_value = AppVariant(app.Get());
  // With no pane current, GetHwndControl leaves the window a top-level window and shows no
  // message.
  VbaCall("GetHwndControl").Variant(*app_value).Handle(window).Procedure();
  EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
  ReleaseTaskPane();
  ReleaseTaskPanes();
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(boxes.Seen().empty());
  DestroyWindow(window);
}

TEST(TaskPaneExports, FindTaskPaneWithAnEmptyOrUnknownNameFindsNothing) {
  Shared<ExcelApplication> app = MakeShared<ExcelApplication>(16);
  ScopedVariant app_value = AppVariant(app.Get());
  MessageBoxObserver boxes;
  _CustomTaskPane* pane = nullptr;
  // FindTaskPane returns a VBA Boolean. Masking with 0xFF keeps only its low byte, which is 0 for
  // False.
  EXPECT_EQ(VbaCall("FindTaskPane").Pointer(&pane).Variant(*app_value).Variant(*Text(u"")).Scalar() & 0xFF, 0u);
  EXPECT_EQ(VbaCall("FindTaskPane").Pointer(&pane).Variant(*app_value).Variant(*Text(u"Nobody")).Scalar() & 0xFF, 0u);
  EXPECT_EQ(pane, nullptr);
  EXPECT_TRUE(boxes.Seen().empty());
  // An Application that is no object is reported.
  EXPECT_EQ(VbaCall("FindTaskPane").Pointer(&pane).Variant(*Int(3)).Variant(*Text(u"Nobody")).Scalar() & 0xFF, 0u);
  EXPECT_EQ(boxes.Seen().size(), 1u);
}

TEST(TaskPaneExports, Excel2000HasNoTaskPaneAndNothingHappens) {
  ExcelWindows excel(9);
  Shared<ExcelApplication> app = MakeShared<ExcelApplication>(9);
  ScopedVariant app_value = AppVariant(app.Get());
  HWND window = CreateWindowExW(0, L"STATIC", L"form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 5, 5, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
  MessageBoxObserver boxes;
  // For version 9 the window is not moved and no box appears. ReleaseTaskPane then has nothing to
  // end, so the window survives.
  GetUserForm(*app_value, *Int(AsLong(window)));
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
  ReleaseTaskPane();
  EXPECT_TRUE(IsWindow(window)) << "nothing was hosted, so nothing is destroyed";
  DestroyWindow(window);
}

TEST_F(Excel2003, AWindowHandleIsHostedInTheTaskPaneAndDestroyedOnRelease) {
  MessageBoxObserver boxes;
  HWND form = UserWindow(L"UserForm1");
  GetUserForm(*app_value_, *Int(AsLong(form)));
  EXPECT_TRUE(boxes.Seen().empty()) << (boxes.Seen().empty() ? "" : Utf8(boxes.Seen()[0].text));
  HWND client = ClientForm();
  ASSERT_NE(client, nullptr) << "the engine's own client form in Office's pane";
  // The form ends up two levels below the client form, with one window between them, and loses its
  // caption style.
  EXPECT_EQ(GetAncestor(GetAncestor(form, GA_PARENT), GA_PARENT), client);
  EXPECT_EQ(GetWindowLongW(form, GWL_STYLE) & WS_CAPTION, 0);

  // A second call shows nothing new while the first pane is current.
  HWND second = UserWindow(L"UserForm2");
  // While the first pane is current, a second GetUserForm does not move the new window.
  GetUserForm(*app_value_, *Int(AsLong(second)));
  EXPECT_EQ(GetAncestor(second, GA_PARENT), GetDesktopWindow());

  ReleaseTaskPane();
  EXPECT_FALSE(IsWindow(form)) << "the hosted window is destroyed with its pane";
  EXPECT_EQ(ClientForm(), nullptr);
  // After the release the second form is shown.
  GetUserForm(*app_value_, *Int(AsLong(second)));
  EXPECT_EQ(GetAncestor(GetAncestor(second, GA_PARENT), GA_PARENT), ClientForm());
  ReleaseTaskPane();
  EXPECT_FALSE(IsWindow(second));
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(Excel2003, ClassCaptionTextsFindTheWindowAndBadTextsAreReported) {
  MessageBoxObserver boxes;
  HWND form = UserWindow(L"Danh mục");
  // The text names the window's class and caption, separated by a colon. The window with both is
  // found and hosted.
  GetUserForm(*app_value_, *Text(u"ThunderDFrame:Danh mục"));
  EXPECT_EQ(GetAncestor(GetAncestor(form, GA_PARENT), GA_PARENT), ClientForm());
  ReleaseTaskPane();
  EXPECT_FALSE(IsWindow(form));

  struct Row {
    const char16_t* text;
    std::u16string message;
  };
  // Text without a colon gets the general UserControl message. A class and caption that match no
  // window get a message that quotes the text.
  const Row rows[] = {{u"no colon here", kBadUserControl},
                      {u"NoSuchClass:Nothing", u"\"NoSuchClass:Nothing\" may not exist."}};
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf8(row.text));
    const size_t before = boxes.Seen().size();
    GetUserForm(*app_value_, *Text(row.text));
    ASSERT_EQ(boxes.Seen().size(), before + 1);
    EXPECT_EQ(boxes.Seen().back().text, row.message);
    // A failed open must not leave its client form behind.
    EXPECT_EQ(ClientForm(), nullptr) << "a pane that failed to open is ended";
  }
  // A number that is no window.
  GetUserForm(*app_value_, *Int(0x7654321));
  EXPECT_EQ(boxes.Seen().back().text, kBadUserControl);
}

TEST_F(Excel2003, GetHwndControlMovesAWindowIntoTheCurrentPane) {
  MessageBoxObserver boxes;
  // An Empty UserControl opens a pane that hosts nothing and shows no message. GetHwndControl can
  // then move a window into it.
  GetUserForm(*app_value_, *Empty());
  EXPECT_TRUE(boxes.Seen().empty());
  HWND window = UserWindow(L"Later");
  VbaCall("GetHwndControl").Variant(*app_value_).Handle(window).Procedure();
  EXPECT_EQ(GetAncestor(GetAncestor(window, GA_PARENT), GA_PARENT), ClientForm());
  // A handle that is no window is reported.
  VbaCall("GetHwndControl").Variant(*app_value_).Long(0x7654321).Procedure();
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, u"The UserControl parameter is invalid");
  ReleaseTaskPane();
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(Excel2003, ReleaseTaskPanesEndsTheNamedPanes) {
  MessageBoxObserver boxes;
  HWND first = UserWindow(L"First");
  // GetUserForm2 opens a named pane. It is ended by ReleaseTaskPanes, not by ReleaseTaskPane.
  GetUserForm2(*app_value_, *Text(u"One"), *Int(AsLong(first)));
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_NE(ClientForm(), nullptr);
  ReleaseTaskPanes();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(ClientForm(), nullptr);
  EXPECT_TRUE(boxes.Seen().empty());
}

}  // namespace
