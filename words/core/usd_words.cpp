#include "words/core/usd_words.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "words/core/blank_trim.h"
#include "words/core/cents_rounding.h"

namespace tdl {
namespace {

constexpr std::u16string_view kFailure = u"#VALUE";

// Word tables of fixed 9-character cells; a word is its cell trimmed.
constexpr std::size_t kCellWidth = 9;
constexpr std::u16string_view kOnes =
    u"one      two      three    four     "
    u"five     six      seven    eight    "
    u"nine     ten      eleven   twelve   "
    u"thirteen fourteen fifteen  sixteen  "
    u"seventeeneighteen nineteen ";
constexpr std::u16string_view kTens =
    u"twenty   thirty   forty    fifty    "
    u"sixty    seventy  eighty   ninety   ";
constexpr std::u16string_view kScales = u"billion  million   thousand dollars  cents    ";

// The amount is read as twelve integer digits in four groups of three
// (billions, millions, thousands, dollars) and a fifth group of cents.
constexpr std::size_t kIntegerDigits = 12;
constexpr int kDollarsGroup = 4;
constexpr int kCentsGroup = 5;

// The cell that starts at 1-based character `start`.
std::u16string_view Cell(std::u16string_view table, std::size_t start) {
  if (start == 0 || start > table.size()) return {};
  return TrimBlanks(table.substr(start - 1, kCellWidth));
}

std::u16string_view OnesWord(int n) { return Cell(kOnes, kCellWidth * n - 8); }
std::u16string_view TensWord(int d) { return Cell(kTens, kCellWidth * d - 17); }
std::u16string_view ScaleWord(int i) { return Cell(kScales, kCellWidth * i - 8); }

void AppendWord(std::u16string& text, std::u16string_view word) {
  text += word;
  text += u' ';
}

// The words of group `group` (1 to 5) with hundreds digit `h` and the
// last two digits `t` and `u`, for an amount of magnitude `magnitude`.
std::u16string GroupWords(int group, int h, int t, int u, double magnitude) {
  const int v = t * 10 + u;
  std::u16string text;
  if (h != 0) {
    text += OnesWord(h);
    text += u" hundred ";
    if (v >= 1 && v <= 20) text += u"and ";
  }
  if (group == kCentsGroup && magnitude > 1) text.insert(0, u"and ");
  if (v >= 1 && v <= 19) {
    AppendWord(text, OnesWord(v));
  } else if (v >= 20) {
    AppendWord(text, TensWord(t));
    if (u != 0) AppendWord(text, OnesWord(u));
  }
  AppendWord(text, ScaleWord(group));
  return text;
}

int DigitValue(char16_t c) { return c - u'0'; }

// The words of a non-zero magnitude, in lower case; nullopt when it is not a
// finite number or rounds to more than twelve integer digits.
std::optional<std::u16string> MagnitudeWords(double magnitude) {
  const std::optional<CentsDigits> rounded = RoundToCents(magnitude);
  if (!rounded || rounded->integer_digits.size() > kIntegerDigits) return std::nullopt;

  const std::u16string frame =
      std::u16string(kIntegerDigits - rounded->integer_digits.size(), u'0') + rounded->integer_digits;
  std::u16string text;
  for (int group = 1; group <= kDollarsGroup; ++group) {
    const std::u16string_view digits = std::u16string_view(frame).substr(3 * (group - 1), 3);
    if (digits == u"000") {
      if (group == kDollarsGroup && magnitude > 1) text += u"dollars ";
      continue;
    }
    text += GroupWords(group, DigitValue(digits[0]), DigitValue(digits[1]), DigitValue(digits[2]), magnitude);
  }
  const std::u16string& cents = rounded->cents;
  if (cents == u"00") {
    text += u"only";
  } else {
    // The decimal separator stands where a hundreds digit would and counts as 0.
    text += GroupWords(kCentsGroup, 0, DigitValue(cents[0]), DigitValue(cents[1]), magnitude);
  }
  return text;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Replaces the first "dollars" of `text`, in any letter case, by `word`.
void ReplaceDollars(std::u16string& text, std::u16string_view word) {
  constexpr std::u16string_view kDollars = u"dollars";
  std::u16string lower(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) lower[i] = AsciiLower(text[i]);
  const std::size_t found = lower.find(kDollars);
  if (found != std::u16string::npos) text.replace(found, kDollars.size(), word);
}

}  // namespace

std::u16string UsdWords(double amount, std::u16string_view currency, std::u16string_view /*decimal_separator*/) {
  const std::u16string_view currency_word = currency.empty() ? u"dollars" : currency;

  std::u16string text;
  if (amount == 0) {
    text = u"None";
  } else {
    if (amount < 0) text = u"Minus ";
    const std::optional<std::u16string> words = MagnitudeWords(std::fabs(amount));
    if (!words) return std::u16string(kFailure);
    text += *words;
  }

  if (currency_word != u"dollars") ReplaceDollars(text, currency_word);

  if (text.front() >= u'a' && text.front() <= u'z') text.front() = static_cast<char16_t>(text.front() - 32);
  std::u16string result(TrimBlanks(text));
  result += u'.';
  return result;
}

}  // namespace tdl
