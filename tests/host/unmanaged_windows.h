// Wine hands a top-level window to the X window manager and, when the window goes, waits up to two
// seconds for the manager to confirm; the virtual display has none, so every closing box would
// cost two seconds. Including this header leaves the test program's windows unmanaged (a
// per-program setting that Wine's X11 driver reads when the program first shows a window).
#pragma once

#include <windows.h>

#include <string>

namespace tdl::host {

inline const bool kWindowsUnmanaged = [] {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring program(path, length);
  program = program.substr(program.find_last_of(L"\\/") + 1);
  const std::wstring key = L"Software\\Wine\\AppDefaults\\" + program + L"\\X11 Driver";
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const wchar_t no[] = L"N";
  RegSetValueExW(handle, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(no), sizeof no);
  RegCloseKey(handle);
  return true;
}();

}  // namespace tdl::host
