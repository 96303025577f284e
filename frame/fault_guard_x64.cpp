// The fault guard of x64 Windows (frame/fault_guard.h). x64 has no chain of exception frames on
// the stack: the system finds a function's exception handler in the unwind information of its
// image (.pdata/.xdata), and takes the nested frames apart with that information, not with a jump.
// The guard is a small trampoline with unwind information of its own that names
// tdl_fault_guard_handler as its language-specific handler. The trampoline calls the body; when
// the handler takes a fault it asks RtlUnwindEx to unwind every frame between the fault and the
// trampoline (their non-volatile registers come back from the unwind information, nothing of
// theirs runs but their own unwind handlers) and to resume at the trampoline's landing, which
// returns false to RunWithFaultGuard.
#if defined(_WIN64)

#include <windows.h>

#include "frame/fault_guard.h"
#include "frame/fault_guard_common.h"

namespace {

// What the trampoline's caller keeps for the handler; its address is stored in the trampoline's
// frame, 32 bytes above the frame's base (above the home space of the body's arguments).
struct GuardState {
  unsigned foreign_depth;  // foreign scopes open when the guard was installed
  DWORD code;              // the exception taken
};

}  // namespace

// bool tdl_fault_guard_call(void (*body)(void*), void* context, GuardState* state):
// calls body(context) and returns true; after a fault that the handler took, RtlUnwindEx resumes
// at tdl_fault_guard_landing with the stack pointer at the frame's base, and false is returned.
__asm__(
    ".text\n"
    ".p2align 4\n"
    ".globl tdl_fault_guard_call\n"
    ".def tdl_fault_guard_call; .scl 2; .type 32; .endef\n"
    ".seh_proc tdl_fault_guard_call\n"
    "tdl_fault_guard_call:\n"
    "  subq $40, %rsp\n"
    "  .seh_stackalloc 40\n"
    "  .seh_handler tdl_fault_guard_handler, @except, @unwind\n"
    "  .seh_endprologue\n"
    "  movq %r8, 32(%rsp)\n"  // the GuardState, for the handler
    "  movq %rcx, %rax\n"
    "  movq %rdx, %rcx\n"
    "  call *%rax\n"
    "  nop\n"  // the return address stays inside this function's unwind range
    "  movl $1, %eax\n"
    "  addq $40, %rsp\n"
    "  ret\n"
    ".globl tdl_fault_guard_landing\n"
    "tdl_fault_guard_landing:\n"
    "  xorl %eax, %eax\n"
    "  addq $40, %rsp\n"
    "  ret\n"
    ".seh_endproc\n");

extern "C" bool tdl_fault_guard_call(void (*body)(void*), void* context, GuardState* state);
extern "C" char tdl_fault_guard_landing[];

// The language-specific handler of the trampoline's frame. `frame` is the frame's base (the stack
// pointer after the trampoline's prologue).
extern "C" __attribute__((used)) EXCEPTION_DISPOSITION tdl_fault_guard_handler(EXCEPTION_RECORD* record, void* frame,
                                                                               CONTEXT*,
                                                                               DISPATCHER_CONTEXT* dispatcher) {
  auto* const state = *reinterpret_cast<GuardState**>(static_cast<char*>(frame) + 32);
  if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) {
    // An unwind past this guard (someone else's handler) or to it (its own): whatever scopes
    // were opened inside it are gone.
    tdl::fault_guard::SetDepth(state->foreign_depth);
    return ExceptionContinueSearch;
  }
  if (!tdl::fault_guard::IsErrorSeverity(record->ExceptionCode)) return ExceptionContinueSearch;
  // Raised in foreign code entered after this guard (or in a callback of ours inside it, which
  // guards itself): not ours to take, and no unwinding across the foreign frames.
  if (tdl::fault_guard::Depth() != state->foreign_depth) return ExceptionContinueSearch;
  state->code = record->ExceptionCode;
  RtlUnwindEx(frame, tdl_fault_guard_landing, record, nullptr, dispatcher->ContextRecord, dispatcher->HistoryTable);
  return ExceptionContinueSearch;  // not reached: RtlUnwindEx resumes at the landing
}

namespace tdl {

bool RunWithFaultGuard(void (*body)(void* context), void* context) noexcept {
  GuardState state{fault_guard::Depth(), 0};
  const fault_guard::FloatingPointControl floating_point = fault_guard::SaveFloatingPointControl();
  if (tdl_fault_guard_call(body, context, &state)) return true;
  fault_guard::RestoreAfterFault(floating_point, state.foreign_depth, state.code);
  return false;
}

}  // namespace tdl

#endif  // _WIN64
