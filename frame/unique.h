// The owner of one handle: `Unique<Handle, Close>` closes its handle with `Close` when it goes out
// of scope or is reset. Move-only. A null handle is "none" and is never closed.
//
//   using RegistryKey = Unique<HKEY, CloseRegistryKey>;
//   RegistryKey key;  RegOpenKeyExW(root, path, 0, KEY_READ, key.Out());
#pragma once

#include <utility>

namespace tdl {

template <typename Handle, auto Close>
class Unique {
 public:
  Unique() = default;
  explicit Unique(Handle handle) : handle_(handle) {}
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  Unique(Unique&& other) noexcept : handle_(other.Release()) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~Unique() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }
  // Gives the handle up without closing it.
  Handle Release() { return std::exchange(handle_, Handle{}); }
  // Closes the handle held and takes `handle` instead.
  void Reset(Handle handle = Handle{}) {
    Handle old = std::exchange(handle_, handle);
    if (old != Handle{}) Close(old);
  }
  // Where a creating call stores the new handle; closes the one held before.
  Handle* Out() {
    Reset();
    return &handle_;
  }

 private:
  Handle handle_{};
};

}  // namespace tdl
