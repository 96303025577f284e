// The character that separates arguments in worksheet formulas on this
// machine, decided from the user's regional settings.
#pragma once

#include <cstdint>

namespace tdl {

// 59 (";") when the list separator is ";", or the decimal separator is ",",
// or the thousands separator is "."; otherwise 44 (",").
std::int16_t GetCharList(char16_t listSeparator, char16_t decimalSeparator,
                         char16_t thousandsSeparator);

}  // namespace tdl
