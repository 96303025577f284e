// Text crossing the boundary: UTF-16 strings of the core <-> BSTR and Windows wide strings.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

namespace tdl {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 code units");

inline const wchar_t* AsWide(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
inline const char16_t* AsUtf16(const wchar_t* s) { return reinterpret_cast<const char16_t*>(s); }

// The whole of a BSTR (embedded NULs included); a null BSTR is the empty text.
inline std::u16string_view BstrView(BSTR b) {
  return b == nullptr ? std::u16string_view{} : std::u16string_view(AsUtf16(b), SysStringLen(b));
}

// Unicode <-> the system ANSI code page that the library read when it was loaded.
std::u16string AnsiToUnicode(std::string_view ansi);
std::string UnicodeToAnsi(std::u16string_view text);

}  // namespace tdl
