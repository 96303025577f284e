// The pieces that both forms of the fault guard share (frame/fault_guard_x86.cpp for 32-bit
// Windows, frame/fault_guard_x64.cpp for x64): the per-thread count of open foreign scopes, the
// floating-point state a guard saves and puts back, and the stack's guard page after an overflow.
// Only the guards use them.
#pragma once

#include <cstdint>

namespace tdl::fault_guard {

// The count of foreign scopes open on the calling thread. Depth() reads the thread's TLS slot
// without a call to TlsGetValue (it runs on every guard's entry and inside exception handlers).
unsigned Depth() noexcept;
void SetDepth(unsigned depth) noexcept;

// The caller's x87 control word and SSE control and status word (MXCSR).
struct FloatingPointControl {
  uint16_t fpu_control;
  uint32_t sse_control;
};
FloatingPointControl SaveFloatingPointControl() noexcept;
// The faulting code may have left values on the x87 register stack (the caller's next
// calculation would overflow it and give NaN), pending exceptions, or its own control words:
// resets the x87 unit (fninit, an empty register stack) and loads the caller's control words.
void RestoreFloatingPointControl(const FloatingPointControl& saved) noexcept;

// After a contained stack overflow the page that was the guard page is an ordinary committed
// page: a second overflow would run into the reserved end of the stack, where the system has no
// room left to report it, and the process ends. Re-arms the lowest committed page of the stack
// as the guard page, as the C runtime's _resetstkoflw does; nothing when the stack pointer is
// still on that page.
void RearmStackGuardPage() noexcept;

// What a guard does after it took a fault with the exception code `code`, before it returns
// false: the thread's floating-point state and count of foreign scopes as the guard's caller had
// them, the stack's guard page armed again after an overflow.
void RestoreAfterFault(const FloatingPointControl& saved, unsigned foreign_depth, unsigned long code) noexcept;

// Exception codes a guard leaves to others: informational and warning exceptions (debug output,
// breakpoints, the C++ runtime's own exceptions), which are not of error severity.
constexpr bool IsErrorSeverity(unsigned long code) { return (code & 0xC0000000u) == 0xC0000000u; }

}  // namespace tdl::fault_guard
