// Vietnamese amount in words (dong), the pure part of the `VND` export.
#pragma once

#include <string>
#include <string_view>

namespace tdl {

// Writes `amount` in Vietnamese words, for example 1234567 with `separator` as
// "Một triệu, hai trăm ba mươi tư ngàn, năm trăm sáu mươi bảy đồng.".
//
// `coding`: 1 TCVN3, 2 VNI, 3 Unicode; the words come in that coding.
// `unit`: empty for the default " đồng" in the chosen coding, blanks only for
// no currency word, otherwise trimmed and used as given after one space.
// `separator`: commas between the thousands groups.
// `decimal_separator`: the user's decimal separator. The words never show it
// and the amount is cut into its integer and cents digits by position, so a
// separator of any length or content gives the same words.
//
// The result is the text before its ANSI code-page round trip (which the
// export does for codings 1 and 2), or u"#VALUE" when the amount is not a
// finite number, is 10^18 or more in magnitude, is not 0 but rounds to 0.00,
// or `coding` is not 1, 2 or 3.
std::u16string VndWords(double amount, int coding, std::u16string_view unit, bool separator,
                        std::u16string_view decimal_separator);

}  // namespace tdl
