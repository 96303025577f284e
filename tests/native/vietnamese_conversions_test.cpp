#include "vietnamese/core/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/native/vietnamese_reference.h"
#include "vietnamese/core/vietnamese_letters.h"

namespace tdl {
namespace {

using reference::Coding;
using reference::Direction;
using reference::FormOf;
using reference::KeptUpper;
using reference::kDirections;
using reference::LetterRef;

using Conversion = std::u16string (*)(std::u16string_view);

std::u16string Units(std::initializer_list<char16_t> units) { return std::u16string(units); }

// ---------------------------------------------------------------------------
// The letter table, checked against facts that do not come from it.

TEST(VietnameseLetterTable, UpperCaseFormsFollowUnicodeAndVniCasing) {
  for (const VietnameseLetter& letter : kVietnameseLetters) {
    SCOPED_TRACE(testing::Message() << "letter U+" << std::hex << int{letter.lower});
    // Latin-1 letters differ by 0x20 between cases, Latin Extended ones by 1.
    EXPECT_EQ(letter.upper, letter.lower < 0x100 ? letter.lower - 0x20 : letter.lower - 1);
    // In VNI every upper-case byte is its lower-case byte less 0x20.
    EXPECT_EQ(letter.vni_upper.base, letter.vni_lower.base - 0x20);
    EXPECT_EQ(letter.vni_upper.mark, letter.vni_lower.mark == 0 ? 0 : letter.vni_lower.mark - 0x20);
  }
}

TEST(VietnameseLetterTable, Tcvn3HasUpperCaseBytesForSevenLettersOnly) {
  const std::u16string seven = u"ĂÂÊÔƠƯĐ";
  std::u16string with_upper_byte;
  for (const VietnameseLetter& letter : kVietnameseLetters) {
    if (letter.tcvn3.upper == 0) continue;
    with_upper_byte += letter.upper;
    EXPECT_EQ(letter.tcvn3.upper, 0xA1 + seven.find(letter.upper));
  }
  EXPECT_EQ(with_upper_byte, seven);
}

TEST(VietnameseLetterTable, VniMarksAndOneByteLettersAreTheListedOnes) {
  std::set<char16_t> marks;
  std::set<char16_t> one_byte_letters;
  for (const VietnameseLetter& letter : kVietnameseLetters) {
    for (const VniBytes form : {letter.vni_lower, letter.vni_upper}) {
      if (form.mark != 0) {
        marks.insert(form.mark);
      } else {
        one_byte_letters.insert(form.base);
      }
    }
  }
  EXPECT_EQ(marks, std::set<char16_t>(std::begin(reference::kVniMarks),
                                      std::end(reference::kVniMarks)));
  EXPECT_EQ(one_byte_letters, std::set<char16_t>(std::begin(reference::kVniOneByteLetters),
                                                 std::end(reference::kVniOneByteLetters)));
}

TEST(VietnameseLetterTable, Tcvn3BytesOutsideTheTableAreCopied) {
  // ý is FD in TCVN3 and U+00FD in Unicode, so a byte only counts as
  // copied when both directions from TCVN3 leave it alone.
  std::u16string outside;
  for (char16_t byte = 1; byte < 256; ++byte) {
    const std::u16string unit(1, byte);
    if (Tcvn3ToUnicodeText(unit) == unit && Tcvn3ToVniText(unit) == unit) outside += byte;
  }
  std::u16string expected;
  const auto add_range = [&](char16_t first, char16_t last) {
    for (char16_t byte = first; byte <= last; ++byte) expected += byte;
  };
  add_range(0x01, 0xA0);
  add_range(0xAF, 0xB4);
  add_range(0xBA, 0xBA);
  add_range(0xBF, 0xC5);
  add_range(0xCD, 0xCD);
  add_range(0xD9, 0xDB);
  add_range(0xE0, 0xE0);
  add_range(0xF0, 0xF0);
  add_range(0xFF, 0xFF);
  EXPECT_EQ(outside, expected);
}

// ---------------------------------------------------------------------------
// Every letter, in both cases, through every direction: alone, twice in a
// row (a pair followed by another letter) and between other characters.

TEST(VietnameseConversions, EveryLetterInEveryDirection) {
  for (const Direction& direction : kDirections) {
    for (const VietnameseLetter& letter : kVietnameseLetters) {
      for (const bool upper : {false, true}) {
        const LetterRef source{&letter, upper};
        const LetterRef image{&letter, KeptUpper(source, direction.from, direction.to)};
        const std::u16string input = FormOf(source, direction.from).text();
        const std::u16string expected = FormOf(image, direction.to).text();
        SCOPED_TRACE(testing::Message() << direction.name << " of U+" << std::hex
                                        << int{upper ? letter.upper : letter.lower});
        EXPECT_EQ(direction.convert(input), expected);
        EXPECT_EQ(direction.convert(input + input), expected + expected);
        EXPECT_EQ(direction.convert(u"x" + input + u"1!"), u"x" + expected + u"1!");
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Worked examples and the rules of reading VNI.

struct Example {
  const char* what;
  Conversion convert;
  std::u16string input;
  std::u16string expected;
};

void CheckExamples(const std::vector<Example>& examples) {
  for (const Example& example : examples) {
    SCOPED_TRACE(example.what);
    EXPECT_EQ(example.convert(example.input), example.expected);
  }
}

TEST(VietnameseConversions, WorkedExamples) {
  CheckExamples({
      {"TCVN3 message text", Tcvn3ToUnicodeText,
       Units({'K', 'h', 0xAB, 'n', 'g', ' ', 't', 0xD7, 'm', ' ', 't', 'h', 0xCA, 'y', ' ', 't',
              0xD6, 'p'}),
       u"Không tìm thấy tệp"},
      {"upper-case letter shares TCVN3 byte", UnicodeToTcvn3Text, u"Ấ", Units({0xCA})},
      {"lower-case letter", UnicodeToTcvn3Text, u"ấ", Units({0xCA})},
      {"upper-case letter with own TCVN3 byte", UnicodeToTcvn3Text, u"Â", Units({0xA2})},
      {"its lower case", UnicodeToTcvn3Text, u"â", Units({0xA9})},
      {"TCVN3 loses the case of other letters", UnicodeToTcvn3Text, u"TIẾNG VIỆT",
       Units({'T', 'I', 0xD5, 'N', 'G', ' ', 'V', 'I', 0xD6, 'T'})},
      {"and reads them back in lower case", Tcvn3ToUnicodeText,
       Units({'T', 'I', 0xD5, 'N', 'G', ' ', 0xA7, 0xAE}), u"TIếNG Đđ"},
      {"ư with a tone is two VNI bytes", UnicodeToVniText, u"ừ", Units({0xF6, 0xF8})},
      {"u with a tone is ASCII u and a mark", UnicodeToVniText, u"ù", Units({0x75, 0xF8})},
      {"TCVN3 ừ to VNI", Tcvn3ToVniText, Units({0xF5}), Units({0xF6, 0xF8})},
      {"TCVN3 upper-case byte to VNI", Tcvn3ToVniText, Units({0xA1, 0xA2, 0xA3, 0xA4}),
       Units({0x41, 0xCA, 0x41, 0xC2, 0x45, 0xC2, 0x4F, 0xC2})},
      {"VNI đã", VniToUnicodeText, Units({0xF1, 0x61, 0xF5}), u"đã"},
      {"VNI Đường", VniToUnicodeText, Units({0xD1, 0xF6, 0xF4, 0xF8, 0x6E, 0x67}), u"Đường"},
      {"VNI Á", VniToUnicodeText, Units({0x41, 0xD9}), u"Á"},
      {"VNI Í to TCVN3", VniToTcvn3Text, Units({0xCD}), Units({0xDD})},
      {"VNI Ì to TCVN3", VniToTcvn3Text, Units({0xCC}), Units({0xD7})},
      {"VNI Ỉ to TCVN3", VniToTcvn3Text, Units({0xC6}), Units({0xD8})},
      {"VNI Ỵ to TCVN3", VniToTcvn3Text, Units({0xCE}), Units({0xFE})},
      {"VNI Ư Ơ Đ keep their TCVN3 upper-case bytes", VniToTcvn3Text,
       Units({0xD6, 0xD4, 0xD1, 0x41, 0xCA}), Units({0xA6, 0xA5, 0xA7, 0xA1})},
      {"sentence to VNI", UnicodeToVniText, u"Ước mơ",
       Units({0xD6, 0xF4, 0xF9, 0x63, ' ', 0x6D, 0xF4})},
  });
}

// Both VNI readers apply the same rule; each case gives the input and the
// expected output of both.
struct VniReadingCase {
  const char* what;
  std::u16string input;
  std::u16string unicode;
  std::u16string tcvn3;
};

TEST(VniReading, PairRuleQuirks) {
  const std::vector<VniReadingCase> cases = {
      {"mixed-case pair is copied", Units({0x41, 0xF9}), Units({0x41, 0xF9}),
       Units({0x41, 0xF9})},
      {"lower base with upper mark is copied", Units({0x61, 0xD9}), Units({0x61, 0xD9}),
       Units({0x61, 0xD9})},
      {"one-byte letter before a mark is a pair, copied", Units({0xF1, 0xF9}),
       Units({0xF1, 0xF9}), Units({0xF1, 0xF9})},
      {"ơ before a mark is a pair", Units({0xF4, 0xF9}), u"ớ", Units({0xED})},
      {"upper Ơ with lower mark is copied", Units({0xD4, 0xF9}), Units({0xD4, 0xF9}),
       Units({0xD4, 0xF9})},
      {"consonant before a mark is copied", Units({0x62, 0xF9}), Units({0x62, 0xF9}),
       Units({0x62, 0xF9})},
      {"mark at the start is copied", Units({0xF9, 0x61}), Units({0xF9, 0x61}),
       Units({0xF9, 0x61})},
      {"mark alone", Units({0xE2}), Units({0xE2}), Units({0xE2})},
      {"mark before a mark is a copied pair", Units({0xF9, 0xF9, 0x61, 0xF9}),
       Units({0xF9, 0xF9, 0xE1}), Units({0xF9, 0xF9, 0xB8})},
      {"mark after a pair is copied", Units({0x61, 0xF9, 0xF9}), Units({0xE1, 0xF9}),
       Units({0xB8, 0xF9})},
      {"two marks after a pair are a copied pair", Units({0x61, 0xF9, 0xF9, 0xF9}),
       Units({0xE1, 0xF9, 0xF9}), Units({0xB8, 0xF9, 0xF9})},
      {"one-byte letter last", Units({0x61, 0xF4}), u"aơ", Units({0x61, 0xAC})},
      {"non-byte unit before a mark is copied", Units({0x4E00, 0xF9}), Units({0x4E00, 0xF9}),
       Units({0x4E00, 0xF9})},
      {"a + unit 0x1F9 is no pair", Units({0x61, 0x1F9}), Units({0x61, 0x1F9}),
       Units({0x61, 0x1F9})},
      {"unit 0x161 + mark is no letter", Units({0x161, 0xF9}), Units({0x161, 0xF9}),
       Units({0x161, 0xF9})},
      {"upper-case one-byte letters", Units({0xCE, 0xD2, 0xD3}), u"ỴỊĨ",
       Units({0xFE, 0xDE, 0xDC})},
  };
  for (const VniReadingCase& reading : cases) {
    SCOPED_TRACE(reading.what);
    EXPECT_EQ(VniToUnicodeText(reading.input), reading.unicode);
    EXPECT_EQ(VniToTcvn3Text(reading.input), reading.tcvn3);
  }
}

// ---------------------------------------------------------------------------
// NUL and characters outside the table.

TEST(VietnameseConversions, EveryDirectionStopsAtTheFirstNul) {
  using namespace std::string_view_literals;
  struct NulCase {
    std::u16string_view input;
    std::u16string_view kept;  // the part before the NUL
  };
  const NulCase cases[] = {
      {u""sv, u""sv},
      {u"\0abc"sv, u""sv},
      {u"ab\0cd"sv, u"ab"sv},
      {u"abc\0"sv, u"abc"sv},
      {u"a\0\0"sv, u"a"sv},
      {u"a\u00F9\0\u00F9"sv, u"a\u00F9"sv},     // a base, then NUL, then a VNI mark
      {u"a\0\u00F9"sv, u"a"sv},                 // NUL between base and mark
      {u"\u00F4\0"sv, u"\u00F4"sv},             // one-byte VNI letter before NUL
      {u"\u1EA5\u00B8\0\u1EA5\u00B8"sv, u"\u1EA5\u00B8"sv},
  };
  for (const Direction& direction : kDirections) {
    for (const NulCase& nul : cases) {
      SCOPED_TRACE(testing::Message() << direction.name << " of " << nul.input.size() << " units");
      const std::u16string result = direction.convert(nul.input);
      EXPECT_EQ(result, direction.convert(nul.kept));
      EXPECT_EQ(result.find(u'\0'), std::u16string::npos);
    }
  }
  EXPECT_EQ(UnicodeToTcvn3Text(u"ấ\0ấ"sv), Units({0xCA}));
  EXPECT_EQ(VniToUnicodeText(u"a\0\u00F9"sv), u"a");
}

TEST(VietnameseConversions, CharactersOutsideTheTablePassThroughEveryDirection) {
  const std::u16string others =
      u"Plain ASCII 0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\t\r\n\x7F"
      u"\u0300\u0301\u0303\u0309\u0323"  // combining marks are not recognised
      u"\u0100\u0112\u01A2\u1E9F\u1EFA\u0416\u4E2D\u20AC\uFFFD\uFFFF"
      u"\U0001F600";                     // a surrogate pair
  for (const Direction& direction : kDirections) {
    SCOPED_TRACE(direction.name);
    EXPECT_EQ(direction.convert(others), others);
  }
}

TEST(VietnameseConversions, AsciiBeforeAndAfterLettersIsUntouched) {
  EXPECT_EQ(UnicodeToVniText(u"Hà Nội, 2024."),
            Units({'H', 0x61, 0xF8, ' ', 'N', 0x6F, 0xE4, 'i', ',', ' ', '2', '0', '2', '4', '.'}));
  EXPECT_EQ(VniToUnicodeText(Units({'H', 0x61, 0xF8, ' ', 'N', 0x6F, 0xE4, 'i', ','})),
            u"Hà Nội,");
}

// ---------------------------------------------------------------------------
// Agreement with the plain model on every single unit, on pairs of units
// near the tables, and on random mixed text.

TEST(VietnameseConversions, EverySingleUnitAgreesWithTheModel) {
  for (const Direction& direction : kDirections) {
    SCOPED_TRACE(direction.name);
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
      const std::u16string input(1, static_cast<char16_t>(unit));
      const std::u16string result = direction.convert(input);
      if (result != reference::Convert(input, direction.from, direction.to)) {
        ADD_FAILURE() << "differs on U+" << std::hex << unit;
      }
    }
  }
}

// Units where VNI pairs can form: every byte, and a few beyond.
std::vector<char16_t> VniPairUnits() {
  std::vector<char16_t> units;
  for (char16_t unit = 0; unit < 0x104; ++unit) units.push_back(unit);
  for (const char16_t unit : {0x1EA1, 0x1F9, 0x161, 0xD800, 0xFFFF}) units.push_back(unit);
  return units;
}

TEST(VniReading, EveryPairOfUnitsAgreesWithTheModel) {
  const std::vector<char16_t> units = VniPairUnits();
  for (const Coding to : {Coding::kUnicode, Coding::kTcvn3}) {
    const Direction& direction = reference::DirectionOf(Coding::kVni, to);
    SCOPED_TRACE(direction.name);
    for (const char16_t first : units) {
      for (const char16_t second : units) {
        const std::u16string input = {first, second};
        if (direction.convert(input) != reference::Convert(input, Coding::kVni, to)) {
          ADD_FAILURE() << "differs on " << std::hex << int{first} << " " << int{second};
        }
      }
    }
  }
}

TEST(VietnameseConversions, RandomMixedTextAgreesWithTheModel) {
  // Letters in every coding, mark bytes, NUL, ASCII and units beyond 255.
  std::u16string alphabet = u"aAeEoOuUyYbdgnhT .,\u00F9\u00D9\u00E2\u00C2\u4E2D";
  for (const VietnameseLetter& letter : kVietnameseLetters) {
    for (const bool upper : {false, true}) {
      for (const Coding coding : {Coding::kUnicode, Coding::kTcvn3, Coding::kVni}) {
        alphabet += FormOf({&letter, upper}, coding).view();
      }
    }
  }
  alphabet += u'\0';
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text(length(random), u' ');
    for (char16_t& unit : text) unit = alphabet[pick(random)];
    for (const Direction& direction : kDirections) {
      ASSERT_EQ(direction.convert(text), reference::Convert(text, direction.from, direction.to))
          << direction.name << " in round " << round;
    }
  }
}

// Long texts are converted in pieces of a few thousand units; letters, VNI
// pairs and NULs must come out the same wherever the pieces are cut.
TEST(VietnameseConversions, LongTextsAgreeWithTheModelAcrossPieces) {
  // Starts with a mark byte, which the filler before it turns into a pair
  // that is no letter and is copied whole.
  const std::u16string sample =
      u"\u00F9Đường \u00F4\u00F8\u0061\u00F9\u00D1\u0041\u00D9 \u00AB\u00CA\u00A7 ừ";
  for (const Direction& direction : kDirections) {
    for (std::size_t filler = 4090; filler < 4100; ++filler) {
      for (const std::size_t more_filler : {std::size_t{0}, std::size_t{8200}}) {
        std::u16string text(filler, u'x');
        text += sample;
        text += std::u16string(more_filler, u'y');
        text += sample;
        SCOPED_TRACE(testing::Message() << direction.name << " after " << filler << " units");
        ASSERT_EQ(direction.convert(text), reference::Convert(text, direction.from, direction.to));
        std::u16string cut = text;
        cut[filler + 1] = u'\0';
        ASSERT_EQ(direction.convert(cut), reference::Convert(cut, direction.from, direction.to));
      }
    }
  }
}

// A VNI pair may straddle the end of a piece, and the text may end one unit
// after it; wherever it lies, a pair is read as one letter (a with acute) or
// copied whole (x with acute).
TEST(VniReading, PairsAroundPieceEnds) {
  struct Pair {
    char16_t base;
    std::u16string unicode;
    std::u16string tcvn3;
  };
  const Pair pairs[] = {{u'a', u"á", Units({0xB8})}, {u'x', Units({'x', 0xF9}), Units({'x', 0xF9})}};
  for (const Pair& pair : pairs) {
    for (std::size_t length = 4090; length <= 4102; ++length) {
      for (std::size_t pair_at = 4088; pair_at + 1 < length; ++pair_at) {
        std::u16string vni(length, u'y');
        vni[pair_at] = pair.base;
        vni[pair_at + 1] = 0xF9;
        const std::u16string before(pair_at, u'y');
        const std::u16string after(length - pair_at - 2, u'y');
        SCOPED_TRACE(testing::Message() << "pair at " << pair_at << " of " << length);
        ASSERT_EQ(VniToUnicodeText(vni), before + pair.unicode + after);
        ASSERT_EQ(VniToTcvn3Text(vni), before + pair.tcvn3 + after);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Round trips of text made of table letters and ASCII.

TEST(VietnameseConversions, LetterTextSurvivesRoundTrips) {
  const std::u16string text =
      u"Đường về quê hương, Ước mơ tuổi trẻ: ỲỶỸÝỴ ỳỷỹýỵ Ắ Ặ ẵ Ẫ ậ ể Ễ ỉ Ĩ ị ộ Ổ ở Ợ ủ Ữ.";
  std::u16string tcvn3_kept;  // what survives TCVN3: upper case of seven letters only
  for (const char16_t unit : text) {
    const auto ref = reference::FindLetter(std::u16string_view(&unit, 1), Coding::kUnicode);
    tcvn3_kept += ref ? FormOf({ref->letter, KeptUpper(*ref, Coding::kUnicode, Coding::kTcvn3)},
                               Coding::kUnicode)
                            .text()
                      : std::u16string(1, unit);
  }
  EXPECT_EQ(VniToUnicodeText(UnicodeToVniText(text)), text);
  EXPECT_EQ(Tcvn3ToUnicodeText(UnicodeToTcvn3Text(text)), tcvn3_kept);
  EXPECT_EQ(VniToUnicodeText(Tcvn3ToVniText(UnicodeToTcvn3Text(text))), tcvn3_kept);
  EXPECT_EQ(Tcvn3ToUnicodeText(VniToTcvn3Text(UnicodeToVniText(text))), tcvn3_kept);
}

}  // namespace
}  // namespace tdl

namespace tdl {
namespace {

// ConvertInto writes into a buffer of exactly RoomToConvert units (AddressSanitizer reports any
// write past it), which is at most MaxImageUnits per input unit, and keeps what the string forms
// return: texts of every letter, VNI pairs across the chunk boundaries, units beyond the tables,
// and NULs (with VNI images after them).
TEST(VietnameseConvertInto, StaysInItsBufferAndWritesWhatTheStringFormsReturn) {
  struct Case {
    CodingConversion conversion;
    Conversion convert;
  };
  const Case cases[] = {{CodingConversion::kTcvn3ToUnicode, Tcvn3ToUnicodeText},
                        {CodingConversion::kUnicodeToTcvn3, UnicodeToTcvn3Text},
                        {CodingConversion::kTcvn3ToVni, Tcvn3ToVniText},
                        {CodingConversion::kUnicodeToVni, UnicodeToVniText},
                        {CodingConversion::kVniToUnicode, VniToUnicodeText},
                        {CodingConversion::kVniToTcvn3, VniToTcvn3Text}};
  std::u16string all_letters;
  for (const VietnameseLetter& letter : kVietnameseLetters) all_letters += {letter.lower, letter.upper};
  const std::u16string vni = UnicodeToVniText(all_letters);
  std::vector<std::u16string> inputs = {u"", u"a", all_letters, UnicodeToTcvn3Text(all_letters), vni,
                                        u"x\u1EF9\uFFFF\u0100y", std::u16string(u"ab\0cd", 5),
                                        std::u16string(u"a\0\u1EF9\u1EF9\u1EF9", 5), u"\u1EF9"};
  std::u16string long_vni;  // pairs straddling every chunk boundary
  while (long_vni.size() < 3 * 4096 + 7) long_vni += u'a' + vni;
  inputs.push_back(long_vni);
  inputs.push_back(std::u16string(9000, u'\u00EA'));
  for (const Case& c : cases) {
    for (const std::u16string& input : inputs) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(c.conversion) << ", " << input.size() << " units");
      const std::size_t room = RoomToConvert(c.conversion, input);
      EXPECT_LE(room, MaxImageUnits(c.conversion) * input.size());
      std::vector<char16_t> out(room);
      const std::size_t written = ConvertInto(c.conversion, input, out.data());
      ASSERT_LE(written, out.size());
      EXPECT_EQ(std::u16string(out.data(), written), c.convert(input));
    }
  }
}

}  // namespace
}  // namespace tdl
