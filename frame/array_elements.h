// The number of elements of a caller's SAFEARRAY, all dimensions together, checked: the product of
// the bounds, and its size in bytes, must fit the platform's 32-bit sizes. An array whose bounds
// claim more (or a null array) gives none, and nothing of it is read.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <optional>

namespace tdl {

std::optional<std::uint32_t> ElementCount(SAFEARRAY* array);

}  // namespace tdl
