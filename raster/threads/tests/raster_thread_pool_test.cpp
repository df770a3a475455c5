/*
 * Tests the raster thread pool through whole frames and through jobs run directly on it. Each test
 * sets the thread count with ThreadCountScope before any rendering or job; where a lease or
 * renderer shares its block, the scope is declared first and so destroyed last. Tests that run
 * jobs directly hold a lease, while the lifetime tests create renderers and watch the process's
 * thread count.
 */
#include "raster/threads/raster_thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <vector>

#include "core/base/check.h"
#include "core/base/test_support/allocation_counter.h"
#include "core/base/tests/expect_check_failure.h"
#include "raster/renderer/frame_pipeline.h"
#include "raster/renderer/tests/frame_fixture.h"

namespace veltrane::raster {
namespace {

// Linux lists one entry per thread of the process here, including the caller and threads unrelated
// to the pool, so tests compare differences, not totals.
std::size_t process_threads() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// Restores the default thread count when a test ends.
struct ThreadCountScope {
    explicit ThreadCountScope(std::size_t threads) { set_raster_thread_count(threads); }
    ~ThreadCountScope() { set_raster_thread_count(0); }
};

// The renderer lives only for this call, and the pixels are copied out before their surface is
// destroyed.
std::vector<Pixel> render_fixture(std::uint64_t width, std::uint64_t height) {
    RasterRenderer renderer = new_raster_renderer(false);
    SurfaceBuffer target = new_owned_surface_buffer(width, height);
    raster_render_frame(renderer, target, testing::fixture_frame(static_cast<float>(width), static_cast<float>(height)),
                        testing::fixture_textures(), 1.0f);
    return {target.pixels().begin(), target.pixels().end()};
}

TEST(RasterThreadPool, FramesAreIdenticalOnAnyThreadCount) {
    std::vector<Pixel> one;
    {
        const ThreadCountScope scope(1);
        one = render_fixture(300, 200);
    }
    for (std::size_t threads : {2u, 8u}) {
        const ThreadCountScope scope(threads);
        EXPECT_EQ(render_fixture(300, 200), one) << threads << " threads";
    }
}

TEST(RasterThreadPool, EveryJobRunsOnceAndTheFanOutAllocatesNothing) {
    const ThreadCountScope scope(4);
    const RasterPoolLease lease = lease_raster_pool();
    std::vector<std::atomic<int>> runs(1000);
    auto job = [&](std::size_t index) { runs[index].fetch_add(1); };
    // This run keeps first-use allocations out of the counter created next, and is why each job
    // ends at 51 runs: 1 + 50.
    run_on_raster_pool(runs.size(), job);  // warm up
    const test_support::AllocationCounter counter;
    for (int i = 0; i < 50; ++i) run_on_raster_pool(runs.size(), job);
    EXPECT_EQ(counter.allocations(), 0u);
    for (const auto& count : runs) EXPECT_EQ(count.load(), 51);
}

TEST(RasterThreadPool, AFailedJobReachesTheCallerAndThePoolStaysUsable) {
    const ThreadCountScope scope(4);
    const RasterPoolLease lease = lease_raster_pool();
    auto failing = [](std::size_t index) { VELTRANE_CHECK_MSG(index != 37, "job 37 failed"); };
    EXPECT_CHECK_FAILURE(run_on_raster_pool(100, failing), "job 37 failed");
    std::atomic<std::size_t> sum{0};
    auto adding = [&](std::size_t index) { sum += index; };
    run_on_raster_pool(100, adding);
    // 0 + 1 + … + 99 = 4950, reached on the same lease that saw the failure.
    EXPECT_EQ(sum.load(), 4950u);
}

TEST(RasterThreadPool, WorkersStartWithTheFirstRendererAndEndWithTheLast) {
    const ThreadCountScope scope(4);
    const std::size_t before = process_threads();
    {
        RasterRenderer first = new_raster_renderer(false);
        // The calling thread counts as one of the four, so three workers start; the second
        // renderer adds none.
        EXPECT_EQ(process_threads(), before + 3);
        RasterRenderer second = new_raster_renderer(false);
        EXPECT_EQ(process_threads(), before + 3);
    }
    EXPECT_EQ(process_threads(), before);
}

TEST(RasterThreadPool, ShutdownIsSafeTwiceAndFramesStillRender) {
    const ThreadCountScope scope(4);
    const std::vector<Pixel> expected = render_fixture(120, 90);
    // The renderer behind expected is already gone, so this baseline holds no workers of its own.
    const std::size_t before = process_threads();
    RasterRenderer renderer = new_raster_renderer(false);
    shutdown_raster_thread_pool();
    shutdown_raster_thread_pool();
    EXPECT_EQ(process_threads(), before);
    SurfaceBuffer target = new_owned_surface_buffer(120, 90);
    raster_render_frame(renderer, target, testing::fixture_frame(120, 90), testing::fixture_textures(), 1.0f);
    EXPECT_TRUE(std::ranges::equal(target.pixels(), expected));
}

}  // namespace
}  // namespace veltrane::raster
