/*
 * Sorts the arguments of one Invoke by parameter position and coerces them in the call's locale.
 * The constructor pulls the property-put value out, maps positional arguments from the end of
 * rgvarg and named ones by their DISPID, and keeps each argument's rgvarg index. The Long, Double,
 * Bool and Text readers go through Coerce, which stamps that index onto any DispatchFault.
 */
#include "tests/double/dispatch_arguments.h"

#include "tests/double/owned_variant.h"

namespace tdl::office {
namespace {

// Follows only one level of VT_VARIANT|VT_BYREF, and a null reference leaves the by-ref Variant
// itself.
const VARIANT* Followed(const VARIANT* v) {
  if (V_VT(v) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(v) != nullptr) return V_VARIANTREF(v);
  return v;
}

bool IsMissingMarker(const VARIANT* v) { return V_VT(v) == VT_ERROR && V_ERROR(v) == DISP_E_PARAMNOTFOUND; }

}  // namespace

void RaiseAutomationError(std::u16string description) { throw AutomationError{std::move(description)}; }

Arguments::Arguments(const DISPPARAMS& params, size_t declared, bool put, LCID locale)
    : by_parameter_(declared, nullptr), positions_(declared, 0), locale_(locale) {
  const UINT count = params.cArgs;
  const UINT named = params.cNamedArgs;
  // Checking named <= count first keeps the later count - named from wrapping around.
  if (named > count || (count > 0 && params.rgvarg == nullptr) || (named > 0 && params.rgdispidNamedArgs == nullptr)) {
    throw DispatchFault{E_INVALIDARG};
  }
  for (UINT j = 0; j < named; ++j) {
    if (params.rgdispidNamedArgs[j] != DISPID_PROPERTYPUT) continue;
    if (!put) throw DispatchFault{DISP_E_PARAMNOTFOUND, j};
    // When several entries carry DISPID_PROPERTYPUT, the last one is the value kept.
    put_value_ = Followed(&params.rgvarg[j]);
  }
  if (put && put_value_ == nullptr) throw DispatchFault{DISP_E_BADPARAMCOUNT};
  // Positional arguments stand last first after the named ones.
  const UINT positional = count - named;
  if (positional > declared) throw DispatchFault{DISP_E_BADPARAMCOUNT};
  for (UINT i = 0; i < positional; ++i) {
    // Example: with cArgs 3 and cNamedArgs 1, parameter 0 takes rgvarg[2] and parameter 1 takes
    // rgvarg[1], while rgvarg[0] is the named argument.
    const UINT position = count - 1 - i;
    by_parameter_[i] = Followed(&params.rgvarg[position]);
    positions_[i] = position;
  }
  std::vector<bool> given(declared, false);
  // Marks the positional slots so that a named argument for a position already filled is rejected.
  for (UINT i = 0; i < positional; ++i) given[i] = true;
  for (UINT j = 0; j < named; ++j) {
    const DISPID id = params.rgdispidNamedArgs[j];
    if (id == DISPID_PROPERTYPUT) continue;
    // A negative DISPID other than DISPID_PROPERTYPUT is never a parameter.
    if (id < 0 || static_cast<size_t>(id) >= declared || given[static_cast<size_t>(id)]) {
      throw DispatchFault{DISP_E_PARAMNOTFOUND, j};
    }
    given[static_cast<size_t>(id)] = true;
    by_parameter_[static_cast<size_t>(id)] = Followed(&params.rgvarg[j]);
    positions_[static_cast<size_t>(id)] = j;
  }
  // The marker is cleared only after sorting, so a placeholder keeps its position but counts as
  // not given.
  for (const VARIANT*& v : by_parameter_) {
    if (v != nullptr && IsMissingMarker(v)) v = nullptr;
  }
}

const VARIANT* Arguments::Find(size_t index) const {
  return index < by_parameter_.size() ? by_parameter_[index] : nullptr;
}

const VARIANT& Arguments::Required(size_t index) const {
  const VARIANT* v = Find(index);
  if (v == nullptr) throw DispatchFault{DISP_E_PARAMNOTOPTIONAL};
  return *v;
}

void Arguments::Convert(const VARIANT& value, VARTYPE type, VARIANT* out) const {
  // The const_cast is needed because VariantChangeTypeEx takes a non-const source.
  const HRESULT hr = VariantChangeTypeEx(out, const_cast<VARIANT*>(&value), locale_, 0, type);
  // Every failure other than overflow is reported as a type mismatch.
  if (FAILED(hr)) throw DispatchFault{hr == DISP_E_OVERFLOW ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH};
}

namespace {
// Converts parameter `index` of `args` to `type`, blaming the argument's position on failure.
template <typename Read>
auto Coerce(const Arguments& args, size_t index, VARTYPE type, Read read) {
  OwnedVariant converted;
  try {
    // Find is not null here because every caller checks Has first.
    args.Convert(*args.Find(index), type, converted.Out());
  } catch (DispatchFault& fault) {
    fault.argument_error = args.PositionOf(index);
    throw;
  }
  // The reader runs while `converted` is still in scope, so a BSTR result is turned into a string
  // before the Variant goes away.
  return read(converted.Get());
}
}  // namespace

LONG Arguments::Long(size_t index, LONG fallback) const {
  if (!Has(index)) return fallback;
  return Coerce(*this, index, VT_I4, [](const VARIANT& v) { return V_I4(&v); });
}

double Arguments::Double(size_t index, double fallback) const {
  if (!Has(index)) return fallback;
  return Coerce(*this, index, VT_R8, [](const VARIANT& v) { return V_R8(&v); });
}

bool Arguments::Bool(size_t index, bool fallback) const {
  if (!Has(index)) return fallback;
  return Coerce(*this, index, VT_BOOL, [](const VARIANT& v) { return V_BOOL(&v) != VARIANT_FALSE; });
}

std::u16string Arguments::Text(size_t index, std::u16string_view fallback) const {
  if (!Has(index)) return std::u16string(fallback);
  return Coerce(*this, index, VT_BSTR, [](const VARIANT& v) { return TextOf(V_BSTR(&v)); });
}

}  // namespace tdl::office
