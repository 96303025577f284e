// The Excel double as an in-process COM server run by cscript: the script starts Excel of a
// version inside its own process, the add-in host reads the add-in keys there, the script reaches
// the Application, COMAddIns, command bars and a UserForm double by name, and closing Excel leaves
// none of the double's objects alive.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/host/cscript.h"

namespace {

using tdl::host::RunCscript;

constexpr wchar_t kClsid[] = L"{8E5B2C74-1F0A-4C93-A6D2-7B41E09F3C58}";
constexpr wchar_t kAddInsKey[] = L"Software\\Microsoft\\Office\\Excel\\AddIns";

void SetText(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// Registers excel_double.dll (beside the test) for the machine, and an add-in key whose ProgID
// names no class; both are removed again.
class ExcelDoubleServer : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path = module;
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"excel_double.dll";
    const std::wstring clsid_key = std::wstring(L"Software\\Classes\\CLSID\\") + kClsid;
    SetText(HKEY_LOCAL_MACHINE, clsid_key + L"\\InprocServer32", nullptr, path);
    SetText(HKEY_LOCAL_MACHINE, clsid_key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Tdl.ExcelDouble\\CLSID", nullptr, kClsid);
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kAddInsKey) + L"\\Tdl.Missing").c_str(), 0, nullptr, 0,
                    KEY_WRITE, nullptr, &key, nullptr);
    const DWORD load = 3;
    RegSetValueExW(key, L"LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&load), sizeof load);
    RegCloseKey(key);
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(L"Software\\Classes\\CLSID\\") + kClsid).c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Tdl.ExcelDouble");
    RegDeleteTreeW(HKEY_CURRENT_USER, kAddInsKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office\\Excel");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office");
  }
};

TEST_F(ExcelDoubleServer, AScriptRunsExcelInItsOwnProcessAndClosesItWithoutLeftovers) {
  EXPECT_EQ(RunCscript("Set excel = CreateObject(\"Tdl.ExcelDouble\")\n"
                       "Set app = excel.Start(11)\n"
                       "WScript.Echo app.Version & \" \" & (app.Hwnd = excel.MainHwnd)\n"
                       "WScript.Echo app.COMAddIns.Count & \" \" & app.COMAddIns.Item(\"Tdl.Missing\").Connect\n"
                       "WScript.Echo CStr(InStr(excel.Calls, \"Tdl.Missing Create\") > 0)\n"
                       "app.CommandBars(\"Task Pane\").Visible = True\n"
                       "WScript.Echo CStr(app.CommandBars(\"Task Pane\").Visible)\n"
                       "Set form = excel.NewUserForm(\"Invoice\")\n"
                       "WScript.Echo form.Controls.Count & \" \" & form.Controls.Item(1).Name\n"
                       "On Error Resume Next\n"
                       "excel.PaneCount \"Tdl.Missing\"\n"
                       "WScript.Echo CStr(Err.Number = 0)\n"
                       "On Error GoTo 0\n"
                       "Set form = Nothing\n"
                       "Set app = Nothing\n"
                       "excel.Close\n"
                       "WScript.Echo excel.LiveObjects\n"),
            "11.0 True\n"
            "1 False\n"
            "True\n"
            "True\n"
            "8 TextBox1\n"
            "True\n"
            "0\n");
}

}  // namespace
