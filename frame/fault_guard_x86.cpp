// The fault guard of 32-bit Windows (frame/fault_guard.h). mingw's 32-bit GCC has no
// __try/__except; this is the same mechanism built by hand: a registration record on the thread's
// chain of exception frames (fs:[0]), a handler that unwinds the nested frames and jumps back to
// the guard.
#if !defined(_WIN64)

#include <windows.h>

#include "frame/fault_guard.h"
#include "frame/fault_guard_common.h"

namespace tdl {
namespace {

using fault_guard::Depth;
using fault_guard::SetDepth;

// Layout of an EXCEPTION_REGISTRATION_RECORD followed by what the guard keeps.
struct GuardFrame {
  GuardFrame* previous;
  void* handler;
  void* jump[5];             // __builtin_setjmp buffer
  unsigned foreign_depth;    // foreign scopes open when the guard was installed
  volatile DWORD code;       // the exception taken
  fault_guard::FloatingPointControl floating_point;  // the caller's control words
};

GuardFrame* CurrentFrame() {
  GuardFrame* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetCurrentFrame(GuardFrame* head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

constexpr DWORD kUnwinding = 0x2 | 0x4;  // EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND

extern "C" EXCEPTION_DISPOSITION __cdecl GuardHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*) {
  auto* guard = static_cast<GuardFrame*>(frame);
  if ((record->ExceptionFlags & kUnwinding) != 0) {
    // Someone else's handler unwinds past this guard: whatever scopes were opened inside it are gone.
    SetDepth(guard->foreign_depth);
    return ExceptionContinueSearch;
  }
  if (!fault_guard::IsErrorSeverity(record->ExceptionCode)) return ExceptionContinueSearch;
  // Raised in foreign code entered after this guard (or in a callback of ours inside it, which
  // guards itself): not ours to take, and no jump across the foreign frames.
  if (Depth() != guard->foreign_depth) return ExceptionContinueSearch;
  guard->code = record->ExceptionCode;
  // Unwind the frames that the dispatcher and the faulting code pushed; our frame becomes the head.
  RtlUnwind(guard, nullptr, record, nullptr);
  __builtin_longjmp(guard->jump, 1);
}

}  // namespace

bool RunWithFaultGuard(void (*body)(void* context), void* context) noexcept {
  GuardFrame guard;
  guard.handler = reinterpret_cast<void*>(&GuardHandler);
  guard.previous = CurrentFrame();
  guard.foreign_depth = Depth();
  guard.code = 0;
  guard.floating_point = fault_guard::SaveFloatingPointControl();
  if (__builtin_setjmp(guard.jump) == 0) {
    SetCurrentFrame(&guard);
    body(context);
    SetCurrentFrame(guard.previous);
    return true;
  }
  SetCurrentFrame(guard.previous);
  fault_guard::RestoreAfterFault(guard.floating_point, guard.foreign_depth, guard.code);
  return false;
}

}  // namespace tdl

#endif  // !_WIN64
