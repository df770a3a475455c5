/*
 * Drives a WavStreamWriter over a whole buffer in blocks, reporting progress and looking for a
 * cancel before each one. Planar audio is interleaved into a scratch vector on the way, while
 * audio already in playing order is passed on without a copy. Leaving early at any point destroys
 * the local writer unfinished, so the target name is only given out by the finish call at the end.
 */
#include "core/audio/wav/wav_writer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/audio/wav/wav_stream_writer.h"

namespace veltrane {
namespace {

constexpr size_t kReportEveryFrames = 4096;

// Stores the progress after `written` of `total` frames, then reads the cancel flag.
bool report(WriteProgress& progress, size_t written, size_t total) {
    // The WAV phase fills the last 12 % of the export's bar, after rendering.
    const double fraction = total == 0 ? 1.0 : static_cast<double>(written) / static_cast<double>(total);
    // At 4,096 of 10,000 frames this stores 0.88 + 0.12 × 0.4096, about 0.929.
    progress.store(static_cast<float>(std::min(1.0, 0.88 + 0.12 * fraction)));
    return !progress.cancel_requested();
}

// The frames [first, first + count) of the buffer, interleaved.
std::span<const float> interleaved_frames(const AudioBuffer& buffer, size_t channels, size_t first, size_t count,
                                          std::vector<float>& scratch) {
    // With one channel, planar and interleaved order are the same. The returned view is good only
    // while the buffer lives.
    if (!buffer.planar || channels == 1) return std::span(buffer.samples).subspan(first * channels, count * channels);
    const size_t frames = buffer.frame_count();
    // Resized for each block, so a short last block yields a view of just its own samples. The
    // next call overwrites them.
    scratch.resize(count * channels);
    for (size_t frame = 0; frame < count; ++frame) {
        for (size_t channel = 0; channel < channels; ++channel)
            scratch[frame * channels + channel] = buffer.samples[channel * frames + first + frame];
    }
    return scratch;
}

}  // namespace

uint8_t write_wav_file(WriteProgress& progress, const std::string& path, const AudioBuffer& buffer, WavFormat format,
                       std::string* cause) {
    const auto failed = [cause](std::string text) {
        if (cause) *cause = std::move(text);
        return kWavWriteFailed;
    };
    if (!validate_pcm(buffer)) return failed("the audio is not finite PCM at a valid rate");
    const uint16_t channels = buffer.layout.kind == ChannelLayout::Kind::Mono ? 1 : 2;
    const size_t frames = buffer.frame_count();
    WavStreamWriter writer(format, channels);
    if (auto begun = writer.begin(path, buffer.sample_rate, frames); !begun) return failed(begun.error().message);
    std::vector<float> scratch;
    for (size_t frame = 0; frame < frames; frame += kReportEveryFrames) {
        if (!report(progress, frame, frames)) return kWavCancelled;  // dropping the writer removes the file
        // For 10,000 frames the blocks are 4,096, 4,096 and 1,808. An empty buffer skips the loop
        // and still gets a header-only file.
        const size_t count = std::min(kReportEveryFrames, frames - frame);
        if (auto appended = writer.append(interleaved_frames(buffer, channels, frame, count, scratch)); !appended)
            return failed(appended.error().message);
    }
    if (!report(progress, frames, frames)) return kWavCancelled;
    progress.store(1.0f);
    // The last chance to cancel; a request made after this no longer stops the file from
    // appearing.
    if (progress.cancel_requested()) return kWavCancelled;
    if (auto finished = writer.finish(); !finished) return failed(finished.error().message);
    return kWavWritten;
}

}  // namespace veltrane
