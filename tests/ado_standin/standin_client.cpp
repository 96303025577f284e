/*
 * Lets a test program load ado_standin.dll from the folder of its own executable and call the
 * entries the DLL exports. Every wrapper looks its entry up by name and quietly does nothing, or
 * returns a marker value, when the DLL or the entry cannot be found. The other helpers build
 * per-process fixture folders, write SQLite fixture files through RunScript, and set the registry
 * value that points at the companion database.
 */
#include "tests/ado_standin/standin_client.h"
#include "tests/double/sql_quoting.h"

#include <shellapi.h>

namespace tdl::ado_standin {
namespace {

HMODULE Module() {
  // Loaded once per process, through a thread-safe static. If the load fails, the null handle is
  // kept, so every later Entry call returns null.
  static HMODULE module = [] {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dll(path, n);
    dll = dll.substr(0, dll.find_last_of(L'\\') + 1) + L"ado_standin.dll";
    return LoadLibraryW(dll.c_str());
  }();
  return module;
}

template <typename Fn>
Fn Entry(const char* name) {
  HMODULE module = Module();
  // The cast through void* converts the FARPROC into the typed function pointer.
  return module == nullptr ? nullptr : reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void RemoveTree(const std::wstring& folder) {
  std::wstring from = folder;
  while (!from.empty() && from.back() == L'\\') from.pop_back();
  // SHFileOperationW takes a list of paths ended by a double null, and a path with a closing
  // backslash does not name the folder.
  from.push_back(L'\0');
  from.push_back(L'\0');
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NO_UI;
  SHFileOperationW(&op);
}

}  // namespace

bool Register() {
  using RegisterFn = HRESULT(WINAPI*)();
  // Registration is tried only once: a failure stays false for the rest of the program.
  static const bool registered = [] {
    const auto entry = Entry<RegisterFn>("DllRegisterServer");
    return entry != nullptr && SUCCEEDED(entry());
  }();
  return registered;
}

AdoStandInCounts Counts() {
  // The value -1 in every counter means the DLL or its entry was not found.
  AdoStandInCounts counts{-1, -1, -1};
  if (const auto entry = Entry<AdoStandInCountersFn>("AdoStandInCounters")) entry(&counts);
  return counts;
}

void ResetCounts() {
  if (const auto entry = Entry<AdoStandInResetCountersFn>("AdoStandInResetCounters")) entry();
}

void AddServer(const std::wstring& name, const std::wstring& folder, const std::wstring& user,
               const std::wstring& password) {
  if (const auto entry = Entry<AdoStandInAddServerFn>("AdoStandInAddServer")) {
    entry(name.c_str(), folder.c_str(), user.c_str(), password.c_str());
  }
}

void ClearServers() {
  if (const auto entry = Entry<AdoStandInClearServersFn>("AdoStandInClearServers")) entry();
}

std::wstring RunScript(const std::wstring& file, const std::wstring& statements) {
  const auto entry = Entry<AdoStandInRunScriptFn>("AdoStandInRunScript");
  if (entry == nullptr) return L"ado_standin.dll is not there";
  BSTR error = nullptr;
  if (SUCCEEDED(entry(file.c_str(), statements.c_str(), &error))) return {};
  // Without a message from the DLL, "failed" is returned so that a failure is never the empty
  // text.
  std::wstring message = error != nullptr ? std::wstring(error, SysStringLen(error)) : L"failed";
  SysFreeString(error);
  return message;
}

std::wstring FixtureFolder(const std::wstring& name) {
  wchar_t temp[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  std::wstring root(temp, n);
  if (!root.empty() && root.back() != L'\\') root += L'\\';
  root += L"tdl_ado\\";
  CreateDirectoryW(root.c_str(), nullptr);
  // The process id keeps test programs running at the same time apart. The folder is removed
  // first, so a leftover folder from an earlier run with the same id starts empty.
  const std::wstring folder = root + name + L"_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  RemoveTree(folder);
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::wstring Quoted(const std::wstring& value) { return office::QuotedSql(std::wstring_view(value)); }

std::wstring WriteCompanionDatabase(const std::wstring& folder, const std::wstring& rows, const std::wstring& password) {
  std::wstring script =
      L"CREATE TABLE DBConnect (DBKEY TEXT COLLATE NOCASE, Database TEXT, Type INTEGER, WinNT BOOLEAN, "
      L"Password TEXT, UserName TEXT, Server TEXT, PassDB TEXT, Tag TEXT);"
      L"CREATE TABLE MSysDatabasePassword (Password TEXT);"
      L"INSERT INTO MSysDatabasePassword VALUES (" + Quoted(password) + L");";
  if (!rows.empty()) script += L"INSERT INTO DBConnect VALUES " + rows + L";";
  // The folder must end with a backslash, as FixtureFolder's does, because the file name is
  // appended directly.
  return RunScript(folder + L"Zentra.mdb", script);
}

void SetCompanionPath(const std::wstring& folder) {
  std::wstring path = folder;
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Corvane\\Zentra", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(key, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                 static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

}  // namespace tdl::ado_standin
