// The six conversions between TCVN3, VNI and Unicode.
//
// Legacy text (TCVN3, VNI) travels in UTF-16 strings with one code unit per
// legacy byte, so every legacy character is a code unit from 0 to 255.
// Every operation reads its input up to the first NUL and never fails.
#pragma once

#include <string>
#include <string_view>

namespace tdl {

std::u16string Tcvn3ToUnicodeText(std::u16string_view text);
std::u16string UnicodeToTcvn3Text(std::u16string_view text);
std::u16string Tcvn3ToVniText(std::u16string_view text);
std::u16string UnicodeToVniText(std::u16string_view text);
std::u16string VniToUnicodeText(std::u16string_view text);
std::u16string VniToTcvn3Text(std::u16string_view text);

}  // namespace tdl
