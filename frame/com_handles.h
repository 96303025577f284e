// Small owners for the automation resources the exports handle: BSTR, VARIANT, SAFEARRAY; COM
// references are ComPtr (frame/com_ptr.h).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>
#include <utility>

#include "frame/com_ptr.h"
#include "frame/unique.h"

namespace tdl {

// One BSTR, freed on destruction. A null BSTR is the empty text.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text);
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  Bstr(Bstr&& other) noexcept : bstr_(other.Release()) {}
  Bstr& operator=(Bstr&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~Bstr() { Reset(); }

  static Bstr Adopt(BSTR raw) {
    Bstr b;
    b.bstr_ = raw;
    return b;
  }
  BSTR Get() const { return bstr_; }
  BSTR Release() { return std::exchange(bstr_, nullptr); }
  void Reset(BSTR raw = nullptr) {
    if (bstr_ != nullptr) SysFreeString(bstr_);
    bstr_ = raw;
  }

 private:
  BSTR bstr_ = nullptr;
};

// One VARIANT, cleared on destruction.
class ScopedVariant {
 public:
  ScopedVariant() { VariantInit(&v_); }
  // Takes ownership of `owned`.
  explicit ScopedVariant(const VARIANT& owned) : v_(owned) {}
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
  ~ScopedVariant() { VariantClear(&v_); }

  VARIANT* Get() { return &v_; }
  const VARIANT* Get() const { return &v_; }
  VARIANT& operator*() { return v_; }
  const VARIANT& operator*() const { return v_; }
  VARTYPE Type() const { return V_VT(&v_); }

  // Hands the value over to the caller; this owner becomes Empty.
  VARIANT Release() {
    VARIANT out = v_;
    VariantInit(&v_);
    return out;
  }

 private:
  VARIANT v_;
};

// One SAFEARRAY, destroyed on destruction.
inline void DestroySafeArray(SAFEARRAY* array) { SafeArrayDestroy(array); }
using SafeArrayOwner = Unique<SAFEARRAY*, DestroySafeArray>;

}  // namespace tdl
