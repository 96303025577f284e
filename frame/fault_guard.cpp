// What both forms of the fault guard share (frame/fault_guard_common.h) and the foreign scopes.
#include "frame/fault_guard.h"

#include <windows.h>

#include <cstdint>

#include "frame/fault_guard_common.h"

namespace tdl {
namespace fault_guard {
namespace {

// The per-thread count of open foreign scopes, in a TLS slot of its own (read from the exception
// handler, so no lazy allocation).
DWORD DepthSlot() {
  static const DWORD slot = TlsAlloc();
  return slot;
}

}  // namespace

// For the first 64 slots straight from the thread's environment block (its TlsSlots array, at
// fs:[0xE10] on 32-bit Windows and gs:[0x1480] on x64, what TlsGetValue reads, without the call
// and its last-error reset), else through TlsGetValue.
unsigned Depth() noexcept {
  const DWORD slot = DepthSlot();
  if (slot < 64) {
    uintptr_t value;
#if defined(_WIN64)
    __asm__("movq %%gs:0x1480(,%1,8), %0" : "=r"(value) : "r"(static_cast<uintptr_t>(slot)));
#else
    __asm__("movl %%fs:0xE10(,%1,4), %0" : "=r"(value) : "r"(slot));
#endif
    return static_cast<unsigned>(value);
  }
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(TlsGetValue(slot)));
}

void SetDepth(unsigned depth) noexcept {
  TlsSetValue(DepthSlot(), reinterpret_cast<void*>(static_cast<uintptr_t>(depth)));
}

// The library is built for processors with SSE2 (as every Windows and Office it supports requires),
// so MXCSR is always there.
FloatingPointControl SaveFloatingPointControl() noexcept {
  FloatingPointControl saved{};
  __asm__ volatile("fnstcw %0" : "=m"(saved.fpu_control));
  __asm__ volatile("stmxcsr %0" : "=m"(saved.sse_control));
  return saved;
}

void RestoreFloatingPointControl(const FloatingPointControl& saved) noexcept {
  __asm__ volatile("fninit\n\tfldcw %0" : : "m"(saved.fpu_control));
  __asm__ volatile("ldmxcsr %0" : : "m"(saved.sse_control));
}

void RearmStackGuardPage() noexcept {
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

void RestoreAfterFault(const FloatingPointControl& saved, unsigned foreign_depth, unsigned long code) noexcept {
  RestoreFloatingPointControl(saved);
  SetDepth(foreign_depth);
  if (code == STATUS_STACK_OVERFLOW) RearmStackGuardPage();
}

}  // namespace fault_guard

ForeignCodeScope::ForeignCodeScope() noexcept { fault_guard::SetDepth(fault_guard::Depth() + 1); }

ForeignCodeScope::~ForeignCodeScope() {
  const unsigned depth = fault_guard::Depth();
  if (depth > 0) fault_guard::SetDepth(depth - 1);
}

unsigned ForeignCodeDepth() noexcept { return fault_guard::Depth(); }

}  // namespace tdl
