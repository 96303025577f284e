/*
 * Checks VndWords, which turns a double amount into Vietnamese words in one of three codings,
 * against fixed expected texts. Judging by the calls, its arguments are the amount, a coding
 * number, a currency word, a flag that puts a comma after each word group, and a decimal
 * separator. Parameterised suites cover digit groups, thousands, cents and rounding. Every Unicode
 * case is also checked negated and under several decimal separators. The TCVN3 and VNI outputs are
 * pinned as hard-coded code units and also compared with the Unicode text run through
 * UnicodeToTcvn3Text and UnicodeToVniText. Inputs that cannot be read must give "#VALUE".
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <string_view>

#include "vietnamese/core/conversions.h"
#include "words/core/amount_in_words.h"

namespace tdl {
namespace {

// Coding numbers as VndWords takes them; the UnknownCoding suite shows that any other int,
// including 0, 4 and the int extremes, fails.
constexpr int kTcvn3 = 1;
constexpr int kVni = 2;
constexpr int kUnicode = 3;
// The exact text VndWords returns for every failing input below, whatever the coding or separator
// flag.
constexpr std::u16string_view kFailure = u"#VALUE";
// The tail an empty currency word produces; the negative-amount test strips exactly this suffix to
// find the number's words.
constexpr std::u16string_view kDefaultTail = u" đồng.";

// One Unicode case: `separator` is the flag whose true value adds the commas seen in the expected
// texts, e.g. "Một triệu, không trăm linh năm đồng.".
struct VndCase {
  double amount;
  bool separator;
  std::u16string_view expected;
};

// Unicode words with the default currency word.
class VndUnicodeWords : public ::testing::TestWithParam<VndCase> {};

// The decimal separator only sits between the integer and cents digits, so
// neither the usual ones nor ones that look like part of a number may change
// the words.
TEST_P(VndUnicodeWords, ReadsTheAmountUnderAnyDecimalSeparator) {
  const VndCase& c = GetParam();
  // The empty string, blanks and digits are included so that output depending on separator text,
  // e.g. a "5" or "0" merging into the cents, would show up as a mismatch.
  for (std::u16string_view decimal_separator : {u".", u",", u"", u" ,. ", u"0", u"5"}) {
    EXPECT_EQ(VndWords(c.amount, kUnicode, u"", c.separator, decimal_separator), c.expected)
        << "amount " << c.amount << ", separator " << c.separator << ", decimal separator of "
        << decimal_separator.size() << " characters";
  }
}

// A negative amount reads as its magnitude in parentheses before the tail.
TEST_P(VndUnicodeWords, EnclosesTheNegativeAmountInParentheses) {
  const VndCase& c = GetParam();
  // Asserted first so the substr below cannot run with a size smaller than the tail; every
  // VndUnicodeWords case must therefore end with the default tail.
  ASSERT_TRUE(c.expected.ends_with(kDefaultTail));
  // For 0.5 the expected " lẻ năm mươi đồng." gives the body " lẻ năm mươi", so the negative must
  // read "( lẻ năm mươi) đồng.", keeping the leading blank inside the parentheses.
  const std::u16string_view body = c.expected.substr(0, c.expected.size() - kDefaultTail.size());
  EXPECT_EQ(VndWords(-c.amount, kUnicode, u"", c.separator, u"."),
            u"(" + std::u16string(body) + u")" + std::u16string(kDefaultTail));
}

// Numbers below a thousand: the texts pin "mốt" for a final 1 after a tens word, "tư" for a final
// 4 after a tens word, "lăm" for 5 after a tens word, and "linh" for a zero tens digit.
INSTANTIATE_TEST_SUITE_P(
    Groups, VndUnicodeWords,
    ::testing::Values(
        VndCase{1, false, u"Một đồng."}, VndCase{4, false, u"Bốn đồng."}, VndCase{5, false, u"Năm đồng."},
        VndCase{10, false, u"Mười đồng."}, VndCase{11, false, u"Mười một đồng."},
        VndCase{14, false, u"Mười bốn đồng."}, VndCase{15, false, u"Mười lăm đồng."},
        VndCase{20, false, u"Hai mươi đồng."}, VndCase{21, false, u"Hai mươi mốt đồng."},
        VndCase{24, false, u"Hai mươi tư đồng."}, VndCase{25, false, u"Hai mươi lăm đồng."},
        VndCase{100, false, u"Một trăm đồng."}, VndCase{101, false, u"Một trăm linh một đồng."},
        VndCase{104, false, u"Một trăm linh tư đồng."}, VndCase{105, false, u"Một trăm linh năm đồng."},
        VndCase{110, false, u"Một trăm mười đồng."}, VndCase{115, false, u"Một trăm mười lăm đồng."},
        VndCase{121, false, u"Một trăm hai mươi mốt đồng."}, VndCase{124, false, u"Một trăm hai mươi tư đồng."},
        VndCase{125, false, u"Một trăm hai mươi lăm đồng."}));

// Groups of three digits named ngàn, triệu and tỷ, with tỷ repeating above it; a zero hundreds
// digit inside a later group reads "không trăm", and all-zero groups write nothing.
INSTANTIATE_TEST_SUITE_P(
    Thousands, VndUnicodeWords,
    ::testing::Values(
        VndCase{1000, false, u"Một ngàn đồng."}, VndCase{1000, true, u"Một ngàn đồng."},
        VndCase{1015, false, u"Một ngàn không trăm mười lăm đồng."},
        VndCase{1001, true, u"Một ngàn, không trăm linh một đồng."},
        VndCase{1234567, false, u"Một triệu hai trăm ba mươi tư ngàn năm trăm sáu mươi bảy đồng."},
        VndCase{1234567, true, u"Một triệu, hai trăm ba mươi tư ngàn, năm trăm sáu mươi bảy đồng."},
        VndCase{1000000, true, u"Một triệu đồng."},
        VndCase{1000005, true, u"Một triệu, không trăm linh năm đồng."},
        VndCase{5000000000, true, u"Năm tỷ đồng."}, VndCase{5000000000, false, u"Năm tỷ đồng."},
        VndCase{1000000001, true, u"Một tỷ, không trăm linh một đồng."},
        VndCase{1e12, false, u"Một ngàn tỷ đồng."},
        // Empty groups ending the billions part leave no comma before "tỷ".
        VndCase{1e12, true, u"Một ngàn tỷ đồng."}, VndCase{1e15, true, u"Một triệu tỷ đồng."},
        VndCase{1000000000005, true, u"Một ngàn tỷ, không trăm linh năm đồng."},
        VndCase{1001000000000, true, u"Một ngàn, không trăm linh một tỷ đồng."},
        VndCase{1234567890123, true,
                u"Một ngàn, hai trăm ba mươi tư tỷ, năm trăm sáu mươi bảy triệu, tám trăm chín mươi ngàn, "
                u"một trăm hai mươi ba đồng."},
        VndCase{1234567890123, false,
                u"Một ngàn hai trăm ba mươi tư tỷ năm trăm sáu mươi bảy triệu tám trăm chín mươi ngàn "
                u"một trăm hai mươi ba đồng."},
        // The largest double below 10^18.
        VndCase{999999999999999872.0, false,
                u"Chín trăm chín mươi chín triệu chín trăm chín mươi chín ngàn chín trăm chín mươi chín tỷ "
                u"chín trăm chín mươi chín triệu chín trăm chín mươi chín ngàn tám trăm bảy mươi hai đồng."}));

// Cents always read as two digits after ", lẻ": 0.5 is 50 and reads "năm mươi", 0.05 reads "không
// mươi năm", and 0.1 reads "mười".
INSTANTIATE_TEST_SUITE_P(
    Decimals, VndUnicodeWords,
    ::testing::Values(
        VndCase{1234.5, false, u"Một ngàn hai trăm ba mươi tư, lẻ năm mươi đồng."},
        VndCase{1234.5, true, u"Một ngàn, hai trăm ba mươi tư, lẻ năm mươi đồng."},
        // Without integer words the leading comma falls to the capitalisation.
        VndCase{0.5, false, u" lẻ năm mươi đồng."}, VndCase{0.5, true, u" lẻ năm mươi đồng."},
        VndCase{0.05, false, u" lẻ không mươi năm đồng."}, VndCase{0.01, false, u" lẻ không mươi mốt đồng."},
        VndCase{0.1, false, u" lẻ mười đồng."}, VndCase{0.24, false, u" lẻ hai mươi tư đồng."},
        VndCase{1000000.5, true, u"Một triệu, lẻ năm mươi đồng."},
        VndCase{5000000000.25, true, u"Năm tỷ, lẻ hai mươi lăm đồng."}));

// Two decimals, halves away from zero, decided on the exact binary value.
INSTANTIATE_TEST_SUITE_P(
    Rounding, VndUnicodeWords,
    ::testing::Values(
        VndCase{0.125, false, u" lẻ mười ba đồng."}, VndCase{0.375, false, u" lẻ ba mươi tám đồng."},
        VndCase{0.625, false, u" lẻ sáu mươi ba đồng."},
        VndCase{0.15, false, u" lẻ mười lăm đồng."},  // 0.1499999...
        VndCase{1.005, false, u"Một đồng."},           // 1.0049999...
        VndCase{2.675, false, u"Hai, lẻ sáu mươi bảy đồng."},
        VndCase{0.005, false, u" lẻ không mươi mốt đồng."},  // 0.0050000...1
        VndCase{0.999, false, u"Một đồng."}, VndCase{99.996, false, u"Một trăm đồng."},
        VndCase{999999999.999, true, u"Một tỷ đồng."}));

// Zero and negative zero both read "Không" with no parentheses, and the separator flag makes no
// difference.
TEST(VndZero, ReadsKhong) {
  for (bool separator : {false, true}) {
    EXPECT_EQ(VndWords(0, kUnicode, u"", separator, u"."), u"Không đồng.");
    EXPECT_EQ(VndWords(-0.0, kUnicode, u"", separator, u","), u"Không đồng.");
  }
}

// `unit` is the currency word handed to VndWords and `coding` the number it writes the amount in.
struct VndUnitCase {
  double amount;
  int coding;
  std::u16string_view unit;
  std::u16string_view expected;
};

class VndUnit : public ::testing::TestWithParam<VndUnitCase> {};

// The separator flag is off and the decimal separator is "." so only the unit varies between
// cases.
TEST_P(VndUnit, EndsWithTheCurrencyWord) {
  const VndUnitCase& c = GetParam();
  EXPECT_EQ(VndWords(c.amount, c.coding, c.unit, false, u"."), c.expected);
}

// Blanks around the unit are trimmed, and a unit that is all blanks drops the word and its space
// but keeps the final period, e.g. -5 with " " gives "(Năm).".
INSTANTIATE_TEST_SUITE_P(
    Units, VndUnit,
    ::testing::Values(VndUnitCase{1000, kUnicode, u"USD", u"Một ngàn USD."},
                      VndUnitCase{1000, kUnicode, u"  USD\t", u"Một ngàn USD."},
                      VndUnitCase{1, kUnicode, u"Việt Nam đồng", u"Một Việt Nam đồng."},
                      // Blanks only: no currency word at all.
                      VndUnitCase{1000, kUnicode, u"   ", u"Một ngàn."}, VndUnitCase{-5, kUnicode, u" ", u"(Năm)."},
                      VndUnitCase{0, kUnicode, u"\t \r\n", u"Không."},
                      // A given unit is used as it is, in whatever coding the caller wrote it.
                      VndUnitCase{1, kTcvn3, u"đồng", u"M\u00E9t đồng."},
                      VndUnitCase{1, kVni, u"USD", u"Mo\u00E4t USD."}));

// Codings 1 and 2 give the words in TCVN3 and VNI code units.
TEST(VndCoding, WritesLegacyCodeUnits) {
  // Written out as code units rather than via the converters, so a wrong conversion table cannot
  // make both sides of a comparison agree.
  EXPECT_EQ(VndWords(1, kTcvn3, u"", false, u"."), u"M\u00E9t \u00AE\u00E5ng.");
  EXPECT_EQ(VndWords(1, kVni, u"", false, u"."), u"Mo\u00E4t \u00F1o\u00E0ng.");
  EXPECT_EQ(VndWords(0, kTcvn3, u"", false, u"."), u"Kh\u00ABng \u00AE\u00E5ng.");
  EXPECT_EQ(VndWords(0, kVni, u"", false, u"."), u"Kho\u00E2ng \u00F1o\u00E0ng.");
}

// The legacy texts are the Unicode text, word by word, in the other coding.
TEST(VndCoding, LegacyTextsMatchTheConvertedUnicodeText) {
  // Amounts cover zero, a negative with cents, cents only, a zero tens digit in the cents, a long
  // separated number and a skipped group.
  for (double amount : {0.0, 1.0, -1234.5, 0.5, 0.05, 1234567890123.0, 1000005.0, 24.24, 115.15, 999999999.01}) {
    for (bool separator : {false, true}) {
      // The Unicode text is made with the same arguments, so any difference below can come only
      // from the coding.
      const std::u16string unicode = VndWords(amount, kUnicode, u"", separator, u",");
      EXPECT_EQ(VndWords(amount, kTcvn3, u"", separator, u","), UnicodeToTcvn3Text(unicode)) << amount;
      EXPECT_EQ(VndWords(amount, kVni, u"", separator, u","), UnicodeToVniText(unicode)) << amount;
    }
  }
}

struct VndFailureCase {
  double amount;
  int coding;
};

class VndFailure : public ::testing::TestWithParam<VndFailureCase> {};

// Both separator flags are tried, since a failure must not depend on how groups are joined.
TEST_P(VndFailure, GivesValueError) {
  const VndFailureCase& c = GetParam();
  for (bool separator : {false, true}) {
    EXPECT_EQ(VndWords(c.amount, c.coding, u"", separator, u"."), kFailure)
        << "amount " << c.amount << ", coding " << c.coding;
  }
}

// Zero itself reads "Không", but these amounts round to 0.00 and fail; 0.0049 rounds down, and the
// smallest denormals of either sign do too.
INSTANTIATE_TEST_SUITE_P(
    NothingToRead, VndFailure,
    ::testing::Values(
        // Not 0 but 0.00 once rounded: nothing is left to capitalise.
        VndFailureCase{0.001, kUnicode}, VndFailureCase{-0.001, kTcvn3}, VndFailureCase{0.0049, kVni},
        VndFailureCase{std::numeric_limits<double>::denorm_min(), kUnicode},
        VndFailureCase{-std::numeric_limits<double>::denorm_min(), kUnicode}));

// 10^18 of either sign is the first failing magnitude, since the largest double below it reads;
// infinities and NaNs fail whatever their sign.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, VndFailure,
    ::testing::Values(VndFailureCase{1e18, kUnicode}, VndFailureCase{-1e18, kTcvn3}, VndFailureCase{1e300, kVni},
                      VndFailureCase{std::numeric_limits<double>::max(), kUnicode},
                      VndFailureCase{std::numeric_limits<double>::infinity(), kUnicode},
                      VndFailureCase{-std::numeric_limits<double>::infinity(), kTcvn3},
                      VndFailureCase{std::numeric_limits<double>::quiet_NaN(), kUnicode},
                      VndFailureCase{-std::numeric_limits<double>::quiet_NaN(), kVni}));

// Even amount 0, which reads under a known coding, fails with an unknown coding number.
INSTANTIATE_TEST_SUITE_P(UnknownCoding, VndFailure,
                         ::testing::Values(VndFailureCase{1, 0}, VndFailureCase{0, 0}, VndFailureCase{1, 4},
                                           VndFailureCase{1, -1}, VndFailureCase{1, INT_MIN},
                                           VndFailureCase{1, INT_MAX}));

}  // namespace
}  // namespace tdl
