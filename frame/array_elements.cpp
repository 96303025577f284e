/*
 * Multiplies a SAFEARRAY's bounds with overflow checks, then checks the byte size, giving nothing
 * for a null array or on overflow.
 */
#include "frame/array_elements.h"

#include "frame/core/checked_size.h"

namespace tdl {

std::optional<std::uint32_t> ElementCount(SAFEARRAY* array) {
  if (array == nullptr) return std::nullopt;
  const UINT dimensions = SafeArrayGetDim(array);
  // Zero dimensions count zero elements; otherwise a 3×4 array gives 12.
  std::uint32_t count = dimensions == 0 ? 0 : 1;
  for (UINT d = 0; d < dimensions; ++d) {
    const std::optional<std::uint32_t> product = CheckedProduct(count, array->rgsabound[d].cElements);
    if (!product) return std::nullopt;
    count = *product;
  }
  if (!CheckedByteSize(count, array->cbElements)) return std::nullopt;
  return count;
}

}  // namespace tdl
