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
