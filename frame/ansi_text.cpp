// Unicode <-> the system ANSI code page read when the library was loaded.
#include <stdexcept>

#include "frame/core/checked_size.h"
#include "frame/module_state.h"
#include "frame/text.h"

namespace tdl {
namespace {

// A length as the conversion functions take it (an int); longer texts are refused.
int ConversionLength(std::size_t length) {
  if (!CheckedProduct(length, 1, 0x7FFFFFFF)) throw std::length_error("text too long to convert");
  return static_cast<int>(length);
}

}  // namespace

std::u16string AnsiToUnicode(std::string_view ansi) {
  if (ansi.empty()) return {};
  const UINT cp = SystemAnsiCodePage();
  const int length = ConversionLength(ansi.size());
  const int n = MultiByteToWideChar(cp, 0, ansi.data(), length, nullptr, 0);
  if (n <= 0) throw std::runtime_error("MultiByteToWideChar");
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(cp, 0, ansi.data(), length, reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

std::string UnicodeToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const UINT cp = SystemAnsiCodePage();
  const auto* wide = AsWide(text.data());
  const int length = ConversionLength(text.size());
  const int n = WideCharToMultiByte(cp, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) throw std::runtime_error("WideCharToMultiByte");
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(cp, 0, wide, length, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace tdl
