// The lock that lets the library read or write the elements of a SAFEARRAY, most often the
// caller's own: taken on construction (SafeArrayLock of the platform) and given back on
// destruction (SafeArrayUnlock), or, when a processor fault is contained while it is held, by the
// boundary that contained it (frame/core/fault_release.h). A locked array cannot be resized or
// destroyed (VBA's ReDim and Erase fail on it), so no path may leave it locked.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "frame/core/fault_release.h"

namespace tdl {

class SafeArrayLock {
 public:
  // Locks `array`; a null array, or one the platform does not lock, is left alone (locked() is
  // false and status() says why).
  explicit SafeArrayLock(SAFEARRAY* array) noexcept;
  SafeArrayLock(const SafeArrayLock&) = delete;
  SafeArrayLock& operator=(const SafeArrayLock&) = delete;
  ~SafeArrayLock();

  bool locked() const { return locked_; }
  // S_OK when locked, else the platform's failure code (E_INVALIDARG for a null array).
  HRESULT status() const { return status_; }
  // The elements, valid while locked.
  template <typename Element>
  Element* elements() const {
    return locked_ ? static_cast<Element*>(array_->pvData) : nullptr;
  }

 private:
  SAFEARRAY* array_;
  HRESULT status_ = E_INVALIDARG;
  bool locked_ = false;
  FaultRelease release_;
};

}  // namespace tdl
