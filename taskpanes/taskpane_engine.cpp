/*
 * Hosts a caller's window inside an Office task pane and keeps it sized, coloured and shown; the
 * window can be a UserForm, a window handle or "Class:Caption" text. Open reads the application's
 * major version and takes one of two paths. From version 12 it creates a custom task pane whose
 * content control supplies the client windows. Versions 10 and 11 drive the command bar and use a
 * client form the engine creates inside the pane's client window. AcceptUserControl turns the
 * control into a window, and AttachWindow docks, resizes and colours it, then subclasses the pane,
 * pane client and hosted windows; their procedures call back into the engine through the pointer
 * stored as subclass data. End undoes this once per engine, and EndAll ends every live engine.
 */
#include "taskpanes/taskpane_engine.h"

#include <commctrl.h>

#include <cstring>

#include <string>
#include <vector>

#include "frame/boundary.h"
#include "frame/dispatch_read.h"
#include "frame/fault_guard.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "frame/workbook_callback.h"
#include "taskpanes/addin_state.h"
#include "taskpanes/office_calls.h"
#include "taskpanes/taskpane_client.h"
#include "taskpanes/taskpane_finders.h"
#include "windows/excel_finders.h"
#include "windows/stored_application.h"
#include "windows/userform_finders.h"

namespace tdl {
namespace {

// Below version 12 this is always the pane name; in every version it is also the name of the
// command bar whose position Open records.
constexpr char16_t kDefaultPaneName[] = u"Task Pane";
constexpr char16_t kNotAnApplication[] =
    u"The MyApplication parameter is not an Application object of Office (Excel.Application or Word.Application,...)";
constexpr char16_t kBadUserControl[] =
    u"UserControl can be an UserForm or a handle of the control, or text as \"Class:Caption\".";
// Versions below 10 get no pane at all; from 12 on the custom task pane path replaces the command
// bar path.
constexpr int kFirstTaskPaneVersion = 10;
constexpr int kFirstCustomTaskPaneVersion = 12;
// Command bar Position values; the same constants are also compared with the custom pane's dock
// position.
constexpr LONG kFloating = 4;
constexpr LONG kLeft = 0;
constexpr LONG kTop = 1;
constexpr LONG kRight = 2;
constexpr LONG kBottom = 3;
// One subclass id per hooked window, so each RemoveWindowSubclass matches the SetWindowSubclass
// that installed it.
constexpr UINT_PTR kPaneHook = 0x54503031;
constexpr UINT_PTR kPaneClientHook = 0x54503032;
constexpr UINT_PTR kHostedHook = 0x54503033;

// Every rejection of caller input leaves as an E_FAIL error carrying the message text.
[[noreturn]] void Fail(std::u16string message) { throw ComError(E_FAIL, std::move(message)); }

template <typename Body>
void Swallow(Body&& body) noexcept {
  RunContained(body);
}

// Handles and dock numbers arrive as VT_I4 or VT_I2; AsWindow sign-extends the 32-bit value to a
// handle.
bool IsNumber(VARTYPE type) { return type == VT_I4 || type == VT_I2; }
LONG NumberIn(const VARIANT& value) { return V_VT(&value) == VT_I4 ? V_I4(&value) : V_I2(&value); }
HWND AsWindow(LONG value) { return reinterpret_cast<HWND>(static_cast<LONG_PTR>(value)); }

// `target` := a copy of `value` (references followed).
void AssignCopy(ScopedVariant& target, const VARIANT& value) {
  // The copy is made into a fresh variant first, so a failing VariantCopyInd leaves target
  // unchanged; only after success is the old value cleared.
  ScopedVariant copy;
  ThrowIfFailed(VariantCopyInd(copy.Get(), const_cast<VARIANT*>(&value)));
  VariantClear(target.Get());
  *target = copy.Release();
}

// The engines of the process, for EndAll. Never destroyed (no work at process exit).
std::vector<TaskPaneEngine*>& LiveEngines() {
  static auto* engines = new std::vector<TaskPaneEngine*>();
  return *engines;
}

}  // namespace

// Engines add themselves here and remove themselves in the destructor, so the list holds every
// engine not yet destroyed, ended or not.
TaskPaneEngine::TaskPaneEngine() { LiveEngines().push_back(this); }

// End does nothing for an engine that has already ended.
TaskPaneEngine::~TaskPaneEngine() {
  End();
  std::erase(LiveEngines(), this);
}

// Rescans from the start after each End instead of iterating once, because End runs on_end, whose
// owner may destroy engines and change the list. Each pass ends one engine not yet ended; ended_
// is set at the start of End, so the loop stops once every listed engine has ended. End(true)
// leaves hosted windows shown instead of destroying them.
void TaskPaneEngine::EndAll() noexcept {
  for (;;) {
    TaskPaneEngine* next = nullptr;
    for (TaskPaneEngine* engine : LiveEngines()) {
      if (!engine->ended_) {
        next = engine;
        break;
      }
    }
    if (next == nullptr) return;
    next->End(true);
  }
}

// Both objects live in stored variants; before Open or after End clears them there is no object.
IDispatch* TaskPaneEngine::Application() const { return ObjectIn(*application_); }
IDispatch* TaskPaneEngine::Bar() const { return ObjectIn(*bar_); }

// version_ drives every branch below: below 10 nothing is hosted, 10 and 11 use the command bar,
// 12 and up the custom task pane.
void TaskPaneEngine::ReadVersion() { version_ = ApplicationMajorVersion(Application()); }

// Versions 10 and 11 each have their own pane colour, and every other version shares one.
COLORREF TaskPaneEngine::PaneColour() const {
  if (version_ == 10) return 0xDEEBEF;
  if (version_ == 11) return 0xFFEFDE;
  return 0xF7E7D6;
}

void TaskPaneEngine::Open(const VARIANT& application, const VARIANT& user_control, std::u16string_view name,
                          bool colour_flag, LONG dock_request) {
  // Hooks from an earlier Open are dropped first, because the pane and client windows are looked
  // up again below.
  RemoveHooks();
  colour_flag_ = colour_flag;
  dock_request_ = dock_request;
  IDispatch* app = ObjectIn(application);
  // A non-object application is rejected before anything is stored.
  if (app == nullptr) Fail(kNotAnApplication);
  AssignCopy(application_, application);
  ReadVersion();
  // Below version 12 the given name is ignored; for example, version 11 with name "Tools" still
  // uses kDefaultPaneName.
  pane_name_ = version_ >= kFirstCustomTaskPaneVersion && !name.empty() ? std::u16string(name) : kDefaultPaneName;
  // Below version 10 only the application and version are stored; no pane, bar or hook is touched.
  if (version_ < kFirstTaskPaneVersion) return;
  // Office 2007 and later have the bar too; a failure to read it leaves the bar unknown.
  Swallow([&] {
    const ComPtr<IDispatch> bar = CommandBarNamed(app, kDefaultPaneName);
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = bar.Get();
    // VariantCopy takes its own reference, so bar_ keeps the bar after the smart pointer releases
    // it.
    VariantCopy(bar_.Get(), &v);
    // The recorded position later decides whether the bar is set floating again and whether a hide
    // counts as a close.
    initial_bar_position_ = ReadLong(bar.Get(), u"Position");
  });
  if (version_ >= kFirstCustomTaskPaneVersion) {
    ComPtr<_CustomTaskPane> pane;
    try {
      pane = CreateCustomTaskPane(pane_name_);
    } catch (...) {
      // Without a pane the opening carries on and finds no window.
    }
    if (pane) {
      office_pane_ = pane;
      ComPtr<IDispatch> content;
      ThrowIfFailed(pane->get_ContentControl(content.Out()));
      // If the content control lacks the client interface, client_ stays empty and no client
      // window handles are read.
      client_ = content.Query<IKavTaskPaneClient>();
      if (client_) {
        LONG handle = 0;
        // ClientHandle is the form that is moved with the pane client; ClientHandle2 is the panel
        // whose class brush ApplyColours may set.
        ThrowIfFailed(client_->get_ClientHandle(&handle));
        client_form_window_ = AsWindow(handle);
        ThrowIfFailed(client_->get_ClientHandle2(&handle));
        client_panel_window_ = AsWindow(handle);
      }
      ThrowIfFailed(pane->put_Visible(VARIANT_TRUE));
      // A negative dock_request_ leaves the dock position as Office chose it.
      if (dock_request_ >= 0) ThrowIfFailed(pane->put_DockPosition(static_cast<MsoCTPDockPosition>(dock_request_)));
    }
  }
  ShowBar(true);
  bool screen_updating = true;
  bool screen_read = false;
  // ScreenUpdating is switched on while the pane window is searched. If the first read fails,
  // nothing is written and nothing is restored afterwards.
  Swallow([&] {
    screen_updating = ReadBool(app, u"ScreenUpdating");
    screen_read = true;
    DispatchWrite(app, u"ScreenUpdating", BoolVariant(true));
  });
  pane_window_ = TaskPaneWindow(application, pane_name_);
  if (screen_read) {
    Swallow([&] {
      if (ReadBool(app, u"ScreenUpdating") != screen_updating) DispatchWrite(app, u"ScreenUpdating", BoolVariant(screen_updating));
    });
  }
  // Without the pane window or its client window Open ends here: no control is hosted and no hook
  // is installed.
  if (pane_window_ == nullptr) return;
  pane_client_window_ = TaskPaneClientWindow(pane_window_, pane_name_, version_);
  if (pane_client_window_ == nullptr) return;
  // Below version 12, ShowBar docks a floating bar to the left; a bar that floated when Open began
  // is set floating again.
  if (initial_bar_position_ == kFloating && Bar() != nullptr) {
    Swallow([&] { DispatchWrite(Bar(), u"Position", LongVariant(kFloating)); });
  }
  if (version_ < kFirstCustomTaskPaneVersion) {
    // Below version 12 the engine's own client form becomes client_, so the colour below goes to
    // that form.
    client_form_window_ = OwnClientForm();
    if (colour_flag_ && client_) ThrowIfFailed(client_->put_Backcolor(PaneColour()));
  }
  // A null result comes only from an empty or error control or from the control already hosted,
  // and then the hooks are installed here. A hosted control was already hooked in AttachWindow;
  // from version 12 the pane is then passed to Connect.
  const HWND hosted = AcceptUserControl(user_control, colour_flag_);
  if (hosted == nullptr) {
    InstallHooks();
  } else if (version_ >= kFirstCustomTaskPaneVersion && office_pane_) {
    Connect(office_pane_.Get());
  }
}

// Creates the direct client in the pane client window once and reuses it later, taking its panel
// handle. On every call the form is stretched over the pane client's whole client area. Returns
// null, creating nothing, while the pane client window is unknown.
HWND TaskPaneEngine::OwnClientForm() {
  if (pane_client_window_ == nullptr) return nullptr;
  if (!own_client_form_) {
    own_client_form_ = CreateDirectTaskPaneClient(pane_client_window_);
    // client_ now points at the engine's own form, replacing any content-control client.
    client_ = own_client_form_;
    LONG handle = 0;
    ThrowIfFailed(client_->get_ClientHandle2(&handle));
    client_panel_window_ = AsWindow(handle);
  }
  LONG handle = 0;
  ThrowIfFailed(own_client_form_->get_ClientHandle(&handle));
  HWND form = AsWindow(handle);
  RECT area{};
  GetClientRect(pane_client_window_, &area);
  MoveWindow(form, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
  return form;
}

// From version 12 only the custom pane's Visible changes. Below that, stages run in order, each
// only if the one before did not finish. First the bar named pane_name_ is docked and set. Then
// the default bar is made visible. Last, the View > Task Pane command of the stored application's
// worksheet menu bar runs, and the default bar's Visible is set to show. Failures stay inside, and
// the result is always true.
bool TaskPaneEngine::ShowBar(bool show) noexcept {
  Swallow([&] {
    if (version_ >= kFirstCustomTaskPaneVersion) {
      if (!office_pane_) return;
      VARIANT_BOOL visible = VARIANT_FALSE;
      ThrowIfFailed(office_pane_->get_Visible(&visible));
      // Visible is written only when it differs; for example, show=true on a visible pane writes
      // nothing.
      if ((visible != VARIANT_FALSE) != show) ThrowIfFailed(office_pane_->put_Visible(show ? VARIANT_TRUE : VARIANT_FALSE));
      return;
    }
    IDispatch* app = Application();
    bool done = false;
    Swallow([&] {
      const ComPtr<IDispatch> bar = CommandBarNamed(app, pane_name_);
      // A floating bar is docked left before its visibility is set.
      if (ReadLong(bar.Get(), u"Position") == kFloating) DispatchWrite(bar.Get(), u"Position", LongVariant(kLeft));
      if (ReadBool(bar.Get(), u"Visible") != show) DispatchWrite(bar.Get(), u"Visible", BoolVariant(show));
      done = true;
    });
    if (done) return;
    bool visible = false;
    Swallow([&] {
      const ComPtr<IDispatch> bar = CommandBarNamed(app, kDefaultPaneName);
      visible = ReadBool(bar.Get(), u"Visible");
      if (ApplicationMajorVersion(app) < kFirstCustomTaskPaneVersion && !visible) {
        DispatchWrite(bar.Get(), u"Visible", BoolVariant(true));
        visible = true;
      }
    });
    if (visible) return;
    ScopedVariant stored;
    CopyStoredApplication(stored.Get());
    IDispatch* stored_app = ObjectIn(*stored);
    if (stored_app == nullptr) return;
    const ComPtr<IDispatch> menu_bar = CommandBarNamed(stored_app, u"Worksheet Menu Bar");
    Bstr view(u"View");
    const ComPtr<IDispatch> view_menu = ReadObject(ReadObject(menu_bar.Get(), u"Controls").Get(), u"Item", {BorrowedText(view)});
    Bstr task_pane(kDefaultPaneName);
    const ComPtr<IDispatch> command =
        ReadObject(ReadObject(view_menu.Get(), u"Controls").Get(), u"Item", {BorrowedText(task_pane)});
    // Reading Execute as a member runs the menu command; the returned value is only released.
    ScopedVariant executed(ReadMember(command.Get(), u"Execute"));
    DispatchWrite(CommandBarNamed(app, kDefaultPaneName).Get(), u"Visible", BoolVariant(show));
  });
  return true;
}

// Tells whether value names the stored control: objects by IUnknown identity, numbers by equal
// value, text by equal content. It also validates its input: a number that is not a live window,
// or empty text, fails with kBadUserControl even when nothing is stored. Other variant types
// compare as different.
bool TaskPaneEngine::SameAsStored(const VARIANT& value) const {
  // The cast lets this const method dereference user_control_; nothing is written through it.
  const VARIANT& stored = *const_cast<ScopedVariant&>(user_control_);
  if (ObjectIn(value) != nullptr) {
    IDispatch* other = ObjectIn(stored);
    if (other == nullptr) return false;
    ComPtr<IUnknown> a;
    ComPtr<IUnknown> b;
    // COM identity is compared through IUnknown, since two interfaces of one object can differ
    // while their IUnknown is the same.
    ObjectIn(value)->QueryInterface(IID_IUnknown, a.OutVoid());
    other->QueryInterface(IID_IUnknown, b.OutVoid());
    return a && a.Get() == b.Get();
  }
  if (IsNumber(V_VT(&value))) {
    if (!IsWindow(AsWindow(NumberIn(value)))) Fail(kBadUserControl);
    // A VT_I2 and a VT_I4 holding the same number count as the same control.
    return IsNumber(V_VT(&stored)) && NumberIn(stored) == NumberIn(value);
  }
  if (V_VT(&value) == VT_BSTR) {
    if (SysStringLen(V_BSTR(&value)) == 0) Fail(kBadUserControl);
    return V_VT(&stored) == VT_BSTR && BstrView(V_BSTR(&stored)) == BstrView(V_BSTR(&value));
  }
  return false;
}

// Turns the caller's control into a window and attaches it. Giving the same control again while it
// is hosted returns null and changes nothing. A different control first removes the hosted one and
// destroys its window. A form object goes through PrepareUserForm, a number is a handle, and text
// is split into class and caption for FindWindowW; any other type fails.
HWND TaskPaneEngine::AcceptUserControl(const VARIANT& given, bool colour_flag) {
  ScopedVariant value;
  AssignCopy(value, given);
  // Empty or error variants mean no control; the currently hosted one, if any, stays.
  if (value.Type() == VT_EMPTY || value.Type() == VT_ERROR) return nullptr;
  if (SameAsStored(*value) && hosted_window_ != nullptr) return nullptr;
  if (hosted_window_ != nullptr) RemoveUserControl(true);
  VariantClear(user_control_.Get());
  ThrowIfFailed(VariantCopy(user_control_.Get(), value.Get()));
  // The pane client window may have been unknown when Open ran, so it is looked up again before
  // hosting.
  if (pane_client_window_ == nullptr && pane_window_ != nullptr) {
    pane_client_window_ = TaskPaneClientWindow(pane_window_, pane_name_, version_);
  }
  if (version_ < kFirstCustomTaskPaneVersion && version_ >= kFirstTaskPaneVersion) {
    // The own client form goes with a removed control; it comes back for the next one.
    client_form_window_ = OwnClientForm();
  }
  colour_flag_ = colour_flag;
  HWND window = nullptr;
  if (IDispatch* form = ObjectIn(*value)) {
    window = PrepareUserForm(form);
  } else if (IsNumber(value.Type())) {
    window = AsWindow(NumberIn(*value));
  } else if (value.Type() == VT_BSTR) {
    const std::u16string text(BstrView(V_BSTR(value.Get())));
    // Splitting at the last colon lets a class name hold colons but not a caption; for example,
    // "A:B:C" gives class "A:B" and caption "C", and "Edit:" matches any caption.
    const size_t colon = text.rfind(u':');
    if (colon == std::u16string::npos) Fail(kBadUserControl);
    const std::u16string class_name = text.substr(0, colon);
    const std::u16string caption = text.substr(colon + 1);
    window = FindWindowW(AsWide(class_name.c_str()), caption.empty() ? nullptr : AsWide(caption.c_str()));
    if (window == nullptr) Fail(u"\"" + text + u"\" may not exist.");
  } else {
    Fail(kBadUserControl);
  }
  // AttachWindow throws for a null window, so a form whose window cannot be had fails here instead
  // of returning null.
  AttachWindow(*application_, window);
  return window;
}

// Below version 12 the form is shown modeless (Show 0) before its window is sought. Its own
// BackColor is saved in form_colour_ for ApplyColours; with colour_flag_ set, the form and its
// controls take the pane colour. The window comes from the form's Hwnd property, or, if that read
// throws, from UserFormWindow by the form's caption.
HWND TaskPaneEngine::PrepareUserForm(IDispatch* form) {
  ScopedVariant stored;
  CopyStoredApplication(stored.Get());
  IDispatch* stored_app = ObjectIn(*stored);
  // Without a stored application nothing is read and null is returned, which AttachWindow then
  // rejects.
  if (stored_app == nullptr) return nullptr;
  ReadVersion();
  if (version_ < kFirstCustomTaskPaneVersion) ScopedVariant shown(ReadMember(form, u"Show", {LongVariant(0)}));
  form_colour_ = ReadLong(form, u"BackColor");
  if (colour_flag_) {
    DispatchWrite(form, u"BackColor", LongVariant(static_cast<LONG>(PaneColour())));
    Swallow([&] { RecolourControls(form); });
  }
  try {
    return AsWindow(ReadLong(form, u"Hwnd"));
  } catch (...) {
  }
  ScopedVariant caption(ReadMember(form, u"Caption"));
  ScopedVariant text;
  // The caption may come back as any variant type, so it is converted to text first.
  ThrowIfFailed(ChangeVariantType(*text, *caption, LOCALE_USER_DEFAULT, 0, VT_BSTR));
  return UserFormWindow(BstrView(V_BSTR(text.Get())), 0);
}

// The form's controls take its colour, except those whose type the workbook's type-name function
// names as one that keeps its own. Without such a function no type is known and every control
// takes the colour; a pane without owner collection recolours no control.
void TaskPaneEngine::RecolourControls(IDispatch* form) {
  if (!owner_type_name_function) return;
  // The colour is read after PrepareUserForm wrote the pane colour, so the controls take that
  // colour.
  ScopedVariant form_colour(ReadMember(form, u"BackColor"));
  const ComPtr<IDispatch> controls = ReadObject(form, u"Controls");
  const LONG count = ReadLong(controls.Get(), u"Count");
  // Items are addressed from 0 to Count-1.
  for (LONG i = 0; i < count; ++i) {
    const ComPtr<IDispatch> control = ReadObject(controls.Get(), u"Item", {LongVariant(i)});
    if (ControlKeepsItsColour(control.Get())) continue;
    DispatchWrite(control.Get(), u"BackColor", *form_colour);
  }
}

// The callable yields the workbook function's address, or zero or less when there is none, and
// then no control keeps its colour. The control is the single by-value argument. The result word
// is read as a null-terminated UTF-16 type name, and a null result counts as an empty name. Only
// the five listed names keep their colour, matched exactly. A failed call throws E_FAIL.
bool TaskPaneEngine::ControlKeepsItsColour(IDispatch* control) {
  const LONG_PTR type_name_function = owner_type_name_function();
  if (type_name_function <= 0) return false;
  const auto* function = reinterpret_cast<const void*>(type_name_function);
  VARIANT control_variant;
  VariantInit(&control_variant);
  V_VT(&control_variant) = VT_DISPATCH;
  V_DISPATCH(&control_variant) = control;
  const ByValueVariant argument(control_variant);
  std::vector<CallbackWord> arguments;
  argument.AppendTo(arguments);
  CallbackWord result = 0;
  if (!CallWorkbookFunction(function, arguments, &result)) throw ComFailure{E_FAIL};
  const auto* name = reinterpret_cast<const char16_t*>(result);
  const std::u16string_view type = name != nullptr ? std::u16string_view(name) : std::u16string_view();
  return type == u"TextBox" || type == u"ComboBox" || type == u"ListBox" || type == u"RefEdit" ||
         type == u"CommandButton";
}

// From version 12 this is the custom pane's dock position, or -1 when there is no pane; below that
// it is the bar's Position. Read failures reach the caller.
LONG TaskPaneEngine::DockPositionNow() {
  if (version_ >= kFirstCustomTaskPaneVersion) {
    if (!office_pane_) return -1;
    MsoCTPDockPosition position{};
    ThrowIfFailed(office_pane_->get_DockPosition(&position));
    return static_cast<LONG>(position);
  }
  return ReadLong(CommandBarNamed(Application(), pane_name_).Get(), u"Position");
}

// Validates the window and the application, then acts only for version 10 and up with a known pane
// window. It applies dock_request_, shows the bar, and sizes the pane and client form to the
// window. It then sets colours, hands the handle to client_, and hooks the windows. Last it sends
// the pane client WM_SIZE with the new size, which moves the client form.
void TaskPaneEngine::AttachWindow(const VARIANT& application, HWND window) {
  if (!IsWindow(window)) Fail(u"The UserControl parameter is invalid");
  if (ObjectIn(application) == nullptr) Fail(u"The Application parameter is invalid");
  // The address check skips copying application_ onto itself, which is how AcceptUserControl calls
  // this.
  if (&application != application_.Get()) AssignCopy(application_, application);
  if (version_ == 0) ReadVersion();
  if (version_ < kFirstTaskPaneVersion || pane_window_ == nullptr) return;
  hosted_window_ = window;
  if (!IsWindow(window)) return;
  Swallow([&] {
    if (version_ < kFirstCustomTaskPaneVersion) {
      const ComPtr<IDispatch> bar = CommandBarNamed(Application(), pane_name_);
      if (dock_request_ >= 0 && ReadLong(bar.Get(), u"Position") != dock_request_) {
        DispatchWrite(bar.Get(), u"Position", LongVariant(dock_request_));
      }
      DispatchWrite(bar.Get(), u"Visible", BoolVariant(true));
    } else if (office_pane_ && dock_request_ >= 0) {
      MsoCTPDockPosition position{};
      ThrowIfFailed(office_pane_->get_DockPosition(&position));
      if (static_cast<LONG>(position) != dock_request_) {
        ThrowIfFailed(office_pane_->put_DockPosition(static_cast<MsoCTPDockPosition>(dock_request_)));
      }
    }
  });
  wchar_t class_name[128] = {};
  GetClassNameW(window, class_name, 128);
  hosted_class_ = AsUtf16(class_name);
  // Windows of the three listed classes are not shown here.
  if (hosted_class_ != u"ThunderDFrame" && hosted_class_ != u"ThunderXFrame" && hosted_class_ != u"ThunderFormDC") {
    ShowWindow(window, SW_SHOWNORMAL);
  }
  LONG width = 0;
  LONG height = 0;
  // Resize also fills width and height for the WM_SIZE sent at the end.
  Resize(window, width, height);
  ApplyColours(window);
  if (client_) ThrowIfFailed(client_->put_UserControl(static_cast<LONG>(reinterpret_cast<LONG_PTR>(window))));
  InstallHooks();
  if (pane_client_window_ != nullptr) {
    SendMessageW(pane_client_window_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  }
}

// Builds a target rectangle b from the pane client's client rect. With resize_with_user_control it
// takes the hosted window's horizontal extent unless docked top or bottom. It takes the window's
// vertical extent unless docked left or right, adding 30 below version 12. For example, docked
// left, a 300×500 window in a 250×400 client gives width 300, height 400.
void TaskPaneEngine::Resize(HWND window, LONG& width, LONG& height) {
  RECT a{};
  GetWindowRect(window, &a);
  RECT b{};
  GetClientRect(pane_client_window_, &b);
  if (!resize_with_user_control) {
    a = b;
  } else {
    // When the position cannot be read, -1 matches no side, so both extents come from the hosted
    // window.
    LONG d = -1;
    Swallow([&] { d = DockPositionNow(); });
    if (d != kBottom && d != kTop) {
      b.left = a.left;
      b.right = a.right;
    }
    if (d != kLeft && d != kRight) {
      b.top = a.top;
      b.bottom = a.bottom + (version_ < kFirstCustomTaskPaneVersion ? 30 : 0);
    }
  }
  width = b.right - b.left;
  height = b.bottom - b.top;
  // The pane or bar is then sized only on the axes its dock leaves free.
  Swallow([&] {
    const LONG d = DockPositionNow();
    if (version_ >= kFirstCustomTaskPaneVersion) {
      if (!office_pane_) return;
      if (d != kBottom && d != kTop) ThrowIfFailed(office_pane_->put_Width(width));
      if (d != kLeft && d != kRight) ThrowIfFailed(office_pane_->put_Height(height));
    } else {
      const ComPtr<IDispatch> bar = CommandBarNamed(Application(), pane_name_);
      if (d != kBottom && d != kTop) DispatchWrite(bar.Get(), u"Width", LongVariant(width));
      if (d != kLeft && d != kRight) DispatchWrite(bar.Get(), u"Height", LongVariant(height));
    }
  });
  MoveWindow(client_form_window_, b.left, b.top, width, height, TRUE);
  if (client_form_window_ != nullptr) {
    // Without SWP_NOMOVE the form is moved to 0,0 of its parent and shown, keeping the size just
    // set.
    SetWindowPos(client_form_window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  }
}

// With colour_flag_ set nothing is done. Otherwise a saved form colour goes to client_'s
// background; a saved 0 counts as none, so a black form takes the brush path. There the hosted
// window's class brush, or a brush of the pane colour made once, becomes the class brush of the
// pane client (version 12+) or of the client panel.
void TaskPaneEngine::ApplyColours(HWND window) {
  if (colour_flag_) return;
  if (form_colour_ != 0) {
    if (client_) ThrowIfFailed(client_->put_Backcolor(static_cast<OLE_COLOR>(form_colour_)));
    return;
  }
  HBRUSH brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(window, GCLP_HBRBACKGROUND));
  if (brush == nullptr) {
    if (!background_brush_) background_brush_.Reset(CreateSolidBrush(PaneColour()));
    brush = background_brush_.Get();
  }
  HWND target = version_ >= kFirstCustomTaskPaneVersion ? pane_client_window_ : client_panel_window_;
  // SetClassLongPtrW changes the brush for every window of target's class, not only target.
  if (target != nullptr) SetClassLongPtrW(target, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
}

// Removes earlier hooks first, so a repeated call never stacks subclasses. Each window is hooked
// only while it is live, with this engine as subclass data, so End must run before the engine
// goes. Below version 12 the CtrlNotifySink and ScrollBar children lose the style bit that
// RemoveHooks restores as WS_VISIBLE.
void TaskPaneEngine::InstallHooks() {
  if (pane_client_window_ == nullptr) return;
  RemoveHooks();
  const auto self = reinterpret_cast<DWORD_PTR>(this);
  if (IsWindow(pane_window_)) hooked_pane_ = SetWindowSubclass(pane_window_, PaneProcedure, kPaneHook, self);
  if (IsWindow(pane_client_window_)) {
    hooked_pane_client_ = SetWindowSubclass(pane_client_window_, PaneClientProcedure, kPaneClientHook, self);
    if (hooked_pane_client_ && version_ < kFirstCustomTaskPaneVersion) {
      for (const wchar_t* name : {L"CtrlNotifySink", L"ScrollBar"}) {
        if (HWND child = FindWindowExW(pane_client_window_, nullptr, name, nullptr)) {
          SetWindowLongW(child, GWL_STYLE, static_cast<LONG>(static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)) & 0xEFFFFFFFu));
        }
      }
    }
  }
  if (hosted_window_ != nullptr && IsWindow(hosted_window_)) {
    hooked_hosted_ = SetWindowSubclass(hosted_window_, HostedProcedure, kHostedHook, self);
    // The hooked handle is kept so the hook can be removed after hosted_window_ changes.
    hooked_hosted_window_ = hosted_window_;
  }
}

// Each hook is removed only if its flag shows it was set, and every flag is cleared, so a second
// call does nothing.
void TaskPaneEngine::RemoveHooks() noexcept {
  if (hooked_hosted_) RemoveWindowSubclass(hooked_hosted_window_, HostedProcedure, kHostedHook);
  hooked_hosted_ = false;
  hooked_hosted_window_ = nullptr;
  if (hooked_pane_client_) {
    RemoveWindowSubclass(pane_client_window_, PaneClientProcedure, kPaneClientHook);
    if (version_ < kFirstCustomTaskPaneVersion) {
      for (const wchar_t* name : {L"CtrlNotifySink", L"ScrollBar"}) {
        if (HWND child = FindWindowExW(pane_client_window_, nullptr, name, nullptr)) {
          SetWindowLongW(child, GWL_STYLE, GetWindowLongW(child, GWL_STYLE) | WS_VISIBLE);
          ShowWindow(child, SW_SHOWNORMAL);
        }
      }
    }
  }
  hooked_pane_client_ = false;
  if (hooked_pane_) RemoveWindowSubclass(pane_window_, PaneProcedure, kPaneHook);
  hooked_pane_ = false;
}

// Tracks the left button so pane moves during a mouse drag are ignored. Only below version 12 does
// WM_WINDOWPOSCHANGED report visibility. Showing always fires visible_state_change. Hiding fires
// it only when the bar is back at its initial position and reads as not visible.
void TaskPaneEngine::HandlePaneMessage(UINT message, WPARAM, LPARAM l) {
  if (message == WM_LBUTTONDOWN) left_button_down_ = true;
  if (message == WM_LBUTTONUP) left_button_down_ = false;
  if (message != WM_WINDOWPOSCHANGED || version_ >= kFirstCustomTaskPaneVersion || left_button_down_) return;
  const auto* position = reinterpret_cast<const WINDOWPOS*>(l);
  if (position == nullptr) return;
  if ((position->flags & SWP_HIDEWINDOW) != 0) {
    bool raise = false;
    Swallow([&] {
      raise = Bar() != nullptr && ReadLong(Bar(), u"Position") == initial_bar_position_ && !ReadBool(Bar(), u"Visible");
    });
    if (raise && visible_state_change) visible_state_change(*this, nullptr);
  } else if ((position->flags & SWP_SHOWWINDOW) != 0) {
    if (visible_state_change) visible_state_change(*this, nullptr);
  }
}

// For WM_WINDOWPOSCHANGED the original procedure runs first and the engine sees the message after;
// below version 12 the result is 0 instead of the original's. If the engine code fails before
// reading the version, the original result is returned. Other messages reach the engine first.
LRESULT CALLBACK TaskPaneEngine::PaneProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                               DWORD_PTR data) {
  auto* self = reinterpret_cast<TaskPaneEngine*>(data);
  if (message == WM_WINDOWPOSCHANGED) {
    const LRESULT passed = CallForeign([&] { return DefSubclassProc(window, message, w, l); });
    bool emulated = false;
    ProcedureExport([&] {
      emulated = self->version_ < kFirstCustomTaskPaneVersion;
      self->HandlePaneMessage(message, w, l);
    });
    return emulated ? 0 : passed;
  }
  ProcedureExport([&] { self->HandlePaneMessage(message, w, l); });
  return CallForeign([&] { return DefSubclassProc(window, message, w, l); });
}

LRESULT CALLBACK TaskPaneEngine::PaneClientProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                                     DWORD_PTR data) {
  auto* self = reinterpret_cast<TaskPaneEngine*>(data);
  if (message == WM_DESTROY) {
    // The hooks go, and the window's own procedure still gets its WM_DESTROY (the subclass chain
    // goes on even after this subclass has removed itself).
    ProcedureExport([&] { self->RemoveHooks(); });
    return CallForeign([&] { return DefSubclassProc(window, message, w, l); });
  }
  // The client form follows the pane client's new size, placed at 0,0; width and height are the
  // low and high words of l.
  if (message == WM_SIZE) {
    ProcedureExport([&] {
      if (self->client_form_window_ != nullptr) MoveWindow(self->client_form_window_, 0, 0, LOWORD(l), HIWORD(l), TRUE);
    });
  }
  return CallForeign([&] { return DefSubclassProc(window, message, w, l); });
}

// On WM_CTLCOLORDLG the dialog gets a brush of the pane colour, made once and kept in
// dialog_brush_; if no brush is had, the message falls through to the original procedure.
LRESULT CALLBACK TaskPaneEngine::HostedProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                                 DWORD_PTR data) {
  auto* self = reinterpret_cast<TaskPaneEngine*>(data);
  if (message == WM_CTLCOLORDLG) {
    LRESULT brush = 0;
    ProcedureExport([&] {
      if (!self->dialog_brush_) self->dialog_brush_.Reset(CreateSolidBrush(self->PaneColour()));
      brush = reinterpret_cast<LRESULT>(self->dialog_brush_.Get());
    });
    if (brush != 0) return brush;
  }
  if (message == WM_NCDESTROY) {
    // The hosted window goes by itself: its hook goes with it.
    ProcedureExport([&] {
      RemoveWindowSubclass(window, HostedProcedure, kHostedHook);
      if (self->hooked_hosted_window_ == window) {
        self->hooked_hosted_ = false;
        self->hooked_hosted_window_ = nullptr;
      }
    });
  }
  return CallForeign([&] { return DefSubclassProc(window, message, w, l); });
}

// Unhooks the windows and forgets the hosted window and the stored control; the window is then
// destroyed or left shown. When the engine had its own client form, the form and its handles go
// too, and client_ is cleared if it was that form.
void TaskPaneEngine::RemoveUserControl(bool destroy) {
  RemoveHooks();
  HWND hosted = hosted_window_;
  hosted_window_ = nullptr;
  // With an own client form the panel handle belongs to that form and is dropped; otherwise it
  // belongs to the pane's content control and stays.
  client_panel_window_ = own_client_form_ ? nullptr : client_panel_window_;
  VariantClear(user_control_.Get());
  if (hosted != nullptr && IsWindow(hosted)) {
    if (destroy) {
      DestroyWindow(hosted);
    } else {
      ShowWindow(hosted, SW_SHOWNORMAL);
    }
  }
  if (own_client_form_) {
    // Its window goes with the last reference: the hosted window comes back.
    if (client_.Get() == own_client_form_.Get()) client_.Reset();
    own_client_form_.Reset();
    client_form_window_ = nullptr;
    client_panel_window_ = nullptr;
  }
}

// ended_ is set before any step, so re-entrant calls return at once. give_back leaves the hosted
// window shown; otherwise destroy_control_on_removal decides. From version 12 the custom pane is
// deleted; for 10 and 11 the bar is hidden. Then all references, variants and callbacks are
// cleared.
void TaskPaneEngine::End(bool give_back) noexcept {
  if (ended_) return;
  ended_ = true;
  Disconnect();
  Swallow([&] { RemoveUserControl(give_back ? false : destroy_control_on_removal); });
  RemoveHooks();
  background_brush_.Reset();
  Swallow([&] {
    if (version_ >= kFirstCustomTaskPaneVersion) {
      if (office_pane_) {
        // A local reference keeps the pane for Delete after the members are cleared.
        ComPtr<_CustomTaskPane> pane = office_pane_;
        office_pane_.Reset();
        client_.Reset();
        pane->Delete();
      }
    } else if (version_ >= kFirstTaskPaneVersion && Application() != nullptr) {
      DispatchWrite(CommandBarNamed(Application(), pane_name_).Get(), u"Visible", BoolVariant(false));
    }
  });
  office_pane_.Reset();
  client_.Reset();
  own_client_form_.Reset();
  VariantClear(application_.Get());
  VariantClear(bar_.Get());
  VariantClear(user_control_.Get());
  visible_state_change = nullptr;
  dock_position_state_change = nullptr;
  // Last: the owner may let go of this engine here.
  if (on_end) {
    // on_end is moved out and cleared before it runs, so it runs at most once and no member is
    // touched after it.
    std::function<void()> done = std::move(on_end);
    on_end = nullptr;
    Swallow(done);
  }
}

}  // namespace tdl
