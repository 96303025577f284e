#include "sql/variant_arrays.h"

#include "frame/variant_args.h"

namespace tdl {

bool HoldsVariants(SAFEARRAY* array) {
  VARTYPE type = VT_EMPTY;
  // An array made without its element type recorded is taken by its element size alone.
  const bool typed = SUCCEEDED(SafeArrayGetVartype(array, &type));
  return array != nullptr && array->cbElements == sizeof(VARIANT) && (!typed || type == VT_VARIANT);
}

void SizeVariantArray(SAFEARRAY** variable, ULONG count) {
  SAFEARRAYBOUND bound{count, 0};
  SAFEARRAY* array = *variable;
  if (array == nullptr) {
    SAFEARRAY* created = SafeArrayCreate(VT_VARIANT, 1, &bound);
    if (created == nullptr) throw ComFailure{E_OUTOFMEMORY};
    *variable = created;
    return;
  }
  constexpr USHORT kFixedInPlace = FADF_AUTO | FADF_STATIC | FADF_EMBEDDED | FADF_FIXEDSIZE;
  if (SafeArrayGetDim(array) != 1 || !HoldsVariants(array) || (array->fFeatures & kFixedInPlace) != 0) {
    throw ComFailure{DISP_E_TYPEMISMATCH};
  }
  ThrowIfFailed(SafeArrayRedim(array, &bound));
}

HRESULT VariantArrayData::Access() {
  void* data = nullptr;
  const HRESULT hr = SafeArrayAccessData(array_, &data);
  if (SUCCEEDED(hr)) data_ = static_cast<VARIANT*>(data);
  return hr;
}

void VariantArrayData::Set(ULONG index, const VARIANT& value) {
  VariantClear(&data_[index]);
  data_[index] = value;
}

}  // namespace tdl
