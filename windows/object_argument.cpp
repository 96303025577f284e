/*
 * Gets an IDispatch from a Variant argument. VariantCopyInd first removes any by-reference layer,
 * then a non-null dispatch or unknown object is queried for IDispatch; anything else throws
 * DISP_E_TYPEMISMATCH.
 */
#include "windows/object_argument.h"

#include "frame/variant_args.h"

namespace tdl {

ComPtr<IDispatch> DispatchOf(const VARIANT& value) {
  ScopedVariant plain;
  ThrowIfFailed(VariantCopyInd(plain.Get(), const_cast<VARIANT*>(&value)));
  ComPtr<IDispatch> object;
  if (plain.Type() == VT_DISPATCH && V_DISPATCH(plain.Get()) != nullptr) {
    ThrowIfFailed(V_DISPATCH(plain.Get())->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.Out())));
  } else if (plain.Type() == VT_UNKNOWN && V_UNKNOWN(plain.Get()) != nullptr) {
    ThrowIfFailed(V_UNKNOWN(plain.Get())->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.Out())));
  } else {
    throw ComFailure{DISP_E_TYPEMISMATCH};
  }
  return object;
}

}  // namespace tdl
