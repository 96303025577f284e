// The boundary of every export: no failure leaves it. C++ exceptions and processor faults raised
// by the body alike end in the export's neutral result, and the export returns normally.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string_view>

#include "frame/fault_guard.h"
#include "frame/core/fault_release.h"

namespace tdl {

// Runs `body`; returns false when it threw or faulted. After a fault, the releases that owners
// inside the body registered (frame/core/fault_release.h) and that are still pending are run.
template <typename Body>
bool RunContained(Body&& body) noexcept {
  const std::uint32_t depth = FaultReleaseDepth();
  bool completed = false;
  auto guarded = [&] {
    try {
      body();
      completed = true;
    } catch (...) {
    }
  };
  if (!RunWithFaultGuard(guarded)) {
    RunFaultReleases(depth);
    return false;
  }
  DropFaultReleases(depth);
  return completed;
}

// Scalar and procedure exports: the body's value, or `neutral` on failure.
template <typename T, typename Body>
T ScalarExport(T neutral, Body&& body) noexcept {
  T value = neutral;
  if (!RunContained([&] { value = body(); })) return neutral;
  return value;
}

template <typename Body>
void ProcedureExport(Body&& body) noexcept {
  RunContained(body);
}

// Where a Variant-result export writes: the caller's own result Variant.
class ResultSlot {
 public:
  explicit ResultSlot(VARIANT* target) : target_(target) {}
  // Clears what the caller's Variant held and takes ownership of `value`.
  void Set(VARIANT value);
  // A new BSTR; the empty text is stored as a text with a null string pointer.
  void SetText(std::u16string_view text);
  VARIANT* Target() const { return target_; }

 private:
  VARIANT* target_;
};

// Variant-result exports. The result address arrives as the hidden first argument; it is also
// returned, so that it is left in EAX as a C compiler returns a structure.
template <typename Body, typename Neutral>
VARIANT* VariantExport(VARIANT* result, Body&& body, Neutral&& neutral) noexcept {
  ResultSlot slot(result);
  if (!RunContained([&] { body(slot); })) RunContained([&] { neutral(slot); });
  return result;
}

// The common case: the neutral result is the empty text.
template <typename Body>
VARIANT* TextExport(VARIANT* result, Body&& body) noexcept {
  return VariantExport(result, body, [](ResultSlot& slot) { slot.SetText({}); });
}

}  // namespace tdl
