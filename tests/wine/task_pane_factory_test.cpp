// The Office double's custom task panes: CreateCTP builds the pane's windows inside Excel's main
// window and sites a real ActiveX control (the library's track bar) in them; the pane's members
// behave as Office's do, its events reach a connected sink, and deleting the pane or the factory
// releases everything.
#include <windows.h>
#include <ocidl.h>

#include <gtest/gtest.h>

#include <string>

#include "office_interfaces.h"
#include "tests/double/dispatch_call.h"
#include "tests/double/office_double.h"
#include "tests/double/task_pane_factory.h"
#include "tests/host/com_classes.h"
#include "type_library.h"

namespace {

using namespace tdl;
using namespace tdl::office;

// Starts COM as a single-threaded apartment on the test thread once, before any test, and shuts it
// down after the last one, so every pane window and sited control lives in that apartment.
class ComEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};
// The registration runs during static initialization, before main; gtest takes ownership of the
// environment, and kCom exists only to force that call.
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// The track bar from the library itself, by the ProgID a pane asks for; any other ProgID fails.
HRESULT CreateTrackBar(std::u16string_view prog_id, IUnknown** out) {
  *out = nullptr;
  // Any other ProgID returns REGDB_E_CLASSNOTREG, which the failure test expects CreateCTP to hand
  // back unchanged.
  if (prog_id != u"Tandelo.TrackBar") return REGDB_E_CLASSNOTREG;
  // A null result from the OCX becomes E_FAIL, so the out-parameter stays null on every failing
  // path.
  ComPtr<IUnknown> control = host::CreateFromOcx<IUnknown>(CLSID_TrackBar);
  if (!control) return E_FAIL;
  *out = control.Detach();
  return S_OK;
}

std::u16string TitleOf(HWND window) {
  wchar_t text[256] = {};
  // The buffer is zeroed and reads at most 255 characters plus a terminator, so a failed call
  // yields an empty string and longer text is cut.
  GetWindowTextW(window, text, 256);
  // The cast relies on wchar_t being 16 bits on Windows.
  return reinterpret_cast<const char16_t*>(text);
}

std::u16string ClassOf(HWND window) {
  wchar_t text[256] = {};
  GetClassNameW(window, text, 256);
  return reinterpret_cast<const char16_t*>(text);
}

// The parameter goes to both OfficeDouble and ExcelWindows, and the suite is instantiated at the
// end with two values, so each test runs twice.
class TaskPaneFactoryTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The counts are taken before anything is created, so TearDown can require that each object
    // and reference a test made is gone again.
    objects_before_ = LiveObjects();
    references_before_ = LiveReferences();
    office_ = std::make_unique<OfficeDouble>(GetParam());
    windows_ = std::make_unique<ExcelWindows>(GetParam());
    // The factory needs the application and Excel's windows to exist first, and it gets
    // CreateTrackBar as its only way to make a pane's control.
    factory_ = MakeShared<CtpFactory>(Shared<ExcelApplication>::From(&office_->Application()), *windows_, CreateTrackBar);
  }
  void TearDown() override {
    // The order matters: the factory and its panes go first, while Excel's windows they sit in
    // still exist; then the application closes; only then are the live counts compared.
    factory_.Reset();
    office_->Application().Close();
    office_.reset();
    windows_.reset();
    EXPECT_EQ(LiveObjects(), objects_before_);
    EXPECT_EQ(LiveReferences(), references_before_);
  }
  // A VT_ERROR variant carrying DISP_E_PARAMNOTFOUND is the COM convention for an omitted optional
  // argument, so CreateCTP is called as if its third argument were left out.
  ComPtr<_CustomTaskPane> Create(const wchar_t* prog_id, const wchar_t* title) {
    ICTPFactory* factory = factory_.Get();
    BSTR id = SysAllocString(prog_id);
    BSTR text = SysAllocString(title);
    VARIANT missing;
    V_VT(&missing) = VT_ERROR;
    V_ERROR(&missing) = DISP_E_PARAMNOTFOUND;
    ComPtr<_CustomTaskPane> pane;
    // The HRESULT is kept in last_hr_ so tests can check why a null pane came back.
    last_hr_ = factory->CreateCTP(id, text, missing, pane.Out());
    // The strings are freed as soon as the call returns, so anything the pane keeps of the title
    // has to be its own copy.
    SysFreeString(id);
    SysFreeString(text);
    return pane;
  }

  std::unique_ptr<OfficeDouble> office_;
  std::unique_ptr<ExcelWindows> windows_;
  Shared<CtpFactory> factory_;
  HRESULT last_hr_ = S_OK;
  long objects_before_ = 0;
  long references_before_ = 0;
};

TEST_P(TaskPaneFactoryTest, CreateCtpBuildsThePanesWindowsAndSitesTheControl) {
  ComPtr<_CustomTaskPane> pane = Create(L"Tandelo.TrackBar", L"My Pane");
  ASSERT_TRUE(pane) << std::hex << last_hr_;
  // Each test starts with an empty factory, so index 0 is the pane just created.
  CustomTaskPane* model = factory_->Panes().at(0).Get();
  // The chain the finders walk, from the command bar in one of Excel's docks.
  HWND bar = model->Bar();
  // The bar is an MsoCommandBar titled with the pane title, inside an EXCEL2 dock, which sits
  // directly in Excel's main window.
  EXPECT_EQ(ClassOf(bar), u"MsoCommandBar");
  EXPECT_EQ(TitleOf(bar), u"My Pane");
  EXPECT_EQ(ClassOf(GetParent(bar)), u"EXCEL2");
  EXPECT_EQ(GetParent(GetParent(bar)), windows_->Main());
  // FindWindowExW searches only direct children, so each lookup here and in the loop proves one
  // level of parentage.
  HWND window = FindWindowExW(bar, nullptr, L"MsoWorkPane", L"My Pane");
  ASSERT_NE(window, nullptr);
  // Each window is looked up under the previous one, with an empty title, ending at CMMOcxHost.
  for (const wchar_t* name : {L"NUIPane", L"NetUIHWND", L"NetUICtrlNotifySink", L"CMMOcxHost"}) {
    window = FindWindowExW(window, nullptr, name, L"");
    ASSERT_NE(window, nullptr) << std::string(name, name + lstrlenW(name));
  }
  // The model's own record of the host window has to be that last window in the chain.
  EXPECT_EQ(window, model->OcxHost());
  // The control was activated in place: its own window stands below CMMOcxHost.
  HWND control_window = model->ControlWindow();
  ASSERT_NE(control_window, nullptr);
  EXPECT_EQ(GetParent(control_window), window);

  BSTR title = nullptr;
  EXPECT_EQ(pane->get_Title(&title), S_OK);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(title)), u"My Pane");
  SysFreeString(title);
  ComPtr<IDispatch> content;
  EXPECT_EQ(pane->get_ContentControl(content.Out()), S_OK);
  EXPECT_TRUE(content.Query<ITrackBar>());
  ComPtr<IDispatch> app;
  EXPECT_EQ(pane->get_Application(app.Out()), S_OK);
  EXPECT_EQ(app.Get(), static_cast<IDispatch*>(&office_->Application()));
  // Starting at VARIANT_TRUE means a getter that wrote nothing would fail the check: a new pane
  // starts hidden.
  VARIANT_BOOL visible = VARIANT_TRUE;
  pane->get_Visible(&visible);
  EXPECT_EQ(visible, VARIANT_FALSE);
  EXPECT_FALSE(IsWindowVisible(bar));
  MsoCTPDockPosition dock{};
  pane->get_DockPosition(&dock);
  // A new pane docks at the right by default.
  EXPECT_EQ(dock, msoCTPDockPositionRight);
}

TEST_P(TaskPaneFactoryTest, ACreationThatFailsLeavesNoPaneAndNoWindow) {
  ComPtr<_CustomTaskPane> pane = Create(L"No.SuchControl", L"X");
  EXPECT_FALSE(pane);
  EXPECT_EQ(last_hr_, REGDB_E_CLASSNOTREG);
  EXPECT_TRUE(factory_->Panes().empty());
  // No command bar titled X is left in the right dock, where a new pane would go by default.
  EXPECT_EQ(FindWindowExW(windows_->Dock(DockPosition::Right), nullptr, L"MsoCommandBar", L"X"), nullptr);
  // By name, as VBA calls it: the title is required.
  Outcome missing = Dispatch(factory_.Get()->AsDispatch(), u"CreateCTP", DISPATCH_METHOD, {Pos(TextValue(u"Tandelo.TrackBar"))});
  // Called by name with only the ProgID, the call is refused before any control is made, because
  // the title is required.
  EXPECT_EQ(missing.hr, DISP_E_PARAMNOTOPTIONAL);
}

TEST_P(TaskPaneFactoryTest, VisibleAndDockChangesFireTheirEventsOnceEach) {
  ComPtr<_CustomTaskPane> pane = Create(L"Tandelo.TrackBar", L"Events");
  ASSERT_TRUE(pane);
  CustomTaskPane* model = factory_->Panes().at(0).Get();
  // The sink counts each event by DISPID; Count(1) is checked against the visible column and
  // Count(2) against the dock column.
  host::EventSink sink(DIID__CustomTaskPaneEvents);
  const DWORD cookie = host::Connect(pane.Get(), DIID__CustomTaskPaneEvents, &sink);
  // A zero cookie means the connection was refused.
  ASSERT_NE(cookie, 0u);

  // The expected counts are running totals after each step, not per-step deltas: "show again"
  // keeps 1 because setting an unchanged value fires nothing, while "user closes" raises the
  // visible total from 1 to 2.
  struct Step {
    const char* what;
    std::function<HRESULT()> act;
    int visible_events;
    int dock_events;
  };
  const Step steps[] = {
      {"show", [&] { return pane->put_Visible(VARIANT_TRUE); }, 1, 0},
      {"show again", [&] { return pane->put_Visible(VARIANT_TRUE); }, 1, 0},
      {"dock left", [&] { return pane->put_DockPosition(msoCTPDockPositionLeft); }, 1, 1},
      {"dock left again", [&] { return pane->put_DockPosition(msoCTPDockPositionLeft); }, 1, 1},
      {"float", [&] { return pane->put_DockPosition(msoCTPDockPositionFloating); }, 1, 2},
      {"user docks at the bottom", [&] { model->UserDocks(msoCTPDockPositionBottom); return S_OK; }, 1, 3},
      {"user closes", [&] { model->UserCloses(); return S_OK; }, 2, 3},
      {"hide when hidden", [&] { return pane->put_Visible(VARIANT_FALSE); }, 2, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(step.act(), S_OK);
    EXPECT_EQ(sink.Count(1), step.visible_events);
    EXPECT_EQ(sink.Count(2), step.dock_events);
  }
  // After floating and the user docking it at the bottom, the bar has to be reparented into the
  // bottom dock.
  EXPECT_EQ(GetParent(model->Bar()), windows_->Dock(DockPosition::Bottom));
  host::Disconnect(pane.Get(), DIID__CustomTaskPaneEvents, cookie);
  // After disconnecting, the property still works but the total stays at 2, so no event reaches
  // the sink.
  EXPECT_EQ(pane->put_Visible(VARIANT_TRUE), S_OK);
  EXPECT_EQ(sink.Count(1), 2);
  // The style bit is tested directly because IsWindowVisible would also depend on every ancestor
  // being visible.
  EXPECT_NE(GetWindowLongPtrW(model->Bar(), GWL_STYLE) & WS_VISIBLE, 0);
}

TEST_P(TaskPaneFactoryTest, SizesFollowTheDockAndRestrictionsRefuseMoves) {
  ComPtr<_CustomTaskPane> pane = Create(L"Tandelo.TrackBar", L"Sizes");
  ASSERT_TRUE(pane);
  CustomTaskPane* model = factory_->Panes().at(0).Get();
  EXPECT_EQ(pane->put_Width(244), S_OK);
  int width = 0;
  pane->get_Width(&width);
  EXPECT_EQ(width, 244);
  RECT rect{};
  GetWindowRect(model->Bar(), &rect);
  // The width applies to the bar window itself, not just to the stored value.
  EXPECT_EQ(rect.right - rect.left, 244);
  // The control is resized with the pane.
  GetWindowRect(model->ControlWindow(), &rect);
  EXPECT_EQ(rect.right - rect.left, 244);
  // A negative width is refused as well.
  EXPECT_TRUE(FAILED(pane->put_Height(100)));  // docked at the right: the height is Excel's
  EXPECT_TRUE(FAILED(pane->put_Width(-1)));

  // Docked at the top the roles swap: the width now belongs to Excel and the height can be set.
  EXPECT_EQ(pane->put_DockPosition(msoCTPDockPositionTop), S_OK);
  EXPECT_TRUE(FAILED(pane->put_Width(300)));
  EXPECT_EQ(pane->put_Height(120), S_OK);

  struct Case {
    MsoCTPDockPositionRestrict restrict;
    MsoCTPDockPosition to;
    bool allowed;
  };
  // The cases run in order and the position carries forward from Top: Left is refused and it stays
  // Top; Top is allowed; Bottom is refused, Left is allowed; Right is refused, Floating is
  // allowed; finally Top is allowed with no restriction.
  const Case cases[] = {
      {msoCTPDockPositionRestrictNoChange, msoCTPDockPositionLeft, false},
      {msoCTPDockPositionRestrictNoChange, msoCTPDockPositionTop, true},  // where it is already
      {msoCTPDockPositionRestrictNoHorizontal, msoCTPDockPositionBottom, false},
      {msoCTPDockPositionRestrictNoHorizontal, msoCTPDockPositionLeft, true},
      {msoCTPDockPositionRestrictNoVertical, msoCTPDockPositionRight, false},
      {msoCTPDockPositionRestrictNoVertical, msoCTPDockPositionFloating, true},
      {msoCTPDockPositionRestrictNone, msoCTPDockPositionTop, true},
  };
  for (const Case& c : cases) {
    // Both enum values are folded into one number so a failing case can be told apart in the
    // output.
    SCOPED_TRACE(static_cast<int>(c.restrict) * 10 + static_cast<int>(c.to));
    ASSERT_EQ(pane->put_DockPositionRestrict(c.restrict), S_OK);
    MsoCTPDockPosition before{};
    pane->get_DockPosition(&before);
    EXPECT_EQ(SUCCEEDED(pane->put_DockPosition(c.to)), c.allowed);
    MsoCTPDockPosition after{};
    pane->get_DockPosition(&after);
    // A refused move has to leave the position exactly as it was read before the attempt.
    EXPECT_EQ(after, c.allowed ? c.to : before);
  }
  // Out-of-range enum values fail for both setters.
  EXPECT_TRUE(FAILED(pane->put_DockPosition(static_cast<MsoCTPDockPosition>(7))));
  EXPECT_TRUE(FAILED(pane->put_DockPositionRestrict(static_cast<MsoCTPDockPositionRestrict>(-1))));
}

TEST_P(TaskPaneFactoryTest, DeleteEndsThePaneAndEveryMemberThenFails) {
  ComPtr<_CustomTaskPane> pane = Create(L"Tandelo.TrackBar", L"Gone");
  ASSERT_TRUE(pane);
  // The bar handle is taken before Delete, because the model it comes from is removed with the
  // pane.
  HWND bar = factory_->Panes().at(0)->Bar();
  host::EventSink sink(DIID__CustomTaskPaneEvents);
  ASSERT_NE(host::Connect(pane.Get(), DIID__CustomTaskPaneEvents, &sink), 0u);
  EXPECT_EQ(pane->Delete(), S_OK);
  EXPECT_FALSE(IsWindow(bar));
  EXPECT_TRUE(factory_->Panes().empty());
  // A count of 1 means only the sink's own reference is left.
  EXPECT_EQ(sink.References(), 1u);  // the pane let go of the sink
  BSTR title = nullptr;
  EXPECT_TRUE(FAILED(pane->get_Title(&title)));
  // A failing getter leaves its out-parameter null and sets error information with the text
  // checked next.
  EXPECT_EQ(title, nullptr);
  EXPECT_EQ(host::LastErrorDescription(), u"The taskpane has been deleted or is otherwise no longer valid.");
  EXPECT_TRUE(FAILED(pane->put_Visible(VARIANT_TRUE)));
  // The pane object stays alive through the test's ComPtr, but every member, Delete included, now
  // fails.
  EXPECT_TRUE(FAILED(pane->Delete()));
  // By name as well.
  EXPECT_EQ(Dispatch(pane.Get(), u"Width", DISPATCH_PROPERTYGET).hr, DISP_E_EXCEPTION);
}

TEST_P(TaskPaneFactoryTest, TheFactoryGoingDeletesItsPanes) {
  ComPtr<_CustomTaskPane> first = Create(L"Tandelo.TrackBar", L"One");
  ComPtr<_CustomTaskPane> second = Create(L"Tandelo.TrackBar", L"Two");
  ASSERT_TRUE(first && second);
  // The second pane's bar is checked, so DeleteAll has to reach every pane, not just the first.
  HWND bar = factory_->Panes().at(1)->Bar();
  factory_->DeleteAll();
  EXPECT_FALSE(IsWindow(bar));
  VARIANT_BOOL visible = VARIANT_FALSE;
  // The test still holds a reference to the second pane, yet its members fail once the factory has
  // deleted it.
  EXPECT_TRUE(FAILED(second->get_Visible(&visible)));
}

// A shown pane takes its width from Excel's frame, at the side it is docked on, as tall as the
// room between the formula bar and the bottom; the workbook area gets the rest.
TEST_P(TaskPaneFactoryTest, AShownPaneTakesItsPlaceInExcelsFrame) {
  ComPtr<_CustomTaskPane> pane = Create(L"Tandelo.TrackBar", L"Frame");
  ASSERT_TRUE(pane);
  HWND bar = factory_->Panes().at(0)->Bar();
  // The desk is the workbook window's parent, the area that has to shrink when the pane is shown.
  HWND desk = GetParent(windows_->WorkbookWindow());
  EXPECT_EQ(pane->put_Width(244), S_OK);
  EXPECT_EQ(pane->put_Visible(VARIANT_TRUE), S_OK);
  RECT client{};
  GetClientRect(windows_->Main(), &client);
  struct Case {
    MsoCTPDockPosition dock;
    LONG bar_left;  // in the main window's client coordinates
    LONG desk_left;
  };
  // With a client width of 1000, docking right puts the bar at 756 and the desk at 0 with width
  // 756; docking left puts the bar at 0 and the desk at 244.
  const Case cases[] = {
      {msoCTPDockPositionRight, client.right - 244, 0},
      {msoCTPDockPositionLeft, 0, 244},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.dock));
    EXPECT_EQ(pane->put_DockPosition(c.dock), S_OK);
    RECT bar_rect{};
    GetWindowRect(bar, &bar_rect);
    // With a null source, MapWindowPoints converts screen coordinates to the main window's client
    // coordinates, with the RECT treated as two POINTs.
    MapWindowPoints(nullptr, windows_->Main(), reinterpret_cast<POINT*>(&bar_rect), 2);
    RECT desk_rect{};
    GetWindowRect(desk, &desk_rect);
    MapWindowPoints(nullptr, windows_->Main(), reinterpret_cast<POINT*>(&desk_rect), 2);
    EXPECT_EQ(bar_rect.left, c.bar_left);
    EXPECT_EQ(bar_rect.right - bar_rect.left, 244);
    // The bar spans the same vertical range as the desk, which lies between the formula bar and
    // the bottom.
    EXPECT_EQ(bar_rect.top, desk_rect.top);
    EXPECT_EQ(bar_rect.bottom, desk_rect.bottom);
    EXPECT_EQ(desk_rect.left, c.desk_left);
    EXPECT_EQ(desk_rect.right - desk_rect.left, client.right - 244);
    // The control fills the pane.
    RECT control{};
    GetWindowRect(factory_->Panes().at(0)->ControlWindow(), &control);
    EXPECT_EQ(control.right - control.left, 244);
    // The control fills the bar in both dimensions at every dock.
    EXPECT_EQ(control.bottom - control.top, bar_rect.bottom - bar_rect.top);
  }
  // Hidden, it leaves the room to the workbook.
  EXPECT_EQ(pane->put_Visible(VARIANT_FALSE), S_OK);
  RECT desk_rect{};
  GetWindowRect(desk, &desk_rect);
  // Once hidden, the desk takes back the full client width.
  EXPECT_EQ(desk_rect.right - desk_rect.left, client.right);
}

// Early-bound calls go through the same members as calls by name: they are logged, and a failure
// a test injects reaches the caller with its error information.
TEST_P(TaskPaneFactoryTest, EarlyBoundCallsAreLoggedAndFailAsInjected) {
  ComPtr<_CustomTaskPane> pane = Create(L"Tandelo.TrackBar", L"Logged");
  ASSERT_TRUE(pane);
  // The log is cleared so that back() is the put_Width call just made.
  ClearInvokeLog();
  EXPECT_EQ(pane->put_Width(244), S_OK);
  // An early-bound call is logged with its object, member and dispatch flags, the same record a
  // call by name leaves.
  ASSERT_FALSE(InvokeLog().empty());
  EXPECT_EQ(InvokeLog().back().object, u"CustomTaskPane");
  EXPECT_EQ(InvokeLog().back().member, u"Width");
  EXPECT_EQ(InvokeLog().back().flags, DISPATCH_PROPERTYPUT);

  InjectedFailure failure;
  failure.code = DISP_E_EXCEPTION;
  // The failure is marked DISP_E_EXCEPTION with an scode, and the early-bound caller receives the
  // scode, E_ACCESSDENIED, along with the description.
  failure.scode = E_ACCESSDENIED;
  failure.description = u"Injected";
  factory_->Panes().at(0)->FailMember(u"Width", failure);
  EXPECT_EQ(pane->put_Width(300), E_ACCESSDENIED);
  EXPECT_EQ(host::LastErrorDescription(), u"Injected");
  InjectedFailure refused;
  refused.code = E_OUTOFMEMORY;
  // A failure injected on the factory makes CreateCTP return its code, and no pane is added, so
  // the count stays at the one made earlier.
  factory_->FailMember(u"CreateCTP", refused);
  EXPECT_FALSE(Create(L"Tandelo.TrackBar", L"Refused"));
  EXPECT_EQ(last_hr_, E_OUTOFMEMORY);
  EXPECT_EQ(factory_->Panes().size(), 1u);
}

// Each test runs once per value, and that value reaches both doubles in SetUp.
INSTANTIATE_TEST_SUITE_P(Office, TaskPaneFactoryTest, ::testing::Values(12, 16));

}  // namespace
