// The task pane collection driven by a real script client as VBA drives it: cscript starts the
// Excel double in its own process (whose add-in host connects the registered Tandelo add-in), then
// creates "Tandelo.KavTaskPanes", adds panes, walks them with For Each, removes them inside the
// loop; closing Excel leaves none of the double's objects alive. (Wine's script host does not
// implement WScript.ConnectObject; the panes' events are tested through a sink in
// taskpane_office_test.)
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/host/cscript.h"
#include "tests/host/vba_host.h"

namespace {

using tdl::host::RunCscript;

constexpr wchar_t kExcelDoubleClsid[] = L"{8E5B2C74-1F0A-4C93-A6D2-7B41E09F3C58}";

void SetText(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// The library registered as regsvr32 does (classes and the Office add-in keys), and the Excel
// double's server; all removed again.
class TaskPaneScript : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tdl::host::ExportAs<HRESULT(__stdcall*)()>("DllRegisterServer")(), S_OK);
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path = module;
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"excel_double.dll";
    const std::wstring clsid_key = std::wstring(L"Software\\Classes\\CLSID\\") + kExcelDoubleClsid;
    SetText(HKEY_LOCAL_MACHINE, clsid_key + L"\\InprocServer32", nullptr, path);
    SetText(HKEY_LOCAL_MACHINE, clsid_key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Tdl.ExcelDouble\\CLSID", nullptr, kExcelDoubleClsid);
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(L"Software\\Classes\\CLSID\\") + kExcelDoubleClsid).c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Tdl.ExcelDouble");
    tdl::host::ExportAs<HRESULT(__stdcall*)()>("DllUnregisterServer")();
  }
};

TEST_F(TaskPaneScript, AddItemForEachAndRemoveAsVbaDoesThem) {
  EXPECT_EQ(RunCscript("Set excel = CreateObject(\"Tdl.ExcelDouble\")\n"
                       "Set app = excel.Start(16)\n"
                       "Set panes = CreateObject(\"Tandelo.KavTaskPanes\")\n"
                       "Set pane = panes.Add(\"Invoice\", excel.NewUserForm(\"Invoice\"), True, 2)\n"
                       "panes.Add \"Second\"\n"
                       "panes.Add \"Third\"\n"
                       "WScript.Echo panes.Count & \" \" & excel.PaneCount(\"Tandelo.KavTaskPaneCOM\") & \" \" & "
                       "excel.PaneTitle(\"Tandelo.KavTaskPaneCOM\", 0)\n"
                       "WScript.Echo panes.Item(\"SECOND\").Name & \" \" & panes.Item(2).Index & \" \" & "
                       "panes.IndexOf(pane)\n"
                       "pane.Visible = False\n"
                       "WScript.Echo CStr(pane.Visible) & \" \" & CStr(panes.ActiveTaskPane Is Nothing)\n"
                       "names = \"\"\n"
                       "For Each p In panes\n"
                       "  names = names & p.Name & \";\"\n"
                       "  panes.Remove p\n"
                       "Next\n"
                       "WScript.Echo names & \" \" & panes.Count & \" \" & excel.PaneCount(\"Tandelo.KavTaskPaneCOM\")\n"
                       "On Error Resume Next\n"
                       "x = pane.Name\n"
                       "WScript.Echo Err.Description\n"
                       "On Error GoTo 0\n"
                       "Set p = Nothing : Set pane = Nothing : Set panes = Nothing : Set app = Nothing\n"
                       "excel.Close\n"
                       "WScript.Echo excel.LiveObjects\n"),
            "3 3 Invoice\n"
            "Second 2 0\n"
            "False False\n"
            "Invoice;Second;Third; 0 0\n"
            "The task pane has been removed.\n"
            "0\n");
}

}  // namespace
