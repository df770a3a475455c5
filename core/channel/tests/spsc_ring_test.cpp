/*
 * Drives SpscRing through capacity rounding, partial and all-or-nothing pushes, pops, discards,
 * wrap-around and its busy flags. Apart from the last test everything runs on one thread, so each
 * result is exact and follows from the two running counters: the free space is popped + capacity -
 * pushed, and a slot index is a counter masked with capacity - 1. The last test sets two real
 * producers against one consumer and compares totals.
 */
#include "core/channel/spsc_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

namespace veltrane {

// The ring befriends this struct by its name in namespace veltrane, so it must stay outside the
// anonymous namespace below, where it would be another type without access. The functions return
// references to the live flags, so a test can set and clear them.
struct SpscRingTestAccess {
    template <typename T>
    static std::atomic<bool>& producer_busy(SpscRing<T>& ring) { return ring.producer_busy_; }
    template <typename T>
    static std::atomic<bool>& consumer_busy(SpscRing<T>& ring) { return ring.consumer_busy_; }
};

namespace {

TEST(SpscRing, CapacityIsAPowerOfTwoOfAtLeastTwo) {
    // Pairs of {requested, capacity}. Requests of 0 and 1 are raised to 2 before rounding; 4 stays
    // 4, while 5 goes up to 8.
    const std::pair<uint64_t, uint64_t> cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {1000, 1024}};
    for (auto [requested, capacity] : cases) EXPECT_EQ(create_word_ring(requested)->capacity(), capacity) << requested;
}

enum class Op { Push, PushAll, Pop };

// A ring of 8 already holding 0, 1, 2, 3, 4 (3 slots free); each case runs one operation on it.
TEST(SpscRing, OperationsOnARingWithThreeFreeSlots) {
    struct Case {
        const char* name;
        Op op;
        // The batch size of a push or the `max` of a pop. It also sizes the buffers of the case.
        uint64_t count;
        uint64_t result;                  // items moved, or 1/0 for the all-or-nothing push
        std::vector<int> returned;        // what a pop handed out
        std::vector<int> left_in_ring;
    };
    const std::vector<int> prefilled = {0, 1, 2, 3, 4};
    const Case cases[] = {
        {"partial push of 10 moves the first 3", Op::Push, 10, 3, {}, {0, 1, 2, 3, 4, 100, 101, 102}},
        {"all-or-nothing push of 10 moves none", Op::PushAll, 10, 0, {}, prefilled},
        {"all-or-nothing push of 3 fills the ring", Op::PushAll, 3, 1, {}, {0, 1, 2, 3, 4, 100, 101, 102}},
        {"all-or-nothing push of 0 succeeds", Op::PushAll, 0, 1, {}, prefilled},
        {"pop with max 128 returns all 5 in order", Op::Pop, 128, 5, prefilled, {}},
        {"pop with max 2 returns the oldest 2", Op::Pop, 2, 2, {0, 1}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SpscRing<int> ring(8);
        ASSERT_EQ(ring.push(prefilled.data(), prefilled.size()), 5u);
        std::vector<int> items(c.count);
        // New items count from 100 to stand apart from the old ones. A push of 10 finds 0 + 8 - 5
        // = 3 free slots, so 100, 101 and 102 go in.
        std::iota(items.begin(), items.end(), 100);
        std::vector<int> returned(c.count);
        uint64_t result = 0;
        switch (c.op) {
            case Op::Push: result = ring.push(items.data(), c.count); break;
            case Op::PushAll: result = ring.push_all(items.data(), c.count) ? 1 : 0; break;
            // The resize cuts the buffer to what was popped, so the comparison below covers the
            // length as well as the values.
            case Op::Pop: returned.resize(result = ring.pop(returned.data(), c.count)); break;
        }
        EXPECT_EQ(result, c.result) << c.name;
        if (c.op == Op::Pop) {
            EXPECT_EQ(returned, c.returned) << c.name;
        }
        // Draining with room for the whole capacity shows what the operation left behind, in
        // order.
        std::vector<int> left(8);
        left.resize(ring.pop(left.data(), left.size()));
        EXPECT_EQ(left, c.left_in_ring) << c.name;
        EXPECT_EQ(ring.pop(left.data(), 1), 0u) << c.name;
    }
}

TEST(SpscRing, IsEmptyAgainAfterAFullCycleOfPushesAndPops) {
    for (uint64_t capacity : {2u, 4u, 64u, 1024u}) {
        SpscRing<uint64_t> ring(capacity);
        uint64_t out = 0;
        // One item at a time takes both counters through each slot once. They end at `capacity`,
        // which the mask turns back into slot 0.
        for (uint64_t i = 0; i < capacity; ++i) {
            ASSERT_EQ(ring.push(&i, 1), 1u);
            ASSERT_EQ(ring.pop(&out, 1), 1u);
            ASSERT_EQ(out, i);
        }
        EXPECT_EQ(ring.pushed_count(), capacity);
        EXPECT_EQ(ring.popped_count(), capacity);
        EXPECT_EQ(ring.pop(&out, 1), 0u);
        // Behaves as empty: a whole ring's worth fits again, across the wrap.
        std::vector<uint64_t> batch(capacity, 7);
        EXPECT_TRUE(ring.push_all(batch.data(), capacity));
        // The counters now stand at capacity read and 2 * capacity written, so the free space is
        // capacity + capacity - 2 * capacity = 0.
        EXPECT_EQ(ring.push(batch.data(), 1), 0u);
        EXPECT_EQ(ring.pop(batch.data(), capacity), capacity);
    }
}

TEST(SpscRing, DiscardDropsTheOldestUnread) {
    SpscRing<int> ring(8);
    const int items[] = {1, 2, 3, 4, 5};
    ring.push(items, 5);
    // Moves the read counter from 0 to 3 without copying anything, so the pop below starts at the
    // item 4 and finds two items.
    EXPECT_EQ(ring.discard(3), 3u);
    int out[8] = {};
    ASSERT_EQ(ring.pop(out, 8), 2u);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(ring.discard(10), 0u);
    ring.push(items, 2);
    EXPECT_EQ(ring.discard(10), 2u);  // no more than is there
    EXPECT_EQ(ring.popped_count(), ring.pushed_count());
}

TEST(SpscRing, BusySideGetsNothingWithoutWaiting) {
    SpscRing<int> ring(4);
    int item = 1;
    // Setting the flag by hand imitates a push in progress. A refused call must leave the flag
    // set, as it belongs to the running one; the second refusal depends on that.
    SpscRingTestAccess::producer_busy(ring) = true;
    EXPECT_EQ(ring.push(&item, 1), 0u);
    EXPECT_FALSE(ring.push_all(&item, 1));
    SpscRingTestAccess::producer_busy(ring) = false;
    ASSERT_EQ(ring.push(&item, 1), 1u);
    SpscRingTestAccess::consumer_busy(ring) = true;
    EXPECT_EQ(ring.pop(&item, 1), 0u);
    EXPECT_EQ(ring.discard(1), 0u);
    SpscRingTestAccess::consumer_busy(ring) = false;
    EXPECT_EQ(ring.pop(&item, 1), 1u);
}

TEST(SpscRing, SecondProducerNeverCorruptsTheCounters) {
    SpscRing<uint64_t> ring(16);
    std::atomic<uint64_t> pushed{0};
    std::atomic<bool> stop{false};
    auto produce = [&] {
        const uint64_t one = 1;
        while (!stop) {
            // A producer that finds the other one inside push gets 0 as well, so `pushed` adds up
            // only what the ring took.
            const uint64_t n = ring.push(&one, 1);
            if (n == 0) std::this_thread::yield();  // the ring is full: let the reader run
            pushed += n;
        }
    };
    std::thread a(produce), b(produce);
    uint64_t popped = 0;
    while (popped < 100000) {
        uint64_t out[16];
        const uint64_t n = ring.pop(out, 16);
        if (n == 0) std::this_thread::yield();
        popped += n;
    }
    // Both producers must be joined before the last drain, or an item pushed after it would be
    // missing from `popped`. A full ring cannot keep them from seeing `stop`, since push does not
    // wait.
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
