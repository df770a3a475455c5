/*
 * Checks that an AllocationCounter counts the news and deletes its own thread makes while it
 * lives. The tests open a counter, allocate and free a known number of times, and copy the totals
 * into locals before any EXPECT on them runs, so nothing the assertions allocate can enter the
 * figures.
 */
#include "base/test_support/allocation_counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace veltrane::test_support {
namespace {

// Aligned beyond what plain operator new guarantees on common platforms, so new and delete of it
// pick the std::align_val_t overloads.
struct alignas(64) CacheLine {
    char bytes[64];
};

// The compiler may drop a new whose result is only deleted again; a pointer that passes through a volatile
// object must really be allocated.
template <typename T>
T* kept(T* p) {
    T* volatile held = p;
    return held;
}

TEST(AllocationCounter, CountsEveryFormOfNewAndDelete) {
    AllocationCounter counter;
    delete kept(new int(1));
    delete[] kept(new int[4]);
    delete kept(new CacheLine);
    delete[] kept(new CacheLine[3]);
    ::operator delete(kept(::operator new(8, std::nothrow)), std::nothrow);
    {
        // Adds two pairs to the five above: reserve(10) allocates, reserve(100) allocates again
        // and frees the first buffer, and the closing brace frees the second. Hence 7 and 7.
        std::vector<int> grown;
        grown.reserve(10);
        grown.reserve(100);
    }
    const uint64_t allocations = counter.allocations();
    const uint64_t frees = counter.frees();
    EXPECT_EQ(allocations, 7u);
    EXPECT_EQ(frees, 7u);
}

TEST(AllocationCounter, AlignedFormsHonourTheAlignment) {
    std::unique_ptr<CacheLine[]> lines(new CacheLine[5]);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lines.get()) % alignof(CacheLine), 0u);
}

TEST(AllocationCounter, IgnoresDeletesOfNull) {
    AllocationCounter counter;
    // The language leaves open whether deleting null calls operator delete at all; the count must
    // be 0 either way.
    delete kept(static_cast<int*>(nullptr));
    const uint64_t frees = counter.frees();
    EXPECT_EQ(frees, 0u);
}

TEST(AllocationCounter, CountsOnlyTheCallingThread) {
    AllocationCounter counter;
    std::thread other([] {
        AllocationCounter own;
        for (int i = 0; i < 50; ++i) delete kept(new int(i));
        const uint64_t allocations = own.allocations();
        EXPECT_EQ(allocations, 50u);
    });
    // Joining first makes sure all 50 allocations have happened before this thread's total is
    // read.
    other.join();
    // Starting the thread may allocate on this thread (its state block); the other thread's 50 never count.
    const uint64_t allocations = counter.allocations();
    EXPECT_LT(allocations, 50u);
}

TEST(AllocationCounter, NestedCountersEachSeeTheirOwnSpan) {
    AllocationCounter outer;
    int* first = kept(new int(1));
    uint64_t inner_allocations = 0;
    {
        AllocationCounter inner;
        delete kept(new int(2));
        inner_allocations = inner.allocations();
    }
    // Allocated before the inner counter opened and freed after it closed, so only the outer one
    // sees this pair.
    delete first;
    const uint64_t outer_allocations = outer.allocations();
    const uint64_t outer_frees = outer.frees();
    EXPECT_EQ(inner_allocations, 1u);
    EXPECT_EQ(outer_allocations, 2u);
    EXPECT_EQ(outer_frees, 2u);
}

}  // namespace
}  // namespace veltrane::test_support
