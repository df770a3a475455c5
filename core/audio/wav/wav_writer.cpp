#include "core/audio/wav/wav_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/files/atomic_output_file.h"
#include "core/audio/wav/buffered_writer.h"
#include "core/audio/wav/dither.h"
#include "core/audio/wav/wav_header.h"

namespace veltrane {
namespace {

constexpr size_t kReportEveryFrames = 4096;

enum class StopKind { Failed, Cancelled };

struct Stop {
    StopKind kind = StopKind::Failed;
    std::string cause;  // Failed: what went wrong
};

Stop cancelled_stop() { return {StopKind::Cancelled, {}}; }
Stop failed_stop(std::string cause) { return {StopKind::Failed, std::move(cause)}; }

void put_le(uint8_t* out, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Stores the progress after `written` of `total` frames, then reads the cancel flag.
bool report(WriteProgress& progress, size_t written, size_t total) {
    // The WAV phase fills the last 12 % of the export's bar, after rendering.
    const double fraction = total == 0 ? 1.0 : static_cast<double>(written) / static_cast<double>(total);
    progress.store(static_cast<float>(std::min(1.0, 0.88 + 0.12 * fraction)));
    return !progress.cancel_requested();
}

// Steps 3 to 9 of an export: everything between creating the temporary file and persisting it.
std::optional<Stop> write_contents(WriteProgress& progress, TemporaryFile& file, const AudioBuffer& buffer,
                                   WavFormat format) {
    if (!validate_pcm(buffer)) return failed_stop("the audio is not finite PCM at a valid rate");
    const uint16_t channels = buffer.layout.kind == ChannelLayout::Kind::Mono ? 1 : 2;
    const uint64_t sample_count = buffer.samples.size();
    if (!within_riff_limits(sample_count, buffer.sample_rate, channels, format)) {
        return failed_stop("PCM payload or rate exceeds RIFF limits");
    }

    BufferedWriter out(file);
    const std::vector<uint8_t> header = wav_header(format, channels, buffer.sample_rate);
    if (auto put = out.put(header.data(), header.size()); !put) return failed_stop(put.error().message);

    const size_t frames = buffer.frame_count();
    const size_t bytes = bytes_per_sample(format);
    DitherState dither{dither_seed(format)};
    uint8_t encoded[4];
    for (size_t frame = 0; frame < frames; ++frame) {
        if (frame % kReportEveryFrames == 0 && !report(progress, frame, frames)) return cancelled_stop();
        for (size_t channel = 0; channel < channels; ++channel) {
            const float x = buffer.planar ? buffer.samples[channel * frames + frame]
                                          : buffer.samples[frame * channels + channel];
            if (format == WavFormat::Float32) {
                std::memcpy(encoded, &x, sizeof x);
            } else {
                const int32_t q = quantise_sample(x, bits_per_sample(format), next_dither(dither));
                put_le(encoded, static_cast<uint32_t>(q), bytes);
            }
            if (auto put = out.put(encoded, bytes); !put) return failed_stop(put.error().message);
        }
    }
    if (!report(progress, frames, frames)) return cancelled_stop();

    // An odd-length data chunk gets a pad byte, so the chunks stay word-aligned as RIFF requires.
    const auto data_bytes = static_cast<uint32_t>(frames * channels * bytes);
    if (data_bytes % 2 != 0) {
        if (auto put = out.put("\0", 1); !put) return failed_stop(put.error().message);
    }
    if (auto flushed = out.flush(); !flushed) return failed_stop(flushed.error().message);
    const WavSizeFields fields = wav_size_fields(format, channels);
    uint8_t size[4];
    put_le(size, riff_size(format, channels, data_bytes), 4);
    if (auto written = file.write_all_at(static_cast<off_t>(fields.riff_size_offset), size, 4); !written)
        return failed_stop(written.error().message);
    put_le(size, data_bytes, 4);
    if (auto written = file.write_all_at(static_cast<off_t>(fields.data_size_offset), size, 4); !written)
        return failed_stop(written.error().message);
    return std::nullopt;
}

}  // namespace

uint8_t write_wav_file(WriteProgress& progress, const std::string& path, const AudioBuffer& buffer, WavFormat format,
                       std::string* cause) {
    const auto failed = [cause](std::string text) {
        if (cause) *cause = std::move(text);
        return kWavWriteFailed;
    };
    auto file = begin_atomic_write(path, false);
    if (!file) return failed(file.error().message);
    if (auto stopped = write_contents(progress, file->temporary, buffer, format)) {
        // Dropping the file removes it.
        return stopped->kind == StopKind::Cancelled ? kWavCancelled : failed(std::move(stopped->cause));
    }
    progress.store(1.0f);
    if (progress.cancel_requested()) return kWavCancelled;
    auto finished = finish_atomic_write(std::move(file).value());
    return finished ? kWavWritten : failed(finished.error().message);
}

}  // namespace veltrane
