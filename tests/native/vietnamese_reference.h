// A plain, slow model of the six Vietnamese conversions for tests: it scans
// the letter table row by row and follows the VNI reading rule step by step,
// with the mark bytes and one-byte letters written out by hand rather than
// derived from the table. The fast engine must agree with it on any input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "vietnamese/core/conversions.h"
#include "vietnamese/core/vietnamese_letters.h"

namespace tdl::reference {

enum class Coding { kTcvn3, kVni, kUnicode };

// The 34 VNI mark bytes: tones, breve with tones, circumflex with tones.
inline constexpr char16_t kVniMarks[] = {
    0xF9, 0xF8, 0xFB, 0xF5, 0xEF, 0xEA, 0xE9, 0xE8, 0xFA, 0xFC, 0xEB, 0xE2,
    0xE1, 0xE0, 0xE5, 0xE3, 0xE4, 0xD9, 0xD8, 0xDB, 0xD5, 0xCF, 0xCA, 0xC9,
    0xC8, 0xDA, 0xDC, 0xCB, 0xC2, 0xC1, 0xC0, 0xC5, 0xC3, 0xC4};

// The eighteen VNI letters written as one byte.
inline constexpr char16_t kVniOneByteLetters[] = {0xF4, 0xF6, 0xEE, 0xF1, 0xEC, 0xE6,
                                                  0xF3, 0xED, 0xF2, 0xD4, 0xD6, 0xCE,
                                                  0xD1, 0xCC, 0xC6, 0xD3, 0xCD, 0xD2};

template <std::size_t N>
bool Contains(const char16_t (&set)[N], char16_t unit) {
  return std::find(std::begin(set), std::end(set), unit) != std::end(set);
}

struct LetterRef {
  const VietnameseLetter* letter;
  bool upper;
};

// The units of a letter in one coding: one unit, or two for a VNI pair.
struct Form {
  char16_t units[2];
  std::size_t size;

  std::u16string_view view() const { return {units, size}; }
  std::u16string text() const { return std::u16string(view()); }
};

inline Form FormOf(LetterRef ref, Coding coding) {
  const VietnameseLetter& letter = *ref.letter;
  switch (coding) {
    case Coding::kUnicode:
      return {{ref.upper ? letter.upper : letter.lower, 0}, 1};
    case Coding::kTcvn3:
      return {{ref.upper && letter.tcvn3.upper != 0 ? letter.tcvn3.upper : letter.tcvn3.lower, 0},
              1};
    case Coding::kVni: {
      const VniBytes form = ref.upper ? letter.vni_upper : letter.vni_lower;
      return {{form.base, form.mark}, form.mark != 0 ? 2u : 1u};
    }
  }
  std::abort();
}

// The letter whose form in `coding` is exactly `units`. Lower case is tried
// first, so a TCVN3 byte shared by both cases reads as the lower-case letter.
inline std::optional<LetterRef> FindLetter(std::u16string_view units, Coding coding) {
  for (const bool upper : {false, true}) {
    for (const VietnameseLetter& letter : kVietnameseLetters) {
      const LetterRef ref{&letter, upper};
      if (FormOf(ref, coding).view() == units) return ref;
    }
  }
  return std::nullopt;
}

// The case a letter keeps after passing from `from` to `to`: TCVN3 has
// upper-case bytes for only seven letters and reads all others as lower case.
inline bool KeptUpper(LetterRef ref, Coding from, Coding to) {
  const bool tcvn3_involved = from == Coding::kTcvn3 || to == Coding::kTcvn3;
  return ref.upper && (!tcvn3_involved || ref.letter->tcvn3.upper != 0);
}

inline std::u16string_view UpToNul(std::u16string_view text) {
  return text.substr(0, text.find(u'\0'));
}

// Appends the image of `units` read as one letter, or the units unchanged.
inline void AppendImage(std::u16string& out, std::u16string_view units, Coding from, Coding to) {
  const std::optional<LetterRef> ref = FindLetter(units, from);
  out += ref ? FormOf(*ref, to).view() : units;
}

// TCVN3 or Unicode input: each unit on its own.
inline std::u16string ConvertUnits(std::u16string_view text, Coding from, Coding to) {
  std::u16string out;
  for (const char16_t unit : UpToNul(text)) AppendImage(out, std::u16string_view(&unit, 1), from, to);
  return out;
}

// VNI input: a unit followed by a mark byte is a pair, whatever it is.
inline std::u16string ConvertVni(std::u16string_view text, Coding to) {
  const std::u16string_view in = UpToNul(text);
  std::u16string out;
  std::size_t p = 0;
  while (p < in.size()) {
    if (p + 1 < in.size() && Contains(kVniMarks, in[p + 1])) {
      AppendImage(out, in.substr(p, 2), Coding::kVni, to);
      p += 2;
    } else {
      if (Contains(kVniOneByteLetters, in[p])) {
        AppendImage(out, in.substr(p, 1), Coding::kVni, to);
      } else {
        out += in[p];
      }
      p += 1;
    }
  }
  return out;
}

inline std::u16string Convert(std::u16string_view text, Coding from, Coding to) {
  return from == Coding::kVni ? ConvertVni(text, to) : ConvertUnits(text, from, to);
}

// The engine's six directions with the codings they read and write.
struct Direction {
  const char* name;
  Coding from;
  Coding to;
  std::u16string (*convert)(std::u16string_view);
};

inline constexpr Direction kDirections[] = {
    {"Tcvn3ToUnicode", Coding::kTcvn3, Coding::kUnicode, Tcvn3ToUnicodeText},
    {"UnicodeToTcvn3", Coding::kUnicode, Coding::kTcvn3, UnicodeToTcvn3Text},
    {"Tcvn3ToVni", Coding::kTcvn3, Coding::kVni, Tcvn3ToVniText},
    {"UnicodeToVni", Coding::kUnicode, Coding::kVni, UnicodeToVniText},
    {"VniToUnicode", Coding::kVni, Coding::kUnicode, VniToUnicodeText},
    {"VniToTcvn3", Coding::kVni, Coding::kTcvn3, VniToTcvn3Text},
};

inline const Direction& DirectionOf(Coding from, Coding to) {
  for (const Direction& direction : kDirections) {
    if (direction.from == from && direction.to == to) return direction;
  }
  std::abort();  // the same coding on both sides: no such direction
}

}  // namespace tdl::reference
