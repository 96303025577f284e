// The VBA-call host: calls the library's exports the way a VBA Declare statement does.
//
// Arguments are laid out as VBA lays them out (standard calling convention, right to left, so the
// first argument at the lowest address; by-value Variants as their whole 16 bytes; the hidden
// result address first for Variant results). After each call the host checks, as GoogleTest
// failures, that the export removed exactly its arguments from the stack, that a Variant-result
// export left the result address in EAX, and that every by-value Variant argument, BSTR included,
// is unchanged. Failures go to the reporter below.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/com_handles.h"

namespace tdl::host {

// Where the host's checks report a failure (standard error unless a test framework takes over).
using FailureReporter = void (*)(const std::string& message);
void SetFailureReporter(FailureReporter reporter);

// Tandelo.ocx, loaded from the test's own directory once per process.
HMODULE Ocx();
// An export by name or by ordinal; fails the test when it is missing.
FARPROC Export(const char* name);
FARPROC Export(WORD ordinal);
// An export as a function pointer of the given type.
template <typename Function>
Function ExportAs(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(Export(name)));
}

class VbaCall {
 public:
  explicit VbaCall(FARPROC function) : function_(function) {}
  explicit VbaCall(const char* name) : VbaCall(Export(name)) {}

  VbaCall& Variant(const VARIANT& value);  // ByVal x As Variant
  // A Variant whose contents the host must not read (a deliberately bad pointer).
  VbaCall& UncheckedVariant(const VARIANT& value);
  VbaCall& Long(int32_t value);            // ByVal x As Long (also handles, Booleans)
  VbaCall& Double(double value);           // ByVal x As Double
  VbaCall& Pointer(const void* value);     // ByRef x, ByVal x As String, ...

  // Variant-result shape. `result` is the caller's result Variant (VBA starts it Empty).
  void IntoVariant(VARIANT* result);
  // Scalar shape: the 32-bit return value.
  uint32_t Scalar();
  // Procedure shape.
  void Procedure();

 private:
  struct Snapshot {
    size_t offset;
    VARIANT bytes;
    std::u16string text;  // the BSTR's contents for text Variants
  };
  struct Outcome {
    uint32_t eax;
    uint32_t edx;
    uint32_t popped;
  };
  Outcome Run(const void* hidden_result);
  void Append(const void* data, size_t size);

  FARPROC function_;
  std::vector<uint8_t> image_;
  std::vector<Snapshot> variants_;
};

// Test values. Each owns its contents.
ScopedVariant Text(std::u16string_view text);
ScopedVariant Number(double value);
ScopedVariant Int(int32_t value);
ScopedVariant Null();
ScopedVariant Empty();
ScopedVariant Bool(bool value);

// The text held by a result; fails the test when it is not a text.
std::u16string TextOf(const VARIANT& v);

// UTF-16 <-> UTF-8 for messages and printing.
std::string Utf8(std::u16string_view text);

}  // namespace tdl::host
