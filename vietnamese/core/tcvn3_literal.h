// The library's own Vietnamese message texts are kept in TCVN3, one code
// unit per TCVN3 byte, and turned into Unicode with Tcvn3ToUnicodeText just
// before they are shown. Tcvn3Literal lets such a text be written readably,
// in Unicode, and stores its TCVN3 form at compile time:
//
//   constexpr auto kFileMissing = tdl::Tcvn3Literal(u"Không tìm thấy tệp");
//   ShowTcvn3Message(kFileMissing.view());
//
// A text that TCVN3 cannot hold as written does not compile: a NUL inside
// it, a character that is neither ASCII nor a letter of the table, or an
// upper-case letter with a diacritic other than Ă Â Ê Ô Ơ Ư Đ (TCVN3 keeps
// the case of those seven only, so any other would be shown in lower case).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "vietnamese/core/coding_tables.h"

namespace tdl {

namespace tcvn3_literal_detail {

// Not constexpr: reaching one of these while a literal is being built stops
// the compilation, and the compiler's message names the reason.
void TextHasNulInside();
void TextIsNotAStringLiteral();
void TextHasCharacterThatTcvn3CannotHold();

// The TCVN3 unit of a Unicode unit, if it reads back as the same unit.
consteval char16_t Tcvn3UnitOf(char16_t unit) {
  if (unit == 0) TextHasNulInside();
  const LetterCode letter = FindLetterCode(kUnicodeLetterKeys, unit);
  if (letter == 0) {
    if (unit >= 0x80) TextHasCharacterThatTcvn3CannotHold();
    return unit;
  }
  const char16_t stored = kLetterForms.tcvn3[letter];
  if (kLetterForms.unicode[FindLetterCode(kTcvn3LetterKeys, stored)] != unit) {
    TextHasCharacterThatTcvn3CannotHold();
  }
  return stored;
}

}  // namespace tcvn3_literal_detail

// A text in TCVN3, built from a Unicode string literal at compile time.
template <std::size_t N>
class Tcvn3Literal {
 public:
  consteval Tcvn3Literal(const char16_t (&text)[N]) {  // NOLINT: implicit by design
    if (text[N - 1] != 0) tcvn3_literal_detail::TextIsNotAStringLiteral();
    for (std::size_t i = 0; i + 1 < N; ++i) units_[i] = tcvn3_literal_detail::Tcvn3UnitOf(text[i]);
  }

  constexpr std::u16string_view view() const { return {units_.data(), N - 1}; }
  constexpr operator std::u16string_view() const { return view(); }

 private:
  std::array<char16_t, N> units_{};  // the last stays 0, so the text is also NUL-terminated
};

}  // namespace tdl
