// The task pane classes against the Office double as Excel runs them: Excel starts and connects the
// add-in from its registry keys, hands it the task pane factory, reaches DoClick through the
// ribbon; VBA makes panes through the collection, hosts a window, walks them with For Each and
// removes them inside the loop; Office closing while panes are open gives every hosted window back
// and leaves no object of the double alive.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/double/addin_host.h"
#include "tests/double/command_bars.h"
#include "tests/double/excel_windows.h"
#include "tests/double/office_double.h"
#include "tests/double/ribbon_xml.h"
#include "tests/double/task_pane_factory.h"
#include "tests/double/dispatch_call.h"
#include "tests/double/userform.h"
#include "tests/host/com_classes.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/screenshot_request.h"
#include "tests/host/vba_host.h"
#include "type_library.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using namespace tdl::office;

// Runs the tests in one single-threaded COM apartment, opened before the first test and closed
// after the last.
class ComEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};
// Registered at static initialization so gtest owns and runs the environment; the pointer is
// unused.
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// The ProgID under which the add-in connects. Factory and Ribbon look it up by this key.
constexpr char16_t kAddIn[] = u"Tandelo.KavTaskPaneCOM";

// The creator handed to AddInHost for add-ins and client controls. It maps the two known ProgIDs
// to the library's classes. Any other ProgID leaves *out null and returns REGDB_E_CLASSNOTREG, as
// COM does for a class that is not registered.
HRESULT CreateFromLibrary(std::u16string_view prog_id, IUnknown** out) {
  const CLSID* clsid = prog_id == kAddIn ? &CLSID_KavTaskPaneCOM
                       : prog_id == u"Tandelo.KavTaskPaneClient" ? &CLSID_KavTaskPaneClient
                                                                 : nullptr;
  *out = clsid != nullptr ? CreateFromOcx<IUnknown>(*clsid).Detach() : nullptr;
  return *out != nullptr ? S_OK : REGDB_E_CLASSNOTREG;
}

// Keeps the handle in a LONG, the way VBA passes a window handle in a Long.
LONG AsLong(HWND window) { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(window)); }

// A VT_I4 VARIANT holding the handle. It owns nothing, so it needs no clearing.
VARIANT Handle(HWND window) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = AsLong(window);
  return v;
}

// A visible top-level window with no parent, so a test can check that it comes back to the
// desktop.
HWND UserWindow(const wchar_t* caption) {
  return CreateWindowExW(0, L"STATIC", caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 220, 320, nullptr, nullptr,
                         nullptr, nullptr);
}

// Excel of an Office version with its add-ins started.
class ExcelWithAddIns : public ::testing::Test {
 protected:
  explicit ExcelWithAddIns(int version) : version_(version) {}
  void SetUp() override {
    // The live-object count is taken before anything is created, so the TearDown comparison covers
    // every object made by the test.
    objects_before_ = LiveObjects();
    // The server is registered before Office starts. The host connects the add-in during Start,
    // and the ASSERT stops the test if it did not connect.
    ASSERT_EQ(ExportAs<HRESULT(__stdcall*)()>("DllRegisterServer")(), S_OK);
    office_ = std::make_unique<OfficeDouble>(version_);
    windows_ = std::make_unique<ExcelWindows>(version_);
    office_->Application().SetHwnd(windows_->Main());
    InstallCommandBars(office_->Application(), windows_.get());
    host_ = std::make_unique<AddInHost>(office_->Application(), *windows_);
    host_->SetAddInCreator(CreateFromLibrary);
    host_->SetControlCreator(CreateFromLibrary);
    host_->Start();
    ASSERT_TRUE(host_->IsConnected(kAddIn));
  }
  void TearDown() override {
    // host_ is null when a test has already shut the host down itself. The host is shut down while
    // the Application still exists, and the windows are freed last. Afterwards the live-object
    // count must be back where it started.
    if (host_) host_->Shutdown();
    host_.reset();
    office_->Application().Close();
    office_.reset();
    windows_.reset();
    EXPECT_EQ(LiveObjects(), objects_before_) << "every object of the double came back";
    ExportAs<HRESULT(__stdcall*)()>("DllUnregisterServer")();
  }
  // Dereferences the factory found for the add-in without a check, so it is usable only while
  // host_ exists.
  CtpFactory& Factory() const { return *host_->Factory(kAddIn); }
  // Keeps the HRESULT of Add in last_hr_ so a test can check it and read LastErrorDescription.
  // AutoBackColor is always False here, and dock defaults to -1.
  ComPtr<IKavTaskPane> Add(IKavTaskPanes* panes, const wchar_t* name, const VARIANT& control, LONG dock = -1) {
    BSTR text = SysAllocString(name);
    ComPtr<IKavTaskPane> pane;
    last_hr_ = panes->Add(text, control, VARIANT_FALSE, dock, pane.Out());
    SysFreeString(text);
    return pane;
  }

  int version_;
  std::unique_ptr<OfficeDouble> office_;
  std::unique_ptr<ExcelWindows> windows_;
  std::unique_ptr<AddInHost> host_;
  long objects_before_ = 0;
  HRESULT last_hr_ = S_OK;
};

class Excel2016 : public ExcelWithAddIns {
 protected:
  Excel2016() : ExcelWithAddIns(16) {}
};
class Excel2003 : public ExcelWithAddIns {
 protected:
  Excel2003() : ExcelWithAddIns(11) {}
};

TEST_F(Excel2016, TheAddInKeepsTheApplicationAndFactoryAndAnswersTheRibbon) {
  VARIANT app;
  VariantInit(&app);
  // GetAPP returns -1 (VBA True) and writes the Application into the VARIANT, which is cleared
  // afterwards.
  EXPECT_EQ(static_cast<LONG>(VbaCall("GetAPP").Pointer(&app).Scalar()), -1);
  EXPECT_EQ(V_VT(&app), VT_DISPATCH);
  VariantClear(&app);
  ICTPFactory* factory = nullptr;
  EXPECT_EQ(static_cast<LONG>(VbaCall("GetCTPFactory").Pointer(&factory).Scalar()), -1);
  ASSERT_NE(factory, nullptr);
  // The factory pointer returned by GetCTPFactory carries a reference, which is released here.
  factory->Release();
  const RibbonXml* ribbon = host_->Ribbon(kAddIn);
  ASSERT_NE(ribbon, nullptr);
  EXPECT_TRUE(ribbon->valid) << Utf8(ribbon->error);
  MessageBoxObserver boxes;
  // The ribbon button reaches DoClick, which shows exactly one message box with that caption.
  EXPECT_EQ(host_->ClickRibbonButton(kAddIn, u"KavTaskPane"), S_OK);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"Tandelo");

  // CreateTaskPane: a pane with the title, 244 wide, hosting a new client control.
  _CustomTaskPane* pane = nullptr;
  VARIANT title;
  VariantInit(&title);
  V_VT(&title) = VT_BSTR;
  V_BSTR(&title) = SysAllocString(L"Tổng hợp");
  VARIANT none;
  VariantInit(&none);
  // CreateTaskPane takes an Empty VARIANT and then the title. It returns True and writes a pane
  // that the test deletes and releases below.
  EXPECT_EQ(static_cast<LONG>(VbaCall("CreateTaskPane").Pointer(&pane).Variant(none).Variant(title).Scalar()), -1);
  VariantClear(&title);
  ASSERT_NE(pane, nullptr);
  int width = 0;
  pane->get_Width(&width);
  EXPECT_EQ(width, 244);
  ComPtr<IDispatch> content;
  pane->get_ContentControl(content.Out());
  EXPECT_TRUE(content.Query<IKavTaskPaneClient>());
  pane->Delete();
  pane->Release();
}

TEST_F(Excel2016, APaneHostsAWindowAndRaisesItsEvents) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  ASSERT_TRUE(panes);
  HWND window = UserWindow(L"Danh mục");
  // A dock of 0 comes out as msoCTPDockPositionLeft on the Office pane.
  ComPtr<IKavTaskPane> pane = Add(panes.Get(), L"Danh mục", Handle(window), 0);
  ASSERT_EQ(last_hr_, S_OK) << Utf8(LastErrorDescription());
  ASSERT_TRUE(pane);
  ASSERT_EQ(Factory().Panes().size(), 1u);
  CustomTaskPane& office_pane = *Factory().Panes()[0].Get();
  EXPECT_EQ(office_pane.Title(), u"Danh mục");
  EXPECT_TRUE(office_pane.IsVisible());
  EXPECT_EQ(office_pane.Dock(), msoCTPDockPositionLeft);
  BSTR name = nullptr;
  ASSERT_EQ(pane->get_Name(&name), S_OK);
  EXPECT_STREQ(name, L"Danh mục");
  SysFreeString(name);
  LONG handle = 0;
  ASSERT_EQ(pane->get_ControlHandle(&handle), S_OK);
  EXPECT_EQ(handle, AsLong(window));
  // The window sits in the client control inside Office's pane.
  HWND control = office_pane.ControlWindow();
  ASSERT_NE(control, nullptr);
  // The hosted window may be any descendant of the control window or sit two levels below it;
  // either passes.
  EXPECT_TRUE(IsChild(control, window) || GetAncestor(GetAncestor(window, GA_PARENT), GA_PARENT) == control);
  EXPECT_EQ(office_pane.SinkCount(), 1u) << "the engine listens to the Office pane";

  // Closing the pane raises event 201, and docking it elsewhere raises 202, once each.
  EventSink sink(DIID_IKavTaskPaneEvents);
  ASSERT_NE(Connect(pane.Get(), DIID_IKavTaskPaneEvents, &sink), 0u);
  office_pane.UserCloses();
  EXPECT_EQ(sink.Count(201), 1);
  office_pane.UserDocks(msoCTPDockPositionRight);
  EXPECT_EQ(sink.Count(202), 1);

  // By title, in any case.
  VARIANT key;
  VariantInit(&key);
  V_VT(&key) = VT_BSTR;
  // The key differs from the title only in letter case, and Item still returns the same pane
  // object.
  V_BSTR(&key) = SysAllocString(L"DANH MỤC");
  ComPtr<IKavTaskPane> found;
  ASSERT_EQ(panes->get_Item(key, found.Out()), S_OK);
  EXPECT_EQ(found.Get(), pane.Get());
  VariantClear(&key);

  // Removing ends it: the Office pane is deleted, the window destroyed; the caller's reference
  // answers with an error.
  VARIANT me;
  VariantInit(&me);
  V_VT(&me) = VT_DISPATCH;
  // The VARIANT borrows the pane's pointer without AddRef and is never cleared. Remove accepts a
  // pane object as its key.
  V_DISPATCH(&me) = pane.Get();
  ASSERT_EQ(panes->Remove(me), S_OK);
  // After Remove, either the factory holds no pane or the Office pane is marked deleted.
  EXPECT_TRUE(Factory().Panes().empty() || office_pane.Deleted());
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(pane->get_ControlHandle(&handle), E_FAIL);
  EXPECT_EQ(LastErrorDescription(), u"The task pane has been removed.");
}

TEST_F(Excel2016, ForEachVisitsThePanesInOrderAndRemovesThemInsideTheLoop) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  std::vector<HWND> windows;
  VARIANT none;
  VariantInit(&none);
  // An Empty control makes panes with nothing hosted, so the loop deals with panes only.
  for (const wchar_t* name : {L"One", L"Two", L"Three"}) {
    ASSERT_TRUE(Add(panes.Get(), name, none)) << Utf8(LastErrorDescription());
  }
  LONG count = 0;
  panes->get_Count(&count);
  EXPECT_EQ(count, 3);
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(panes->get__NewEnum(unknown.Out()), S_OK);
  ComPtr<IEnumVARIANT> items = unknown.Query<IEnumVARIANT>();
  std::vector<std::u16string> visited;
  VARIANT element;
  VariantInit(&element);
  ULONG fetched = 0;
  // Each pane is removed while the enumerator is on it, yet all three are still visited in the
  // order they were added. Removal does not make the shared cursor skip a pane.
  while (items->Next(1, &element, &fetched) == S_OK && fetched == 1) {
    ComPtr<IKavTaskPane> pane;
    V_DISPATCH(&element)->QueryInterface(IID_IKavTaskPane, pane.OutVoid());
    BSTR name = nullptr;
    pane->get_Name(&name);
    visited.emplace_back(reinterpret_cast<const char16_t*>(name));
    SysFreeString(name);
    ASSERT_EQ(panes->Remove(element), S_OK);
    // The element from Next holds a reference, which is released only after Remove has used it.
    VariantClear(&element);
  }
  EXPECT_EQ(visited, (std::vector<std::u16string>{u"One", u"Two", u"Three"}));
  panes->get_Count(&count);
  EXPECT_EQ(count, 0);
}

TEST_F(Excel2016, OfficeClosingWithPanesOpenGivesTheWindowsBackAndReleasesEverything) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  HWND window = UserWindow(L"Form");
  // The window's screen position is recorded before Add so it can be compared once the window is
  // given back.
  const RECT place = [&] {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  }();
  ComPtr<IKavTaskPane> pane = Add(panes.Get(), L"Open", Handle(window));
  ASSERT_TRUE(pane) << Utf8(LastErrorDescription());
  // Shutting the host down with a pane open returns the window to the desktop at its old left
  // edge. The pane reference then fails, and GetAPP returns 0.
  host_->Shutdown();
  // Resetting host_ makes TearDown skip a second Shutdown.
  host_.reset();
  EXPECT_TRUE(IsWindow(window)) << "given back, not destroyed";
  EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
  RECT back{};
  GetWindowRect(window, &back);
  EXPECT_EQ(back.left, place.left);
  LONG handle = 0;
  EXPECT_EQ(pane->get_ControlHandle(&handle), E_FAIL);
  VARIANT app;
  VariantInit(&app);
  EXPECT_EQ(static_cast<LONG>(VbaCall("GetAPP").Pointer(&app).Scalar()), 0) << "Office's Application is let go";
  // References are released before TearDown compares the live-object count.
  pane.Reset();
  panes.Reset();
  DestroyWindow(window);
}

TEST_F(Excel2016, AUserFormTakesThePaneColourAndGoesWithItsPane) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  Shared<UserForm> form = MakeShared<UserForm>(FormClass::DFrame, u"Danh mục", std::vector<std::u16string>{u"Label1"});
  VARIANT form_value;
  VariantInit(&form_value);
  V_VT(&form_value) = VT_DISPATCH;
  V_DISPATCH(&form_value) = form.Get();
  BSTR name = SysAllocString(L"Form pane");
  ComPtr<IKavTaskPane> pane;
  // AutoBackColor is True and dock is 2. Per the later tests, dock 2 puts the pane on the right.
  ASSERT_EQ(panes->Add(name, form_value, VARIANT_TRUE, 2, pane.Out()), S_OK) << Utf8(LastErrorDescription());
  SysFreeString(name);
  LONG handle = 0;
  ASSERT_EQ(pane->get_ControlHandle(&handle), S_OK);
  EXPECT_EQ(handle, AsLong(form->Window()));
  const Outcome colour = Dispatch(form.Get(), u"BackColor", DISPATCH_PROPERTYGET);
  ASSERT_EQ(colour.hr, S_OK);
  // The form's BackColor becomes the pane colour, the same value kPaneColour holds in the next
  // tests.
  EXPECT_EQ(V_I4(&colour.value.Get()), 0xF7E7D6);
  // The same form again changes nothing.
  LONG again = -1;
  // Passing the same form again returns 0 and changes nothing.
  EXPECT_EQ(pane->GetUserControl(form_value, VARIANT_TRUE, &again), S_OK);
  EXPECT_EQ(again, 0);
  ASSERT_EQ(pane->Delete(), S_OK);
  EXPECT_FALSE(IsWindow(form->Window())) << "the form's window is destroyed with its pane";
  // count starts at 1 so the check proves that get_Count wrote 0.
  LONG count = 1;
  panes->get_Count(&count);
  EXPECT_EQ(count, 0);
}

// A pane on the right hosting `form`, as VBA's `Panes.Add("Form pane", form, auto_back_color, 2)`.
ComPtr<IKavTaskPane> AddForm(IKavTaskPanes* panes, UserForm* form, VARIANT_BOOL auto_back_color) {
  VARIANT form_value;
  VariantInit(&form_value);
  V_VT(&form_value) = VT_DISPATCH;
  V_DISPATCH(&form_value) = form;
  BSTR name = SysAllocString(L"Form pane");
  ComPtr<IKavTaskPane> pane;
  panes->Add(name, form_value, auto_back_color, 2, pane.Out());
  SysFreeString(name);
  return pane;
}

// What a workbook's `Function TypeNameOf(ByVal Control As Variant) As String` gives through
// AddressOf: stdcall, the Variant by value, the result a pointer to the type name's characters.
// It answers from the sample form's own table, by the control's Name.
int g_type_name_calls = 0;
// answer is static, so the returned pointer outlives the call. It is overwritten by the next call,
// so only the newest result stays valid. A non-object control, or a Name that cannot be read as
// text, gives an empty string. When several specs share a name, the last one wins.
const char16_t* __stdcall SampleControlTypeName(VARIANT control) {
  ++g_type_name_calls;
  static std::u16string answer;
  answer.clear();
  if (V_VT(&control) != VT_DISPATCH) return u"";
  const Outcome name = Dispatch(V_DISPATCH(&control), u"Name", DISPATCH_PROPERTYGET);
  if (name.hr != S_OK || V_VT(&name.value.Get()) != VT_BSTR) return u"";
  const std::u16string_view wanted(reinterpret_cast<const char16_t*>(V_BSTR(&name.value.Get())));
  for (const FormControlSpec& spec : SampleFormControls()) {
    if (spec.name == wanted) answer = spec.type;
  }
  return answer.c_str();
}

// A form with AutoBackColor takes the pane colour; its controls take it too, except the kinds the
// type-name function names as keeping their own (text boxes, lists, buttons). Without a function
// no type is known and every control takes the colour.
TEST_F(Excel2016, AUserFormsControlsTakeThePaneColourUnlessTheirTypeKeepsItsOwn) {
  constexpr LONG kPaneColour = 0xF7E7D6;
  struct Case {
    const char* what;
    bool with_function;
    std::vector<std::u16string> keeping_their_colour;
  };
  const Case cases[] = {
      {"with a type-name function", true, {u"TextBox1", u"ComboBox1", u"ListBox1", u"CommandButton1"}},
      {"without one", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
    // An address of 0 means no type-name function is set.
    const LONG_PTR function = c.with_function ? reinterpret_cast<LONG_PTR>(&SampleControlTypeName) : 0;
    ASSERT_EQ(panes->put_lpfnGetTypeName(function), S_OK);
    Shared<UserForm> form = MakeShared<UserForm>(FormClass::DFrame, u"Khách hàng", SampleFormControls());
    g_type_name_calls = 0;
    ComPtr<IKavTaskPane> pane = AddForm(panes.Get(), form.Get(), VARIANT_TRUE);
    ASSERT_TRUE(pane) << Utf8(LastErrorDescription());
    EXPECT_EQ(form->BackColor(), kPaneColour);
    const std::vector<FormControlSpec> sample = SampleFormControls();
    ASSERT_EQ(form->ControlCount(), sample.size());
    // With a function set, it is called exactly once per control; without one it is never called.
    EXPECT_EQ(g_type_name_calls, c.with_function ? static_cast<int>(sample.size()) : 0);
    for (size_t i = 0; i < sample.size(); ++i) {
      const FormControl& control = form->ControlAt(i);
      SCOPED_TRACE(Utf8(control.Name()));
      const bool keeps = std::find(c.keeping_their_colour.begin(), c.keeping_their_colour.end(), control.Name()) !=
                         c.keeping_their_colour.end();
      // A control keeps its own back colour only when its name is on the case's list. Every other
      // control takes kPaneColour.
      EXPECT_EQ(control.BackColor(), keeps ? sample[i].back_color : kPaneColour);
      EXPECT_EQ(control.ForeColor(), sample[i].fore_color) << "the text colour is never touched";
    }
    // Each case deletes its pane, so the next case starts from an empty factory.
    ASSERT_EQ(pane->Delete(), S_OK);
  }
}

// Without AutoBackColor neither the form nor any control changes, function or not.
TEST_F(Excel2016, AUserFormWithoutAutoBackColorKeepsEveryColour) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  ASSERT_EQ(panes->put_lpfnGetTypeName(reinterpret_cast<LONG_PTR>(&SampleControlTypeName)), S_OK);
  Shared<UserForm> form = MakeShared<UserForm>(FormClass::DFrame, u"Khách hàng", SampleFormControls());
  // The form's colour is captured before Add so any change made by Add would show.
  const LONG form_colour = form->BackColor();
  g_type_name_calls = 0;
  ComPtr<IKavTaskPane> pane = AddForm(panes.Get(), form.Get(), VARIANT_FALSE);
  ASSERT_TRUE(pane) << Utf8(LastErrorDescription());
  EXPECT_EQ(form->BackColor(), form_colour);
  // With AutoBackColor False the function is not called at all.
  EXPECT_EQ(g_type_name_calls, 0);
  const std::vector<FormControlSpec> sample = SampleFormControls();
  for (size_t i = 0; i < sample.size(); ++i) EXPECT_EQ(form->ControlAt(i).BackColor(), sample[i].back_color);
  ASSERT_EQ(pane->Delete(), S_OK);
}

TEST_F(Excel2003, ThePaneIsOfficesOwnTaskPaneAndASecondAddReplacesTheFirst) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  HWND first = UserWindow(L"First");
  // The name passed to Add is ignored. The one pane is named "Task Pane" and has no custom task
  // pane object, so get_CTP succeeds with null.
  ComPtr<IKavTaskPane> pane = Add(panes.Get(), L"Ignored", Handle(first));
  ASSERT_TRUE(pane) << Utf8(LastErrorDescription());
  BSTR name = nullptr;
  ASSERT_EQ(pane->get_Name(&name), S_OK);
  EXPECT_STREQ(name, L"Task Pane") << "Office 2003 has one pane, always named so";
  SysFreeString(name);
  ComPtr<_CustomTaskPane> office_pane;
  EXPECT_EQ(pane->get_CTP(office_pane.Out()), S_OK);
  EXPECT_FALSE(office_pane);
  HWND content = windows_->TaskPaneContent();
  HWND client = FindWindowExW(content, nullptr, L"TKavTaskPaneClient", nullptr);
  ASSERT_NE(client, nullptr) << "the client form inside Office's pane";
  // The hosted window sits two levels below the client form inside Office's pane content.
  EXPECT_EQ(GetAncestor(GetAncestor(first, GA_PARENT), GA_PARENT), client);
  VARIANT_BOOL visible = VARIANT_FALSE;
  ASSERT_EQ(pane->get_Visible(&visible), S_OK);
  EXPECT_EQ(visible, VARIANT_TRUE) << "the Task Pane bar is shown";

  HWND second = UserWindow(L"Second");
  // A second Add replaces the first pane: Count stays 1, the first window is destroyed, and the
  // old reference fails.
  ComPtr<IKavTaskPane> next = Add(panes.Get(), L"Again", Handle(second));
  ASSERT_TRUE(next) << Utf8(LastErrorDescription());
  LONG count = 0;
  panes->get_Count(&count);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(IsWindow(first)) << "the first pane ended with its window";
  LONG handle = 0;
  EXPECT_EQ(pane->get_ControlHandle(&handle), E_FAIL);
  // Clear ends the remaining pane and destroys its window.
  ASSERT_EQ(panes->Clear(), S_OK);
  EXPECT_FALSE(IsWindow(second));
}

TEST_F(Excel2003, ShowingAndHidingTheTaskPaneBarRaisesOnVisible) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  HWND window = UserWindow(L"Watched");
  // Excel on the screen: the bar's window really shows and hides (a child of a hidden window only
  // changes its style).
  ShowWindow(windows_->Main(), SW_SHOWNA);
  // An empty name is accepted, since the name is not used for this pane.
  ComPtr<IKavTaskPane> pane = Add(panes.Get(), L"", Handle(window));
  ASSERT_TRUE(pane) << Utf8(LastErrorDescription());
  LONG pane_window = 0;
  ASSERT_EQ(pane->get_Handle(&pane_window), S_OK);
  // The pane's Handle is the Task Pane command bar window.
  ASSERT_EQ(pane_window, AsLong(windows_->CommandBar(u"Task Pane")));
  EventSink sink(DIID_IKavTaskPaneEvents);
  ASSERT_NE(Connect(pane.Get(), DIID_IKavTaskPaneEvents, &sink), 0u);
  // Hiding and showing the pane each raise event 201 once.
  ASSERT_EQ(pane->put_Visible(VARIANT_FALSE), S_OK);
  EXPECT_EQ(sink.Count(201), 1) << "Office 2003 has no pane events: the hidden bar window stands for one";
  ASSERT_EQ(pane->put_Visible(VARIANT_TRUE), S_OK);
  EXPECT_EQ(sink.Count(201), 2);
  // Dragging with the left button down raises nothing.
  HWND bar = windows_->CommandBar(u"Task Pane");
  // While the left button is down, hiding and showing the bar raise nothing, so the count stays 2.
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  ShowWindow(bar, SW_HIDE);
  ShowWindow(bar, SW_SHOW);
  SendMessageW(bar, WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(sink.Count(201), 2);
  ASSERT_EQ(panes->Clear(), S_OK);
}

// Lays Excel's main window and its right dock out on the screen, shows `form` in a pane through the
// collection and asks for a picture of the dock.
void PaneScreenshot(ExcelWindows& windows, IKavTaskPanes* panes, UserForm& form, const char* name) {
  // Places the main window on screen, then fits the right dock to the full client height, 260
  // pixels wide, against the right edge.
  SetWindowPos(windows.Main(), HWND_TOP, 20, 20, 720, 480, SWP_SHOWWINDOW);
  RECT client{};
  GetClientRect(windows.Main(), &client);
  HWND dock = windows.Dock(DockPosition::Right);
  SetWindowPos(dock, HWND_TOP, client.right - 260, 0, 260, client.bottom, SWP_SHOWWINDOW);
  VARIANT form_value;
  VariantInit(&form_value);
  V_VT(&form_value) = VT_DISPATCH;
  V_DISPATCH(&form_value) = &form;
  BSTR title = SysAllocString(L"Danh mục");
  ComPtr<IKavTaskPane> pane;
  // AutoBackColor is True and dock is 2, so the form lands in the right dock.
  ASSERT_EQ(panes->Add(title, form_value, VARIANT_TRUE, 2, pane.Out()), S_OK) << Utf8(LastErrorDescription());
  SysFreeString(title);
  // After Add, every bar in the dock is sized to fill it.
  for (HWND bar = GetWindow(dock, GW_CHILD); bar != nullptr; bar = GetWindow(bar, GW_HWNDNEXT)) {
    SetWindowPos(bar, HWND_TOP, 0, 0, 260, client.bottom, SWP_SHOWWINDOW);
  }
  PumpMessages(300);
  RECT shot{};
  // GetWindowRect gives the dock in screen coordinates; that rectangle is the area asked for.
  GetWindowRect(dock, &shot);
  EXPECT_TRUE(RequestScreenshot(name, shot)) << "no screenshot came";
  // Deleting the pane here leaves nothing open for TearDown to count.
  ASSERT_EQ(pane->Delete(), S_OK);
}

TEST_F(Excel2016, AUserFormDockedInACustomTaskPaneForTheDocumentation) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  Shared<UserForm> form = MakeShared<UserForm>(FormClass::DFrame, u"Danh mục", std::vector<std::u16string>{u"Label1"});
  // Pictures the form docked in a custom task pane on the right, version 16.
  PaneScreenshot(*windows_, panes.Get(), *form, "taskpane-excel2016");
}

TEST_F(Excel2003, AUserFormInOffice2003sTaskPaneForTheDocumentation) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  Shared<UserForm> form = MakeShared<UserForm>(FormClass::DFrame, u"Danh mục", std::vector<std::u16string>{u"Label1"});
  // The same picture for version 11, where the form sits in Office's own task pane.
  PaneScreenshot(*windows_, panes.Get(), *form, "taskpane-office2003");
}

}  // namespace
