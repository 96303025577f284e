// English amount in words (dollars), the pure part of the `USD` export.
#pragma once

#include <string>
#include <string_view>

namespace tdl {

// Writes `amount` in English words, for example 1234.5 as
// "One thousand two hundred thirty four dollars and fifty cents.".
//
// `currency`: when not empty it replaces the first "dollars" of the text.
// `decimal_separator`: the user's decimal separator. The words never show it
// and the amount is cut into its integer and cents digits by position, so a
// separator of any length or content gives the same words.
//
// Returns u"#VALUE" when the amount is not a finite number or rounds to 10^12
// or more in magnitude (twelve integer digits are all the words can hold).
std::u16string UsdWords(double amount, std::u16string_view currency, std::u16string_view decimal_separator);

}  // namespace tdl
