// The six conversions between TCVN3, VNI and Unicode.
//
// Legacy text (TCVN3, VNI) travels in UTF-16 strings with one code unit per
// legacy byte, so every legacy character is a code unit from 0 to 255.
// Every operation reads its input up to the first NUL and never fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tdl {

std::u16string Tcvn3ToUnicodeText(std::u16string_view text);
std::u16string UnicodeToTcvn3Text(std::u16string_view text);
std::u16string Tcvn3ToVniText(std::u16string_view text);
std::u16string UnicodeToVniText(std::u16string_view text);
std::u16string VniToUnicodeText(std::u16string_view text);
std::u16string VniToTcvn3Text(std::u16string_view text);

// The same conversions written into a caller's buffer, for callers that own the result's storage
// (an export building its result string in place). `out` must hold at least
// `RoomToConvert(conversion, text)` units (at most `MaxImageUnits(conversion) * text.size()`);
// ConvertInto writes the converted text up to the first NUL of `text` and returns the number of
// units kept (units past them may have been written too). `text` and `out` must not overlap.
enum class CodingConversion {
  kTcvn3ToUnicode,
  kUnicodeToTcvn3,
  kTcvn3ToVni,
  kUnicodeToVni,
  kVniToUnicode,
  kVniToTcvn3,
};

// Units written per unit read, at most: 2 where VNI is written, 1 otherwise.
constexpr std::size_t MaxImageUnits(CodingConversion conversion) {
  return conversion == CodingConversion::kTcvn3ToVni || conversion == CodingConversion::kUnicodeToVni ? 2
                                                                                                   : 1;
}

std::size_t ConvertInto(CodingConversion conversion, std::u16string_view text, char16_t* out);

// Room enough for ConvertInto. Where VNI is written, closer than MaxImageUnits: two units for
// each unit beyond ASCII, one for the others, and one more, at most twice its units (one quick
// pass over the text); otherwise MaxImageUnits(conversion) * text.size(). What ConvertInto keeps
// may be shorter (a NUL ends the text).
std::size_t RoomToConvert(CodingConversion conversion, std::u16string_view text);

}  // namespace tdl
