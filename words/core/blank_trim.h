// Trimming as the amount-in-words texts need it: every code unit up to U+0020
// (the space and the control characters) is a blank and goes from both ends.
#pragma once

#include <string_view>

namespace tdl {

constexpr bool IsBlank(char16_t c) { return c <= u' '; }

constexpr std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace tdl
