// One-dimensional arrays of Variants that VBA hands over by the address of its array variable
// ("ByRef Items() As Variant" arrives as SAFEARRAY**). The library sizes them itself and writes
// their elements, never beyond them.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace tdl {

// Makes the variable's array one of `count` Variants from lower bound 0: a new array when the
// variable holds none, else its own array resized (the elements it keeps keep their values).
// Throws ComFailure, changing nothing, for an array that cannot be sized so: one that is not
// one-dimensional, whose elements are not Variants, that lives in the caller's own memory or has
// a fixed size, or that is locked.
void SizeVariantArray(SAFEARRAY** variable, ULONG count);

// Whether an array holds Variants (element type 12, 16 bytes each), so that its elements can be
// read as Variants.
bool HoldsVariants(SAFEARRAY* array);

// The elements of an array of Variants, accessed for the life of the object.
class VariantArrayData {
 public:
  explicit VariantArrayData(SAFEARRAY* array) : array_(array) {}
  VariantArrayData(const VariantArrayData&) = delete;
  VariantArrayData& operator=(const VariantArrayData&) = delete;
  ~VariantArrayData() {
    if (data_ != nullptr) SafeArrayUnaccessData(array_);
  }
  // Locks the data; the failure code of the platform when it cannot.
  HRESULT Access();
  VARIANT* Elements() const { return data_; }
  // Element `index` becomes `value` (owned); what it held is released.
  void Set(ULONG index, const VARIANT& value);

 private:
  SAFEARRAY* array_;
  VARIANT* data_ = nullptr;
};

}  // namespace tdl
