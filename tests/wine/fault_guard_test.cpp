// The fault guard itself (frame/fault_guard.h), built into this program from the library's sources,
// on both word sizes: each kind of processor fault comes back as false, as often as it is raised;
// the caller's registers, floating-point control words and count of foreign scopes are as they
// were; nested guards take their own faults; a fault raised while a foreign scope is open goes
// past every guard to the handlers further out (here the process's unhandled-exception filter).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "frame/fault_guard.h"

namespace {

using tdl::ForeignCodeDepth;
using tdl::ForeignCodeScope;
using tdl::RunWithFaultGuard;

volatile int* volatile g_unmapped = reinterpret_cast<int*>(0x10);
volatile int g_zero = 0;

__attribute__((noinline)) void WriteUnmapped() { *g_unmapped = 1; }
__attribute__((noinline)) void ReadUnmapped() { static_cast<void>(*g_unmapped); }
__attribute__((noinline)) void DivideByZero() {
  volatile int quotient = 7 / g_zero;
  static_cast<void>(quotient);
}
__attribute__((noinline)) void IllegalInstruction() { __asm__ volatile("ud2"); }

// Gives the callee-saved registers values of its own (its prologue saves the caller's), then faults:
// only the unwinding (x64) or the guard's own frame (32-bit) gives the caller its registers back.
__attribute__((noinline)) void ClobberRegistersThenFault() {
#if defined(_WIN64)
  __asm__ volatile(
      "movq $-1, %%rbx\n\tmovq $-1, %%rsi\n\tmovq $-1, %%rdi\n\tmovq $-1, %%r12\n\t"
      "movq $-1, %%r13\n\tmovq $-1, %%r14\n\tmovq $-1, %%r15\n\tpcmpeqd %%xmm6, %%xmm6\n\t"
      "pcmpeqd %%xmm7, %%xmm7\n\tpcmpeqd %%xmm15, %%xmm15" ::
          : "rbx", "rsi", "rdi", "r12", "r13", "r14", "r15", "xmm6", "xmm7", "xmm15");
#else
  __asm__ volatile("movl $-1, %%ebx\n\tmovl $-1, %%esi\n\tmovl $-1, %%edi" ::: "ebx", "esi", "edi");
#endif
  WriteUnmapped();
}

template <typename Fn>
bool Guarded(Fn fn) {
  return RunWithFaultGuard(fn);
}

TEST(FaultGuard, EachKindOfFaultComesBackAsFalseEveryTime) {
  struct Case {
    const char* name;
    void (*fault)();
  };
  const Case cases[] = {{"write", WriteUnmapped},
                        {"read", ReadUnmapped},
                        {"divide by zero", DivideByZero},
                        {"illegal instruction", IllegalInstruction}};
  for (const Case& c : cases) {
    for (int round = 0; round < 3; ++round) {
      EXPECT_FALSE(Guarded([&] { c.fault(); })) << c.name << " round " << round;
      EXPECT_EQ(ForeignCodeDepth(), 0u) << c.name;
    }
  }
  bool ran = false;
  EXPECT_TRUE(Guarded([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

TEST(FaultGuard, TheCallersRegistersSurviveAFault) {
  volatile int seed = 3;
  // Values live across the guard: the compiler keeps them in callee-saved registers.
  const int a = seed * 5, b = seed * 7, c = seed * 11, d = seed * 13, e = seed * 17, f = seed * 19;
  const double x = seed * 1.5, y = seed * 2.5, z = seed * 3.5;
  for (int round = 0; round < 3; ++round) {
    EXPECT_FALSE(Guarded([] { ClobberRegistersThenFault(); }));
    EXPECT_EQ(a + b + c + d + e + f, 3 * (5 + 7 + 11 + 13 + 17 + 19));
    EXPECT_EQ(a * b - c * d + e * f, 9 * (5 * 7 - 11 * 13 + 17 * 19));
    EXPECT_EQ(x + y + z, 22.5);
    EXPECT_EQ(x * y * z, 4.5 * 7.5 * 10.5);
  }
}

TEST(FaultGuard, TheCallersFloatingPointControlIsPutBack) {
  uint32_t sse_before = 0;
  uint16_t fpu_before = 0;
  __asm__ volatile("stmxcsr %0" : "=m"(sse_before));
  __asm__ volatile("fnstcw %0" : "=m"(fpu_before));
  EXPECT_FALSE(Guarded([] {
    const uint32_t toward_zero = 0x7F80;  // all exceptions masked, rounding toward zero
    const uint16_t single = 0x007F;       // single precision, all exceptions masked
    __asm__ volatile("ldmxcsr %0" : : "m"(toward_zero));
    __asm__ volatile("fldcw %0\n\tfld1\n\tfld1\n\tfld1" : : "m"(single));
    WriteUnmapped();
  }));
  uint32_t sse_after = 0;
  uint16_t fpu_after = 0;
  __asm__ volatile("stmxcsr %0" : "=m"(sse_after));
  __asm__ volatile("fnstcw %0" : "=m"(fpu_after));
  EXPECT_EQ(sse_after & 0xFFC0u, sse_before & 0xFFC0u);  // the control bits; the flags may differ
  EXPECT_EQ(fpu_after, fpu_before);
  volatile double third = 1.0;
  third = third / 3.0;
  EXPECT_DOUBLE_EQ(third * 3.0, 1.0);
}

TEST(FaultGuard, NestedGuardsTakeTheirOwnFaults) {
  bool inner = true;
  bool after_inner = false;
  EXPECT_TRUE(Guarded([&] {
    inner = Guarded([] { WriteUnmapped(); });
    after_inner = true;
  }));
  EXPECT_FALSE(inner);
  EXPECT_TRUE(after_inner);
  // A guard installed inside a foreign scope (a callback of the library's inside foreign code)
  // takes the faults of its own body.
  bool callback = true;
  EXPECT_TRUE(Guarded([&] {
    const ForeignCodeScope scope;
    callback = Guarded([] { WriteUnmapped(); });
    EXPECT_EQ(ForeignCodeDepth(), 1u);
  }));
  EXPECT_FALSE(callback);
  EXPECT_EQ(ForeignCodeDepth(), 0u);
}

// The host's handler: the process's last filter makes the page readable and writable and lets the
// faulting instruction run again.
void* g_fenced_page = nullptr;
int g_host_handled = 0;
LONG WINAPI HostFilter(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
  if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || g_fenced_page == nullptr ||
      record->ExceptionInformation[1] != reinterpret_cast<ULONG_PTR>(g_fenced_page)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  DWORD previous = 0;
  VirtualProtect(g_fenced_page, 4096, PAGE_READWRITE, &previous);
  ++g_host_handled;
  return EXCEPTION_CONTINUE_EXECUTION;
}

TEST(FaultGuard, AFaultInForeignCodeGoesPastTheGuardsToTheHost) {
  g_fenced_page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(g_fenced_page, nullptr);
  const LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(HostFilter);
  bool foreign_code_finished = false;
  EXPECT_TRUE(Guarded([&] {
    EXPECT_TRUE(Guarded([&] {
      tdl::CallForeign([&] {
        *static_cast<volatile int*>(g_fenced_page) = 5;  // the foreign code's fault, the host's to handle
        foreign_code_finished = true;
      });
    }));
  }));
  SetUnhandledExceptionFilter(previous);
  EXPECT_EQ(g_host_handled, 1);
  EXPECT_TRUE(foreign_code_finished);
  EXPECT_EQ(*static_cast<volatile int*>(g_fenced_page), 5);
  EXPECT_EQ(ForeignCodeDepth(), 0u);
  VirtualFree(g_fenced_page, 0, MEM_RELEASE);
  g_fenced_page = nullptr;
}

static volatile int g_depth_limit = 1 << 30;
__attribute__((noinline)) int Recurse(int n) {
  volatile char frame[256];
  frame[0] = static_cast<char>(n);
  return n < g_depth_limit ? Recurse(n + 1) + frame[0] : 0;
}

TEST(FaultGuard, EveryStackOverflowIsContained) {
#if defined(_WIN64)
  // Wine 8's x64 exception dispatch needs more stack than the one page an overflow leaves it: the
  // process ends before any handler runs.
  GTEST_SKIP() << "x64: a stack overflow ends the process on Wine before any handler runs";
#endif
  for (int round = 0; round < 3; ++round) EXPECT_FALSE(Guarded([] { Recurse(0); })) << "overflow " << round;
}

}  // namespace
