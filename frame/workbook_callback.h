// Calls into workbook code through an address that VBA's AddressOf gave.
//
// 32-bit Windows: a procedure with the standard calling convention, which removes its own
// arguments. A procedure declared with other arguments than the library passes removes the wrong
// number of bytes and would leave the stack pointer off; the call is made through a thunk that puts
// the stack pointer back and reports the difference, so the library can refuse to go on calling it
// instead of running on a corrupt stack.
//
// x64: the Microsoft x64 convention (the first four argument words in RCX, RDX, R8, R9, the rest on
// the stack above 32 bytes of home space, the result in RAX). The caller removes the arguments, so
// a procedure declared with other arguments cannot leave the stack pointer off: the stack check has
// no x64 form and a call always reports that it went right. What stays is the argument words: each
// is pointer-sized, a window handle or address passes whole, and a Variant passed by value is the
// address of a copy (ByValueVariant below) instead of its 16 bytes.
//
// The call runs in a ForeignCodeScope (frame/fault_guard.h): a fault inside the workbook's code is
// not the library's to catch.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <initializer_list>
#include <vector>

namespace tdl {

// One argument word, and the result word of a function: 32 bits on 32-bit Windows, 64 on x64.
using CallbackWord = LONG_PTR;

// Calls `procedure` with `arguments`, the first one first as VBA declares them; false when it did
// not remove exactly those bytes from the stack (the stack is put right either way; never on x64).
bool CallWorkbookProcedure(const void* procedure, std::initializer_list<CallbackWord> arguments);
bool CallWorkbookProcedure(const void* procedure, const std::vector<CallbackWord>& arguments);
// The same for a function: its result word (EAX, RAX) goes to `result`.
bool CallWorkbookFunction(const void* procedure, std::initializer_list<CallbackWord> arguments, CallbackWord* result);
bool CallWorkbookFunction(const void* procedure, const std::vector<CallbackWord>& arguments, CallbackWord* result);

// A Variant argument passed by value (ByVal ... As Variant): a shallow copy of the caller's Variant
// (no reference taken, the callee may change the copy, never the caller's), and the argument words
// it takes: its 16 bytes as four words on 32-bit Windows, the copy's address on x64. The words stay
// valid while this object lives.
class ByValueVariant {
 public:
  explicit ByValueVariant(const VARIANT& value);
  ByValueVariant(const ByValueVariant&) = delete;
  ByValueVariant& operator=(const ByValueVariant&) = delete;
  // Appends the argument words to `arguments`.
  void AppendTo(std::vector<CallbackWord>& arguments) const;

 private:
  VARIANT copy_;
};

}  // namespace tdl
