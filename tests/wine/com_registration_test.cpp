// Registration of the COM server through regsvr32 (for the machine, and per user with /n /i:user)
// and through RegisterDLL/UnRegisterDLL: what it writes, that COM can then create the classes by
// programmatic identifier, and that unregistration leaves the prefix's registry as it was. Also the
// about boxes and the companion product's version exports.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frame/com_ptr.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/unmanaged_windows.h"
#include "tests/host/vba_host.h"
#include "type_library.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// Full path of the module Ocx() returns. regsvr32 gets this path, and every registry value that
// names the server is compared with it, so it must match the text registration writes exactly.
std::wstring OcxPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(Ocx(), path, MAX_PATH);
  return path;
}

// Every key and value below `root\path`, as text lines.
void Snapshot(HKEY root, const std::wstring& path, std::set<std::wstring>& out) {
  // Adds the key path itself, then one line per value as "path|name=type:bytes", then recurses
  // into each subkey. A key that cannot be opened adds nothing, so a key missing both before and
  // after compares equal.
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  out.insert(path);
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    DWORD name_length = 16384;
    BYTE data[4096];
    DWORD data_length = sizeof data;
    DWORD type = 0;
    // Any result other than ERROR_NO_MORE_ITEMS still adds a line. A value whose data does not fit
    // the 4096-byte buffer therefore appears with its type and no bytes, rather than ending the
    // walk.
    const LONG error = RegEnumValueW(key, i, name, &name_length, nullptr, &type, data, &data_length);
    if (error == ERROR_NO_MORE_ITEMS) break;
    std::wstring line = path + L"|" + name + L"=" + std::to_wstring(type) + L":";
    if (error == ERROR_SUCCESS) {
      // Each byte is shifted up by one so that a zero byte never becomes a NUL character, which
      // would cut the line short when Difference reads it through c_str().
      for (DWORD b = 0; b < data_length; ++b) line += static_cast<wchar_t>(data[b] + 1);
    }
    out.insert(line);
  }
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD name_length = 256;
    // Subkey names are read by index while the key stays open. 256 characters hold the longest key
    // name the registry allows plus its terminator.
    if (RegEnumKeyExW(key, i, name, &name_length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // With an empty starting path, a child's path is its bare name, without a leading backslash.
    Snapshot(root, path.empty() ? name : path + L"\\" + name, out);
  }
  RegCloseKey(key);
}
std::set<std::wstring> RegistryState() {
  std::set<std::wstring> state;
  // Machine-wide classes plus the whole of the user's Software key, which covers both per-user
  // classes and the Office add-in keys that registration writes.
  Snapshot(HKEY_LOCAL_MACHINE, L"Software\\Classes", state);
  Snapshot(HKEY_CURRENT_USER, L"Software", state);
  // What Wine itself changes while programs run.
  std::erase_if(state, [](const std::wstring& line) { return line.find(L"Software\\Wine") != std::wstring::npos; });
  return state;
}

// Lines in one state and not the other, for a readable failure.
std::string Difference(const std::set<std::wstring>& before, const std::set<std::wstring>& after) {
  // Additions come first, in set order, then removals, so a failure message groups what
  // registration left behind apart from what it took away.
  std::string out;
  for (const std::wstring& line : after) {
    if (before.count(line) == 0) out += "+ " + Utf8(reinterpret_cast<const char16_t*>(line.c_str())) + "\n";
  }
  for (const std::wstring& line : before) {
    if (after.count(line) == 0) out += "- " + Utf8(reinterpret_cast<const char16_t*>(line.c_str())) + "\n";
  }
  return out;
}

std::wstring ReadText(HKEY root, const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t buffer[1024] = {};
  DWORD size = sizeof buffer;
  if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) return L"<none>";
  return buffer;
}
DWORD ReadNumber(HKEY root, const std::wstring& key, const wchar_t* name) {
  // The all-ones start survives a failed read, so a missing value never compares equal to the 3 or
  // 0 the tests expect.
  DWORD value = 0xFFFFFFFF;
  DWORD size = sizeof value;
  RegGetValueW(root, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size);
  return value;
}
bool KeyExists(HKEY root, const std::wstring& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

std::wstring Guid(REFGUID guid) {
  wchar_t text[40] = {};
  // 40 characters hold the 38-character braced form and its terminator.
  StringFromGUID2(guid, text, 40);
  return text;
}

DWORD RunRegsvr32(const std::wstring& arguments) {
  // The server path is quoted so that a prefix path with spaces stays one argument.
  std::wstring command = L"regsvr32.exe " + arguments + L" \"" + OcxPath() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, hence the writable buffer from data() rather
  // than a constant string.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    // All ones marks a start failure, which never equals the 0 the tests assert.
    return 0xFFFFFFFF;
  }
  // After the 60-second wait, a process still running reports STILL_ACTIVE as its exit code, so a
  // hung regsvr32 fails the assertion instead of blocking the test.
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 0xFFFFFFFF;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// One row per registered class. doc is the default value of its CLSID key; toolbox is the resource
// number appended to the path in ToolboxBitmap32; misc_status is the MiscStatus text. The last two
// are null together for the rows that are not controls.
struct ClassRow {
  const wchar_t* name;
  const CLSID* clsid;
  const wchar_t* doc;
  const wchar_t* toolbox;  // nullptr for the classes that are no controls
  const wchar_t* misc_status;
};
const ClassRow kClasses[] = {
    {L"KavTaskPaneCOM", &CLSID_KavTaskPaneCOM, L"KavTaskPaneCOM Object", nullptr, nullptr},
    {L"Progress", &CLSID_Progress, L"Progress", nullptr, nullptr},
    {L"TrackBar", &CLSID_TrackBar, L"TrackBar Control", L"1", L"0"},
    {L"clsTimer", &CLSID_clsTimer, L"Timer Control", L"2", L"0"},
    {L"KavTaskPaneClient", &CLSID_KavTaskPaneClient, L"KavTaskPaneClient Control", L"1", L"73728"},
    {L"KavTaskPane", &CLSID_KavTaskPane, L"KavTaskPane Object", nullptr, nullptr},
    {L"KavTaskPanes", &CLSID_KavTaskPanes, L"KavTaskPanes Object", nullptr, nullptr},
};
// Each application gets its own add-in key under the user's Office key, checked at the end of
// ExpectRegistered.
const wchar_t* const kApplications[] = {L"Excel", L"Word", L"Outlook", L"PowerPoint", L"Access"};
const IID* const kInterfaces[] = {&IID_IProgress, &IID_ITrackBar, &DIID_ITrackBarEvents, &IID_ITimer,
                                  &DIID_ITimerEvents, &IID_IKavTaskPaneCOM, &IID_IKavTaskPaneClient,
                                  &DIID_IKavTaskPaneClientEvents, &IID_IKavTaskPane, &DIID_IKavTaskPaneEvents,
                                  &IID_IKavTaskPanes};

// What registration writes, under `root\Software\Classes`.
void ExpectRegistered(HKEY root) {
  const std::wstring classes = L"Software\\Classes\\";
  // Every key checked through root lives under root\Software\Classes; the type library is
  // registered under version 2.0.
  const std::wstring library = classes + L"TypeLib\\" + Guid(LIBID_Tandelo) + L"\\2.0";
  // The type library's file under the platform of the library that registered it.
#if defined(_WIN64)
  EXPECT_EQ(ReadText(root, library + L"\\0\\win64"), OcxPath());
#else
  EXPECT_EQ(ReadText(root, library + L"\\0\\win32"), OcxPath());
#endif
  EXPECT_EQ(ReadText(root, library + L"\\FLAGS"), L"2");
  for (const IID* iid : kInterfaces) {
    const std::wstring key = classes + L"Interface\\" + Guid(*iid);
    // Each listed interface must point back at this type library and at its 2.0 version.
    EXPECT_EQ(ReadText(root, key + L"\\TypeLib"), Guid(LIBID_Tandelo)) << key;
    EXPECT_EQ(ReadText(root, key + L"\\TypeLib", L"Version"), L"2.0") << key;
  }
  // An interface key outside this library's list must stay absent after registration.
  EXPECT_FALSE(KeyExists(root, classes + L"Interface\\{B65AD801-ABAF-11D0-BB8B-00A0C90F2744}"))
      << "Office's own interfaces are left to Office";
  for (const ClassRow& row : kClasses) {
    SCOPED_TRACE(std::string(row.name, row.name + wcslen(row.name)));
    const std::wstring key = classes + L"CLSID\\" + Guid(*row.clsid);
    EXPECT_EQ(ReadText(root, key), row.doc);
    // InprocServer32 names the file and marks it Apartment-threaded, which matches the
    // single-threaded apartment ExpectCreatableByProgId enters.
    EXPECT_EQ(ReadText(root, key + L"\\InprocServer32"), OcxPath());
    EXPECT_EQ(ReadText(root, key + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    EXPECT_EQ(ReadText(root, key + L"\\ProgID"), std::wstring(L"Tandelo.") + row.name);
    EXPECT_EQ(ReadText(root, key + L"\\TypeLib"), Guid(LIBID_Tandelo));
    // The programmatic identifier key and the CLSID key refer to each other in both directions.
    EXPECT_EQ(ReadText(root, classes + L"Tandelo." + row.name + L"\\CLSID"), Guid(*row.clsid));
    // A Control key must exist exactly for the rows that carry a toolbox number, and for no
    // others.
    EXPECT_EQ(KeyExists(root, key + L"\\Control"), row.toolbox != nullptr);
    if (row.toolbox != nullptr) {
      EXPECT_EQ(ReadText(root, key + L"\\ToolboxBitmap32"), OcxPath() + L", " + row.toolbox);
      EXPECT_EQ(ReadText(root, key + L"\\MiscStatus"), row.misc_status);
    }
  }
  for (const wchar_t* application : kApplications) {
    const std::wstring key = std::wstring(L"Software\\Microsoft\\Office\\") + application +
                             L"\\AddIns\\Tandelo.KavTaskPaneCOM";
    // The add-in keys are always read from HKEY_CURRENT_USER, whichever root the classes went to.
    // LoadBehavior must be 3 and CommandLineSafe 0 there.
    EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, key, L"LoadBehavior"), 3u);
    EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, key, L"CommandLineSafe"), 0u);
    EXPECT_EQ(ReadText(HKEY_CURRENT_USER, key, L"Description"), L"KavTaskPaneCOM Object");
    EXPECT_NE(ReadText(HKEY_CURRENT_USER, key, L"FriendlyName").find(L"Task Pane."), std::wstring::npos);
  }
}

// After registration COM creates the classes by programmatic identifier, in another process too.
void ExpectCreatableByProgId() {
  // A single-threaded apartment, matching the Apartment model the classes register.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  for (const wchar_t* prog_id : {L"Tandelo.TrackBar", L"Tandelo.clsTimer", L"Tandelo.Progress"}) {
    CLSID clsid{};
    // ASSERT here leaves only this helper at the first identifier that does not resolve; the
    // calling test goes on to its own checks.
    ASSERT_EQ(CLSIDFromProgID(prog_id, &clsid), S_OK);
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.OutVoid()), S_OK);
  }
  ComPtr<ITypeLib> library;
  EXPECT_EQ(LoadRegTypeLib(LIBID_Tandelo, 2, 0, 0, library.Out()), S_OK);
  // Lets COM unload the server's DLL before the apartment closes, so the later unregistration runs
  // without this process holding it.
  CoFreeUnusedLibraries();
  CoUninitialize();
}

TEST(Registration, Regsvr32RegistersForTheMachineAndUnregistersWithoutATrace) {
  // This snapshot is what unregistration must restore exactly, apart from the keys Wine changes on
  // its own.
  const std::set<std::wstring> before = RegistryState();
  // /s keeps regsvr32 silent, so no message box waits for a click.
  ASSERT_EQ(RunRegsvr32(L"/s"), 0u);
  ExpectRegistered(HKEY_LOCAL_MACHINE);
  ExpectCreatableByProgId();
  ASSERT_EQ(RunRegsvr32(L"/u /s"), 0u);
  EXPECT_EQ(Difference(before, RegistryState()), "");
}

TEST(Registration, Regsvr32RegistersForTheCurrentUserOnly) {
  // A user profile has its class containers (registration leaves them, as other servers use them).
  for (const wchar_t* container : {L"CLSID", L"Interface", L"TypeLib"}) {
    // Created before the snapshot, so their presence is part of the state the unregistration must
    // leave as it found it.
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\") + container).c_str(), 0, nullptr, 0,
                    KEY_READ, nullptr, &key, nullptr);
    RegCloseKey(key);
  }
  const std::set<std::wstring> before = RegistryState();
  // /n skips DllRegisterServer and /i:user passes "user" to DllInstall, which is the per-user
  // route.
  ASSERT_EQ(RunRegsvr32(L"/s /n /i:user"), 0u);
  ExpectRegistered(HKEY_CURRENT_USER);
  // A class key in the machine hive here would mean the per-user route also wrote machine-wide.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\CLSID\\" + Guid(CLSID_TrackBar)));
  ASSERT_EQ(RunRegsvr32(L"/s /u /n /i:user"), 0u);
  EXPECT_EQ(Difference(before, RegistryState()), "");
}

LONG CallOnFile(const char* entry, const std::wstring& path) {
  // The path reaches the export as a pointer to its wide text; the scalar result is narrowed to a
  // 32-bit HRESULT for comparison.
  return static_cast<LONG>(VbaCall(entry).Pointer(path.c_str()).Scalar());
}

TEST(Registration, RegisterDllAndUnRegisterDllCallTheFilesEntries) {
  const std::set<std::wstring> before = RegistryState();
  EXPECT_EQ(CallOnFile("RegisterDLL", OcxPath()), S_OK);
  ExpectRegistered(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(CallOnFile("UnRegisterDLL", OcxPath()), S_OK);
  EXPECT_EQ(Difference(before, RegistryState()), "");
  // A file that does not exist, and one without the entry, which is unloaded again all the same.
  EXPECT_TRUE(FAILED(CallOnFile("RegisterDLL", L"C:\\no\\such\\file.ocx")));
  // dupnames.dll must not be loaded beforehand, so the check after the call shows the export
  // loaded it and released it again by itself.
  EXPECT_EQ(GetModuleHandleW(L"dupnames.dll"), nullptr);
  // The file loads but has no unregistration entry, which comes back as ERROR_PROC_NOT_FOUND
  // wrapped in an HRESULT.
  EXPECT_EQ(CallOnFile("UnRegisterDLL", L"dupnames.dll"), HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(GetModuleHandleW(L"dupnames.dll"), nullptr);
  // A null path must fail as well, rather than crash.
  EXPECT_TRUE(FAILED(static_cast<LONG>(VbaCall("RegisterDLL").Pointer(nullptr).Scalar())));
}

// --- About boxes and version texts ---

TEST(AboutExports, VersionAndReleaseDateTexts) {
  ScopedVariant version;
  // The export returns its text in a VARIANT owned by the ScopedVariant.
  VbaCall("GetZentraVer").IntoVariant(version.Get());
  EXPECT_EQ(TextOf(*version), u"4.1.0");
  ScopedVariant date;
  VbaCall("GetZentraUpdate").IntoVariant(date.Get());
  EXPECT_EQ(TextOf(*date), u"17/09/08");
}

TEST(AboutExports, ShowMeAndAboutZentraShowInformationBoxes) {
  // Collects every message box raised while it lives, in order, so the two procedures must run in
  // this order for the indexes below to match.
  MessageBoxObserver boxes;
  VbaCall("ShowMe").Procedure();
  VbaCall("AboutZentra").Procedure();
  ASSERT_EQ(boxes.Seen().size(), 2u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"Tác giả");
  EXPECT_EQ(boxes.Seen()[0].icon, BoxIcon::Information);
  EXPECT_NE(boxes.Seen()[0].text.find(u"tandelo@corvane.vn"), std::u16string::npos);
  EXPECT_EQ(boxes.Seen()[1].icon, BoxIcon::Information);
  const std::u16string& title = boxes.Seen()[1].caption;
  // The caption must have at least 8 characters before its last 8 are compared with the bracketed
  // version text.
  ASSERT_GE(title.size(), 8u);
  EXPECT_EQ(title.substr(title.size() - 8), u"[v4.1.0]") << Utf8(title);
  EXPECT_NE(boxes.Seen()[1].text.find(u"Excel"), std::u16string::npos);
}

}  // namespace
