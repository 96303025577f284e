// Excel's COM add-in host in the double: what Excel does towards the add-ins that registration
// listed under the current user's "Software\Microsoft\Office\Excel\AddIns\<ProgID>" keys.
//
// Start() reads the keys (FriendlyName, Description, LoadBehavior) and connects every add-in whose
// LoadBehavior is 3: creates it by ProgID, then, as Excel does,
//
//   IDTExtensibility2::OnConnection(Application, ext_cm_Startup, <its COMAddIn object>, custom)
//   IRibbonExtensibility::GetCustomUI("Microsoft.Excel.Workbook")     12 and up, if implemented
//   ICustomTaskPaneConsumer::CTPFactoryAvailable(<a new CtpFactory>)  12 and up, if implemented
//   IDTExtensibility2::OnAddInsUpdate(custom)
//   IDTExtensibility2::OnStartupComplete(custom)
//
// (after start-up, through COMAddIns.Item(ProgID).Connect = True: ext_cm_AfterStartup and no
// OnStartupComplete). Disconnecting (Connect = False) calls OnDisconnection(ext_dm_UserClosed);
// Shutdown() calls OnBeginShutdown on every connected add-in, then OnDisconnection
// (ext_dm_HostShutdown). Either way the add-in's panes are deleted, the factory is cut off and the
// add-in released. `custom` is an empty array of Variants. Every call and its HRESULT goes into
// Calls(); a failing OnConnection leaves the add-in unconnected, as Excel does.
//
// The ribbon XML is loaded with MSXML (Wine's msxml3) and checked as customUI (namespace, the
// elements' nesting, one id on each control, unique ids); each callback it names (onLoad,
// onAction, getLabel, ...) is looked up by name in the add-in's IDispatch. ClickRibbonButton calls
// a button's onAction by name through IDispatch::Invoke with an IRibbonControl, as Office does.
//
// The host installs Application.COMAddIns (Count, Item by ProgID or number, Update listing the
// add-ins registered since start-up; each COMAddIn
// with ProgId, Guid, Description, Connect, Object, Application, Parent) on the Application.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <string>
#include <string_view>
#include <vector>

#include "addin_designer.h"
#include "frame/com_ptr.h"
#include "office_interfaces.h"
#include "tests/double/excel_application.h"
#include "tests/double/excel_windows.h"
#include "tests/double/ribbon_xml.h"
#include "tests/double/task_pane_factory.h"

namespace tdl::office {

class ComAddIn;
class ComAddIns;

// One call of the host on an add-in: "OnConnection", "GetCustomUI", "CTPFactoryAvailable",
// "OnAddInsUpdate", "OnStartupComplete", "OnBeginShutdown", "OnDisconnection", or a ribbon
// callback by its name.
struct AddInCall {
  std::u16string prog_id;
  std::u16string method;
  HRESULT result;
  long mode = -1;  // the connect or disconnect mode, where the call has one
};

class AddInHost {
 public:
  // The host of the Excel double `app` with its windows; `application` names the registry key
  // ("Excel"). The windows must outlive the host.
  AddInHost(ExcelApplication& app, ExcelWindows& windows, std::u16string application = u"Excel");
  ~AddInHost();
  AddInHost(const AddInHost&) = delete;
  AddInHost& operator=(const AddInHost&) = delete;

  // How add-ins and task pane controls are created (CoCreateInstance by ProgID unless set).
  void SetAddInCreator(ProgIdCreator creator) { addin_creator_ = std::move(creator); }
  void SetControlCreator(ProgIdCreator creator) { control_creator_ = std::move(creator); }

  // Reads the registry and connects the add-ins that load at start-up (once; again only after
  // Shutdown).
  void Start();
  // Office closing: every connected add-in is told and released; COMAddIns goes.
  void Shutdown();

  // Connects or disconnects the add-in listed under `prog_id` (COMAddIn.Connect). Returns the
  // failure of creation or of OnConnection, S_OK otherwise (also when nothing changes).
  HRESULT Connect(std::u16string_view prog_id, bool connect);
  bool IsConnected(std::u16string_view prog_id) const;
  // The add-ins listed at start-up, in registry order.
  size_t AddInCount() const { return addins_.size(); }

  // The connected add-in's object, its factory (12 and up), its ribbon.
  IDispatch* AddInObject(std::u16string_view prog_id) const;
  CtpFactory* Factory(std::u16string_view prog_id) const;
  const RibbonXml* Ribbon(std::u16string_view prog_id) const;
  // Calls the onAction callback of the ribbon button `button_id` (control Id = button_id).
  HRESULT ClickRibbonButton(std::u16string_view prog_id, std::u16string_view button_id);

  const std::vector<AddInCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  ExcelApplication& App() const { return *app_; }
  ExcelWindows& Windows() const { return windows_; }

 private:
  struct Entry;
  Entry* Find(std::u16string_view prog_id) const;
  void ReadKeys();
  HRESULT ConnectEntry(Entry& entry, ext_ConnectMode mode);
  void DisconnectEntry(Entry& entry, ext_DisconnectMode mode);
  void Record(const Entry& entry, std::u16string method, HRESULT result, long mode = -1);

  Shared<ExcelApplication> app_;
  ExcelWindows& windows_;
  std::u16string application_;
  ProgIdCreator addin_creator_ = CreateByProgId;
  ProgIdCreator control_creator_ = CreateByProgId;
  std::vector<Entry*> addins_;
  Shared<ComAddIns> collection_;
  std::vector<AddInCall> calls_;
  friend class ComAddIn;
  friend class ComAddIns;
};

}  // namespace tdl::office
