// A counted COM reference: `ComPtr<T>` adds a reference when it is copied or takes a raw pointer,
// releases its reference when it goes out of scope, and asks for other interfaces with Query<I>().
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace tdl {

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  // Shares `raw`: adds a reference of its own.
  ComPtr(T* raw) : p_(raw) {  // NOLINT: implicit from a raw interface pointer, as COM code reads
    if (p_ != nullptr) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  // Takes over a reference that the caller already counted.
  static ComPtr Adopt(T* raw) {
    ComPtr r;
    r.p_ = raw;
    return r;
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Where a creating call stores a counted reference; releases the one held before.
  T** Out() {
    Reset();
    return &p_;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }
  // Gives the reference to the caller, who releases it.
  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
  }

  // The object's interface I, or none when it has none.
  template <typename I>
  ComPtr<I> Query() const {
    ComPtr<I> out;
    if (p_ != nullptr) p_->QueryInterface(__uuidof(I), out.OutVoid());
    return out;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace tdl
