#include "frame/fault_guard.h"

#include <windows.h>

#include <cstdint>

namespace tdl {
namespace {

// Layout of an EXCEPTION_REGISTRATION_RECORD followed by what the guard keeps.
struct GuardFrame {
  GuardFrame* previous;
  void* handler;
  void* jump[5];             // __builtin_setjmp buffer
  unsigned foreign_depth;    // foreign scopes open when the guard was installed
  volatile DWORD code;       // the exception taken
  uint16_t fpu_control;      // the caller's x87 control word
  uint32_t sse_control;      // the caller's MXCSR
};

GuardFrame* CurrentFrame() {
  GuardFrame* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetCurrentFrame(GuardFrame* head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

// The per-thread count of open foreign scopes, in a TLS slot of its own (read from the exception
// handler, so no lazy allocation).
DWORD DepthSlot() {
  static const DWORD slot = TlsAlloc();
  return slot;
}

// Read on every guard's entry: for the first 64 slots straight from the thread's environment block
// (its TlsSlots array at fs:[0xE10], what TlsGetValue reads, without the call and its last-error
// reset), else through TlsGetValue.
unsigned Depth() {
  const DWORD slot = DepthSlot();
  if (slot < 64) {
    uintptr_t value;
    __asm__("movl %%fs:0xE10(,%1,4), %0" : "=r"(value) : "r"(slot));
    return static_cast<unsigned>(value);
  }
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(TlsGetValue(slot)));
}
void SetDepth(unsigned depth) { TlsSetValue(DepthSlot(), reinterpret_cast<void*>(static_cast<uintptr_t>(depth))); }

constexpr DWORD kUnwinding = 0x2 | 0x4;  // EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND
constexpr DWORD kSeverityError = 0xC0000000u;

extern "C" EXCEPTION_DISPOSITION __cdecl GuardHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*) {
  auto* guard = static_cast<GuardFrame*>(frame);
  if ((record->ExceptionFlags & kUnwinding) != 0) {
    // Someone else's handler unwinds past this guard: whatever scopes were opened inside it are gone.
    SetDepth(guard->foreign_depth);
    return ExceptionContinueSearch;
  }
  // Informational and warning exceptions (debug output, breakpoints) belong to others.
  if ((record->ExceptionCode & kSeverityError) != kSeverityError) return ExceptionContinueSearch;
  // Raised in foreign code entered after this guard (or in a callback of ours inside it, which
  // guards itself): not ours to take, and no jump across the foreign frames.
  if (Depth() != guard->foreign_depth) return ExceptionContinueSearch;
  guard->code = record->ExceptionCode;
  // Unwind the frames that the dispatcher and the faulting code pushed; our frame becomes the head.
  RtlUnwind(guard, nullptr, record, nullptr);
  __builtin_longjmp(guard->jump, 1);
}

// The library is built for processors with SSE2 (as every Windows and Office it supports requires),
// so MXCSR is always there.
void SaveFloatingPointControl(GuardFrame& guard) {
  __asm__ volatile("fnstcw %0" : "=m"(guard.fpu_control));
  __asm__ volatile("stmxcsr %0" : "=m"(guard.sse_control));
}

// The faulting code may have left values on the x87 register stack (the caller's next
// calculation would overflow it and give NaN), pending exceptions, or its own control words.
void RestoreFloatingPointControl(const GuardFrame& guard) {
  __asm__ volatile("fninit\n\tfldcw %0" : : "m"(guard.fpu_control));
  __asm__ volatile("ldmxcsr %0" : : "m"(guard.sse_control));
}

// After a contained stack overflow the page that was the guard page is an ordinary committed
// page: a second overflow would run into the reserved end of the stack, where the system has no
// room left to report it, and the process ends. Re-arms the lowest committed page of the stack
// as the guard page, as the C runtime's _resetstkoflw does; nothing when the stack pointer is
// still on that page.
void RearmStackGuardPage() {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const uintptr_t page = system.dwPageSize;
  const volatile char here = 0;
  const uintptr_t sp_page = reinterpret_cast<uintptr_t>(&here) & ~(page - 1);
  MEMORY_BASIC_INFORMATION info{};
  if (VirtualQuery(reinterpret_cast<const void*>(sp_page), &info, sizeof info) == 0) return;
  auto* const base = static_cast<char*>(info.AllocationBase);
  for (char* at = base; reinterpret_cast<uintptr_t>(at) < sp_page;) {
    if (VirtualQuery(at, &info, sizeof info) == 0 || info.RegionSize == 0) return;
    // The stack's lowest pages may be committed without access (a last fence below the guard).
    if (info.State == MEM_COMMIT && (info.Protect & (PAGE_READWRITE | PAGE_GUARD)) != 0) {
      if ((info.Protect & PAGE_GUARD) != 0) return;  // still armed
      const uintptr_t lowest = reinterpret_cast<uintptr_t>(info.BaseAddress);
      if (lowest + page >= sp_page) return;  // no room between it and the stack in use
      DWORD previous = 0;
      VirtualProtect(reinterpret_cast<void*>(lowest), page, PAGE_READWRITE | PAGE_GUARD, &previous);
      return;
    }
    at = static_cast<char*>(info.BaseAddress) + info.RegionSize;
  }
}

}  // namespace

ForeignCodeScope::ForeignCodeScope() noexcept { SetDepth(Depth() + 1); }

ForeignCodeScope::~ForeignCodeScope() {
  const unsigned depth = Depth();
  if (depth > 0) SetDepth(depth - 1);
}

unsigned ForeignCodeDepth() noexcept { return Depth(); }

bool RunWithFaultGuard(void (*body)(void* context), void* context) noexcept {
  GuardFrame guard;
  guard.handler = reinterpret_cast<void*>(&GuardHandler);
  guard.previous = CurrentFrame();
  guard.foreign_depth = Depth();
  guard.code = 0;
  SaveFloatingPointControl(guard);
  if (__builtin_setjmp(guard.jump) == 0) {
    SetCurrentFrame(&guard);
    body(context);
    SetCurrentFrame(guard.previous);
    return true;
  }
  SetCurrentFrame(guard.previous);
  RestoreFloatingPointControl(guard);
  SetDepth(guard.foreign_depth);
  if (guard.code == STATUS_STACK_OVERFLOW) RearmStackGuardPage();
  return false;
}

}  // namespace tdl
