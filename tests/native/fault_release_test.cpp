// The releases that a boundary runs after a contained fault: only those registered inside the
// faulting body and still pending, newest first, each once; withdrawn or dropped ones never.
#include "frame/core/fault_release.h"

#include <gtest/gtest.h>

#include <vector>

namespace tdl {
namespace {

std::vector<int>* g_released = nullptr;
void Record(void* target) noexcept { g_released->push_back(*static_cast<int*>(target)); }

class FaultReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override { g_released = &released_; }
  void TearDown() override {
    EXPECT_EQ(FaultReleaseDepth(), depth_) << "the table is back where it was";
    g_released = nullptr;
  }
  std::vector<int> released_;
  std::uint32_t depth_ = FaultReleaseDepth();
  int one_ = 1, two_ = 2, three_ = 3;
};

TEST_F(FaultReleaseTest, AFaultRunsThePendingReleasesAboveItsDepthNewestFirst) {
  FaultRelease outer;
  outer.Arm(&Record, &one_);
  const std::uint32_t body = FaultReleaseDepth();
  {
    // Owners of the faulting body; their destructors would be skipped by the jump, which is what
    // the heap-allocated ones stand for here.
    auto* a = new FaultRelease;
    auto* b = new FaultRelease;
    auto* withdrawn = new FaultRelease;
    a->Arm(&Record, &two_);
    withdrawn->Arm(&Record, &one_);
    b->Arm(&Record, &three_);
    withdrawn->Withdraw();
    RunFaultReleases(body);
    EXPECT_EQ(released_, (std::vector<int>{3, 2})) << "not the outer owner's, not the withdrawn one";
    EXPECT_EQ(FaultReleaseDepth(), body);
    // Destroying them afterwards (as if their destructors did run) releases nothing twice.
    delete a;
    delete b;
    delete withdrawn;
  }
  RunFaultReleases(body);
  EXPECT_EQ(released_.size(), 2u);
  outer.Withdraw();
}

TEST_F(FaultReleaseTest, ACompletedBodyDropsWithoutRunningAndNewOwnersReuseTheSlots) {
  const std::uint32_t body = FaultReleaseDepth();
  auto* left = new FaultRelease;  // an owner whose destructor an inner guard's jump skipped
  left->Arm(&Record, &one_);
  DropFaultReleases(body);
  EXPECT_TRUE(released_.empty());
  {
    FaultRelease next;
    next.Arm(&Record, &two_);  // takes the dropped owner's slot
    delete left;               // withdrawing the old registration must not touch the new one
    RunFaultReleases(body);
    EXPECT_EQ(released_, (std::vector<int>{2}));
  }
}

TEST_F(FaultReleaseTest, OwnersGoingOutOfOrderAndAFullTable) {
  {
    FaultRelease first;
    auto* second = new FaultRelease;
    first.Arm(&Record, &one_);
    second->Arm(&Record, &two_);
    first.Withdraw();  // the older one goes first: the table keeps the newer one
    const std::uint32_t body = FaultReleaseDepth();
    EXPECT_EQ(body, depth_ + 2);
    delete second;
    EXPECT_EQ(FaultReleaseDepth(), depth_) << "both withdrawn: trimmed";
  }
  std::vector<FaultRelease> many(100);
  for (FaultRelease& owner : many) owner.Arm(&Record, &three_);
  EXPECT_LE(FaultReleaseDepth(), depth_ + 100);
  RunFaultReleases(depth_);
  EXPECT_GE(released_.size(), 1u) << "those that fit the table were registered";
  EXPECT_LT(released_.size(), 100u) << "the rest were not, and no registration overflowed the table";
}

}  // namespace
}  // namespace tdl
