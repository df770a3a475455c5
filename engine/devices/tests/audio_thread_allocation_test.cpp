#include <gtest/gtest.h>

#include "base/test_support/allocation_counter.h"
#include "engine/devices/device_callback.h"
#include "engine/playback/tests/renderer_harness.h"

namespace veltrane {
namespace {

using namespace renderer_testing;

// Thousands of blocks through every path of the renderer: new settings each few blocks, selections set,
// changed and removed, seeks while playing and paused, pauses, loops and the end of the track. Only the
// render calls are counted; publishing belongs to the user interface, which allocates the boxes.
TEST(RendererAllocation, RenderBlockNeverTouchesTheHeap) {
    Harness h(make_track(4000, [](std::size_t i) { return static_cast<float>(i % 100) / 100.0f; }));
    std::vector<float> left(512), right(512);
    uint64_t allocations = 0, frees = 0;
    RenderSettings settings = transparent_settings();

    for (int block = 0; block < 3000; ++block) {
        switch (block % 40) {
            case 3: settings.selection = Passage{0.1f, 0.3f, -14.0f}; break;
            case 9: settings.selection->loudness = -12.0f; break;
            case 15: settings.selection.reset(); break;
            case 17: h.transport().request_seek(0.8f); break;
            case 18: h.transport().request_seek(0.2f); break;
            case 21: h.transport().playing.store(0); break;
            case 23: h.transport().request_seek(0.5f); break;
            case 25: h.transport().playing.store(1); break;
            case 27: h.taps->loudness_reset_request.store(true); break;
            case 31: settings.repeat = static_cast<uint8_t>(1 - settings.repeat); break;
            default: break;
        }
        set_patch_value(settings.patch, ParamId::Input, static_cast<float>(block % 7) - 3.0f);
        h.publish(settings);
        if (block % 97 == 0) h.transport().playing.store(1);  // play again after an end

        const std::size_t frames = static_cast<std::size_t>(block * 37 % 513);
        const test_support::AllocationCounter counter;
        render_block(*h.renderer, std::span(left).first(frames), std::span(right).first(frames));
        allocations += counter.allocations();
        frees += counter.frees();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(frees, 0u);
}

// Live input end to end on one thread: capture callbacks of odd sizes (with ring overflows), output callbacks
// in two formats with priority requests, underruns and backlog cuts, and settings publications between
// them. Everything the audio threads run is inside the counted scope.
TEST(AudioThreadAllocation, CaptureAndOutputCallbacksNeverTouchTheHeap) {
    Harness h(nullptr);
    OutputCallbackState state;
    state.renderer = std::move(h.renderer);
    const std::shared_ptr<CaptureRing> ring = create_capture_ring();
    state.live_input = create_live_input_reader(ring);
    state.left.resize(300);
    state.right.resize(300);
    state.buffer_frames = 300;

    std::vector<int16_t> captured(2 * 70000, 1000);
    std::vector<float> device_f32(4 * 1024);
    std::vector<int16_t> device_i16(4 * 1024);
    RenderSettings settings = transparent_settings();
    uint64_t allocations = 0, frees = 0;

    for (int call = 0; call < 3000; ++call) {
        settings.listen_mode = call % 50 < 25 ? ListenMode::Stereo : ListenMode::Mono;
        set_patch_value(settings.patch, ParamId::Input, static_cast<float>(call % 5));
        h.publish(settings);
        if (call % 100 == 0) state.priority_request = PriorityRequest{300, 48000};
        state.channels = static_cast<uint32_t>(call % 4);
        // Mostly steady, with bursts that overflow the ring and pauses that starve the reader.
        const std::size_t capture_frames = call % 300 == 7 ? 70000 : (call % 97 < 20 ? 0 : 300 + call % 200);
        const std::size_t output_samples = static_cast<std::size_t>(call * 131 % 4096);

        const test_support::AllocationCounter counter;
        capture_callback<int16_t>(*ring, 2, std::span(captured).first(2 * capture_frames));
        if (call % 2 == 0) {
            fill_device_buffer<float>(std::span(device_f32).first(output_samples), state);
        } else {
            fill_device_buffer<int16_t>(std::span(device_i16).first(output_samples), state);
        }
        allocations += counter.allocations();
        frees += counter.frees();
    }
    EXPECT_GT(ring->glitches.load(), 10u);
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(frees, 0u);
}

}  // namespace
}  // namespace veltrane
