// Command-bar menus through the real ABI against the Office double's command bars: CreateMenuAX
// from a recordset of the ADO stand-in (a new toolbar with a popup, items under an existing menu,
// a key prefix, built-in controls copied or skipped, the item callback), HasSubMenu and DeleteMenu.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ado_standin/standin_client.h"
#include "tests/double/command_bar_painter.h"
#include "tests/double/command_bars.h"
#include "tests/double/dispatch_call.h"
#include "tests/double/excel_windows.h"
#include "tests/double/office_double.h"
#include "tests/host/com_classes.h"
#include "tests/host/screenshot_request.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using namespace tdl::office;
namespace standin = tdl::ado_standin;

class ComEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};
// Registering during static initialization puts the environment in place before the tests run;
// gtest takes ownership of the object it is given.
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// The VBA Boolean True (-1) seen as the low 16 bits of a result, which is how CreateMenu and the
// HasSubMenu checks mask what the call returns.
constexpr int32_t kTrue16 = 0xFFFF;

// Returns an empty pointer when the ProgID has no CLSID or creation fails, so the caller sees the
// failure only later, through the call made on that pointer.
ComPtr<IDispatch> Create(const wchar_t* prog_id) {
  CLSID clsid{};
  ComPtr<IDispatch> object;
  if (FAILED(CLSIDFromProgID(prog_id, &clsid))) return object;
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(object.Out()));
  return object;
}

// One row of the menu table. In Records the fields fill MenuKey, Caption, Macro, FaceId, Enabled,
// CtlType, CtlStyle, BeginGroup, CtlId and CtlState in this order, and the columns F1, F5 and F11
// are always NULL.
struct MenuRow {
  const char16_t* key;
  const char16_t* caption;
  const char16_t* macro;  // nullptr: Null
  // enabled and begin_group go into BOOLEAN columns, so the rows use -1 for true and 0 for false.
  int face, enabled, type, style, begin_group, id, state;
};

// Builds a SQL string literal by doubling each single quote: O'Neil becomes 'O''Neil'. A null
// pointer becomes the keyword NULL.
std::u16string Literal(const char16_t* text) {
  if (text == nullptr) return u"NULL";
  std::u16string out = u"'";
  for (const char16_t* c = text; *c != 0; ++c) {
    if (*c == u'\'') out += u'\'';
    out += *c;
  }
  return out + u"'";
}
// Each wchar_t is widened to a char16_t, which holds for the ASCII digits and minus sign that
// to_wstring produces: -1 becomes u"-1".
std::u16string Number(int value) {
  const std::wstring digits = std::to_wstring(value);
  return std::u16string(digits.begin(), digits.end());
}

// Excel 2003 with its command bars, and a workbook of menu rows read through the stand-in.
class Menus : public ::testing::Test {
 protected:
  // The application gets the main window before the command bars are installed over that
  // application and its windows. app_ is the Application Variant passed first to every exported
  // call.
  void SetUp() override {
    ASSERT_TRUE(standin::Register());
    office_.Application().SetHwnd(windows_.Main());
    bars_ = &InstallCommandBars(office_.Application(), &windows_);
    *app_ = ObjectValue(&office_.Application());
  }
  // The recordset is closed only if Records opened one. It is released before the application
  // closes.
  void TearDown() override {
    if (records_) Dispatch(records_.Get(), u"Close", DISPATCH_METHOD);
    records_.Reset();
    office_.Application().Close();
  }
  // A recordset over `rows` in the 13-field layout.
  IDispatch* Records(const std::vector<MenuRow>& rows) {
    const std::wstring dir = standin::FixtureFolder(L"menus");
    std::u16string script =
        u"CREATE TABLE [Menu$] (MenuKey TEXT, F1 TEXT, Caption TEXT, Macro TEXT, FaceId INTEGER, F5 TEXT, "
        u"Enabled BOOLEAN, CtlType INTEGER, CtlStyle INTEGER, BeginGroup BOOLEAN, CtlId INTEGER, F11 TEXT, "
        u"CtlState INTEGER);";
    // One INSERT per row in vector order, so the recordset yields the rows in the order a test
    // lists them.
    for (const MenuRow& r : rows) {
      script += u"INSERT INTO [Menu$] VALUES (" + Literal(r.key) + u", NULL, " + Literal(r.caption) + u", " +
                Literal(r.macro) + u", " + Number(r.face) + u", NULL, " + Number(r.enabled) + u", " + Number(r.type) +
                u", " + Number(r.style) + u", " + Number(r.begin_group) + u", " + Number(r.id) + u", NULL, " +
                Number(r.state) + u");";
    }
    standin::RunScript(dir + L"Menu.xls", std::wstring(script.begin(), script.end()));
    const std::wstring path = dir + L"Menu.xls";
    // HDR=YES makes the first sheet row the column names, so the fields are named as in the CREATE
    // TABLE.
    const std::u16string text = u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + std::u16string(path.begin(), path.end()) +
                                u";Extended Properties=\"Excel 8.0;HDR=YES;\"";
    records_ = Create(L"ADODB.Recordset");
    // Source, connection, then 3 and 1 as ADO's adOpenStatic cursor and adLockReadOnly lock.
    const Outcome opened = Dispatch(records_.Get(), u"Open", DISPATCH_METHOD,
                                    {Pos(TextValue(u"SELECT * FROM [Menu$]")), Pos(TextValue(text)), Pos(LongValue(3)),
                                     Pos(LongValue(1))});
    // EXPECT rather than ASSERT: a failed Open is reported, and the recordset pointer is still
    // returned.
    EXPECT_EQ(opened.hr, S_OK) << Utf8(opened.description);
    return records_.Get();
  }
  // Calls CreateMenuAX with the application, the recordset, the menu path, the key prefix, the
  // popup flag as 0 or 1, a fixed 1 and the item callback. Only the low 16 bits are kept, so True
  // compares equal to kTrue16 and False to 0.
  int32_t CreateMenu(IDispatch* records, const VARIANT& menu_name, const VARIANT& prefix, bool popup = false,
                     LONG on_item = 0) {
    return static_cast<int32_t>(VbaCall("CreateMenuAX")
                                    .Variant(*app_)
                                    .Pointer(records)
                                    .Variant(menu_name)
                                    .Variant(prefix)
                                    .Long(popup ? 1 : 0)
                                    .Long(1)
                                    .Long(on_item)
                                    .Scalar() &
                                0xFFFF);
  }

  // Declared in this order, windows_ is built after office_ and destroyed before it.
  OfficeDouble office_{11};
  ExcelWindows windows_{11};
  CommandBars* bars_ = nullptr;
  ScopedVariant app_;
  ComPtr<IDispatch> records_;
};

TEST_F(Menus, ANewToolbarWithAPopupAndItsItem) {
  IDispatch* records = Records({{u"MyTools", u"My Tools", nullptr, 0, -1, 1, 0, 0, 1, 0},
                                {u"MyTools\\&Report", u"&Report", nullptr, 0, -1, 10, 0, 0, 1, 0},
                                {u"MyTools\\&Report\\By month", u"By month", u"ReportByMonth", 59, -1, 1, 3, -1, 1, 0}});
  // With an Empty menu name and an Empty prefix, the rows' keys build a new toolbar named by the
  // first row.
  EXPECT_EQ(CreateMenu(records, *Empty(), *Empty()), kTrue16);
  CommandBar* bar = bars_->Find(u"MyTools");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->Visible());
  ASSERT_EQ(bar->Controls().Count(), 1u) << "the first row names the toolbar and adds no control";
  CommandBarControl& report = bar->Controls().At(0);
  // 10 is the CtlType the second row gave, and that control holds the third row's item.
  EXPECT_EQ(report.Type(), 10);
  ASSERT_EQ(report.Controls().Count(), 1u);
  CommandBarControl& item = report.Controls().At(0);
  EXPECT_EQ(item.Caption(), u"By month");
  EXPECT_EQ(item.OnAction(), u"ReportByMonth");
  // FaceId 59, style 3 and BeginGroup -1 come from the third row.
  EXPECT_EQ(item.FaceId(), 59);
  EXPECT_EQ(item.Style(), 3);
  EXPECT_TRUE(item.BeginGroup());

  // HasSubMenu finds it by its path; DeleteMenu removes the item and then the toolbar.
  ScopedVariant found;
  // HasSubMenu takes the application, an out Variant, the item caption and the path of its parent.
  // The path keeps the ampersand as the key wrote it.
  EXPECT_EQ(VbaCall("HasSubMenu").Variant(*app_).Pointer(found.Get()).Variant(*Text(u"By month"))
                .Variant(*Text(u"MyTools\\&Report")).Scalar() & 0xFFFF,
            static_cast<uint32_t>(kTrue16));
  EXPECT_EQ(found.Type(), VT_DISPATCH);
  ScopedVariant report_object;
  // "Report" finds the control captioned "&Report", so the lookup matches a caption with its
  // ampersand left out.
  ASSERT_EQ(VbaCall("HasSubMenu").Variant(*app_).Pointer(report_object.Get()).Variant(*Text(u"Report"))
                .Variant(*Text(u"MyTools")).Scalar() & 0xFFFF,
            static_cast<uint32_t>(kTrue16));
  ScopedVariant name = Text(u"By month");
  // Given a parent control, DeleteMenu removes the named item from it. Given an Empty parent, at
  // 609, it removes the toolbar of that name.
  VbaCall("DeleteMenu").Variant(*app_).Variant(*report_object).Pointer(name.Get()).Procedure();
  EXPECT_EQ(report.Controls().Count(), 0u);
  ScopedVariant bar_name = Text(u"MyTools");
  VbaCall("DeleteMenu").Variant(*app_).Variant(*Empty()).Pointer(bar_name.Get()).Procedure();
  EXPECT_EQ(bars_->Find(u"MyTools"), nullptr);
  // Nothing there: nothing happens.
  VbaCall("DeleteMenu").Variant(*app_).Variant(*Empty()).Pointer(bar_name.Get()).Procedure();
}

TEST_F(Menus, ItemsUnderAnExistingMenuWithAPrefixAndBuiltInControls) {
  IDispatch* records = Records({{u"A\\Tally", u"Tally", u"DoTally", 0, -1, 1, 0, 0, 1, 0},
                                {u"B\\Other", u"Other", nullptr, 0, -1, 1, 0, 0, 1, 0},
                                {u"A\\Copy", u"Copy it", nullptr, 0, -1, 1, 0, 0, 19, 0},
                                {u"A\\Skipped", u"Skipped", nullptr, 0, -1, 1, 0, 0, 873, 0}});
  ScopedVariant tools;
  // Checks first that the built-in Tools menu is there to receive the items.
  ASSERT_EQ(VbaCall("HasSubMenu").Variant(*app_).Pointer(tools.Get()).Variant(*Text(u"&Tools"))
                .Variant(*Text(u"Worksheet Menu Bar")).Scalar() & 0xFFFF,
            static_cast<uint32_t>(kTrue16));
  CommandBar* menu_bar = bars_->Find(u"Worksheet Menu Bar");
  CommandBarControl* tools_menu = menu_bar->Controls().Find(u"Tools");
  ASSERT_NE(tools_menu, nullptr);
  const size_t before = tools_menu->Controls().Count();
  // Prefix "A" takes only the rows whose key starts with A, so B\Other is not built.
  EXPECT_EQ(CreateMenu(records, *Text(u"Worksheet Menu Bar\\Tools"), *Text(u"A")), kTrue16);
  // Two new controls: Tally and the copy captioned "Copy it". The row with CtlId 873 adds none.
  ASSERT_EQ(tools_menu->Controls().Count(), before + 2);
  EXPECT_EQ(tools_menu->Controls().At(before).Caption(), u"Tally");
  EXPECT_EQ(tools_menu->Controls().At(before).OnAction(), u"DoTally");
  EXPECT_EQ(tools_menu->Controls().At(before + 1).Caption(), u"Copy it");
  // A menu that is not there builds nothing.
  EXPECT_EQ(CreateMenu(records, *Text(u"Worksheet Menu Bar\\Nowhere"), *Text(u"A")), 0);
  // The failed call leaves the Tools menu as it was.
  EXPECT_EQ(tools_menu->Controls().Count(), before + 2);
}

// A toolbar of Excel 2003 built from a table, with one of its menus open.
TEST_F(Menus, AToolbarBuiltFromATableForTheDocumentation) {
  // Non-ASCII captions go through the SQL script and the recordset. One item has Enabled 0 and one
  // has CtlState -1.
  IDispatch* records = Records({{u"KeToan", u"Kế toán", nullptr, 0, -1, 1, 0, 0, 1, 0},
                                {u"KeToan\\&Báo cáo", u"&Báo cáo", nullptr, 0, -1, 10, 0, 0, 1, 0},
                                {u"KeToan\\&Báo cáo\\Theo &tháng", u"Theo &tháng", u"BaoCaoThang", 0, -1, 1, 0, 0, 1, 0},
                                {u"KeToan\\&Báo cáo\\Theo &quý", u"Theo &quý", u"BaoCaoQuy", 0, -1, 1, 0, 0, 1, 0},
                                {u"KeToan\\&Báo cáo\\Cả &năm", u"Cả &năm", u"BaoCaoNam", 0, -1, 1, 0, 0, 1, 0},
                                {u"KeToan\\&Báo cáo\\&Gộp chi nhánh", u"&Gộp chi nhánh", u"GopChiNhanh", 0, -1, 1, 0,
                                 -1, 1, -1},
                                {u"KeToan\\&Báo cáo\\&In sổ cái", u"&In sổ cái", u"InSoCai", 0, 0, 1, 0, -1, 1, 0},
                                {u"KeToan\\&Danh mục", u"&Danh mục", nullptr, 0, -1, 10, 0, 0, 1, 0},
                                {u"KeToan\\&Danh mục\\Khách hàng", u"Khách hàng", u"DanhMucKhach", 0, -1, 1, 0, 0, 1, 0},
                                {u"KeToan\\&Cập nhật", u"&Cập nhật", u"CapNhat", 0, -1, 1, 0, -1, 1, 0}});
  ASSERT_EQ(CreateMenu(records, *Empty(), *Empty()), kTrue16);
  CommandBar* bar = bars_->Find(u"KeToan");
  ASSERT_NE(bar, nullptr);
  // The Báo cáo and Danh mục popups, and the Cập nhật button.
  ASSERT_EQ(bar->Controls().Count(), 3u);
  const CommandBarControl& report = bar->Controls().At(0);
  ASSERT_EQ(report.Controls().Count(), 5u);

  // The built-in toolbars have no buttons in the double: only the menu bar and the new toolbar show.
  for (const char16_t* name : {u"Standard", u"Formatting"}) bars_->Find(name)->SetVisible(false);
  // The window is sized and laid out, and messages are pumped, so the toolbar is painted before
  // its control's rectangle is read.
  SetWindowPos(windows_.Main(), HWND_TOP, 20, 20, 520, 300, SWP_SHOWWINDOW);
  windows_.LayOut();
  PumpMessages(200);
  const RECT at = ControlRect(bar->Window(), bar->Controls(), report);
  ASSERT_FALSE(IsRectEmpty(&at)) << "the popup is not on the painted toolbar";
  // The drop-down opens at the lower left of the popup's button.
  const OwnedWindow menu = ShowDropDown(report, POINT{at.left, at.bottom});
  ASSERT_NE(menu.Get(), nullptr);
  PumpMessages(300);
  RECT shot{};
  GetClientRect(windows_.Main(), &shot);
  MapWindowPoints(windows_.Main(), nullptr, reinterpret_cast<POINT*>(&shot), 2);
  RECT drop{};
  GetWindowRect(menu.Get(), &drop);
  // The shot covers the main client area in screen coordinates and ends 12 pixels below the
  // drop-down, unless the client area ends first.
  shot.bottom = std::min(shot.bottom, drop.bottom + 12);
  EXPECT_TRUE(RequestScreenshot("menu-from-a-table", shot)) << "no screenshot came";
}

}  // namespace
