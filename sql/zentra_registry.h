// The companion product's settings under HKEY_CURRENT_USER "Software\Corvane\Zentra": where its
// database "Zentra.mdb" lives, and the password the database is opened with.
//
// Header-only so that the Wine tests run this very code against the test prefix's registry.
#pragma once

#include <windows.h>

#include <string>

#include "frame/text.h"
#include "frame/registry_key.h"

namespace tdl {

inline constexpr wchar_t kZentraKey[] = L"Software\\Corvane\\Zentra";
inline constexpr wchar_t kZentraPathValue[] = L"Path";
// The database password is a setting with a built-in default: the string value
// "DatabasePassword" of the same key, when present, replaces it.
inline constexpr wchar_t kZentraPasswordValue[] = L"DatabasePassword";
inline constexpr char16_t kZentraDefaultPassword[] = u"PLORVETS";

namespace zentra_detail {

// A string value of `key`; nothing when it is missing or not a string.
inline bool ReadString(HKEY key, const wchar_t* name, std::u16string& text) {
  DWORD bytes = 0;
  if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) return false;
  std::u16string buffer(bytes / sizeof(char16_t) + 1, u'\0');
  bytes = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
  if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, buffer.data(), &bytes) != ERROR_SUCCESS) {
    return false;
  }
  buffer.resize(wcslen(AsWide(buffer.c_str())));
  text = std::move(buffer);
  return true;
}

}  // namespace zentra_detail

// The full path of the companion database: the value "Path" (empty when missing), a backslash and
// "Zentra.mdb". The key is created when it is missing; when it cannot be opened, the empty text.
inline std::u16string ZentraDatabasePath() {
  RegistryKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kZentraKey, 0, nullptr, 0, KEY_QUERY_VALUE, nullptr, key.Out(),
                      nullptr) != ERROR_SUCCESS) {
    return {};
  }
  std::u16string folder;
  zentra_detail::ReadString(key.Get(), kZentraPathValue, folder);
  return folder + u"\\Zentra.mdb";
}

// The password that the companion database is opened with.
inline std::u16string CompanionDatabasePassword() {
  RegistryKey key;
  std::u16string password;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kZentraKey, 0, KEY_QUERY_VALUE, key.Out()) == ERROR_SUCCESS &&
      zentra_detail::ReadString(key.Get(), kZentraPasswordValue, password)) {
    return password;
  }
  return kZentraDefaultPassword;
}

}  // namespace tdl
