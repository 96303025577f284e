/*
 * Builds real Win32 windows that copy the class names, titles and parent–child order of Excel's
 * frame, the shell's taskbar and UserForms, so that code which looks for those windows can be
 * tested. Every constructor first registers the window classes once. It then makes the top-level
 * window, owned by an OwnedWindow that destroys it and all its children, and stacks children with
 * Child so that GetWindow walks them in creation order. ExcelWindows::LayOut later sizes the
 * frame: the top and bottom docks first, then the side docks in the height left between them, then
 * the workbook area in what remains.
 */
#include "tests/double/excel_windows.h"

#include <commctrl.h>

#include <stdexcept>

namespace tdl::office {

namespace {

// On Windows, wchar_t and char16_t are both 16-bit UTF-16 units, so the buffer can be reused as it
// is. The pointer is valid only while `text` lives and is not changed.
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// The classes of Excel's and the shell's windows, registered once in the test process. The
// shell's toolbars, rebar and buttons are the real common controls.
void RegisterClasses() {
  // A function-local static runs the lambda on the first call only, so later constructors skip
  // registration. RegisterClassW would fail for a class that already exists.
  static const bool registered = [] {
    constexpr const wchar_t* kClasses[] = {L"XLMAIN",          L"EXCEL2",           L"MsoCommandBar",  L"EXCEL4",
                                           L"NetUIHWND",       L"EXCEL<",           L"XLDESK",         L"EXCEL7",
                                           L"MsoWorkPane",     L"NUIPane",          L"Shell_TrayWnd",  L"TrayNotifyWnd",
                                           L"TrayClockWClass", L"SysPager",         L"MSTaskSwWClass", L"ThunderDFrame",
                                           L"ThunderXFrame",   L"ThunderRT6DFrame", L"ThunderFormDC",
                                           L"NetUICtrlNotifySink", L"CMMOcxHost", L"bosa_sdm_XL9"};
    for (const wchar_t* name : kClasses) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
      // The workbook area is white, as a sheet is; the rest has the face colour.
      const bool sheet = lstrcmpW(name, L"XLDESK") == 0 || lstrcmpW(name, L"EXCEL7") == 0;
      // Win32 takes a system colour index plus one in place of a brush handle, so the class paints
      // with the current theme colour.
      wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>((sheet ? COLOR_WINDOW : COLOR_BTNFACE) + 1));
      wc.lpszClassName = name;
      if (RegisterClassW(&wc) == 0) throw std::runtime_error("window class not registered");
    }
    // Registers the common-control classes that the taskbar uses: Button, ReBarWindow32 and
    // ToolbarWindow32.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    return true;
  }();
  (void)registered;
}

// Every window starts at (0,0) with the given size. Windows with no WS_VISIBLE style, such as the
// top-level ones here, stay hidden. Any failure throws, so callers never get a null handle.
HWND Create(DWORD ex_style, const wchar_t* class_name, std::u16string_view title, DWORD style, HWND parent, int width,
            int height) {
  const std::u16string text(title);
  HWND window = CreateWindowExW(ex_style, class_name, Wide(text), style, 0, 0, width, height, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) throw std::runtime_error("window not created");
  return window;
}

// A child window after its parent's other children, so that the children stand in creation order.
HWND Child(HWND parent, const wchar_t* class_name, std::u16string_view title = u"") {
  HWND child = Create(0, class_name, title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parent, 100, 20);
  // A new window goes to the top of its siblings' z-order, which is where GetWindow(GW_CHILD)
  // starts. Moving it to the bottom keeps GW_CHILD/GW_HWNDNEXT walks, such as ArrangeDock's, in
  // creation order.
  SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return child;
}

}  // namespace

// DestroyWindow also destroys every child, so one owner cleans up the whole tree.
OwnedWindow::~OwnedWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

OwnedWindow& OwnedWindow::operator=(OwnedWindow&& other) noexcept {
  if (this != &other) {
    // The window held now is destroyed before the moved-in one is taken, so none is leaked. The
    // moved-from object is left empty and its destructor does nothing.
    if (window_ != nullptr) DestroyWindow(window_);
    window_ = other.window_;
    other.window_ = nullptr;
  }
  return *this;
}

// --- Excel ---

ExcelWindows::ExcelWindows(int version, std::u16string workbook) : version_(version) {
  RegisterClasses();
  // For example, version 16 with "Book1" gives "Book1 - Excel", and version 11 gives "Microsoft
  // Excel - Book1".
  const std::u16string caption = version >= 16 ? workbook + u" - Excel" : u"Microsoft Excel - " + workbook;
  main_ = OwnedWindow(Create(0, L"XLMAIN", caption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, nullptr, 800, 600));
  // The docks stand in the order Top, Left, Right, Bottom, but docks_ is indexed by the enum's
  // values (Left = 0, Top = 1, ...), not by this order.
  for (DockPosition position : {DockPosition::Top, DockPosition::Left, DockPosition::Right, DockPosition::Bottom}) {
    docks_[static_cast<int>(position)] = Child(Main(), L"EXCEL2");
  }
  if (version < 12) {
    for (const char16_t* title : {u"Worksheet Menu Bar", u"Standard", u"Formatting"}) {
      AddCommandBar(DockPosition::Top, title, false);
    }
    if (version >= 10) {
      // Office's own task pane: its content is a "bosa_sdm_XL9" dialog in Office 2002 and a
      // NetUI surface in Office 2003.
      HWND content = FindWindowExW(AddCommandBar(DockPosition::Right, u"Task Pane", true), nullptr, L"MsoWorkPane", nullptr);
      // The MsoWorkPane found here is the one AddCommandBar made because with_content was true.
      task_pane_content_ = version == 10 ? Child(content, L"bosa_sdm_XL9") : Child(Child(content, L"NUIPane"), L"NetUIHWND");
    }
  } else {
    HWND ribbon = Child(AddCommandBar(DockPosition::Top, u"Ribbon", false), L"MsoWorkPane", u"Ribbon");
    Child(Child(ribbon, L"NUIPane"), L"NetUIHWND");
    status_bar_ = Child(AddCommandBar(DockPosition::Bottom, u"Status Bar", false), L"NetUIHWND");
  }
  // These come after the docks, and the classic status bar comes last, so the children keep the
  // order given in the header.
  formula_bar_ = Child(Main(), L"EXCEL<");
  workbook_window_ = Child(Child(Main(), L"XLDESK"), L"EXCEL7", workbook);
  if (version < 12) status_bar_ = Child(Main(), L"EXCEL4");
}

std::u16string ExcelWindows::Caption() const {
  wchar_t text[256] = {};
  // The buffer holds 255 characters and a terminator, so a longer caption comes back cut short.
  GetWindowTextW(Main(), text, 256);
  return std::u16string(reinterpret_cast<const char16_t*>(text));
}

HWND ExcelWindows::Dock(DockPosition position) const { return docks_[static_cast<int>(position)]; }

HWND ExcelWindows::CommandBar(std::u16string_view title) const {
  const std::u16string wanted(title);
  for (DockPosition position : {DockPosition::Top, DockPosition::Left, DockPosition::Right, DockPosition::Bottom}) {
    // FindWindowExW searches only the dock's direct children, and only among MsoCommandBar
    // windows.
    if (HWND bar = FindWindowExW(Dock(position), nullptr, L"MsoCommandBar", Wide(wanted))) return bar;
  }
  return nullptr;
}

namespace {

// Reads the window's own WS_VISIBLE style rather than calling IsWindowVisible, which would be
// false for every bar while the top-level window is still hidden.
bool IsShown(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

int WidthOf(HWND window) {
  RECT r{};
  // Screen coordinates are enough here, because only the difference is used.
  GetWindowRect(window, &r);
  return r.right - r.left;
}
int HeightOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r.bottom - r.top;
}

// The Office windows inside a bar, each filling its parent, down to the first window of another
// kind (a control or a form that a pane hosts sizes itself).
void FillOfficeChain(HWND bar) {
  static const wchar_t* const kOfficeClasses[] = {L"MsoWorkPane", L"NUIPane", L"NetUIHWND", L"NetUICtrlNotifySink",
                                                  L"CMMOcxHost", L"bosa_sdm_XL9"};
  HWND parent = bar;
  // Follows only the first child at each level. Each window is sized to its parent's client area,
  // which the step before has already set, so the whole chain fills the bar.
  for (HWND child = GetWindow(bar, GW_CHILD); child != nullptr; parent = child, child = GetWindow(child, GW_CHILD)) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    bool office = false;
    for (const wchar_t* known : kOfficeClasses) office = office || lstrcmpW(name, known) == 0;
    // The first window of another class, and everything below it, keeps its own size.
    if (!office) return;
    RECT client{};
    GetClientRect(parent, &client);
    SetWindowPos(child, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Stacks the dock's visible bars along it; returns the dock's thickness.
int ArrangeDock(HWND dock, bool horizontal, int length) {
  int offset = 0;
  // Children are walked in creation order, so the first bar added lies at offset 0.
  for (HWND bar = GetWindow(dock, GW_CHILD); bar != nullptr; bar = GetWindow(bar, GW_HWNDNEXT)) {
    // A hidden bar takes no room and adds nothing to the thickness.
    if (!IsShown(bar)) continue;
    if (horizontal) {
      const int height = HeightOf(bar);
      // A horizontal dock keeps each bar's height and stretches it to the dock's length. For
      // example, visible bars 20 and 26 high go at y = 0 and y = 20, and the dock is 46 thick.
      SetWindowPos(bar, nullptr, 0, offset, length, height, SWP_NOZORDER | SWP_NOACTIVATE);
      offset += height;
    } else {
      const int width = WidthOf(bar);
      SetWindowPos(bar, nullptr, offset, 0, width, length, SWP_NOZORDER | SWP_NOACTIVATE);
      offset += width;
    }
    FillOfficeChain(bar);
  }
  return offset;
}

}  // namespace

// The top and bottom docks are arranged first because the side docks' height depends on their
// thickness. For example, a client area of 780×540 with a top dock 60 thick, an empty bottom dock
// and the classic status bar gives bottom_y = 520, side_top = 80 and side_height = 440. With a
// right dock 200 wide, the desk is 580 wide at x = 0.
void ExcelWindows::LayOut() {
  RECT client{};
  GetClientRect(Main(), &client);
  const int width = client.right;
  const int height = client.bottom;
  constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE;
  const int top = ArrangeDock(Dock(DockPosition::Top), true, width);
  SetWindowPos(Dock(DockPosition::Top), nullptr, 0, 0, width, top, kFlags);
  const int formula = 20;
  SetWindowPos(formula_bar_, nullptr, 0, top, width, formula, kFlags);
  const int classic_status = HasClassicStatusBar() ? 20 : 0;
  const int bottom = ArrangeDock(Dock(DockPosition::Bottom), true, width);
  const int bottom_y = height - classic_status - bottom;
  SetWindowPos(Dock(DockPosition::Bottom), nullptr, 0, bottom_y, width, bottom, kFlags);
  // From version 12 on, status_bar_ sits inside the bottom dock's bar and is sized by ArrangeDock
  // and FillOfficeChain, so no room is kept for it here.
  if (HasClassicStatusBar()) SetWindowPos(status_bar_, nullptr, 0, height - classic_status, width, classic_status, kFlags);
  const int side_top = top + formula;
  // The heights and widths are clamped at 0 when the client area is too small for the docks.
  const int side_height = bottom_y - side_top > 0 ? bottom_y - side_top : 0;
  const int left = ArrangeDock(Dock(DockPosition::Left), false, side_height);
  SetWindowPos(Dock(DockPosition::Left), nullptr, 0, side_top, left, side_height, kFlags);
  const int right = ArrangeDock(Dock(DockPosition::Right), false, side_height);
  SetWindowPos(Dock(DockPosition::Right), nullptr, width - right, side_top, right, side_height, kFlags);
  HWND desk = GetParent(workbook_window_);
  const int desk_width = width - left - right > 0 ? width - left - right : 0;
  SetWindowPos(desk, nullptr, left, side_top, desk_width, side_height, kFlags);
  SetWindowPos(workbook_window_, nullptr, 0, 0, desk_width, side_height, kFlags);
}

HWND ExcelWindows::AddCommandBar(DockPosition position, std::u16string_view title, bool with_content) {
  // Child places the bar after the dock's existing bars. With content, an MsoWorkPane with the
  // same title is added inside it.
  HWND bar = Child(Dock(position), L"MsoCommandBar", title);
  if (with_content) Child(bar, L"MsoWorkPane", title);
  return bar;
}

// --- The taskbar ---

TaskbarWindows::TaskbarWindows(std::u16string_view icons_title) {
  RegisterClasses();
  // The taskbar is a popup with no WS_VISIBLE style, so it is created hidden.
  taskbar_ = OwnedWindow(
      Create(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Shell_TrayWnd", u"", WS_POPUP | WS_CLIPCHILDREN, nullptr, 1024, 30));
  // Creation order gives the taskbar's children in the order start button, rebar, notification
  // area.
  Child(Taskbar(), L"Button", u"start");
  HWND tasks = Child(Child(Taskbar(), L"ReBarWindow32"), L"MSTaskSwWClass", u"Running Applications");
  running_applications_ = Child(tasks, L"ToolbarWindow32", u"Running Applications");
  notification_area_ = Child(Taskbar(), L"TrayNotifyWnd");
  clock_ = Child(notification_area_, L"TrayClockWClass", u"12:00");
  notification_icons_ = Child(Child(notification_area_, L"SysPager"), L"ToolbarWindow32", icons_title);
}

// --- UserForms ---

std::u16string FormClassName(FormClass form_class) {
  switch (form_class) {
    case FormClass::DFrame:
      return u"ThunderDFrame";
    case FormClass::XFrame:
      return u"ThunderXFrame";
    case FormClass::RT6DFrame:
      return u"ThunderRT6DFrame";
    case FormClass::FormDC:
      return u"ThunderFormDC";
  }
  // Reached only for a value outside the four enumerators.
  return {};
}

UserFormWindow::UserFormWindow(FormClass form_class, std::u16string_view caption, HWND owner) {
  RegisterClasses();
  const std::u16string class_name = FormClassName(form_class);
  // For a WS_POPUP window, the parent argument makes `owner` the owner rather than a parent.
  window_ = OwnedWindow(Create(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE, Wide(class_name), caption,
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS, owner, 400, 300));
}

}  // namespace tdl::office
