// RegisterDLL and UnRegisterDLL: call the registration entry of another COM server file.
#include <windows.h>

#include "frame/boundary.h"
#include "frame/export.h"

namespace tdl {
namespace {

// Loads `path`, calls its entry `name` and unloads the file again, also when the entry fails.
// A file that cannot be loaded or lacks the entry gives the loader's error as an HRESULT.
HRESULT CallServerEntry(const wchar_t* path, const char* name) {
  if (path == nullptr) return E_POINTER;
  HMODULE module = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) return HRESULT_FROM_WIN32(GetLastError());
  HRESULT hr = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  if (FARPROC entry = GetProcAddress(module, name)) {
    hr = ScalarExport<HRESULT>(E_UNEXPECTED, [&] { return reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(entry))(); });
  }
  FreeLibrary(module);
  return hr;
}

}  // namespace
}  // namespace tdl

using namespace tdl;

TDL_EXPORT(LONG, RegisterDLL, (const wchar_t* path)) {
  return ScalarExport<LONG>(E_UNEXPECTED, [&] { return CallServerEntry(path, "DllRegisterServer"); });
}

TDL_EXPORT(LONG, UnRegisterDLL, (const wchar_t* path)) {
  return ScalarExport<LONG>(E_UNEXPECTED, [&] { return CallServerEntry(path, "DllUnregisterServer"); });
}
