// The Office add-in KavTaskPaneCOM through its interfaces, as Office calls it, and the exports that
// read what it keeps: the stored Application (GetAPP), the task pane factory (GetCTPFactory,
// CreateTaskPane), and the pane and ribbon objects it never receives (GetTaskPane, GetIRibbonUI).
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/com_ptr.h"
#include "tests/double/excel_application.h"
#include "tests/double/owned_variant.h"
#include "tests/host/com_classes.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/vba_host.h"
#include "type_library.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using namespace tdl::office;

// Tests drive the add-in object created from the OCX through the interfaces Office uses, and read
// its state back through the library's exports, called with VbaCall as VBA would call them. A
// global environment enters a single-threaded COM apartment once for the process, before any test.
// The stored Application and the task pane factory belong to the library rather than to one add-in
// instance, so they outlive the objects that set them and tests see each other's effects, which
// makes gtest's definition order matter. RecordingFactory stands in for Office's factory to
// capture what CreateTaskPane asks for. CallByName reaches members late-bound, by name, as Office
// may.
class ComEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// The Automation Boolean True (VARIANT_TRUE, all bits set), which the exports return as a LONG on
// success.
constexpr LONG kTrue = -1;

// Every interface of one COM object must answer IID_IUnknown with the same pointer, so comparing
// these results tells whether two pointers belong to one object. A null object gives an empty
// pointer.
ComPtr<IUnknown> IdentityOf(IUnknown* object) {
  ComPtr<IUnknown> identity;
  if (object != nullptr) object->QueryInterface(IID_IUnknown, identity.OutVoid());
  return identity;
}

// Passes `out` as the by-reference argument of GetAPP and narrows the result: kTrue when an
// Application is stored, 0 when none is.
LONG GetApp(VARIANT* out) { return static_cast<LONG>(VbaCall("GetAPP").Pointer(out).Scalar()); }

// A task pane factory that records what it is asked for and creates nothing: the add-in's side of
// the call is checked here; panes themselves come from the Office double's factory.
class RecordingFactory : public ICTPFactory {
 public:
  // One entry per CreateCTP call, in call order, so index 0 is the first request.
  std::vector<std::u16string> prog_ids, titles;
  // parent_codes holds the SCODE only when the parent arrives as VT_ERROR, the form of an omitted
  // optional argument, and 0 otherwise.
  std::vector<VARTYPE> parent_types;
  std::vector<SCODE> parent_codes;
  // Starts at 1 for the stack owner. AddRef and Release only count and never delete, so the tests
  // can read refs to see whether the add-in took or dropped its reference.
  LONG refs = 1;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    // The same `this` serves all three IIDs because ICTPFactory derives from IDispatch, which
    // derives from IUnknown.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_ICTPFactory)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
  // Late binding is not supported, so the add-in has to reach CreateCTP through the vtable; a call
  // by name would get E_NOTIMPL.
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP CreateCTP(BSTR prog_id, BSTR title, VARIANT parent, _CustomTaskPane** pane) override {
    // A BSTR is UTF-16 on Windows, so it is read as char16_t; a null BSTR is recorded as an empty
    // string.
    prog_ids.emplace_back(prog_id != nullptr ? reinterpret_cast<const char16_t*>(prog_id) : u"");
    titles.emplace_back(title != nullptr ? reinterpret_cast<const char16_t*>(title) : u"");
    parent_types.push_back(V_VT(&parent));
    parent_codes.push_back(V_VT(&parent) == VT_ERROR ? V_ERROR(&parent) : 0);
    *pane = nullptr;
    // Failing with no pane sends CreateTaskPane down its failure path, which is the path the tests
    // check.
    return E_FAIL;
  }
};

// Runs first in the process: nothing has connected the add-in yet.
TEST(AddInBeforeConnection, GetAppIsFalseAndEmptyAndThereIsNoFactory) {
  // Seeded with text so that the test shows GetAPP empties the caller's variable instead of
  // leaving the old value in it.
  ScopedVariant out = Text(u"left over");
  EXPECT_EQ(GetApp(out.Get()), 0);
  EXPECT_EQ(out.Type(), VT_EMPTY);

  ICTPFactory* factory = nullptr;
  EXPECT_EQ(static_cast<LONG>(VbaCall("GetCTPFactory").Pointer(&factory).Scalar()), 0);
  EXPECT_EQ(factory, nullptr);

  // Without the factory nothing can be created: the export reports it and gives no pane.
  MessageBoxObserver boxes;
  _CustomTaskPane* pane = nullptr;
  ScopedVariant title = Text(u"Pane");
  ScopedVariant app = Empty();
  // Arguments, left to right: the pane variable by reference, the application as Empty, then the
  // title.
  EXPECT_EQ(static_cast<LONG>(VbaCall("CreateTaskPane").Pointer(&pane).Variant(*app).Variant(*title).Scalar()), 0);
  EXPECT_EQ(pane, nullptr);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].icon, BoxIcon::Error);
  EXPECT_NE(boxes.Seen()[0].text.find(u"factory"), std::u16string::npos);
}

TEST(AddIn, AnswersTheOfficeInterfacesWithOneIdentity) {
  ComPtr<IUnknown> addin = CreateFromOcx<IUnknown>(CLSID_KavTaskPaneCOM);
  ASSERT_TRUE(addin);
  const ComPtr<IUnknown> identity = IdentityOf(addin.Get());
  // Office queries each of these, and each must report the same identity, or Office would see
  // separate objects.
  for (const IID* iid : {&IID_IKavTaskPaneCOM, &IID_IDTExtensibility2, &IID_ICustomTaskPaneConsumer,
                         &IID_IRibbonExtensibility, &IID_IDispatch, &IID_ISupportErrorInfo}) {
    ComPtr<IUnknown> face;
    ASSERT_EQ(addin->QueryInterface(*iid, face.OutVoid()), S_OK);
    EXPECT_EQ(IdentityOf(face.Get()).Get(), identity.Get());
  }
  ComPtr<IUnknown> none;
  // The add-in offers no connection points, so it fires no events.
  EXPECT_EQ(addin->QueryInterface(IID_IConnectionPointContainer, none.OutVoid()), E_NOINTERFACE);
}

struct ConnectRow {
  // Passed to the Excel double as its Office version.
  int version;
  bool sets_calculation;
};

TEST(AddIn, OnConnectionStoresTheApplicationAndSetsExcelsCalculation) {
  // Versions 16 down to 10: each one must end with automatic calculation and a maximum change of
  // 0.001.
  for (const ConnectRow& row : {ConnectRow{16, true}, ConnectRow{12, true}, ConnectRow{11, true}, ConnectRow{10, true}}) {
    SCOPED_TRACE(row.version);
    Shared<ExcelApplication> excel = MakeShared<ExcelApplication>(row.version);
    {
      // Workbook code left calculation manual and another maximum change.
      ComPtr<IDispatch> app(excel.Get());
      DISPID id = 0;
      LPOLESTR name = const_cast<LPOLESTR>(L"Calculation");
      ASSERT_EQ(app->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
      VARIANT manual;
      VariantInit(&manual);
      V_VT(&manual) = VT_I4;
      V_I4(&manual) = kXlCalculationManual;
      DISPID put = DISPID_PROPERTYPUT;
      // A property put needs DISPID_PROPERTYPUT as its one named argument: one argument, one named
      // id.
      DISPPARAMS params{&manual, &put, 1, 1};
      ASSERT_EQ(app->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr), S_OK);
      ASSERT_EQ(excel->Calculation(), kXlCalculationManual);
    }
    ComPtr<IDTExtensibility2> addin = CreateFromOcx<IDTExtensibility2>(CLSID_KavTaskPaneCOM);
    ASSERT_TRUE(addin);
    // Office 10 and 11 doubles without command bars: the bar steps fail and are contained.
    EXPECT_EQ(addin->OnConnection(excel.Get(), ext_cm_Startup, nullptr, nullptr), S_OK);
    EXPECT_EQ(excel->Calculation(), kXlCalculationAutomatic);
    // OnConnection restores both settings, whatever state the workbook left behind.
    EXPECT_DOUBLE_EQ(excel->MaxChange(), 0.001);

    ScopedVariant out;
    EXPECT_EQ(GetApp(out.Get()), kTrue);
    ASSERT_EQ(out.Type(), VT_DISPATCH);
    // Identities are compared, not raw pointers, because the export may hand back a different
    // interface pointer of the same object.
    EXPECT_EQ(IdentityOf(V_DISPATCH(out.Get())).Get(), IdentityOf(excel.Get()).Get());

    // The stored Application stays after the user disconnects the add-in and it is released...
    EXPECT_EQ(addin->OnDisconnection(ext_dm_UserClosed, nullptr), S_OK);
    // Releasing the add-in leaves the library-wide Application in place, which the next call
    // shows.
    addin.Reset();
    ScopedVariant again;
    EXPECT_EQ(GetApp(again.Get()), kTrue);
    EXPECT_EQ(IdentityOf(V_DISPATCH(again.Get())).Get(), IdentityOf(excel.Get()).Get());
    // ...and goes when Office itself closes, so that nothing of Office outlives it.
    addin = CreateFromOcx<IDTExtensibility2>(CLSID_KavTaskPaneCOM);
    ASSERT_EQ(addin->OnConnection(excel.Get(), ext_cm_Startup, nullptr, nullptr), S_OK);
    EXPECT_EQ(addin->OnBeginShutdown(nullptr), S_OK);
    // The shutdown sequence clears it, so the next iteration starts with no stored Application.
    EXPECT_EQ(addin->OnDisconnection(ext_dm_HostShutdown, nullptr), S_OK);
    ScopedVariant after;
    EXPECT_EQ(GetApp(after.Get()), 0);
    EXPECT_EQ(after.Type(), VT_EMPTY);
  }
}

TEST(AddIn, GetAppReleasesWhatTheCallersVariableHeld) {
  Shared<ExcelApplication> excel = MakeShared<ExcelApplication>(16);
  ComPtr<IDTExtensibility2> addin = CreateFromOcx<IDTExtensibility2>(CLSID_KavTaskPaneCOM);
  ASSERT_EQ(addin->OnConnection(excel.Get(), ext_cm_AfterStartup, nullptr, nullptr), S_OK);
  Shared<ExcelApplication> previous = MakeShared<ExcelApplication>(11);
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_DISPATCH;
  // The variable holds its own reference, as a VBA object variable would.
  V_DISPATCH(&out) = previous.Get();
  previous->AddRef();
  // AddRef returns the new count, so subtracting 1 gives the count before the probe, which Release
  // then undoes. For example, owner plus variable is 2, AddRef returns 3, and before is 2.
  const ULONG before = previous->AddRef() - 1;
  previous->Release();
  EXPECT_EQ(GetApp(&out), kTrue);
  // GetAPP must release the variable's old object before it stores the Application: 2 drops to 1.
  EXPECT_EQ(previous->AddRef() - 1, before - 1);
  previous->Release();
  // Releases the reference GetAPP placed in `out`.
  VariantClear(&out);
}

TEST(AddIn, GetTaskPaneAndGetIRibbonUIGiveNoneAndEmptyTheCallersVariable) {
  for (const char* name : {"GetTaskPane", "GetIRibbonUI"}) {
    SCOPED_TRACE(name);
    Shared<ExcelApplication> held = MakeShared<ExcelApplication>(16);
    IUnknown* variable = held.Get();
    // A counted reference, as VBA holds it; the export returns 0 and nulls the variable.
    variable->AddRef();
    EXPECT_EQ(static_cast<LONG>(VbaCall(name).Pointer(&variable).Scalar()), 0);
    EXPECT_EQ(variable, nullptr);
  }
}

TEST(AddIn, TheRibbonDescriptionIsTheTaskViewTabWhateverTheRibbon) {
  ComPtr<IRibbonExtensibility> ribbon = CreateFromOcx<IRibbonExtensibility>(CLSID_KavTaskPaneCOM);
  ASSERT_TRUE(ribbon);
  std::u16string first;
  // Three ribbon ids, one of them empty: the description must not depend on the id.
  for (const wchar_t* id : {L"Microsoft.Excel.Workbook", L"Microsoft.Word.Document", L""}) {
    BSTR ribbon_id = SysAllocString(id);
    BSTR xml = nullptr;
    ASSERT_EQ(ribbon->GetCustomUI(ribbon_id, &xml), S_OK);
    SysFreeString(ribbon_id);
    ASSERT_NE(xml, nullptr);
    const std::u16string text = reinterpret_cast<const char16_t*>(xml);
    SysFreeString(xml);
    if (first.empty()) first = text;
    EXPECT_EQ(text, first);
  }
  // Lines end in CR LF, no comments, the elements nested in order with their attributes.
  EXPECT_EQ(first.find(u"<!--"), std::u16string::npos);
  EXPECT_NE(first.find(u"\r\n"), std::u16string::npos);
  // Every LF must follow a CR. The check at > 0 keeps at - 1 in range and also rules out text that
  // begins with LF.
  for (size_t at = first.find(u'\n'); at != std::u16string::npos; at = first.find(u'\n', at + 1)) {
    ASSERT_GT(at, 0u);
    EXPECT_EQ(first[at - 1], u'\r');
  }
  const char16_t* in_order[] = {
      u"<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\" onLoad=\"LoadRibbon\" "
      u"loadImage=\"LoadImage\">",
      u"<ribbon>",
      u"<tabs>",
      u"<tab id=\"TaskView\" label=\"TaskView\">",
      u"<group id=\"Task Panes\" label=\"Task Panes\" screentip=\"Nhóm các Task Pane\">",
      u"<button id=\"KavTaskPane\" label=\"Task Pane View\" onAction=\"DoClick\"/>",
      u"</group>",
      u"</tab>",
      u"</tabs>",
      u"</ribbon>",
      u"</customUI>"};
  size_t from = 0;
  // Each search starts one past the previous match, so the parts must appear in this order. If
  // "<ribbon>" is found at 120, "<tabs>" is searched from 121.
  for (const char16_t* part : in_order) {
    const size_t at = first.find(part, from);
    ASSERT_NE(at, std::u16string::npos) << Utf8(part);
    from = at + 1;
  }
  // It is well-formed XML: the platform's parser loads it.
  ComPtr<IDispatch> document;
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &clsid), S_OK);
  // An MSXML 3.0 DOMDocument is created from its ProgID and driven late-bound.
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, document.OutVoid()), S_OK);
  DISPID load_xml = 0;
  LPOLESTR name = const_cast<LPOLESTR>(L"loadXML");
  ASSERT_EQ(document->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &load_xml), S_OK);
  VARIANT xml_arg;
  VariantInit(&xml_arg);
  V_VT(&xml_arg) = VT_BSTR;
  V_BSTR(&xml_arg) = SysAllocString(reinterpret_cast<const wchar_t*>(first.c_str()));
  // A method call takes no named arguments.
  DISPPARAMS params{&xml_arg, nullptr, 1, 0};
  VARIANT loaded;
  VariantInit(&loaded);
  ASSERT_EQ(document->Invoke(load_xml, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &loaded, nullptr, nullptr),
            S_OK);
  // Frees the BSTR copy made for loadXML.
  VariantClear(&xml_arg);
  ASSERT_EQ(V_VT(&loaded), VT_BOOL);
  // loadXML returns VARIANT_TRUE only when the text parses.
  EXPECT_EQ(V_BOOL(&loaded), VARIANT_TRUE);
}

TEST(AddIn, DoClickReachedByNameShowsTheCreditBoxOnly) {
  ComPtr<IDispatch> addin = CreateFromOcx<IDispatch>(CLSID_KavTaskPaneCOM);
  ASSERT_TRUE(addin);
  DISPID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(L"DoClick");
  ASSERT_EQ(addin->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  // The dispatch id of DoClick is fixed at 201.
  EXPECT_EQ(id, 201);
  VARIANT control;
  VariantInit(&control);
  V_VT(&control) = VT_DISPATCH;
  // The ribbon control arrives as a null object, so the handler must not depend on it.
  V_DISPATCH(&control) = nullptr;
  DISPPARAMS params{&control, nullptr, 1, 0};
  MessageBoxObserver boxes;
  EXPECT_EQ(addin->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  // Exactly one box, and it is an information box, not an error box.
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"Tandelo");
  EXPECT_EQ(boxes.Seen()[0].icon, BoxIcon::Information);
  EXPECT_NE(boxes.Seen()[0].text.find(u"Tandelo team"), std::u16string::npos);
}

TEST(AddIn, KeepsTheFactoryAndCreatesPanesWithTheClientControl) {
  RecordingFactory factory;
  {
    ComPtr<ICustomTaskPaneConsumer> consumer = CreateFromOcx<ICustomTaskPaneConsumer>(CLSID_KavTaskPaneCOM);
    ASSERT_TRUE(consumer);
    // The add-in instance is released when the block ends; the factory it was given stays stored.
    ASSERT_EQ(consumer->CTPFactoryAvailable(&factory), S_OK);
  }
  // The add-in object is gone; the library-wide factory stays.
  ICTPFactory* out = nullptr;
  // The export hands back a counted reference, which the test then releases.
  EXPECT_EQ(static_cast<LONG>(VbaCall("GetCTPFactory").Pointer(&out).Scalar()), kTrue);
  EXPECT_EQ(out, &factory);
  if (out != nullptr) out->Release();

  MessageBoxObserver boxes;
  _CustomTaskPane* pane = nullptr;
  ScopedVariant title = Text(u"Danh mục");
  ScopedVariant app = Empty();
  // With an Empty application, the add-in asks the factory for its client ProgID and the title,
  // and omits the parent. An omitted optional VARIANT arrives as VT_ERROR carrying
  // DISP_E_PARAMNOTFOUND.
  EXPECT_EQ(static_cast<LONG>(VbaCall("CreateTaskPane").Pointer(&pane).Variant(*app).Variant(*title).Scalar()), 0);
  EXPECT_EQ(pane, nullptr);
  ASSERT_EQ(factory.prog_ids.size(), 1u);
  EXPECT_EQ(factory.prog_ids[0], u"Tandelo.KavTaskPaneClient");
  EXPECT_EQ(factory.titles[0], u"Danh mục");
  EXPECT_EQ(factory.parent_types[0], VT_ERROR);
  EXPECT_EQ(factory.parent_codes[0], DISP_E_PARAMNOTFOUND);
  // The factory's failure is reported once.
  EXPECT_EQ(boxes.Seen().size(), 1u);

  // A new factory replaces the old one, whose reference is released.
  RecordingFactory second;
  // Counts the add-in's stored reference; handing in a replacement must drop it by one.
  const LONG before = factory.refs;
  ComPtr<ICustomTaskPaneConsumer> consumer = CreateFromOcx<ICustomTaskPaneConsumer>(CLSID_KavTaskPaneCOM);
  ASSERT_EQ(consumer->CTPFactoryAvailable(&second), S_OK);
  EXPECT_EQ(factory.refs, before - 1);
  // A null factory clears the stored one; once the consumer is released, `second` is back to its
  // own single reference.
  ASSERT_EQ(consumer->CTPFactoryAvailable(nullptr), S_OK);
  consumer.Reset();
  EXPECT_EQ(second.refs, 1);
}

// A member called by name through the IDispatch of interface `iid`, as Office may call it; `args`
// left to right.
struct ByName {
  // Both codes default to E_FAIL, so an early return (interface not offered, or name unknown)
  // reads as a failure.
  HRESULT names = E_FAIL;
  HRESULT hr = E_FAIL;
  // Stays DISPID_UNKNOWN until GetIDsOfNames resolves the name.
  DISPID id = DISPID_UNKNOWN;
  OwnedVariant result;
};
ByName CallByName(IUnknown* addin, const IID& iid, const wchar_t* name, std::vector<VARIANT> args) {
  ByName call;
  ComPtr<IUnknown> face;
  if (FAILED(addin->QueryInterface(iid, face.OutVoid()))) return call;
  // Every face is an IDispatch-derived interface: its own IDispatch is the face pointer itself.
  auto* dispatch = static_cast<IDispatch*>(static_cast<IUnknown*>(face.Get()));
  LPOLESTR names = const_cast<LPOLESTR>(name);
  call.names = dispatch->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &call.id);
  if (FAILED(call.names)) return call;
  // Invoke expects arguments last-first: {a, b, c} becomes rgvarg {c, b, a}. The VARIANTs are
  // shallow copies, so the caller still owns what they point to.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // Receives the index of a rejected argument; it is not read.
  UINT argument_error = 0;
  call.hr = dispatch->Invoke(call.id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, call.result.Out(),
                             nullptr, &argument_error);
  return call;
}

// Wraps the pointer without AddRef or QueryInterface, so the VARIANT owns nothing and must not be
// cleared, and `object` must already be an IDispatch-derived pointer. Null passes as Nothing.
VARIANT ObjectArg(IUnknown* object) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = static_cast<IDispatch*>(object);
  return v;
}

// Office may reach every member by name through the IDispatch of the interface it holds: each
// interface answers its own members there, and another interface's names are unknown to it.
TEST(AddIn, EachInterfaceDispatchesItsOwnMembersByName) {
  ComPtr<IUnknown> addin = CreateFromOcx<IUnknown>(CLSID_KavTaskPaneCOM);
  ASSERT_TRUE(addin);

  // The ribbon description.
  BSTR ribbon_id = SysAllocString(L"Microsoft.Excel.Workbook");
  VARIANT ribbon;
  VariantInit(&ribbon);
  V_VT(&ribbon) = VT_BSTR;
  V_BSTR(&ribbon) = ribbon_id;
  {
    ByName call = CallByName(addin.Get(), IID_IRibbonExtensibility, L"GetCustomUI", {ribbon});
    ASSERT_EQ(call.names, S_OK);
    // Ids are numbered per interface: GetCustomUI, CTPFactoryAvailable and OnConnection each get 1
    // on their own interface.
    EXPECT_EQ(call.id, 1);
    ASSERT_EQ(call.hr, S_OK);
    ASSERT_EQ(V_VT(&call.result.Get()), VT_BSTR);
    EXPECT_NE(std::u16string_view(reinterpret_cast<const char16_t*>(V_BSTR(&call.result.Get()))).find(u"TaskView"),
              std::u16string_view::npos);
  }

  // The task pane factory, then Nothing in its place; an object that is no factory is refused.
  RecordingFactory factory;
  {
    ByName call = CallByName(addin.Get(), IID_ICustomTaskPaneConsumer, L"CTPFactoryAvailable", {ObjectArg(&factory)});
    ASSERT_EQ(call.names, S_OK);
    EXPECT_EQ(call.id, 1);
    EXPECT_EQ(call.hr, S_OK);
    ICTPFactory* out = nullptr;
    EXPECT_EQ(static_cast<LONG>(VbaCall("GetCTPFactory").Pointer(&out).Scalar()), kTrue);
    EXPECT_EQ(out, &factory);
    if (out != nullptr) out->Release();
  }
  Shared<ExcelApplication> excel = MakeShared<ExcelApplication>(16);
  // The Excel double is a dispatch object but not a factory, so the argument is refused with a
  // type mismatch.
  EXPECT_EQ(CallByName(addin.Get(), IID_ICustomTaskPaneConsumer, L"CTPFactoryAvailable", {ObjectArg(excel.Get())}).hr,
            DISP_E_TYPEMISMATCH);
  // Lower case still resolves, because names match case-insensitively as Automation expects;
  // Nothing clears the stored factory.
  EXPECT_EQ(CallByName(addin.Get(), IID_ICustomTaskPaneConsumer, L"ctpfactoryavailable", {ObjectArg(nullptr)}).hr,
            S_OK);
  {
    ICTPFactory* out = nullptr;
    EXPECT_EQ(static_cast<LONG>(VbaCall("GetCTPFactory").Pointer(&out).Scalar()), 0);
    EXPECT_EQ(out, nullptr);
  }
  // Back to 1: every reference the add-in took has been released.
  EXPECT_EQ(factory.refs, 1) << "the factory let go";

  // Connection and disconnection, the custom array passed by reference as Office passes it.
  SAFEARRAY* custom = SafeArrayCreateVector(VT_VARIANT, 0, 0);
  VARIANT custom_ref;
  VariantInit(&custom_ref);
  V_VT(&custom_ref) = VT_ARRAY | VT_VARIANT | VT_BYREF;
  V_ARRAYREF(&custom_ref) = &custom;
  // Both the standard interface and the add-in's own interface expose the connection members by
  // name. Each pass connects and then shuts down as the host does, which leaves no Application
  // stored for the next pass.
  for (const IID* iid : {&IID_IDTExtensibility2, &IID_IKavTaskPaneCOM}) {
    ByName connect = CallByName(addin.Get(), *iid, L"OnConnection",
                                {ObjectArg(excel.Get()), *Int(ext_cm_Startup), ObjectArg(nullptr), custom_ref});
    ASSERT_EQ(connect.names, S_OK);
    EXPECT_EQ(connect.id, 1);
    EXPECT_EQ(connect.hr, S_OK);
    ScopedVariant out;
    EXPECT_EQ(GetApp(out.Get()), kTrue);
    ASSERT_EQ(out.Type(), VT_DISPATCH);
    EXPECT_EQ(IdentityOf(V_DISPATCH(out.Get())).Get(), IdentityOf(excel.Get()).Get());
    EXPECT_EQ(CallByName(addin.Get(), *iid, L"OnStartupComplete", {custom_ref}).hr, S_OK);
    EXPECT_EQ(CallByName(addin.Get(), *iid, L"OnBeginShutdown", {custom_ref}).hr, S_OK);
    EXPECT_EQ(CallByName(addin.Get(), *iid, L"OnDisconnection", {*Int(ext_dm_HostShutdown), custom_ref}).hr, S_OK);
    ScopedVariant after;
    EXPECT_EQ(GetApp(after.Get()), 0);
  }
  // Destroyed here, because custom_ref only points at it.
  SafeArrayDestroy(custom);

  struct Foreign {
    const IID* iid;
    const wchar_t* name;
  };
  // Each name belongs to a different interface than the one asked. Name lookup fails before Invoke
  // is reached, so no arguments are needed.
  for (const Foreign& f : {Foreign{&IID_ICustomTaskPaneConsumer, L"OnConnection"},
                           Foreign{&IID_ICustomTaskPaneConsumer, L"GetCustomUI"},
                           Foreign{&IID_IRibbonExtensibility, L"CTPFactoryAvailable"},
                           Foreign{&IID_IRibbonExtensibility, L"OnConnection"},
                           Foreign{&IID_IDTExtensibility2, L"CTPFactoryAvailable"},
                           Foreign{&IID_IDTExtensibility2, L"GetCustomUI"}}) {
    SCOPED_TRACE(Utf8(reinterpret_cast<const char16_t*>(f.name)));
    EXPECT_EQ(CallByName(addin.Get(), *f.iid, f.name, {}).names, DISP_E_UNKNOWNNAME);
  }
  // ribbon_id is freed only now, after the last use of the ribbon VARIANT that shares it.
  SysFreeString(ribbon_id);
}

}  // namespace
