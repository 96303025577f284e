/*
 * Turns a caller's VNI or TCVN3 text into Unicode and fills the "%d" countdown placeholder. It
 * also strips "&" from captions and builds the TCVN3 message shown when the button to press at
 * time-out is missing.
 */
#include "windows/core/input_coding.h"

#include "vietnamese/core/conversions.h"
#include "vietnamese/core/tcvn3_literal.h"
#include "windows/core/button_captions.h"

namespace tdl {
namespace {

constexpr auto kButtonNotFound = Tcvn3Literal(u"MsgBox Không tìm được nút [%s]?");
constexpr auto kNoButtonToPress = Tcvn3Literal(u"MsgBox Không tìm được nút bấm?");

std::u16string Decimal(long value) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also gives the magnitude of the most negative long, which
  // negating the signed value would overflow.
  unsigned long magnitude = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  std::u16string digits;
  // A do-while loop, so that 0 still yields "0". For example, -305 builds "305" and then "-305".
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits.insert(digits.begin(), u'-');
  return digits;
}

}  // namespace

std::u16string ConvertInputText(std::u16string_view text, int input_coding) {
  switch (input_coding) {
    case strVNI: return VniToUnicodeText(text);
    case strTCVN3: return Tcvn3ToUnicodeText(text);
    default: return std::u16string(text);
  }
}

bool HasCountPlaceholder(std::u16string_view text) { return text.find(u"%d") != std::u16string_view::npos; }

std::u16string FormatCount(std::u16string_view text, long count) {
  std::u16string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" followed by any other character, or ending the text, is copied as it is. For example,
    // "%d%% left" with count 5 gives "5% left".
    if (text[i] == u'%' && i + 1 < text.size() && (text[i + 1] == u'd' || text[i + 1] == u'%')) {
      out += text[i + 1] == u'd' ? Decimal(count) : u"%";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::u16string WithoutAccelerators(std::u16string_view caption) {
  std::u16string out;
  for (char16_t unit : caption) {
    if (unit != u'&') out += unit;
  }
  return out;
}

std::u16string MissingButtonMessage(int button_id) {
  // IDs outside 1 to 13 have no caption, so the generic message is used.
  const std::u16string_view caption = EnglishButtonCaption(button_id);
  if (caption.empty()) return std::u16string(kNoButtonToPress.view());
  std::u16string text(kButtonNotFound.view());
  // The caption goes in stripped of "&". For example, ID 4 gives "[Retry]".
  text.replace(text.find(u"%s"), 2, WithoutAccelerators(caption));
  return text;
}

}  // namespace tdl
