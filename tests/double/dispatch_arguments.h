// The arguments of one Invoke as a member of the double sees them: by parameter position, whether
// they came positional or named, with the coercions and failure codes of a type-library-driven
// automation object.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>
#include <vector>

namespace tdl::office {

// A failure that Invoke returns as it is, with the position in rgvarg of the argument at fault.
struct DispatchFault {
  HRESULT code;
  UINT argument_error = 0;
};

// A run-time error of the Office application: Invoke returns DISP_E_EXCEPTION and fills the
// exception information with the object's source and this description. Excel reports its errors
// with the code 1004 in `scode` and none in `wCode`.
struct AutomationError {
  std::u16string description;
  SCODE scode = static_cast<SCODE>(0x800A03EC);
  WORD error_code = 0;
};
[[noreturn]] void RaiseAutomationError(std::u16string description);

class Arguments {
 public:
  // Sorts `params` by parameter position for a member with `declared` parameters. A property put
  // takes its value out of the list first (the named argument DISPID_PROPERTYPUT). Throws
  // DispatchFault: DISP_E_BADPARAMCOUNT for too many positional arguments or a put without a
  // value, DISP_E_PARAMNOTFOUND for a named argument that is not a parameter or is given twice.
  Arguments(const DISPPARAMS& params, size_t declared, bool put, LCID locale);

  // The argument given for parameter `index` (a by-reference Variant followed), or nullptr when it
  // was not given or was given as the missing-argument marker (type 10, DISP_E_PARAMNOTFOUND).
  const VARIANT* Find(size_t index) const;
  bool Has(size_t index) const { return Find(index) != nullptr; }
  const VARIANT& Required(size_t index) const;  // DISP_E_PARAMNOTOPTIONAL when missing

  // Coercions in the call's locale. A value that does not convert fails with DISP_E_TYPEMISMATCH,
  // a number out of range with DISP_E_OVERFLOW, each with the argument's position in rgvarg.
  LONG Long(size_t index, LONG fallback) const;
  double Double(size_t index, double fallback) const;
  bool Bool(size_t index, bool fallback) const;
  std::u16string Text(size_t index, std::u16string_view fallback) const;
  // The value converted to `type`, into `out`.
  void Convert(const VARIANT& value, VARTYPE type, VARIANT* out) const;

  // The new value of a property put.
  const VARIANT& PutValue() const { return *put_value_; }
  // The position in rgvarg of parameter `index`'s argument.
  UINT PositionOf(size_t index) const { return positions_[index]; }
  LCID Locale() const { return locale_; }

 private:
  std::vector<const VARIANT*> by_parameter_;
  std::vector<UINT> positions_;
  const VARIANT* put_value_ = nullptr;
  LCID locale_;
};

}  // namespace tdl::office
