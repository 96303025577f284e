// One open registry key, closed on destruction.
#pragma once

#include <windows.h>

#include <utility>

namespace tdl {

class RegistryKey {
 public:
  RegistryKey() = default;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  ~RegistryKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }

  HKEY Get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }
  // Where an opening call stores the key; closes the one held before.
  HKEY* Out() {
    if (key_ != nullptr) RegCloseKey(std::exchange(key_, nullptr));
    return &key_;
  }

 private:
  HKEY key_ = nullptr;
};

}  // namespace tdl
