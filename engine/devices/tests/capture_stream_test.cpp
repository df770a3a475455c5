/*
 * Checks how an input format is chosen for the output's rate and how a capture stream is opened on
 * a null host, from device lookup and buffer size to the first callback. The fixture builds a new
 * host from config_ at each open, so a test changes config_ first and then looks at the result,
 * the host and the shared ring.
 */
#include "engine/devices/capture_stream.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/null_host.h"

namespace veltrane {
namespace {

// The default range of 8,000 to 192,000 Hz takes in the 48,000 Hz used throughout, so the rate
// rules a format out only where a case names one.
SupportedFormat format(uint16_t channels, SampleFormat sample_format, uint32_t min_rate = 8'000,
                       uint32_t max_rate = 192'000, std::optional<BufferSizeRange> range = std::nullopt) {
    return SupportedFormat{channels, min_rate, max_rate, sample_format, range};
}

TEST(CaptureFormat, PrefersStereoThenWideThenFloatThenFewerChannels) {
    using F = SampleFormat;
    struct Case {
        const char* what;
        std::vector<SupportedFormat> offered;
        std::optional<SupportedFormat> chosen;
    };
    // The order of the rules shows where they conflict: four channels of I16 beat mono F32, so the
    // channel count weighs more than the sample type, which decides only between the two
    // six-channel offers. Among equals the first one offered stays ahead.
    const Case cases[] = {
        {"stereo before everything", {format(6, F::F32), format(1, F::F32), format(2, F::I16)}, format(2, F::I16)},
        {"wide before mono", {format(1, F::F32), format(4, F::I16)}, format(4, F::I16)},
        {"six channels: f32 before i16", {format(6, F::I16), format(6, F::F32)}, format(6, F::F32)},
        {"fewer channels last", {format(8, F::I32), format(4, F::I32)}, format(4, F::I32)},
        {"stable among equals", {format(2, F::I16), format(2, F::I32)}, format(2, F::I16)},
        {"rate outside every range", {format(2, F::F32, 44'100, 44'100)}, std::nullopt},
        {"sample formats the ring cannot take", {format(2, F::F64), format(2, F::U8), format(2, F::I8)}, std::nullopt},
        {"no channels", {format(0, F::F32)}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_capture_format(c.offered, 48'000), c.chosen) << c.what;
    }
}

class CaptureStreamTest : public ::testing::Test {
protected:
    // The only device is a microphone and there is no default output, so capture has to open
    // without one.
    CaptureStreamTest() {
        NullDeviceSpec mic;
        mic.name = "Mic";
        mic.output = false;
        mic.input = true;
        config_.devices = {mic};
        config_.default_output = std::nullopt;
        config_.default_input = 0;
    }

    // Without an argument this asks for \"Mic\" by name; an explicit nullopt asks for the default
    // input. The ring is kept from one open to the next, unlike the host.
    Result<std::unique_ptr<AudioStream>, EngineFailure> open(std::optional<std::string> name = "Mic") {
        host_ = std::make_unique<NullHost>(config_);
        return open_capture_stream(*host_, ring_, name, 48'000);
    }

    NullHostConfig config_;
    std::unique_ptr<NullHost> host_;
    std::shared_ptr<CaptureRing> ring_ = create_capture_ring();
};

TEST_F(CaptureStreamTest, FailuresGiveInputOrRateWithTheHostsWords) {
    // The unchanged setup must open first, otherwise the rows below could fail for a reason of
    // their own. The result is a temporary, so its stream is released at the end of the statement.
    EXPECT_EQ(open(std::nullopt).ok(), true);
    const NullHostConfig healthy = config_;
    const struct {
        const char* name;
        std::optional<std::string> input;
        std::function<void(NullHostConfig&)> change;
        EngineError error;
        const char* cause;
    } rows[] = {
        {"unknown name", "Studio", [](NullHostConfig&) {}, EngineError::Input, "input device not found: Studio"},
        {"no default", std::nullopt, [](NullHostConfig& c) { c.default_input = std::nullopt; }, EngineError::Input,
         "no default input device"},
        {"listing fails", "Mic", [](NullHostConfig& c) { c.faults.listing_error = "no card"; }, EngineError::Input,
         "input device not found: Mic"},
        {"formats unreadable", "Mic", [](NullHostConfig& c) { c.devices[0].formats_error = "unreadable"; },
         EngineError::Input, "could not read the input formats: unreadable"},
        {"no format at the rate", "Mic",
         [](NullHostConfig& c) { c.devices[0].input_formats = {format(2, SampleFormat::F32, 96'000, 96'000)}; },
         EngineError::Rate, "no input format takes the output's 48000 Hz"},
        {"both builds refused", "Mic",
         [](NullHostConfig& c) {
             // Two refusals are set, one for a fixed buffer size and one for the device's default,
             // and the cause must carry the words of the latter.
             c.faults.fixed_buffer_refusal = "no";
             c.faults.default_buffer_refusal = "no period";
         },
         EngineError::Input, "input stream: no period"},
        {"start fails", "Mic", [](NullHostConfig& c) { c.faults.start_error = "busy"; }, EngineError::Input,
         "could not start the input stream: busy"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts again from the healthy copy, so that its one change is the only fault.
        config_ = healthy;
        row.change(config_);
        const auto opened = open(row.input);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().error, row.error);
        EXPECT_NE(opened.error().cause.find(row.cause), std::string::npos) << opened.error().cause;
        // This matters most for a failing start, where the stream has already been built and must
        // be let go again.
        EXPECT_EQ(host_->live_streams(), 0u);
    }
}

TEST_F(CaptureStreamTest, AsksForFiveHundredTwelveFramesWithinTheDeviceRange) {
    struct Case {
        std::optional<BufferSizeRange> range;
        std::optional<uint32_t> asked;
    };
    // 512 is moved into the device's range: a minimum of 1024 raises it to 1024 and a maximum of
    // 256 lowers it to 256. Without a range no size is asked for.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {BufferSizeRange{64, 4096}, 512},
        {BufferSizeRange{1024, 4096}, 1024},
        {BufferSizeRange{64, 256}, 256},
        {BufferSizeRange{2048, 1024}, std::nullopt},  // no size can meet it: the device's default
    };
    for (const Case& c : cases) {
        config_.devices[0].input_formats = {format(2, SampleFormat::F32, 8'000, 192'000, c.range)};
        auto stream = open();
        ASSERT_TRUE(stream.ok());
        EXPECT_EQ(host_->last_input_stream()->requested_buffer_frames(), c.asked);
        EXPECT_TRUE(host_->last_input_stream()->started());
    }
}

TEST_F(CaptureStreamTest, AMonoDeviceFeedsBothSidesAndAnErrorMarksTheRing) {
    config_.devices[0].input_formats = {format(1, SampleFormat::I16)};
    // One block of three mono frames. Scaled by 32768 they are -1, 0.5 and 0, and each value must
    // appear on both sides.
    config_.devices[0].input_signal.samples = std::vector<int16_t>{-32768, 16384, 0};
    config_.devices[0].input_signal.block_frames = {3};
    auto stream = open();
    ASSERT_TRUE(stream.ok());
    auto input = host_->last_input_stream();
    input->pump(1);
    StereoFrame frames[3];
    ASSERT_EQ(ring_->frames.pop(frames, 3), 3u);
    EXPECT_EQ(frames[0], (StereoFrame{-1.0f, -1.0f}));
    EXPECT_EQ(frames[1], (StereoFrame{0.5f, 0.5f}));

    // The error is delivered with the next pump, and the ring's flag is how the reading side
    // learns of it.
    input->raise_error(StreamErrorKind::Other);
    input->pump(1);
    EXPECT_TRUE(ring_->failed.load());
}

}  // namespace
}  // namespace veltrane
