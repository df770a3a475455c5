// Locks that carry a broken mark: which scopes break them, and the try that never waits.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "base/check.h"
#include "plugin/breakable_lock.h"

namespace veltrane::plugin {
namespace {

// Holds the lock while a failed check unwinds the holder's scope.
template <typename T>
void break_lock(BreakableLock<T>& lock) {
    try {
        auto held = lock.lock();
        VELTRANE_CHECK_MSG(false, "holder fails");
    } catch (const CheckFailure&) {
    }
}

TEST(BreakableLockTest, HoldersThatEndNormallyLeaveItWhole) {
    BreakableLock<int> lock(1);
    {
        auto held = lock.lock();
        ASSERT_TRUE(held);
        *held = 2;
        try {
            throw std::runtime_error("caught inside the scope");
        } catch (const std::runtime_error&) {
        }
    }
    EXPECT_FALSE(lock.broken());
    auto again = lock.try_lock();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, 2);
}

TEST(BreakableLockTest, ScopeUnwoundByAFailureBreaksIt) {
    BreakableLock<int> lock(1);
    break_lock(lock);
    EXPECT_TRUE(lock.broken());
    EXPECT_FALSE(lock.lock()) << "a broken lock gives nobody the value";
    EXPECT_FALSE(lock.try_lock());
}

// A lock taken and released inside a destructor that runs during unwinding was not itself unwound.
TEST(BreakableLockTest, HolderInsideAnUnwindingDestructorDoesNotBreakIt) {
    BreakableLock<int> lock(1);
    struct TakesTheLockOnTheWayOut {
        BreakableLock<int>& lock;
        ~TakesTheLockOnTheWayOut() {
            auto held = lock.lock();
            *held = 3;
        }
    };
    try {
        TakesTheLockOnTheWayOut scope{lock};
        throw std::runtime_error("unwinds the scope");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(lock.broken());
    EXPECT_EQ(*lock.lock(), 3);
}

// The try is the audio thread's only way in: while another thread holds the lock it comes back empty at
// once. Were it to wait, the holder (which waits for the try) would never let go and the test would hang.
TEST(BreakableLockTest, TryNeverWaits) {
    BreakableLock<int> lock(0);
    std::latch held(1);
    std::latch tried(1);
    std::thread holder([&] {
        auto guard = lock.lock();
        held.count_down();
        tried.wait();
    });
    held.wait();
    EXPECT_FALSE(lock.try_lock());
    tried.count_down();
    holder.join();
    EXPECT_TRUE(lock.try_lock());
    EXPECT_FALSE(lock.broken());
}

}  // namespace
}  // namespace veltrane::plugin
