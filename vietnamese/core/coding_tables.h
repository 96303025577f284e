// Facts about the three codings derived at compile time from
// kVietnameseLetters. A letter code names one letter of the table in one
// case; 0 stands for "not a letter of the table".
#pragma once

#include <array>
#include <cstddef>

#include "vietnamese/core/vietnamese_letters.h"

namespace tdl {

using LetterCode = unsigned char;

inline constexpr std::size_t kLetterCodeCount = 1 + 2 * kVietnameseLetters.size();
static_assert(kLetterCodeCount <= 256, "letter codes must fit in a byte");

constexpr LetterCode LetterCodeOf(std::size_t row, bool upper) {
  return static_cast<LetterCode>(1 + 2 * row + (upper ? 1 : 0));
}

// The form of every letter code in each coding. Code 0 has none.
struct LetterForms {
  std::array<char16_t, kLetterCodeCount> unicode{};
  std::array<unsigned char, kLetterCodeCount> tcvn3{};
  std::array<VniBytes, kLetterCodeCount> vni{};
};

consteval LetterForms BuildLetterForms() {
  LetterForms forms;
  for (std::size_t row = 0; row < kVietnameseLetters.size(); ++row) {
    const VietnameseLetter& letter = kVietnameseLetters[row];
    const LetterCode lower = LetterCodeOf(row, false);
    const LetterCode upper = LetterCodeOf(row, true);
    forms.unicode[lower] = letter.lower;
    forms.unicode[upper] = letter.upper;
    forms.tcvn3[lower] = letter.tcvn3.lower;
    forms.tcvn3[upper] = letter.tcvn3.upper != 0 ? letter.tcvn3.upper : letter.tcvn3.lower;
    forms.vni[lower] = letter.vni_lower;
    forms.vni[upper] = letter.vni_upper;
  }
  return forms;
}

inline constexpr LetterForms kLetterForms = BuildLetterForms();

// ---------------------------------------------------------------------------
// Letters that are one code unit in their coding, as (unit, letter code)
// keys: every Unicode letter, every TCVN3 byte, the one-byte VNI letters.

struct LetterKey {
  char16_t unit;
  LetterCode code;
};

enum class SingleUnitForm { kUnicode, kTcvn3, kVniOneByte };

// Calls `add(unit, code)` for each letter with a one-unit form. A TCVN3
// byte shared by both cases is the lower-case letter's.
template <class Add>
constexpr void ForEachSingleUnitLetter(SingleUnitForm form, Add add) {
  for (std::size_t row = 0; row < kVietnameseLetters.size(); ++row) {
    const VietnameseLetter& letter = kVietnameseLetters[row];
    const LetterCode lower = LetterCodeOf(row, false);
    const LetterCode upper = LetterCodeOf(row, true);
    switch (form) {
      case SingleUnitForm::kUnicode:
        add(letter.lower, lower);
        add(letter.upper, upper);
        break;
      case SingleUnitForm::kTcvn3:
        add(letter.tcvn3.lower, lower);
        if (letter.tcvn3.upper != 0) add(letter.tcvn3.upper, upper);
        break;
      case SingleUnitForm::kVniOneByte:
        if (letter.vni_lower.mark == 0) add(letter.vni_lower.base, lower);
        if (letter.vni_upper.mark == 0) add(letter.vni_upper.base, upper);
        break;
    }
  }
}

consteval std::size_t CountSingleUnitLetters(SingleUnitForm form) {
  std::size_t count = 0;
  ForEachSingleUnitLetter(form, [&](char16_t, LetterCode) { ++count; });
  return count;
}

template <SingleUnitForm kForm>
consteval auto BuildLetterKeys() {
  std::array<LetterKey, CountSingleUnitLetters(kForm)> keys{};
  std::size_t next = 0;
  ForEachSingleUnitLetter(kForm, [&](char16_t unit, LetterCode code) { keys[next++] = {unit, code}; });
  return keys;
}

inline constexpr auto kUnicodeLetterKeys = BuildLetterKeys<SingleUnitForm::kUnicode>();
inline constexpr auto kTcvn3LetterKeys = BuildLetterKeys<SingleUnitForm::kTcvn3>();
inline constexpr auto kVniOneByteLetterKeys = BuildLetterKeys<SingleUnitForm::kVniOneByte>();

// A plain search, for compile-time use; the conversions use lookup tables.
template <std::size_t N>
constexpr LetterCode FindLetterCode(const std::array<LetterKey, N>& keys, char16_t unit) {
  for (const LetterKey& key : keys) {
    if (key.unit == unit) return key.code;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Two-byte VNI letters, looked up in a grid of base slots by mark slots. A
// slot table gives each byte that occurs as a base (or as a mark) a slot
// number from 1 on; 0 means the byte never takes that place.

struct VniSlots {
  std::array<unsigned char, 256> of_byte{};
  std::size_t count = 0;
};

consteval VniSlots BuildVniSlots(bool marks) {
  VniSlots slots;
  for (const VietnameseLetter& letter : kVietnameseLetters) {
    for (const VniBytes form : {letter.vni_lower, letter.vni_upper}) {
      if (form.mark == 0) continue;
      const unsigned char byte = marks ? form.mark : form.base;
      if (slots.of_byte[byte] == 0) slots.of_byte[byte] = static_cast<unsigned char>(++slots.count);
    }
  }
  return slots;
}

inline constexpr VniSlots kVniBaseSlots = BuildVniSlots(false);
inline constexpr VniSlots kVniMarkSlots = BuildVniSlots(true);

// Row 0 and column 0 stay 0, so a byte without a slot finds no letter.
using VniPairGrid =
    std::array<std::array<LetterCode, kVniMarkSlots.count + 1>, kVniBaseSlots.count + 1>;

consteval VniPairGrid BuildVniPairLetters() {
  VniPairGrid grid{};
  for (std::size_t row = 0; row < kVietnameseLetters.size(); ++row) {
    const VietnameseLetter& letter = kVietnameseLetters[row];
    for (const bool upper : {false, true}) {
      const VniBytes form = upper ? letter.vni_upper : letter.vni_lower;
      if (form.mark == 0) continue;
      grid[kVniBaseSlots.of_byte[form.base]][kVniMarkSlots.of_byte[form.mark]] =
          LetterCodeOf(row, upper);
    }
  }
  return grid;
}

inline constexpr VniPairGrid kVniPairLetters = BuildVniPairLetters();

}  // namespace tdl
