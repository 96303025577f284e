// Unicode <-> the system ANSI code page read when the library was loaded.
#include <stdexcept>

#include "frame/module_state.h"
#include "frame/text.h"

namespace tdl {

std::u16string AnsiToUnicode(std::string_view ansi) {
  if (ansi.empty()) return {};
  const UINT cp = SystemAnsiCodePage();
  const int n = MultiByteToWideChar(cp, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  if (n <= 0) throw std::runtime_error("MultiByteToWideChar");
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(cp, 0, ansi.data(), static_cast<int>(ansi.size()), reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

std::string UnicodeToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const UINT cp = SystemAnsiCodePage();
  const auto* wide = AsWide(text.data());
  const int n = WideCharToMultiByte(cp, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) throw std::runtime_error("WideCharToMultiByte");
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(cp, 0, wide, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace tdl
