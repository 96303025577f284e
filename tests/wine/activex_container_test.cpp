// The track bar and timer as ActiveX controls: sited in ATL's AtlAxWin (Wine's atl.dll), drawn,
// firing events to a sink, and their properties saved and loaded through a stream, a property bag
// and a storage.
#include <windows.h>
#include <commctrl.h>
#include <ocidl.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/host/com_classes.h"
#include "tests/host/unmanaged_windows.h"
#include "tests/host/vba_host.h"
#include "type_library.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// Puts the test program's thread into a single-threaded COM apartment, the mode the windowed
// controls and ATL hosting below use.
class ComEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};
// Registering at namespace scope makes gtest run SetUp before the first test; gtest takes
// ownership of the environment, and the variable exists only so the call runs.
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// Calls a getter through a member pointer and ignores its HRESULT; -12345 stays if the getter
// writes nothing, so a failing getter shows up as a wrong value.
LONG Read(ITrackBar* t, HRESULT (STDMETHODCALLTYPE ITrackBar::*getter)(LONG*)) {
  LONG value = -12345;
  (t->*getter)(&value);
  return value;
}

// Settings that differ from the initial ones, and a check that they are all there.
void Customise(ITrackBar* t) {
  // Max is set before Min and Position after both, so each value already fits the range set so far
  // and the result does not depend on out-of-range handling.
  t->put_Max(50);
  t->put_Min(5);
  t->put_Position(33);
  t->put_LineSize(3);
  t->put_PageSize(9);
  t->put_Frequency(5);
  t->put_ThumbLength(14);
  t->put_TickMarks(::tmBoth);
  t->put_TickStyle(::tsManual);
  t->put_Orientation(::trVertical);
  t->put_SliderVisible(VARIANT_FALSE);
  t->put_Enabled(VARIANT_FALSE);
  // The high byte is zero, so this OLE_COLOR is an RGB value rather than a system colour index.
  t->put_Backcolor(0x00123456);
}
void ExpectCustomised(ITrackBar* t) {
  EXPECT_EQ(Read(t, &ITrackBar::get_Max), 50);
  EXPECT_EQ(Read(t, &ITrackBar::get_Min), 5);
  EXPECT_EQ(Read(t, &ITrackBar::get_Position), 33);
  EXPECT_EQ(Read(t, &ITrackBar::get_LineSize), 3);
  EXPECT_EQ(Read(t, &ITrackBar::get_PageSize), 9);
  EXPECT_EQ(Read(t, &ITrackBar::get_Frequency), 5);
  EXPECT_EQ(Read(t, &ITrackBar::get_ThumbLength), 14);
  ::TxTickMark marks{};
  t->get_TickMarks(&marks);
  EXPECT_EQ(marks, ::tmBoth);
  ::TxTickStyle style{};
  t->get_TickStyle(&style);
  EXPECT_EQ(style, ::tsManual);
  ::TxTrackBarOrientation orientation{};
  t->get_Orientation(&orientation);
  EXPECT_EQ(orientation, ::trVertical);
  // -1 is VARIANT_TRUE, so a getter that leaves the value untouched fails the comparison with
  // VARIANT_FALSE.
  VARIANT_BOOL flag = -1;
  t->get_SliderVisible(&flag);
  EXPECT_EQ(flag, VARIANT_FALSE);
  t->get_Enabled(&flag);
  EXPECT_EQ(flag, VARIANT_FALSE);
  OLE_COLOR colour = 0;
  t->get_Backcolor(&colour);
  EXPECT_EQ(colour, 0x00123456u);
}

// Saves a customised track bar to an in-memory stream and loads it into a second instance, which
// must then show every custom setting.
TEST(Persistence, ThroughAStream) {
  ComPtr<ITrackBar> saved = CreateFromOcx<ITrackBar>(CLSID_TrackBar);
  Customise(saved.Get());
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), S_OK);
  ComPtr<IPersistStreamInit> persist = saved.Query<IPersistStreamInit>();
  ASSERT_TRUE(persist);
  CLSID id{};
  persist->GetClassID(&id);
  EXPECT_TRUE(IsEqualCLSID(id, CLSID_TrackBar));
  // TRUE asks the control to clear its dirty flag once the save succeeds.
  ASSERT_EQ(persist->Save(stream.Get(), TRUE), S_OK);

  ComPtr<ITrackBar> loaded = CreateFromOcx<ITrackBar>(CLSID_TrackBar);
  ComPtr<IPersistStreamInit> loading = loaded.Query<IPersistStreamInit>();
  ASSERT_EQ(loading->InitNew(), S_OK);
  LARGE_INTEGER start{};
  // Save leaves the stream position after the written data, so Load must start again from the
  // beginning.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(loading->Load(stream.Get()), S_OK);
  ExpectCustomised(loaded.Get());

  // A stream that holds something else is refused and changes nothing.
  ComPtr<IStream> other;
  CreateStreamOnHGlobal(nullptr, TRUE, other.Out());
  // sizeof includes the terminating NUL, so all 16 bytes are written.
  const char junk[] = "not a track bar";
  other->Write(junk, sizeof junk, nullptr);
  other->Seek(start, STREAM_SEEK_SET, nullptr);
  ComPtr<ITrackBar> fresh = CreateFromOcx<ITrackBar>(CLSID_TrackBar);
  EXPECT_TRUE(FAILED(fresh.Query<IPersistStreamInit>()->Load(other.Get())));
  // Max still reads 10 after the refused load, which this test takes as the track bar's initial
  // maximum.
  EXPECT_EQ(Read(fresh.Get(), &ITrackBar::get_Max), 10);
}

// A property bag as a container keeps one: names and values.
class PropertyBag : public IPropertyBag {
 public:
  // Every property is kept as a LONG under its name.
  std::map<std::wstring, LONG> values;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyBag) ? this : nullptr;
    return *out != nullptr ? S_OK : E_NOINTERFACE;
  }
  // Fixed counts: the bag lives on the test's stack and is never freed through Release.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // An unknown name gives E_INVALIDARG; otherwise the caller's variant is cleared and refilled as
  // VT_I4, so each property reads back as a 4-byte integer whatever type it was saved as.
  HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
    auto it = values.find(name);
    if (it == values.end()) return E_INVALIDARG;
    VariantClear(value);
    V_VT(value) = VT_I4;
    V_I4(value) = it->second;
    return S_OK;
  }
  // Any saved variant is coerced to VT_I4, e.g. VARIANT_FALSE becomes 0; a value that cannot be
  // coerced makes the save fail with E_FAIL.
  HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override {
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, value, 0, VT_I4))) return E_FAIL;
    values[name] = V_I4(&number);
    return S_OK;
  }
};

TEST(Persistence, ThroughAPropertyBagByPropertyName) {
  ComPtr<ITrackBar> saved = CreateFromOcx<ITrackBar>(CLSID_TrackBar);
  Customise(saved.Get());
  PropertyBag bag;
  // The arguments ask the control to clear its dirty flag and to write all properties.
  ASSERT_EQ(saved.Query<IPersistPropertyBag>()->Save(&bag, TRUE, TRUE), S_OK);
  EXPECT_EQ(bag.values[L"Max"], 50);
  EXPECT_EQ(bag.values[L"TickMarks"], ::tmBoth);
  ComPtr<ITrackBar> loaded = CreateFromOcx<ITrackBar>(CLSID_TrackBar);
  ASSERT_EQ(loaded.Query<IPersistPropertyBag>()->Load(&bag, nullptr), S_OK);
  ExpectCustomised(loaded.Get());

  // A bad value in the bag fails the load with the property's own error.
  bag.values[L"TickStyle"] = 9;
  ComPtr<ITrackBar> bad = CreateFromOcx<ITrackBar>(CLSID_TrackBar);
  EXPECT_TRUE(FAILED(bad.Query<IPersistPropertyBag>()->Load(&bag, nullptr)));
  EXPECT_EQ(LastErrorDescription(), u"Invalid property value");
}

TEST(Persistence, TimerThroughAStorage) {
  ComPtr<ITimer> saved = CreateFromOcx<ITimer>(CLSID_clsTimer);
  saved->put_Interval(250);
  saved->put_Enabled(VARIANT_FALSE);
  ComPtr<ILockBytes> bytes;
  // The storage is a compound file kept in memory; a root storage opened read-write needs
  // exclusive sharing.
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()), S_OK);
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                         storage.Out()),
            S_OK);
  ASSERT_EQ(saved.Query<IPersistStorage>()->Save(storage.Get(), TRUE), S_OK);
  ComPtr<ITimer> loaded = CreateFromOcx<ITimer>(CLSID_clsTimer);
  // The same storage object is handed straight to Load, so nothing is closed or reopened in
  // between.
  ASSERT_EQ(loaded.Query<IPersistStorage>()->Load(storage.Get()), S_OK);
  LONG interval = 0;
  loaded->get_Interval(&interval);
  EXPECT_EQ(interval, 250);
  VARIANT_BOOL enabled = -1;
  loaded->get_Enabled(&enabled);
  EXPECT_EQ(enabled, VARIANT_FALSE);
}

// --- Sited in ATL's control host ---

class AtlHost : public ::testing::Test {
 protected:
  // Registers the server so AtlAxWin can create the controls by ProgID, then loads atl.dll,
  // registers its host window class, and makes a visible top-level form to hold the hosts.
  void SetUp() override {
    ASSERT_EQ(ExportAs<HRESULT(__stdcall*)()>("DllRegisterServer")(), S_OK);
    atl_ = LoadLibraryW(L"atl.dll");
    ASSERT_NE(atl_, nullptr);
    auto init = reinterpret_cast<BOOL(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(atl_, "AtlAxWinInit")));
    ASSERT_NE(init, nullptr);
    static const bool initialised = init();  // once: the window class stays registered
    ASSERT_TRUE(initialised);
    // Used by Site to get the control's IUnknown from an AtlAxWin window.
    get_control_ = reinterpret_cast<HRESULT(WINAPI*)(HWND, IUnknown**)>(
        reinterpret_cast<void*>(GetProcAddress(atl_, "AtlAxGetControl")));
    ASSERT_NE(get_control_, nullptr);
    form_ = CreateWindowExW(0, L"STATIC", L"form", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 420, 200, nullptr,
                            nullptr, nullptr, nullptr);
    ShowWindow(form_, SW_SHOW);
  }
  // Destroying the form also destroys any hosts still inside it; messages are pumped before the
  // server is unregistered.
  void TearDown() override {
    DestroyWindow(form_);
    PumpMessages(20);
    ExportAs<HRESULT(__stdcall*)()>("DllUnregisterServer")();
  }
  // An AtlAxWin window hosting the control named by `prog_id`, and the control's IUnknown.
  HWND Site(const wchar_t* prog_id, ComPtr<IUnknown>& control, int width = 300, int height = 45) {
    // The AtlAxWin window text is the ProgID it creates; if creation fails `control` stays empty
    // and null is returned, and the pump lets activation finish.
    HWND host = CreateWindowExW(0, L"AtlAxWin", prog_id, WS_CHILD | WS_VISIBLE, 10, 10, width, height, form_, nullptr,
                                nullptr, nullptr);
    if (host != nullptr) get_control_(host, control.Out());
    PumpMessages(20);
    return host;
  }
  HMODULE atl_ = nullptr;
  HRESULT(WINAPI* get_control_)(HWND, IUnknown**) = nullptr;
  HWND form_ = nullptr;
};

TEST_F(AtlHost, SitesTheTrackBarActivatesItInPlaceAndDrawsIt) {
  ComPtr<IUnknown> control;
  HWND host = Site(L"Tandelo.TrackBar", control);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(control);
  ComPtr<ITrackBar> bar = control.Query<ITrackBar>();
  ASSERT_TRUE(bar);
  HWND window = nullptr;
  // The window the control reports for in-place activation must lie somewhere under the form, not
  // just under the AtlAxWin host.
  ASSERT_EQ(control.Query<IOleInPlaceObject>()->GetWindow(&window), S_OK);
  EXPECT_TRUE(IsChild(form_, window)) << "in place inside the container";
  EXPECT_TRUE(IsWindowVisible(window));
  HWND slider = FindWindowExW(window, nullptr, TRACKBAR_CLASSW, nullptr);
  ASSERT_NE(slider, nullptr);

  // Events reach a sink while the control is sited.
  EventSink sink(DIID_ITrackBarEvents);
  // Connect returns the advise cookie, and 0 means the sink was not attached.
  ASSERT_NE(Connect(control.Get(), DIID_ITrackBarEvents, &sink), 0u);
  // A right-arrow keypress moves the slider one step; the control must fire event 201 and report
  // position 1.
  SendMessageW(slider, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_GE(sink.Count(201), 1);
  EXPECT_EQ(Read(bar.Get(), &ITrackBar::get_Position), 1);

  // Drawn into a device context of the container's choosing.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 45);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT white{0, 0, 300, 45};
  FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECTL bounds{0, 0, 300, 45};
  // lindex -1 asks for the whole content, drawn with no target device into `bounds`.
  EXPECT_EQ(control.Query<IViewObject2>()->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr,
                                               nullptr, 0),
            S_OK);
  int drawn = 0;
  // Samples every third pixel along row 22, the middle of the 45-pixel-high bitmap, 100 points in
  // all; more than 10 non-white points means the control drew something.
  for (int x = 0; x < 300; x += 3) drawn += GetPixel(dc, x, 22) != RGB(255, 255, 255);
  EXPECT_GT(drawn, 10);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);

  // The test drops its own references before destroying the host, after which the control's window
  // must be gone too.
  control.Reset();
  bar.Reset();
  DestroyWindow(host);
  PumpMessages(20);
  EXPECT_FALSE(IsWindow(window)) << "the control went with its host";
}

TEST_F(AtlHost, SitesTheTimerWhoseEventsReachTheSink) {
  ComPtr<IUnknown> control;
  // The timer is sited in a small 28 by 28 host, and its events must arrive while that host pumps
  // messages.
  HWND host = Site(L"Tandelo.clsTimer", control, 28, 28);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(control);
  EventSink sink(DIID_ITimerEvents);
  ASSERT_NE(Connect(control.Get(), DIID_ITimerEvents, &sink), 0u);
  // With a 10 ms interval, the pump that follows must see more than three Timer events with
  // dispatch id 201.
  control.Query<ITimer>()->put_Interval(10);
  PumpMessages(150);
  EXPECT_GT(sink.Count(201), 3);
  control.Reset();
  DestroyWindow(host);
}

}  // namespace
