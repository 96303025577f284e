/*
 * Writes and removes the server's registry entries: the type library's version key, an Interface
 * key for each of the library's own interfaces found in its type library, CLSID and ProgID keys
 * for each class in the class table, and the add-in keys of each application in
 * kOfficeApplications. Class and type library entries go under Software\Classes of the machine or
 * of the user, depending on the scope. The add-in keys always go under the current user. Writer
 * creates each key it writes to and turns any registry failure into a ComFailure, which
 * RegisterServer answers by removing everything again; RemoveAll deletes the same paths and then
 * prunes parents left empty.
 */
#include "frame/com_registration.h"

#include <array>
#include <string>
#include <vector>

#include "frame/com_classes.h"
#include "frame/module_state.h"
#include "frame/own_type_library.h"
#include "frame/registry_key.h"
#include "frame/variant_args.h"

namespace tdl {
namespace {

// Each name becomes one add-in key built by AddInKey. WriteAll and RemoveAll walk this same list,
// so a name added here is both registered and unregistered.
constexpr std::array<const wchar_t*, 5> kOfficeApplications = {L"Excel", L"Word", L"Outlook", L"PowerPoint",
                                                               L"Access"};
constexpr const wchar_t* kAddInProgId = L"Tandelo.KavTaskPaneCOM";
// The proxy of interfaces described by a type library: dual and automation-compatible ones, and
// dispatch-only ones.
constexpr const wchar_t* kTypeLibraryMarshaler = L"{00020424-0000-0000-C000-000000000046}";
constexpr const wchar_t* kDispatchMarshaler = L"{00020420-0000-0000-C000-000000000046}";
// The type library's platform subkey. The TypeLib key is one for 32-bit and 64-bit processes: the
// 32-bit library (Tandelo.ocx) and the x64 one (Tandelo64.ocx) register their files side by side
// under it, as win32 and win64.
constexpr const wchar_t* kTypeLibraryPlatform = sizeof(void*) == 8 ? L"win64" : L"win32";

// StringFromGUID2 writes the braced text form and its terminator into the 40-character buffer. The
// text serves both as key names and as values that point at those keys, such as a class's TypeLib
// value and a ProgID's CLSID value.
std::wstring GuidText(REFGUID guid) {
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

// A zero length means the call failed, and a length of MAX_PATH or more means the path was cut
// short. Both throw E_FAIL rather than register a wrong path.
std::wstring LibraryPath() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(LibraryInstance(), path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) throw ComFailure{E_FAIL};
  return path;
}

// char16_t and wchar_t are both 16-bit on this platform, so the text is reinterpreted in place,
// not converted.
std::wstring Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// Where class and type library entries go: the machine's or the user's classes.
HKEY ClassesRoot(RegistrationScope scope) {
  return scope == RegistrationScope::kUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}
// Both scopes use the same relative path; for example, CLSID\{id} becomes
// Software\Classes\CLSID\{id} under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
std::wstring ClassesPath(const std::wstring& below) { return L"Software\\Classes\\" + below; }

// Writes values below one root key, one key per call. The first failing call throws and leaves the
// earlier writes in place for the caller to undo.
class Writer {
 public:
  explicit Writer(HKEY root) : root_(root) {}
  // A null name writes the key's default value. The byte count includes the terminating null: the
  // one-character text "2" is (1 + 1) × 2 = 4 bytes.
  void Text(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    RegistryKey k = Create(key);
    ThrowIfError(RegSetValueExW(k.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
  }
  void Number(const std::wstring& key, const wchar_t* name, DWORD value) {
    RegistryKey k = Create(key);
    ThrowIfError(RegSetValueExW(k.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value));
  }

 private:
  // RegCreateKeyExW opens a key that already exists and creates any missing keys along the path,
  // so a key may be written to any number of times.
  RegistryKey Create(const std::wstring& key) {
    RegistryKey k;
    ThrowIfError(RegCreateKeyExW(root_, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, k.Out(), nullptr));
    return k;
  }
  // Win32 error codes become HRESULTs, so they reach RegisterServer's caller as its failure code.
  static void ThrowIfError(LONG error) {
    if (error != ERROR_SUCCESS) throw ComFailure{HRESULT_FROM_WIN32(error)};
  }
  HKEY root_;
};

// Deletes `key` with everything below it; a missing key is fine.
void DeleteTree(HKEY root, const std::wstring& key) { RegDeleteTreeW(root, key.c_str()); }

// Whether `key` holds subkeys or values; false when it is missing.
bool HoldsAnything(HKEY root, const std::wstring& key) {
  RegistryKey k;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, k.Out()) != ERROR_SUCCESS) return false;
  DWORD subkeys = 0;
  DWORD values = 0;
  // The counts start at zero and are only changed by this query.
  RegQueryInfoKeyW(k.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  return subkeys != 0 || values != 0;
}

// Deletes `key` and then its parents up to (not including) `stop`, each only while it is empty.
void DeleteEmptyUpTo(HKEY root, std::wstring key, const std::wstring& stop) {
  // Only keys strictly longer than `stop` that start with it are touched. For example, key
  // Software\Classes\TypeLib\{lib} with stop Software\Classes\TypeLib deletes {lib} if it is
  // empty; the key then shrinks to the stop's length and the loop ends. The first key that still
  // holds anything ends the walk at once.
  while (key.size() > stop.size() && key.compare(0, stop.size(), stop) == 0) {
    if (HoldsAnything(root, key)) return;
    RegDeleteKeyW(root, key.c_str());
    // Drops the last path component to move up to the parent key.
    key.resize(key.rfind(L'\\'));
  }
}

// The library's own interfaces. The type library also carries copies of the platform's and
// Office's interfaces that its classes list; their registration belongs to their owners.
const IID* const kOwnInterfaces[] = {&IID_IProgress,         &IID_ITrackBar,          &DIID_ITrackBarEvents,
                                     &IID_ITimer,            &DIID_ITimerEvents,      &IID_IKavTaskPaneCOM,
                                     &IID_IKavTaskPaneClient, &DIID_IKavTaskPaneClientEvents, &IID_IKavTaskPane,
                                     &DIID_IKavTaskPaneEvents, &IID_IKavTaskPanes};
// A linear search of kOwnInterfaces, which lets OwnInterfaces skip the foreign interfaces that the
// type library also describes.
bool IsOwnInterface(REFIID iid) {
  for (const IID* own : kOwnInterfaces) {
    if (IsEqualIID(*own, iid)) return true;
  }
  return false;
}

// The library's own interfaces as the type library describes them, with the proxy each needs.
struct InterfaceEntry {
  GUID iid;
  std::wstring name;
  const wchar_t* marshaler;
};
// Reads every type description in the library's own type library and keeps the own interfaces that
// can be marshaled from it, each paired with its proxy class.
std::vector<InterfaceEntry> OwnInterfaces() {
  std::vector<InterfaceEntry> entries;
  ITypeLib* library = OwnTypeLibrary();
  for (UINT i = 0, n = library->GetTypeInfoCount(); i < n; ++i) {
    ComPtr<ITypeInfo> info;
    ThrowIfFailed(library->GetTypeInfo(i, info.Out()));
    TYPEATTR* attributes = nullptr;
    ThrowIfFailed(info->GetTypeAttr(&attributes));
    const TYPEKIND kind = attributes->typekind;
    const GUID iid = attributes->guid;
    const WORD flags = attributes->wTypeFlags;
    // The needed fields are copied out first, because ReleaseTypeAttr frees the attribute block.
    info->ReleaseTypeAttr(attributes);
    if ((kind != TKIND_INTERFACE && kind != TKIND_DISPATCH) || !IsOwnInterface(iid)) continue;
    // An interface that is not a dispatch interface is registered only when it is marked
    // oleautomation, since only those can use the type library marshaler; the others are left out
    // altogether.
    if (kind == TKIND_INTERFACE && (flags & TYPEFLAG_FOLEAUTOMATION) == 0) continue;
    BSTR name = nullptr;
    info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
    // Dispatch-only interfaces get the dispatch marshaler. Dual interfaces, which appear here as
    // dispatch kind with the dual flag, and oleautomation interfaces get the type library
    // marshaler. A missing name becomes an empty default value.
    entries.push_back({iid, name != nullptr ? name : L"",
                       kind == TKIND_DISPATCH && (flags & TYPEFLAG_FDUAL) == 0 ? kDispatchMarshaler
                                                                               : kTypeLibraryMarshaler});
    // The name has been copied into the entry, and freeing a null BSTR is allowed.
    SysFreeString(name);
  }
  return entries;
}

std::wstring AddInKey(const wchar_t* application) {
  return std::wstring(L"Software\\Microsoft\\Office\\") + application + L"\\AddIns\\" + kAddInProgId;
}

// Writes the type library, the interfaces, the classes and the add-in keys, in that order. A
// failure throws out of the middle and leaves the earlier entries for RegisterServer to remove.
void WriteAll(RegistrationScope scope) {
  const HKEY root = ClassesRoot(scope);
  Writer classes(root);
  const std::wstring path = LibraryPath();
  const std::wstring library = GuidText(LIBID_Tandelo);
  // For example, major 1 and minor 0 give "1.0", used both as the version subkey and as the
  // Version values.
  const std::wstring version = std::to_wstring(kTypeLibraryMajor) + L"." + std::to_wstring(kTypeLibraryMinor);

  // The type library.
  BSTR help = nullptr;
  // Index -1 asks for the library's own documentation; its help string becomes the version key's
  // default value.
  OwnTypeLibrary()->GetDocumentation(-1, nullptr, &help, nullptr, nullptr);
  const std::wstring library_key = ClassesPath(L"TypeLib\\" + library + L"\\" + version);
  classes.Text(library_key, nullptr, help != nullptr ? help : L"");
  SysFreeString(help);
  classes.Text(library_key + L"\\0\\" + kTypeLibraryPlatform, nullptr, path);
  classes.Text(library_key + L"\\FLAGS", nullptr, L"2");  // contains controls
  // The module's directory: for C:\dir\lib.ocx this is C:\dir.
  classes.Text(library_key + L"\\HELPDIR", nullptr, path.substr(0, path.rfind(L'\\')));
  for (const InterfaceEntry& entry : OwnInterfaces()) {
    const std::wstring key = ClassesPath(L"Interface\\" + GuidText(entry.iid));
    classes.Text(key, nullptr, entry.name);
    classes.Text(key + L"\\ProxyStubClsid", nullptr, entry.marshaler);
    classes.Text(key + L"\\ProxyStubClsid32", nullptr, entry.marshaler);
    classes.Text(key + L"\\TypeLib", nullptr, library);
    classes.Text(key + L"\\TypeLib", L"Version", version);
  }

  // The classes.
  for (const ComClass& c : ComClasses()) {
    const std::wstring clsid = GuidText(*c.id);
    // The ProgID is the fixed prefix followed by the class name; RemoveAll rebuilds the same
    // string to find the key.
    const std::wstring prog_id = L"Tandelo." + Wide(c.name);
    const std::wstring key = ClassesPath(L"CLSID\\" + clsid);
    classes.Text(key, nullptr, Wide(c.documentation));
    classes.Text(key + L"\\InprocServer32", nullptr, path);
    classes.Text(key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    classes.Text(key + L"\\ProgID", nullptr, prog_id);
    classes.Text(key + L"\\TypeLib", nullptr, library);
    classes.Text(key + L"\\Version", nullptr, version);
    // Only classes flagged as controls get these entries. ToolboxBitmap32 is the module path, a
    // comma and the class's toolbox_bitmap number. MiscStatus carries the same number both as its
    // default value and under its \1 subkey.
    if (c.control) {
      classes.Text(key + L"\\Control", nullptr, L"");
      classes.Text(key + L"\\ToolboxBitmap32", nullptr, path + L", " + std::to_wstring(c.toolbox_bitmap));
      classes.Text(key + L"\\MiscStatus", nullptr, std::to_wstring(c.misc_status));
      classes.Text(key + L"\\MiscStatus\\1", nullptr, std::to_wstring(c.misc_status));
    }
    // The ProgID key points back to the class through its CLSID subkey.
    classes.Text(ClassesPath(prog_id), nullptr, Wide(c.documentation));
    classes.Text(ClassesPath(prog_id + L"\\CLSID"), nullptr, clsid);
  }

  // The Office add-in, for each application, under the current user.
  Writer user(HKEY_CURRENT_USER);
  // Whatever the scope, the add-in keys go under the current user, with the same values for each
  // application.
  for (const wchar_t* application : kOfficeApplications) {
    const std::wstring key = AddInKey(application);
    user.Text(key, L"FriendlyName",
              L"Task Pane. Tandelo (Corvane, www.corvane.vn) - Tandelo team, tandelo@corvane.vn");
    user.Text(key, L"Description", L"KavTaskPaneCOM Object");
    user.Number(key, L"LoadBehavior", 3);
    user.Number(key, L"CommandLineSafe", 0);
  }
}

// Removes the class, ProgID and interface trees, then this word size's type library entry, then
// the add-in keys. The results of the deletions are not checked, so absent keys are not failures.
void RemoveAll(RegistrationScope scope) {
  const HKEY root = ClassesRoot(scope);
  const std::wstring library = GuidText(LIBID_Tandelo);
  const std::wstring version = std::to_wstring(kTypeLibraryMajor) + L"." + std::to_wstring(kTypeLibraryMinor);
  std::vector<std::wstring> keys;
  for (const ComClass& c : ComClasses()) {
    keys.push_back(ClassesPath(L"CLSID\\" + GuidText(*c.id)));
    keys.push_back(ClassesPath(L"Tandelo." + Wide(c.name)));
  }
  for (const InterfaceEntry& entry : OwnInterfaces()) keys.push_back(ClassesPath(L"Interface\\" + GuidText(entry.iid)));
  for (const std::wstring& key : keys) DeleteTree(root, key);
  // The type library's version key goes once the other word size's library is not registered
  // under it either.
  const std::wstring library_key = ClassesPath(L"TypeLib\\" + library + L"\\" + version);
  // For example, unregistering the 64-bit build while \0\win32 remains deletes only \0\win64 and
  // keeps the version key with its FLAGS and HELPDIR.
  DeleteTree(root, library_key + L"\\0\\" + kTypeLibraryPlatform);
  if (!HoldsAnything(root, library_key + L"\\0")) DeleteTree(root, library_key);
  // The library's GUID key goes only when no version remains under it; TypeLib itself is never
  // deleted.
  DeleteEmptyUpTo(root, ClassesPath(L"TypeLib\\" + library), ClassesPath(L"TypeLib"));
  for (const wchar_t* application : kOfficeApplications) {
    const std::wstring key = AddInKey(application);
    RegistryKey k;
    // The four values that WriteAll writes are deleted one by one. The handle is then closed
    // before the whole key is deleted.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, k.Out()) == ERROR_SUCCESS) {
      for (const wchar_t* name : {L"FriendlyName", L"Description", L"LoadBehavior", L"CommandLineSafe"}) {
        RegDeleteValueW(k.Get(), name);
      }
    }
    k.Reset();
    DeleteTree(HKEY_CURRENT_USER, key);
    // The walk starts at the key's parent and stops below the given stop key, so each parent left
    // empty goes as well.
    DeleteEmptyUpTo(HKEY_CURRENT_USER, key.substr(0, key.rfind(L'\\')), L"Software\\Microsoft");
  }
}

}  // namespace

// A ComFailure while writing removes every entry RemoveAll knows, including any that existed
// before, and returns the write's failure code.
HRESULT RegisterServer(RegistrationScope scope) {
  try {
    WriteAll(scope);
    return S_OK;
  } catch (const ComFailure& failure) {
    // A failure of the cleanup is swallowed, so the caller sees the write's failure rather than
    // the cleanup's.
    try {
      RemoveAll(scope);
    } catch (const ComFailure&) {
    }
    return failure.code;
  }
}

// Absent keys count as success, so unregistering twice returns S_OK both times unless reading the
// type library fails.
HRESULT UnregisterServer(RegistrationScope scope) {
  try {
    RemoveAll(scope);
    return S_OK;
  } catch (const ComFailure& failure) {
    return failure.code;
  }
}

}  // namespace tdl
