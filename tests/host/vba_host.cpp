#include "tests/host/vba_host.h"

#include <cstdio>
#include <cstring>

#include "frame/text.h"

extern "C" void tdl_raw_stdcall(FARPROC function, const void* image, unsigned bytes, void* out);

namespace tdl::host {

namespace {
void PrintFailure(const std::string& message) { std::fprintf(stderr, "VBA host: %s\n", message.c_str()); }
FailureReporter g_reporter = PrintFailure;

void Check(bool ok, const std::string& message) {
  if (!ok) g_reporter(message);
}
}  // namespace

void SetFailureReporter(FailureReporter reporter) { g_reporter = reporter; }

HMODULE Ocx() {
  static HMODULE module = LoadLibraryW(L"Tandelo.ocx");
  Check(module != nullptr, "Tandelo.ocx did not load, error " + std::to_string(GetLastError()));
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

void VbaCall::Append(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  image_.insert(image_.end(), bytes, bytes + size);
}

VbaCall& VbaCall::Variant(const VARIANT& value) {
  Snapshot s{image_.size(), value, {}};
  if (V_VT(&value) == VT_BSTR) s.text = std::u16string(BstrView(V_BSTR(&value)));
  variants_.push_back(s);
  Append(&value, sizeof(VARIANT));
  return *this;
}

VbaCall& VbaCall::UncheckedVariant(const VARIANT& value) {
  Append(&value, sizeof(VARIANT));
  return *this;
}

VbaCall& VbaCall::Long(int32_t value) {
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
  for (const Snapshot& s : variants_) {
    // The caller's Variant (here: the host's copy it was made from) and its BSTR are untouched.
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

void VbaCall::Procedure() { Run(nullptr); }

namespace {
ScopedVariant Make(VARTYPE type, auto assign) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = type;
  assign(v);
  return ScopedVariant(v);
}
}  // namespace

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

std::u16string TextOf(const VARIANT& v) {
  Check(V_VT(&v) == VT_BSTR, "result is not a text but type " + std::to_string(V_VT(&v)));
  if (V_VT(&v) != VT_BSTR) return u"<not a text>";
  return std::u16string(BstrView(V_BSTR(&v)));
}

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
