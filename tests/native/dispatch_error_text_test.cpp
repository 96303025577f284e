/*
 * Checks the message builders for a failed dispatch call. DispatchErrorText turns a
 * DispatchFailure into the dialog text, DispatchErrorCaption gives its title, and
 * DispatchErrorShowsBox says whether a box appears. A failure carries a member name, a code and an
 * argument index, and for an exception also an error number, source and description. In every case
 * below the text is "member: sentence", then CRLF, then "source: description"; outside an
 * exception the last part is empty.
 */
#include "frame/core/dispatch_error_text.h"

#include <gtest/gtest.h>

namespace {

using tdl::DispatchErrorCaption;
using tdl::DispatchErrorShowsBox;
using tdl::DispatchErrorText;
using tdl::DispatchFailure;

// One failure code with its full expected text; the loop fixes every other field.
struct Case {
  uint32_t code;
  std::u16string expected;  // the whole text for member "Value", argument 3, no exception
};

TEST(DispatchErrorText, EveryFailureCode) {
  // Only some sentences get ", argument 3" appended, and unknown codes fall back to one that does.
  // The exception code shows Error 0 because error_code is not set here.
  const Case cases[] = {
      {0x80020003u, u"Value: method or property not found.\r\n: "},
      {0x80020004u, u"Value: Argument not found, argument 3.\r\n: "},
      {0x80020005u, u"Value: Type mismatch, argument 3.\r\n: "},
      {0x80020006u, u"Value: Unknown name or named argument.\r\n: "},
      {0x80020007u, u"Value: Object implementation does not support named arguments.\r\n: "},
      {0x80020008u, u"Value: One of the arguments in rgvarg is not a valid variant type., argument 3.\r\n: "},
      {0x80020009u, u"Value: Error 0: <<No Description>>\r\n: "},
      {0x8002000Au, u"Value: Overflow while coercing argument values.\r\n: "},
      {0x8002000Cu, u"Value: The locale ID is unknown.\r\n: "},
      {0x8002000Eu, u"Value: Incorrect number of arguments.\r\n: "},
      {0x8002000Fu, u"Value: Missing a required parameter.\r\n: "},
      // Codes without a sentence of their own, including neighbours of the known ones.
      {0x8002000Bu, u"Value: Unknown error occured, argument 3.\r\n: "},
      {0x8002000Du, u"Value: Unknown error occured, argument 3.\r\n: "},
      {0x80004005u, u"Value: Unknown error occured, argument 3.\r\n: "},
      {0u, u"Value: Unknown error occured, argument 3.\r\n: "},
  };
  for (const Case& c : cases) {
    // A fresh failure on each pass, so no field from an earlier code carries into the next.
    DispatchFailure f;
    f.member = u"Value";
    f.code = c.code;
    f.argument_index = 3;
    EXPECT_EQ(DispatchErrorText(f), c.expected) << std::hex << c.code;
  }
}

// For an exception the description appears in exactly one place. When present it goes on the
// second line after the source, leaving "Error 1004: " bare. When absent, the <<No Description>>
// marker fills the first line and the second ends after "source: ".
TEST(DispatchErrorText, ExceptionWithSourceAndDescription) {
  DispatchFailure f;
  f.member = u"Add";
  f.code = 0x80020009u;
  f.error_code = 1004;
  f.argument_index = 7;  // not part of an exception's text
  f.source = u"Microsoft Excel";
  f.description = u"The name is not valid.";
  EXPECT_EQ(DispatchErrorText(f), u"Add: Error 1004: \r\nMicrosoft Excel: The name is not valid.");
  // Without a description the marker stands in the sentence, and the source still follows.
  f.description = {};
  EXPECT_EQ(DispatchErrorText(f), u"Add: Error 1004: <<No Description>>\r\nMicrosoft Excel: ");
}

// Numbers print in full unsigned decimal, so the largest 32-bit index gives 4294967295. Names are
// copied literally, so %s%d comes out unchanged, and an empty member still leaves ": " before the
// sentence.
TEST(DispatchErrorText, NumbersAndNamesAreWrittenAsTheyAre) {
  DispatchFailure f;
  f.member = u"%s%d";  // a member name is text, never a format
  f.code = 0x80020005u;
  f.argument_index = 4294967295u;
  EXPECT_EQ(DispatchErrorText(f), u"%s%d: Type mismatch, argument 4294967295.\r\n: ");
  f.code = 0x80020009u;
  f.error_code = 65535;
  EXPECT_EQ(DispatchErrorText(f), u"%s%d: Error 65535: <<No Description>>\r\n: ");
  f.member = {};
  f.code = 0x80020006u;
  EXPECT_EQ(DispatchErrorText(f), u": Unknown name or named argument.\r\n: ");
}

// The caption is "Error number" followed by the error code in decimal.
TEST(DispatchErrorText, Caption) {
  EXPECT_EQ(DispatchErrorCaption(0), u"Error number 0");
  EXPECT_EQ(DispatchErrorCaption(1004), u"Error number 1004");
  EXPECT_EQ(DispatchErrorCaption(65535), u"Error number 65535");
}

// Of the codes tried, only the argument-count failure 0x8002000E returns false; the others,
// including the unknown 0x80004005, show a box.
TEST(DispatchErrorText, OnlyTheArgumentCountIsSilent) {
  EXPECT_FALSE(DispatchErrorShowsBox(0x8002000Eu));
  for (uint32_t code : {0x80020003u, 0x80020005u, 0x80020006u, 0x80020009u, 0x8002000Fu, 0x80004005u}) {
    EXPECT_TRUE(DispatchErrorShowsBox(code)) << std::hex << code;
  }
}

}  // namespace
