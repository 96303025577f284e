// Releases that must happen even when a processor fault is contained. A fault guard's jump skips
// the destructors between the guard and the fault, so an owner that holds something of the
// caller's for a while (a lock on the caller's array) registers its release here too: when the
// body of RunContained (frame/boundary.h) faults, RunContained runs, newest first, every release
// registered inside that body that is still pending. On every other path the owner's destructor
// releases and withdraws the registration itself.
//
// The registrations are kept in a small table of the thread, not in the owners: after a fault the
// owners' stack memory is no longer theirs. A release runs at most once. When the table is full a
// registration is not made and the owner is released by its destructor only.
#pragma once

#include <cstdint>

namespace tdl {

class FaultRelease {
 public:
  using Release = void (*)(void* target) noexcept;

  FaultRelease() = default;
  FaultRelease(const FaultRelease&) = delete;
  FaultRelease& operator=(const FaultRelease&) = delete;
  ~FaultRelease() { Withdraw(); }

  // Registers `release(target)` to run if a fault is contained before Withdraw.
  void Arm(Release release, void* target) noexcept;
  // Withdraws the registration without running it.
  void Withdraw() noexcept;

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::uint32_t slot_ = kNone;
  std::uint32_t stamp_ = 0;
};

// For the boundary. The depth of this thread's table now; after a contained fault,
// RunFaultReleases(depth) runs the pending releases registered above `depth`, newest first, and
// drops them; DropFaultReleases(depth) drops them without running them (the body completed, so
// their owners have already been destroyed).
std::uint32_t FaultReleaseDepth() noexcept;
void RunFaultReleases(std::uint32_t depth) noexcept;
void DropFaultReleases(std::uint32_t depth) noexcept;

// The same for a boundary that is crossed on every call: the mark looks the thread's table up
// once, and dropping what a completed body left looks nothing up when it left nothing (owners
// withdraw their registrations as they are destroyed, so that is the common case).
struct FaultReleaseMark {
  const std::uint32_t* top;  // the thread's table depth, where it lives
  std::uint32_t depth;       // its value when the mark was taken
};
FaultReleaseMark MarkFaultReleases() noexcept;
inline void RunFaultReleases(FaultReleaseMark mark) noexcept { RunFaultReleases(mark.depth); }
inline void DropFaultReleases(FaultReleaseMark mark) noexcept {
  if (*mark.top > mark.depth) DropFaultReleases(mark.depth);
}

}  // namespace tdl
