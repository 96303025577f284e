// The words of the message box that reports a failed late-bound call: which member failed, how
// (by the automation failure code), and what the called object said about it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tdl {

struct DispatchFailure {
  std::u16string_view member;       // the member name that was looked up or called
  uint32_t code = 0;                // the automation failure code (an HRESULT)
  uint16_t error_code = 0;          // the exception's 16-bit error code, 0 when there is none
  uint32_t argument_index = 0;      // the argument-error index that the object gave back
  std::u16string_view source;       // the exception's source, empty when there is none
  std::u16string_view description;  // the exception's description, empty when there is none
};

// The text of the box: the failure code's own sentence, then "\r\n", the source, ": " and the
// description.
std::u16string DispatchErrorText(const DispatchFailure& failure);

// "Error number " and the exception's 16-bit error code in decimal.
std::u16string DispatchErrorCaption(uint16_t error_code);

// A wrong number of arguments is reported by the result alone, never in a box.
bool DispatchErrorShowsBox(uint32_t code);

}  // namespace tdl
