// Two threads on one ring: every pushed item arrives exactly once, whole and in order, with random batch
// sizes and both push kinds. Built also under ThreadSanitizer, where the runs are shorter. A side that can make no
// progress gives up its time slice, so the run stays short when the two threads share a core.

#include "core/channel/spsc_ring.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace veltrane {
namespace {

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kItems = 200'000;
#else
constexpr uint64_t kItems = 3'000'000;
#endif

// An item of the given size: a sequence number and a payload derived from it, so a torn copy shows.
template <size_t Bytes>
struct Sequenced {
    uint64_t sequence = 0;
    std::array<uint8_t, Bytes - sizeof(uint64_t)> payload{};

    static Sequenced make(uint64_t n) {
        Sequenced item;
        item.sequence = n;
        for (size_t i = 0; i < item.payload.size(); ++i) item.payload[i] = static_cast<uint8_t>(n * 31 + i);
        return item;
    }
    bool whole() const { return *this == make(sequence); }
    friend bool operator==(const Sequenced&, const Sequenced&) = default;
};

// The sizes of the system's rings: box pointers and live-input frames, scope frames, trace points and
// meter snapshots.
using ItemKinds = ::testing::Types<Sequenced<8>, Sequenced<16>, Sequenced<40>, Sequenced<64>>;

template <typename Item>
class SpscRingStress : public ::testing::Test {};
TYPED_TEST_SUITE(SpscRingStress, ItemKinds);

TYPED_TEST(SpscRingStress, EveryItemArrivesOnceAndInOrder) {
    using Item = TypeParam;
    SpscRing<Item> ring(256);

    std::thread producer([&] {
        std::mt19937 random(1);
        std::uniform_int_distribution<uint64_t> batch_size(1, 96);
        std::bernoulli_distribution all_or_nothing(0.5);
        std::vector<Item> batch(96);
        uint64_t next = 0;
        while (next < kItems) {
            const uint64_t count = std::min(batch_size(random), kItems - next);
            for (uint64_t i = 0; i < count; ++i) batch[i] = Item::make(next + i);
            uint64_t pushed = 0;
            if (all_or_nothing(random)) {
                if (ring.push_all(batch.data(), count)) pushed = count;
            } else {
                pushed = ring.push(batch.data(), count);
            }
            if (pushed == 0) std::this_thread::yield();
            next += pushed;
        }
    });

    std::mt19937 random(2);
    std::uniform_int_distribution<uint64_t> pop_size(1, 128);
    std::vector<Item> out(128);
    uint64_t expected = 0;
    uint64_t faults = 0;
    while (expected < kItems) {
        const uint64_t n = ring.pop(out.data(), pop_size(random));
        if (n == 0) std::this_thread::yield();
        for (uint64_t i = 0; i < n; ++i, ++expected)
            if (out[i].sequence != expected || !out[i].whole()) ++faults;
    }
    producer.join();
    EXPECT_EQ(faults, 0u);
    EXPECT_EQ(ring.pop(out.data(), 1), 0u);
    EXPECT_EQ(ring.pushed_count(), kItems);
    EXPECT_EQ(ring.popped_count(), kItems);
}

}  // namespace
}  // namespace veltrane
