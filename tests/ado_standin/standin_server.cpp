// The in-process server entries of the ADO stand-in: the class objects of ADO's Connection and
// Recordset, registration under ADO's own class identifiers and ProgIDs (and as the setup DLL of
// the ODBC driver "SQL Server", so that adding a data source for it works in the test prefix),
// and the entries that tests call (see standin_control.h).
#include <windows.h>
#include <oleauto.h>
#include <odbcinst.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "tests/ado_standin/ado_objects.h"
#include "tests/ado_standin/connection_attributes.h"
#include "tests/ado_standin/standin_control.h"

namespace {

using tdl::ado::Connection;
using tdl::ado::Recordset;

// Set in DllMain so that ModulePath returns this DLL's file rather than the test executable's.
HMODULE g_module = nullptr;
// Tracked for LockServer only; DllCanUnloadNow answers S_FALSE regardless.
long g_locks = 0;

// The class identifiers that DllGetClassObject matches; DllRegisterServer registers this DLL under
// them.
constexpr CLSID kConnectionClsid = {0x00000514, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};
constexpr CLSID kRecordsetClsid = {0x00000535, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};

// One static factory per class. Because the factories are globals that live as long as the module,
// AddRef and Release return fixed counts and nothing is ever deleted.
template <class T>
class ClassObject : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // Aggregation is refused, as COM requires when the factory does not support it.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    try {
      tdl::office::Shared<T> object = tdl::office::MakeShared<T>();
      // The caller's interface is obtained from the new object. Any exception during construction
      // becomes E_OUTOFMEMORY instead of crossing the COM boundary.
      return object->QueryInterface(iid, out);
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    g_locks += lock ? 1 : -1;
    return S_OK;
  }
};

ClassObject<Connection> g_connection_class;
ClassObject<Recordset> g_recordset_class;

std::wstring ModulePath() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH);
  return std::wstring(path, n);
}

std::wstring ClsidText(const CLSID& clsid) {
  wchar_t text[40];
  StringFromGUID2(clsid, text, 40);
  return text;
}

// Creates the key if it is missing; a null name writes the key's default value.
bool SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY opened = nullptr;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LSTATUS status = RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(opened);
  return status == ERROR_SUCCESS;
}

// Writes the CLSID keys, the version-independent ProgID with its CurVer, and the versioned ProgID
// ".6.0". The && chain stops at the first write that fails.
bool RegisterClass(const CLSID& clsid, const std::wstring& prog_id, const std::wstring& description) {
  const std::wstring clsid_key = L"CLSID\\" + ClsidText(clsid);
  const std::wstring versioned = prog_id + L".6.0";
  return SetText(HKEY_CLASSES_ROOT, clsid_key, nullptr, description) &&
         SetText(HKEY_CLASSES_ROOT, clsid_key + L"\\InprocServer32", nullptr, ModulePath()) &&
         SetText(HKEY_CLASSES_ROOT, clsid_key + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
         SetText(HKEY_CLASSES_ROOT, clsid_key + L"\\ProgID", nullptr, versioned) &&
         SetText(HKEY_CLASSES_ROOT, clsid_key + L"\\VersionIndependentProgID", nullptr, prog_id) &&
         SetText(HKEY_CLASSES_ROOT, prog_id, nullptr, description) &&
         SetText(HKEY_CLASSES_ROOT, prog_id + L"\\CLSID", nullptr, ClsidText(clsid)) &&
         SetText(HKEY_CLASSES_ROOT, prog_id + L"\\CurVer", nullptr, versioned) &&
         SetText(HKEY_CLASSES_ROOT, versioned, nullptr, description) &&
         SetText(HKEY_CLASSES_ROOT, versioned + L"\\CLSID", nullptr, ClsidText(clsid));
}

// The ODBC driver "SQL Server" with this DLL as its setup library (ConfigDSNW below).
bool RegisterOdbcDriver() {
  const std::wstring key = L"Software\\ODBC\\ODBCINST.INI\\SQL Server";
  // Both Driver and Setup point at this DLL, so the ODBC installer calls ConfigDSNW here when a
  // data source for "SQL Server" is configured.
  return SetText(HKEY_LOCAL_MACHINE, key, L"Driver", ModulePath()) &&
         SetText(HKEY_LOCAL_MACHINE, key, L"Setup", ModulePath()) &&
         SetText(HKEY_LOCAL_MACHINE, L"Software\\ODBC\\ODBCINST.INI\\ODBC Drivers", L"SQL Server", L"Installed");
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    // Turns off the thread attach and detach notifications this DLL does not handle.
    DisableThreadLibraryCalls(instance);
    tdl::office::RecordInvokes(false);
  }
  return TRUE;
}

__declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // Returns a static factory; an unknown class gives CLASS_E_CLASSNOTAVAILABLE.
  if (clsid == kConnectionClsid) return g_connection_class.QueryInterface(iid, out);
  if (clsid == kRecordsetClsid) return g_recordset_class.QueryInterface(iid, out);
  return CLASS_E_CLASSNOTAVAILABLE;
}

// The stand-in stays loaded for the whole test program: its counters live here.
__declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }

__declspec(dllexport) HRESULT WINAPI DllRegisterServer() {
  const bool ok = RegisterClass(kConnectionClsid, L"ADODB.Connection", L"ADODB.Connection") &&
                  RegisterClass(kRecordsetClsid, L"ADODB.Recordset", L"ADODB.Recordset") && RegisterOdbcDriver();
  // Any failed registry write, for example to HKEY_LOCAL_MACHINE, is reported as E_ACCESSDENIED.
  return ok ? S_OK : E_ACCESSDENIED;
}

// Reports success without removing any of the keys DllRegisterServer wrote.
__declspec(dllexport) HRESULT WINAPI DllUnregisterServer() { return S_OK; }

__declspec(dllexport) void WINAPI AdoStandInCounters(AdoStandInCounts* counts) {
  if (counts == nullptr) return;
  counts->connections_opened = tdl::ado::ConnectionsOpened();
  counts->connections_open = tdl::ado::ConnectionsOpenNow();
  counts->objects_alive = tdl::office::LiveObjects();
}

__declspec(dllexport) void WINAPI AdoStandInResetCounters() { tdl::ado::ResetConnectionsOpened(); }

__declspec(dllexport) void WINAPI AdoStandInAddServer(LPCWSTR name, LPCWSTR folder, LPCWSTR user, LPCWSTR password) {
  // A null pointer becomes the empty text; for the user, that means no login is required.
  auto text = [](LPCWSTR s) { return s == nullptr ? std::u16string() : std::u16string(reinterpret_cast<const char16_t*>(s)); };
  tdl::ado::AddServer(text(name), text(folder), text(user), text(password));
}

__declspec(dllexport) void WINAPI AdoStandInClearServers() { tdl::ado::ClearServers(); }

__declspec(dllexport) HRESULT WINAPI AdoStandInRunScript(LPCWSTR file, LPCWSTR statements, BSTR* error) {
  // The error is cleared first, so the caller may free it on every path.
  if (error != nullptr) *error = nullptr;
  if (file == nullptr || statements == nullptr) return E_POINTER;
  try {
    // Passing true as the create flag makes the file if it is missing; the connection closes when
    // the pointer goes out of scope.
    auto database = tdl::ado::Database::Open(reinterpret_cast<const char16_t*>(file), true);
    database->Script(reinterpret_cast<const char16_t*>(statements));
    return S_OK;
  } catch (const tdl::ado::SqliteFailure& failure) {
    // Only SQLite failures carry a message; any other exception returns E_UNEXPECTED with no
    // message.
    if (error != nullptr) *error = tdl::office::NewText(failure.message);
    return E_FAIL;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// The ODBC installer's call into a driver's setup library (SQLConfigDataSource): adds, changes or
// removes a data source from the attribute list "KEY=value\0...\0\0", through the installer's
// own writers, as a driver's setup does.
__declspec(dllexport) BOOL WINAPI ConfigDSNW(HWND, WORD request, LPCWSTR driver, LPCWSTR attributes) {
  if (attributes == nullptr || driver == nullptr) return FALSE;
  std::wstring dsn;
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  // Walks the double-null-terminated list. For example, "DSN=Sales\0Server=HOST\0\0" gives dsn
  // "Sales" and the pair (Server, HOST); an entry without "=" is skipped.
  for (const wchar_t* p = attributes; *p != L'\0'; p += wcslen(p) + 1) {
    const std::wstring pair(p);
    const size_t equals = pair.find(L'=');
    if (equals == std::wstring::npos) continue;
    const std::wstring key = pair.substr(0, equals);
    // The DSN key is matched in any letter case, and a later DSN entry replaces an earlier one.
    if (_wcsicmp(key.c_str(), L"DSN") == 0) dsn = pair.substr(equals + 1);
    else pairs.emplace_back(key, pair.substr(equals + 1));
  }
  if (dsn.empty()) return FALSE;
  // Wine's installer writers do not list the data source or record its driver; the registry
  // entries of a user data source are written (and removed) here as well.
  const std::wstring key = L"Software\\ODBC\\ODBC.INI\\" + dsn;
  const wchar_t* const sources = L"Software\\ODBC\\ODBC.INI\\ODBC Data Sources";
  if (request == ODBC_REMOVE_DSN) {
    // The installer's result is returned; the registry cleanup runs regardless, and its failures
    // are ignored.
    const BOOL removed = SQLRemoveDSNFromIniW(dsn.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyValueW(HKEY_CURRENT_USER, sources, dsn.c_str());
    return removed;
  }
  if (request != ODBC_ADD_DSN && request != ODBC_CONFIG_DSN) return FALSE;
  // Only an add creates the data source and its Driver value, whereas ODBC_CONFIG_DSN only
  // rewrites the attributes below.
  if (request == ODBC_ADD_DSN && (!SQLWriteDSNToIniW(dsn.c_str(), driver) ||
                                  !SetText(HKEY_CURRENT_USER, sources, dsn.c_str(), driver) ||
                                  !SetText(HKEY_CURRENT_USER, key, L"Driver", ModulePath()))) {
    return FALSE;
  }
  for (const auto& [name, value] : pairs) {
    // If a write fails, FALSE is returned, and the attributes written before it stay in place.
    if (!SQLWritePrivateProfileStringW(dsn.c_str(), name.c_str(), value.c_str(), L"ODBC.INI")) return FALSE;
  }
  return TRUE;
}

}  // extern "C"
