#include "words/core/vnd_words.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "vietnamese/core/conversions.h"
#include "words/core/blank_trim.h"
#include "words/core/cents_rounding.h"

namespace tdl {
namespace {

constexpr std::u16string_view kFailure = u"#VALUE";

// The integer digits the words can hold: a billions part of up to nine digits
// read like the last nine.
constexpr std::size_t kMaxIntegerDigits = 18;
constexpr std::size_t kDigitsBelowBillion = 9;

// The words of one coding. Every word but `zero` has its leading space.
struct VndWordSet {
  std::array<std::u16string, 10> digits;
  std::u16string hundred;
  std::u16string zero_tens;             // "linh": tens digit 0 before a units digit
  std::u16string tens_suffix;           // "mươi"
  std::u16string ten;                   // "mười"
  std::u16string one_after_zero_tens;   // "một"
  std::u16string one_after_tens;        // "mốt"
  std::u16string five_after_tens;       // "lăm"
  std::u16string four_after_tens;       // "tư"
  std::u16string thousand;              // scale of the second group from the right
  std::u16string million;               // scale of the third group from the right
  std::u16string currency;              // default currency word
  std::u16string before_decimals;       // "lẻ"
  std::u16string billion;               // after the billions part
  std::u16string zero;                  // the whole text of a zero amount
};

VndWordSet UnicodeWords() {
  return VndWordSet{
      {u" không", u" một", u" hai", u" ba", u" bốn", u" năm", u" sáu", u" bảy", u" tám", u" chín"},
      u" trăm",
      u" linh",
      u" mươi",
      u" mười",
      u" một",
      u" mốt",
      u" lăm",
      u" tư",
      u" ngàn",
      u" triệu",
      u" đồng",
      u" lẻ",
      u" tỷ",
      u"không",
  };
}

using Conversion = std::u16string (*)(std::u16string_view);

VndWordSet ConvertWords(const VndWordSet& unicode, Conversion convert) {
  VndWordSet set;
  for (std::size_t i = 0; i < set.digits.size(); ++i) set.digits[i] = convert(unicode.digits[i]);
  set.hundred = convert(unicode.hundred);
  set.zero_tens = convert(unicode.zero_tens);
  set.tens_suffix = convert(unicode.tens_suffix);
  set.ten = convert(unicode.ten);
  set.one_after_zero_tens = convert(unicode.one_after_zero_tens);
  set.one_after_tens = convert(unicode.one_after_tens);
  set.five_after_tens = convert(unicode.five_after_tens);
  set.four_after_tens = convert(unicode.four_after_tens);
  set.thousand = convert(unicode.thousand);
  set.million = convert(unicode.million);
  set.currency = convert(unicode.currency);
  set.before_decimals = convert(unicode.before_decimals);
  set.billion = convert(unicode.billion);
  set.zero = convert(unicode.zero);
  return set;
}

// The word set of a coding (1 TCVN3, 2 VNI, 3 Unicode), or nullptr for any
// other value. The sets are built once.
const VndWordSet* WordsForCoding(int coding) {
  static const VndWordSet unicode = UnicodeWords();
  static const VndWordSet tcvn3 = ConvertWords(unicode, &UnicodeToTcvn3Text);
  static const VndWordSet vni = ConvertWords(unicode, &UnicodeToVniText);
  switch (coding) {
    case 1: return &tcvn3;
    case 2: return &vni;
    case 3: return &unicode;
    default: return nullptr;
  }
}

int DigitValue(char16_t c) { return c - u'0'; }

// Reads a group of one to three decimal digits; a group worth 0 reads as
// nothing. A two- or three-digit group is read with all its digits, so "015"
// gives "không trăm mười lăm" and "05" gives "không mươi năm".
std::u16string ReadGroup(std::u16string_view group, const VndWordSet& words) {
  group = TrimBlanks(group);
  if (group.empty() || group.find_first_not_of(u'0') == std::u16string_view::npos) return {};

  const std::size_t n = group.size();
  std::u16string text;
  int tens = 0;
  int units = 0;
  if (n == 3) {
    text += words.digits[DigitValue(group[0])];
    text += words.hundred;
    tens = DigitValue(group[1]);
    units = DigitValue(group[2]);
    if (tens == 0 && units == 0) return text;
  } else if (n == 2) {
    tens = DigitValue(group[0]);
    units = DigitValue(group[1]);
  } else {
    tens = units = DigitValue(group[0]);
  }

  if (tens == 1) {
    if (n == 1) {
      text += words.digits[1];
    } else {
      text += words.ten;
      if (units == 5) {
        text += words.five_after_tens;
      } else if (units != 0) {
        text += words.digits[units];
      }
    }
  } else if (n == 3) {
    if (tens > 0) {
      text += words.digits[tens];
      text += words.tens_suffix;
    } else {
      text += words.zero_tens;
    }
    if (tens == 0 && units == 1) {
      text += words.one_after_zero_tens;
    } else if (units == 1) {
      text += words.one_after_tens;
    } else if (units == 4) {
      text += words.four_after_tens;
    } else if (tens > 0 && units == 5) {
      text += words.five_after_tens;
    } else if (units > 0) {
      text += words.digits[units];
    }
  } else if (n == 2) {
    text += words.digits[tens];
    text += words.tens_suffix;
    if (units == 1) {
      text += words.one_after_tens;
    } else if (tens > 0 && units == 5) {
      text += words.five_after_tens;
    } else if (units == 4 && tens > 0) {
      text += words.four_after_tens;
    } else if (units > 0) {
      text += words.digits[units];
    }
  } else {
    text += words.digits[tens];
  }
  return text;
}

// Reads up to nine digits by groups of three cut from the left (the first
// group takes what is left over), with the thousand and million scales after
// groups that read as something, and with `separator` a comma after every such
// group but the last.
std::u16string ReadGroups(std::u16string_view digits, const VndWordSet& words, bool separator) {
  const std::size_t group_count = (digits.size() + 2) / 3;
  const std::size_t first_length = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  std::u16string text;
  std::size_t start = 0;
  for (std::size_t index = 0; index < group_count; ++index) {
    const std::size_t length = index == 0 ? first_length : 3;
    const std::size_t position = group_count - index;  // 1 for the rightmost group
    const std::u16string group_words = ReadGroup(digits.substr(start, length), words);
    start += length;
    text += group_words;
    if (position == 1) continue;
    if (!group_words.empty()) text += position == 2 ? words.thousand : words.million;
    if (separator && !TrimBlanks(group_words).empty()) text += u',';
  }
  return text;
}

// A comma that ends the text (blanks aside) goes, with the blanks around it.
void DropTrailingComma(std::u16string& text) {
  const std::u16string_view trimmed = TrimBlanks(text);
  if (!trimmed.empty() && trimmed.back() == u',') text = std::u16string(trimmed.substr(0, trimmed.size() - 1));
}

// The words of a non-zero amount's magnitude, without capital or currency;
// nullopt when the magnitude cannot be read.
std::optional<std::u16string> MagnitudeWords(double magnitude, const VndWordSet& words, bool separator) {
  const std::optional<CentsDigits> rounded = RoundToCents(magnitude);
  if (!rounded || rounded->integer_digits.size() > kMaxIntegerDigits) return std::nullopt;

  std::u16string_view integer_digits = rounded->integer_digits;
  std::u16string text;
  if (integer_digits.size() > kDigitsBelowBillion) {
    const std::size_t billions_length = integer_digits.size() - kDigitsBelowBillion;
    text += ReadGroups(integer_digits.substr(0, billions_length), words, separator);
    // Empty groups at the end of the billions part leave the comma of the group before them
    // hanging; it must not stand between that group and the word for billion.
    DropTrailingComma(text);
    text += words.billion;
    if (separator) text += u',';
    integer_digits.remove_prefix(billions_length);
  }
  text += ReadGroups(integer_digits, words, separator);

  const std::u16string_view trimmed = TrimBlanks(text);
  if (!trimmed.empty() && trimmed.back() == u',') text = std::u16string(trimmed.substr(0, trimmed.size() - 1));

  if (rounded->cents != u"00") {
    text += u',';
    text += words.before_decimals;
    text += ReadGroup(rounded->cents, words);
  }
  return text;
}

// Trims the text and lowers the code of its first character by 32: a
// lower-case ASCII letter becomes upper case, while a leading comma turns into
// a control character, which the trim of that character then drops. An empty
// text has no first character and cannot be capitalised.
std::optional<std::u16string> Capitalise(std::u16string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  std::u16string result;
  const auto first = static_cast<char16_t>(text.front() - 32);
  if (!IsBlank(first)) result += first;
  result += text.substr(1);
  return result;
}

std::u16string Tail(std::u16string_view unit, const VndWordSet& words) {
  std::u16string tail;
  if (unit.empty()) {
    tail = words.currency;
  } else if (const std::u16string_view word = TrimBlanks(unit); !word.empty()) {
    tail = u' ';
    tail += word;
  }
  tail += u'.';
  return tail;
}

}  // namespace

std::u16string VndWords(double amount, int coding, std::u16string_view unit, bool separator,
                        std::u16string_view /*decimal_separator*/) {
  const VndWordSet* words = WordsForCoding(coding);
  if (words == nullptr) return std::u16string(kFailure);

  const bool negative = amount < 0;
  std::optional<std::u16string> text;
  if (amount == 0) {
    text = words->zero;
  } else {
    text = MagnitudeWords(std::fabs(amount), *words, separator);
  }
  if (text) text = Capitalise(*text);
  if (!text) return std::u16string(kFailure);

  std::u16string result;
  if (negative) result += u'(';
  result += *text;
  if (negative) result += u')';
  result += Tail(unit, *words);
  return result;
}

}  // namespace tdl
