#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

#include "words/core/amount_in_words.h"

namespace tdl {
namespace {

constexpr std::u16string_view kFailure = u"#VALUE";

struct UsdCase {
  double amount;
  std::u16string_view expected;
};

// The decimal separator only sits between the integer and cents digits, so
// neither the usual ones nor ones longer than a character or made of digits
// may shift the frame the words are read from.
void ExpectUnderAnyDecimalSeparator(const UsdCase& c) {
  for (std::u16string_view decimal_separator : {u".", u",", u"", u" ,. ", u"0", u"00"}) {
    EXPECT_EQ(UsdWords(c.amount, u"", decimal_separator), c.expected)
        << "amount " << c.amount << ", decimal separator of " << decimal_separator.size() << " characters";
  }
}

// Positive amounts with the default currency word.
class UsdDefaultCurrency : public ::testing::TestWithParam<UsdCase> {};

TEST_P(UsdDefaultCurrency, ReadsTheAmountUnderAnyDecimalSeparator) { ExpectUnderAnyDecimalSeparator(GetParam()); }

// A negative amount reads as "Minus " and the words of its magnitude.
TEST_P(UsdDefaultCurrency, PrefixesMinusToANegativeAmount) {
  const UsdCase& c = GetParam();
  std::u16string expected = u"Minus " + std::u16string(c.expected);
  expected[6] = static_cast<char16_t>(expected[6] + 32);  // the magnitude's capital becomes lower case
  EXPECT_EQ(UsdWords(-c.amount, u"", u"."), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Words, UsdDefaultCurrency,
    ::testing::Values(UsdCase{1, u"One dollars only."}, UsdCase{5, u"Five dollars only."},
                      UsdCase{17, u"Seventeen dollars only."}, UsdCase{18, u"Eighteen dollars only."},
                      UsdCase{19, u"Nineteen dollars only."}, UsdCase{20, u"Twenty dollars only."},
                      UsdCase{21, u"Twenty one dollars only."}, UsdCase{90, u"Ninety dollars only."},
                      UsdCase{99, u"Ninety nine dollars only."}, UsdCase{100, u"One hundred dollars only."},
                      UsdCase{101, u"One hundred and one dollars only."},
                      UsdCase{115, u"One hundred and fifteen dollars only."},
                      UsdCase{120, u"One hundred and twenty dollars only."},
                      UsdCase{125, u"One hundred twenty five dollars only."},
                      UsdCase{999, u"Nine hundred ninety nine dollars only."}));

INSTANTIATE_TEST_SUITE_P(
    Scales, UsdDefaultCurrency,
    ::testing::Values(
        UsdCase{1000, u"One thousand dollars only."}, UsdCase{1000001, u"One million one dollars only."},
        UsdCase{2000000000, u"Two billion dollars only."},
        UsdCase{1234.5, u"One thousand two hundred thirty four dollars and fifty cents."},
        UsdCase{1000000.5, u"One million dollars and fifty cents."},
        UsdCase{999999999999.99,
                u"Nine hundred ninety nine billion nine hundred ninety nine million nine hundred ninety nine "
                u"thousand nine hundred ninety nine dollars and ninety nine cents."}));

INSTANTIATE_TEST_SUITE_P(
    Cents, UsdDefaultCurrency,
    ::testing::Values(UsdCase{1.5, u"One dollars and fifty cents."}, UsdCase{1.01, u"One dollars and one cents."},
                      UsdCase{1.25, u"One dollars and twenty five cents."},
                      // Below one dollar: no dollars word and no "and".
                      UsdCase{0.5, u"Fifty cents."}, UsdCase{0.01, u"One cents."}, UsdCase{0.19, u"Nineteen cents."},
                      // Rounding on the exact binary value, halves away from zero.
                      UsdCase{0.125, u"Thirteen cents."}, UsdCase{0.625, u"Sixty three cents."},
                      UsdCase{1.005, u"One dollars only."}, UsdCase{0.999, u"One dollars only."},
                      // Not 0 but 0.00 once rounded.
                      UsdCase{0.001, u"Only."}));

// Amounts read without their magnitude's words.
class UsdSpecialAmount : public ::testing::TestWithParam<UsdCase> {};

TEST_P(UsdSpecialAmount, ReadsTheAmountUnderAnyDecimalSeparator) { ExpectUnderAnyDecimalSeparator(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Zero, UsdSpecialAmount, ::testing::Values(UsdCase{0, u"None."}, UsdCase{-0.0, u"None."}));

// Twelve integer digits are all the words can hold; anything larger, or not a
// number, fails instead of losing its leading digits.
INSTANTIATE_TEST_SUITE_P(
    Failures, UsdSpecialAmount,
    ::testing::Values(UsdCase{1e12, kFailure}, UsdCase{-1e12, kFailure},
                      UsdCase{999999999999.999, kFailure},  // rounds up to 10^12
                      UsdCase{1000000000005, kFailure}, UsdCase{1e300, kFailure},
                      UsdCase{std::numeric_limits<double>::max(), kFailure},
                      UsdCase{std::numeric_limits<double>::infinity(), kFailure},
                      UsdCase{-std::numeric_limits<double>::infinity(), kFailure},
                      UsdCase{std::numeric_limits<double>::quiet_NaN(), kFailure}));

TEST(UsdNegative, KeepsMinusWhenNothingElseIsLeft) {
  EXPECT_EQ(UsdWords(-0.001, u"", u"."), u"Minus only.");
  EXPECT_EQ(UsdWords(-std::numeric_limits<double>::denorm_min(), u"", u"."), u"Minus only.");
}

struct UsdCurrencyCase {
  double amount;
  std::u16string_view currency;
  std::u16string_view expected;
};

class UsdCurrency : public ::testing::TestWithParam<UsdCurrencyCase> {};

TEST_P(UsdCurrency, ReplacesTheDollarsWord) {
  const UsdCurrencyCase& c = GetParam();
  EXPECT_EQ(UsdWords(c.amount, c.currency, u"."), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Currencies, UsdCurrency,
    ::testing::Values(UsdCurrencyCase{1000, u"USD", u"One thousand USD only."},
                      UsdCurrencyCase{1.5, u"euros", u"One euros and fifty cents."},
                      UsdCurrencyCase{-5, u"Đồng", u"Minus five Đồng only."},
                      UsdCurrencyCase{5, u"dollars", u"Five dollars only."},
                      UsdCurrencyCase{5, u"DOLLARS", u"Five DOLLARS only."},
                      // The currency word is used untrimmed; only the ends of the whole text are trimmed.
                      UsdCurrencyCase{5, u" USD ", u"Five  USD  only."},
                      // No dollars word to replace.
                      UsdCurrencyCase{0.5, u"USD", u"Fifty cents."}, UsdCurrencyCase{0, u"USD", u"None."}));

}  // namespace
}  // namespace tdl
