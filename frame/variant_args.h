// By-value Variant arguments. The caller's Variant is never changed or released: an export works
// on a private copy (text duplicated, arrays copied, objects with an added reference) that is
// released when the export returns.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

#include "frame/com_handles.h"

namespace tdl {

class ArgCopy {
 public:
  // Copies values of type code 8 (text) and above; lower codes are plain data and read as they are.
  explicit ArgCopy(const VARIANT& caller);
  ArgCopy(const ArgCopy&) = delete;
  ArgCopy& operator=(const ArgCopy&) = delete;

  VARIANT& operator*() { return *copy_; }
  VARIANT* Get() { return copy_.Get(); }
  VARTYPE Type() const { return copy_.Type(); }

  // The value taken as text: text is used as it is; anything else goes through the platform's
  // Variant-to-text conversion in the user's locale, and replaces the copy. Null, arrays and
  // objects without a usable default value throw.
  std::u16string Text();

 private:
  ScopedVariant copy_;
};

// The platform's Variant conversion (VariantChangeTypeEx) of `value` into `out` (which must not
// be `value` and should hold nothing), except that the default value of an object (an
// IDispatch or IUnknown, also by reference) is read here, with its own guard, before it is
// converted: a fault or failure in the object's code gives a failure code, the references the
// library holds are released as on any other path, and no jump crosses the platform's
// conversion. A default value that is itself an object does not convert. Conversion to an object
// type is the platform's alone.
HRESULT ChangeVariantType(VARIANT& out, const VARIANT& value, LCID locale, USHORT flags, VARTYPE type);

// Thrown when an HRESULT reports a failure inside an export's body.
struct ComFailure {
  HRESULT code;
};
inline void ThrowIfFailed(HRESULT hr) {
  if (FAILED(hr)) throw ComFailure{hr};
}

}  // namespace tdl
