// The boundary of every export and COM member: no failure leaves it. C++ exceptions and processor
// faults raised by the body alike end in the export's neutral result, or in the failure HRESULT of
// a COM member, and the call returns normally.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "frame/fault_guard.h"
#include "frame/core/fault_release.h"
#include "frame/variant_args.h"

namespace tdl {

// Runs `body` under the fault guard; returns false when a processor fault was raised inside it.
// After a fault, the releases that owners inside the body registered (frame/core/fault_release.h)
// and that are still pending are run, newest first.
template <typename Body>
bool RunFaultGuarded(Body&& body) noexcept {
  const FaultReleaseMark mark = MarkFaultReleases();
  if (!RunWithFaultGuard(body)) {
    RunFaultReleases(mark);
    return false;
  }
  DropFaultReleases(mark);
  return true;
}

// Runs `body`; returns false when it threw or faulted.
template <typename Body>
bool RunContained(Body&& body) noexcept {
  bool completed = false;
  auto guarded = [&] {
    try {
      body();
      completed = true;
    } catch (...) {
    }
  };
  return RunFaultGuarded(guarded) && completed;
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

// A failure of a COM member with the text its caller sees (VBA's run-time error message).
class ComError : public std::runtime_error {
 public:
  ComError(HRESULT code, std::u16string message)
      : std::runtime_error("COM member failed"), code_(code), message_(std::move(message)) {}
  HRESULT Code() const { return code_; }
  const std::u16string& Message() const { return message_; }

 private:
  HRESULT code_;
  std::u16string message_;
};

// Whose member failed: the interface and the source name of the error information.
struct ErrorSource {
  const IID* iid;
  const char16_t* source;
};

// Records the thread's error information (IErrorInfo) for a failure; an empty message clears it.
void ReportComError(const ErrorSource& where, std::u16string_view message) noexcept;

// COM members: runs `body` (returning void or an HRESULT) and turns every failure into an HRESULT
// with error information: ComError gives its code and text, a text-carrying std::exception E_FAIL
// with its text (ProgressRangeError and the like), ComFailure its code, a processor fault
// E_UNEXPECTED.
template <typename Body>
HRESULT HResultExport(const ErrorSource& where, Body&& body) noexcept {
  HRESULT hr = S_OK;
  std::u16string message;
  auto guarded = [&] {
    try {
      if constexpr (std::is_void_v<decltype(body())>) {
        body();
      } else {
        hr = body();
      }
    } catch (const ComError& e) {
      hr = e.Code();
      message = e.Message();
    } catch (const ComFailure& e) {
      hr = e.code;
    } catch (const std::bad_alloc&) {
      hr = E_OUTOFMEMORY;
    } catch (const std::exception& e) {
      hr = E_FAIL;
      for (const char* c = e.what(); *c != '\0'; ++c) message.push_back(static_cast<unsigned char>(*c));
    } catch (...) {
      hr = E_FAIL;
    }
  };
  if (!RunFaultGuarded(guarded)) {
    hr = E_UNEXPECTED;
    message = u"Access violation";
  }
  if (FAILED(hr)) ReportComError(where, message);
  return hr;
}

}  // namespace tdl
