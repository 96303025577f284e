// The Office double's command bars: the built-in bars of each Office version, Office 2002/2003's
// "Task Pane" bar over its real window, and menus built and taken apart by name as menu code
// does, with Office's failures.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/double/command_bars.h"
#include "tests/double/dispatch_call.h"
#include "tests/double/office_double.h"

namespace {

using namespace tdl;
using namespace tdl::office;

// Scode carried in the exception information of calls that Office refuses as invalid; the
// outcome's hr is then DISP_E_EXCEPTION.
constexpr HRESULT kInvalidCall = static_cast<HRESULT>(0x800A0005);

std::u16string ClassOf(HWND window) {
  wchar_t text[256] = {};
  GetClassNameW(window, text, 256);
  return reinterpret_cast<const char16_t*>(text);
}

// Reads only the window's own WS_VISIBLE bit, so a bar counts as shown even while its dock or
// frame is hidden, unlike IsWindowVisible.
bool Shown(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// Excel with its windows and command bars; the live counts come back when it goes.
class CommandBarsTest : public ::testing::Test {
 protected:
  void Open(int version) {
    // The live object count is taken before anything is built, so TearDown can require every
    // object made since Open to be released.
    objects_before_ = LiveObjects();
    office_ = std::make_unique<OfficeDouble>(version);
    windows_ = std::make_unique<ExcelWindows>(version);
    // InstallCommandBars hands back the bars by reference; bars_ only points at them and does not
    // own them.
    bars_ = &InstallCommandBars(office_->Application(), windows_.get());
  }
  void TearDown() override {
    // With nothing opened, or after a test has already torn down by hand, there is nothing to
    // close or count.
    if (!office_) return;
    // The Application is closed first, then the double and the windows are released; only then is
    // the live count compared.
    office_->Application().Close();
    office_.reset();
    windows_.reset();
    EXPECT_EQ(LiveObjects(), objects_before_);
  }
  IDispatch* App() const { return &office_->Application(); }
  // Application.CommandBars(name), through the Application's own member.
  Outcome Bar(const char16_t* name) const { return Get(App(), u"CommandBars", {Pos(TextValue(name))}); }

  std::unique_ptr<OfficeDouble> office_;
  std::unique_ptr<ExcelWindows> windows_;
  CommandBars* bars_ = nullptr;
  long objects_before_ = 0;
};

TEST_F(CommandBarsTest, EachVersionHasItsBuiltInBarsAndOnlyOfficeTenAndElevenTheTaskPane) {
  struct Case {
    int version;
    bool task_pane;
    const wchar_t* content_class;
  };
  // content_class is null for the versions without a task pane and is read only when task_pane is
  // true.
  const Case cases[] = {{9, false, nullptr}, {10, true, L"bosa_sdm_XL9"}, {11, true, L"NetUIHWND"},
                        {12, false, nullptr}, {16, false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Each case opens its own Office double, so each version's live count is checked on its own.
    Open(c.version);
    {
    for (const char16_t* name : {u"Worksheet Menu Bar", u"Standard", u"Formatting", u"Cell"}) {
      EXPECT_EQ(Bar(name).hr, S_OK);
    }
    Outcome pane = Bar(u"Task Pane");
    // Only versions 10 and 11 answer to the name "Task Pane".
    EXPECT_EQ(pane.hr == S_OK, c.task_pane);
    if (c.task_pane) {
      EXPECT_EQ(ClassOf(windows_->TaskPaneContent()), std::u16string(reinterpret_cast<const char16_t*>(c.content_class)));
      CommandBar* bar = bars_->Find(u"Task Pane");
      EXPECT_EQ(bar->Window(), windows_->CommandBar(u"Task Pane"));
      // The bar starts hidden: Visible reads 0 and its window lacks WS_VISIBLE.
      EXPECT_EQ(LongResult(Get(ObjectOf(pane), u"Visible")), 0);
      EXPECT_FALSE(Shown(bar->Window()));
    } else {
      EXPECT_EQ(pane.hr, DISP_E_EXCEPTION);
      // Every other version raises an invalid-call exception for the name.
      EXPECT_EQ(pane.exception.scode, kInvalidCall);
    }
    }
    // Checks this version's live count and leaves office_ empty. Open can then run again for the
    // next case, and the fixture's own TearDown after the test returns at once.
    TearDown();
    office_.reset();
  }
}

TEST_F(CommandBarsTest, TheTaskPaneBarShowsMovesAndHidesItsWindow) {
  Open(11);
  Outcome pane = Bar(u"Task Pane");
  IDispatch* bar = ObjectOf(pane);
  HWND window = windows_->CommandBar(u"Task Pane");
  // Showing the bar sets WS_VISIBLE on the window it wraps.
  EXPECT_EQ(Put(bar, u"Visible", BoolValue(true)).hr, S_OK);
  EXPECT_TRUE(Shown(window));
  // Shown, the pane takes its width at the right of Excel's frame; its content fills it.
  RECT client{};
  GetClientRect(windows_->Main(), &client);
  RECT desk{};
  GetWindowRect(GetParent(windows_->WorkbookWindow()), &desk);
  // Worked example: with a client area 1000 wide, the workbook area's parent is 800 wide and the
  // pane content 200 wide, as tall as that area.
  EXPECT_EQ(desk.right - desk.left, client.right - 200);
  RECT content{};
  GetWindowRect(windows_->TaskPaneContent(), &content);
  EXPECT_EQ(content.right - content.left, 200);
  EXPECT_EQ(content.bottom - content.top, desk.bottom - desk.top);
  // A shown pane docks at the right. Each Position change reparents its window to the matching
  // dock.
  EXPECT_EQ(LongResult(Get(bar, u"Position")), kMsoBarRight);
  EXPECT_EQ(Put(bar, u"Position", LongValue(kMsoBarLeft)).hr, S_OK);
  EXPECT_EQ(GetParent(window), windows_->Dock(DockPosition::Left));
  EXPECT_EQ(Put(bar, u"Position", LongValue(kMsoBarFloating)).hr, S_OK);
  // Floating, the window becomes a top-level window that FindWindowExW finds by class and title.
  EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(FindWindowExW(nullptr, nullptr, L"MsoCommandBar", L"Task Pane"), window);
  EXPECT_EQ(Put(bar, u"Position", LongValue(kMsoBarRight)).hr, S_OK);
  EXPECT_EQ(GetParent(window), windows_->Dock(DockPosition::Right));
  // The popup position is refused for this bar.
  EXPECT_EQ(Put(bar, u"Position", LongValue(kMsoBarPopup)).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Put(bar, u"Visible", BoolValue(false)).hr, S_OK);
  EXPECT_FALSE(Shown(window));
  // The pane is built-in: it cannot be deleted.
  EXPECT_EQ(Call(bar, u"Delete").hr, DISP_E_EXCEPTION);
}

TEST_F(CommandBarsTest, BeforeItsFirstUseTheTaskPaneComesOnlyThroughTheViewMenu) {
  Open(11);
  // RefuseVisible makes Visible = True fail, as it does before the pane has been shown once.
  bars_->Find(u"Task Pane")->RefuseVisible(true);
  Outcome pane = Bar(u"Task Pane");
  EXPECT_EQ(Put(ObjectOf(pane), u"Visible", BoolValue(true)).hr, DISP_E_EXCEPTION);
  // CommandBars("Worksheet Menu Bar").Controls("View").Controls("Task Pane"), as VBA reads it.
  Outcome menu = Bar(u"Worksheet Menu Bar");
  Outcome view = Get(ObjectOf(menu), u"Controls", {Pos(TextValue(u"View"))});
  Outcome command = Get(ObjectOf(view), u"Controls", {Pos(TextValue(u"Task Pane"))});
  // Executing the View menu's Task Pane command shows the pane even though Visible refused.
  // Afterwards Visible reads -1, VBA's True.
  EXPECT_EQ(Call(ObjectOf(command), u"Execute").hr, S_OK);
  EXPECT_TRUE(Shown(windows_->CommandBar(u"Task Pane")));
  EXPECT_EQ(LongResult(Get(ObjectOf(pane), u"Visible")), -1);
}

TEST_F(CommandBarsTest, AMenuIsBuiltFoundByCaptionAndTakenApart) {
  Open(10);
  Outcome bars = Get(App(), u"CommandBars");
  // MenuBar 0 asks for an ordinary toolbar rather than a menu bar.
  Outcome added = Call(ObjectOf(bars), u"Add",
                       {Named(u"Name", TextValue(u"Kav Menu")), Named(u"Position", LongValue(kMsoBarTop)),
                        Named(u"MenuBar", LongValue(0))});
  IDispatch* bar = ObjectOf(added);
  // Added bars get a window in their dock (Office 9 to 11), hidden until shown.
  HWND window = bars_->Find(u"Kav Menu")->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), windows_->Dock(DockPosition::Top));
  EXPECT_FALSE(Shown(window));
  EXPECT_EQ(Put(bar, u"Visible", BoolValue(true)).hr, S_OK);
  EXPECT_TRUE(Shown(window));
  // A second bar of the same name is refused.
  EXPECT_EQ(Call(ObjectOf(bars), u"Add", {Named(u"Name", TextValue(u"kav menu"))}).exception.scode, kInvalidCall);

  Outcome controls = Get(bar, u"Controls");
  // A popup control holds its own Controls collection, into which the button goes.
  Outcome popup = Call(ObjectOf(controls), u"Add", {Named(u"Type", LongValue(kMsoControlPopup))});
  EXPECT_EQ(Put(ObjectOf(popup), u"Caption", TextValue(u"&Reports")).hr, S_OK);
  Outcome items = Get(ObjectOf(popup), u"Controls");
  Outcome button = Call(ObjectOf(items), u"Add", {Named(u"Type", LongValue(kMsoControlButton))});
  IDispatch* b = ObjectOf(button);
  struct Property {
    const char16_t* name;
    VARIANT value;
  };
  // Each value is written, then read back and compared with VarCmp, so every property must keep
  // exactly what it was given.
  const Property properties[] = {
      {u"Caption", TextValue(u"&Daily")}, {u"FaceId", LongValue(59)},         {u"Style", LongValue(3)},
      {u"State", LongValue(-1)},          {u"Enabled", BoolValue(false)},     {u"BeginGroup", BoolValue(true)},
      {u"OnAction", TextValue(u"Daily")}, {u"Visible", BoolValue(false)},     {u"Tag", TextValue(u"r1")},
  };
  for (const Property& p : properties) {
    SCOPED_TRACE(host::Utf8(p.name));
    EXPECT_EQ(Put(b, p.name, p.value).hr, S_OK);
    Outcome read = Get(b, p.name);
    // VarCmp takes non-const pointers, hence the casts; neither value is changed.
    EXPECT_EQ(VarCmp(const_cast<VARIANT*>(&read.value.Get()), const_cast<VARIANT*>(&p.value), LOCALE_USER_DEFAULT, 0),
              static_cast<HRESULT>(VARCMP_EQ));
  }
  // Indices 0, 6 and 8 are the three TextValue entries, the only ones holding strings; if the list
  // changes, these indices must follow.
  OwnedVariant::Adopt(properties[0].value);
  OwnedVariant::Adopt(properties[6].value);
  OwnedVariant::Adopt(properties[8].value);
  // Out-of-range values fail as Office's do; a popup has no face.
  EXPECT_EQ(Put(b, u"Style", LongValue(9)).exception.scode, kInvalidCall);
  EXPECT_EQ(Put(b, u"State", LongValue(5)).exception.scode, kInvalidCall);
  EXPECT_EQ(Put(ObjectOf(popup), u"FaceId", LongValue(1)).hr, DISP_E_EXCEPTION);
  // Disabled: Execute fails.
  EXPECT_EQ(Call(b, u"Execute").hr, DISP_E_EXCEPTION);

  // Found by caption with or without "&", in any letter case, or by position.
  for (const char16_t* caption : {u"Reports", u"&Reports", u"REPORTS"}) {
    // Lookup by text strips the accelerator "&" and ignores letter case.
    EXPECT_EQ(Get(ObjectOf(controls), u"Item", {Pos(TextValue(caption))}).hr, S_OK);
  }
  // Positions count from 1. The popup's only item is the button, whose caption keeps its "&".
  EXPECT_EQ(TextResult(Get(ObjectOf(Get(ObjectOf(items), u"Item", {Pos(LongValue(1))})), u"Caption")), u"&Daily");
  EXPECT_EQ(Get(ObjectOf(controls), u"Item", {Pos(TextValue(u"Nothing"))}).exception.scode, kInvalidCall);
  // The bar holds one control, so position 2 is out of range.
  EXPECT_EQ(Get(ObjectOf(controls), u"Item", {Pos(LongValue(2))}).exception.scode, kInvalidCall);
  // A button has no Controls.
  EXPECT_EQ(Get(b, u"Controls").hr, DISP_E_EXCEPTION);

  // Deleting the button, then the bar: both answer nothing any more.
  EXPECT_EQ(Call(b, u"Delete").hr, S_OK);
  // Delete removes the button from its collection, leaving Count 0, and the old reference then
  // fails every member.
  EXPECT_EQ(LongResult(Get(ObjectOf(items), u"Count")), 0);
  EXPECT_EQ(Get(b, u"Caption").hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Call(bar, u"Delete").hr, S_OK);
  // Deleting the bar destroys its window and detaches everything under it, the popup included.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Bar(u"Kav Menu").exception.scode, kInvalidCall);
  EXPECT_EQ(Get(bar, u"Name").hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Get(ObjectOf(popup), u"Caption").hr, DISP_E_EXCEPTION);
}

TEST_F(CommandBarsTest, APopupMenuIsShownWhereAsked) {
  Open(12);
  Outcome bars = Get(App(), u"CommandBars");
  Outcome popup = Call(ObjectOf(bars), u"Add",
                       {Named(u"Name", TextValue(u"Custom")), Named(u"Position", LongValue(kMsoBarPopup)),
                        Named(u"Temporary", BoolValue(true))});
  EXPECT_EQ(bars_->Find(u"Custom")->Window(), nullptr);  // from Office 12, no window of its own
  // ShowPopup counts calls with and without x and y, and keeps the last position given.
  EXPECT_EQ(Call(ObjectOf(popup), u"ShowPopup").hr, S_OK);
  EXPECT_EQ(Call(ObjectOf(popup), u"ShowPopup", {Pos(LongValue(10)), Pos(LongValue(20))}).hr, S_OK);
  EXPECT_EQ(bars_->Find(u"Custom")->PopupsShown(), 2);
  EXPECT_EQ(bars_->Find(u"Custom")->LastPopupPosition().x, 10);
  // Type reads 2, the popup bar type.
  EXPECT_EQ(LongResult(Get(ObjectOf(popup), u"Type")), 2);
  // Only popups pop up.
  EXPECT_EQ(Call(ObjectOf(Bar(u"Standard")), u"ShowPopup").hr, DISP_E_EXCEPTION);
  // A popup cannot be made visible through Visible; it only shows through ShowPopup.
  EXPECT_EQ(Put(ObjectOf(popup), u"Visible", BoolValue(true)).hr, DISP_E_EXCEPTION);
}

}  // namespace
