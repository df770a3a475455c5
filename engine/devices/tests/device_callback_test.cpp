/*
 * Plays device buffers through the output callback without an audio device and checks them sample
 * by sample. Callback moves a harness's renderer into a callback state, and fill passes one buffer
 * through it, with the state carried from one fill to the next. The format tests play the same
 * script once as float and once per sample type, and use table_value to get from one to the other.
 * The rest cover channel layouts, scratch limits, live input and the request to promote the audio
 * thread, seen through a fake promoter.
 */
#include "engine/devices/device_callback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <type_traits>

#include "base/numbers.h"
#include "core/audio/device_sample.h"
#include "engine/playback/tests/renderer_harness.h"
#include "platform/threads/audio_thread_priority.h"

namespace veltrane {
namespace {

using namespace renderer_testing;

// At 0.01 radians a frame the period is about 628 frames, so a short run reaches both peaks, and
// 0.9 keeps them inside full scale.
float wave(std::size_t i) { return 0.9f * std::sin(static_cast<float>(i) * 0.01f); }

// The renderer of a harness inside a callback state, as the output stream would build it.
struct Callback {
    explicit Callback(uint32_t channels, uint32_t buffer_frames = 256, SharedTrack track = make_track(20000, wave))
        : harness(std::move(track)) {
        // The harness's renderer has been moved from after this, so tests reach it through state;
        // the harness stays for its transport and its snapshot count.
        state.renderer = std::move(harness.renderer);
        state.left.resize(buffer_frames);
        state.right.resize(buffer_frames);
        state.channels = channels;
        state.buffer_frames = buffer_frames;
    }

    template <typename Sample>
    std::vector<Sample> fill(std::size_t samples) {
        // Prefilled with 42 so that a sample the callback leaves unwritten shows up where silence
        // is expected.
        std::vector<Sample> buffer(samples, Sample{42});
        fill_device_buffer<Sample>(buffer, state);
        return buffer;
    }

    Harness harness;
    OutputCallbackState state;
};

// The stored value of each format for a safe value v, straight from the format table.
template <typename Sample>
Sample table_value(float v) {
    if constexpr (std::is_floating_point_v<Sample>) {
        return static_cast<Sample>(v);
    } else {
        using Signed = std::make_signed_t<Sample>;
        // digits leaves out the sign bit: 15 for int16_t, a scale of 32768, and 7 for int8_t, a
        // scale of 128.
        const float scale = std::ldexp(1.0f, std::numeric_limits<Signed>::digits);
        // Saturation matters at the top: 1.0 * 32768 is one past the int16_t maximum and becomes
        // 32767, while -1.0 gives exactly -32768.
        const Signed value = saturating_cast<Signed>(v * scale);  // the product in single precision
        if constexpr (std::is_signed_v<Sample>) return value;
        // Unsigned formats move the signed value up by half the range, wrapping in the unsigned
        // type. For uint16_t, 0 becomes 32768, 32767 becomes 65535, and -32768 turns into 32768 +
        // 32768 = 65536, which wraps to 0.
        return static_cast<Sample>(static_cast<Sample>(value) + static_cast<Sample>(scale));
    }
}

// A scripted run: buffers of several sizes (some ending in a partial frame), a pause, seeks while paused
// and while playing, and play again, recorded sample by sample.
template <typename Sample>
std::vector<Sample> scripted_run() {
    // Each call needs a new harness: runs in different sample types are comparable because they
    // start from the same state and get the same commands between the same buffers.
    Callback callback(2);
    TransportState& transport = callback.harness.transport();
    std::vector<Sample> recorded;
    const auto play = [&](std::size_t samples) {
        const std::vector<Sample> buffer = callback.fill<Sample>(samples);
        recorded.insert(recorded.end(), buffer.begin(), buffer.end());
    };
    play(1000);
    play(777);
    transport.playing.store(0);
    play(600);
    transport.request_seek(0.5f);
    play(513);
    transport.playing.store(1);
    play(2048);
    transport.request_seek(0.1f);
    play(1501);
    play(64);
    return recorded;
}

template <typename Sample>
void expect_table_applied(const std::vector<float>& reference) {
    const std::vector<Sample> run = scripted_run<Sample>();
    // Guards the indexing below. A fatal failure leaves just this helper, so the caller still goes
    // on to the next format.
    ASSERT_EQ(run.size(), reference.size());
    for (std::size_t i = 0; i < run.size(); ++i) ASSERT_EQ(run[i], table_value<Sample>(reference[i])) << i;
}

TEST(DeviceCallback, EveryFormatIsTheFloatRunThroughTheFormatTable) {
    const std::vector<float> reference = scripted_run<float>();
    // Rules out a silent run, on which the format comparisons would prove little.
    EXPECT_TRUE(std::any_of(reference.begin(), reference.end(), [](float v) { return std::fabs(v) > 0.5f; }));
    EXPECT_EQ(reference[1776], 0.0f);  // the partial frame of the 777-sample buffer
    expect_table_applied<int8_t>(reference);
    expect_table_applied<int16_t>(reference);
    expect_table_applied<int32_t>(reference);
    expect_table_applied<int64_t>(reference);
    expect_table_applied<uint8_t>(reference);
    expect_table_applied<uint16_t>(reference);
    expect_table_applied<uint32_t>(reference);
    expect_table_applied<uint64_t>(reference);
    expect_table_applied<double>(reference);
}

TEST(DeviceCallback, TheTableAtItsEdges) {
    EXPECT_EQ(table_value<int16_t>(device_safe(1.5f)), 32767);
    EXPECT_EQ(table_value<uint16_t>(device_safe(1.5f)), 65535);
    EXPECT_EQ(table_value<int16_t>(-1.0f), -32768);
    EXPECT_EQ(table_value<uint16_t>(-1.0f), 0);
    // 128 is the zero level of uint8_t, so NaN has to leave device_safe as 0.
    EXPECT_EQ(table_value<uint8_t>(device_safe(NAN)), 128);
    EXPECT_EQ(table_value<int32_t>(1.0f), 2147483647);
    EXPECT_EQ(table_value<int64_t>(1.0f), 9223372036854775807);
}

TEST(DeviceCallback, StereoIsSpreadOverTheDeviceChannels) {
    // Four renderers on equal tracks, so frame i is the same moment in each. The sample counts
    // below give 1,000 frames every time: 2000 / 2, 1000 / 1 and 6000 / 6, with zero channels
    // treated as one.
    Callback stereo(2), mono(1), zero(0), six(6);
    const std::vector<float> pairs = stereo.fill<float>(2000);
    const std::vector<float> mid = mono.fill<float>(1000);
    const std::vector<float> mid_too = zero.fill<float>(1000);
    const std::vector<float> wide = six.fill<float>(6000);
    for (std::size_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(mid[i], (pairs[2 * i] + pairs[2 * i + 1]) * 0.5f) << i;
        ASSERT_EQ(mid_too[i], mid[i]) << i;
        ASSERT_EQ(wide[6 * i], pairs[2 * i]) << i;
        ASSERT_EQ(wide[6 * i + 1], pairs[2 * i + 1]) << i;
        for (std::size_t k = 2; k < 6; ++k) ASSERT_EQ(wide[6 * i + k], 0.0f) << i;
    }
}

TEST(DeviceCallback, TheRendererIsCalledInChunksOfAtMostTheScratchSize) {
    Callback callback(2, 256);
    callback.fill<int16_t>(2000);
    // 1,000 frames: calls of 256, 256, 256 and 232, one meter snapshot each.
    EXPECT_EQ(callback.harness.snapshots_pushed(), 4u);
    // The chunks follow on from each other: 1,000 frames out move the cursor by 1,000.
    EXPECT_EQ(callback.state.renderer->playback->cursor.position, 1000u);
}

TEST(DeviceCallback, NoScratchCapacityPlaysTheFormatsSilence) {
    Callback callback(2, 0);
    const std::vector<uint8_t> bytes = callback.fill<uint8_t>(100);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t v) { return v == 128; }));
    EXPECT_EQ(callback.harness.snapshots_pushed(), 0u);

    Callback short_right(2, 256);
    // buffer_frames still says 256, but one empty side leaves no room to render, so the usable
    // size has to come from the vectors themselves.
    short_right.state.right.clear();
    const std::vector<uint16_t> words = short_right.fill<uint16_t>(100);
    EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](uint16_t v) { return v == 32768; }));
}

TEST(DeviceCallback, LiveInputFillsTheSlicesAndLearnsTheOutputBlock) {
    Callback callback(3, 256, nullptr);
    const std::shared_ptr<CaptureRing> ring = create_capture_ring();
    callback.state.live_input = create_live_input_reader(ring);
    const std::vector<float> captured(2 * 256, 0.5f);
    for (int block = 0; block < 9; ++block) capture_callback<float>(*ring, 2, captured);  // 2,304 frames

    // 1,000 whole frames and two stray samples, which must not count towards the block. The
    // latency learned is that of the whole device buffer, not of a 256-frame chunk.
    callback.fill<float>(3 * 1000 + 2);
    EXPECT_EQ(callback.state.live_input->requested_latency, 1000u);
    EXPECT_TRUE(callback.state.live_input->primed);
    EXPECT_EQ(ring->frames.popped_count(), 1000u);
    const std::vector<float> out = callback.fill<float>(3 * 1000);
    EXPECT_NEAR(out[3 * 999], 0.5f, 1e-6f);  // the input, through the transparent chain
    EXPECT_EQ(out[3 * 999 + 2], 0.0f);
}

// The fake promotion records what it was asked and answers as told.
struct FakePromoter {
    // Static because promote has no object to record into. The values outlive a test, so SetUp
    // resets the count and each test sets grant itself.
    static inline std::atomic<int> calls{0};
    static inline std::atomic<uint32_t> frames{0}, rate{0};
    static inline std::atomic<bool> grant{true};
    static bool promote(uint32_t buffer_frames, uint32_t sample_rate) {
        ++calls;
        frames = buffer_frames;
        rate = sample_rate;
        return grant.load();
    }
};

class DeviceCallbackPromotion : public ::testing::Test {
protected:
    void SetUp() override {
        FakePromoter::calls = 0;
        previous_ = set_audio_thread_promoter(&FakePromoter::promote);
    }
    void TearDown() override { set_audio_thread_promoter(previous_); }

    // Each case runs on a fresh thread: the promotion record belongs to the thread.
    template <typename Body>
    static void on_fresh_thread(Body body) {
        std::thread thread(body);
        thread.join();
    }

    static void stream(uint32_t buffer_frames, uint32_t rate, int callbacks) {
        Callback callback(2, buffer_frames);
        callback.state.priority_request = PriorityRequest{buffer_frames, rate};
        for (int i = 0; i < callbacks; ++i) callback.fill<float>(2 * buffer_frames);
        // The request has to be used up whether it was granted, refused or not needed on a
        // promoted thread; left in place, it could be made again at the next callback.
        EXPECT_FALSE(callback.state.priority_request);
    }

private:
    AudioThreadPromoter previous_ = nullptr;
};

TEST_F(DeviceCallbackPromotion, OnlyTheFirstCallbackOfAStreamAsksWithTheRateRaisedTo8000) {
    FakePromoter::grant = true;
    on_fresh_thread([] {
        stream(128, 4000, 5);
        EXPECT_EQ(FakePromoter::calls.load(), 1);
        EXPECT_EQ(FakePromoter::frames.load(), 128u);
        EXPECT_EQ(FakePromoter::rate.load(), 8000u);
        EXPECT_TRUE(audio_thread_promoted());
        stream(256, 48000, 3);  // a second stream finds the thread promoted
        EXPECT_EQ(FakePromoter::calls.load(), 1);
    });
}

TEST_F(DeviceCallbackPromotion, AFailureIsNotRetriedWithinTheStream) {
    FakePromoter::grant = false;
    on_fresh_thread([] {
        stream(256, 48000, 5);
        EXPECT_EQ(FakePromoter::calls.load(), 1);
        EXPECT_EQ(FakePromoter::rate.load(), 48000u);
        EXPECT_FALSE(audio_thread_promoted());
    });
}

}  // namespace
}  // namespace veltrane
