// A VARIANT that owns its contents and can be copied (VariantCopy) and moved, for the double's
// cells, settings and results.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

namespace tdl::office {

class OwnedVariant {
 public:
  OwnedVariant() { VariantInit(&v_); }
  // Takes ownership of `owned`.
  static OwnedVariant Adopt(const VARIANT& owned);
  // A copy of `value` (by-reference values are copied as what they refer to). A value that cannot
  // be copied (an unknown type code) throws DispatchFault with the platform's code.
  static OwnedVariant CopyOf(const VARIANT& value);
  OwnedVariant(const OwnedVariant& other);
  OwnedVariant& operator=(const OwnedVariant& other);
  OwnedVariant(OwnedVariant&& other) noexcept;
  OwnedVariant& operator=(OwnedVariant&& other) noexcept;
  ~OwnedVariant() { VariantClear(&v_); }

  const VARIANT& Get() const { return v_; }
  VARIANT* Out() {
    VariantClear(&v_);
    return &v_;
  }
  VARTYPE Type() const { return V_VT(&v_); }
  // Hands the contents over; this owner becomes Empty.
  VARIANT Release();

 private:
  VARIANT v_;
};

// Values that members return. Each returns an owned VARIANT for the caller.
VARIANT TextValue(std::u16string_view text);
VARIANT LongValue(LONG value);
VARIANT DoubleValue(double value);
VARIANT BoolValue(bool value);
VARIANT ErrorValue(SCODE code);
VARIANT DateValue(DATE value);
VARIANT EmptyValue();
VARIANT NullValue();
// An object reference with a reference of its own.
VARIANT ObjectValue(IDispatch* object);

// A new BSTR holding `text`.
BSTR NewText(std::u16string_view text);
// The text of a BSTR; a null BSTR is the empty text.
std::u16string TextOf(BSTR text);

// Excel's cell error values (Variant type code 10): xlErrNA and the others, as Excel returns them.
constexpr SCODE kErrorDiv0 = static_cast<SCODE>(0x800A07D7);   // #DIV/0!
constexpr SCODE kErrorNA = static_cast<SCODE>(0x800A07FA);     // #N/A
constexpr SCODE kErrorName = static_cast<SCODE>(0x800A07ED);   // #NAME?
constexpr SCODE kErrorRef = static_cast<SCODE>(0x800A07E7);    // #REF!
constexpr SCODE kErrorValue = static_cast<SCODE>(0x800A07DF);  // #VALUE!

}  // namespace tdl::office
