// Fuzzes the amounts in words with arbitrary doubles (NaN, infinities, huge,
// subnormal, negative zero), codings, units, separator flags and decimal
// separators. Each result must be "#VALUE" exactly when the amount cannot be
// read, and otherwise a well-formed text made of the known words.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include "vietnamese/core/conversions.h"
#include "words/core/amount_in_words.h"

namespace {

// The exact text both converters return for an amount they cannot read.
constexpr std::u16string_view kFailure = u"#VALUE";

// Aborting makes libFuzzer keep the input as a crash; 17 significant digits print the amount
// exactly, so it can be reproduced.
void Check(bool condition, const char* what, double amount) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s (amount %.17g)\n", what, amount);
  std::abort();
}

// Four strategies reach raw bit patterns, whole cents, values near the edges and the provider's
// own doubles.
double ConsumeAmount(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {  // any bit pattern: NaN, infinities, subnormals, negative zero
      const auto bits = in.ConsumeIntegral<std::uint64_t>();
      double amount = 0;
      std::memcpy(&amount, &bits, sizeof amount);
      return amount;
    }
    case 1: {  // whole cents over the whole range and a little beyond
      // Spans ±1.1e18, past the VND limit of 1e18, so both sides are hit; the added −99 to 99
      // hundredths give cents, though large doubles cannot hold them exactly.
      const double whole = static_cast<double>(in.ConsumeIntegralInRange<std::int64_t>(-1'100'000'000'000'000'000,
                                                                                        1'100'000'000'000'000'000));
      return whole + in.ConsumeIntegralInRange(-99, 99) / 100.0;
    }
    case 2: {  // next to the values where rounding or range decide
      constexpr double kEdges[] = {0.0, 0.005, 0.125, 0.995, 1.0, 1.005, 999.995, 999999999.995, 1e9, 1e12,
                                   999999999999.995, 1e15, 1e18};
      double amount = kEdges[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kEdges) - 1)];
      // Moves up to three representable doubles up or down; steps −2 turns 0.005 into the second
      // double below it, which probes rounding at half a cent.
      for (int steps = in.ConsumeIntegralInRange(-3, 3); steps != 0; steps += steps > 0 ? -1 : 1) {
        amount = std::nextafter(amount, steps > 0 ? INFINITY : -INFINITY);
      }
      return in.ConsumeBool() ? -amount : amount;
    }
    default:
      return in.ConsumeFloatingPoint<double>();
  }
}

// Stops early when input runs out, so the text may be shorter than the drawn length.
std::u16string ConsumeText(FuzzedDataProvider& in, std::size_t max_length) {
  std::u16string text;
  const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, max_length);
  for (std::size_t i = 0; i < length && in.remaining_bytes() > 0; ++i) {
    // Mostly ASCII and blanks, sometimes any code unit.
    text += in.ConsumeBool() ? static_cast<char16_t>(in.ConsumeIntegralInRange(0, 127))
                             : static_cast<char16_t>(in.ConsumeIntegral<std::uint16_t>());
  }
  return text;
}

// Strips every code unit up to and including the space, control characters too.
std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

std::u16string WithoutCommas(std::u16string_view text) {
  std::u16string result;
  for (char16_t c : text) {
    if (c != u',') result += c;
  }
  return result;
}

// Every token of `body` (no tail), with the first letter of the text possibly
// in upper case, is one of `vocabulary`.
bool MadeOfWords(std::u16string body, const std::set<std::u16string>& vocabulary) {
  for (char16_t& c : body) {
    if (c == u'(' || c == u')' || c == u',') c = u' ';
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find(u' ', start);
    if (end == std::u16string::npos) end = body.size();
    if (end > start && vocabulary.count(body.substr(start, end - start)) == 0) return false;
    start = end + 1;
  }
  return true;
}

// Checks one VND conversion against the readability rule, then against the Unicode text for coding
// 3 and no unit, which is the reference.
void CheckVnd(double amount, int coding, std::u16string_view unit, bool separator,
              std::u16string_view decimal_separator) {
  static const std::set<std::u16string> kVocabulary = {
      u"không", u"một", u"hai", u"ba",   u"bốn", u"năm", u"sáu",  u"bảy", u"tám", u"chín", u"trăm",
      u"linh",  u"mươi", u"mười", u"mốt", u"lăm", u"tư",  u"ngàn", u"triệu", u"tỷ", u"lẻ",  u"đồng"};
  constexpr std::u16string_view kDefaultTail = u" đồng.";

  const std::u16string result = tdl::VndWords(amount, coding, unit, separator, decimal_separator);
  // Readable means coding 1 to 3, not NaN, magnitude below 1e18 (infinities fail this) and either
  // zero or at least half a cent; so 0.004 must give #VALUE and 0 must not.
  const bool readable = coding >= 1 && coding <= 3 && !std::isnan(amount) && std::fabs(amount) < 1e18 &&
                        (amount == 0 || std::fabs(amount) >= 0.005);
  Check((result == kFailure) == !readable, "VND fails exactly on unreadable input", amount);
  if (!readable) return;

  Check(tdl::VndWords(amount, coding, unit, separator, u".") == result, "VND ignores the decimal separator", amount);

  // The Unicode text with the default tail is the reference for the others.
  const std::u16string unicode = tdl::VndWords(amount, 3, u"", separator, u".");
  Check(unicode.size() > kDefaultTail.size() && unicode.ends_with(kDefaultTail), "VND ends with the tail", amount);
  const std::u16string body = unicode.substr(0, unicode.size() - kDefaultTail.size());
  Check(body.find_first_of(u"0123456789") == std::u16string::npos, "VND has no digits", amount);
  Check(MadeOfWords(body, kVocabulary), "VND is made of the words", amount);
  // Only negatives are enclosed in parentheses; −0.0 compares equal to 0, so it counts as not
  // negative.
  Check((amount < 0) == (body.front() == u'(' && body.back() == u')'), "VND encloses negatives", amount);
  // Flipping the separator flag may only add or remove commas.
  Check(WithoutCommas(unicode) == WithoutCommas(tdl::VndWords(amount, 3, u"", !separator, u".")),
        "VND separator only adds commas", amount);
  // For a negative the parentheses are dropped before looking for doubled or trailing commas.
  const std::u16string_view inner = amount < 0 ? std::u16string_view(body).substr(1, body.size() - 2) : body;
  Check(inner.find(u",,") == std::u16string_view::npos && !inner.ends_with(u','), "VND has no stray commas", amount);

  std::u16string expected_words = unicode;
  // Codings 1 and 2 must equal the Unicode text passed through the TCVN3 and VNI converters.
  if (coding == 1) expected_words = tdl::UnicodeToTcvn3Text(unicode);
  if (coding == 2) expected_words = tdl::UnicodeToVniText(unicode);
  if (unit.empty()) {
    Check(result == expected_words, "VND legacy text is the converted Unicode text", amount);
    return;
  }
  // With a unit: the words of the coding, then the trimmed unit, if any, after a space.
  const std::size_t tail_length = coding == 3   ? kDefaultTail.size()
                                  : coding == 1 ? tdl::UnicodeToTcvn3Text(kDefaultTail).size()
                                                : tdl::UnicodeToVniText(kDefaultTail).size();
  std::u16string expected = expected_words.substr(0, expected_words.size() - tail_length);
  // A unit of blanks only leaves the words and the full stop; a unit " USD " gives the words, then
  // " USD.".
  const std::u16string_view word = TrimBlanks(unit);
  if (!word.empty()) expected += u' ' + std::u16string(word);
  expected += u'.';
  Check(result == expected, "VND ends with the given unit", amount);
}

void CheckUsd(double amount, std::u16string_view currency, std::u16string_view decimal_separator) {
  static const std::set<std::u16string> kVocabulary = {
      u"minus", u"none", u"and", u"hundred", u"only", u"one", u"two", u"three", u"four", u"five", u"six",
      u"seven", u"eight", u"nine", u"ten", u"eleven", u"twelve", u"thirteen", u"fourteen", u"fifteen",
      u"sixteen", u"seventeen", u"eighteen", u"nineteen", u"twenty", u"thirty", u"forty", u"fifty", u"sixty",
      u"seventy", u"eighty", u"ninety", u"billion", u"million", u"thousand", u"dollars", u"cents"};

  const std::u16string result = tdl::UsdWords(amount, currency, decimal_separator);
  // 999999999999.995 as a double lies just below the real value and still rounds down.
  const bool readable = std::isfinite(amount) && std::fabs(amount) <= 999999999999.995;
  Check((result == kFailure) == !readable, "USD fails exactly on unreadable input", amount);
  if (!readable) return;

  Check(tdl::UsdWords(amount, currency, u".") == result, "USD ignores the decimal separator", amount);
  // The shape checks use the text without a currency: a final full stop, a capital first letter,
  // single spaces and only known words.
  const std::u16string text = tdl::UsdWords(amount, u"", u".");
  Check(text.size() > 1 && text.back() == u'.', "USD ends with a full stop", amount);
  const std::u16string body = text.substr(0, text.size() - 1);
  Check(body.front() >= u'A' && body.front() <= u'Z', "USD starts with a capital", amount);
  Check(body.find(u"  ") == std::u16string::npos && TrimBlanks(body) == body, "USD has single spaces", amount);
  Check(MadeOfWords(body, kVocabulary), "USD is made of the words", amount);
  Check((amount < 0) == body.starts_with(u"Minus "), "USD marks negatives", amount);
  // Zero is skipped; a negative must read "Minus " followed by the magnitude's text with its first
  // letter lowered.
  if (amount != 0) {
    std::u16string lowered = tdl::UsdWords(std::fabs(amount), u"", u".");
    lowered.front() = static_cast<char16_t>(lowered.front() + 32);
    Check(amount > 0 || text == u"Minus " + lowered, "USD negative is Minus and the magnitude", amount);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const double amount = ConsumeAmount(in);
  // Half the runs use a valid coding 1 to 3; the rest draw any int, so invalid codings reach the
  // failure check.
  const int coding = in.ConsumeBool() ? in.ConsumeIntegralInRange(1, 3) : in.ConsumeIntegral<int>();
  const bool separator = in.ConsumeBool();
  // The same text serves as the VND unit and the USD currency.
  const std::u16string unit = ConsumeText(in, 12);
  const std::u16string decimal_separator = ConsumeText(in, 4);
  CheckVnd(amount, coding, unit, separator, decimal_separator);
  CheckUsd(amount, unit, decimal_separator);
  return 0;
}
