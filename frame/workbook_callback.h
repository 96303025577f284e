// Calls into workbook code through an address that VBA's AddressOf gave: a procedure with the
// standard calling convention, which removes its own arguments. A procedure declared with other
// arguments than the library passes removes the wrong number of bytes and would leave the stack
// pointer off; the call is made through a thunk that puts the stack pointer back and reports the
// difference, so the library can refuse to go on calling it instead of running on a corrupt stack.
// The call runs in a ForeignCodeScope (frame/fault_guard.h): a fault inside the workbook's code is
// not the library's to catch.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace tdl {

// Calls `procedure` with the 32-bit `arguments`, the first one first as VBA declares them; false
// when it did not remove exactly those bytes from the stack (the stack is put right either way).
bool CallWorkbookProcedure(const void* procedure, std::initializer_list<LONG> arguments);
// The same for a function: its 32-bit result (EAX) goes to `result`.
bool CallWorkbookFunction(const void* procedure, std::initializer_list<LONG> arguments, LONG* result);

}  // namespace tdl
