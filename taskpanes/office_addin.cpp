// The Office COM add-in KavTaskPaneCOM: keeps the Application that connects it (the stored
// Application) and the task pane factory that Office hands over, gives Office a small ribbon tab,
// and answers the ribbon button. The exports GetAPP, GetCTPFactory, GetTaskPane, GetIRibbonUI and
// CreateTaskPane read that state.
#include <initializer_list>
#include <string>

#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "frame/dispatch_read.h"
#include "frame/dual_object.h"
#include "frame/export.h"
#include "frame/plain_message_box.h"
#include "frame/text.h"
#include "taskpanes/addin_state.h"
#include "taskpanes/credits.h"
#include "taskpanes/office_calls.h"
#include "taskpanes/taskpane_engine.h"
#include "taskpanes/export_failures.h"
#include "taskpanes/taskpane_factories.h"
#include "windows/excel_finders.h"
#include "windows/stored_application.h"

namespace tdl {
namespace {

constexpr long kCalculationAutomatic = -4105;
// 0.001 as a Currency value (a 64-bit integer of ten-thousandths).
constexpr LONGLONG kMaxChangeTenThousandths = 10;
constexpr int kFirstCustomTaskPaneVersion = 12;
constexpr DISPID kOnConnection = 1;
constexpr DISPID kOnDisconnection = 2;
constexpr DISPID kOnAddInsUpdate = 3;
constexpr DISPID kOnStartupComplete = 4;
constexpr DISPID kOnBeginShutdown = 5;
constexpr DISPID kDoClick = 201;

constexpr char16_t kRibbonDescription[] =
    u"<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\" onLoad=\"LoadRibbon\" "
    u"loadImage=\"LoadImage\">\r\n"
    u"  <ribbon>\r\n"
    u"    <tabs>\r\n"
    u"      <tab id=\"TaskView\" label=\"TaskView\">\r\n"
    u"        <group id=\"Task Panes\" label=\"Task Panes\" screentip=\"Nhóm các Task Pane\">\r\n"
    u"          <button id=\"KavTaskPane\" label=\"Task Pane View\" onAction=\"DoClick\"/>\r\n"
    u"        </group>\r\n"
    u"      </tab>\r\n"
    u"    </tabs>\r\n"
    u"  </ribbon>\r\n"
    u"</customUI>";

bool TaskPaneBarVisible(IDispatch* application) {
  return ReadBool(CommandBarNamed(application, u"Task Pane").Get(), u"Visible");
}

void ShowTaskPaneBar(IDispatch* application, bool visible) {
  const ComPtr<IDispatch> bar = CommandBarNamed(application, u"Task Pane");
  DispatchWrite(bar.Get(), u"Visible", BoolVariant(visible));
}

// Office 2002 and 2003 create their "Task Pane" bar on first use: make it visible, or, when that
// fails, run the View menu's Task Pane command once and hide the bar again.
void PrepareTaskPaneBar(IDispatch* application) {
  bool shown = false;
  try {
    if (!TaskPaneBarVisible(application)) ShowTaskPaneBar(application, true);
    shown = true;
  } catch (...) {
  }
  if (shown) return;
  bool visible = false;
  try {
    visible = TaskPaneBarVisible(application);
  } catch (...) {
  }
  if (visible) return;
  const ComPtr<IDispatch> menu_bar = CommandBarNamed(application, u"Worksheet Menu Bar");
  const ComPtr<IDispatch> view = NamedItem(menu_bar.Get(), u"Controls", u"View");
  const ComPtr<IDispatch> command = NamedItem(view.Get(), u"Controls", u"Task Pane");
  ScopedVariant executed(ReadMember(command.Get(), u"Execute"));
  ShowTaskPaneBar(application, false);
}

void PrepareApplication(IDispatch* application) {
  try {
    ScopedVariant name;
    DispatchRead(application, u"Name", {}, name.Get());
    if (name.Type() == VT_BSTR && std::u16string_view(BstrView(V_BSTR(name.Get()))).find(u"Excel") != std::u16string_view::npos) {
      DispatchWrite(application, u"Calculation", LongVariant(kCalculationAutomatic));
      VARIANT max_change;
      VariantInit(&max_change);
      V_VT(&max_change) = VT_CY;
      V_CY(&max_change).int64 = kMaxChangeTenThousandths;
      DispatchWrite(application, u"MaxChange", max_change);
    }
  } catch (...) {
  }
  try {
    if (ApplicationMajorVersion(application) < kFirstCustomTaskPaneVersion) PrepareTaskPaneBar(application);
  } catch (...) {
  }
}

// A member that a dispatch caller reaches by name.
struct NamedMember {
  const wchar_t* name;
  DISPID id;
};

// The DISPIDs of `names`: the first is a member of `members` (compared as automation compares
// names, without regard to case); argument names are not known.
HRESULT IdsOfNames(std::initializer_list<NamedMember> members, LPOLESTR* names, UINT count, DISPID* ids) {
  if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (names[0] == nullptr) return DISP_E_UNKNOWNNAME;
  for (const NamedMember& member : members) {
    if (CompareStringOrdinal(names[0], -1, member.name, -1, TRUE) == CSTR_EQUAL) {
      ids[0] = member.id;
      return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
  }
  return DISP_E_UNKNOWNNAME;
}

// A method call's positional arguments as the dispatch caller passed them (by value or by
// reference to a Variant): the count is checked first, then each argument as it is read.
class MethodCall {
 public:
  MethodCall(WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argument_error)
      : flags_(flags), params_(params), result_(result), argument_error_(argument_error) {
    if (result_ != nullptr) VariantInit(result_);
  }
  // S_OK when the call is a method call with `count` positional arguments (the last `optional` of
  // them may be left out), else the dispatch error for it.
  HRESULT Check(UINT count, UINT optional = 0) const {
    if ((flags_ & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
    const UINT given = params_ != nullptr ? params_->cArgs : 0;
    if (given > count || given + optional < count) return DISP_E_BADPARAMCOUNT;
    if (params_ != nullptr && params_->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    return S_OK;
  }
  // Argument `index` (from 0, left to right); null when it was left out.
  const VARIANT* At(UINT index) const {
    if (params_ == nullptr || index >= params_->cArgs) return nullptr;
    const VARIANT* value = &params_->rgvarg[params_->cArgs - 1 - index];
    if (V_VT(value) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(value) != nullptr) value = V_VARIANTREF(value);
    return value;
  }
  // An object argument (Nothing, Empty and a missing argument give null); false when the
  // argument is of another kind.
  bool Object(UINT index, IUnknown** object) const {
    *object = nullptr;
    const VARIANT* value = At(index);
    if (value == nullptr) return true;
    switch (V_VT(value)) {
      case VT_DISPATCH:
      case VT_UNKNOWN:
        *object = V_UNKNOWN(value);
        return true;
      case VT_DISPATCH | VT_BYREF:
      case VT_UNKNOWN | VT_BYREF:
        *object = V_UNKNOWNREF(value) != nullptr ? *V_UNKNOWNREF(value) : nullptr;
        return true;
      case VT_EMPTY:
      case VT_ERROR:
        return true;
      default:
        return Mismatch(index);
    }
  }
  // A whole-number argument, converted as automation converts it.
  bool Long(UINT index, LONG* number) const {
    VARIANT converted;
    if (!Converted(index, VT_I4, converted)) return false;
    *number = V_VT(&converted) == VT_I4 ? V_I4(&converted) : 0;
    return true;
  }
  // A text argument, converted as automation converts it; the caller frees it.
  bool Text(UINT index, BSTR* text) const {
    VARIANT converted;
    if (!Converted(index, VT_BSTR, converted)) return false;
    *text = V_VT(&converted) == VT_BSTR ? V_BSTR(&converted) : nullptr;
    return true;
  }
  // The add-in contract's `custom` array when it is passed by reference, else null.
  SAFEARRAY** Array(UINT index) const {
    const VARIANT* value = At(index);
    return value != nullptr && (V_VT(value) & VT_BYREF) != 0 && (V_VT(value) & VT_ARRAY) != 0 ? V_ARRAYREF(value)
                                                                                             : nullptr;
  }
  VARIANT* Result() const { return result_; }

 private:
  // Argument `index` converted to `type` into `converted` (Empty when it was left out); false
  // when it cannot be.
  bool Converted(UINT index, VARTYPE type, VARIANT& converted) const {
    VariantInit(&converted);
    const VARIANT* value = At(index);
    if (value == nullptr) return true;
    if (FAILED(ChangeVariantType(converted, *value, LOCALE_USER_DEFAULT, 0, type))) return Mismatch(index);
    return true;
  }
  bool Mismatch(UINT index) const {
    if (argument_error_ != nullptr) *argument_error_ = params_->cArgs - 1 - index;
    return false;
  }

  WORD flags_;
  DISPPARAMS* params_;
  VARIANT* result_;
  UINT* argument_error_;
};

// One more face of an object: an interface of one method (DISPID 1) whose IDispatch answers that
// method, so that a call by name through it reaches it and not the members of the object's main
// interface. Its IUnknown is the owner's (one identity, one count).
template <typename Owner, typename I>
class DispatchFace : public I {
 public:
  DispatchFace(Owner& owner, const wchar_t* method) : owner_(owner), method_(method) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return owner_.Unknown()->QueryInterface(iid, out); }
  STDMETHODIMP_(ULONG) AddRef() override { return owner_.Unknown()->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return owner_.Unknown()->Release(); }
  // Office's own type library describes the interface; the library carries no description of it.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    return DISP_E_BADINDEX;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return IdsOfNames({{method_, 1}}, names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT* argument_error) override {
    if (id != 1) return DISP_E_MEMBERNOTFOUND;
    const MethodCall call(flags, params, result, argument_error);
    if (const HRESULT hr = call.Check(1); FAILED(hr)) return hr;
    return CallMethod(call, argument_error);
  }

 protected:
  // The method with its one argument; the result, if any, into call.Result().
  virtual HRESULT CallMethod(const MethodCall& call, UINT* argument_error) = 0;

  Owner& owner_;

 private:
  const wchar_t* method_;
};

class OfficeAddIn;

class TaskPaneConsumerFace : public DispatchFace<OfficeAddIn, ICustomTaskPaneConsumer> {
 public:
  explicit TaskPaneConsumerFace(OfficeAddIn& owner) : DispatchFace(owner, L"CTPFactoryAvailable") {}
  STDMETHODIMP CTPFactoryAvailable(ICTPFactory* factory) override;

 protected:
  HRESULT CallMethod(const MethodCall& call, UINT* argument_error) override {
    IUnknown* object = nullptr;
    if (!call.Object(0, &object)) return DISP_E_TYPEMISMATCH;
    ComPtr<ICTPFactory> factory;
    if (object != nullptr && FAILED(object->QueryInterface(IID_ICTPFactory, factory.OutVoid()))) {
      if (argument_error != nullptr) *argument_error = 0;
      return DISP_E_TYPEMISMATCH;
    }
    return CTPFactoryAvailable(factory.Get());
  }
};

class RibbonFace : public DispatchFace<OfficeAddIn, IRibbonExtensibility> {
 public:
  explicit RibbonFace(OfficeAddIn& owner) : DispatchFace(owner, L"GetCustomUI") {}
  STDMETHODIMP GetCustomUI(BSTR ribbon, BSTR* description) override;

 protected:
  HRESULT CallMethod(const MethodCall& call, UINT*) override {
    BSTR ribbon = nullptr;
    if (!call.Text(0, &ribbon)) return DISP_E_TYPEMISMATCH;
    BSTR description = nullptr;
    const HRESULT hr = GetCustomUI(ribbon, &description);
    SysFreeString(ribbon);
    if (SUCCEEDED(hr) && call.Result() != nullptr) {
      V_VT(call.Result()) = VT_BSTR;
      V_BSTR(call.Result()) = description;
    } else {
      SysFreeString(description);
    }
    return hr;
  }
};

// The add-in's main interface is the add-in contract with DoClick; Office's task pane consumer and
// ribbon interfaces are faces of their own (above), each with its own dispatch. Office reaches
// every member by name too, and Office's type library, which describes the add-in contract, is
// not always there to load: the calls are decoded here.
class OfficeAddIn : public DualObject<OfficeAddIn, IKavTaskPaneCOM> {
 public:
  static constexpr const char16_t* kProgId = u"Tandelo.KavTaskPaneCOM";

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (out != nullptr && IsEqualIID(iid, IID_ICustomTaskPaneConsumer)) {
      *out = static_cast<ICustomTaskPaneConsumer*>(&consumer_);
      AddRef();
      return S_OK;
    }
    if (out != nullptr && IsEqualIID(iid, IID_IRibbonExtensibility)) {
      *out = static_cast<IRibbonExtensibility*>(&ribbon_);
      AddRef();
      return S_OK;
    }
    return DualObject::QueryInterface(iid, out);
  }

  STDMETHODIMP OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**) override {
    return HResultExport(Where(), [&] {
      application_ = application;
      SetStoredApplication(application);
      if (application != nullptr) RunContained([&] { PrepareApplication(application); });
    });
  }
  // Office deletes the add-in's panes when it disconnects it: every pane ends first and gives its
  // hosted window back, and the factory, now cut off, is let go. When Office itself closes, the
  // Application is let go too, so that nothing of Office outlives it.
  STDMETHODIMP OnDisconnection(ext_DisconnectMode mode, SAFEARRAY**) override {
    return HResultExport(Where(), [&] {
      TaskPaneEngine::EndAll();
      factory_.Reset();
      SetTaskPaneFactory(nullptr);
      if (mode == ext_dm_HostShutdown) {
        application_.Reset();
        ClearStoredApplication();
      }
    });
  }
  STDMETHODIMP OnAddInsUpdate(SAFEARRAY**) override { return S_OK; }
  STDMETHODIMP OnStartupComplete(SAFEARRAY**) override { return S_OK; }
  STDMETHODIMP OnBeginShutdown(SAFEARRAY**) override {
    return HResultExport(Where(), [] { TaskPaneEngine::EndAll(); });
  }

  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return IdsOfNames({{L"OnConnection", kOnConnection},
                       {L"OnDisconnection", kOnDisconnection},
                       {L"OnAddInsUpdate", kOnAddInsUpdate},
                       {L"OnStartupComplete", kOnStartupComplete},
                       {L"OnBeginShutdown", kOnBeginShutdown},
                       {L"DoClick", kDoClick}},
                      names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT* argument_error) override {
    const MethodCall call(flags, params, result, argument_error);
    IUnknown* object = nullptr;
    switch (id) {
      case kOnConnection: {
        if (const HRESULT hr = call.Check(4, 2); FAILED(hr)) return hr;
        LONG mode = 0;
        if (!call.Object(0, &object) || !call.Long(1, &mode)) return DISP_E_TYPEMISMATCH;
        ComPtr<IDispatch> application;
        if (object != nullptr) object->QueryInterface(IID_IDispatch, application.OutVoid());
        if (object != nullptr && !application) return DISP_E_TYPEMISMATCH;
        IUnknown* instance = nullptr;
        if (!call.Object(2, &instance)) return DISP_E_TYPEMISMATCH;
        ComPtr<IDispatch> instance_dispatch;
        if (instance != nullptr) instance->QueryInterface(IID_IDispatch, instance_dispatch.OutVoid());
        return OnConnection(application.Get(), static_cast<ext_ConnectMode>(mode), instance_dispatch.Get(),
                            call.Array(3));
      }
      case kOnDisconnection: {
        if (const HRESULT hr = call.Check(2, 1); FAILED(hr)) return hr;
        LONG mode = 0;
        if (!call.Long(0, &mode)) return DISP_E_TYPEMISMATCH;
        return OnDisconnection(static_cast<ext_DisconnectMode>(mode), call.Array(1));
      }
      case kOnAddInsUpdate:
      case kOnStartupComplete:
      case kOnBeginShutdown: {
        if (const HRESULT hr = call.Check(1, 1); FAILED(hr)) return hr;
        SAFEARRAY** custom = call.Array(0);
        return id == kOnAddInsUpdate       ? OnAddInsUpdate(custom)
               : id == kOnStartupComplete ? OnStartupComplete(custom)
                                          : OnBeginShutdown(custom);
      }
      case kDoClick: {
        // The control's interface lives in Office's type library: one argument, the control as
        // an object reference (or nothing).
        if (const HRESULT hr = call.Check(1); FAILED(hr)) return hr;
        if (!call.Object(0, &object)) return DISP_E_TYPEMISMATCH;
        ComPtr<IRibbonControl> control;
        if (object != nullptr) object->QueryInterface(IID_IRibbonControl, control.OutVoid());
        return DoClick(control.Get());
      }
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

  STDMETHODIMP DoClick(IRibbonControl*) override {
    return HResultExport(Where(), [&] {
      ShowPlainMessageBox(GetActiveWindow(), kAddInCredit, u"Tandelo", MB_OK | MB_ICONINFORMATION);
    });
  }

  HRESULT CTPFactoryAvailable(ICTPFactory* factory) {
    return HResultExport(Where(), [&] {
      // Asked for as ICTPFactory: a proxy or wrapper handed over as another face still answers.
      ComPtr<ICTPFactory> asked;
      if (factory != nullptr) asked = ComPtr<ICTPFactory>(factory).Query<ICTPFactory>();
      factory_ = asked;
      SetTaskPaneFactory(asked.Get());
    });
  }

  HRESULT GetCustomUI(BSTR, BSTR* description) {
    if (description == nullptr) return E_POINTER;
    *description = nullptr;
    return HResultExport(Where(), [&] { *description = Bstr(kRibbonDescription).Release(); });
  }

 private:
  ComPtr<IDispatch> application_;
  ComPtr<ICTPFactory> factory_;
  TaskPaneConsumerFace consumer_{*this};
  RibbonFace ribbon_{*this};
};

STDMETHODIMP TaskPaneConsumerFace::CTPFactoryAvailable(ICTPFactory* factory) {
  return owner_.CTPFactoryAvailable(factory);
}
STDMETHODIMP RibbonFace::GetCustomUI(BSTR ribbon, BSTR* description) { return owner_.GetCustomUI(ribbon, description); }

// Stores `value` (a counted reference, or null) into the caller's variable, releasing what it held.
template <typename I>
void StoreOut(I** out, I* value) {
  if (value != nullptr) value->AddRef();
  I* previous = std::exchange(*out, value);
  if (previous != nullptr) CallForeign([&] { previous->Release(); });
}

constexpr LONG kTrue = -1;
constexpr LONG kFalse = 0;

}  // namespace

HRESULT GetAddInFactory(REFIID iid, void** out) { return GetClassFactory<OfficeAddIn>(iid, out); }

}  // namespace tdl

using tdl::ScalarExport;

// Declare Function GetAPP Lib "Tandelo.ocx" (App As Variant) As Long
TDL_EXPORT(LONG, GetAPP, (VARIANT* out)) {
  return tdl::ReportedExport<LONG>(tdl::kFalse, [&] {
    if (out == nullptr) return tdl::kFalse;
    tdl::ScopedVariant stored;
    tdl::CopyStoredApplication(stored.Get());
    tdl::ThrowIfFailed(VariantClear(out));
    *out = stored.Release();
    return V_VT(out) == VT_DISPATCH && V_DISPATCH(out) != nullptr ? tdl::kTrue : tdl::kFalse;
  });
}

// Declare Function GetCTPFactory Lib "Tandelo.ocx" (Factory As Office.ICTPFactory) As Long
TDL_EXPORT(LONG, GetCTPFactory, (ICTPFactory** out)) {
  return tdl::ReportedExport<LONG>(tdl::kFalse, [&] {
    if (out == nullptr) return tdl::kFalse;
    const tdl::ComPtr<ICTPFactory> factory = tdl::TaskPaneFactory();
    tdl::StoreOut(out, factory.Get());
    return factory ? tdl::kTrue : tdl::kFalse;
  });
}

// Declare Function GetTaskPane Lib "Tandelo.ocx" (Pane As Office.CustomTaskPane) As Long
TDL_EXPORT(LONG, GetTaskPane, (_CustomTaskPane** out)) {
  return tdl::ReportedExport<LONG>(tdl::kFalse, [&] {
    if (out != nullptr) tdl::StoreOut<_CustomTaskPane>(out, nullptr);
    return tdl::kFalse;
  });
}

// Declare Function GetIRibbonUI Lib "Tandelo.ocx" (Ribbon As Office.IRibbonUI) As Long
TDL_EXPORT(LONG, GetIRibbonUI, (IUnknown** out)) {
  return tdl::ReportedExport<LONG>(tdl::kFalse, [&] {
    if (out != nullptr) tdl::StoreOut<IUnknown>(out, nullptr);
    return tdl::kFalse;
  });
}

// Declare Function CreateTaskPane Lib "Tandelo.ocx" (Pane As Office.CustomTaskPane, ByVal App As Variant,
//                                                  ByVal Title As Variant) As Long
TDL_EXPORT(LONG, CreateTaskPane, (_CustomTaskPane** out, VARIANT, VARIANT title)) {
  return tdl::ReportedExport<LONG>(tdl::kFalse, [&] {
    if (out == nullptr) return tdl::kFalse;
    tdl::ArgCopy title_copy(title);
    const tdl::ComPtr<_CustomTaskPane> pane = tdl::CreateCustomTaskPane(title_copy.Text());
    tdl::StoreOut(out, pane.Get());
    return pane ? tdl::kTrue : tdl::kFalse;
  });
}
