/*
 * Builds the text shown for a failed automation call: a sentence chosen by the failure code that
 * names the member, a line break, then the failure's source and description. DispatchErrorCaption
 * gives a caption from the error number. DispatchErrorShowsBox answers false only for a wrong
 * argument count.
 */
#include "frame/core/dispatch_error_text.h"

#include <algorithm>

namespace tdl {
namespace {

// Automation failure codes (DISP_E_...) that have a sentence of their own.
constexpr uint32_t kMemberNotFound = 0x80020003u;
constexpr uint32_t kParamNotFound = 0x80020004u;
constexpr uint32_t kTypeMismatch = 0x80020005u;
constexpr uint32_t kUnknownName = 0x80020006u;
constexpr uint32_t kNoNamedArgs = 0x80020007u;
constexpr uint32_t kBadVarType = 0x80020008u;
constexpr uint32_t kException = 0x80020009u;
constexpr uint32_t kOverflow = 0x8002000Au;
constexpr uint32_t kUnknownLcid = 0x8002000Cu;
constexpr uint32_t kBadParamCount = 0x8002000Eu;
constexpr uint32_t kParamNotOptional = 0x8002000Fu;

// Digits are produced lowest first and then reversed: 405 gives 5, 0, 4 and then "405". The
// do-while makes 0 give "0".
std::u16string Decimal(uint32_t value) {
  std::u16string digits;
  do {
    digits.push_back(static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// The sentence for the failure code, with the member name and, where the sentence has one, a number.
std::u16string Sentence(const DispatchFailure& f) {
  const std::u16string member(f.member);
  // The argument index is formatted for every code, but only some sentences use it.
  const std::u16string argument = Decimal(f.argument_index);
  switch (f.code) {
    case kMemberNotFound: return member + u": method or property not found.";
    case kParamNotFound: return member + u": Argument not found, argument " + argument + u".";
    case kTypeMismatch: return member + u": Type mismatch, argument " + argument + u".";
    case kUnknownName: return member + u": Unknown name or named argument.";
    case kNoNamedArgs: return member + u": Object implementation does not support named arguments.";
    case kBadVarType:
      return member + u": One of the arguments in rgvarg is not a valid variant type., argument " + argument + u".";
    // For an exception raised by the member, the sentence carries its error number. The
    // placeholder is added only when the description is empty, since DispatchErrorText appends the
    // description after the source anyway.
    case kException: {
      std::u16string text = member + u": Error " + Decimal(f.error_code) + u": ";
      if (f.description.empty()) text += u"<<No Description>>";
      return text;
    }
    case kOverflow: return member + u": Overflow while coercing argument values.";
    case kUnknownLcid: return member + u": The locale ID is unknown.";
    case kBadParamCount: return member + u": Incorrect number of arguments.";
    case kParamNotOptional: return member + u": Missing a required parameter.";
    // Every other code lands here and still names the argument index.
    default: return member + u": Unknown error occured, argument " + argument + u".";
  }
}

}  // namespace

// For example, a type mismatch on argument 2 of Foo, from source S with description D, gives "Foo:
// Type mismatch, argument 2.", then CRLF, then "S: D".
std::u16string DispatchErrorText(const DispatchFailure& failure) {
  std::u16string text = Sentence(failure);
  text += u"\r\n";
  text += failure.source;
  text += u": ";
  text += failure.description;
  return text;
}

std::u16string DispatchErrorCaption(uint16_t error_code) { return u"Error number " + Decimal(error_code); }

bool DispatchErrorShowsBox(uint32_t code) { return code != kBadParamCount; }

}  // namespace tdl
