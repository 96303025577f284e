// Texts joined from pieces by appending, left to right. (Prepending to a std::u16string, as
// `u"x" + text` does, draws a false -Wrestrict warning from GCC 12 at -O3.)
#pragma once

#include <string>

namespace tdl::office {

template <typename... Pieces>
std::u16string Join(const Pieces&... pieces) {
  std::u16string text;
  ((text += pieces), ...);
  return text;
}

}  // namespace tdl::office
