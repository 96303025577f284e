// VND and USD through the VBA calling convention, with the user's decimal separator of the prefix.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"
#include "vietnamese/core/conversions.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// Calls the VND export with its arguments in the order it declares them (amount, coding, unit,
// separator), then reads the returned Variant as text so that error results such as "#VALUE"
// compare like words.
std::u16string Vnd(double amount, int32_t coding, const VARIANT& unit, int32_t separator) {
  ScopedVariant result;
  VbaCall("VND").Double(amount).Long(coding).Variant(unit).Long(separator).IntoVariant(result.Get());
  return TextOf(*result);
}

std::u16string Usd(double amount, const VARIANT& currency) {
  ScopedVariant result;
  VbaCall("USD").Double(amount).Variant(currency).IntoVariant(result.Get());
  return TextOf(*result);
}

// Switches the user's decimal separator for the time of a test, as a user would in the Control Panel.
class DecimalSeparator {
 public:
  // Saves the current separator before setting the new one, so the destructor can put the user's
  // setting back even when a check in the test fails.
  explicit DecimalSeparator(const wchar_t* separator) {
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_, 8);
    EXPECT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
  }
  ~DecimalSeparator() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_); }

 private:
  // Holds up to eight wide characters, the size that both the save and the restore use.
  wchar_t saved_[8] = {};
};

struct VndCase {
  double amount;
  int32_t separator;
  std::u16string expected;
};

// Separator 1 puts a comma after each group of thousands, as in 1234567 → "Một triệu, hai trăm…".
// Negative amounts go in parentheses, and fractions follow "lẻ" as two digits. An amount below the
// first two decimals fails.
const VndCase kVndCases[] = {
    {0, 0, u"Không đồng."},
    {1234567, 0, u"Một triệu hai trăm ba mươi tư ngàn năm trăm sáu mươi bảy đồng."},
    {1234567, 1, u"Một triệu, hai trăm ba mươi tư ngàn, năm trăm sáu mươi bảy đồng."},
    {1000000, 1, u"Một triệu đồng."},
    {1000005, 1, u"Một triệu, không trăm linh năm đồng."},
    {5000000000.0, 1, u"Năm tỷ đồng."},
    {1234567890123.0, 1,
     u"Một ngàn, hai trăm ba mươi tư tỷ, năm trăm sáu mươi bảy triệu, tám trăm chín mươi ngàn, một trăm hai mươi ba "
     u"đồng."},
    {-1234.5, 0, u"(Một ngàn hai trăm ba mươi tư, lẻ năm mươi) đồng."},
    {0.5, 0, u" lẻ năm mươi đồng."},
    {0.001, 0, u"#VALUE"},
    {21, 0x10000, u"Hai mươi mốt đồng."},  // only the low 16 bits of Separator count
};

void CheckVndInUnicode() {
  // An empty unit text gives the default word "đồng"; CurrencyWord shows that a unit of only
  // spaces gives no word at all.
  ScopedVariant unit = Text(u"");
  for (const VndCase& c : kVndCases) {
    // Coding 3 is the Unicode coding; the amount is streamed so a failing row can be found.
    EXPECT_EQ(Vnd(c.amount, 3, *unit, c.separator), c.expected) << c.amount;
  }
}

TEST(VndExport, UnicodeWordsWithPointAsDecimalSeparator) {
  DecimalSeparator point(L".");
  CheckVndInUnicode();
}

TEST(VndExport, UnicodeWordsWithCommaAsDecimalSeparator) {
  DecimalSeparator comma(L",");
  CheckVndInUnicode();
}

TEST(VndExport, CurrencyWord) {
  ScopedVariant usd = Text(u"  USD ");
  ScopedVariant spaces = Text(u"   ");
  ScopedVariant empty = Empty();
  ScopedVariant null = Null();
  ScopedVariant number = Int(7);
  // The unit is trimmed ("  USD " → "USD"), and a number is turned into its text.
  EXPECT_EQ(Vnd(15, 3, *usd, 0), u"Mười lăm USD.");
  EXPECT_EQ(Vnd(15, 3, *spaces, 0), u"Mười lăm.");
  EXPECT_EQ(Vnd(15, 3, *empty, 0), u"Mười lăm đồng.");
  EXPECT_EQ(Vnd(15, 3, *number, 0), u"Mười lăm 7.");
  EXPECT_EQ(Vnd(15, 3, *null, 0), u"#VALUE") << "a unit that cannot be taken as text is a failure";

  TestObject named(u"VND");
  TestObject unnamed;
  VARIANT array;
  VariantInit(&array);
  V_VT(&array) = VT_ARRAY | VT_VARIANT;
  // An array of a single Variant, which neither VND nor USD accepts as a unit.
  V_ARRAY(&array) = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  {
    ScopedVariant arrayUnit(array);
    ScopedVariant namedUnit(ObjectVariant(&named));
    ScopedVariant unnamedUnit(ObjectVariant(&unnamed));
    EXPECT_EQ(Vnd(15, 3, *namedUnit, 0), u"Mười lăm VND.") << "an object gives its default value";
    EXPECT_EQ(Vnd(15, 3, *unnamedUnit, 0), u"#VALUE");
    EXPECT_EQ(Vnd(15, 3, *arrayUnit, 0), u"#VALUE");
    ScopedVariant usd;
    VbaCall("USD").Double(2).Variant(*arrayUnit).IntoVariant(usd.Get());
    EXPECT_EQ(TextOf(*usd), u"#VALUE");
  }
  // Once the scoped Variants are gone, each object holds only its own reference, so every
  // reference the exports took was given back.
  EXPECT_EQ(named.References(), 1u);
  EXPECT_EQ(unnamed.References(), 1u);
}

TEST(VndExport, CodingsOutsideTheTypeLibraryGiveValueError) {
  ScopedVariant unit = Text(u"");
  // Only codings 1 to 3 are accepted; 0, 4 and -1 fail.
  for (int32_t coding : {0, 4, -1}) EXPECT_EQ(Vnd(1, coding, *unit, 0), u"#VALUE") << coding;
  const double nan = std::nan("");
  EXPECT_EQ(Vnd(nan, 3, *unit, 0), u"#VALUE");
  // NaN and amounts too large to spell both fail rather than giving words.
  EXPECT_EQ(Vnd(1e18, 3, *unit, 0), u"#VALUE");
}

// Legacy codings: the words in TCVN3 or VNI code units, passed through the system code page.
TEST(VndExport, LegacyCodings) {
  ScopedVariant unit = Text(u"");
  // Codings 1 and 2 give the same words as the Unicode ones, converted to TCVN3 or VNI.
  EXPECT_EQ(Vnd(1, 1, *unit, 0), UnicodeToTcvn3Text(u"Một đồng."));
  EXPECT_EQ(Vnd(1, 2, *unit, 0), UnicodeToVniText(u"Một đồng."));
  EXPECT_EQ(Vnd(1234567, 1, *unit, 1),
            UnicodeToTcvn3Text(u"Một triệu, hai trăm ba mươi tư ngàn, năm trăm sáu mươi bảy đồng."));
}

struct UsdCase {
  double amount;
  std::u16string expected;
};

// Zero gives "None." and an amount below one cent gives "Only.", where VND fails. Whole amounts
// end in "only", and "dollars" stays plural even for one.
const UsdCase kUsdCases[] = {
    {0, u"None."},
    {1, u"One dollars only."},
    {1000, u"One thousand dollars only."},
    {1.5, u"One dollars and fifty cents."},
    {1.01, u"One dollars and one cents."},
    {0.5, u"Fifty cents."},
    {115, u"One hundred and fifteen dollars only."},
    {125, u"One hundred twenty five dollars only."},
    {-5, u"Minus five dollars only."},
    {1000000.5, u"One million dollars and fifty cents."},
    {1234.5, u"One thousand two hundred thirty four dollars and fifty cents."},
    {0.001, u"Only."},
};

TEST(UsdExport, WordsWithEitherDecimalSeparator) {
  ScopedVariant none = Text(u"");
  for (const wchar_t* separator : {L".", L","}) {
    // Scoped to the loop body, so each pass runs the whole table under one separator and then
    // restores the user's own.
    DecimalSeparator set(separator);
    for (const UsdCase& c : kUsdCases) EXPECT_EQ(Usd(c.amount, *none), c.expected) << c.amount;
  }
}

TEST(UsdExport, CurrencyAndFailures) {
  ScopedVariant usd = Text(u"USD");
  ScopedVariant null = Null();
  EXPECT_EQ(Usd(1000, *usd), u"One thousand USD only.");
  EXPECT_EQ(Usd(1000, *null), u"#VALUE");
  ScopedVariant none = Text(u"");
  const double infinity = HUGE_VAL;
  EXPECT_EQ(Usd(infinity, *none), u"#VALUE");
  EXPECT_EQ(Usd(-infinity, *none), u"#VALUE");
  // Infinity minus infinity is NaN, so positive infinity, negative infinity and NaN each fail.
  EXPECT_EQ(Usd(infinity - infinity, *none), u"#VALUE");
}

}  // namespace
