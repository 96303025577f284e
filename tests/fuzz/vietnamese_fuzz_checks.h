// Checks shared by the fuzz targets of the six Vietnamese conversions. Each
// input is read as UTF-16 text and must convert without failing, stop at
// its first NUL, leave plain ASCII alone and agree with the plain model; a
// text of table letters built from the same bytes must survive the way
// there and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/native/vietnamese_reference.h"
#include "vietnamese/core/vietnamese_letters.h"

namespace tdl::fuzz {

using reference::Coding;

[[noreturn]] inline void Fail(const char* direction, const char* what) {
  std::fprintf(stderr, "%s: %s\n", direction, what);
  std::abort();
}

// The first byte chooses how the rest becomes code units: one unit per
// byte (dense in the legacy range, where the tables are) or one unit per
// little-endian byte pair (any UTF-16 unit, surrogates included).
inline std::u16string UnitsOf(const std::uint8_t* data, std::size_t size) {
  std::u16string units;
  if (size == 0) return units;
  const bool pairs = (data[0] & 1) != 0;
  for (std::size_t i = 1; i < size; i += pairs ? 2 : 1) {
    if (!pairs) {
      units += static_cast<char16_t>(data[i]);
    } else if (i + 1 < size) {
      units += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    }
  }
  return units;
}

inline bool IsPlainAscii(std::u16string_view text) {
  for (const char16_t unit : text) {
    if (unit == 0 || unit > 0x7F) return false;
  }
  return true;
}

// Text made of table letters (both cases) and printable ASCII, one
// character per byte, written in `coding`; `kept` receives what it must
// read as after the way from `from` to `to` and back.
inline std::u16string LetterText(const std::uint8_t* data, std::size_t size, Coding from,
                                 Coding to, std::u16string& kept) {
  constexpr std::size_t kLetters = 2 * kVietnameseLetters.size();
  std::u16string text;
  kept.clear();
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t pick = data[i] % (kLetters + 95);
    if (pick >= kLetters) {
      text += static_cast<char16_t>(0x20 + pick - kLetters);
      kept += static_cast<char16_t>(0x20 + pick - kLetters);
      continue;
    }
    const reference::LetterRef ref{&kVietnameseLetters[pick / 2], pick % 2 == 1};
    text += reference::FormOf(ref, from).view();
    kept += reference::FormOf({ref.letter, reference::KeptUpper(ref, from, to)}, from).view();
  }
  return text;
}

inline int CheckDirection(Coding from, Coding to, const std::uint8_t* data, std::size_t size) {
  const reference::Direction& direction = reference::DirectionOf(from, to);
  const reference::Direction& back = reference::DirectionOf(to, from);
  const std::u16string text = UnitsOf(data, size);
  const std::u16string result = direction.convert(text);

  if (result.find(u'\0') != std::u16string::npos) Fail(direction.name, "NUL in the result");
  const std::u16string_view before_nul = reference::UpToNul(text);
  if (before_nul.size() != text.size() && direction.convert(before_nul) != result) {
    Fail(direction.name, "text after a NUL changed the result");
  }
  if (IsPlainAscii(text) && result != text) Fail(direction.name, "plain ASCII changed");
  // The model is slow; short inputs are where the interesting cases are.
  if (text.size() <= 512 && result != reference::Convert(text, from, to)) {
    Fail(direction.name, "differs from the model");
  }

  std::u16string kept;
  const std::u16string letters = LetterText(data, size, from, to, kept);
  if (back.convert(direction.convert(letters)) != kept) {
    Fail(direction.name, "letters did not survive the way there and back");
  }
  return 0;
}

}  // namespace tdl::fuzz
