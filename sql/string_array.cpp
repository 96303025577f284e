/*
 * Builds new one-dimensional SAFEARRAYs of BSTRs or Longs for VBA, and swaps them into a caller's
 * array variable. The Require check must pass before Replace destroys the old array. The
 * replacement's ownership passes to the variable only after that.
 */
#include "sql/string_array.h"

#include <stdexcept>

#include "frame/com_handles.h"
#include "frame/core/checked_size.h"
#include "frame/variant_args.h"

namespace tdl {

OwnedSafeArray MakeStringArray(const std::vector<std::u16string>& items) {
  // The byte count is checked before anything is allocated, so an element count whose size would
  // wrap raises DISP_E_OVERFLOW instead.
  if (!CheckedByteSize(items.size(), sizeof(BSTR))) throw ComFailure{DISP_E_OVERFLOW};
  SAFEARRAYBOUND bound{static_cast<ULONG>(items.size()), 0};
  OwnedSafeArray array(SafeArrayCreate(VT_BSTR, 1, &bound));
  if (array.get() == nullptr) throw ComFailure{E_OUTOFMEMORY};
  for (LONG index = 0; index < static_cast<LONG>(items.size()); ++index) {
    Bstr element(items[static_cast<size_t>(index)]);
    ThrowIfFailed(SafeArrayPutElement(array.get(), &index, element.Get()));  // stores a copy
  }
  return array;
}

OwnedSafeArray MakeLongArray(const std::vector<std::int32_t>& items) {
  SAFEARRAYBOUND bound{static_cast<ULONG>(items.size()), 0};
  OwnedSafeArray array(SafeArrayCreate(VT_I4, 1, &bound));
  if (array.get() == nullptr) throw ComFailure{E_OUTOFMEMORY};
  for (LONG index = 0; index < static_cast<LONG>(items.size()); ++index) {
    LONG element = items[static_cast<size_t>(index)];
    ThrowIfFailed(SafeArrayPutElement(array.get(), &index, &element));
  }
  return array;
}

void RequireReplaceableArray(SAFEARRAY* const* variable, VARTYPE elementType) {
  if (variable == nullptr) throw std::invalid_argument("no array variable");
  SAFEARRAY* const current = *variable;
  if (current == nullptr) return;
  constexpr USHORT kNotDynamic = FADF_AUTO | FADF_STATIC | FADF_EMBEDDED | FADF_FIXEDSIZE;
  VARTYPE type = VT_EMPTY;
  ThrowIfFailed(SafeArrayGetVartype(current, &type));
  // An array that is auto, static, embedded or fixed-size, that is locked, or whose element type
  // differs is refused.
  if ((current->fFeatures & kNotDynamic) != 0 || current->cLocks != 0 || type != elementType) {
    throw std::invalid_argument("the array cannot be replaced");
  }
}

void ReplaceArray(SAFEARRAY** variable, OwnedSafeArray replacement, VARTYPE elementType) {
  RequireReplaceableArray(variable, elementType);
  // When destroying the old array fails, this throws and the variable is left unchanged; the
  // replacement is then freed by its owner.
  if (*variable != nullptr) ThrowIfFailed(SafeArrayDestroy(*variable));
  *variable = replacement.release();
}

void RequireReplaceableStringArray(SAFEARRAY* const* variable) { RequireReplaceableArray(variable, VT_BSTR); }

void ReplaceStringArray(SAFEARRAY** variable, OwnedSafeArray replacement) {
  ReplaceArray(variable, std::move(replacement), VT_BSTR);
}

}  // namespace tdl
