// Runs a piece of code inside a structured-exception frame of its own, so that a processor fault
// (an invalid memory access, a division by zero, ...) raised inside it comes back here as a
// failure instead of taking Office down. mingw's 32-bit GCC has no __try/__except; this is the
// same mechanism built by hand: a registration record on fs:[0], a handler that unwinds the
// nested frames and jumps back to the guard.
#pragma once

namespace tdl {

// Returns true when `body(context)` ran to its end, false when a fault was raised inside it.
// Destructors of objects between the guard and the fault do not run after a fault.
bool RunWithFaultGuard(void (*body)(void* context), void* context) noexcept;

// Convenience form for a callable.
template <typename Fn>
bool RunWithFaultGuard(Fn& fn) noexcept {
  return RunWithFaultGuard([](void* c) { (*static_cast<Fn*>(c))(); }, &fn);
}

}  // namespace tdl
