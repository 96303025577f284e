#include "frame/core/fault_release.h"

namespace tdl {
namespace {

struct Registration {
  FaultRelease::Release release;
  void* target;
  std::uint32_t stamp;
  bool pending;
};

// Owners nest with the calls that make them, so a handful of entries suffices.
constexpr std::uint32_t kCapacity = 64;

struct ThreadTable {
  Registration entries[kCapacity];
  std::uint32_t top;
  std::uint32_t next_stamp;
};
thread_local ThreadTable t_table;

// Drops the withdrawn entries at the top, so that the table shrinks as owners go.
void Trim(ThreadTable& table) {
  while (table.top > 0 && !table.entries[table.top - 1].pending) --table.top;
}

}  // namespace

void FaultRelease::Arm(Release release, void* target) noexcept {
  Withdraw();
  ThreadTable& table = t_table;
  if (table.top >= kCapacity) return;
  stamp_ = ++table.next_stamp;
  slot_ = table.top++;
  table.entries[slot_] = Registration{release, target, stamp_, true};
}

void FaultRelease::Withdraw() noexcept {
  if (slot_ == kNone) return;
  ThreadTable& table = t_table;
  // The entry may have been run or dropped by a boundary already; then it is another's or gone.
  if (slot_ < table.top && table.entries[slot_].stamp == stamp_) {
    table.entries[slot_].pending = false;
    Trim(table);
  }
  slot_ = kNone;
}

std::uint32_t FaultReleaseDepth() noexcept { return t_table.top; }

FaultReleaseMark MarkFaultReleases() noexcept {
  const ThreadTable& table = t_table;
  return FaultReleaseMark{&table.top, table.top};
}

void RunFaultReleases(std::uint32_t depth) noexcept {
  ThreadTable& table = t_table;
  while (table.top > depth) {
    Registration& entry = table.entries[--table.top];
    if (!entry.pending) continue;
    entry.pending = false;
    entry.release(entry.target);
  }
}

void DropFaultReleases(std::uint32_t depth) noexcept {
  ThreadTable& table = t_table;
  while (table.top > depth) table.entries[--table.top].pending = false;
}

}  // namespace tdl
