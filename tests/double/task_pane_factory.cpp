/*
 * Simulates Office custom task panes with real Win32 windows: a CtpFactory creates a content
 * control by ProgID, builds a CustomTaskPane's window chain, and sites the control in it through
 * ATL's container. Script and vtable callers both go through the dispatch member tables, so the
 * same checks (RequireAlive, range and restriction tests) apply to each. The factory holds every
 * live pane. Delete destroys a pane's windows and then tells the factory to Forget it, while
 * DeleteAll and Retire destroy every pane directly. Visibility and dock changes fire events
 * through the pane's embedded PaneEventsPoint, whose reference counting is delegated to the pane.
 */
#include "tests/double/task_pane_factory.h"

#include <olectl.h>

#include <algorithm>

#include "tests/double/owned_variant.h"

namespace tdl::office {

namespace {

// char16_t and wchar_t are both 16-bit UTF-16 on Windows, so the buffer is passed through as is.
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

// Every child starts at 200 x 300 at the parent's origin. The window class must already be
// registered in the process, or CreateWindowExW returns null.
HWND Child(HWND parent, const wchar_t* class_name, const std::u16string& title, DWORD style = kChildStyle) {
  return CreateWindowExW(0, class_name, Wide(title), style, 0, 0, 200, 300, parent, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

using AttachControl = HRESULT(WINAPI*)(IUnknown* control, HWND window, IUnknown** container);

// ATL's container, from the system's atl.dll (loaded once for the process).
AttachControl AtlAttach() {
  // Runs once per process. If atl.dll or its export is missing, the null result is kept and every
  // later Site fails with E_NOTIMPL.
  static const AttachControl attach = [] {
    HMODULE atl = LoadLibraryW(L"atl.dll");
    if (atl == nullptr) return AttachControl{};
    // AtlAxWinInit registers ATL's host window support before any control is attached.
    auto init = reinterpret_cast<BOOL(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    if (init != nullptr) init();
    return reinterpret_cast<AttachControl>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxAttachControl")));
  }();
  return attach;
}

// Raised errors carry E_FAIL unless a more specific code is passed.
[[noreturn]] void RaisePaneError(std::u16string description, SCODE code = E_FAIL) {
  throw AutomationError{std::move(description), code};
}

// Top and bottom count as horizontal docks. Width changes and NoHorizontal restrictions test
// against this.
bool IsHorizontal(MsoCTPDockPosition position) {
  return position == msoCTPDockPositionTop || position == msoCTPDockPositionBottom;
}

// The document window that a pane belongs to: Excel's workbook window.
class DocumentWindow : public Dispatchable<DocumentWindow> {
 public:
  // window_ is borrowed, while app_ keeps the Application alive for the Application getter.
  DocumentWindow(Shared<ExcelApplication> app, HWND window) : app_(std::move(app)), window_(window) {}
  static const std::vector<Member<DocumentWindow>>& Members() {
    using W = DocumentWindow;
    static const std::vector<Member<W>> members = {
        {.name = u"Application", .id = 0x94, .get = &W::GetApplication},
        {.name = u"Caption", .id = 0x8B, .get = &W::GetCaption},
        {.name = u"Hwnd", .id = 0x7C8, .get = &W::GetHwnd},
    };
    return members;
  }
  std::u16string_view TypeName() const override { return u"Window"; }

 protected:
  std::u16string ExceptionSource() const override { return app_->ErrorSource(); }

 private:
  VARIANT GetApplication(const Arguments&) { return ObjectValue(app_.Get()); }
  VARIANT GetCaption(const Arguments&) {
    // Captions longer than 255 characters are cut off at the buffer's end.
    wchar_t text[256] = {};
    GetWindowTextW(window_, text, 256);
    return TextValue(reinterpret_cast<const char16_t*>(text));
  }
  // The HWND is truncated to a 32-bit LONG.
  VARIANT GetHwnd(const Arguments&) { return LongValue(static_cast<LONG>(reinterpret_cast<LONG_PTR>(window_))); }

  Shared<ExcelApplication> app_;
  HWND window_;
};

}  // namespace

HRESULT CreateByProgId(std::u16string_view prog_id, IUnknown** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  const std::u16string name(prog_id);
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(Wide(name), &clsid);
  // When the ProgID lookup fails, the per-user registration is read directly. If that is absent
  // too, the original lookup error is returned.
  if (FAILED(hr)) {
    // Windows merges the user's classes into HKEY_CLASSES_ROOT; Wine's ProgID lookup may not.
    wchar_t text[64] = {};
    // RegQueryValueW takes the size in bytes. The 64 characters hold a braced GUID string and its
    // terminator.
    LONG size = sizeof text;
    const std::u16string key = u"Software\\Classes\\" + name + u"\\CLSID";
    if (RegQueryValueW(HKEY_CURRENT_USER, Wide(key), text, &size) != ERROR_SUCCESS) return hr;
    hr = CLSIDFromString(text, &clsid);
    if (FAILED(hr)) return hr;
  }
  // Only in-process servers are created, and the caller receives IUnknown.
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(out));
}

// --- The connection point ---

HRESULT PaneEventsPoint::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  // The point answers for IUnknown and IConnectionPoint only. Both hand back the point itself,
  // with a reference counted on the pane.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}
// The point lives inside its pane: it counts on the pane.
ULONG PaneEventsPoint::AddRef() { return container_->AddRef(); }
// The point has no count of its own, so holding the point keeps the pane alive.
ULONG PaneEventsPoint::Release() { return container_->Release(); }

HRESULT PaneEventsPoint::GetConnectionInterface(IID* iid) {
  if (iid == nullptr) return E_POINTER;
  *iid = DIID__CustomTaskPaneEvents;
  return S_OK;
}

HRESULT PaneEventsPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
  if (out == nullptr) return E_POINTER;
  *out = container_;
  // The caller receives its own reference to the pane.
  container_->AddRef();
  return S_OK;
}

HRESULT PaneEventsPoint::Advise(IUnknown* sink, DWORD* cookie) {
  // The cookie is zeroed first, so a failed Advise reports 0. Successful cookies start at 1 and
  // rise without reuse, so 0 never names a sink.
  if (cookie != nullptr) *cookie = 0;
  if (sink == nullptr || cookie == nullptr) return E_POINTER;
  ComPtr<IDispatch> dispatch;
  // A sink is accepted if it implements the event dispinterface, or failing that plain IDispatch.
  // Either way, events are later sent through Invoke.
  if (FAILED(sink->QueryInterface(DIID__CustomTaskPaneEvents, dispatch.OutVoid())) &&
      FAILED(sink->QueryInterface(IID_IDispatch, dispatch.OutVoid()))) {
    return CONNECT_E_CANNOTCONNECT;
  }
  *cookie = next_cookie_++;
  sinks_.push_back({*cookie, dispatch});
  return S_OK;
}

HRESULT PaneEventsPoint::Unadvise(DWORD cookie) {
  const auto found = std::find_if(sinks_.begin(), sinks_.end(), [&](const Sink& s) { return s.cookie == cookie; });
  // A cookie that is unknown or already unadvised gives CONNECT_E_NOCONNECTION.
  if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
  sinks_.erase(found);
  return S_OK;
}

HRESULT PaneEventsPoint::EnumConnections(IEnumConnections** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTIMPL;
}

void PaneEventsPoint::Fire(DISPID id, IDispatch* pane) {
  // The copy lets a sink Advise or Unadvise from inside its callback without invalidating this
  // loop. A sink removed mid-loop still gets this one event.
  const std::vector<Sink> sinks = sinks_;
  for (const Sink& sink : sinks) {
    // The pane is lent to the sink without AddRef, and the VARIANT is never cleared. The sink must
    // AddRef the pane if it keeps it.
    VARIANT argument;
    V_VT(&argument) = VT_DISPATCH;
    V_DISPATCH(&argument) = pane;
    DISPPARAMS params{&argument, nullptr, 1, 0};
    // Sink failures and results are ignored, so one failing sink does not stop the others.
    sink.dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }
}

// --- The factory ---

CtpFactory::CtpFactory(Shared<ExcelApplication> app, ExcelWindows& windows, ProgIdCreator creator)
    : app_(std::move(app)), windows_(windows), creator_(std::move(creator)) {}

// Panes still alive when the factory goes are destroyed, not just released.
CtpFactory::~CtpFactory() { DeleteAll(); }

const std::vector<Member<CtpFactory>>& CtpFactory::Members() {
  using F = CtpFactory;
  static const std::vector<Member<F>> members = {
      {.name = u"CreateCTP", .id = 1, .parameters = {u"CTPAxID", u"CTPTitle", u"CTPParentWindow"}, .required = 2,
       .call = &F::Create},
  };
  return members;
}

HRESULT CtpFactory::CreateCTP(BSTR prog_id, BSTR title, VARIANT parent, _CustomTaskPane** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // The caller's BSTRs are placed in VARIANTs without copies and are never cleared here, so
  // ownership stays with the caller.
  VARIANT id_value;
  V_VT(&id_value) = VT_BSTR;
  V_BSTR(&id_value) = prog_id;
  VARIANT title_value;
  V_VT(&title_value) = VT_BSTR;
  V_BSTR(&title_value) = title;
  VARIANT result;
  VariantInit(&result);
  // The vtable path goes through the same dispatch member as scripts, so it gets Create's checks
  // and its error info.
  HRESULT hr = Call(1, DISPATCH_METHOD, {id_value, title_value, parent}, &result);
  if (SUCCEEDED(hr)) {
    // A non-object result becomes E_FAIL. On success, *out holds its own reference from
    // QueryInterface, which survives the VariantClear below.
    hr = V_VT(&result) == VT_DISPATCH && V_DISPATCH(&result) != nullptr
             ? V_DISPATCH(&result)->QueryInterface(IID__CustomTaskPane, reinterpret_cast<void**>(out))
             : E_FAIL;
  }
  VariantClear(&result);
  return hr;
}

VARIANT CtpFactory::Create(const Arguments& args) {
  // Checked first, so a retired factory creates neither a control nor any windows.
  if (Retired()) RaisePaneError(u"The add-in that owns this task pane factory is no longer connected.");
  const std::u16string prog_id = args.Text(0, u"");
  const std::u16string title = args.Text(1, u"");
  ComPtr<IUnknown> control;
  const HRESULT created = creator_ ? creator_(prog_id, control.Out()) : E_FAIL;
  // A creator that reports success but yields no control is treated as E_FAIL.
  if (FAILED(created) || !control) RaisePaneError(u"Unable to create the control " + prog_id, FAILED(created) ? created : E_FAIL);
  // The pane's windows exist before the control is sited. If siting fails, Destroy removes those
  // windows, and the pane is never added to panes_.
  Shared<CustomTaskPane> pane = MakeShared<CustomTaskPane>(*this, title);
  const HRESULT sited = pane->Site(control.Get());
  if (FAILED(sited)) {
    pane->Destroy();
    RaisePaneError(u"Unable to site the control " + prog_id + u" in the task pane", sited);
  }
  panes_.push_back(pane);
  return ObjectValue(pane->AsDispatch());
}

void CtpFactory::DeleteAll() {
  // panes_ is emptied before any pane is destroyed, so Panes() reads empty during teardown. The
  // local vector keeps each pane alive until the loop ends.
  std::vector<Shared<CustomTaskPane>> panes;
  panes.swap(panes_);
  for (Shared<CustomTaskPane>& pane : panes) pane->Destroy();
}

void CtpFactory::Retire() {
  // Panes go before the Application reference. Once app_ is null, Retired() is true and Create
  // refuses.
  DeleteAll();
  app_.Reset();
}

void CtpFactory::Forget(CustomTaskPane* pane) {
  const auto found = std::find_if(panes_.begin(), panes_.end(), [&](const Shared<CustomTaskPane>& p) { return p.Get() == pane; });
  // A pane the factory no longer lists, such as one already removed by DeleteAll, is ignored.
  if (found == panes_.end()) return;
  // If the factory held the last reference, the pane's destructor runs at the end of this function
  // rather than inside erase.
  Shared<CustomTaskPane> keep = *found;  // the pane may be held by nobody else
  panes_.erase(found);
}

// --- The pane ---

CustomTaskPane::CustomTaskPane(CtpFactory& factory, std::u16string title)
    : factory_(&factory),
      app_(Shared<ExcelApplication>::From(&factory.App())),
      windows_(factory.Windows()),
      title_(std::move(title)),
      events_(this) {
  // The bar lacks WS_VISIBLE, so a new pane starts hidden in the right dock, matching visible_ =
  // false. The inner windows use kChildStyle and show once the bar does.
  bar_ = Child(windows_.Dock(DockPosition::Right), L"MsoCommandBar", title_, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  work_pane_ = Child(bar_, L"MsoWorkPane", title_);
  HWND window = work_pane_;
  // The chain is walked one level at a time, and each window becomes the parent of the next.
  for (const wchar_t* name : {L"NUIPane", L"NetUIHWND", L"NetUICtrlNotifySink"}) window = Child(window, name, u"");
  ocx_host_ = Child(window, L"CMMOcxHost", u"");
  Layout();
}

HRESULT CustomTaskPane::Site(IUnknown* control) {
  const AttachControl attach = AtlAttach();
  // On success, ATL's container lands in container_ and becomes the control's site. On failure,
  // control_ stays null.
  const HRESULT sited = attach != nullptr ? attach(control, ocx_host_, container_.Out()) : E_NOTIMPL;
  if (FAILED(sited)) return sited;
  control_ = control;
  Layout();
  return S_OK;
}

// Destroy returns early on a pane that is already deleted, so running it again here does nothing.
CustomTaskPane::~CustomTaskPane() { Destroy(); }

const std::vector<Member<CustomTaskPane>>& CustomTaskPane::Members() {
  using P = CustomTaskPane;
  // The ids 0 to 9 are also the ids the vtable accessors below pass to Get, Put and Call.
  static const std::vector<Member<P>> members = {
      {.name = u"Title", .id = 0, .get = &P::GetTitle},
      {.name = u"Application", .id = 1, .get = &P::GetApplicationOf},
      {.name = u"Window", .id = 2, .get = &P::GetWindow},
      {.name = u"Visible", .id = 3, .get = &P::GetVisible, .put = &P::PutVisible},
      {.name = u"ContentControl", .id = 4, .get = &P::GetContentControl},
      {.name = u"Height", .id = 5, .get = &P::GetHeight, .put = &P::PutHeight},
      {.name = u"Width", .id = 6, .get = &P::GetWidth, .put = &P::PutWidth},
      {.name = u"DockPosition", .id = 7, .get = &P::GetDockPosition, .put = &P::PutDockPosition},
      {.name = u"DockPositionRestrict", .id = 8, .get = &P::GetDockPositionRestrict, .put = &P::PutDockPositionRestrict},
      {.name = u"Delete", .id = 9, .call = &P::CallDelete},
  };
  return members;
}

HRESULT CustomTaskPane::QueryInterface(REFIID iid, void** out) {
  // Only IConnectionPointContainer is added here. Every other interface goes to DualDispatchable.
  if (out != nullptr && IsEqualIID(iid, IID_IConnectionPointContainer)) {
    *out = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
  }
  return DualDispatchable::QueryInterface(iid, out);
}

// Each vtable accessor converts through the member table, so a deleted pane fails here the same
// way it does for scripts.
HRESULT CustomTaskPane::get_Title(BSTR* out) { return Get(0, out, TakeText); }
HRESULT CustomTaskPane::get_Application(IDispatch** out) { return Get(1, out, TakeObject); }
HRESULT CustomTaskPane::get_Window(IDispatch** out) { return Get(2, out, TakeObject); }
HRESULT CustomTaskPane::get_Visible(VARIANT_BOOL* out) { return Get(3, out, TakeBool); }
HRESULT CustomTaskPane::put_Visible(VARIANT_BOOL value) {
  VARIANT v;
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = value;
  return Put(3, v);
}
HRESULT CustomTaskPane::get_ContentControl(IDispatch** out) { return Get(4, out, TakeObject); }
HRESULT CustomTaskPane::get_Height(int* out) { return Get(5, out, [](VARIANT& v) { return static_cast<int>(TakeLong(v)); }); }
HRESULT CustomTaskPane::put_Height(int value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return Put(5, v);
}
HRESULT CustomTaskPane::get_Width(int* out) { return Get(6, out, [](VARIANT& v) { return static_cast<int>(TakeLong(v)); }); }
HRESULT CustomTaskPane::put_Width(int value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return Put(6, v);
}
HRESULT CustomTaskPane::get_DockPosition(MsoCTPDockPosition* out) {
  return Get(7, out, [](VARIANT& v) { return static_cast<MsoCTPDockPosition>(TakeLong(v)); });
}
HRESULT CustomTaskPane::put_DockPosition(MsoCTPDockPosition value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return Put(7, v);
}
HRESULT CustomTaskPane::get_DockPositionRestrict(MsoCTPDockPositionRestrict* out) {
  return Get(8, out, [](VARIANT& v) { return static_cast<MsoCTPDockPositionRestrict>(TakeLong(v)); });
}
HRESULT CustomTaskPane::put_DockPositionRestrict(MsoCTPDockPositionRestrict value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return Put(8, v);
}
HRESULT CustomTaskPane::Delete() { return Call(9, DISPATCH_METHOD); }

HRESULT CustomTaskPane::EnumConnectionPoints(IEnumConnectionPoints** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT CustomTaskPane::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // Only the event dispinterface's IID is served here. The returned reference is counted on the
  // pane.
  if (!IsEqualIID(iid, DIID__CustomTaskPaneEvents)) return CONNECT_E_NOCONNECTION;
  *out = &events_;
  events_.AddRef();
  return S_OK;
}

// Returns null once the pane is deleted, or if CMMOcxHost has no child yet.
HWND CustomTaskPane::ControlWindow() const { return ocx_host_ != nullptr ? ::GetWindow(ocx_host_, GW_CHILD) : nullptr; }

void CustomTaskPane::UserCloses() {
  // Both user actions are ignored on a deleted pane. Unlike PutDockPosition, UserDocks skips the
  // DockPositionRestrict check.
  if (!Deleted()) SetVisible(false);
}

void CustomTaskPane::UserDocks(MsoCTPDockPosition position) {
  if (!Deleted()) SetDock(position);
}

void CustomTaskPane::Destroy() {
  // A null bar_ marks the pane as deleted, which makes Destroy idempotent.
  if (bar_ == nullptr) return;
  if (control_) {
    ComPtr<IOleObject> object = control_.Query<IOleObject>();
    if (object) {
      // The control is closed and loses its client site while its windows still exist.
      object->Close(OLECLOSE_NOSAVE);
      object->SetClientSite(nullptr);
    }
  }
  // Destroying the bar also destroys every descendant window, including the control's own.
  DestroyWindow(bar_);
  bar_ = work_pane_ = ocx_host_ = nullptr;
  container_.Reset();
  control_.Reset();
  // The sinks are dropped, so a deleted pane fires nothing. The factory pointer is cleared, but
  // the factory's list is left to the caller.
  events_.Clear();
  factory_ = nullptr;
}

void CustomTaskPane::RequireAlive() const {
  if (Deleted()) RaisePaneError(u"The taskpane has been deleted or is otherwise no longer valid.");
}

void CustomTaskPane::SetVisible(bool visible) {
  // Setting the current value neither touches the window nor fires an event.
  if (visible == visible_) return;
  visible_ = visible;
  // SW_SHOWNA shows the bar without activating it.
  ShowWindow(bar_, visible ? SW_SHOWNA : SW_HIDE);
  Layout();
  // The pane is passed as its dual interface, which is an IDispatch.
  events_.Fire(1, static_cast<_CustomTaskPane*>(this));
}

void CustomTaskPane::SetDock(MsoCTPDockPosition position) {
  // A repeated position does nothing, so no event is fired.
  if (position == dock_) return;
  dock_ = position;
  const LONG_PTR style = GetWindowLongPtrW(bar_, GWL_STYLE);
  if (position == msoCTPDockPositionFloating) {
    // Floating turns the bar into a captioned top-level popup. SetParent follows the style change.
    SetWindowLongPtrW(bar_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_CHILD)) | WS_POPUP | WS_CAPTION);
    SetParent(bar_, nullptr);
  } else {
    SetWindowLongPtrW(bar_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP | WS_CAPTION)) | WS_CHILD);
    // The cast carries the value across unchanged, so DockPosition's values must line up with
    // MsoCTPDockPosition's.
    SetParent(bar_, windows_.Dock(static_cast<DockPosition>(position)));
  }
  Layout();
  events_.Fire(2, static_cast<_CustomTaskPane*>(this));
}

// The bar takes the pane's size (across a vertical dock its width, along a horizontal one its
// height; Excel gives it the rest), then Excel lays its frame out again.
void CustomTaskPane::Layout() {
  // SWP_FRAMECHANGED applies any style change SetDock just made. The bar is then sized to width_ x
  // height_, with 200 x 300 for a new pane.
  SetWindowPos(bar_, nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  windows_.LayOut();
  HWND parent = bar_;
  // Each window down the chain is sized to fill its parent's client area, stopping at CMMOcxHost.
  // The control's own window below it is not resized here.
  for (HWND window = work_pane_; window != nullptr; parent = window, window = ::GetWindow(window, GW_CHILD)) {
    RECT client{};
    GetClientRect(parent, &client);
    SetWindowPos(window, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    if (window == ocx_host_) break;
  }
}

VARIANT CustomTaskPane::GetTitle(const Arguments&) {
  RequireAlive();
  return TextValue(title_);
}

VARIANT CustomTaskPane::GetApplicationOf(const Arguments&) {
  RequireAlive();
  return ObjectValue(app_.Get());
}

VARIANT CustomTaskPane::GetWindow(const Arguments&) {
  RequireAlive();
  // Each read makes a new DocumentWindow object for the workbook window.
  return ObjectValue(MakeShared<DocumentWindow>(app_, windows_.WorkbookWindow()).Get());
}

VARIANT CustomTaskPane::GetVisible(const Arguments&) {
  RequireAlive();
  return BoolValue(visible_);
}

void CustomTaskPane::PutVisible(const Arguments& args, const VARIANT& value) {
  RequireAlive();
  OwnedVariant flag;
  args.Convert(value, VT_BOOL, flag.Out());
  // Any non-zero value converted to VT_BOOL counts as true.
  SetVisible(V_BOOL(&flag.Get()) != VARIANT_FALSE);
}

VARIANT CustomTaskPane::GetContentControl(const Arguments&) {
  RequireAlive();
  // A control without IDispatch, or a pane whose siting failed, yields a null object.
  ComPtr<IDispatch> dispatch = control_.Query<IDispatch>();
  return ObjectValue(dispatch.Get());
}

VARIANT CustomTaskPane::GetHeight(const Arguments&) {
  RequireAlive();
  return LongValue(height_);
}

void CustomTaskPane::PutHeight(const Arguments& args, const VARIANT& value) {
  RequireAlive();
  OwnedVariant number;
  args.Convert(value, VT_I4, number.Out());
  const LONG height = V_I4(&number.Get());
  // The dock test runs before the range test, so setting -1 on a left-docked pane reports the dock
  // error. Floating panes accept both height and width.
  if (dock_ == msoCTPDockPositionLeft || dock_ == msoCTPDockPositionRight) {
    RaisePaneError(u"The height of a task pane docked at the left or right cannot be changed.");
  }
  if (height < 0) RaisePaneError(u"The value is out of range.", E_INVALIDARG);
  height_ = height;
  Layout();
}

VARIANT CustomTaskPane::GetWidth(const Arguments&) {
  RequireAlive();
  return LongValue(width_);
}

void CustomTaskPane::PutWidth(const Arguments& args, const VARIANT& value) {
  RequireAlive();
  OwnedVariant number;
  args.Convert(value, VT_I4, number.Out());
  const LONG width = V_I4(&number.Get());
  // The same ordering applies here: the dock test comes before the range check.
  if (IsHorizontal(dock_)) RaisePaneError(u"The width of a task pane docked at the top or bottom cannot be changed.");
  if (width < 0) RaisePaneError(u"The value is out of range.", E_INVALIDARG);
  width_ = width;
  Layout();
}

VARIANT CustomTaskPane::GetDockPosition(const Arguments&) {
  RequireAlive();
  return LongValue(dock_);
}

void CustomTaskPane::PutDockPosition(const Arguments& args, const VARIANT& value) {
  RequireAlive();
  OwnedVariant number;
  args.Convert(value, VT_I4, number.Out());
  const LONG position = V_I4(&number.Get());
  // Only Left through Floating are accepted. The enum's numbering defines that range.
  if (position < msoCTPDockPositionLeft || position > msoCTPDockPositionFloating) {
    RaisePaneError(u"The value is out of range.", E_INVALIDARG);
  }
  const auto wanted = static_cast<MsoCTPDockPosition>(position);
  // NoChange still allows the current position, which SetDock then ignores without an event.
  // Floating is refused only by NoChange.
  const bool refused = (restrict_ == msoCTPDockPositionRestrictNoChange && wanted != dock_) ||
                       (restrict_ == msoCTPDockPositionRestrictNoHorizontal && IsHorizontal(wanted)) ||
                       (restrict_ == msoCTPDockPositionRestrictNoVertical &&
                        (wanted == msoCTPDockPositionLeft || wanted == msoCTPDockPositionRight));
  if (refused) RaisePaneError(u"The dock position is restricted.");
  SetDock(wanted);
}

VARIANT CustomTaskPane::GetDockPositionRestrict(const Arguments&) {
  RequireAlive();
  return LongValue(restrict_);
}

void CustomTaskPane::PutDockPositionRestrict(const Arguments& args, const VARIANT& value) {
  RequireAlive();
  OwnedVariant number;
  args.Convert(value, VT_I4, number.Out());
  const LONG restrict = V_I4(&number.Get());
  // A new restriction does not move the pane, even if its current dock is now disallowed.
  if (restrict < msoCTPDockPositionRestrictNone || restrict > msoCTPDockPositionRestrictNoVertical) {
    RaisePaneError(u"The value is out of range.", E_INVALIDARG);
  }
  restrict_ = static_cast<MsoCTPDockPositionRestrict>(restrict);
}

VARIANT CustomTaskPane::CallDelete(const Arguments&) {
  RequireAlive();
  // The factory pointer is read before Destroy clears it.
  CtpFactory* factory = factory_;
  // The extra reference keeps this pane alive through Forget, which may drop the factory's last
  // reference while this method still uses `this`.
  Shared<CustomTaskPane> keep = Shared<CustomTaskPane>::From(this);
  Destroy();
  if (factory != nullptr) factory->Forget(this);
  return EmptyValue();
}

}  // namespace tdl::office
