/*
 * VbaCall builds the arguments of one export call as bytes. On 32-bit these are the stdcall stack
 * image; on x64 they are 8-byte slots. Run hands the bytes to an assembly routine that makes the
 * call and reports what the export did to the stack and the registers. Each rule the export breaks
 * goes through Check to the installed reporter, which prints to stderr by default. Ocx loads the
 * library once, Export resolves names and ordinals in it, and the free functions build
 * ScopedVariants and convert text.
 */
#include "tests/host/vba_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/text.h"

#if defined(_WIN64)
// Run passes its Outcome as out, for the routine to fill.
extern "C" void tdl_raw_call_x64(FARPROC function, const uint64_t* slots, uint64_t count, void* out);
#else
extern "C" void tdl_raw_stdcall(FARPROC function, const void* image, unsigned bytes, void* out);
#endif

namespace tdl::host {

namespace {
void PrintFailure(const std::string& message) { std::fprintf(stderr, "VBA host: %s\n", message.c_str()); }
FailureReporter g_reporter = PrintFailure;

void Check(bool ok, const std::string& message) {
  if (!ok) g_reporter(message);
}
}  // namespace

// Applies to every later Check.
void SetFailureReporter(FailureReporter reporter) { g_reporter = reporter; }

HMODULE Ocx() {
  // The static loads the library only once, but Check runs on every call, so a failed load is
  // reported each time.
  static HMODULE module = LoadLibraryW(kOcxFileName);
  Check(module != nullptr, std::string(kOcxName) + " did not load, error " + std::to_string(GetLastError()));
  return module;
}

FARPROC Export(const char* name) {
  FARPROC p = GetProcAddress(Ocx(), name);
  Check(p != nullptr, std::string("no export named ") + name);
  return p;
}

FARPROC Export(WORD ordinal) {
  FARPROC p = GetProcAddress(Ocx(), MAKEINTRESOURCEA(ordinal));
  Check(p != nullptr, "no export at ordinal " + std::to_string(ordinal));
  return p;
}

// Arguments land in the image in the order of the builder calls.
void VbaCall::Append(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  image_.insert(image_.end(), bytes, bytes + size);
}

// On 32-bit a by-value Variant is its 16 bytes in the image; on x64 its slot is filled with the
// address of the host's copy when the call is made (Run).
VbaCall& VbaCall::AddVariant(const VARIANT& value, bool checked) {
  // The text of a checked BSTR is copied separately, so a change made inside the shared string can
  // still be detected after the call.
  Snapshot s{image_.size(), value, {}, checked};
  if (checked && V_VT(&value) == VT_BSTR) s.text = std::u16string(BstrView(V_BSTR(&value)));
  variants_.push_back(s);
#if defined(_WIN64)
  const uint64_t placeholder = 0;
  Append(&placeholder, sizeof placeholder);
#else
  Append(&value, sizeof(VARIANT));
#endif
  return *this;
}

VbaCall& VbaCall::Variant(const VARIANT& value) { return AddVariant(value, true); }

VbaCall& VbaCall::UncheckedVariant(const VARIANT& value) { return AddVariant(value, false); }

VbaCall& VbaCall::Long(int32_t value) {
#if defined(_WIN64)
  // For example, -1 becomes 0xFFFFFFFFFFFFFFFF.
  const int64_t slot = value;  // sign-extended into the 8-byte slot
  Append(&slot, sizeof slot);
#else
  Append(&value, sizeof value);
#endif
  return *this;
}

VbaCall& VbaCall::LongPtr(intptr_t value) {
  Append(&value, sizeof value);
  return *this;
}

VbaCall& VbaCall::Double(double value) {
  Append(&value, sizeof value);
  return *this;
}

VbaCall& VbaCall::Pointer(const void* value) {
  Append(&value, sizeof value);
  return *this;
}

#if defined(_WIN64)
namespace {
const char* const kNonVolatileNames[] = {"RBX",  "RSI",   "RDI",   "R12",   "R13",   "R14",   "R15",   "XMM6",  "XMM7",
                                         "XMM8", "XMM9", "XMM10", "XMM11", "XMM12", "XMM13", "XMM14", "XMM15"};
}  // namespace

// Runs the built call on x64 and checks that the export left RSP, the non-volatile registers and
// every checked by-value Variant as they were.
VbaCall::Outcome VbaCall::Run(const void* hidden_result) {
  Outcome out{};
  if (function_ == nullptr) {
    Check(false, "call of a missing export");
    return out;
  }
  // The callee gets the address of a copy of each by-value Variant, as VBA gives it the address of
  // its own; the copies must be exactly as they were after the call.
  std::vector<VARIANT> copies;
  // Reserving first keeps each copy's address stable while later copies are pushed; without it, a
  // reallocation would leave the addresses already written into the image dangling.
  copies.reserve(variants_.size());
  // Works on a copy, so the builder's image keeps its placeholders and Run can be repeated.
  std::vector<uint8_t> image = image_;
  for (const Snapshot& s : variants_) {
    copies.push_back(s.bytes);
    const VARIANT* address = &copies.back();
    std::memcpy(image.data() + s.offset, &address, sizeof address);
  }
  // One slot per argument, the hidden result address first; at least four, the registers of
  // absent arguments loaded with 0.
  const size_t first = hidden_result != nullptr ? 1 : 0;
  // For example, a hidden result plus two arguments gives count 3. The vector still has four
  // slots, the last one 0, while the routine is told 3.
  const size_t count = first + image.size() / sizeof(uint64_t);
  std::vector<uint64_t> slots(std::max<size_t>(count, 4), 0);
  if (hidden_result != nullptr) slots[0] = reinterpret_cast<uintptr_t>(hidden_result);
  if (!image.empty()) std::memcpy(&slots[first], image.data(), image.size());
  tdl_raw_call_x64(function_, slots.data(), count, &out);
  Check(out.rsp_delta == 0, "the export moved RSP by " + std::to_string(out.rsp_delta) + " bytes");
  // Bit i of clobbered stands for kNonVolatileNames[i].
  for (size_t bit = 0; bit < std::size(kNonVolatileNames); ++bit) {
    Check((out.clobbered & (uint64_t{1} << bit)) == 0,
          std::string("the export did not keep the non-volatile register ") + kNonVolatileNames[bit]);
  }
  for (size_t i = 0; i < variants_.size(); ++i) {
    const Snapshot& s = variants_[i];
    if (!s.checked) continue;
    Check(std::memcmp(&copies[i], &s.bytes, sizeof(VARIANT)) == 0,
          "the export changed the caller's copy of by-value Variant argument " + std::to_string(i + 1));
    if (V_VT(&s.bytes) == VT_BSTR) {
      Check(BstrView(V_BSTR(&s.bytes)) == s.text, "a by-value text argument was changed");
    }
  }
  return out;
}

// The hidden result address goes in as the first argument, and the export must return that same
// address.
void VbaCall::IntoVariant(VARIANT* result) {
  const Outcome out = Run(result);
  Check(out.rax == reinterpret_cast<uintptr_t>(result), "RAX must hold the result address");
}

// Only the low 32 bits of RAX are kept.
uint32_t VbaCall::Scalar() { return static_cast<uint32_t>(Run(nullptr).rax); }

intptr_t VbaCall::ScalarLongPtr() { return static_cast<intptr_t>(Run(nullptr).rax); }
#else
// The hidden result pointer is put before the arguments, so it is pushed as the first one. A
// stdcall export removes its own arguments, so popped must equal the image size. For example, a
// hidden result, a 16-byte Variant and a Long make 24 bytes.
VbaCall::Outcome VbaCall::Run(const void* hidden_result) {
  std::vector<uint8_t> image;
  if (hidden_result != nullptr) {
    image.resize(sizeof hidden_result);
    std::memcpy(image.data(), &hidden_result, sizeof hidden_result);
  }
  image.insert(image.end(), image_.begin(), image_.end());
  Outcome out{};
  if (function_ == nullptr) {
    Check(false, "call of a missing export");
    return out;
  }
  tdl_raw_stdcall(function_, image.data(), static_cast<unsigned>(image.size()), &out);
  Check(out.popped == image.size(), "the export removed " + std::to_string(out.popped) + " bytes of arguments, not " +
                                        std::to_string(image.size()));
  // On 32-bit the export gets the Variant bytes themselves, not an address, so only the BSTR text
  // can show a change.
  for (const Snapshot& s : variants_) {
    // The caller's Variant (here: the host's copy it was made from) and its BSTR are untouched.
    if (!s.checked) continue;
    const VARIANT& before = s.bytes;
    if (V_VT(&before) == VT_BSTR) {
      Check(BstrView(V_BSTR(&before)) == s.text, "a by-value text argument was changed");
    }
  }
  return out;
}

void VbaCall::IntoVariant(VARIANT* result) {
  const Outcome out = Run(result);
  Check(out.eax == reinterpret_cast<uintptr_t>(result), "EAX must hold the result address");
}

uint32_t VbaCall::Scalar() { return Run(nullptr).eax; }

intptr_t VbaCall::ScalarLongPtr() { return static_cast<intptr_t>(Run(nullptr).eax); }
#endif

// Runs the call for its checks alone and ignores the result.
void VbaCall::Procedure() { Run(nullptr); }

namespace {
// Every helper starts from an initialized Variant of the given type, lets assign fill in the value
// and hands the result to a ScopedVariant.
ScopedVariant Make(VARTYPE type, auto assign) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = type;
  assign(v);
  return ScopedVariant(v);
}
}  // namespace

// The explicit length keeps any embedded null units and needs no terminator in the view.
ScopedVariant Text(std::u16string_view text) {
  return Make(VT_BSTR, [&](VARIANT& v) {
    V_BSTR(&v) = SysAllocStringLen(AsWide(text.data()), static_cast<UINT>(text.size()));
  });
}
ScopedVariant Number(double value) {
  return Make(VT_R8, [&](VARIANT& v) { V_R8(&v) = value; });
}
ScopedVariant Int(int32_t value) {
  return Make(VT_I4, [&](VARIANT& v) { V_I4(&v) = value; });
}
ScopedVariant Null() {
  return Make(VT_NULL, [](VARIANT&) {});
}
ScopedVariant Empty() {
  return Make(VT_EMPTY, [](VARIANT&) {});
}
ScopedVariant Bool(bool value) {
  return Make(VT_BOOL, [&](VARIANT& v) { V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE; });
}

// A Variant that is not text is reported, and the fixed placeholder lets the test go on.
std::u16string TextOf(const VARIANT& v) {
  Check(V_VT(&v) == VT_BSTR, "result is not a text but type " + std::to_string(V_VT(&v)));
  if (V_VT(&v) != VT_BSTR) return u"<not a text>";
  return std::u16string(BstrView(V_BSTR(&v)));
}

// Converts in two passes: the first call measures, the second writes. Empty text returns early
// because a length of 0 would make the measuring call fail. For example, u"é" becomes 2 bytes.
std::string Utf8(std::u16string_view text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, AsWide(text.data()), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, AsWide(text.data()), static_cast<int>(text.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

}  // namespace tdl::host
