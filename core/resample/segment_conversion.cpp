#include "core/resample/segment_conversion.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/resample/resample_settings.h"

namespace veltrane {
namespace {

// Output frames asked of libsoxr per call; it takes in about as many source frames at a time, so the work
// stays in the caches.
constexpr std::size_t kFramesPerSoxrCall = 16384;
// Frames of silence a call takes; a small block, fed over and over.
constexpr std::size_t kSilenceFrames = 1024;

struct SoxrDeleter {
    void operator()(soxr_t soxr) const { soxr_delete(soxr); }
};
using SoxrStream = std::unique_ptr<struct soxr, SoxrDeleter>;

// Where the stream's input comes from: the source's frames, interleaved or one array per channel, or
// silence laid out the same way.
class SegmentInput {
public:
    static SegmentInput audio(const ResampleSource& source) {
        return SegmentInput(source.samples.data(), source.channels, source.samples.size() / source.channels, 1,
                            source.planar, kFramesPerSoxrCall);
    }
    // `silence` holds kSilenceFrames frames of every channel.
    static SegmentInput quiet(const ResampleSource& source, std::span<const float> silence) {
        return SegmentInput(silence.data(), source.channels, 0, 0, source.planar, kSilenceFrames);
    }

    std::size_t frames_per_call() const { return frames_per_call_; }

    // The input from frame `at` on, as libsoxr takes it.
    soxr_in_t at(std::uint64_t at) {
        const std::size_t offset = static_cast<std::size_t>(at) * step_;
        if (!planar_) return samples_ + offset * channels_;
        for (std::size_t c = 0; c < channels_; ++c) planes_[c] = samples_ + c * channel_stride_ + offset;
        return planes_.data();
    }

private:
    SegmentInput(const float* samples, std::size_t channels, std::size_t channel_stride, std::size_t step,
                 bool planar, std::size_t frames_per_call)
        : samples_(samples),
          channels_(channels),
          channel_stride_(channel_stride),
          step_(step),
          planar_(planar),
          frames_per_call_(frames_per_call) {}

    const float* samples_;
    std::size_t channels_;
    std::size_t channel_stride_;  // from one channel's array to the next when planar
    std::size_t step_;            // 1 for audio, 0 for silence, which is the same frames over and over
    bool planar_;
    std::size_t frames_per_call_;
    std::array<const float*, 2> planes_{};
};

// Where the stream's output goes: its first frames, from the lead-in, into scratch room and dropped, the
// rest into the segment's stretch of the result.
class SegmentOutput {
public:
    SegmentOutput(std::size_t channels, const ConversionSegment& segment, std::span<float> output)
        : channels_(channels),
          dropping_(segment.skipped_output),
          next_(output.data() + segment.output_begin * channels),
          wanted_(segment.output_end - segment.output_begin),
          scratch_(std::min<std::uint64_t>(segment.skipped_output, kFramesPerSoxrCall) * channels) {}

    bool complete() const { return dropping_ == 0 && wanted_ == 0; }

    // Where the next call writes and how many frames it may write.
    float* room() { return dropping_ > 0 ? scratch_.data() : next_; }
    std::size_t room_frames() const {
        return static_cast<std::size_t>(std::min<std::uint64_t>(dropping_ > 0 ? dropping_ : wanted_, kFramesPerSoxrCall));
    }

    void advance(std::size_t frames) {
        if (dropping_ > 0) {
            dropping_ -= frames;
            return;
        }
        next_ += frames * channels_;
        wanted_ -= frames;
    }

private:
    std::size_t channels_;
    std::uint64_t dropping_;
    float* next_;
    std::uint64_t wanted_;
    std::vector<float> scratch_;
};

// Feeds frames [begin, end) of `input` until they are used up or the output is complete.
soxr_error_t feed(soxr_t soxr, SegmentInput& input, std::uint64_t begin, std::uint64_t end, SegmentOutput& output) {
    while (begin < end && !output.complete()) {
        std::size_t used = 0, done = 0;
        const std::size_t frames =
            static_cast<std::size_t>(std::min<std::uint64_t>(end - begin, input.frames_per_call()));
        if (soxr_error_t error =
                soxr_process(soxr, input.at(begin), frames, &used, output.room(), output.room_frames(), &done)) {
            return error;
        }
        begin += used;
        output.advance(done);
        if (used == 0 && done == 0) break;  // the stream takes nothing more; the frame count is checked after
    }
    return nullptr;
}

// Ends the input and takes what the filter still holds.
soxr_error_t flush(soxr_t soxr, SegmentOutput& output) {
    while (!output.complete()) {
        std::size_t done = 0;
        if (soxr_error_t error = soxr_process(soxr, nullptr, 0, nullptr, output.room(), output.room_frames(), &done)) {
            return error;
        }
        if (done == 0) break;
        output.advance(done);
    }
    return nullptr;
}

// Silence after the audio: enough for the filter's reach past the last output frame to end inside it.
std::uint64_t flushing_silence_frames(std::uint32_t source_rate, std::uint32_t target_rate) {
    return (std::uint64_t{source_rate} + target_rate - 1) / target_rate + 258;
}

}  // namespace

std::optional<std::string> convert_segment(const ResampleSource& source, std::uint32_t target_rate,
                                           const ConversionSegment& segment, std::span<float> output) {
    const std::size_t channels = source.channels;
    const soxr_io_spec_t io = resample_io(source.planar);
    const soxr_quality_spec_t quality = resample_quality();
    const soxr_runtime_spec_t runtime = resample_runtime();
    soxr_error_t error = nullptr;
    const SoxrStream soxr(soxr_create(source.sample_rate, target_rate, static_cast<unsigned>(channels), &error, &io,
                                      &quality, &runtime));
    if (error != nullptr) return std::string(error);
    if (!soxr) return std::string("resampler could not be set up");

    SegmentOutput out(channels, segment, output);
    const std::array<float, kSilenceFrames * 2> silence{};
    SegmentInput quiet = SegmentInput::quiet(source, silence);
    SegmentInput audio = SegmentInput::audio(source);
    error = feed(soxr.get(), quiet, 0, segment.leading_silence, out);
    if (error == nullptr) error = feed(soxr.get(), audio, segment.feed_begin, segment.feed_end, out);
    if (error == nullptr && segment.last) {
        error = feed(soxr.get(), quiet, 0, flushing_silence_frames(source.sample_rate, target_rate), out);
    }
    if (error == nullptr) error = flush(soxr.get(), out);
    if (error != nullptr) return std::string(error);
    if (!out.complete()) return std::string("resampler did not flush the complete output duration");
    return std::nullopt;
}

}  // namespace veltrane
