/*
 * Checks audio buffers before they are written out and turns any channel layout into interleaved
 * stereo. The conversion copies or doubles samples where it can, and otherwise averages channels
 * frame by frame through one index helper that hides the planar or interleaved storage. Nothing
 * here changes its input or keeps state between calls.
 */
#include "core/audio/audio_buffer.h"

#include <algorithm>
#include <cmath>

namespace veltrane {
namespace {

// The sample of `channel` in `frame`, whichever way the buffer is laid out.
float sample_at(const AudioBuffer& buffer, size_t frames, size_t channels, size_t frame, size_t channel) {
    // With 3 frames of 2 channels, channel 1 of frame 1 is at index 1 + 1 * 3 = 4 when planar and
    // at 1 * 2 + 1 = 3 when interleaved.
    return buffer.planar ? buffer.samples[frame + channel * frames] : buffer.samples[frame * channels + channel];
}

// Mean of the channels first, first + 2, first + 4 ... of one frame; 0 when there are none.
float mean_of_every_other_channel(const AudioBuffer& buffer, size_t frames, size_t channels, size_t frame,
                                  size_t first) {
    // A Multi layout with one channel has no odd channels. Without this return its right side
    // would be 0 / 0, a NaN.
    if (first >= channels) return 0.0f;
    float sum = 0.0f;
    size_t count = 0;
    for (size_t channel = first; channel < channels; channel += 2, ++count) {
        sum += sample_at(buffer, frames, channels, frame, channel);
    }
    return sum / static_cast<float>(count);
}

}  // namespace

std::string_view debug_name(ChannelLayout::Kind kind) {
    switch (kind) {
        case ChannelLayout::Kind::Mono: return "Mono";
        case ChannelLayout::Kind::Stereo: return "Stereo";
        case ChannelLayout::Kind::Multi: break;
    }
    return "Multi";
}

std::ostream& operator<<(std::ostream& out, const ChannelLayout& layout) {
    out << debug_name(layout.kind);
    if (layout.kind == ChannelLayout::Kind::Multi) out << '(' << layout.multi_count << ')';
    return out;
}

std::string_view pcm_error_message(PcmError error) {
    switch (error) {
        case PcmError::Layout: return "PCM needs a sample rate and complete mono or stereo frames";
        case PcmError::NonFinite: break;
    }
    return "PCM contains a nonfinite sample";
}

Result<void, PcmError> validate_pcm(const AudioBuffer& buffer) {
    if (buffer.sample_rate == 0) return fail(PcmError::Layout);
    if (buffer.layout.kind == ChannelLayout::Kind::Multi) return fail(PcmError::Layout);
    // Mono needs no such test because one sample is a whole frame there. An empty buffer passes.
    if (buffer.layout.kind == ChannelLayout::Kind::Stereo && buffer.samples.size() % 2 != 0) {
        return fail(PcmError::Layout);
    }
    const bool all_finite =
        std::all_of(buffer.samples.begin(), buffer.samples.end(), [](float s) { return std::isfinite(s); });
    if (!all_finite) return fail(PcmError::NonFinite);
    return {};
}

AudioBuffer to_interleaved_stereo(const AudioBuffer& buffer) {
    AudioBuffer stereo{ChannelLayout::stereo(), {}, buffer.sample_rate, false};
    switch (buffer.layout.kind) {
        case ChannelLayout::Kind::Mono:
            stereo.samples.reserve(buffer.samples.size() * 2);
            for (float s : buffer.samples) stereo.samples.insert(stereo.samples.end(), {s, s});
            return stereo;
        case ChannelLayout::Kind::Stereo:
            if (!buffer.planar) {
                stereo.samples = buffer.samples;
                return stereo;
            }
            break;  // planar stereo is interleaved like any other two channels
        case ChannelLayout::Kind::Multi: break;
    }
    // A Multi layout with no channels has zero frames, so the result is empty and the loop never
    // runs.
    const size_t channels = buffer.channel_count();
    const size_t frames = buffer.frame_count();
    stereo.samples.resize(frames * 2);
    for (size_t frame = 0; frame < frames; ++frame) {
        // For planar stereo each mean covers a single sample, so values pass through unchanged.
        // With 5 channels the left gets the mean of 0, 2 and 4 and the right the mean of 1 and 3.
        stereo.samples[2 * frame] = mean_of_every_other_channel(buffer, frames, channels, frame, 0);
        stereo.samples[2 * frame + 1] = mean_of_every_other_channel(buffer, frames, channels, frame, 1);
    }
    return stereo;
}

}  // namespace veltrane
