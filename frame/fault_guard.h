// Runs a piece of code inside a structured-exception frame of its own, so that a processor fault
// (an invalid memory access, a division by zero, a stack overflow, ...) raised inside it comes back
// here as a failure instead of taking Office down. The guard has one form per architecture:
// frame/fault_guard_x86.cpp (a registration record on the thread's exception chain, fs:[0]) and
// frame/fault_guard_x64.cpp (a trampoline with unwind information and a handler of its own).
//
// Whose fault a guard takes. A guard contains only faults of the library's own code: the code
// between the guard and the fault must all be the library's, or code it calls that returns to it
// without running anything of the host's (an IDispatch::Invoke on an object argument, a system
// call). Whenever the library hands control to code that is not its own and that may run the
// host's code (a modal loop such as MessageBoxW's, a window's previous procedure, the next hook,
// a workbook callback), it does so inside a ForeignCodeScope. A fault raised while such a scope
// is open is not taken by any guard installed outside it: the guard declines (the search goes on
// to the host's own handlers), so no jump ever leaves a modal loop or another foreign frame and
// the loop's cleanup (the owner enabled again, the box closed, the hook removed) still runs. The
// library's callbacks that foreign code calls inside the scope (window and hook procedures, timer
// procedures, the export bodies) install guards of their own, nearer than the foreign frames:
// those take the faults of that callback's own code.
//
// After a contained fault the guard leaves the thread as its caller had it: the chain of
// exception frames (32-bit Windows; on x64 the non-volatile registers, which the unwinding puts
// back), the x87 unit reset (fninit: an empty register stack) with the caller's control word, the
// caller's SSE control and status word, and, after a stack overflow, the stack's guard page armed
// again so that a second overflow is contained as well.
//
// A stack overflow on x64 is contained where the system leaves the exception dispatch enough of
// the stack to run (Windows); Wine 8's x64 dispatcher needs more than the one page an overflow
// leaves and ends the process before any handler runs.
#pragma once

namespace tdl {

// Returns true when `body(context)` ran to its end, false when a fault was raised inside it.
// Destructors of objects between the guard and the fault do not run after a fault: code that
// holds something that must be released on every path (a lock on a caller's array, ...) puts a
// guard of its own inside the owner's lifetime.
bool RunWithFaultGuard(void (*body)(void* context), void* context) noexcept;

// Convenience form for a callable.
template <typename Fn>
bool RunWithFaultGuard(Fn& fn) noexcept {
  return RunWithFaultGuard([](void* c) { (*static_cast<Fn*>(c))(); }, &fn);
}

// Open while the calling thread runs code that is not the library's (see above). Scopes nest; a
// guard takes a fault only when as many scopes are open as when it was installed.
class ForeignCodeScope {
 public:
  ForeignCodeScope() noexcept;
  ~ForeignCodeScope();
  ForeignCodeScope(const ForeignCodeScope&) = delete;
  ForeignCodeScope& operator=(const ForeignCodeScope&) = delete;
};

// Calls `fn` inside a ForeignCodeScope and returns what it returns.
template <typename Fn>
decltype(auto) CallForeign(Fn&& fn) {
  const ForeignCodeScope scope;
  return fn();
}

// How many foreign scopes are open on the calling thread.
unsigned ForeignCodeDepth() noexcept;

}  // namespace tdl
