/*
 * Tests the single-producer, single-consumer ring, first on one thread with exact counts, then
 * with real threads. The single-threaded tests fix the rules for partial pushes, wrap-around and a
 * side that is already in use. The threaded ones check that order survives and that no item is
 * lost or counted twice.
 */
#include "core/channel/spsc/spsc_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

namespace veltrane {

// Reaches the ring's private busy flags, so a test can pose as a call in progress without needing
// a second thread to hit the right moment.
struct SpscRingTestAccess {
    template <typename T>
    static std::atomic<bool>& producer_busy(SpscRing<T>& ring) { return ring.producer_busy_; }
    template <typename T>
    static std::atomic<bool>& consumer_busy(SpscRing<T>& ring) { return ring.consumer_busy_; }
};

namespace {

TEST(SpscRing, CapacityIsAPowerOfTwoOfAtLeastTwo) {
    const std::pair<uint64_t, uint64_t> cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {1000, 1024}};
    for (auto [requested, capacity] : cases) EXPECT_EQ(create_word_ring(requested)->capacity(), capacity) << requested;
}

TEST(SpscRing, PartialAndAllOrNothingPushes) {
    SpscRing<int> ring(8);
    std::vector<int> items(10);
    std::iota(items.begin(), items.end(), 100);
    ASSERT_EQ(ring.push(items.data(), 5), 5u);  // 3 slots left
    // Ten items do not fit in 3 slots, so none may go in, and the count below stays at 5.
    EXPECT_FALSE(ring.push_all(items.data(), 10));
    EXPECT_EQ(ring.pushed_count(), 5u);
    EXPECT_TRUE(ring.push_all(items.data(), 0));
    EXPECT_EQ(ring.push(items.data(), 10), 3u);
    EXPECT_EQ(ring.push(items.data(), 1), 0u);

    std::vector<int> out(128);
    EXPECT_EQ(ring.pop(out.data(), 128), 8u);
    const std::vector<int> expected = {100, 101, 102, 103, 104, 100, 101, 102};
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 8), expected);
    EXPECT_EQ(ring.pop(out.data(), 128), 0u);
}

TEST(SpscRing, WrapsAroundAfterAFullCycle) {
    SpscRing<uint64_t> ring(4);
    uint64_t value = 0, out = 0;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(ring.push(&value, 1), 1u);
        ASSERT_EQ(ring.pop(&out, 1), 1u);
    }
    // The counters are running totals and do not fall back to zero when the slots wrap.
    EXPECT_EQ(ring.pushed_count(), 4u);
    EXPECT_EQ(ring.popped_count(), 4u);
    EXPECT_EQ(ring.pop(&out, 1), 0u);
    const uint64_t batch[4] = {7, 8, 9, 10};
    // A batch as large as the capacity must fit, so no slot is kept empty to tell full from empty.
    EXPECT_TRUE(ring.push_all(batch, 4));
    uint64_t back[4] = {};
    EXPECT_EQ(ring.pop(back, 4), 4u);
    EXPECT_EQ(back[3], 10u);
}

TEST(SpscRing, BusySideGetsNothingWithoutWaiting) {
    SpscRing<int> ring(4);
    int item = 1;
    SpscRingTestAccess::producer_busy(ring) = true;
    EXPECT_EQ(ring.push(&item, 1), 0u);
    EXPECT_FALSE(ring.push_all(&item, 1));
    SpscRingTestAccess::producer_busy(ring) = false;
    ASSERT_EQ(ring.push(&item, 1), 1u);
    SpscRingTestAccess::consumer_busy(ring) = true;
    EXPECT_EQ(ring.pop(&item, 1), 0u);
    SpscRingTestAccess::consumer_busy(ring) = false;
    EXPECT_EQ(ring.pop(&item, 1), 1u);
}

TEST(SpscRing, ConcurrentProducerAndConsumerKeepOrder) {
    SpscRing<uint64_t> ring(64);
    constexpr uint64_t kTotal = 200000;
    std::thread producer([&] {
        uint64_t next = 0;
        while (next < kTotal) {
            uint64_t batch[7];
            for (uint64_t i = 0; i < 7; ++i) batch[i] = next + i;
            // Only accepted items move next on; the refused ones are offered again in the
            // following batch.
            next += ring.push(batch, std::min<uint64_t>(7, kTotal - next));
        }
    });
    uint64_t expected = 0;
    bool in_order = true;
    while (expected < kTotal) {
        uint64_t out[5];
        const uint64_t n = ring.pop(out, 5);
        // The expected value advances on a mismatch too, so the loop still ends and the failure
        // shows after the join.
        for (uint64_t i = 0; i < n; ++i) in_order &= out[i] == expected++;
    }
    producer.join();
    EXPECT_TRUE(in_order);
}

// Two threads push at once against the ring's contract. A push may be turned away, but the
// accepted total must equal what comes out.
TEST(SpscRing, SecondProducerNeverCorruptsTheCounters) {
    SpscRing<uint64_t> ring(16);
    std::atomic<uint64_t> pushed{0};
    std::atomic<bool> stop{false};
    auto produce = [&] {
        const uint64_t one = 1;
        while (!stop) pushed += ring.push(&one, 1);
    };
    std::thread a(produce), b(produce);
    uint64_t popped = 0;
    while (popped < 100000) {
        uint64_t out[16];
        popped += ring.pop(out, 16);
    }
    // Both producers must have ended before the last drain, or a late push could be counted in
    // pushed and missed in popped.
    stop = true;
    a.join();
    b.join();
    uint64_t out[16];
    while (const uint64_t n = ring.pop(out, 16)) popped += n;
    EXPECT_EQ(popped, pushed.load());
    EXPECT_EQ(ring.pushed_count(), ring.popped_count());
}

}  // namespace
}  // namespace veltrane
