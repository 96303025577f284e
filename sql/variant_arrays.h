// One-dimensional arrays of Variants that VBA hands over by the address of its array variable
// ("ByRef Items() As Variant" arrives as SAFEARRAY**). The library sizes them itself and writes
// their elements, never beyond them.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "frame/safe_array_lock.h"

namespace tdl {

// Makes the variable's array one of `count` Variants from lower bound 0: a new array when the
// variable holds none, else its own array resized (the elements it keeps keep their values).
// Throws ComFailure, changing nothing, for an array that cannot be sized so: one that is not
// one-dimensional, whose elements are not Variants, that lives in the caller's own memory or has
// a fixed size, or that is locked; and for a count whose size in bytes does not fit the
// platform's 32-bit sizes (DISP_E_OVERFLOW), before anything is allocated.
void SizeVariantArray(SAFEARRAY** variable, ULONG count);

// Whether an array holds Variants (element type 12, 16 bytes each), so that its elements can be
// read as Variants.
bool HoldsVariants(SAFEARRAY* array);

// The elements of an array of Variants, locked for the life of the object (SafeArrayLock).
class VariantArrayData {
 public:
  explicit VariantArrayData(SAFEARRAY* array) : lock_(array) {}
  // S_OK when the elements can be used, else the platform's failure code for the lock.
  HRESULT Status() const { return lock_.status(); }
  VARIANT* Elements() const { return lock_.elements<VARIANT>(); }
  // Element `index` becomes `value` (owned); what it held is released.
  void Set(ULONG index, const VARIANT& value);

 private:
  SafeArrayLock lock_;
};

}  // namespace tdl
