/*
 * A double of an Office host's COM add-in handling. AddInHost reads one entry per key under the
 * current user's Software\Microsoft\Office\<application>\AddIns and connects the entries whose
 * LoadBehavior is 3 when Start runs. For a version of 12 or above, connecting also fetches ribbon
 * XML and hands a task pane factory to add-ins that take one. ComAddIns and ComAddIn expose the
 * entries to automation callers; each holds a raw host pointer that Shutdown clears through
 * Detach. The HRESULT of every call into an add-in is appended to calls_ by Record.
 */
#include "tests/double/addin_host.h"

#include <algorithm>

#include "tests/double/excel_collections.h"
#include "tests/double/owned_variant.h"
#include "tests/double/ribbon_control.h"

namespace tdl::office {

namespace {

// This cast holds only where wchar_t is 16 bits wide, as on Windows.
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

std::u16string ReadText(HKEY key, const wchar_t* name) {
  wchar_t buffer[1024] = {};
  // The size leaves one unit unused, so even a value that fills the buffer keeps the zero it was
  // initialised with. With 1024 units, size is 2046 bytes and at most 1023 units are written.
  DWORD size = sizeof buffer - sizeof(wchar_t);
  DWORD type = 0;
  // A missing value, a read error (including a value longer than the buffer) or a non-text type
  // all give empty text.
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return {};
  }
  return reinterpret_cast<const char16_t*>(buffer);
}

// A missing or non-DWORD value reads as 0, so an entry without LoadBehavior is not connected by
// Start.
DWORD ReadNumber(HKEY key, const wchar_t* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD) {
    return 0;
  }
  return value;
}

// An empty array of Variants: the `custom` argument of every IDTExtensibility2 call.
class CustomArray {
 public:
  // The zero-length array is made fresh for each call and destroyed at scope exit. Copying is
  // deleted, so the array is destroyed exactly once.
  CustomArray() : array_(SafeArrayCreateVector(VT_VARIANT, 0, 0)) {}
  ~CustomArray() { SafeArrayDestroy(array_); }
  CustomArray(const CustomArray&) = delete;
  CustomArray& operator=(const CustomArray&) = delete;
  // Returns the address of the pointer, which is the SAFEARRAY** form the IDTExtensibility2
  // methods take.
  SAFEARRAY** Get() { return &array_; }

 private:
  SAFEARRAY* array_;
};

}  // namespace

// --- COMAddIns and COMAddIn ---

class ComAddIn : public Dispatchable<ComAddIn> {
 public:
  ComAddIn(AddInHost& host, std::u16string prog_id) : host_(&host), prog_id_(std::move(prog_id)) {}
  static const std::vector<Member<ComAddIn>>& Members();
  std::u16string_view TypeName() const override { return u"COMAddIn"; }
  void Detach() {
    host_ = nullptr;
    object_.Reset();
  }
  // Unlike Detach, ClearObject keeps the host link. DisconnectEntry uses it so the add-in can be
  // connected again later.
  void ClearObject() { object_.Reset(); }

 protected:
  std::u16string ExceptionSource() const override { return u"Microsoft Office"; }

 private:
  AddInHost& Host() const {
    // This path is reached by members called after Detach has cleared host_.
    if (host_ == nullptr) RaiseAutomationError(u"The COM add-in is no longer available.");
    return *host_;
  }
  VARIANT GetDescription(const Arguments&);
  VARIANT GetProgId(const Arguments&) { return TextValue(prog_id_); }
  VARIANT GetGuid(const Arguments&);
  VARIANT GetConnect(const Arguments&) { return BoolValue(Host().IsConnected(prog_id_)); }
  void PutConnect(const Arguments& args, const VARIANT& value);
  VARIANT GetObject(const Arguments&) { return ObjectValue(object_.Get()); }
  void PutObject(const Arguments&, const VARIANT& value);
  VARIANT GetApplication(const Arguments&) { return ObjectValue(&Host().App()); }
  VARIANT GetParent(const Arguments&);

  // The pointer does not own the host. Shutdown clears it before deleting the entry, so it never
  // outlives the host.
  AddInHost* host_;
  std::u16string prog_id_;
  // Holds the object set through the Object property. It is emptied on detach and on
  // disconnection.
  ComPtr<IDispatch> object_;
};

class ComAddIns : public Dispatchable<ComAddIns> {
 public:
  explicit ComAddIns(AddInHost& host) : host_(&host) {}
  static const std::vector<Member<ComAddIns>>& Members();
  std::u16string_view TypeName() const override { return u"COMAddIns"; }
  void Detach() { host_ = nullptr; }

 protected:
  std::u16string ExceptionSource() const override { return u"Microsoft Office"; }

 private:
  AddInHost& Host() const {
    if (host_ == nullptr) RaiseAutomationError(u"The COM add-ins are no longer available.");
    return *host_;
  }
  VARIANT GetCount(const Arguments&) { return LongValue(static_cast<LONG>(Host().AddInCount())); }
  VARIANT Item(const Arguments& args);
  // Lists the add-ins registered since start-up (Office's COMAddIns.Update).
  VARIANT Update(const Arguments&) {
    Host().ReadKeys();
    return EmptyValue();
  }
  VARIANT GetApplication(const Arguments&) { return ObjectValue(&Host().App()); }

  AddInHost* host_;
};

// Each entry matches one registry key and its prog_id is that key's name. addin and dispatch are
// set only while the add-in is connected, and ribbon means something only when has_ribbon is true.
struct AddInHost::Entry {
  std::u16string prog_id;
  std::u16string friendly_name;
  std::u16string description;
  DWORD load_behavior = 0;
  Shared<ComAddIn> com_addin;
  ComPtr<IDTExtensibility2> addin;
  ComPtr<IDispatch> dispatch;
  Shared<CtpFactory> factory;
  RibbonXml ribbon;
  bool has_ribbon = false;
};

const std::vector<Member<ComAddIn>>& ComAddIn::Members() {
  using C = ComAddIn;
  static const std::vector<Member<C>> members = {
      {.name = u"Description", .id = 0, .get = &C::GetDescription},
      {.name = u"ProgId", .id = 3, .get = &C::GetProgId},
      {.name = u"Guid", .id = 4, .get = &C::GetGuid},
      {.name = u"Connect", .id = 6, .get = &C::GetConnect, .put = &C::PutConnect},
      {.name = u"Object", .id = 7, .get = &C::GetObject, .put = &C::PutObject},
      {.name = u"Parent", .id = 8, .get = &C::GetParent},
      {.name = u"Application", .id = 0x94, .get = &C::GetApplication},
  };
  return members;
}

VARIANT ComAddIn::GetDescription(const Arguments&) {
  const AddInHost::Entry* entry = Host().Find(prog_id_);
  // Uses the friendly name, or the description when the friendly name is empty. A prog id with no
  // entry gives empty text.
  return TextValue(entry != nullptr ? (entry->friendly_name.empty() ? entry->description : entry->friendly_name) : u"");
}

VARIANT ComAddIn::GetGuid(const Arguments&) {
  CLSID clsid{};
  const std::u16string name = prog_id_;
  // A prog id not registered as a class gives empty text. Otherwise the GUID is written in braced
  // form (38 characters plus a terminator), which fits the 40-unit buffer.
  if (FAILED(CLSIDFromProgID(Wide(name), &clsid))) return TextValue(u"");
  wchar_t text[40] = {};
  StringFromGUID2(clsid, text, 40);
  return TextValue(reinterpret_cast<const char16_t*>(text));
}

void ComAddIn::PutConnect(const Arguments& args, const VARIANT& value) {
  OwnedVariant flag;
  // Any value is first converted to VT_BOOL, and any non-false result asks for a connection.
  args.Convert(value, VT_BOOL, flag.Out());
  const HRESULT hr = Host().Connect(prog_id_, V_BOOL(&flag.Get()) != VARIANT_FALSE);
  if (FAILED(hr)) throw AutomationError{u"Unable to connect the COM add-in " + prog_id_, hr};
}

void ComAddIn::PutObject(const Arguments&, const VARIANT& value) {
  object_.Reset();
  // Only dispatch values are kept; any other value just clears the object.
  if (V_VT(&value) == VT_DISPATCH) object_ = V_DISPATCH(&value);
}

VARIANT ComAddIn::GetParent(const Arguments&) {
  // collection_ is empty before Start and after Shutdown.
  return ObjectValue(Host().collection_.Get());
}

const std::vector<Member<ComAddIns>>& ComAddIns::Members() {
  using C = ComAddIns;
  static const std::vector<Member<C>> members = {
      {.name = u"Item", .id = 0, .parameters = {u"Index"}, .required = 1, .call = &C::Item},
      {.name = u"Count", .id = 1, .get = &C::GetCount},
      {.name = u"Update", .id = 2, .call = &C::Update},
      {.name = u"Parent", .id = 3, .get = &C::GetApplication},
      {.name = u"Application", .id = 0x94, .get = &C::GetApplication},
  };
  return members;
}

VARIANT ComAddIns::Item(const Arguments& args) {
  std::vector<std::u16string> names;
  // The names are collected in addins_ order, so the index CollectionIndex returns can be used on
  // addins_ directly.
  for (const AddInHost::Entry* entry : Host().addins_) names.push_back(entry->prog_id);
  return ObjectValue(Host().addins_[CollectionIndex(args, names)]->com_addin.Get());
}

// --- The host ---

AddInHost::AddInHost(ExcelApplication& app, ExcelWindows& windows, std::u16string application)
    : app_(Shared<ExcelApplication>::From(&app)), windows_(windows), application_(std::move(application)) {}

AddInHost::~AddInHost() {
  // Because Shutdown empties addins_, a second Shutdown does nothing. The destructor can therefore
  // follow an explicit Shutdown.
  Shutdown();
}

void AddInHost::Start() {
  // collection_ is set only here and reset only by Shutdown, so a repeated Start returns early.
  if (collection_) return;  // started already
  ReadKeys();
  collection_ = MakeShared<ComAddIns>(*this);
  // The collection is published before any add-in connects, so OnConnection can already reach
  // COMAddIns through the application.
  app_->SetComAddIns(Shared<DispatchObject>::From(collection_.Get()));
  for (Entry* entry : addins_) {
    // Only a LoadBehavior of exactly 3 connects at start; a value of 2, for example, leaves the
    // entry unconnected.
    if (entry->load_behavior == 3) ConnectEntry(*entry, ext_cm_Startup);
  }
  // OnStartupComplete follows all start-up connections and goes only to entries whose connection
  // succeeded.
  for (Entry* entry : addins_) {
    if (!entry->addin) continue;
    CustomArray custom;
    Record(*entry, u"OnStartupComplete", entry->addin->OnStartupComplete(custom.Get()));
  }
}

// Lists the add-ins of the registry that are not listed yet (their values read once).
void AddInHost::ReadKeys() {
  // For example, an application of Excel reads HKCU\Software\Microsoft\Office\Excel\AddIns. If
  // that key is missing, the list stays as it is.
  const std::u16string path = u"Software\\Microsoft\\Office\\" + application_ + u"\\AddIns";
  HKEY root = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(path), 0, KEY_READ, &root) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256] = {};
    DWORD length = 256;
    // Enumeration stops at the first failure, which includes ERROR_NO_MORE_ITEMS at the end of the
    // subkeys.
    if (RegEnumKeyExW(root, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // An entry already listed keeps the values read the first time; names are matched by SameName.
    if (Find(reinterpret_cast<const char16_t*>(name)) != nullptr) continue;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    // Entries are raw allocations owned by addins_ and deleted only in Shutdown.
    auto* entry = new Entry;
    entry->prog_id = reinterpret_cast<const char16_t*>(name);
    entry->friendly_name = ReadText(key, L"FriendlyName");
    entry->description = ReadText(key, L"Description");
    entry->load_behavior = ReadNumber(key, L"LoadBehavior");
    entry->com_addin = MakeShared<ComAddIn>(*this, entry->prog_id);
    RegCloseKey(key);
    addins_.push_back(entry);
  }
  RegCloseKey(root);
}

// Shutdown runs in a fixed order. OnBeginShutdown goes to every connected add-in, then every entry
// is disconnected, then the collection is withdrawn. Last, each ComAddIn is detached before its
// entry is deleted, so later calls on a ComAddIn reach the host-lost path instead of a freed
// entry.
void AddInHost::Shutdown() {
  for (Entry* entry : addins_) {
    if (!entry->addin) continue;
    CustomArray custom;
    Record(*entry, u"OnBeginShutdown", entry->addin->OnBeginShutdown(custom.Get()));
  }
  for (Entry* entry : addins_) DisconnectEntry(*entry, ext_dm_HostShutdown);
  if (collection_) {
    collection_->Detach();
    app_->SetComAddIns({});
    collection_.Reset();
  }
  for (Entry* entry : addins_) {
    entry->com_addin->Detach();
    delete entry;
  }
  addins_.clear();
}

// A linear search that returns the first entry matching by SameName.
AddInHost::Entry* AddInHost::Find(std::u16string_view prog_id) const {
  for (Entry* entry : addins_) {
    if (SameName(entry->prog_id, prog_id)) return entry;
  }
  return nullptr;
}

bool AddInHost::IsConnected(std::u16string_view prog_id) const {
  const Entry* entry = Find(prog_id);
  return entry != nullptr && entry->addin;
}

IDispatch* AddInHost::AddInObject(std::u16string_view prog_id) const {
  const Entry* entry = Find(prog_id);
  return entry != nullptr ? entry->dispatch.Get() : nullptr;
}

CtpFactory* AddInHost::Factory(std::u16string_view prog_id) const {
  const Entry* entry = Find(prog_id);
  return entry != nullptr ? entry->factory.Get() : nullptr;
}

const RibbonXml* AddInHost::Ribbon(std::u16string_view prog_id) const {
  const Entry* entry = Find(prog_id);
  return entry != nullptr && entry->has_ribbon ? &entry->ribbon : nullptr;
}

HRESULT AddInHost::Connect(std::u16string_view prog_id, bool connect) {
  Entry* entry = Find(prog_id);
  if (entry == nullptr) return DISP_E_BADINDEX;
  // A request for the state the entry is already in succeeds without calling the add-in.
  if (connect == static_cast<bool>(entry->addin)) return S_OK;
  if (!connect) {
    DisconnectEntry(*entry, ext_dm_UserClosed);
    return S_OK;
  }
  return ConnectEntry(*entry, ext_cm_AfterStartup);
}

HRESULT AddInHost::ConnectEntry(Entry& entry, ext_ConnectMode mode) {
  ComPtr<IUnknown> object;
  // Without a creator, connecting fails with E_FAIL. A creator that reports success but returns no
  // object is also treated as E_FAIL.
  HRESULT hr = addin_creator_ ? addin_creator_(entry.prog_id, object.Out()) : E_FAIL;
  if (SUCCEEDED(hr) && !object) hr = E_FAIL;
  ComPtr<IDTExtensibility2> addin;
  if (SUCCEEDED(hr)) hr = object->QueryInterface(IID_IDTExtensibility2, addin.OutVoid());
  if (FAILED(hr)) {
    // Failures in creating the object or in QueryInterface are logged under Create.
    Record(entry, u"Create", hr);
    return hr;
  }
  {
    CustomArray custom;
    hr = addin->OnConnection(app_.Get(), mode, entry.com_addin.Get(), custom.Get());
    Record(entry, u"OnConnection", hr, mode);
  }
  // If OnConnection fails, the entry stays unconnected and the add-in is released when this method
  // returns.
  if (FAILED(hr)) return hr;
  // addin is set only after OnConnection succeeds, so IsConnected reports false while OnConnection
  // is running.
  entry.addin = addin;
  entry.dispatch = object.Query<IDispatch>();
  // Ribbon XML and task pane factories are handled only for a version of 12 or above.
  if (app_->Version() >= 12) {
    ComPtr<IRibbonExtensibility> ribbon = object.Query<IRibbonExtensibility>();
    if (ribbon) {
      BSTR id = SysAllocString(L"Microsoft.Excel.Workbook");
      BSTR xml = nullptr;
      const HRESULT got = ribbon->GetCustomUI(id, &xml);
      SysFreeString(id);
      Record(entry, u"GetCustomUI", got);
      if (SUCCEEDED(got)) {
        // A null XML string is treated as empty text.
        entry.ribbon = CheckRibbonXml(xml != nullptr ? std::u16string_view(reinterpret_cast<const char16_t*>(xml),
                                                                           SysStringLen(xml))
                                                     : std::u16string_view());
        entry.has_ribbon = true;
        for (RibbonCallback& callback : entry.ribbon.callbacks) {
          // A callback stays unresolved when the add-in has no IDispatch or when its name lookup
          // fails.
          if (!entry.dispatch) continue;
          LPOLESTR names[] = {const_cast<LPOLESTR>(Wide(callback.name))};
          DISPID id_of = DISPID_UNKNOWN;
          if (SUCCEEDED(entry.dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id_of))) {
            callback.dispid = id_of;
          }
        }
      }
      SysFreeString(xml);
    }
    ComPtr<ICustomTaskPaneConsumer> consumer = object.Query<ICustomTaskPaneConsumer>();
    if (consumer) {
      // The factory shares the application, the windows and control_creator_ with the host.
      entry.factory = MakeShared<CtpFactory>(app_, windows_, control_creator_);
      Record(entry, u"CTPFactoryAvailable", consumer->CTPFactoryAvailable(entry.factory.Get()));
    }
  }
  CustomArray custom;
  // OnAddInsUpdate reaches every connected add-in, both at start-up and afterwards.
  Record(entry, u"OnAddInsUpdate", addin->OnAddInsUpdate(custom.Get()));
  return S_OK;
}

void AddInHost::DisconnectEntry(Entry& entry, ext_DisconnectMode mode) {
  if (!entry.addin) return;
  // The local reference keeps the add-in alive while OnDisconnection runs, even though entry.addin
  // is reset further on.
  ComPtr<IDTExtensibility2> addin = entry.addin;
  {
    CustomArray custom;
    Record(entry, u"OnDisconnection", addin->OnDisconnection(mode, custom.Get()), mode);
  }
  if (entry.factory) {
    entry.factory->Retire();
    entry.factory.Reset();
  }
  entry.com_addin->ClearObject();
  entry.ribbon = RibbonXml{};
  entry.has_ribbon = false;
  entry.dispatch.Reset();
  // addin is reset last, so IsConnected keeps reporting true until the cleanup above is done.
  entry.addin.Reset();
}

HRESULT AddInHost::ClickRibbonButton(std::u16string_view prog_id, std::u16string_view button_id) {
  Entry* entry = Find(prog_id);
  // Returns E_UNEXPECTED for an unknown prog id, an entry without ribbon XML, or an add-in without
  // IDispatch.
  if (entry == nullptr || !entry->has_ribbon || !entry->dispatch) return E_UNEXPECTED;
  const RibbonCallback* action = entry->ribbon.Callback(button_id, u"onAction");
  if (action == nullptr) return DISP_E_MEMBERNOTFOUND;
  // An unresolved callback is not invoked, and the call is recorded as DISP_E_UNKNOWNNAME.
  HRESULT hr = DISP_E_UNKNOWNNAME;
  if (action->Resolved()) {
    Shared<RibbonControl> control = MakeShared<RibbonControl>(std::u16string(button_id),
                                                              entry->ribbon.Attribute(button_id, u"tag"),
                                                              app_->ActiveWorkbook() != nullptr ? app_.Get() : nullptr);
    VARIANT argument;
    V_VT(&argument) = VT_DISPATCH;
    // The argument is not AddRef'd; the control stays alive for the call through `control`.
    V_DISPATCH(&argument) = static_cast<IRibbonControl*>(control.Get());
    DISPPARAMS params{&argument, nullptr, 1, 0};
    EXCEPINFO exception{};
    hr = entry->dispatch->Invoke(action->dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                                 &exception, nullptr);
    // The exception strings start null because of the zero initialisation and are freed whether or
    // not the add-in filled them.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  }
  // The call is logged under the callback's name, not under onAction.
  Record(*entry, action->name, hr);
  return hr;
}

void AddInHost::Record(const Entry& entry, std::u16string method, HRESULT result, long mode) {
  calls_.push_back({entry.prog_id, std::move(method), result, mode});
}

}  // namespace tdl::office
