#include "frame/fault_guard.h"

#include <windows.h>

#include <cstdint>

namespace tdl {
namespace {

// Layout of an EXCEPTION_REGISTRATION_RECORD followed by our jump buffer.
struct GuardFrame {
  GuardFrame* previous;
  void* handler;
  void* jump[5];  // __builtin_setjmp buffer
};

GuardFrame* CurrentFrame() {
  GuardFrame* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetCurrentFrame(GuardFrame* head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

constexpr DWORD kUnwinding = 0x2 | 0x4;  // EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND
constexpr DWORD kSeverityError = 0xC0000000u;

extern "C" EXCEPTION_DISPOSITION __cdecl GuardHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*) {
  if ((record->ExceptionFlags & kUnwinding) != 0) return ExceptionContinueSearch;
  // Informational and warning exceptions (debug output, breakpoints) belong to others.
  if ((record->ExceptionCode & kSeverityError) != kSeverityError) return ExceptionContinueSearch;
  auto* guard = static_cast<GuardFrame*>(frame);
  // Unwind the frames that the dispatcher and the faulting code pushed; our frame becomes the head.
  RtlUnwind(guard, nullptr, record, nullptr);
  __builtin_longjmp(guard->jump, 1);
}

}  // namespace

bool RunWithFaultGuard(void (*body)(void* context), void* context) noexcept {
  GuardFrame guard;
  guard.handler = reinterpret_cast<void*>(&GuardHandler);
  guard.previous = CurrentFrame();
  if (__builtin_setjmp(guard.jump) == 0) {
    SetCurrentFrame(&guard);
    body(context);
    SetCurrentFrame(guard.previous);
    return true;
  }
  SetCurrentFrame(guard.previous);
  return false;
}

}  // namespace tdl
