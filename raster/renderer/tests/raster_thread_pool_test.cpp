/*
 * Exercises the raster thread pool from outside, through whole frames and through direct fan-outs.
 * The frame tests compare pixels from different thread counts, from two renderers at once and from
 * a separately loaded module. The pool tests take a lease, run indexed jobs and count runs,
 * allocations and failures. The lifetime tests watch the thread count of the whole process, so
 * each takes its baseline before it creates the renderer or loads the module whose workers it
 * counts.
 */
#include "raster/renderer/raster_thread_pool.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/check.h"
#include "base/test_support/allocation_counter.h"
#include "base/test_support/process_threads.h"
#include "base/tests/expect_check_failure.h"
#include "raster/renderer/frame_pipeline.h"
#include "raster/renderer/tests/frame_fixture.h"

namespace veltrane::raster {
namespace {

// Restores the default thread count when a test ends.
struct ThreadCountScope {
    explicit ThreadCountScope(std::size_t threads) { set_raster_thread_count(threads); }
    // Locals declared after the scope are destroyed before it, so a test's renderers and leases
    // are gone by the time the count goes back to 0, the default.
    ~ThreadCountScope() { set_raster_thread_count(0); }
};

// Draws one fixture frame with a renderer of its own, so no cached state passes from one call to
// the next. The pixels are copied out because the target dies with the call.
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
    // The single-threaded frame is the reference, so a difference here means the result depends on
    // how the work was split.
    for (std::size_t threads : {2u, 8u}) {
        const ThreadCountScope scope(threads);
        EXPECT_EQ(render_fixture(300, 200), one) << threads << " threads";
    }
}

// Renderers on two threads at once: one fan-out holds the workers and the other renderer's jobs run on its own
// thread. Every frame of a sequence must come out as it does with each renderer alone.
TEST(RasterThreadPool, TwoRenderersOnTwoThreadsGiveWhatTheyGiveAlone) {
    const ThreadCountScope scope(4);
    struct Size {
        std::uint64_t width, height;
    };
    // Each sequence changes size and returns to an earlier one, so state a renderer keeps between
    // frames meets both the same and a different frame size.
    const std::vector<Size> sizes[] = {{{300, 200}, {300, 200}, {180, 260}, {300, 200}},
                                       {{257, 129}, {64, 64}, {257, 129}, {400, 90}}};
    auto render_sequence = [](const std::vector<Size>& sequence) {
        RasterRenderer renderer = new_raster_renderer(false);
        std::vector<std::vector<Pixel>> frames;
        bool first = true;
        for (const auto [width, height] : sequence) {
            SurfaceBuffer target = new_owned_surface_buffer(width, height);
            // Textures come only with the first frame. Later frames pass an empty delta and depend
            // on what the renderer stored.
            raster_render_frame(renderer, target,
                                testing::fixture_frame(static_cast<float>(width), static_cast<float>(height)),
                                first ? testing::fixture_textures() : TexturesDelta{}, 1.0f);
            first = false;
            frames.emplace_back(target.pixels().begin(), target.pixels().end());
        }
        return frames;
    };
    const auto alone_a = render_sequence(sizes[0]);
    const auto alone_b = render_sequence(sizes[1]);
    // How far the two threads overlap is up to the scheduler, so one round alone could pass
    // without any contention.
    for (int round = 0; round < 20; ++round) {
        std::vector<std::vector<Pixel>> together_a;
        std::vector<std::vector<Pixel>> together_b;
        std::thread other([&] { together_b = render_sequence(sizes[1]); });
        together_a = render_sequence(sizes[0]);
        // The join comes before both assertions: it makes together_b readable here, and a failed
        // ASSERT returns from the test, which would destroy a thread that is still joinable and
        // end the process.
        other.join();
        ASSERT_EQ(together_a, alone_a) << "round " << round;
        ASSERT_EQ(together_b, alone_b) << "round " << round;
    }
}

TEST(RasterThreadPool, EveryJobRunsOnceAndTheFanOutAllocatesNothing) {
    const ThreadCountScope scope(4);
    const RasterPoolLease lease = lease_raster_pool();
    std::vector<std::atomic<int>> runs(1000);
    auto job = [&](std::size_t index) { runs[index].fetch_add(1); };
    run_on_raster_pool(runs.size(), job);  // warm up
    // Counting starts after the warm-up run, so whatever the first fan-out allocates is left out
    // and only the 50 repeated ones are measured.
    const test_support::AllocationCounter counter;
    for (int i = 0; i < 50; ++i) run_on_raster_pool(runs.size(), job);
    EXPECT_EQ(counter.allocations(), 0u);
    // One warm-up run and 50 counted runs make 51 for each index; a skipped job would give less
    // and a repeated one more.
    for (const auto& count : runs) EXPECT_EQ(count.load(), 51);
}

TEST(RasterThreadPool, AFailedJobReachesTheCallerAndThePoolStaysUsable) {
    const ThreadCountScope scope(4);
    const RasterPoolLease lease = lease_raster_pool();
    // Only index 37 of the 100 fails, and the failure has to surface from run_on_raster_pool
    // itself.
    auto failing = [](std::size_t index) { VELTRANE_CHECK_MSG(index != 37, "job 37 failed"); };
    EXPECT_CHECK_FAILURE(run_on_raster_pool(100, failing), "job 37 failed");
    std::atomic<std::size_t> sum{0};
    auto adding = [&](std::size_t index) { sum += index; };
    run_on_raster_pool(100, adding);
    // The sum of 0 to 99 is 99 × 100 / 2 = 4950, so a job lost after the earlier failure would
    // show.
    EXPECT_EQ(sum.load(), 4950u);
}

TEST(RasterThreadPool, WorkersStartWithTheFirstRendererAndEndWithTheLast) {
    const ThreadCountScope scope(4);
    const std::size_t before = test_support::process_thread_count();
    {
        RasterRenderer first = new_raster_renderer(false);
        // Four raster threads add three to the process, as the calling thread is the fourth. The
        // second renderer below shares these workers and adds none.
        EXPECT_EQ(test_support::process_thread_count(), before + 3);
        RasterRenderer second = new_raster_renderer(false);
        EXPECT_EQ(test_support::process_thread_count(), before + 3);
    }
    EXPECT_TRUE(test_support::wait_for_thread_count(before));
}

TEST(RasterThreadPool, ShutdownIsSafeTwiceAndFramesStillRender) {
    const ThreadCountScope scope(4);
    const std::vector<Pixel> expected = render_fixture(120, 90);
    const std::size_t before = test_support::process_thread_count();
    RasterRenderer renderer = new_raster_renderer(false);
    // The renderer is still alive here, so the workers end through the explicit call and not
    // through its destruction. The second call finds the pool already shut down.
    shutdown_raster_thread_pool();
    shutdown_raster_thread_pool();
    EXPECT_TRUE(test_support::wait_for_thread_count(before));
    SurfaceBuffer target = new_owned_surface_buffer(120, 90);
    raster_render_frame(renderer, target, testing::fixture_frame(120, 90), testing::fixture_textures(), 1.0f);
    EXPECT_TRUE(std::ranges::equal(target.pixels(), expected));
}

// The module links its own copy of the rasteriser, as a plug-in does: its pool's workers must be gone once
// it has dropped its renderer, and unloading it must neither crash nor leave a thread running.
TEST(RasterThreadPool, ALoadedModuleRendersAndUnloadsWithoutLeavingAThread) {
    using RenderInModule = std::size_t (*)(std::uint32_t*, std::uint64_t, std::uint64_t, std::size_t);
    const std::vector<Pixel> expected = render_fixture(200, 150);
    const std::size_t before = test_support::process_thread_count();

    // RTLD_NOW resolves the module's symbols at load, so a missing one fails here and not in the
    // middle of a render. RTLD_LOCAL keeps its symbols from serving other libraries.
    void* module = dlopen(RASTER_TEST_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto render = reinterpret_cast<RenderInModule>(dlsym(module, "raster_module_render"));
    ASSERT_NE(render, nullptr) << dlerror();
    std::vector<Pixel> pixels(200 * 150);
    EXPECT_EQ(render(pixels.data(), 200, 150, 4), before + 3);  // its workers ran while it rendered
    EXPECT_EQ(pixels, expected);
    // The workers run code that lives in the module, so they must have ended before dlclose may
    // unmap it.
    EXPECT_TRUE(test_support::wait_for_thread_count(before));
    EXPECT_EQ(dlclose(module), 0) << dlerror();

    // RTLD_NOLOAD loads nothing and returns a handle only when the module is still resident, so
    // null shows that it was really unloaded.
    EXPECT_EQ(dlopen(RASTER_TEST_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stayed loaded";
    EXPECT_TRUE(test_support::wait_for_thread_count(before));
}

}  // namespace
}  // namespace veltrane::raster
