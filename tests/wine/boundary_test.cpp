// The export boundary: faults and failures inside an export end in its neutral result, the caller's
// arguments are untouched and the stack is balanced (the VBA host checks both on every call).
#include <gtest/gtest.h>

#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;

VARIANT Raw(VARTYPE type, void* pointer) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = type;
  V_BYREF(&v) = pointer;
  return v;
}

// Text whose string pointer points at unmapped memory: copying it faults inside the export.
TEST(Boundary, ProcessorFaultGivesTheNeutralResult) {
  void* const unmapped = reinterpret_cast<void*>(0x10);
  const VARIANT badArgs[] = {Raw(VT_BSTR, unmapped), Raw(VT_BYREF | VT_VARIANT, unmapped),
                             Raw(VT_DISPATCH, unmapped), Raw(VT_ARRAY | VT_VARIANT, unmapped)};
  for (const VARIANT& bad : badArgs) {
    for (int round = 0; round < 3; ++round) {  // the guard is reusable: repeated faults all come back
      ScopedVariant result;
      VbaCall("Tcvn3ToUnicode").UncheckedVariant(bad).IntoVariant(result.Get());
      EXPECT_EQ(V_VT(result.Get()), VT_BSTR) << "type " << V_VT(&bad);
      EXPECT_EQ(V_BSTR(result.Get()), nullptr);

      ScopedVariant amount;
      VbaCall("USD").Double(5).UncheckedVariant(bad).IntoVariant(amount.Get());
      EXPECT_EQ(TextOf(*amount), u"#VALUE") << "type " << V_VT(&bad);
    }
  }
  // The library still works after the faults.
  ScopedVariant good = Text(u"\u00a7");
  ScopedVariant result;
  VbaCall("UNC").Variant(*good).IntoVariant(result.Get());
  EXPECT_EQ(TextOf(*result), u"Đ");
}

// The thread's chain of exception frames (32-bit: x64 finds handlers through unwind tables).
#if !defined(_WIN64)
void* ExceptionChainHead() {
  void* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

// After a fault the thread's chain of exception frames is the caller's again, exactly as before.
TEST(Boundary, CallerExceptionChainIsRestoredAfterAFault) {
  const VARIANT bad = Raw(VT_BSTR, reinterpret_cast<void*>(0x10));
  void* const before = ExceptionChainHead();
  ScopedVariant result;
  VbaCall("UNC").UncheckedVariant(bad).IntoVariant(result.Get());
  EXPECT_EQ(ExceptionChainHead(), before);
}
#endif

// A by-value text argument is copied, not taken over: the caller's BSTR is intact and still valid.
TEST(Boundary, ByValueTextIsNotChangedOrFreed) {
  ScopedVariant arg = Text(u"Vi\u00d6t Nam");
  const BSTR before = V_BSTR(arg.Get());
  for (const char* name : {"Tcvn3ToUnicode", "UnicodeToTCVN3", "VniToUnicode", "UNC"}) {
    ScopedVariant result;
    VbaCall(name).Variant(*arg).IntoVariant(result.Get());
    ASSERT_EQ(V_VT(arg.Get()), VT_BSTR);
    EXPECT_EQ(V_BSTR(arg.Get()), before);
    EXPECT_EQ(SysStringLen(before), 8u);
    EXPECT_NE(V_BSTR(result.Get()), before) << name << " must return a new string";
  }
}

// An object argument keeps its reference count: the private copy's reference is released.
TEST(Boundary, ObjectArgumentsAreReleased) {
  TestObject object(u"x");
  {
    ScopedVariant arg(ObjectVariant(&object));
    for (int i = 0; i < 5; ++i) {
      ScopedVariant result;
      VbaCall("USD").Double(1).Variant(*arg).IntoVariant(result.Get());
      EXPECT_EQ(TextOf(*result), u"One x only.");
    }
    EXPECT_EQ(object.References(), 2u);
  }
  EXPECT_EQ(object.References(), 1u);
}

}  // namespace

namespace {

using namespace tdl;
using namespace tdl::host;

std::u16string AmountWithUnit(IDispatch* unit) {
  ScopedVariant arg(ObjectVariant(unit));
  ScopedVariant result;
  VbaCall("USD").Double(5).Variant(*arg).IntoVariant(result.Get());
  return TextOf(*result);
}

uint16_t FpuControlWord() {
  uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}
void SetFpuControlWord(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }
uint32_t SseControl() {
  uint32_t word;
  __asm__ volatile("stmxcsr %0" : "=m"(word));
  return word;
}
void SetSseControl(uint32_t word) { __asm__ volatile("ldmxcsr %0" : : "m"(word)); }

// a + b on the x87 unit, as the caller's own code would compute it.
double X87Sum(double a, double b) {
  double sum;
  __asm__ volatile("fldl %1\n\tfaddl %2\n\tfstpl %0" : "=m"(sum) : "m"(a), "m"(b));
  return sum;
}

// Leaves the x87 register stack full, another rounding and precision in force, and the SSE unit
// rounding toward zero, then faults.
void FaultWithTheFpuDirty() {
  const uint16_t truncating = 0x0C7F;
  const uint32_t sse_truncating = 0x7F80;
  __asm__ volatile("fldcw %0\n\tldmxcsr %1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfldpi\n\tfldpi\n\tfldpi\n\tfldpi"
                   :
                   : "m"(truncating), "m"(sse_truncating));
  FaultOnWrite();
}

TEST(Boundary, AfterAFaultWithTheFpuDirtyTheCallersArithmeticIsRight) {
  const uint16_t caller_word = 0x027F;  // double precision, round to nearest, all masked
  const uint32_t caller_sse = 0x1F80;
  const uint16_t saved_word = FpuControlWord();
  const uint32_t saved_sse = SseControl();
  SetFpuControlWord(caller_word);
  SetSseControl(caller_sse);
  MisbehavingObject object(FaultWithTheFpuDirty);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(AmountWithUnit(&object), u"#VALUE");
    EXPECT_EQ(FpuControlWord(), caller_word);
    EXPECT_EQ(SseControl(), caller_sse);
    EXPECT_EQ(X87Sum(0.1, 0.2), 0.30000000000000004) << "round " << round;
    EXPECT_EQ(X87Sum(1e300, 1.0), 1e300);
  }
  SetFpuControlWord(saved_word);
  SetSseControl(saved_sse);
}

// Recurses until the stack overflows.
volatile int g_never = -1;
int Recurse(int depth) {
  if (depth == g_never) return 0;
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + frame[0];
}
void OverflowTheStack() { Recurse(0); }

TEST(Boundary, EveryStackOverflowIsContainedNotOnlyTheFirst) {
#if defined(_WIN64)
  // Wine 8's x64 exception dispatch needs more stack than the one page an overflow leaves it: the
  // process ends before any handler runs.
  GTEST_SKIP() << "x64: a stack overflow ends the process on Wine before any handler runs";
#endif
  MisbehavingObject object(OverflowTheStack);
  for (int round = 0; round < 3; ++round) EXPECT_EQ(AmountWithUnit(&object), u"#VALUE") << "overflow " << round;
  TestObject fine(u"x");
  EXPECT_EQ(AmountWithUnit(&fine), u"Five x only.");
}

}  // namespace
