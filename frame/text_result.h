// Text results written by the export's body straight into their storage: a short text into a
// buffer on the stack and from there into its BSTR (as cheap as copying it), a long one directly
// into the BSTR that the caller receives, trimmed in place to what was written.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <new>
#include <utility>

#include "frame/boundary.h"
#include "frame/com_handles.h"

namespace tdl {

// A BSTR of `capacity` units whose contents are still to be written; throws std::bad_alloc when
// it cannot be had. `capacity` must not be 0.
Bstr AllocateText(std::size_t capacity);
// Stores `text`, cut to its first `length` units (at most its capacity), as the slot's text
// result; a length of 0 stores the empty text (a null string pointer).
void SetWrittenText(ResultSlot& slot, Bstr text, std::size_t length);

// Results of at most this many units are written on the stack first.
inline constexpr std::size_t kStackTextUnits = 1024;

// `write(out)` writes at most `capacity` units at `out` and returns how many of them to keep;
// those become the slot's text result.
template <typename Write>
void SetTextWrittenBy(ResultSlot& slot, std::size_t capacity, Write&& write) {
  if (capacity <= kStackTextUnits) {
    char16_t buffer[kStackTextUnits];
    const std::size_t length = capacity == 0 ? 0 : write(buffer);
    slot.SetText({buffer, length});
    return;
  }
  Bstr text = AllocateText(capacity);
  const std::size_t length = write(reinterpret_cast<char16_t*>(text.Get()));
  SetWrittenText(slot, std::move(text), length);
}

}  // namespace tdl
