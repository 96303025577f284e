// The task pane client control KavTaskPaneClient through its interface and sited in ATL's control
// host: hosting a foreign window (frame stripped, kept at the Client panel's size) and giving it
// back with its styles, place and parent when the control's window goes; the credit strip; the
// form's events; the pass-through properties.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/host/com_classes.h"
#include "tests/host/vba_host.h"
#include "type_library.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// Starts COM as a single-threaded apartment once for the binary and shuts it down after the last
// test, so the control and the windows it makes live there.
class ComEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// The exact text the control is expected to show both as its window caption and through
// get_Caption.
constexpr wchar_t kCreditCaption[] = L"www.corvane.vn - Tandelo team, tandelo@corvane.vn";

// The interface carries window handles as LONG; going through LONG_PTR widens with sign extension
// in one direction and narrows in the other.
HWND AsWindow(LONG handle) { return reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle)); }
LONG AsLong(HWND window) { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(window)); }

template <typename T>
T Read(IKavTaskPaneClient* client, HRESULT (STDMETHODCALLTYPE IKavTaskPaneClient::*getter)(T*)) {
  T value{};
  EXPECT_EQ((client->*getter)(&value), S_OK);
  return value;
}

// Screen coordinates, including any frame, unlike ClientSize.
RECT ScreenRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}
SIZE ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}
SIZE WindowSize(HWND window) {
  const RECT r = ScreenRect(window);
  return {r.right - r.left, r.bottom - r.top};
}

// A user control: a captioned, resizable top-level window, owned or not.
HWND UserForm(HWND owner = nullptr) {
  // WS_OVERLAPPEDWINDOW adds caption, system menu, thick frame and minimize and maximize boxes,
  // which together with the two extended styles make the frame that hosting has to strip.
  return CreateWindowExW(WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, L"STATIC", L"UserForm1",
                         WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200, owner, nullptr, nullptr, nullptr);
}

// A parent that stands for the task pane's content window.
class PaneWindow {
 public:
  PaneWindow() {
    // The window is destroyed when the object leaves scope, taking any children still inside it.
    window_ = CreateWindowExW(0, L"STATIC", L"pane", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 400, 40, 260,
                              460, nullptr, nullptr, nullptr, nullptr);
  }
  ~PaneWindow() { DestroyWindow(window_); }
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// The control made by ActiveX creation and put into `pane` as a container would.
ComPtr<IKavTaskPaneClient> PlacedClient(HWND pane, int width = 240, int height = 420) {
  // If creation fails, the null pointer is returned untouched and nothing is moved.
  ComPtr<IKavTaskPaneClient> client = CreateFromOcx<IKavTaskPaneClient>(CLSID_KavTaskPaneClient);
  if (!client) return client;
  // The control's form window is reparented into the pane and sized the way a container would
  // place it.
  HWND form = AsWindow(Read(client.Get(), &IKavTaskPaneClient::get_ClientHandle));
  SetParent(form, pane);
  MoveWindow(form, 0, 0, width, height, TRUE);
  return client;
}

TEST(TaskPaneClient, StartsEmptyWithItsCaptionColourAndCreditStrip) {
  ComPtr<IKavTaskPaneClient> client = CreateFromOcx<IKavTaskPaneClient>(CLSID_KavTaskPaneClient);
  ASSERT_TRUE(client);
  EXPECT_EQ(Read(client.Get(), &IKavTaskPaneClient::get_UserControl), 0);
  HWND form = AsWindow(Read(client.Get(), &IKavTaskPaneClient::get_ClientHandle));
  ASSERT_TRUE(IsWindow(form));
  wchar_t class_name[64] = {};
  GetClassNameW(form, class_name, 64);
  EXPECT_STREQ(class_name, L"TKavTaskPaneClient");
  wchar_t caption[128] = {};
  GetWindowTextW(form, caption, 128);
  EXPECT_STREQ(caption, kCreditCaption);
  BSTR text = nullptr;
  ASSERT_EQ(client->get_Caption(&text), S_OK);
  EXPECT_STREQ(text, kCreditCaption);
  SysFreeString(text);
  // The default colour is compared as an exact value.
  EXPECT_EQ(Read(client.Get(), &IKavTaskPaneClient::get_Backcolor), 0xF7E7D6u);
  EXPECT_EQ(Read(client.Get(), &IKavTaskPaneClient::get_ShowAuthor), VARIANT_TRUE);
  HWND panel = AsWindow(Read(client.Get(), &IKavTaskPaneClient::get_ClientHandle2));
  // The Client panel, reached through ClientHandle2, is a child of the form.
  EXPECT_EQ(GetParent(panel), form);
  EXPECT_EQ(Read(client.Get(), &IKavTaskPaneClient::get_AxBorderStyle), afbNone);
}

TEST(TaskPaneClient, HostsAWindowWithoutItsFrameAndGivesItBackAsItWas) {
  PaneWindow pane;
  HWND form_window = UserForm();
  ASSERT_NE(form_window, nullptr);
  // Style, extended style and place are saved before hosting so the window's return can be
  // compared against them.
  const LONG style = GetWindowLongW(form_window, GWL_STYLE);
  const LONG ex_style = GetWindowLongW(form_window, GWL_EXSTYLE);
  const RECT place = ScreenRect(form_window);

  ComPtr<IKavTaskPaneClient> client = PlacedClient(pane.Get());
  ASSERT_TRUE(client);
  HWND panel = AsWindow(Read(client.Get(), &IKavTaskPaneClient::get_ClientHandle2));
  ASSERT_EQ(client->put_UserControl(AsLong(form_window)), S_OK);
  EXPECT_EQ(AsWindow(Read(client.Get(), &IKavTaskPaneClient::get_UserControl)), form_window);
  // The hosted window's parent is the Client panel, not the form.
  EXPECT_EQ(GetAncestor(form_window, GA_PARENT), panel);
  const LONG hosted_style = GetWindowLongW(form_window, GWL_STYLE);
  // Comparing the whole style fixes exactly which bits hosting clears; the next line checks by
  // name that the frame bits are among them.
  EXPECT_EQ(hosted_style, static_cast<LONG>(static_cast<DWORD>(style) & 0xFF30FFFFu));
  EXPECT_EQ(hosted_style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_EQ(GetWindowLongW(form_window, GWL_EXSTYLE) & (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE), 0);
  EXPECT_TRUE(IsWindowVisible(form_window));
  // The hosted window is sized to the panel's full client area.
  EXPECT_EQ(WindowSize(form_window).cx, ClientSize(panel).cx);
  EXPECT_EQ(WindowSize(form_window).cy, ClientSize(panel).cy);
  // The Client panel fills the form above the 12-pixel credit strip.
  EXPECT_EQ(ClientSize(panel).cy, 420 - 12);

  // The pane is resized: the hosted window follows.
  HWND form = AsWindow(Read(client.Get(), &IKavTaskPaneClient::get_ClientHandle));
  MoveWindow(form, 0, 0, 300, 500, TRUE);
  // Resizing the form to 300 by 500 resizes the hosted window to 300 by 488, the height minus the
  // 12-pixel strip.
  EXPECT_EQ(WindowSize(form_window).cx, 300);
  EXPECT_EQ(WindowSize(form_window).cy, 500 - 12);

  // Without the strip the panel and the hosted window grow by its height.
  ASSERT_EQ(client->put_ShowAuthor(VARIANT_FALSE), S_OK);
  EXPECT_EQ(Read(client.Get(), &IKavTaskPaneClient::get_ShowAuthor), VARIANT_FALSE);
  // With the strip hidden, the hosted window gets the full 500.
  EXPECT_EQ(WindowSize(form_window).cy, 500);

  // The control goes: the window is back on the desktop with its frame, place and size.
  client.Reset();
  // Dropping the last reference destroys the form window.
  EXPECT_FALSE(IsWindow(form));
  ASSERT_TRUE(IsWindow(form_window));
  EXPECT_EQ(GetAncestor(form_window, GA_PARENT), GetDesktopWindow());
  // Visibility is masked out; every other style bit must come back as it was.
  EXPECT_EQ(GetWindowLongW(form_window, GWL_STYLE) & ~WS_VISIBLE, style & ~WS_VISIBLE);
  EXPECT_EQ(GetWindowLongW(form_window, GWL_EXSTYLE), ex_style);
  const RECT back = ScreenRect(form_window);
  EXPECT_EQ(back.left, place.left);
  EXPECT_EQ(back.top, place.top);
  EXPECT_EQ(back.right - back.left, place.right - place.left);
  EXPECT_EQ(back.bottom - back.top, place.bottom - place.top);
  // The control hands the window back rather than destroying it, so the test destroys it.
  DestroyWindow(form_window);
}

TEST(TaskPaneClient, AnOwnedWindowGoesBackIntoItsFormerOwner) {
  PaneWindow pane;
  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 600, 600, nullptr, nullptr, nullptr,
                               nullptr);
  HWND owned = UserForm(owner);
  ComPtr<IKavTaskPaneClient> client = PlacedClient(pane.Get());
  ASSERT_EQ(client->put_UserControl(AsLong(owned)), S_OK);
  client.Reset();
  // GA_PARENT does not report owners, so this holds only if the window is put back under its
  // former owner as its parent.
  EXPECT_EQ(GetAncestor(owned, GA_PARENT), owner);
  DestroyWindow(owned);
  DestroyWindow(owner);
}

TEST(TaskPaneClient, AnInvalidOrVanishedHandleChangesNothingAndIsSafe) {
  PaneWindow pane;
  ComPtr<IKavTaskPaneClient> client = PlacedClient(pane.Get());
  // A handle that names no window is accepted and stored as it was given.
  EXPECT_EQ(client->put_UserControl(0x1234567), S_OK);
  EXPECT_EQ(Read(client.Get(), &IKavTaskPaneClient::get_UserControl), 0x1234567);
  HWND form = AsWindow(Read(client.Get(), &IKavTaskPaneClient::get_ClientHandle));
  // Resizing with that bogus handle stored has to go through without failing.
  MoveWindow(form, 0, 0, 200, 200, TRUE);
  // A hosted window destroyed by its owner before the control goes.
  HWND gone = UserForm();
  EXPECT_EQ(client->put_UserControl(AsLong(gone)), S_OK);
  // The hosted window is destroyed behind the control's back; the resize and the release that
  // follow must not touch it.
  DestroyWindow(gone);
  MoveWindow(form, 0, 0, 220, 220, TRUE);
  client.Reset();
  EXPECT_FALSE(IsWindow(form));
}

TEST(TaskPaneClient, BadValuesFailWithTheirTextAndGoodOnesStay) {
  ComPtr<IKavTaskPaneClient> client = CreateFromOcx<IKavTaskPaneClient>(CLSID_KavTaskPaneClient);
  // Out-of-range enum values are refused with CTL_E_INVALIDPROPERTYVALUE and its error text, and
  // the stored value is kept.
  EXPECT_EQ(client->put_AxBorderStyle(static_cast<TxActiveFormBorderStyle>(7)), CTL_E_INVALIDPROPERTYVALUE);
  EXPECT_EQ(LastErrorDescription(), u"Invalid property value");
  EXPECT_EQ(client->put_PopupMode(static_cast<TxPopupMode>(-1)), CTL_E_INVALIDPROPERTYVALUE);
  EXPECT_EQ(client->put_PrintScale(static_cast<TxPrintScale>(3)), CTL_E_INVALIDPROPERTYVALUE);
  EXPECT_EQ(client->put_AxBorderStyle(afbSingle), S_OK);
  EXPECT_EQ(Read(client.Get(), &IKavTaskPaneClient::get_AxBorderStyle), afbSingle);
  EXPECT_EQ(client->put_SnapBuffer(4), S_OK);
  EXPECT_EQ(Read(client.Get(), &IKavTaskPaneClient::get_SnapBuffer), 4);
  EXPECT_EQ(client->put_Backcolor(0x123456), S_OK);
  EXPECT_EQ(Read(client.Get(), &IKavTaskPaneClient::get_Backcolor), 0x123456u);
  IFontDisp* font = nullptr;
  ASSERT_EQ(client->get_Font(&font), S_OK);
  ASSERT_NE(font, nullptr);
  font->Release();
  // A null font is refused with the same code.
  EXPECT_EQ(client->put_Font(nullptr), CTL_E_INVALIDPROPERTYVALUE);
  // Through the dispatch interface, by name, as VBA late binding calls it.
  ComPtr<IDispatch> dispatch = client.Query<IDispatch>();
  DISPID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(L"UserControl");
  // One name is resolved; late-bound callers depend on UserControl keeping DISPID 230.
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  EXPECT_EQ(id, 230);
}

TEST(TaskPaneClient, RaisesTheFormsEventsAndTheSinkMayChangeOrSwallowAKey) {
  PaneWindow pane;
  ComPtr<IKavTaskPaneClient> client = PlacedClient(pane.Get());
  EventSink sink(DIID_IKavTaskPaneClientEvents);
  ASSERT_NE(Connect(client.Get(), DIID_IKavTaskPaneClientEvents, &sink), 0u);
  HWND form = AsWindow(Read(client.Get(), &IKavTaskPaneClient::get_ClientHandle));
  SendMessageW(form, WM_LBUTTONUP, 0, 0);
  SendMessageW(form, WM_LBUTTONDBLCLK, 0, 0);
  // The button-up and the double-click messages each raise exactly one event.
  EXPECT_EQ(sink.Count(202), 1);
  EXPECT_EQ(sink.Count(204), 1);
  sink.on_event = [](EventSink&, DISPID id, DISPPARAMS* params) {
    // For event 207 the handler writes 0 through the first argument, a by-reference short, which
    // is how a sink changes or swallows the key.
    if (id == 207) *V_I2REF(&params->rgvarg[0]) = 0;
  };
  SendMessageW(form, WM_CHAR, 'a', 0);
  EXPECT_EQ(sink.Count(207), 1);
  InvalidateRect(form, nullptr, TRUE);
  UpdateWindow(form);
  // At least one, since the window may repaint more than once.
  EXPECT_GE(sink.Count(210), 1);
  // The handler is cleared before the release, so nothing from the test runs while the control is
  // destroyed.
  sink.on_event = nullptr;
  client.Reset();
  EXPECT_EQ(sink.Count(205), 0) << "no event while the control is being destroyed";
}

// --- Sited in ATL's control host, as Office's task pane sites it ---

TEST(TaskPaneClient, SitedInAtlHostsAWindowAndGivesItBackWhenTheHostGoes) {
  // Registration through the DLL's own export lets ATL create the control from the ProgID given as
  // the host window's text; it is undone at the end.
  ASSERT_EQ(ExportAs<HRESULT(__stdcall*)()>("DllRegisterServer")(), S_OK);
  HMODULE atl = LoadLibraryW(L"atl.dll");
  ASSERT_NE(atl, nullptr);
  auto init = reinterpret_cast<BOOL(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
  auto get_control = reinterpret_cast<HRESULT(WINAPI*)(HWND, IUnknown**)>(
      reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
  ASSERT_TRUE(init != nullptr && get_control != nullptr);
  // AtlAxWinInit registers the AtlAxWin window class used next.
  ASSERT_TRUE(init());
  PaneWindow pane;
  // An AtlAxWin window creates and sites the control named by its window text.
  HWND host = CreateWindowExW(0, L"AtlAxWin", L"Tandelo.KavTaskPaneClient", WS_CHILD | WS_VISIBLE, 0, 0, 240, 420,
                              pane.Get(), nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  ComPtr<IUnknown> control;
  ASSERT_EQ(get_control(host, control.Out()), S_OK);
  // Messages are pumped so the host can finish activating the control before it is queried.
  PumpMessages(20);
  ComPtr<IKavTaskPaneClient> client = control.Query<IKavTaskPaneClient>();
  ASSERT_TRUE(client);
  HWND form = AsWindow(Read(client.Get(), &IKavTaskPaneClient::get_ClientHandle));
  // The control's form sits inside the ATL host window.
  EXPECT_TRUE(IsChild(host, form));
  HWND user_form = UserForm();
  const RECT place = ScreenRect(user_form);
  ASSERT_EQ(client->put_UserControl(AsLong(user_form)), S_OK);
  // The user form's grandparent is the form: it sits in the Client panel, which is a child of the
  // form.
  EXPECT_EQ(GetAncestor(GetAncestor(user_form, GA_PARENT), GA_PARENT), form);
  // The test's references are dropped before the host is destroyed, so the host's own release ends
  // the control.
  client.Reset();
  control.Reset();
  DestroyWindow(host);
  PumpMessages(20);
  EXPECT_FALSE(IsWindow(form));
  // The user form goes back to the desktop at its old place.
  EXPECT_EQ(GetAncestor(user_form, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(ScreenRect(user_form).left, place.left);
  DestroyWindow(user_form);
  ExportAs<HRESULT(__stdcall*)()>("DllUnregisterServer")();
}

}  // namespace
