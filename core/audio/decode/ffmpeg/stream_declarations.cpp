#include "core/audio/decode/ffmpeg/stream_declarations.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace veltrane {
namespace {

constexpr int kStreamInfoBytes = 34;

struct StreamInfo {
    uint32_t max_block_frames;
    uint32_t sample_rate;  // 0 when the block leaves it to the frames
    uint32_t channels;
};

// FLAC's STREAMINFO: 16-bit minimum and maximum block sizes, 24-bit minimum and maximum frame sizes, then
// a 20-bit rate, 3 bits of channels − 1, 5 bits of bits per sample − 1 and 36 bits of total samples. The
// extradata is the bare block, or the stream marker and block header before it.
std::optional<StreamInfo> flac_stream_info(const AVCodecParameters& codec) {
    if (codec.codec_id != AV_CODEC_ID_FLAC || codec.extradata == nullptr) return std::nullopt;
    const uint8_t* block = codec.extradata;
    int size = codec.extradata_size;
    if (size >= 8 + kStreamInfoBytes && std::memcmp(block, "fLaC", 4) == 0) {
        block += 8;
        size -= 8;
    }
    if (size < kStreamInfoBytes) return std::nullopt;
    StreamInfo info;
    info.max_block_frames = static_cast<uint32_t>(block[2]) << 8 | block[3];
    info.sample_rate = static_cast<uint32_t>(block[10]) << 12 | static_cast<uint32_t>(block[11]) << 4 | block[12] >> 4;
    info.channels = ((block[12] >> 1) & 0x7u) + 1;
    return info;
}

}  // namespace

DeclaredParameters declared_parameters(const AVStream& stream) {
    const AVCodecParameters& codec = *stream.codecpar;
    DeclaredParameters declared;
    if (codec.sample_rate > 0) declared.sample_rate = static_cast<uint32_t>(codec.sample_rate);
    // A header that states a rate with no channels declares zero channels.
    if (codec.ch_layout.nb_channels > 0 || declared.sample_rate) {
        declared.channels = static_cast<uint64_t>(std::max(codec.ch_layout.nb_channels, 0));
    }
    if (codec.frame_size > 0) declared.max_frames_per_packet = static_cast<uint64_t>(codec.frame_size);
    if (const auto info = flac_stream_info(codec)) {
        if (info->sample_rate > 0) declared.sample_rate = info->sample_rate;
        declared.channels = info->channels;
        if (info->max_block_frames > 0) declared.max_frames_per_packet = info->max_block_frames;
    }
    if (declared.sample_rate && stream.duration != AV_NOPTS_VALUE && stream.duration >= 0 &&
        stream.time_base.num > 0 && stream.time_base.den > 0) {
        const AVRational frame_time{1, static_cast<int>(*declared.sample_rate)};
        const int64_t frames = av_rescale_q(stream.duration, stream.time_base, frame_time);
        if (frames >= 0) declared.total_frames = static_cast<uint64_t>(frames);
    }
    return declared;
}

bool rate_needs_first_packet(const AVStream& stream) { return !declared_parameters(stream).sample_rate; }

}  // namespace veltrane
