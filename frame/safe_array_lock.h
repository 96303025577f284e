// Owner of a lock on a caller's SAFEARRAY: SafeArrayLock on construction, SafeArrayUnlock on
// destruction, so that every path out of the code that reads the array leaves it unlocked (VBA
// refuses to ReDim or Erase a locked array). A processor fault skips destructors: code that can
// fault while it holds the lock runs that part under a guard of its own inside the lock's
// lifetime (frame/fault_guard.h).
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace tdl {

class SafeArrayLock {
 public:
  explicit SafeArrayLock(SAFEARRAY* array)
      : array_(array != nullptr && SUCCEEDED(::SafeArrayLock(array)) ? array : nullptr) {}
  ~SafeArrayLock() {
    if (array_ != nullptr) ::SafeArrayUnlock(array_);
  }
  SafeArrayLock(const SafeArrayLock&) = delete;
  SafeArrayLock& operator=(const SafeArrayLock&) = delete;

  bool locked() const { return array_ != nullptr; }

 private:
  SAFEARRAY* array_;
};

}  // namespace tdl
