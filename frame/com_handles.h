// Small owners for the automation resources the exports handle: BSTR, VARIANT, COM references, SAFEARRAY.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>
#include <utility>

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

// One counted COM reference.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ComRef(ComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComRef& operator=(ComRef&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  ~ComRef() { Reset(); }

  // Takes over a reference that the caller already counted.
  static ComRef Adopt(T* raw) {
    ComRef r;
    r.p_ = raw;
    return r;
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  // Hands the counted reference over to the caller; this owner becomes empty.
  T* Detach() { return std::exchange(p_, nullptr); }
  T** Out() {
    Reset();
    return &p_;
  }
  void Reset() {
    if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};

// One SAFEARRAY, destroyed on destruction.
class SafeArrayOwner {
 public:
  explicit SafeArrayOwner(SAFEARRAY* sa = nullptr) : sa_(sa) {}
  SafeArrayOwner(const SafeArrayOwner&) = delete;
  SafeArrayOwner& operator=(const SafeArrayOwner&) = delete;
  ~SafeArrayOwner() {
    if (sa_ != nullptr) SafeArrayDestroy(sa_);
  }
  SAFEARRAY* Get() const { return sa_; }
  SAFEARRAY* Release() { return std::exchange(sa_, nullptr); }

 private:
  SAFEARRAY* sa_;
};

}  // namespace tdl
