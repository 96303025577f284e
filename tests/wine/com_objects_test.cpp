// The COM classes through their interfaces, as VBA's early binding and late binding call them:
// the class factories and the module count, Progress on every placement target and on a window
// the caller names, the timer control and RunTimer/StopTimer with VBA-convention callbacks, and
// the track bar with its events; failing members give error information with their text.
#include <windows.h>
#include <commctrl.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/double/excel_application.h"
#include "tests/double/excel_windows.h"
#include "tests/host/com_classes.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/screenshot_request.h"
#include "tests/host/test_objects.h"
#include "tests/host/unmanaged_windows.h"
#include "tests/host/vba_host.h"
#include "type_library.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using namespace tdl::office;

// Initializes COM as a single-threaded apartment once before any test and uninitializes it after
// the last one, so every object, timer and window message in these tests lives on the main test
// thread.
class ComEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};
// The pointer is kept only so the call runs during static initialization; gtest takes ownership of
// the environment object and deletes it.
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// The interfaces carry window handles as LONG, so these two helpers convert between LONG and HWND
// by way of LONG_PTR, which keeps the casts well formed on both 32- and 64-bit builds.
HWND AsWindow(LONG handle) { return reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle)); }
LONG AsLong(HWND window) { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(window)); }

// Returns a child's rectangle in its parent's client coordinates. MapWindowPoints with a count of
// 2 treats the RECT as its two corner POINTs. For example, a child at screen (110, 54) whose
// parent's client origin is at (20, 50) gives left 90 and top 4.
RECT RectIn(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // A null source window means the points start in screen coordinates.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}
// Returns the screen rectangle; callers use only its width and height, so its origin does not
// matter.
RECT Size(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// Windows of this thread, children included.
BOOL CALLBACK CountChild(HWND, LPARAM param) {
  // EnumChildWindows already visits every descendant, not only direct children, so this callback
  // just counts and never recurses itself.
  ++*reinterpret_cast<int*>(param);
  return TRUE;
}
BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
  ++*reinterpret_cast<int*>(param);
  // Adds every descendant of this top-level window to the same counter.
  EnumChildWindows(window, CountChild, param);
  return TRUE;
}
// Counts the top-level windows of this thread plus all their descendants. Tests compare the count
// before and after to catch windows an object left behind.
int ThreadWindowCount() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountTopLevel, reinterpret_cast<LPARAM>(&count));
  return count;
}

// --- Class factories and the module count ---

struct ClassRow {
  // Shown through SCOPED_TRACE, so a failure names the class.
  const char* name;
  const CLSID* clsid;
  // Chooses the expected result: S_OK with an object, or CLASS_E_CLASSNOTAVAILABLE with a null
  // pointer.
  bool available;
};
const ClassRow kClasses[] = {
    {"KavTaskPaneCOM", &CLSID_KavTaskPaneCOM, true},   {"Progress", &CLSID_Progress, true},
    {"TrackBar", &CLSID_TrackBar, true},                {"clsTimer", &CLSID_clsTimer, true},
    {"KavTaskPaneClient", &CLSID_KavTaskPaneClient, true}, {"KavTaskPane", &CLSID_KavTaskPane, true},
    {"KavTaskPanes", &CLSID_KavTaskPanes, true},
};

// Each iteration's factory and object are released at the end of that iteration, so once the loop
// ends nothing should hold the module.
TEST(ClassFactories, EveryClassHasOneAndTheClassesNotBuiltYetCreateNothing) {
  for (const ClassRow& row : kClasses) {
    SCOPED_TRACE(row.name);
    ComPtr<IClassFactory> factory;
    // ASSERT stops the test at the first class without a factory, so CreateInstance is never
    // called through a null pointer.
    ASSERT_EQ(GetClassObjectFromOcx(*row.clsid, IID_IClassFactory, factory.OutVoid()), S_OK);
    ComPtr<IUnknown> object;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, object.OutVoid()),
              row.available ? S_OK : CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(static_cast<bool>(object), row.available);
  }
  // With every factory and object released, the module count is zero and the library reports that
  // it may be unloaded.
  EXPECT_EQ(CanUnloadOcx(), S_OK);
}

TEST(ClassFactories, UnknownClassesInterfacesAndAggregationAreRefused) {
  // The out pointer is preset to a non-null value so the test can see that a refused call writes
  // nullptr, as COM requires.
  void* out = reinterpret_cast<void*>(1);
  // IID_IDispatch is used here only as a GUID that no class in the library is registered under.
  EXPECT_EQ(GetClassObjectFromOcx(IID_IDispatch, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(GetClassObjectFromOcx(CLSID_TrackBar, IID_IClassFactory, factory.OutVoid()), S_OK);
  out = reinterpret_cast<void*>(1);
  // TrackBar does not implement IPersistFile, so creation fails with E_NOINTERFACE and no object
  // is left behind.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPersistFile, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  TestObject outer;
  out = reinterpret_cast<void*>(1);
  // A non-null outer unknown asks for aggregation, which the factory refuses.
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  // After the ASSERT above the factory is non-null, so this expects S_FALSE: a live factory counts
  // toward the module the same way an object does.
  EXPECT_EQ(CanUnloadOcx(), factory ? S_FALSE : S_OK);  // the factory itself counts
}

// The module count is the sum of live objects and LockServer locks; CanUnloadOcx returns S_OK only
// when that sum is zero.
TEST(ClassFactories, TheModuleCountFollowsObjectsAndLocks) {
  EXPECT_EQ(CanUnloadOcx(), S_OK);
  {
    ComPtr<ITimer> timer = CreateFromOcx<ITimer>(CLSID_clsTimer);
    ASSERT_TRUE(timer);
    // One live timer is enough to keep the module loaded.
    EXPECT_EQ(CanUnloadOcx(), S_FALSE);
  }
  EXPECT_EQ(CanUnloadOcx(), S_OK);
  ComPtr<IClassFactory> factory;
  GetClassObjectFromOcx(CLSID_Progress, IID_IClassFactory, factory.OutVoid());
  factory->LockServer(TRUE);
  // The factory is released by hand so that only the server lock is left holding the module.
  IClassFactory* raw = factory.Detach();
  raw->Release();
  EXPECT_EQ(CanUnloadOcx(), S_FALSE);
  // A different factory reference is used to unlock. This shows that the lock belongs to the
  // module, not to the factory object that took it.
  GetClassObjectFromOcx(CLSID_Progress, IID_IClassFactory, factory.OutVoid());
  factory->LockServer(FALSE);
  factory.Reset();
  EXPECT_EQ(CanUnloadOcx(), S_OK);
}

// COM identity: a query for IUnknown through any interface of an object must return the same
// pointer. Here IUnknown is reached directly and also by way of the connection point container.
TEST(ComObjects, AnswerTheirInterfacesWithOneIdentity) {
  ComPtr<ITrackBar> bar = CreateFromOcx<ITrackBar>(CLSID_TrackBar);
  ASSERT_TRUE(bar);
  ComPtr<IUnknown> a = bar.Query<IUnknown>();
  ComPtr<IUnknown> b = bar.Query<IConnectionPointContainer>().Query<IUnknown>();
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_TRUE(bar.Query<IDispatch>());
  EXPECT_TRUE(bar.Query<ISupportErrorInfo>());
  ComPtr<IProvideClassInfo2> info = bar.Query<IProvideClassInfo2>();
  ASSERT_TRUE(info);
  EXPECT_TRUE(bar.Query<IProvideClassInfo>());
  GUID source{};
  // The default source interface is the one VBA's WithEvents binds to, so it must be the track
  // bar's events dispinterface.
  EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
  EXPECT_TRUE(IsEqualIID(source, DIID_ITrackBarEvents));
  ComPtr<ITypeInfo> class_info;
  ASSERT_EQ(info->GetClassInfo(class_info.Out()), S_OK);
  TYPEATTR* attributes = nullptr;
  // For a coclass, the guid in TYPEATTR is its CLSID; the attributes are borrowed and must be
  // handed back with ReleaseTypeAttr.
  class_info->GetTypeAttr(&attributes);
  EXPECT_TRUE(IsEqualCLSID(attributes->guid, CLSID_TrackBar));
  class_info->ReleaseTypeAttr(attributes);
  ComPtr<IProgress> progress = CreateFromOcx<IProgress>(CLSID_Progress);
  ASSERT_TRUE(progress);
  // Progress answers no IDispatch, unlike the track bar.
  EXPECT_FALSE(progress.Query<IDispatch>());
}

// --- Connection points ---

TEST(ConnectionPoints, HoldNoReferenceOnTheirContainerAndSurviveIt) {
  ComPtr<ITimer> timer = CreateFromOcx<ITimer>(CLSID_clsTimer);
  ComPtr<IConnectionPointContainer> container = timer.Query<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> point;
  // The container offers exactly one connection point, for DIID_ITimerEvents; any other IID gets
  // CONNECT_E_NOCONNECTION.
  EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, point.Out()), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(container->FindConnectionPoint(DIID_ITimerEvents, point.Out()), S_OK);
  ComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(container->EnumConnectionPoints(points.Out()), S_OK);
  IConnectionPoint* listed[2] = {};
  ULONG fetched = 0;
  // Asking for two points and getting S_FALSE with one fetched shows that the enumerator lists
  // exactly one point, the same object FindConnectionPoint returned.
  EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(listed[0], point.Get());
  // Next adds a reference to each pointer it returns, and the caller must release it.
  listed[0]->Release();
  points.Reset();

  EventSink sink(DIID_ITimerEvents);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  ComPtr<IEnumConnections> connections;
  ASSERT_EQ(point->EnumConnections(connections.Out()), S_OK);
  CONNECTDATA data{};
  ASSERT_EQ(connections->Next(1, &data, nullptr), S_OK);
  EXPECT_EQ(data.dwCookie, cookie);
  // The enumerator also adds a reference to the sink in CONNECTDATA, and that reference has to be
  // released too.
  data.pUnk->Release();
  connections.Reset();
  // A cookie that was never handed out is refused, and the real connection is left in place.
  EXPECT_EQ(point->Unadvise(cookie + 100), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point->Unadvise(cookie), S_OK);
  // After Unadvise the sink's count is back to its own single reference, so the point kept nothing
  // on it.
  EXPECT_EQ(sink.References(), 1u);

  // The container goes while the point is still held: the point holds nothing on it.
  container.Reset();
  timer.Reset();
  // The connection point is a separate COM object that still counts toward the module after its
  // container is gone.
  EXPECT_EQ(CanUnloadOcx(), S_FALSE);  // the point itself is still alive
  ComPtr<IConnectionPointContainer> gone;
  // Without its container, the point refuses both the back-pointer and new connections, rather
  // than touching a destroyed object.
  EXPECT_EQ(point->GetConnectionPointContainer(gone.Out()), E_UNEXPECTED);
  EXPECT_EQ(point->Advise(&sink, &cookie), E_UNEXPECTED);
  point.Reset();
  EXPECT_EQ(CanUnloadOcx(), S_OK);
}

// --- Progress ---

// Excel of one version with its windows, an Application whose Hwnd and Caption are those windows'.
struct Excel {
  // Members are built in declaration order, so the windows exist before the Application double is
  // pointed at the main window and given its caption.
  explicit Excel(int version) : windows(version), app(MakeShared<ExcelApplication>(version)) {
    app->SetHwnd(windows.Main());
    app->SetCaption(windows.Caption());
  }
  // Wraps the Application in a ScopedVariant, ready to pass as the VARIANT argument of put_App.
  ScopedVariant AppVariant() const { return ScopedVariant(ObjectVariant(app.Get())); }
  ExcelWindows windows;
  Shared<ExcelApplication> app;
};

// Creates a Progress and, only when an Excel double is given, hands it that Application. Without
// one the object has no Application, which the missing-target test relies on.
ComPtr<IProgress> NewProgress(const Excel* excel = nullptr) {
  ComPtr<IProgress> progress = CreateFromOcx<IProgress>(CLSID_Progress);
  if (progress && excel != nullptr) {
    // The ScopedVariant lives until the end of the block, so the variant is still valid while
    // put_App runs.
    ScopedVariant app = excel->AppVariant();
    progress->put_App(*app);
  }
  return progress;
}

// Calls one of IProgress's LONG getters through a member pointer and expects S_OK. The value is
// preset to -12345 so that a getter which succeeds without writing shows up as a wrong value.
LONG Get(IProgress* p, HRESULT (STDMETHODCALLTYPE IProgress::*getter)(LONG*)) {
  LONG value = -12345;
  EXPECT_EQ((p->*getter)(&value), S_OK);
  return value;
}

// Runs the status-bar test against Excel versions 11 and 12; the name generator turns them into
// the test names Office11 and Office12.
class ProgressOnExcel : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Versions, ProgressOnExcel, ::testing::Values(11, 12),
                         [](const auto& info) { return "Office" + std::to_string(info.param); });

TEST_P(ProgressOnExcel, OnTheStatusBarShowsTheDefaultCaptionAndDestroyPutsTheStatusBarBack) {
  Excel excel(GetParam());
  ComPtr<IProgress> progress = NewProgress(&excel);
  ASSERT_TRUE(progress);
  // Zero handle, position and size, plus a null caption, leave the target, the geometry and the
  // caption for Create to choose.
  progress->Create(::Xl_Status, 0, 0, 0, 0, 0, nullptr);
  HWND bar = AsWindow(Get(progress.Get(), &IProgress::get_Handle));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetParent(bar), excel.windows.StatusBar());
  const RECT parent = Size(excel.windows.StatusBar());
  const RECT place = RectIn(bar);
  // On the status bar the bar sits 90 px from the left and 4 px down, is 160 px wide and is 7 px
  // shorter than the status bar, so a 26 px status bar gives a 19 px bar.
  EXPECT_EQ(place.left, 90);
  EXPECT_EQ(place.top, 4);
  EXPECT_EQ(place.right - place.left, 160);
  EXPECT_EQ(place.bottom - place.top, parent.bottom - parent.top - 7);
  ASSERT_TRUE(excel.app->StatusBar().has_value());
  // With no caption given, the default caption is written to Application.StatusBar and read back
  // through get_Caption.
  EXPECT_EQ(*excel.app->StatusBar(), u"Xin hãy đợi...");
  BSTR caption = nullptr;
  progress->get_Caption(&caption);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(caption)), u"Xin hãy đợi...");
  SysFreeString(caption);
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Min), 0);
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Max), 100);
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Step), 10);

  // A caption of the caller's own goes to the status bar as well.
  BSTR mine = SysAllocString(L"Đang chạy");
  EXPECT_EQ(progress->put_Caption(mine), S_OK);
  SysFreeString(mine);
  EXPECT_EQ(*excel.app->StatusBar(), u"Đang chạy");

  EXPECT_EQ(progress->Destroy(), S_OK);
  EXPECT_FALSE(IsWindow(bar));
  // An empty optional means StatusBar was reset, so Excel shows its own text again.
  EXPECT_FALSE(excel.app->StatusBar().has_value()) << "Excel shows its own text again";
  // Members after Destroy act on nothing.
  EXPECT_EQ(progress->StepIt(), S_OK);
  EXPECT_EQ(progress->put_Position(5), S_OK);
  // Position reads 0 even though 5 was put: with no window, puts to it have no effect.
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Position), 0);
}

TEST(Progress, DestroyPutsBackACaptionThatWasShownBefore) {
  Excel excel(12);
  // Before any progress exists, StatusBar is set through late binding, as VBA would do, so that
  // Destroy has an earlier text to restore.
  ScopedVariant before(Text(u"Ready to go"));
  DISPID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(L"StatusBar");
  excel.app->GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
  DISPID put = DISPID_PROPERTYPUT;
  // A property put needs its single argument to be named DISPID_PROPERTYPUT; without that name,
  // Invoke would treat the call as something other than a put.
  DISPPARAMS params{before.Get(), &put, 1, 1};
  ASSERT_EQ(excel.app->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr), S_OK);
  ComPtr<IProgress> progress = NewProgress(&excel);
  BSTR caption = SysAllocString(L"Working");
  // A caption passed to Create replaces the status bar text.
  progress->Create(::Xl_Status, 0, 0, 0, 0, 0, caption);
  SysFreeString(caption);
  EXPECT_EQ(*excel.app->StatusBar(), u"Working");
  progress->Destroy();
  // Destroy restores the text that was showing before Create, not an empty status bar, and Caption
  // then reads that restored text.
  EXPECT_EQ(*excel.app->StatusBar(), u"Ready to go");
  progress->get_Caption(&caption);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(caption)), u"Ready to go");
  SysFreeString(caption);
}

// Each row gives a target, the window the bar must end up in, and whether the bar fills that
// window; the rows that don't fill have their own offsets below.
TEST(Progress, OnEveryPlacementTarget) {
  Excel excel(11);
  TaskbarWindows taskbar;
  struct Row {
    ::TCreateOn target;
    HWND parent;
    bool fills;
  };
  const Row rows[] = {
      {::XL_Formula, excel.windows.FormulaBar(), false},
      {::XL_Menubar_OnRight, excel.windows.CommandBar(u"Worksheet Menu Bar"), true},
      {::TrayBar_NotificationArea, taskbar.NotificationArea(), true},
      {::TrayBar_Clock, taskbar.Clock(), false},
      {::TrayBar_Icon, taskbar.NotificationIcons(), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    ComPtr<IProgress> progress = NewProgress(&excel);
    progress->Create(row.target, 0, 0, 0, 0, 0, nullptr);
    HWND bar = AsWindow(Get(progress.Get(), &IProgress::get_Handle));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetParent(bar), row.parent);
    const RECT parent = Size(row.parent);
    const RECT place = RectIn(bar);
    // A filling bar sits at (0, 0) and has exactly its parent's width and height.
    if (row.fills) {
      EXPECT_EQ(place.left, 0);
      EXPECT_EQ(place.top, 0);
      EXPECT_EQ(place.right - place.left, parent.right - parent.left);
      EXPECT_EQ(place.bottom - place.top, parent.bottom - parent.top);
    } else if (row.target == ::XL_Formula) {
      EXPECT_EQ(place.left, 2);
      EXPECT_EQ(place.top, 1);
      EXPECT_EQ(place.bottom - place.top, parent.bottom - parent.top - 1);
    } else {
      const RECT icons = Size(taskbar.NotificationIcons());
      EXPECT_EQ(place.top, 6);
      EXPECT_EQ(place.bottom - place.top, icons.bottom - icons.top);
    }
    // Each row's bar is destroyed before the next row so that bars never pile up in shared
    // parents.
    progress->Destroy();
  }
}

TEST(Progress, OnAWindowTheCallerNamesAtThePlaceGivenWhateverCreateOnSays) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP, 0, 0, 400, 100, nullptr, nullptr, nullptr, nullptr);
  ComPtr<IProgress> progress = NewProgress();
  // A non-zero parent handle takes precedence over the target: TrayBar_Clock is ignored, and the
  // bar goes exactly where the given coordinates put it.
  progress->Create(::TrayBar_Clock, AsLong(parent), 7, 8, 200, 16, nullptr);
  HWND bar = AsWindow(Get(progress.Get(), &IProgress::get_Handle));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetParent(bar), parent);
  const RECT place = RectIn(bar);
  EXPECT_EQ(place.left, 7);
  EXPECT_EQ(place.top, 8);
  EXPECT_EQ(place.right - place.left, 200);
  EXPECT_EQ(place.bottom - place.top, 16);

  // Create again adopts the object's own untitled bar.
  progress->Create(::TrayBar_Clock, AsLong(parent), 7, 8, 200, 16, nullptr);
  EXPECT_EQ(AsWindow(Get(progress.Get(), &IProgress::get_Handle)), bar);
  // A search for another progress-bar child after the first finds none.
  EXPECT_EQ(FindWindowExW(parent, bar, L"msctls_progress32", nullptr), nullptr) << "no second bar";

  // Releasing the object leaves the bar to its parent.
  progress.Reset();
  EXPECT_TRUE(IsWindow(bar));
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(bar));
}

TEST(Progress, RangesStepsAndColours) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP, 0, 0, 400, 100, nullptr, nullptr, nullptr, nullptr);
  ComPtr<IProgress> progress = NewProgress();
  progress->Create(::Xl_Status, AsLong(parent), 0, 0, 300, 20, nullptr);
  HWND bar = AsWindow(Get(progress.Get(), &IProgress::get_Handle));

  // A negative Max is accepted with S_OK but reads back as 0, not -5.
  EXPECT_EQ(progress->put_Max(-5), S_OK);
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Max), 0);
  EXPECT_EQ(progress->put_Max(200), S_OK);
  // StepBy advances the position by its amount on each put and is not kept: 0 + 7 + 7 = 14, and
  // StepBy reads back 0.
  EXPECT_EQ(progress->put_StepBy(7), S_OK);
  EXPECT_EQ(progress->put_StepBy(7), S_OK);
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Position), 14);
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_StepBy), 0);
  // Step is kept and given to the control; StepIt then adds it to the position, so 14 + 25 = 39.
  EXPECT_EQ(progress->put_Step(25), S_OK);
  EXPECT_EQ(progress->StepIt(), S_OK);
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Position), 39);
  EXPECT_EQ(SendMessageW(bar, PBM_GETSTEP, 0, 0), 25);

  OLE_COLOR colour = 0;
  // OLE_COLOR values are returned exactly as they were put.
  EXPECT_EQ(progress->put_Backcolor(0x00336699), S_OK);
  progress->get_Backcolor(&colour);
  EXPECT_EQ(colour, 0x00336699u);
  EXPECT_EQ(progress->put_Barcolor(0x00112233), S_OK);
  progress->get_Barcolor(&colour);
  EXPECT_EQ(colour, 0x00112233u);

  // A broken range rule fails with its text and changes nothing.
  EXPECT_EQ(progress->put_Max(3), S_OK);
  EXPECT_TRUE(FAILED(progress->put_Min(5)));
  EXPECT_EQ(LastErrorDescription(), u"TProgress property out of range");
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Min), 0);
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Max), 3);
  ComPtr<ISupportErrorInfo> support = progress.Query<ISupportErrorInfo>();
  ASSERT_TRUE(support);
  // ISupportErrorInfo confirms that IProgress sets error info, which is how a VBA caller gets the
  // description text.
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IProgress), S_OK);

  // Recorded-only members.
  VARIANT_BOOL smooth = 0;
  // Smooth and Orientation are only stored: their values read back, but the bar's window style is
  // left unchanged, as the PBS_VERTICAL check shows.
  progress->put_Smooth(VARIANT_TRUE);
  progress->get_Smooth(&smooth);
  EXPECT_EQ(smooth, VARIANT_TRUE);
  ::TBarOrientation orientation{};
  progress->put_Orientation(::pbVertical);
  progress->get_Orientation(&orientation);
  EXPECT_EQ(orientation, ::pbVertical);
  EXPECT_EQ(GetWindowLongW(bar, GWL_STYLE) & PBS_VERTICAL, 0);
  progress->Destroy();
  DestroyWindow(parent);
}

// With no Application and no parent handle, Xl_Status cannot be resolved: Create shows exactly one
// message box and leaves Handle at 0.
TEST(Progress, ATargetThatDoesNotExistIsReportedAndCreatesNothing) {
  MessageBoxObserver boxes;
  ComPtr<IProgress> progress = NewProgress();
  progress->Create(::Xl_Status, 0, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Handle), 0);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"Loi tao Handle");
  EXPECT_EQ(boxes.Seen()[0].text, u"Loi khong khoi tao duoc Handle theo \"CreateOn\"");
  // Members without a window do nothing and fail nothing.
  EXPECT_EQ(progress->StepIt(), S_OK);
  EXPECT_EQ(progress->Destroy(), S_OK);
  EXPECT_EQ(progress->put_Min(3), S_OK);
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Min), 3);
  // The range is still checked without a window: a Min of 300 exceeds the default Max of 100, so
  // the put fails and Min stays 3.
  EXPECT_TRUE(FAILED(progress->put_Min(300)));
  EXPECT_EQ(LastErrorDescription(), u"TProgress property out of range");
  EXPECT_EQ(Get(progress.Get(), &IProgress::get_Min), 3);
}

// --- Timer callbacks ---

int g_ticks = 0;
// Counts timer ticks in g_ticks; each test resets the counter before it starts a timer.
void __stdcall CountTick() { ++g_ticks; }
// Calls the library's exported StopTimer from inside the callback, so exactly one tick should ever
// be counted.
void __stdcall StopFromInside() {
  ++g_ticks;
  ExportAs<void(__stdcall*)()>("StopTimer")();
}
// On the second tick, starts the timer again with CountTick, replacing the running callback from
// inside it. Later ticks still add to g_ticks through CountTick.
void __stdcall RestartFromInside() {
  ++g_ticks;
  if (g_ticks == 2) ExportAs<LONG(__stdcall*)(LONG_PTR, LONG)>("RunTimer")(reinterpret_cast<LONG_PTR>(&CountTick), 10);
}
// Turns a procedure into the pointer-sized integer that RunTimer and GetTimerFunc take in place of
// a VBA AddressOf.
LONG_PTR Address(void(__stdcall* procedure)()) { return reinterpret_cast<LONG_PTR>(procedure); }

// Calls the exported RunTimer the way VBA declares it, with a pointer-sized procedure address and
// a Long interval, and returns its scalar result.
LONG RunTimer(void(__stdcall* procedure)(), LONG interval) {
  return static_cast<LONG>(VbaCall("RunTimer").LongPtr(Address(procedure)).Long(interval).Scalar());
}
// StopTimer takes no arguments and returns nothing, so it is called as a procedure.
void StopTimer() { VbaCall("StopTimer").Procedure(); }

TEST(RunTimer, CallsTheProcedureUntilStopTimer) {
  g_ticks = 0;
  // Counted first so that, after StopTimer, the test can show the timer's window was destroyed.
  const int windows = ThreadWindowCount();
  EXPECT_EQ(RunTimer(CountTick, 10), 2);
  PumpMessages(300);
  // At a 10 ms interval, 300 ms of pumping gives more than three ticks even with coarse timer
  // resolution.
  EXPECT_GT(g_ticks, 3);
  StopTimer();
  const int after = g_ticks;
  // After StopTimer, further pumping must not add any ticks.
  PumpMessages(100);
  EXPECT_EQ(g_ticks, after);
  EXPECT_EQ(ThreadWindowCount(), windows) << "the utility window is gone";
  StopTimer();  // twice is harmless
}

TEST(RunTimer, ACallbackThatStopsTheTimerOrStartsItAgainFromInsideWorks) {
  g_ticks = 0;
  EXPECT_EQ(RunTimer(StopFromInside, 10), 2);
  PumpMessages(150);
  // The callback stopped the timer during its own first call, so no second tick ever came.
  EXPECT_EQ(g_ticks, 1);

  g_ticks = 0;
  EXPECT_EQ(RunTimer(RestartFromInside, 10), 2);
  PumpMessages(200);
  EXPECT_GT(g_ticks, 3) << "the new callback runs on";
  StopTimer();
}

// Takes one argument but is called as a no-argument procedure; as __stdcall on x86 it removes four
// bytes from the stack that the caller never pushed.
void __stdcall TickWithAnArgument(LONG) { ++g_ticks; }

TEST(RunTimer, AProcedureThatTakesArgumentsIsReportedOnceAndNotCalledAgain) {
  g_ticks = 0;
  MessageBoxObserver boxes;
  // Calls through VbaCall directly, because the RunTimer helper accepts only procedures without
  // arguments.
  EXPECT_EQ(VbaCall("RunTimer").LongPtr(reinterpret_cast<LONG_PTR>(&TickWithAnArgument)).Long(10).Scalar(), 2u);
  PumpMessages(300);
#if defined(_WIN64)
  // x64 has one calling convention, in which the caller removes the arguments: a procedure that
  // takes one leaves the stack as it found it, and is simply called on every tick.
  EXPECT_GT(g_ticks, 3);
  EXPECT_TRUE(boxes.Seen().empty());
#else
  EXPECT_EQ(g_ticks, 1) << "the stack was put right after the first call and the slot emptied";
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"Loi Timer");
#endif
  StopTimer();
}

TEST(RunTimer, ANullProcedureTicksWithoutCallingAnything) {
  // A zero address stands for a null procedure: the timer runs and ticks, but calls nothing.
  EXPECT_EQ(VbaCall("RunTimer").Long(0).Long(10).Scalar(), 2u);
  PumpMessages(60);
  StopTimer();
}

// --- Timer control ---

ComPtr<ITimer> NewTimer() { return CreateFromOcx<ITimer>(CLSID_clsTimer); }

// A new timer control starts with Interval 1000, Enabled True and Visible False.
TEST(TimerControl, CallsTheProcedureOfGetTimerFuncWithoutASink) {
  g_ticks = 0;
  ComPtr<ITimer> timer = NewTimer();
  ASSERT_TRUE(timer);
  LONG interval = 0;
  timer->get_Interval(&interval);
  EXPECT_EQ(interval, 1000);
  VARIANT_BOOL flag = 0;
  timer->get_Enabled(&flag);
  EXPECT_EQ(flag, VARIANT_TRUE);
  timer->get_Visible(&flag);
  EXPECT_EQ(flag, VARIANT_FALSE);
  // GetTimerFunc stores the procedure and sets the interval. With no sink connected, the procedure
  // itself is called on each tick.
  EXPECT_EQ(timer->GetTimerFunc(Address(CountTick), 10), S_OK);
  timer->get_Interval(&interval);
  EXPECT_EQ(interval, 10);
  PumpMessages(200);
  EXPECT_GT(g_ticks, 3);

  // Interval 0 keeps the interval; Enabled False stops the ticks, True starts them again.
  EXPECT_EQ(timer->GetTimerFunc(Address(CountTick), 0), S_OK);
  timer->get_Interval(&interval);
  EXPECT_EQ(interval, 10);
  // Disabling stops the ticks; enabling again resumes them with the same procedure.
  timer->put_Enabled(VARIANT_FALSE);
  g_ticks = 0;
  PumpMessages(100);
  EXPECT_EQ(g_ticks, 0);
  timer->put_Enabled(VARIANT_TRUE);
  PumpMessages(100);
  EXPECT_GT(g_ticks, 0);

  // A negative interval is refused with its text.
  EXPECT_TRUE(FAILED(timer->put_Interval(-1)));
  EXPECT_EQ(LastErrorDescription(), u"Interval must not be negative");
  timer->get_Interval(&interval);
  EXPECT_EQ(interval, 10);
}

// While a sink is connected, each tick is raised to the sink as event 201, and the stored
// procedure is not called: g_ticks stays 0.
TEST(TimerControl, RaisesOnTimerToItsSinkAndThenCallsNoProcedure) {
  g_ticks = 0;
  ComPtr<ITimer> timer = NewTimer();
  EventSink sink(DIID_ITimerEvents);
  const DWORD cookie = Connect(timer.Get(), DIID_ITimerEvents, &sink);
  ASSERT_NE(cookie, 0u);
  timer->GetTimerFunc(Address(CountTick), 10);
  PumpMessages(200);
  EXPECT_GT(sink.Count(201), 3);
  EXPECT_EQ(g_ticks, 0);
  // After Disconnect the sink holds only its own reference again.
  Disconnect(timer.Get(), DIID_ITimerEvents, cookie);
  EXPECT_EQ(sink.References(), 1u);
}

TEST(TimerControl, ASinkThatReleasesTheControlFromInsideTheEventIsSafe) {
  ComPtr<ITimer> timer = NewTimer();
  EventSink sink(DIID_ITimerEvents);
  Connect(timer.Get(), DIID_ITimerEvents, &sink);
  // A static pointer lets the lambda, which has no captures, reach the test's ComPtr.
  static ComPtr<ITimer>* held;
  held = &timer;
  // The handler releases the last reference to the timer while the timer is raising this very
  // event.
  sink.on_event = [](EventSink&, DISPID, DISPPARAMS*) { held->Reset(); };
  timer->put_Interval(10);
  PumpMessages(100);
  // Only one event arrives, because the control was destroyed during the first one.
  EXPECT_EQ(sink.Count(201), 1);
  EXPECT_FALSE(timer);
  // The control destroyed from inside its own event still leaves nothing holding the module.
  EXPECT_EQ(CanUnloadOcx(), S_OK);
  EXPECT_EQ(sink.References(), 1u);
}

TEST(TimerControl, DestroyingAControlSilencesRunTimer) {
  g_ticks = 0;
  EXPECT_EQ(RunTimer(CountTick, 10), 2);
  // A temporary timer control is created and released at once; this stops the ticks of the
  // RunTimer timer started just before it.
  NewTimer().Reset();
  PumpMessages(100);
  EXPECT_EQ(g_ticks, 0);
  StopTimer();
}

// --- Track bar ---

ComPtr<ITrackBar> NewTrackBar() { return CreateFromOcx<ITrackBar>(CLSID_TrackBar); }

// Same as the IProgress overload: it expects S_OK and presets -12345 so that an unwritten value
// shows.
LONG Get(ITrackBar* t, HRESULT (STDMETHODCALLTYPE ITrackBar::*getter)(LONG*)) {
  LONG value = -12345;
  EXPECT_EQ((t->*getter)(&value), S_OK);
  return value;
}

// The track bar window inside the control's frame.
HWND TrackBarWindow(ITrackBar* t) {
  // The path runs from the parent the control reports, to the frame window of class
  // TandeloTrackBarFrame, to the track bar control inside that frame.
  HWND parent = AsWindow(Get(t, &ITrackBar::get_hWndParent));
  HWND frame = FindWindowExW(parent, nullptr, L"TandeloTrackBarFrame", nullptr);
  return FindWindowExW(frame, nullptr, TRACKBAR_CLASSW, nullptr);
}

TEST(TrackBar, StartsWithItsInitialSettings) {
  ComPtr<ITrackBar> t = NewTrackBar();
  ASSERT_TRUE(t);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Min), 0);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Max), 10);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Position), 0);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_LineSize), 1);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_PageSize), 2);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Frequency), 1);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_SelStart), 0);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_SelEnd), 0);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_ThumbLength), 20);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Width), 150);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Height), 45);
  // Until Create or put_hWndParent gives it a parent, the control reports a parent of 0.
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_hWndParent), 0);
  ::TxTickMark marks{};
  t->get_TickMarks(&marks);
  EXPECT_EQ(marks, ::tmBottomRight);
  ::TxTickStyle style{};
  t->get_TickStyle(&style);
  EXPECT_EQ(style, ::tsAuto);
  ::TxTrackBarOrientation orientation{};
  t->get_Orientation(&orientation);
  EXPECT_EQ(orientation, ::trHorizontal);
  VARIANT_BOOL flag = 0;
  t->get_SliderVisible(&flag);
  EXPECT_EQ(flag, VARIANT_TRUE);
  t->get_Enabled(&flag);
  EXPECT_EQ(flag, VARIANT_TRUE);
}

TEST(TrackBar, CreateMovesItIntoThePlacementTarget) {
  Excel excel(12);
  ComPtr<ITrackBar> t = NewTrackBar();
  // The Application comes from the stored one or, here, is found through the status bar finder's
  // fallback: the first Excel window of the desktop.
  EXPECT_EQ(t->Create(::Xl_Status, 100, 2, 150, 20), S_OK);
  EXPECT_EQ(AsWindow(Get(t.Get(), &ITrackBar::get_hWndParent)), excel.windows.StatusBar());
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Left), 100);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Top), 2);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Width), 150);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Height), 20);
  // ThumbLength changes from its initial 20 to 16 once the control is sized to a height of 20.
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_ThumbLength), 16);
  HWND bar = TrackBarWindow(t.Get());
  ASSERT_NE(bar, nullptr);
  const LONG style = GetWindowLongW(bar, GWL_STYLE);
  // The track bar window keeps TBS_ENABLESELRANGE off and TBS_TOOLTIPS on.
  EXPECT_EQ(style & TBS_ENABLESELRANGE, 0) << "the selection range is never drawn";
  EXPECT_NE(style & TBS_TOOLTIPS, 0);

  // hWndParent put moves it again; a window that is none leaves it without a parent.
  HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(t->put_hWndParent(AsLong(other)), S_OK);
  EXPECT_EQ(AsWindow(Get(t.Get(), &ITrackBar::get_hWndParent)), other);
  // 0x7654321 is passed as a handle that names no window, so the control is left with no parent.
  EXPECT_EQ(t->put_hWndParent(0x7654321), S_OK);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_hWndParent), 0);
  DestroyWindow(other);
}

TEST(TrackBar, ATargetThatCannotBeFoundLeavesItWithoutAParent) {
  ComPtr<ITrackBar> t = NewTrackBar();
  // No Excel double is built in this test, so the menu-bar target cannot be found; Create still
  // returns S_OK and leaves the parent at 0.
  EXPECT_EQ(t->Create(::XL_Menubar_OnRight, 0, 0, 100, 20), S_OK);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_hWndParent), 0);
}

TEST(TrackBar, AParentThatGoesTakesTheWindowAndTheControlStaysSafe) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr, nullptr, nullptr);
  ComPtr<ITrackBar> t = NewTrackBar();
  EventSink sink(DIID_ITrackBarEvents);
  Connect(t.Get(), DIID_ITrackBarEvents, &sink);
  t->put_hWndParent(AsLong(parent));
  // Destroying the parent also destroys the control's child windows. Every member call below must
  // still return S_OK instead of using the dead handles.
  DestroyWindow(parent);
  LONG value = 0;
  EXPECT_EQ(t->put_Position(3), S_OK);
  EXPECT_EQ(t->get_Max(&value), S_OK);
  EXPECT_EQ(t->put_Width(80), S_OK);
  EXPECT_EQ(t->put_hWndParent(0), S_OK);
  EXPECT_EQ(t->Create(::Xl_Status, 1, 1, 10, 10), S_OK);
  t.Reset();
  // Releasing the control releases its connection to the sink, and the module count drops to zero.
  EXPECT_EQ(sink.References(), 1u);
  EXPECT_EQ(CanUnloadOcx(), S_OK);
}

TEST(TrackBar, CreateWithoutASizeKeepsTheCurrentOne) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr, nullptr, nullptr);
  ComPtr<ITrackBar> t = NewTrackBar();
  // A window handle cast to TCreateOn names the parent directly. A width and height of 0 keep the
  // default 150 by 45.
  EXPECT_EQ(t->Create(static_cast<::TCreateOn>(AsLong(parent)), 5, 6, 0, 0), S_OK);
  EXPECT_EQ(AsWindow(Get(t.Get(), &ITrackBar::get_hWndParent)), parent);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Left), 5);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Top), 6);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Width), 150);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Height), 45);
  DestroyWindow(parent);
}

TEST(TrackBar, FiresOnChangeAndOnKeyPressWhoseKeyTheSinkMayChange) {
  ComPtr<ITrackBar> t = NewTrackBar();
  EventSink sink(DIID_ITrackBarEvents);
  ASSERT_NE(Connect(t.Get(), DIID_ITrackBarEvents, &sink), 0u);
  // A position put raises event 201 exactly once.
  EXPECT_EQ(t->put_Position(4), S_OK);
  EXPECT_EQ(sink.Count(201), 1);
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr, nullptr, nullptr);
  t->put_hWndParent(AsLong(parent));
  HWND bar = TrackBarWindow(t.Get());
  ASSERT_NE(bar, nullptr);
  // A right-arrow key moves the position from 4 to 5. The control may send more than one change
  // notification, so the check is only for at least one more event 201.
  SendMessageW(bar, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Get(t.Get(), &ITrackBar::get_Position), 5);
  EXPECT_GE(sink.Count(201), 2);

  static SHORT seen;
  // For event 202, the handler expects a single VT_I2 argument passed by reference; it records the
  // key and writes 'z' back through that reference.
  sink.on_event = [](EventSink&, DISPID id, DISPPARAMS* params) {
    if (id != 202) return;
    ASSERT_EQ(params->cArgs, 1u);
    ASSERT_EQ(V_VT(&params->rgvarg[0]), VT_I2 | VT_BYREF);
    seen = *V_I2REF(&params->rgvarg[0]);
    *V_I2REF(&params->rgvarg[0]) = 'z';
  };
  // A WM_CHAR of 'a' raises event 202 once, and the sink sees 'a'.
  SendMessageW(bar, WM_CHAR, 'a', 0);
  EXPECT_EQ(sink.Count(202), 1);
  EXPECT_EQ(seen, 'a');
  DestroyWindow(parent);
}

TEST(TrackBar, BadPropertyValuesFailWithTheirTextThroughVtableAndDispatch) {
  ComPtr<ITrackBar> t = NewTrackBar();
  // 7 is not a value of the TxTickMark enumeration, so the put fails and sets the error text.
  EXPECT_TRUE(FAILED(t->put_TickMarks(static_cast<::TxTickMark>(7))));
  EXPECT_EQ(LastErrorDescription(), u"Invalid property value");
  EXPECT_TRUE(FAILED(t->put_ThumbLength(-3)));

  ComPtr<IDispatch> dispatch = t.Query<IDispatch>();
  LPOLESTR name = const_cast<LPOLESTR>(L"TickStyle");
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  // TickStyle has DISPID 218 in the type library.
  EXPECT_EQ(id, 218);
  ScopedVariant bad(Int(9));
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{bad.Get(), &put, 1, 1};
  EXCEPINFO exception{};
  // Through IDispatch, the same kind of refusal comes back as DISP_E_EXCEPTION, with the text in
  // the EXCEPINFO description.
  EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &exception, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(exception.bstrDescription)), u"Invalid property value");
  // The EXCEPINFO strings belong to the caller, so all three are freed.
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrHelpFile);

  // A good value by name, read back by name.
  ScopedVariant good(Int(7));
  // The same DISPPARAMS is reused, keeping its DISPID_PROPERTYPUT name and now carrying the value
  // 7.
  params.rgvarg = good.Get();
  LPOLESTR max_name = const_cast<LPOLESTR>(L"Max");
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &max_name, 1, 0, &id), S_OK);
  EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr), S_OK);
  ScopedVariant result;
  DISPPARAMS none{};
  // A property get takes no arguments; Max comes back as a VT_I4 in the result variant.
  EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, result.Get(), nullptr, nullptr), S_OK);
  EXPECT_EQ(V_I4(result.Get()), 7);
}

TEST(TrackBar, OnTheStatusBarBesideAProgressBarForTheDocumentation) {
  Excel excel(11);
  // The double's windows are stacked at their parent's corner; lay the status bar out as Excel does.
  SetWindowPos(excel.windows.Main(), HWND_TOP, 20, 20, 640, 200, SWP_SHOWWINDOW);
  RECT client{};
  GetClientRect(excel.windows.Main(), &client);
  SetWindowPos(excel.windows.StatusBar(), HWND_TOP, 0, client.bottom - 26, client.right, 26, SWP_SHOWWINDOW);
  ComPtr<IProgress> progress = NewProgress(&excel);
  progress->Create(::Xl_Status, 0, 0, 0, 0, 0, nullptr);
  progress->put_Position(60);
  ComPtr<ITrackBar> t = NewTrackBar();
  ScopedVariant app = excel.AppVariant();
  t->put_Max(20);
  t->put_Position(12);
  t->put_Frequency(2);
  // The progress bar spans 90 to 250 px on the status bar, so a track bar starting at 270 px sits
  // beside it with a 20 px gap.
  ASSERT_EQ(t->Create(::Xl_Status, 270, 1, 200, 20), S_OK);
  EXPECT_EQ(AsWindow(Get(t.Get(), &ITrackBar::get_hWndParent)), excel.windows.StatusBar());
  // Pumping lets both controls paint before the screenshot of the status bar's screen rectangle is
  // requested.
  PumpMessages(200);
  RECT status{};
  GetWindowRect(excel.windows.StatusBar(), &status);
  EXPECT_TRUE(RequestScreenshot("trackbar-statusbar", status)) << "no screenshot came";
  progress->Destroy();
}

// --- Nothing outlives its owner ---

TEST(Lifetimes, ObjectsLeaveNoWindowTimerOrReferenceBehind) {
  // Thread windows, GDI objects and USER objects are counted first, so the loop's objects can be
  // shown to leave none of these behind.
  const int windows = ThreadWindowCount();
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  // Each of the 20 iterations creates a track bar with a back colour and a ticking timer with a
  // sink, then releases them all at the end of the iteration.
  for (int i = 0; i < 20; ++i) {
    ComPtr<ITrackBar> t = NewTrackBar();
    t->put_Backcolor(0x00FF00);
    ComPtr<ITimer> timer = NewTimer();
    timer->put_Interval(5);
    EventSink sink(DIID_ITimerEvents);
    Connect(timer.Get(), DIID_ITimerEvents, &sink);
    // Pumping briefly lets the 5 ms timer tick into its sink before the objects are released.
    PumpMessages(5);
  }
  // Pending messages are processed so that any deferred destruction is finished before the counts
  // are compared.
  PumpMessages(50);
  EXPECT_EQ(ThreadWindowCount(), windows);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user);
  // Once every object is gone, the module count is back at zero.
  EXPECT_EQ(CanUnloadOcx(), S_OK);
}

}  // namespace
