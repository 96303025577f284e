// The Office double's add-in host and task pane factory, driven by a small add-in of the test's
// own: loading by ProgID from the add-in keys, the IDTExtensibility2 sequence per Office version,
// COMAddIns.Connect, the ribbon XML check and its callbacks, and custom task panes as real windows
// with a real ActiveX control (the library's track bar) sited in them, their members and events.
// Everything the double handed out is released at the end (live counts).
#include <windows.h>
#include <ocidl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin_designer.h"
#include "office_interfaces.h"
#include "tests/double/addin_host.h"
#include "tests/double/dispatch_call.h"
#include "tests/double/excel_session.h"
#include "tests/double/office_double.h"
#include "tests/host/com_classes.h"
#include "type_library.h"

namespace {

using namespace tdl;
using namespace tdl::office;

// Global gtest environment: every test in this binary runs in a single-threaded apartment that is
// entered before the first test and left after the last. The add-in, its class object and the
// track bar control are all created in that apartment.
class ComEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};
// The namespace-scope initializer registers the environment before the tests run. gtest takes
// ownership of the new object, so nothing here deletes it.
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// SetUp maps the ProgID Tdl.TestAddIn to this class id and registers TestAddInFactory under it. A
// host that resolves the ProgID therefore reaches this test's factory.
constexpr CLSID kTestAddInClsid = {0x3c7e9a41, 0x52d8, 0x4f0b, {0x9e, 0x61, 0x0a, 0x2b, 0x47, 0xd3, 0x8c, 0x15}};
// The per-user key scanned for add-ins. SetUp and TearDown both delete the whole tree, so no entry
// from one test is seen by the next.
constexpr wchar_t kAddInsKey[] = L"Software\\Microsoft\\Office\\Excel\\AddIns";

// Rises in TestAddIn's constructor and falls in its destructor. ExpectAllReleased requires it to
// be back at zero, which shows every reference to an add-in instance was released.
long g_live_addins = 0;

// The test's add-in: records what Office calls, keeps the factory, gives a ribbon.
class TestAddIn : public IDTExtensibility2, public ICustomTaskPaneConsumer, public IRibbonExtensibility {
 public:
  // These are static because the host creates the instance itself, and SetUp resets all four.
  // calls logs the callbacks in arrival order, ribbon_xml is what GetCustomUI hands back,
  // connect_result lets a test make OnConnection fail, and clicked_id holds the control id of the
  // last DoClick.
  static inline std::vector<std::u16string> calls;
  static inline std::u16string ribbon_xml;
  static inline HRESULT connect_result = S_OK;
  static inline std::u16string clicked_id;

  TestAddIn() { ++g_live_addins; }
  virtual ~TestAddIn() { --g_live_addins; }
  // CTPFactoryAvailable fills factory and a successful OnConnection fills application.
  // OnDisconnection drops both.
  ComPtr<ICTPFactory> factory;
  ComPtr<IDispatch> application;

  // IUnknown and IDispatch both return the IDTExtensibility2 base, so they give one identity
  // pointer. Each success adds a reference that the caller must release.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDTExtensibility2) {
      *out = static_cast<IDTExtensibility2*>(this);
    } else if (iid == IID_ICustomTaskPaneConsumer) {
      *out = static_cast<ICustomTaskPaneConsumer*>(this);
    } else if (iid == IID_IRibbonExtensibility) {
      *out = static_cast<IRibbonExtensibility*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // When the count reaches zero the object deletes itself, and its destructor lowers
  // g_live_addins.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // No type information is offered, so callers can only reach members through GetIDsOfNames and
  // Invoke.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // The one member reached by name: DoClick (201).
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    // The comparison ignores case, and only names[0] is examined. With kRibbon, onAction="DoClick"
    // gets DISPID 201, while "NoSuchMacro" gets DISP_E_UNKNOWNNAME, which the ribbon test then
    // sees returned by ClickRibbonButton.
    if (lstrcmpiW(names[0], L"DoClick") == 0) {
      ids[0] = 201;
      return S_OK;
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    // Only the ribbon's call shape is accepted: DISPID 201 with exactly one argument that is an
    // IDispatch. Anything else returns DISP_E_MEMBERNOTFOUND.
    if (id != 201 || params->cArgs != 1 || V_VT(&params->rgvarg[0]) != VT_DISPATCH) return DISP_E_MEMBERNOTFOUND;
    ComPtr<IRibbonControl> control;
    // The argument must also answer IRibbonControl; if it does not, the result is
    // DISP_E_TYPEMISMATCH and nothing is logged.
    if (FAILED(V_DISPATCH(&params->rgvarg[0])->QueryInterface(IID_IRibbonControl, control.OutVoid()))) {
      return DISP_E_TYPEMISMATCH;
    }
    BSTR text = nullptr;
    control->get_Id(&text);
    // A null BSTR from get_Id is stored as an empty id instead of being read. SysFreeString
    // accepts null.
    clicked_id = text != nullptr ? reinterpret_cast<const char16_t*>(text) : u"";
    SysFreeString(text);
    calls.push_back(u"DoClick");
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* app, ext_ConnectMode mode, IDispatch* addin_inst,
                                         SAFEARRAY** custom) override {
    // The call is logged before the argument checks, so a refused connection still shows up in
    // calls. The failing-add-in test expects exactly OnConnection(Startup) and nothing more.
    calls.push_back(u"OnConnection" + std::u16string(mode == ext_cm_Startup ? u"(Startup)" : u"(AfterStartup)"));
    // The application, the add-in object and a non-null custom array are all required. If any is
    // missing, the call returns E_POINTER without keeping anything.
    if (app == nullptr || addin_inst == nullptr || custom == nullptr || *custom == nullptr) return E_POINTER;
    // A failing connect_result is returned unchanged and application stays empty.
    if (FAILED(connect_result)) return connect_result;
    application = app;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDisconnection(ext_DisconnectMode mode, SAFEARRAY**) override {
    // Every mode other than ext_dm_HostShutdown is logged as UserClosed.
    calls.push_back(u"OnDisconnection" + std::u16string(mode == ext_dm_HostShutdown ? u"(HostShutdown)" : u"(UserClosed)"));
    // Releasing the host's factory and application here frees them even when the add-in object
    // itself is kept alive, as the pane test does.
    factory.Reset();
    application.Reset();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY**) override {
    calls.push_back(u"OnAddInsUpdate");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY**) override {
    calls.push_back(u"OnStartupComplete");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY**) override {
    calls.push_back(u"OnBeginShutdown");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CTPFactoryAvailable(ICTPFactory* inst) override {
    calls.push_back(u"CTPFactoryAvailable");
    factory = inst;
    return S_OK;
  }
  // The requested ribbon id is ignored. Each call returns a new copy of ribbon_xml, which the
  // caller owns and frees.
  HRESULT STDMETHODCALLTYPE GetCustomUI(BSTR, BSTR* out) override {
    calls.push_back(u"GetCustomUI");
    *out = SysAllocString(reinterpret_cast<const OLECHAR*>(ribbon_xml.c_str()));
    return S_OK;
  }

  // The instance the host created last.
  static inline TestAddIn* last = nullptr;

 private:
  // Starts at 1 for the creator. In CreateInstance, QueryInterface adds the caller's reference and
  // the Release removes the creator's: 1 + 1 - 1 = 1. If the query fails, the count reaches 0 and
  // the instance deletes itself.
  ULONG references_ = 1;
};

// The class object lives as a fixture member. AddRef and Release return fixed values and never
// delete it.
class TestAddInFactory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr;
    return *out != nullptr ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Records the new instance in TestAddIn::last before handing it out, so tests can reach the
  // object the host created.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* addin = new TestAddIn;
    TestAddIn::last = addin;
    const HRESULT hr = addin->QueryInterface(iid, out);
    addin->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// Button B's onAction names DoClick, which the add-in answers. Button Other names NoSuchMacro and
// the root's onLoad names LoadRibbon, neither of which it has, so the ribbon test expects those
// two callbacks to stay unresolved.
constexpr char16_t kRibbon[] =
    u"<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\" onLoad=\"LoadRibbon\">\r\n"
    u"<ribbon><tabs><tab id=\"T\" label=\"T\"><group id=\"G\" label=\"G\">\r\n"
    u"<button id=\"B\" label=\"Press\" onAction=\"DoClick\" tag=\"t1\"/>\r\n"
    u"<button id=\"Other\" label=\"Other\" onAction=\"NoSuchMacro\"/>\r\n"
    u"</group></tab></tabs></ribbon></customUI>";

// Writes one add-in entry with a LoadBehavior DWORD and a FriendlyName, which COMAddIns later
// reports as Description. In this void helper, ASSERT_EQ only returns from the helper, not from
// the calling test.
void WriteAddInKey(const wchar_t* prog_id, DWORD load_behavior) {
  HKEY key = nullptr;
  const std::wstring path = std::wstring(kAddInsKey) + L"\\" + prog_id;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, L"LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&load_behavior), sizeof(DWORD));
  const wchar_t name[] = L"Test add-in";
  // sizeof name counts the terminating null, as REG_SZ data needs.
  RegSetValueExW(key, L"FriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof name);
  RegCloseKey(key);
}

// The test add-in registered by ProgID (per user) and as a class object of this process.
class AddInHostTest : public ::testing::Test {
 protected:
  // The order of steps matters. First the add-in tree is cleared, then the ProgID is mapped to
  // kTestAddInClsid, then the class object is registered and the statics are reset. Only after all
  // that are the live counts taken, so ExpectAllReleased compares against this baseline.
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kAddInsKey);
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes\\Tdl.TestAddIn\\CLSID", 0, nullptr, 0, KEY_WRITE, nullptr,
                    &key, nullptr);
    // 40 wide characters hold a braced GUID: 38 characters plus the null.
    wchar_t clsid[40] = {};
    StringFromGUID2(kTestAddInClsid, clsid, 40);
    // The length in bytes includes the null: (38 + 1) * 2 = 78 for a braced GUID.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid),
                   static_cast<DWORD>((lstrlenW(clsid) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    // REGCLS_MULTIPLEUSE lets the same class object create add-ins again, which the looped tests
    // and a reconnect after a disconnect need.
    ASSERT_EQ(CoRegisterClassObject(kTestAddInClsid, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
    TestAddIn::calls.clear();
    TestAddIn::ribbon_xml = kRibbon;
    TestAddIn::connect_result = S_OK;
    TestAddIn::clicked_id.clear();
    objects_before_ = LiveObjects();
    references_before_ = LiveReferences();
  }
  // The class object is revoked first so no later creation reaches the fixture's factory, then the
  // registry entries are removed.
  void TearDown() override {
    CoRevokeClassObject(cookie_);
    RegDeleteTreeW(HKEY_CURRENT_USER, kAddInsKey);
    // The keys above it too, where nothing else is in them (other tests compare the registry).
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office\\Excel");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\Tdl.TestAddIn");
  }
  // Meant to be called after the session's scope closes. Any pane, sink or Outcome still holding
  // one of the double's objects shows up as a difference from the SetUp counts.
  void ExpectAllReleased() const {
    EXPECT_EQ(LiveObjects(), objects_before_);
    EXPECT_EQ(LiveReferences(), references_before_);
    EXPECT_EQ(g_live_addins, 0);
  }

  TestAddInFactory factory_;
  DWORD cookie_ = 0;
  long objects_before_ = 0;
  long references_before_ = 0;
};

// Converts a brace list of literals into the vector type of TestAddIn::calls, so the two compare
// directly with EXPECT_EQ.
std::vector<std::u16string> Expected(std::initializer_list<const char16_t*> names) {
  return std::vector<std::u16string>(names.begin(), names.end());
}

struct LoadCase {
  int version;
  std::vector<std::u16string> start;
};

// Versions 9 to 11 expect three callbacks. From 12 on, GetCustomUI and CTPFactoryAvailable also
// come between OnConnection and OnAddInsUpdate. The key is rewritten and calls cleared each round,
// because TearDown runs only once, after the loop.
TEST_F(AddInHostTest, LoadsTheStartUpAddInByProgIdAndCallsItInOfficesOrder) {
  const std::vector<std::u16string> old_office =
      Expected({u"OnConnection(Startup)", u"OnAddInsUpdate", u"OnStartupComplete"});
  const std::vector<std::u16string> new_office = Expected(
      {u"OnConnection(Startup)", u"GetCustomUI", u"CTPFactoryAvailable", u"OnAddInsUpdate", u"OnStartupComplete"});
  const LoadCase cases[] = {{9, old_office}, {10, old_office}, {11, old_office}, {12, new_office}, {16, new_office}};
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.version);
    WriteAddInKey(L"Tdl.TestAddIn", 3);
    TestAddIn::calls.clear();
    {
      ExcelSession excel(c.version);
      excel.Host().Start();
      EXPECT_EQ(TestAddIn::calls, c.start);
      // The ProgID is passed in lower case here and in mixed case below; the test expects the
      // host's lookup to ignore case.
      EXPECT_TRUE(excel.Host().IsConnected(u"tdl.testaddin"));
      ASSERT_NE(TestAddIn::last, nullptr);
      EXPECT_EQ(TestAddIn::last->application.Get(), static_cast<IDispatch*>(&excel.Application()));
      // A factory is expected exactly when the version is 12 or above, matching the new_office
      // sequence.
      EXPECT_EQ(static_cast<bool>(TestAddIn::last->factory), c.version >= 12);
      TestAddIn::calls.clear();
      excel.Host().Shutdown();
      EXPECT_EQ(TestAddIn::calls, Expected({u"OnBeginShutdown", u"OnDisconnection(HostShutdown)"}));
      EXPECT_FALSE(excel.Host().IsConnected(u"Tdl.TestAddIn"));
      excel.Application().Close();
    }
    // This check runs inside the loop, after the session's scope closes, so each version must
    // release everything before the next one starts.
    ExpectAllReleased();
  }
}

// For each of these LoadBehavior values the add-in is listed (AddInCount 1) but never created, so
// no callback is logged.
TEST_F(AddInHostTest, LoadBehaviourOtherThanThreeListsTheAddInWithoutLoadingIt) {
  for (DWORD behaviour : {0u, 1u, 2u, 8u, 9u, 16u}) {
    SCOPED_TRACE(behaviour);
    WriteAddInKey(L"Tdl.TestAddIn", behaviour);
    TestAddIn::calls.clear();
    {
      ExcelSession excel(12);
      excel.Host().Start();
      EXPECT_TRUE(TestAddIn::calls.empty());
      EXPECT_EQ(excel.Host().AddInCount(), 1u);
      EXPECT_FALSE(excel.Host().IsConnected(u"Tdl.TestAddIn"));
      excel.Host().Shutdown();
      excel.Application().Close();
    }
    ExpectAllReleased();
  }
}

// LoadBehavior 2 lists the add-in without connecting it, so Connect starts false and the test
// drives the connection itself through the COMAddIns collection.
TEST_F(AddInHostTest, ComAddInsConnectReadsAndDrivesTheConnection) {
  WriteAddInKey(L"Tdl.TestAddIn", 2);
  {
    ExcelSession excel(16);
    excel.Host().Start();
    IDispatch* app = &excel.Application();
    Outcome add_ins = Dispatch(app, u"COMAddIns", DISPATCH_PROPERTYGET);
    ASSERT_EQ(add_ins.hr, S_OK);
    // This pointer and addin are borrowed from add_ins and item. Both Outcomes are cleared before
    // Shutdown so the final release check can pass.
    IDispatch* collection = V_DISPATCH(&add_ins.value.Get());
    EXPECT_EQ(V_I4(&Dispatch(collection, u"Count", DISPATCH_PROPERTYGET).value.Get()), 1);
    Outcome item = Dispatch(collection, u"Item", DISPATCH_METHOD, {Pos(TextValue(u"Tdl.TestAddIn"))});
    ASSERT_EQ(item.hr, S_OK);
    IDispatch* addin = V_DISPATCH(&item.value.Get());
    // Application.COMAddIns("ProgID") is the same add-in.
    EXPECT_EQ(ObjectOf(Get(app, u"COMAddIns", {Pos(TextValue(u"tdl.testaddin"))})), addin);
    EXPECT_EQ(V_BOOL(&Dispatch(addin, u"Connect", DISPATCH_PROPERTYGET).value.Get()), VARIANT_FALSE);
    EXPECT_EQ(TextOf(V_BSTR(&Dispatch(addin, u"ProgId", DISPATCH_PROPERTYGET).value.Get())), u"Tdl.TestAddIn");
    EXPECT_EQ(TextOf(V_BSTR(&Dispatch(addin, u"Description", DISPATCH_PROPERTYGET).value.Get())), u"Test add-in");

    TestAddIn::calls.clear();
    // A connection after startup reports AfterStartup. For version 16 it still asks for the ribbon
    // and factory, but no OnStartupComplete follows.
    EXPECT_EQ(Dispatch(addin, u"Connect", DISPATCH_PROPERTYPUT, {Pos(BoolValue(true))}).hr, S_OK);
    EXPECT_EQ(TestAddIn::calls, Expected({u"OnConnection(AfterStartup)", u"GetCustomUI", u"CTPFactoryAvailable",
                                          u"OnAddInsUpdate"}));
    EXPECT_EQ(V_BOOL(&Dispatch(addin, u"Connect", DISPATCH_PROPERTYGET).value.Get()), VARIANT_TRUE);
    // Connecting again changes nothing.
    TestAddIn::calls.clear();
    EXPECT_EQ(Dispatch(addin, u"Connect", DISPATCH_PROPERTYPUT, {Pos(BoolValue(true))}).hr, S_OK);
    EXPECT_TRUE(TestAddIn::calls.empty());

    EXPECT_EQ(Dispatch(addin, u"Connect", DISPATCH_PROPERTYPUT, {Pos(BoolValue(false))}).hr, S_OK);
    EXPECT_EQ(TestAddIn::calls, Expected({u"OnDisconnection(UserClosed)"}));
    // Zero shows the host dropped its last reference on a user disconnect instead of keeping the
    // instance.
    EXPECT_EQ(g_live_addins, 0);

    // An add-in registered while Excel runs is listed after Update.
    WriteAddInKey(L"Tdl.Later", 3);
    // The count stays at 1 until Update rescans the keys. A second Update finds nothing new and
    // adds no duplicate.
    EXPECT_EQ(LongResult(Get(collection, u"Count")), 1);
    EXPECT_EQ(Call(collection, u"Update").hr, S_OK);
    EXPECT_EQ(LongResult(Get(collection, u"Count")), 2);
    // An add-in found by Update is only listed, even with LoadBehavior 3.
    EXPECT_FALSE(excel.Host().IsConnected(u"Tdl.Later"));
    EXPECT_EQ(Call(collection, u"Update").hr, S_OK);
    EXPECT_EQ(LongResult(Get(collection, u"Count")), 2);

    // An index that names no add-in.
    EXPECT_EQ(Dispatch(collection, u"Item", DISPATCH_METHOD, {Pos(TextValue(u"No.Such"))}).hr, DISP_E_BADINDEX);
    // With two entries, index 3 is out of range, so numeric indexes are checked as well as
    // ProgIDs.
    EXPECT_EQ(Dispatch(collection, u"Item", DISPATCH_METHOD, {Pos(LongValue(3))}).hr, DISP_E_BADINDEX);
    // Resetting these releases the collection and add-in objects before Shutdown.
    add_ins = Outcome{};
    item = Outcome{};
    excel.Host().Shutdown();
    // Gone with Office: the Application has no COMAddIns any more.
    EXPECT_EQ(Dispatch(app, u"COMAddIns", DISPATCH_PROPERTYGET).hr, DISP_E_UNKNOWNNAME);
    excel.Application().Close();
  }
  ExpectAllReleased();
}

// Two failures in one start. The unregistered ProgID fails at Create, which the host records in
// Calls(). The test add-in is created but refuses OnConnection, and no later callback reaches it.
// Neither ends up connected.
TEST_F(AddInHostTest, AnAddInThatCannotBeCreatedOrRefusesTheConnectionStaysUnconnected) {
  WriteAddInKey(L"Tdl.NotRegistered", 3);
  WriteAddInKey(L"Tdl.TestAddIn", 3);
  TestAddIn::connect_result = E_FAIL;
  {
    ExcelSession excel(12);
    excel.Host().Start();
    EXPECT_FALSE(excel.Host().IsConnected(u"Tdl.NotRegistered"));
    EXPECT_FALSE(excel.Host().IsConnected(u"Tdl.TestAddIn"));
    bool create_failed = false;
    for (const AddInCall& call : excel.Host().Calls()) {
      create_failed = create_failed || (call.prog_id == u"Tdl.NotRegistered" && call.method == u"Create" && FAILED(call.result));
    }
    EXPECT_TRUE(create_failed);
    EXPECT_EQ(TestAddIn::calls, Expected({u"OnConnection(Startup)"}));
    excel.Host().Shutdown();
    excel.Application().Close();
  }
  ExpectAllReleased();
}

TEST_F(AddInHostTest, TheRibbonParsesAndItsButtonReachesTheAddInByName) {
  WriteAddInKey(L"Tdl.TestAddIn", 3);
  {
    ExcelSession excel(12);
    excel.Host().Start();
    const RibbonXml* ribbon = excel.Host().Ribbon(u"Tdl.TestAddIn");
    ASSERT_NE(ribbon, nullptr);
    EXPECT_TRUE(ribbon->valid) << std::string(ribbon->error.begin(), ribbon->error.end());
    // The ribbon's callbacks are looked up by control id and attribute. Only DoClick is a member
    // the add-in answers by name.
    const RibbonCallback* click = ribbon->Callback(u"B", u"onAction");
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->Resolved());
    // The root's onLoad is stored under the empty control id.
    EXPECT_FALSE(ribbon->Callback(u"", u"onLoad")->Resolved());
    EXPECT_FALSE(ribbon->Callback(u"Other", u"onAction")->Resolved());

    // Clicking B invokes DoClick with the control, and the add-in stores its id.
    EXPECT_EQ(excel.Host().ClickRibbonButton(u"Tdl.TestAddIn", u"B"), S_OK);
    EXPECT_EQ(TestAddIn::clicked_id, u"B");
    // An unresolved callback returns the add-in's DISP_E_UNKNOWNNAME. An id missing from the
    // ribbon returns DISP_E_MEMBERNOTFOUND.
    EXPECT_EQ(excel.Host().ClickRibbonButton(u"Tdl.TestAddIn", u"Other"), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(excel.Host().ClickRibbonButton(u"Tdl.TestAddIn", u"Missing"), DISP_E_MEMBERNOTFOUND);
    excel.Host().Shutdown();
    excel.Application().Close();
  }
  ExpectAllReleased();
}

// Office closing with a pane open: the add-in is told, its pane's windows and control go, the
// sinks are let go, and nothing the double handed out is left.
TEST_F(AddInHostTest, ClosingOfficeWithAnOpenPaneReleasesEverything) {
  WriteAddInKey(L"Tdl.TestAddIn", 3);
  // Declared outside the session's scope, so its own reference count can still be read after
  // Shutdown.
  host::EventSink sink(DIID__CustomTaskPaneEvents);
  {
    ExcelSession excel(16);
    // The host calls this hook to turn a pane's ProgID into a control. Only Tandelo.TrackBar is
    // served, from the library's OCX; anything else gets REGDB_E_CLASSNOTREG.
    excel.Host().SetControlCreator([](std::u16string_view prog_id, IUnknown** out) {
      *out = prog_id == u"Tandelo.TrackBar" ? host::CreateFromOcx<IUnknown>(CLSID_TrackBar).Detach() : nullptr;
      return *out != nullptr ? S_OK : REGDB_E_CLASSNOTREG;
    });
    excel.Host().Start();
    ASSERT_NE(TestAddIn::last, nullptr);
    ASSERT_TRUE(TestAddIn::last->factory);
    // The factory the add-in received must be the same object the host reports for it.
    EXPECT_EQ(static_cast<ICTPFactory*>(excel.Host().Factory(u"Tdl.TestAddIn")), TestAddIn::last->factory.Get());
    BSTR id = SysAllocString(L"Tandelo.TrackBar");
    BSTR title = SysAllocString(L"Kav");
    // VT_ERROR with DISP_E_PARAMNOTFOUND is the COM form of an omitted optional argument, here
    // CreateCTP's third one.
    VARIANT missing;
    V_VT(&missing) = VT_ERROR;
    V_ERROR(&missing) = DISP_E_PARAMNOTFOUND;
    ComPtr<_CustomTaskPane> pane;
    ASSERT_EQ(TestAddIn::last->factory->CreateCTP(id, title, missing, pane.Out()), S_OK);
    SysFreeString(id);
    SysFreeString(title);
    // A non-zero cookie means the pane's connection point accepted the sink.
    ASSERT_NE(host::Connect(pane.Get(), DIID__CustomTaskPaneEvents, &sink), 0u);
    // Showing the pane creates its bar, which the next lines find docked on the right and titled
    // Kav.
    EXPECT_EQ(pane->put_Visible(VARIANT_TRUE), S_OK);
    HWND bar = excel.Host().Factory(u"Tdl.TestAddIn")->Panes().at(0)->Bar();
    EXPECT_EQ(FindWindowExW(excel.Windows().Dock(DockPosition::Right), nullptr, L"MsoCommandBar", L"Kav"), bar);
    // The add-in keeps its pane and the factory past OnDisconnection, as a careless add-in does.
    TestAddIn* addin = TestAddIn::last;
    // Keeps the instance alive past Shutdown; the Release near the end balances it.
    addin->AddRef();
    // Copied now, because OnDisconnection resets the add-in's own pointer.
    ComPtr<ICTPFactory> kept = addin->factory;
    excel.Host().Shutdown();
    // The factory no longer makes panes.
    id = SysAllocString(L"Tandelo.TrackBar");
    ComPtr<_CustomTaskPane> late;
    // Still referenced through kept, but the factory refuses new panes after Shutdown.
    EXPECT_TRUE(FAILED(kept->CreateCTP(id, id, missing, late.Out())));
    SysFreeString(id);
    kept.Reset();
    EXPECT_FALSE(IsWindow(bar));
    // The bar window is gone and the pane has let go of the sink, even though pane and addin are
    // still held. A sink count of 1 means only its owner holds it.
    EXPECT_EQ(sink.References(), 1u);
    VARIANT_BOOL visible = VARIANT_FALSE;
    // A pane whose host has shut down fails its members instead of answering.
    EXPECT_TRUE(FAILED(pane->get_Visible(&visible)));
    pane.Reset();
    addin->Release();
    excel.Application().Close();
  }
  ExpectAllReleased();
}

// CheckRibbonXml is called directly, without a host. Both customUI namespaces are accepted. A
// duplicate id, an id together with idMso, an empty onAction and an empty text are all refused.
TEST(RibbonXmlCheck, RefusesWhatOfficeWouldNotShow) {
  const std::u16string ns = u"xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\"";
  struct Case {
    std::u16string xml;
    bool valid;
  };
  const Case cases[] = {
      {u"<customUI " + ns + u"><ribbon><tabs><tab id=\"a\"><group id=\"b\"><button id=\"c\"/></group></tab></tabs></ribbon></customUI>", true},
      {u"<customUI xmlns=\"http://schemas.microsoft.com/office/2009/07/customui\"><ribbon/></customUI>", true},
      {u"<customUI " + ns + u"><ribbon><tabs><tab id=\"a\"></tabs></ribbon></customUI>", false},  // does not parse
      {u"<customUI><ribbon/></customUI>", false},                                                  // no namespace
      {u"<customUX " + ns + u"/>", false},                                                         // wrong root
      {u"<customUI " + ns + u"><ribbon><tabs><button id=\"c\"/></tabs></ribbon></customUI>", false},  // misplaced
      {u"<customUI " + ns + u"><ribbon><tabs><tab id=\"a\"><group id=\"a\"/></tab></tabs></ribbon></customUI>", false},
      {u"<customUI " + ns + u"><ribbon><tabs><tab label=\"x\"/></tabs></ribbon></customUI>", false},  // no id
      {u"<customUI " + ns + u"><ribbon><tabs><tab id=\"a\" idMso=\"TabHome\"/></tabs></ribbon></customUI>", false},
      {u"<customUI " + ns + u"><ribbon><tabs><tab id=\"a\"><group id=\"b\"><button id=\"c\" onAction=\"\"/></group></tab></tabs></ribbon></customUI>", false},
      {u"", false},
  };
  for (const Case& c : cases) {
    // Narrowing each char16_t to char is enough for these ASCII texts.
    SCOPED_TRACE(std::string(c.xml.begin(), c.xml.end()));
    const RibbonXml checked = CheckRibbonXml(c.xml);
    EXPECT_EQ(checked.valid, c.valid) << std::string(checked.error.begin(), checked.error.end());
  }
}

}  // namespace
