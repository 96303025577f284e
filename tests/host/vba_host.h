// The VBA-call host: calls the library's exports the way a VBA Declare statement does.
//
// Arguments are laid out as VBA lays them out, the hidden result address first for Variant results.
// - 32-bit (VBA6/VBA7 Declare): standard calling convention, right to left, so the first argument
//   at the lowest address; by-value Variants as their whole 16 bytes on the stack. After each call
//   the host checks that the export removed exactly its arguments from the stack.
// - x64 (VBA7 Declare PtrSafe): Microsoft x64 convention (tests/host/raw_call_x64.S), one 8-byte
//   slot per argument, the first four in RCX/RDX/R8/R9 (Doubles in XMM0-3); a by-value Variant as
//   the address of a copy the host owns, which the export must leave exactly as it was. After each
//   call the host checks that RSP and the non-volatile registers (RBX, RSI, RDI, R12-R15,
//   XMM6-XMM15) hold what they held before; RBP holds the host's frame across the call, so an
//   export that does not keep it does not come back.
// On both, the host checks that a Variant-result export gives the result address back (EAX/RAX)
// and that every by-value Variant argument's BSTR contents are unchanged. Failures are reported as
// GoogleTest failures through the reporter below.
//
// Argument kinds: `Long` is VBA's 4-byte Long, which on x64 fills its 8-byte slot sign-extended
// (the upper half a copy of the sign bit; the export may rely on the low 32 bits only, as the x64
// convention says). `LongPtr` and `Handle` are VBA7's LongPtr (4 bytes on 32-bit, 8 on x64): window
// handles, other handles, addresses (StrPtr, AddressOf). `Pointer` is a ByRef argument or a
// ByVal String (an address on both).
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

// The OCX of this build (TDL_OCX_NAME: Tandelo.ocx for 32-bit, Tandelo64.ocx for x64), loaded from
// the test's own directory once per process.
#ifndef TDL_OCX_NAME
#error "TDL_OCX_NAME (the OCX's file name) comes from the build"
#endif
inline constexpr const char* kOcxName = TDL_OCX_NAME;
inline constexpr const wchar_t* kOcxFileName = L"" TDL_OCX_NAME;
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
  VbaCall& Long(int32_t value);            // ByVal x As Long (also Booleans)
  VbaCall& LongPtr(intptr_t value);        // ByVal x As LongPtr (handles, addresses)
  template <typename T>
  VbaCall& Handle(T* handle) {             // ByVal hWnd As LongPtr, ...
    return LongPtr(reinterpret_cast<intptr_t>(handle));
  }
  VbaCall& Double(double value);           // ByVal x As Double
  VbaCall& Pointer(const void* value);     // ByRef x, ByVal x As String, ...

  // Variant-result shape. `result` is the caller's result Variant (VBA starts it Empty).
  void IntoVariant(VARIANT* result);
  // Scalar shape: the 32-bit return value (Long, Boolean, Byte: the low 32 bits of RAX on x64).
  uint32_t Scalar();
  // Scalar shape with a LongPtr result: a handle or an address (EAX, or all of RAX on x64).
  intptr_t ScalarLongPtr();
  template <typename H>
  H ScalarHandle() {
    return reinterpret_cast<H>(ScalarLongPtr());
  }
  // Procedure shape.
  void Procedure();

 private:
  struct Snapshot {
    size_t offset;        // where the argument is in image_
    VARIANT bytes;        // the caller's Variant as it was given
    std::u16string text;  // the BSTR's contents for text Variants
    bool checked;
  };
#if defined(_WIN64)
  struct Outcome {
    uint64_t rax;
    uint64_t rdx;
    double xmm0;
    int64_t rsp_delta;
    uint64_t clobbered;  // a bit per non-volatile register that was not kept
  };
  static_assert(sizeof(Outcome) == 40);
#else
  struct Outcome {
    uint32_t eax;
    uint32_t edx;
    uint32_t popped;
  };
#endif
  Outcome Run(const void* hidden_result);
  void Append(const void* data, size_t size);
  VbaCall& AddVariant(const VARIANT& value, bool checked);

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
