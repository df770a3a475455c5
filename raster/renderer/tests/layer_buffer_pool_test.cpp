/*
 * Checks which kept buffer a pool hands out for a requested pixel count, and what stays behind.
 * Buffers enter through keep_for_next_frame and leave through take, so capacity or data pointer
 * shows which one came back.
 */
#include "raster/renderer/layer_buffer_pool.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace veltrane::raster {
namespace {

// Only the capacity is set and the size stays 0, since room is what the pool is judged on.
std::vector<Pixel> buffer_with_room(std::size_t pixels) {
    std::vector<Pixel> buffer;
    buffer.reserve(pixels);
    return buffer;
}

// Kept buffers of 100, 300 and 1000 pixels; each case asks once from a fresh pool.
TEST(LayerBufferPool, TakesTheSmallestBufferWithRoomAndNoMoreThanTwiceIt) {
    // Asking for 50 may take the 100 buffer, as 2 * 50 reaches it; asking for 49 may not, as 98
    // falls short.
    const struct Case {
        std::size_t asked;
        std::size_t room;  // 0: none given
    } cases[] = {
        {100, 100}, {60, 100}, {50, 100}, {49, 0}, {101, 0}, {150, 300}, {300, 300}, {301, 0}, {500, 1000}, {1001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        LayerBufferPool pool;
        std::vector<std::vector<Pixel>> kept;
        for (std::size_t room : {1000u, 100u, 300u}) kept.push_back(buffer_with_room(room));
        pool.keep_for_next_frame(std::move(kept));
        const std::vector<Pixel> taken = pool.take(c.asked);
        EXPECT_EQ(taken.capacity(), c.room);
        EXPECT_EQ(pool.size(), c.room == 0 ? 3u : 2u);
    }
}

TEST(LayerBufferPool, ABufferIsTakenOnceAndTheNextFrameDropsWhatNoLayerTook) {
    LayerBufferPool pool;
    std::vector<std::vector<Pixel>> kept;
    kept.push_back(buffer_with_room(64));
    kept.push_back(buffer_with_room(64));
    // Moving a vector keeps its heap block, so these addresses still identify the buffers after
    // the hand-over.
    const Pixel* first = kept[0].data();
    const Pixel* second = kept[1].data();
    pool.keep_for_next_frame(std::move(kept));

    const std::vector<Pixel> taken = pool.take(64);
    EXPECT_TRUE(taken.data() == first || taken.data() == second);
    EXPECT_EQ(pool.size(), 1u);

    LayerBufferPool moved = std::move(pool);
    EXPECT_EQ(moved.size(), 1u);
    // Even an empty hand-over replaces the contents, which drops the one buffer left.
    moved.keep_for_next_frame({});
    EXPECT_EQ(moved.size(), 0u);
    EXPECT_EQ(moved.take(64).capacity(), 0u);
}

}  // namespace
}  // namespace veltrane::raster
