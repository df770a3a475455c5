#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/devices/live_input_reader.h"

namespace veltrane {
namespace {

// A capture thread and an output thread at different block sizes, racing freely: every frame handed out
// is either captured input, a fade between captured frames, or a decaying tail, so it stays within the
// input's range; the ring's counters never cross. Meant to run under ThreadSanitizer as well.
TEST(LiveInputStress, CaptureAndOutputThreadsShareTheRing) {
    const std::shared_ptr<CaptureRing> ring = create_capture_ring();
    LiveInputReader reader = create_live_input_reader(ring);
    std::atomic<bool> capturing{true};

    std::thread capture([&] {
        std::vector<int16_t> block(2 * 256);
        for (int call = 0; call < 20000; ++call) {
            for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<int16_t>((call * 7 + i) % 20000 - 10000);
            capture_callback<int16_t>(*ring, 2, block);
            if (call % 64 == 0) std::this_thread::yield();
        }
        capturing = false;
    });

    std::vector<float> left(480), right(480);
    uint64_t out_of_range = 0;
    do {
        reader.requested_latency = left.size();
        read_capture_block(reader, left, right);
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (!(std::fabs(left[i]) <= 10000.0f / 32768.0f) || !(std::fabs(right[i]) <= 10000.0f / 32768.0f)) {
                ++out_of_range;
            }
        }
    } while (capturing.load());
    capture.join();

    EXPECT_EQ(out_of_range, 0u);
    EXPECT_LE(ring->frames.popped_count(), ring->frames.pushed_count());
    EXPECT_GT(ring->frames.popped_count(), 0u);
}

}  // namespace
}  // namespace veltrane
