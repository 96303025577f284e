// Sizes computed from numbers that a caller passed (element counts, text lengths, point counts):
// every product or sum of them is checked here before anything is allocated, indexed or handed to
// the platform, so that a huge count is refused instead of wrapping into a small size.
//
// The platform's memory sizes are 32-bit (SAFEARRAY element counts and sizes, BSTR byte lengths,
// the int lengths of the text conversions); kSizeLimit is the largest of them. A size that does
// not fit is absent (std::nullopt); callers refuse the request then.
#pragma once

#include <cstdint>
#include <optional>

namespace tdl {

inline constexpr std::uint64_t kSizeLimit = 0xFFFFFFFFu;

// count * unit, when it is at most `limit`.
constexpr std::optional<std::uint32_t> CheckedProduct(std::uint64_t count, std::uint64_t unit,
                                                      std::uint64_t limit = kSizeLimit) {
  if (unit != 0 && count > limit / unit) return std::nullopt;
  const std::uint64_t product = count * unit;
  if (product > limit) return std::nullopt;
  return static_cast<std::uint32_t>(product);
}

// a + b, when it is at most `limit`.
constexpr std::optional<std::uint32_t> CheckedSum(std::uint64_t a, std::uint64_t b,
                                                  std::uint64_t limit = kSizeLimit) {
  if (a > limit || b > limit - a) return std::nullopt;
  return static_cast<std::uint32_t>(a + b);
}

// The bytes of `count` elements of `element_size` bytes each: CheckedProduct under the 32-bit
// limit of the platform's sizes.
constexpr std::optional<std::uint32_t> CheckedByteSize(std::uint64_t count, std::uint64_t element_size) {
  return CheckedProduct(count, element_size);
}

}  // namespace tdl
