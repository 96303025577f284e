// 32-bit values taken apart and joined: GetHiWord, GetLoWord, IntegersToLong and GetFuncPtr.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/host/vba_host.h"

namespace {

using namespace tdl::host;

// The value travels as a signed Long with its bits unchanged and the result is read back unsigned.
uint32_t Call(const char* name, uint32_t value) { return VbaCall(name).Long(static_cast<int32_t>(value)).Scalar(); }

TEST(WordExports, HalvesOfA32BitValue) {
  struct Case {
    uint32_t value, low_half, high_half;
  };
  // Values with the top bit of a half set show that neither result is sign-extended.
  const Case cases[] = {{0x12345678, 0x5678, 0x1234}, {0xFFFF8000, 0x8000, 0xFFFF},
                        {0x8000FFFF, 0xFFFF, 0x8000}, {0, 0, 0},
                        {0xFFFFFFFF, 0xFFFF, 0xFFFF}, {0x00010000, 0, 1}};
  for (const Case& c : cases) {
    // GetHiWord gives the low half, zero-extended, as workbooks expect of it; GetLoWord the other.
    EXPECT_EQ(Call("GetHiWord", c.value), c.low_half) << std::hex << c.value;
    EXPECT_EQ(Call("GetLoWord", c.value), c.high_half) << std::hex << c.value;
  }
}

TEST(WordExports, IntegersToLongJoinsHighAndLow) {
  struct Case {
    uint32_t low, high, joined;
  };
  // Each argument keeps only its low 16 bits: low 0x12345678 adds 0x5678, high 0x12345 puts 0x2345
  // on top, giving 0x23450000.
  const Case cases[] = {{0x5678, 0x1234, 0x12345678}, {0xFFFF, 0x8000, 0x8000FFFF}, {0x12345678, 0x1, 0x00015678},
                        {0xFFFFFFFF, 0, 0x0000FFFF},  {0, 0x12345, 0x23450000},     {0, 0xFFFFFFFF, 0xFFFF0000}};
  for (const Case& c : cases) {
    EXPECT_EQ(VbaCall("IntegersToLong").Long(static_cast<int32_t>(c.low)).Long(static_cast<int32_t>(c.high)).Scalar(),
              c.joined)
        << std::hex << c.low << " " << c.high;
  }
}

TEST(WordExports, GetFuncPtrGivesItsArgumentBack) {
  // The function's address, cut to 32 bits, is one more value that must come back unchanged.
  const auto address = reinterpret_cast<uintptr_t>(&Call);
  for (uint32_t value : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, static_cast<uint32_t>(address)}) {
    EXPECT_EQ(Call("GetFuncPtr", value), value);
  }
}

}  // namespace
