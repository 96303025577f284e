// Test programs report the VBA host's checks as GoogleTest failures.
#include <gtest/gtest.h>

#include "tests/host/vba_host.h"

namespace {
const bool kInstalled = [] {
  tdl::host::SetFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });
  return true;
}();
}  // namespace
