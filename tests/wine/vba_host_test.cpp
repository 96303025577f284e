// The VBA-call host itself: arguments arrive where a Declare puts them, and the checks it makes on
// every call report a callee that breaks the calling convention.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// Callees in C++, with the calling convention of the build (stdcall on 32-bit, x64 on x64).
int32_t __stdcall MixArguments(int32_t a, double b, int32_t c, double d, double e, int32_t f, double g) {
  // Each argument scales to its own decimal digit, so 1 to 7 give 1234567 and any argument landing
  // in another's place changes the digits.
  return static_cast<int32_t>(a * 1000000 + b * 100000 + c * 10000 + d * 1000 + e * 100 + f * 10 + g);
}

// The leading Long takes the first slot, so the value returned shows what reached the second.
intptr_t __stdcall GiveLongPtrBack(int32_t, intptr_t value) { return value; }

#if defined(_WIN64)
// On x64 a 16-byte Variant by value arrives as a pointer to a copy; the hidden result pointer
// comes first and must be returned.
VARIANT* __stdcall EchoVariant(VARIANT* result, const VARIANT* argument) {
  VariantCopy(result, const_cast<VARIANT*>(argument));
  return result;
}
#else
// On 32-bit the Variant's 16 bytes lie on the stack; the hidden result pointer is still the first
// argument and is returned.
VARIANT* __stdcall EchoVariant(VARIANT* result, VARIANT argument) {
  VariantCopy(result, &argument);
  return result;
}
#endif

// Casts any function pointer through void* to FARPROC, the type VbaCall takes.
FARPROC Address(auto function) { return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function)); }

// What the host reported during one call.
class HostFindings {
 public:
  // The findings list is one static vector shared by every instance, so only one HostFindings
  // should live at a time; construction empties it and routes host reports into it.
  HostFindings() {
    Findings().clear();
    SetFailureReporter([](const std::string& message) { Findings().push_back(message); });
  }
  // Puts back a reporter that turns each host report into a test failure, so reports made outside
  // a HostFindings scope still fail the test.
  ~HostFindings() { SetFailureReporter([](const std::string& message) { ADD_FAILURE() << message; }); }
  const std::vector<std::string>& Seen() const { return Findings(); }
  bool Mention(const std::string& part) const {
    for (const std::string& f : Findings()) {
      if (f.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  static std::vector<std::string>& Findings() {
    static std::vector<std::string> findings;
    return findings;
  }
};

TEST(VbaHost, ArgumentsArriveInTheirPlaces) {
  // Seven arguments: on x64 the first four in registers (Doubles in XMM), the rest on the stack.
  EXPECT_EQ(VbaCall(Address(MixArguments)).Long(1).Double(2).Long(3).Double(4).Double(5).Long(6).Double(7).Scalar(),
            1234567u);
}

TEST(VbaHost, LongPtrTakesAPointersWidth) {
  // The address of wide itself is the value, so it fills a pointer's width and LongPtr must pass
  // all of it.
  const intptr_t wide = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(&wide));
  EXPECT_EQ(VbaCall(Address(GiveLongPtrBack)).Long(-1).LongPtr(wide).ScalarLongPtr(), wide);
  // Handle(&wide) must pass the pointer itself, whose value equals wide.
  EXPECT_EQ(VbaCall(Address(GiveLongPtrBack)).Long(0).Handle(&wide).ScalarLongPtr(), wide);
}

TEST(VbaHost, VariantArgumentAndResult) {
  ScopedVariant text = Text(u"Hà Nội");
  ScopedVariant result;
  HostFindings findings;
  VbaCall(Address(EchoVariant)).Variant(*text).IntoVariant(result.Get());
  // The message is built only when the check fails, so front() is read only when the list is
  // non-empty.
  EXPECT_TRUE(findings.Seen().empty()) << findings.Seen().front();
  EXPECT_EQ(TextOf(*result), u"Hà Nội");
}

#if defined(_WIN64)
// Callees that break the x64 convention, each in one way.
extern "C" {
// Each stub follows x64 register passing for its arguments; the asm block below gives each its
// body.
int64_t tdl_test_return_rcx(int64_t);
void tdl_test_clobber_rbx();
void tdl_test_clobber_r14();
void tdl_test_clobber_xmm9();
void tdl_test_clobber_xmm15();
void tdl_test_pop_eight_bytes();
void* tdl_test_lose_result_address(void*);
void* tdl_test_change_variant_argument(void*, void*);
}
// return_rcx echoes its first argument; each clobber stub changes one nonvolatile register;
// pop_eight_bytes returns with ret $8, leaving RSP 8 bytes off; lose_result_address returns null;
// change_variant_argument writes a new value into the first 16 bits of the Variant copy given in
// RDX and returns RCX.
__asm__(
    ".text\n"
    "tdl_test_return_rcx: movq %rcx, %rax\n ret\n"
    "tdl_test_clobber_rbx: movq $1, %rbx\n ret\n"
    "tdl_test_clobber_r14: xorl %r14d, %r14d\n ret\n"
    "tdl_test_clobber_xmm9: pxor %xmm9, %xmm9\n ret\n"
    "tdl_test_clobber_xmm15: pcmpeqb %xmm15, %xmm15\n ret\n"
    "tdl_test_pop_eight_bytes: ret $8\n"
    "tdl_test_lose_result_address: xorl %eax, %eax\n ret\n"
    "tdl_test_change_variant_argument: movw $2, (%rdx)\n movq %rcx, %rax\n ret\n");

TEST(VbaHost, LongIsSignExtendedIntoItsSlot) {
  // A Long of -2 must arrive as a 64-bit -2, sign-extended rather than zero-extended; 0x7fffffff
  // checks that the top positive value stays positive.
  EXPECT_EQ(VbaCall(Address(tdl_test_return_rcx)).Long(-2).ScalarLongPtr(), -2);
  EXPECT_EQ(VbaCall(Address(tdl_test_return_rcx)).Long(0x7fffffff).ScalarLongPtr(), 0x7fffffff);
}

TEST(VbaHost, ReportsWhatTheCalleeBroke) {
  struct Case {
    void (*callee)();
    const char* finding;
  };
  const Case cases[] = {
      {tdl_test_clobber_rbx, "register RBX"},     {tdl_test_clobber_r14, "register R14"},
      {tdl_test_clobber_xmm9, "register XMM9"},   {tdl_test_clobber_xmm15, "register XMM15"},
      {tdl_test_pop_eight_bytes, "moved RSP by 8"},
  };
  for (const Case& c : cases) {
    // A fresh HostFindings for each case, so one stub's findings never count for the next.
    HostFindings findings;
    // Each stub is called as a Sub with one Long, and exactly one finding naming what it broke is
    // expected.
    VbaCall(Address(c.callee)).Long(1).Procedure();
    EXPECT_EQ(findings.Seen().size(), 1u) << c.finding;
    EXPECT_TRUE(findings.Mention(c.finding)) << c.finding;
  }
}

TEST(VbaHost, ReportsALostResultAddress) {
  ScopedVariant result;
  HostFindings findings;
  VbaCall(Address(tdl_test_lose_result_address)).IntoVariant(result.Get());
  EXPECT_TRUE(findings.Mention("RAX must hold the result address"));
}

TEST(VbaHost, ReportsAChangedVariantArgument) {
  ScopedVariant number = Int(5);
  ScopedVariant result;
  HostFindings findings;
  VbaCall(Address(tdl_test_change_variant_argument)).Variant(*number).IntoVariant(result.Get());
  EXPECT_TRUE(findings.Mention("changed the caller's copy")) << findings.Seen().size();
  // The host hands the callee a copy, so the caller's Variant keeps VT_I4 though the copy was
  // changed.
  EXPECT_EQ(V_VT(number.Get()), VT_I4) << "the caller's own Variant is never handed out";
}
#endif

}  // namespace
