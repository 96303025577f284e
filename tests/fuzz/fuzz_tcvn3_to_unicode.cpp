// Fuzzes Tcvn3ToUnicodeText: arbitrary UTF-16 from TCVN3 to Unicode.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/vietnamese_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tdl::reference::Coding;
  return tdl::fuzz::CheckDirection(Coding::kTcvn3, Coding::kUnicode, data, size);
}
