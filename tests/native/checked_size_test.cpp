// Sizes from caller numbers: a product or sum that does not fit the platform's 32-bit sizes is
// absent rather than wrapped.
#include "frame/core/checked_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace tdl {
namespace {

struct ProductCase {
  std::uint64_t count;
  std::uint64_t unit;
  std::optional<std::uint32_t> bytes;
};

TEST(CheckedSize, ProductsThatDoNotFitAreAbsent) {
  const ProductCase cases[] = {
      {0, 16, 0u},
      {3, 16, 48u},
      {0x0FFFFFFF, 16, 0xFFFFFFF0u},
      {0x10000000, 16, std::nullopt},  // exactly 2^32
      {0x10000001, 16, std::nullopt},  // wraps to 16 in 32 bits
      {0xFFFFFFFF, 1, 0xFFFFFFFFu},
      {0xFFFFFFFF, 2, std::nullopt},
      {0x100000000ull, 0, 0u},
      {0xFFFFFFFFFFFFFFFFull, 16, std::nullopt},  // would wrap in 64 bits too
  };
  for (const ProductCase& c : cases) {
    EXPECT_EQ(CheckedByteSize(c.count, c.unit), c.bytes) << c.count << " x " << c.unit;
  }
  EXPECT_EQ(CheckedProduct(100, 100, 9999), std::nullopt);
  EXPECT_EQ(CheckedProduct(99, 101, 9999), 9999u);
}

TEST(CheckedSize, SumsThatDoNotFitAreAbsent) {
  EXPECT_EQ(CheckedSum(1, 2), 3u);
  EXPECT_EQ(CheckedSum(0xFFFFFFFE, 1), 0xFFFFFFFFu);
  EXPECT_EQ(CheckedSum(0xFFFFFFFF, 1), std::nullopt);
  EXPECT_EQ(CheckedSum(0x100000000ull, 0), std::nullopt);
  EXPECT_EQ(CheckedSum(5, 0xFFFFFFFFFFFFFFFFull), std::nullopt);
}

}  // namespace
}  // namespace tdl
