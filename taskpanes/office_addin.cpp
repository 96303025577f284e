// The Office COM add-in KavTaskPaneCOM: keeps the Application that connects it (the stored
// Application) and the task pane factory that Office hands over, gives Office a small ribbon tab,
// and answers the ribbon button. The exports GetAPP, GetCTPFactory, GetTaskPane, GetIRibbonUI and
// CreateTaskPane read that state.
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

class OfficeAddIn : public DualObject<OfficeAddIn, IKavTaskPaneCOM, ICustomTaskPaneConsumer, IRibbonExtensibility> {
 public:
  static constexpr const char16_t* kProgId = u"Tandelo.KavTaskPaneCOM";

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

  // Office reaches DoClick by name through IDispatch. The control's interface lives in Office's
  // type library, which the type description cannot always load, so the call is decoded here:
  // one argument, the control as an object reference (or nothing).
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argument_error) override {
    if (id != kDoClick) {
      return DualObject::Invoke(id, iid, locale, flags, params, result, exception, argument_error);
    }
    if ((flags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
    if (params == nullptr || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
    if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    const VARIANT& argument = params->rgvarg[0];
    IUnknown* object = nullptr;
    switch (V_VT(&argument)) {
      case VT_DISPATCH:
      case VT_UNKNOWN:
        object = V_UNKNOWN(&argument);
        break;
      case VT_DISPATCH | VT_BYREF:
      case VT_UNKNOWN | VT_BYREF:
        object = V_UNKNOWNREF(&argument) != nullptr ? *V_UNKNOWNREF(&argument) : nullptr;
        break;
      case VT_EMPTY:
      case VT_ERROR:
        break;
      default:
        if (argument_error != nullptr) *argument_error = 0;
        return DISP_E_TYPEMISMATCH;
    }
    ComPtr<IRibbonControl> control;
    if (object != nullptr) object->QueryInterface(IID_IRibbonControl, control.OutVoid());
    if (result != nullptr) VariantInit(result);
    return DoClick(control.Get());
  }

  STDMETHODIMP DoClick(IRibbonControl*) override {
    return HResultExport(Where(), [&] {
      ShowPlainMessageBox(GetActiveWindow(), kAddInCredit, u"Tandelo", MB_OK | MB_ICONINFORMATION);
    });
  }

  STDMETHODIMP CTPFactoryAvailable(ICTPFactory* factory) override {
    return HResultExport(Where(), [&] {
      // Asked for as ICTPFactory: a proxy or wrapper handed over as another face still answers.
      ComPtr<ICTPFactory> asked;
      if (factory != nullptr) asked = ComPtr<ICTPFactory>(factory).Query<ICTPFactory>();
      factory_ = asked;
      SetTaskPaneFactory(asked.Get());
    });
  }

  STDMETHODIMP GetCustomUI(BSTR, BSTR* description) override {
    if (description == nullptr) return E_POINTER;
    *description = nullptr;
    return HResultExport(Where(), [&] { *description = Bstr(kRibbonDescription).Release(); });
  }

 private:
  ComPtr<IDispatch> application_;
  ComPtr<ICTPFactory> factory_;
};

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
