/*
 * Locks a caller's SAFEARRAY for this object's lifetime and arms an unlock for the fault path,
 * which the destructor withdraws before unlocking normally.
 */
#include "frame/safe_array_lock.h"

namespace tdl {
namespace {

void UnlockAfterFault(void* array) noexcept { ::SafeArrayUnlock(static_cast<SAFEARRAY*>(array)); }

}  // namespace

SafeArrayLock::SafeArrayLock(SAFEARRAY* array) noexcept : array_(array) {
  if (array_ == nullptr) return;
  status_ = ::SafeArrayLock(array_);
  locked_ = SUCCEEDED(status_);
  if (locked_) release_.Arm(&UnlockAfterFault, array_);
}

SafeArrayLock::~SafeArrayLock() {
  if (!locked_) return;
  // Withdrawing first keeps the armed unlock from unlocking the array a second time.
  release_.Withdraw();
  ::SafeArrayUnlock(array_);
}

}  // namespace tdl
