#include "core/audio/decode/decode_audio_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/audio/decode/aiff_inspection.h"
#include "core/audio/decode/decode_checks.h"
#include "core/audio/decode/riff_inspection.h"
#include "core/audio/decode/sample_accumulator.h"
#include "core/audio/decode/snapshot_source.h"
#include "core/audio/decode/ffmpeg/stream_declarations.h"

namespace veltrane {
namespace {

constexpr int kReadBufferBytes = 65'536;

// The demuxers of the formats we open. Keeping to them means a file can never make the library pick a
// playlist or concatenation demuxer that would open other files or URLs.
constexpr const char* kFormatWhitelist = "wav,aiff,flac,mp3,ogg,mov";

// The library's side of the source: the source itself and its failure during the current library call,
// whose text explains the call's error better than the library's own code for it.
struct SourceLink {
    SnapshotSource* source;
    std::optional<IoError> failure;
};

int read_callback(void* opaque, uint8_t* buffer, int size) {
    auto& link = *static_cast<SourceLink*>(opaque);
    auto got = link.source->read(buffer, static_cast<size_t>(size));
    if (!got) {
        link.failure = got.error();
        return AVERROR(got.error().os_error != 0 ? got.error().os_error : EIO);
    }
    return *got == 0 ? AVERROR_EOF : static_cast<int>(*got);
}

int64_t seek_callback(void* opaque, int64_t offset, int whence) {
    auto& link = *static_cast<SourceLink*>(opaque);
    if (whence & AVSEEK_SIZE) return static_cast<int64_t>(link.source->length());
    SeekOrigin origin;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: origin = SeekOrigin::Start; break;
        case SEEK_CUR: origin = SeekOrigin::Current; break;
        case SEEK_END: origin = SeekOrigin::End; break;
        default: return AVERROR(EINVAL);
    }
    auto position = link.source->seek(offset, origin);
    if (!position) {
        link.failure = position.error();
        return AVERROR(EINVAL);
    }
    return static_cast<int64_t>(*position);
}

// Nested files are never opened: a container that asks for one gets a permission error.
int refuse_nested_open(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

struct AvioDeleter {
    void operator()(AVIOContext* context) const {
        av_freep(&context->buffer);
        avio_context_free(&context);
    }
};
struct FormatDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

std::string library_error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The text of a failure of a call that reads the source: the source's own when it failed during the call.
std::string reading_error_text(int code, const SourceLink& link) {
    return link.failure ? link.failure->message : library_error_text(code);
}

std::optional<DecodedSampleFormat> decoded_format(int format) {
    switch (av_get_packed_sample_fmt(static_cast<AVSampleFormat>(format))) {
        case AV_SAMPLE_FMT_U8: return DecodedSampleFormat::U8;
        case AV_SAMPLE_FMT_S16: return DecodedSampleFormat::S16;
        case AV_SAMPLE_FMT_S32: return DecodedSampleFormat::S32;
        case AV_SAMPLE_FMT_FLT: return DecodedSampleFormat::F32;
        case AV_SAMPLE_FMT_DBL: return DecodedSampleFormat::F64;
        default: return std::nullopt;
    }
}

// The first audio stream of a known codec, or -1. Streams are taken as the container declares them: the
// library is not asked to decode ahead to fill in what the header leaves out.
int default_track(const AVFormatContext& format) {
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVCodecParameters& codec = *format.streams[i]->codecpar;
        if (codec.codec_type == AVMEDIA_TYPE_AUDIO && codec.codec_id != AV_CODEC_ID_NONE) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

class Decoding {
public:
    Decoding(SnapshotSource& source, const DecodeLimits& limits) : link_{&source, std::nullopt}, samples_(limits) {}

    Result<AudioBuffer, DecodeError> run(const std::string& path, const DecodeLimits& limits) {
        packet_.reset(av_packet_alloc());
        if (!packet_) return fail(DecodeError::malformed("Probe failed: " + library_error_text(AVERROR(ENOMEM))));
        if (auto ok = open_container(path); !ok) return fail(ok.error());
        const int track = default_track(*format_);
        if (track < 0) return fail(DecodeError::malformed("No default track"));
        const AVStream& stream = *format_->streams[track];
        // The library's parser fills in what the header left out from the first frame, which the packet
        // loop then decodes first.
        if (rate_needs_first_packet(stream)) read_ahead_ = read_packet();
        const DeclaredParameters declared = declared_parameters(stream);
        if (auto ok = check_declared_parameters(declared, limits); !ok) return fail(ok.error());
        if (declared.total_frames) samples_.expect_frames(*declared.total_frames);
        if (auto ok = open_decoder(stream); !ok) return fail(ok.error());
        if (auto ok = read_packets(track); !ok) return fail(ok.error());
        return std::move(samples_).finish();
    }

private:
    Result<void, DecodeError> open_container(const std::string& path) {
        auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
        if (buffer == nullptr) return fail(DecodeError::allocation_failed("audio read buffer", kReadBufferBytes));
        avio_.reset(avio_alloc_context(buffer, kReadBufferBytes, 0, &link_, read_callback, nullptr, seek_callback));
        if (!avio_) {
            av_free(buffer);
            return fail(DecodeError::allocation_failed("audio read buffer", kReadBufferBytes));
        }
        AVFormatContext* format = avformat_alloc_context();
        if (format == nullptr) {
            return fail(DecodeError::malformed("Probe failed: " + library_error_text(AVERROR(ENOMEM))));
        }
        format->pb = avio_.get();
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->io_open = refuse_nested_open;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", kFormatWhitelist, 0);
        av_dict_set(&options, "ignore_editlist", "1", 0);  // no gapless trimming in MP4
        // The path is the URL only for its extension, which the probe takes as a hint.
        link_.failure.reset();
        const int opened = avformat_open_input(&format, path.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (opened < 0) return fail(DecodeError::malformed("Probe failed: " + reading_error_text(opened, link_)));
        format_.reset(format);
        return {};
    }

    Result<void, DecodeError> open_decoder(const AVStream& stream) {
        const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
        if (codec == nullptr) return decoder_failure(AVERROR_DECODER_NOT_FOUND);
        decoder_.reset(avcodec_alloc_context3(codec));
        if (!decoder_) return decoder_failure(AVERROR(ENOMEM));
        if (const int copied = avcodec_parameters_to_context(decoder_.get(), stream.codecpar); copied < 0) {
            return decoder_failure(copied);
        }
        decoder_->pkt_timebase = stream.time_base;
        decoder_->thread_count = 1;
        decoder_->flags2 |= AV_CODEC_FLAG2_SKIP_MANUAL;  // keep encoder delay and padding: no gapless trimming
        if (const int opened = avcodec_open2(decoder_.get(), codec, nullptr); opened < 0) {
            return decoder_failure(opened);
        }
        frame_.reset(av_frame_alloc());
        if (!frame_) return decoder_failure(AVERROR(ENOMEM));
        return {};
    }

    Result<void, DecodeError> decoder_failure(int code) const {
        return fail(DecodeError::malformed("Decoder creation failed: " + library_error_text(code)));
    }

    Result<void, DecodeError> read_packets(int track) {
        for (;;) {
            const int read = read_ahead_ ? *std::exchange(read_ahead_, std::nullopt) : read_packet();
            if (read == AVERROR_EOF) break;
            if (read < 0) return fail(DecodeError::malformed("Packet error: " + reading_error_text(read, link_)));
            if (packet_->stream_index != track) {
                av_packet_unref(packet_.get());
                continue;
            }
            const int sent = avcodec_send_packet(decoder_.get(), packet_.get());
            av_packet_unref(packet_.get());
            if (sent == AVERROR_INVALIDDATA) continue;  // a corrupt packet is skipped
            if (sent < 0) return decode_failure(sent);
            if (auto ok = receive_frames(); !ok) return ok;
        }
        // Drain what the decoder still holds.
        if (const int sent = avcodec_send_packet(decoder_.get(), nullptr); sent < 0) return decode_failure(sent);
        return receive_frames();
    }

    // The next packet into packet_: 0, AVERROR_EOF or the library's error code.
    int read_packet() {
        link_.failure.reset();
        return av_read_frame(format_.get(), packet_.get());
    }

    Result<void, DecodeError> receive_frames() {
        for (;;) {
            const int received = avcodec_receive_frame(decoder_.get(), frame_.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF || received == AVERROR_INVALIDDATA) return {};
            if (received < 0) return decode_failure(received);
            auto appended = append_frame(*frame_);
            av_frame_unref(frame_.get());
            if (!appended) return appended;
        }
    }

    Result<void, DecodeError> append_frame(const AVFrame& frame) {
        const auto format = decoded_format(frame.format);
        if (!format) {
            const char* name = av_get_sample_fmt_name(static_cast<AVSampleFormat>(frame.format));
            return fail(DecodeError::malformed(std::string("Decode error: unsupported sample format ") +
                                               (name != nullptr ? name : "unknown")));
        }
        DecodedPacket packet;
        packet.sample_rate = static_cast<uint32_t>(std::max(frame.sample_rate, 0));
        packet.channels = static_cast<uint64_t>(std::max(frame.ch_layout.nb_channels, 0));
        // A decoded frame holds exactly its samples, so its capacity is its frame count.
        packet.frames = static_cast<uint64_t>(std::max(frame.nb_samples, 0));
        packet.frame_capacity = packet.frames;
        packet.format = *format;
        packet.planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame.format)) != 0;
        packet.planes = frame.extended_data;
        return samples_.append(packet);
    }

    Result<void, DecodeError> decode_failure(int code) const {
        return fail(DecodeError::malformed("Decode error: " + library_error_text(code)));
    }

    SourceLink link_;
    // Declared before the format context, which reads through it, so that it is freed after it.
    std::unique_ptr<AVIOContext, AvioDeleter> avio_;
    std::unique_ptr<AVFormatContext, FormatDeleter> format_;
    std::unique_ptr<AVCodecContext, CodecDeleter> decoder_;
    std::unique_ptr<AVPacket, PacketDeleter> packet_;
    std::unique_ptr<AVFrame, FrameDeleter> frame_;
    std::optional<int> read_ahead_;  // the result of a packet read before the loop, which the loop takes first
    SampleAccumulator samples_;
};

}  // namespace

Result<AudioBuffer, DecodeError> decode_audio_source(const std::string& path, const DecodeLimits& limits) {
    // The system writes no log; the library would otherwise report every oddity of a file on stderr.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    if (auto ok = check_decode_limits(limits); !ok) return fail(ok.error());
    auto source = SnapshotSource::open(path, limits.max_encoded_bytes);
    if (!source) return fail(source.error());
    if (source->length() >= 12) {
        if (auto ok = inspect_aiff(*source); !ok) return fail(ok.error());
        bound_riff_lists(*source);
    }
    return Decoding(*source, limits).run(path, limits);
}

}  // namespace veltrane
