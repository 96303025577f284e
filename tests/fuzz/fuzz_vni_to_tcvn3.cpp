// Fuzzes VniToTcvn3Text: arbitrary UTF-16 from VNI to TCVN3.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/vietnamese_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tdl::reference::Coding;
  return tdl::fuzz::CheckDirection(Coding::kVni, Coding::kTcvn3, data, size);
}
