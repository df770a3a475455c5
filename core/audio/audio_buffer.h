#pragma once
// The plain in-memory form of a piece of audio that the decoder, the sample-rate converter, the WAV writer
// and the track service hand to one another.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace veltrane {

// Mono, Stereo, or Multi with a channel count of its own.
struct ChannelLayout {
    enum class Kind : uint8_t { Mono, Stereo, Multi };

    Kind kind = Kind::Stereo;
    size_t multi_count = 0;  // the channel count of a Multi layout; 0 for the others

    static constexpr ChannelLayout mono() { return {Kind::Mono, 0}; }
    static constexpr ChannelLayout stereo() { return {Kind::Stereo, 0}; }
    static constexpr ChannelLayout multi(size_t count) { return {Kind::Multi, count}; }

    constexpr size_t channel_count() const {
        switch (kind) {
            case Kind::Mono: return 1;
            case Kind::Stereo: return 2;
            case Kind::Multi: break;
        }
        return multi_count;
    }

    friend constexpr bool operator==(const ChannelLayout&, const ChannelLayout&) = default;
};

// "Mono", "Stereo" or "Multi".
std::string_view debug_name(ChannelLayout::Kind kind);
// "Mono", "Stereo" or "Multi(n)".
std::ostream& operator<<(std::ostream& out, const ChannelLayout& layout);

struct AudioBuffer {
    ChannelLayout layout = ChannelLayout::stereo();
    std::vector<float> samples;  // every sample of every channel
    uint32_t sample_rate = 0;    // frames per second; 0 means no rate is set, which is invalid
    bool planar = false;         // false: frame by frame (L, R, L, R ...); true: channel after channel

    size_t channel_count() const { return layout.channel_count(); }
    // Whole frames; a trailing partial frame does not count.
    size_t frame_count() const { return channel_count() == 0 ? 0 : samples.size() / channel_count(); }
};

enum class PcmError : uint8_t {
    Layout,     // "PCM needs a sample rate and complete mono or stereo frames"
    NonFinite,  // "PCM contains a nonfinite sample"
};

std::string_view pcm_error_message(PcmError error);

// Whether the buffer can be written out: a rate, a Mono or Stereo layout with whole frames, and finite
// samples. Reports the first rule that fails, in that order.
Result<void, PcmError> validate_pcm(const AudioBuffer& buffer);

// A new interleaved stereo buffer at the same rate: Mono is doubled onto both channels, Stereo is
// interleaved if it was planar, and Multi puts the mean of its even channels on the left and of its odd
// channels on the right, dropping a trailing partial frame.
AudioBuffer to_interleaved_stereo(const AudioBuffer& buffer);

}  // namespace veltrane
