/*
 * Checks the fake audio host through the same interface real hosts offer, plus the probe it keeps
 * for each direction's latest stream. A typical test configures devices, builds a stream with a
 * callback, starts it, pumps it on the test thread and then reads the recording, the counters or
 * what the callback collected. The probe is shared with the host, so it stays readable after the
 * stream is dropped. Two tests bring in other threads, one to drop a stream during a callback and
 * one for a stream that paces itself.
 */
#include "platform/audio/null_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <numeric>
#include <thread>

#include "base/test_support/allocation_counter.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;

StreamErrorCallback ignore_errors() {
    return [](const StreamError&) {};
}

// An output callback that writes 1, 2, 3, … across callbacks.
OutputDataCallback<int16_t> counting_output(std::shared_ptr<int16_t> next) {
    // The lambda holds its own reference to the counter, so the count lives as long as the
    // callback. The value is written before it is incremented: a counter that starts at 1 makes
    // the first sample 1.
    return [next](std::span<int16_t> samples) {
        for (int16_t& s : samples) s = (*next)++;
    };
}

// Index 0 is an output that takes stereo i16 at 44.1 to 48 kHz in buffers of 64 to 1024 frames;
// index 1 is an input that takes mono f32 at 8 to 96 kHz and states no buffer range. Several tests
// rely on these limits and on the microphone being at index 1.
NullHostConfig two_devices() {
    NullHostConfig config;
    NullDeviceSpec speakers;
    speakers.name = "Speakers";
    speakers.output_formats = {SupportedFormat{2, 44'100, 48'000, SampleFormat::I16, BufferSizeRange{64, 1024}}};
    NullDeviceSpec microphone;
    microphone.name = "Microphone";
    microphone.output = false;
    microphone.input = true;
    microphone.input_formats = {SupportedFormat{1, 8'000, 96'000, SampleFormat::F32, {}}};
    config.devices = {speakers, microphone};
    config.default_output = 0;
    config.default_input = 1;
    return config;
}

TEST(NullHost, ListsConfiguredDevicesWithDuplicateNamesAndDefaults) {
    NullHostConfig config;
    NullDeviceSpec a, b, unreadable;
    a.name = "Same";
    b.name = "Same";
    b.input = true;
    // The device without a readable name is also made the default output, to show that it is still
    // listed and still chosen; only asking for its name fails.
    unreadable.name.reset();
    config.devices = {a, b, unreadable};
    config.default_output = 2;
    NullHost host(config);

    auto outputs = host.output_devices();
    ASSERT_TRUE(outputs.ok());
    ASSERT_EQ(outputs->size(), 3u);
    EXPECT_EQ(*host.device_name((*outputs)[0]), "Same");
    EXPECT_EQ(*host.device_name((*outputs)[1]), "Same");
    EXPECT_FALSE(host.device_name((*outputs)[2]).ok());
    auto inputs = host.input_devices();
    ASSERT_TRUE(inputs.ok());
    // The device that works both ways must appear in both lists as the same handle, although
    // another device shares its name.
    EXPECT_EQ(*inputs, std::vector<AudioDevice>{(*outputs)[1]});
    EXPECT_EQ(host.default_output_device(), (*outputs)[2]);
    EXPECT_EQ(host.default_input_device(), std::nullopt);
}

TEST(NullHost, InjectedListingAndFormatFaults) {
    NullHostConfig config = two_devices();
    config.devices[0].formats_error = "formats are gone";
    config.faults.listing_error = "cannot list";
    NullHost host(config);
    EXPECT_EQ(host.output_devices().error().message, "cannot list");
    EXPECT_EQ(host.input_devices().error().message, "cannot list");

    // The default device is still found while listing fails, which lets the test reach the format
    // fault of that device on its own.
    const AudioDevice speakers = *host.default_output_device();
    EXPECT_EQ(host.default_output_format(speakers).error().message, "formats are gone");
    EXPECT_EQ(host.supported_output_formats(speakers).error().message, "formats are gone");
    EXPECT_EQ(host.supported_input_formats(speakers).error().message, "formats are gone");
    // The host has two devices, so neither an index past the end nor an id that is no number may
    // resolve to one.
    EXPECT_FALSE(host.device_name(AudioDevice{"7"}).ok());
    EXPECT_FALSE(host.device_name(AudioDevice{"x"}).ok());
}

TEST(NullHost, PumpedOutputRecordsWhatTheCallbackWrote) {
    NullHost host(two_devices());
    const AudioDevice speakers = *host.default_output_device();
    auto stream = host.build_output_stream(speakers, StreamConfig{2, 48'000, 64},
                                           counting_output(std::make_shared<int16_t>(1)), ignore_errors());
    ASSERT_TRUE(stream.ok());
    // The probe is taken while the stream exists and kept, because the checks after the drop read
    // through it.
    auto probe = host.last_output_stream();
    EXPECT_EQ(probe->pump(), 0u) << "nothing runs before start";
    ASSERT_TRUE((*stream)->start().ok());
    EXPECT_FALSE((*stream)->start().ok()) << "a stream starts once";

    EXPECT_EQ(probe->pump(3), 3u);
    // Three callbacks of 64 stereo frames give 384 samples, and the values 1 to 384 in order show
    // that no block was lost, repeated or swapped.
    std::vector<int16_t> expected(3 * 64 * 2);
    std::iota(expected.begin(), expected.end(), int16_t{1});
    EXPECT_EQ(probe->recorded<int16_t>(), expected);
    EXPECT_EQ(probe->callbacks_run(), 3u);
    EXPECT_EQ(probe->buffer_frames(), 64u);
    EXPECT_EQ(probe->requested_buffer_frames(), 64u);
    EXPECT_EQ(host.live_streams(), 1u);

    // Dropping the stream ends pumping and lowers the live count, but the recording stays with the
    // probe.
    stream->reset();
    EXPECT_TRUE(probe->dropped());
    EXPECT_EQ(probe->pump(), 0u);
    EXPECT_EQ(probe->recorded<int16_t>().size(), expected.size()) << "the recording outlives the stream";
    EXPECT_EQ(host.live_streams(), 0u);
}

TEST(NullHost, RecordingStopsAtItsCapacity) {
    NullHostConfig config = two_devices();
    config.recording_frames = 100;
    NullHost host(config);
    auto stream = host.build_output_stream(*host.default_output_device(), StreamConfig{2, 48'000, 64},
                                           counting_output(std::make_shared<int16_t>(1)), ignore_errors());
    ASSERT_TRUE(stream.ok() && (*stream)->start().ok());
    EXPECT_EQ(host.last_output_stream()->pump(3), 3u);
    // The three callbacks write 192 frames and the recording holds 100: the first block fits whole
    // and the second is cut after 36 frames. That leaves 200 stereo samples, while pump still
    // reports 3 callbacks.
    EXPECT_EQ(host.last_output_stream()->recorded<int16_t>().size(), 200u);
}

TEST(NullHost, RefusesStreamsTheDeviceDoesNotTake) {
    struct Case {
        const char* what;
        StreamConfig config;
        std::string message;
    };
    // Each case breaks one limit of the speakers and keeps the others valid, so the message shows
    // which check refused it. The texts are compared exactly, so a change of wording in the host
    // has to be made here too.
    const Case cases[] = {
        {"rate above the range", {2, 96'000, 64}, "unsupported stream configuration: 2 channels, i16 at 96000 Hz"},
        {"channel count", {1, 48'000, 64}, "unsupported stream configuration: 1 channels, i16 at 48000 Hz"},
        {"buffer below the range", {2, 48'000, 32}, "unsupported buffer size: 32"},
        {"buffer above the range", {2, 48'000, 2048}, "unsupported buffer size: 2048"},
    };
    NullHost host(two_devices());
    for (const Case& c : cases) {
        auto stream = host.build_output_stream(*host.default_output_device(), c.config,
                                               counting_output(std::make_shared<int16_t>(0)), ignore_errors());
        ASSERT_FALSE(stream.ok()) << c.what;
        EXPECT_EQ(stream.error().message, c.message) << c.what;
    }
    auto wrong_format = host.build_output_stream(*host.default_output_device(), StreamConfig{2, 48'000, 64},
                                                 OutputDataCallback<float>([](std::span<float>) {}), ignore_errors());
    EXPECT_FALSE(wrong_format.ok());
    // A refused build must not count as a live stream.
    EXPECT_EQ(host.live_streams(), 0u);
}

TEST(NullHost, InjectedBuildAndStartFaults) {
    NullHost host(two_devices());
    const AudioDevice speakers = *host.default_output_device();
    // Passing no frame count asks for the device's default buffer, which is the path a caller
    // falls back to when a fixed size is refused.
    const auto build = [&](std::optional<uint32_t> frames) {
        return host.build_output_stream(speakers, StreamConfig{2, 48'000, frames},
                                        counting_output(std::make_shared<int16_t>(0)), ignore_errors());
    };

    host.set_faults(NullHostFaults{.fixed_buffer_refusal = "fixed refused"});
    EXPECT_EQ(build(256).error().message, "fixed refused");
    auto fallback = build(std::nullopt);
    ASSERT_TRUE(fallback.ok());
    // The speakers do not set a default buffer, so the 512 comes from the device spec's own
    // default value. The probe keeps the requested size apart from the size in use.
    EXPECT_EQ(host.last_output_stream()->buffer_frames(), 512u) << "the device's default buffer";
    EXPECT_EQ(host.last_output_stream()->requested_buffer_frames(), std::nullopt);

    host.set_faults(NullHostFaults{.fixed_buffer_refusal = "fixed refused", .default_buffer_refusal = "default refused"});
    EXPECT_EQ(build(std::nullopt).error().message, "default refused");

    // Setting faults replaces the whole set, so the two refusals from before are gone and a build
    // with 256 frames succeeds again. The fault now shows only at start, and the stream stays
    // unpumpable.
    host.set_faults(NullHostFaults{.start_error = "will not start"});
    auto stream = build(256);
    ASSERT_TRUE(stream.ok());
    EXPECT_EQ((*stream)->start().error().message, "will not start");
    EXPECT_EQ(host.last_output_stream()->pump(), 0u);
}

TEST(NullHost, SlowBuildTakesAtLeastTheInjectedDelay) {
    NullHost host(two_devices());
    host.set_faults(NullHostFaults{.build_delay = 30ms});
    // The clock is read before the build because the delay is spent inside the build call itself.
    const auto before = std::chrono::steady_clock::now();
    auto stream = host.build_output_stream(*host.default_output_device(), StreamConfig{2, 48'000, 64},
                                           counting_output(std::make_shared<int16_t>(0)), ignore_errors());
    EXPECT_TRUE(stream.ok());
    EXPECT_GE(std::chrono::steady_clock::now() - before, 30ms);
}

TEST(NullHost, InjectedStreamErrorsReachTheErrorCallback) {
    NullHost host(two_devices());
    auto kinds = std::make_shared<std::vector<StreamErrorKind>>();
    auto stream = host.build_output_stream(*host.default_output_device(), StreamConfig{2, 48'000, 64},
                                           counting_output(std::make_shared<int16_t>(0)),
                                           [kinds](const StreamError& e) { kinds->push_back(e.kind); });
    ASSERT_TRUE(stream.ok() && (*stream)->start().ok());
    auto probe = host.last_output_stream();

    // Raising an error only leaves it pending; the callback hears of it during the next pump. Each
    // error is therefore pumped before the next one is raised, which also fixes the order checked
    // at the end.
    probe->raise_error(StreamErrorKind::Other);
    EXPECT_EQ(probe->pump(), 1u) << "other errors leave the stream running";
    probe->raise_error(StreamErrorKind::NoPlaybackClock);
    EXPECT_EQ(probe->pump(), 1u);
    probe->raise_error(StreamErrorKind::DeviceLost);
    // The pump still delivers the error but answers 0, as no data callback follows it.
    EXPECT_EQ(probe->pump(), 0u) << "a lost device delivers nothing more";
    EXPECT_EQ(probe->pump(), 0u);
    EXPECT_EQ(*kinds, (std::vector{StreamErrorKind::Other, StreamErrorKind::NoPlaybackClock,
                                   StreamErrorKind::DeviceLost}));
    // Only data callbacks are counted, so the three reported errors add nothing to the two blocks
    // that ran.
    EXPECT_EQ(probe->callbacks_run(), 2u);
}

TEST(NullHost, InputFeedsTheSignalInTheGivenBlocksThenSilence) {
    NullHost host(two_devices());
    // The device is mono, so frames and samples are the same number here. The block sizes 2 and 3
    // take turns and use up the five samples in two callbacks.
    host.set_input_signal(1, NullInputSignal{std::vector<float>{1, 2, 3, 4, 5}, {2, 3}});
    auto blocks = std::make_shared<std::vector<std::vector<float>>>();
    auto stream = host.build_input_stream(
        *host.default_input_device(), StreamConfig{1, 48'000, std::nullopt},
        InputDataCallback<float>([blocks](std::span<const float> s) { blocks->emplace_back(s.begin(), s.end()); }),
        ignore_errors());
    ASSERT_TRUE(stream.ok() && (*stream)->start().ok());
    EXPECT_EQ(host.last_input_stream()->pump(4), 4u);
    // The block sizes keep alternating after the signal has ended, so silence arrives as 2 and
    // then 3 zeros.
    EXPECT_EQ(*blocks, (std::vector<std::vector<float>>{{1, 2}, {3, 4, 5}, {0, 0}, {0, 0, 0}}));
}

TEST(NullHost, InputSignalMustBeInTheStreamsFormat) {
    NullHostConfig config = two_devices();
    // With i16 among the device's formats, the device accepts both types. The f32 stream is then
    // refused because of the signal's type alone, and this happens at build time, before any
    // callback.
    config.devices[1].input_formats.push_back(SupportedFormat{1, 8'000, 96'000, SampleFormat::I16, {}});
    config.devices[1].input_signal.samples = std::vector<int16_t>{1, 2};
    NullHost host(config);
    auto stream = host.build_input_stream(*host.default_input_device(), StreamConfig{1, 48'000, 64},
                                          InputDataCallback<float>([](std::span<const float>) {}), ignore_errors());
    ASSERT_FALSE(stream.ok());
    EXPECT_EQ(stream.error().message, "the null input signal is not in f32");
}

TEST(NullHost, PumpedCallbacksAllocateNothing) {
    NullHost host(two_devices());
    // Ten callbacks alternate between 100 and 37 frames and read 5 * 100 + 5 * 37 = 685 samples.
    // The signal has 1000, so the sum contains no silence.
    host.set_input_signal(1, NullInputSignal{std::vector<float>(1000, 0.5f), {100, 37}});
    auto output = host.build_output_stream(*host.default_output_device(), StreamConfig{2, 48'000, 64},
                                           counting_output(std::make_shared<int16_t>(0)),
                                           [](const StreamError&) {});
    float sum = 0;
    auto input = host.build_input_stream(
        *host.default_input_device(), StreamConfig{1, 48'000, 64},
        InputDataCallback<float>([&sum](std::span<const float> s) {
            for (float v : s) sum += v;
        }),
        [](const StreamError&) {});
    ASSERT_TRUE(output.ok() && input.ok() && (*output)->start().ok() && (*input)->start().ok());
    auto out_probe = host.last_output_stream();
    auto in_probe = host.last_input_stream();

    // The counter starts after the streams are built and started and the probes fetched, since
    // those steps may allocate. From here on, only pumping and error reports are measured.
    test_support::AllocationCounter counter;
    EXPECT_EQ(out_probe->pump(10), 10u);
    EXPECT_EQ(in_probe->pump(10), 10u);
    out_probe->raise_error(StreamErrorKind::Other);
    in_probe->raise_error(StreamErrorKind::DeviceLost);
    EXPECT_EQ(out_probe->pump(), 1u);
    // The lost device runs no data callback, so the sum below still covers exactly the ten blocks
    // from before.
    EXPECT_EQ(in_probe->pump(), 0u);
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.frees(), 0u);
    // 685 samples of 0.5 add up to 342.5.
    EXPECT_FLOAT_EQ(sum, 0.5f * 685);
}

// The callback's captured state is destroyed by whoever drops the stream, never by the pumping thread.
TEST(NullHost, DroppingWaitsForARunningCallbackAndDestroysItsStateOnTheDroppingThread) {
    NullHost host(two_devices());
    std::atomic<bool> inside{false}, release{false};
    struct Tracker {
        std::thread::id* destroyed_on;
        ~Tracker() { *destroyed_on = std::this_thread::get_id(); }
    };
    std::thread::id destroyed_on;
    // The temporary Tracker is destroyed at the end of this statement and already writes the test
    // thread's id. The later comparison with the dropping thread's id holds only if the shared
    // copy's destructor runs there afterwards.
    auto tracker = std::make_shared<Tracker>(Tracker{&destroyed_on});
    auto stream = host.build_output_stream(*host.default_output_device(), StreamConfig{2, 48'000, 64},
                                           OutputDataCallback<int16_t>([&, tracker](std::span<int16_t>) {
                                               inside = true;
                                               while (!release) std::this_thread::yield();
                                           }),
                                           ignore_errors());
    // Gives up the test's own reference, so that the callback's capture is the last owner.
    // Otherwise the Tracker would outlive the stream and be destroyed on the test thread.
    tracker.reset();
    ASSERT_TRUE(stream.ok() && (*stream)->start().ok());
    auto probe = host.last_output_stream();
    // The pump blocks inside the callback until release is set, so it needs a thread of its own.
    // The drop starts only once the callback is known to be running.
    std::thread pumper([&] { probe->pump(); });
    while (!inside) std::this_thread::yield();

    std::thread dropper([&] { stream->reset(); });
    // Gives the dropping thread time to reach the wait. If it is scheduled late the stream is
    // still live, so the check that follows cannot fail through timing alone.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(host.live_streams(), 1u) << "the drop waits for the callback";
    release = true;
    // The id is read before the join, because a joined thread object reports the empty id.
    const std::thread::id dropper_id = dropper.get_id();
    dropper.join();
    pumper.join();
    // Both joins come first, so the destructor's write to the plain id variable has finished and
    // is visible here.
    EXPECT_EQ(destroyed_on, dropper_id);
    EXPECT_EQ(host.live_streams(), 0u);
}

TEST(NullHost, PacedStreamsRunOnTheirOwnThreadUntilDropped) {
    NullHostConfig config = two_devices();
    config.pacing = NullPacing::Paced;
    NullHost host(config);
    auto stream = host.build_output_stream(*host.default_output_device(), StreamConfig{2, 48'000, 64},
                                           counting_output(std::make_shared<int16_t>(1)), ignore_errors());
    ASSERT_TRUE(stream.ok() && (*stream)->start().ok());
    auto probe = host.last_output_stream();
    // The stream already runs on its own thread, so pump has to answer 0 although the stream was
    // started.
    EXPECT_EQ(probe->pump(), 0u) << "a paced stream is never pumped";
    while (probe->callbacks_run() < 5) std::this_thread::yield();
    // The drop comes before the read so that the recording no longer grows while it is copied.
    stream->reset();
    const auto recorded = probe->recorded<int16_t>();
    // Five callbacks of 64 stereo frames make 640 samples; more may have run before the drop, so
    // this is a lower bound.
    ASSERT_GE(recorded.size(), 5u * 128);
    // The cast wraps the expected value in the same way as the callback's int16_t counter, so the
    // check also holds for a recording longer than 32767 samples.
    for (size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(recorded[i], static_cast<int16_t>(i + 1));
}

}  // namespace
}  // namespace veltrane
