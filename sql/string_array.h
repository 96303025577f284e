// Arrays of strings that VBA hands over by reference: a variable declared "Items() As String"
// arrives as the address of its SAFEARRAY pointer, and the library replaces the array it holds.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tdl {

struct SafeArrayDestroyer {
  void operator()(SAFEARRAY* array) const { SafeArrayDestroy(array); }
};
// An array the library has made and not yet handed over.
using OwnedSafeArray = std::unique_ptr<SAFEARRAY, SafeArrayDestroyer>;

// A new one-dimensional array of BSTRs with lower bound 0 holding `items` (no elements when
// `items` is empty, which VBA sees as UBound -1).
OwnedSafeArray MakeStringArray(const std::vector<std::u16string>& items);

// A new one-dimensional array of 32-bit integers (Long) with lower bound 0 holding `items`.
OwnedSafeArray MakeLongArray(const std::vector<std::int32_t>& items);

// The same checks and replacement for an array variable of any element type.
void RequireReplaceableArray(SAFEARRAY* const* variable, VARTYPE elementType);
void ReplaceArray(SAFEARRAY** variable, OwnedSafeArray replacement, VARTYPE elementType);

// Throws unless the array that `variable` holds may be replaced: none yet (a dynamic array that
// was never dimensioned), or a dynamic array of strings that nobody has locked. Fixed-size arrays
// live in the caller's own memory and arrays of another element type belong to a variable of
// another type; neither can take the library's array.
void RequireReplaceableStringArray(SAFEARRAY* const* variable);

// Destroys the array that `variable` holds and stores `replacement` there.
void ReplaceStringArray(SAFEARRAY** variable, OwnedSafeArray replacement);

}  // namespace tdl
