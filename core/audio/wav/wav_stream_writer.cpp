/*
 * Encodes float samples into a temporary file and publishes it once its sizes are known. The calls
 * run begin, append any number of times, then finish; append and finish use the file and buffer
 * that begin sets up. Samples go through the buffered writer, while the two size fields are
 * written straight into the file at their offsets. The dither state and the byte count carry over
 * from one append to the next.
 */
#include "core/audio/wav/wav_stream_writer.h"

#include <cstring>
#include <vector>

#include "core/audio/wav/wav_header.h"

namespace veltrane {
namespace {

// Lowest byte first; higher bytes are dropped, so -2 in 3 bytes becomes FE FF FF, still -2 as a
// 24-bit integer.
void put_little_endian(uint8_t* out, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

WavStreamWriter::WavStreamWriter(WavFormat format, uint16_t channels)
    : format_(format), channels_(channels), dither_{dither_seed(format)} {}

IoError WavStreamWriter::write_error(const IoError& error) const {
    const std::string cause = error.os_error != 0 ? os_error_text(error.os_error) : error.message;
    return {error.kind, error.os_error, "write " + file_->target + ": " + cause};
}

Result<void, IoError> WavStreamWriter::begin(const std::string& path, uint32_t sample_rate, uint64_t frames) {
    if (!within_riff_limits(frames * channels_, sample_rate, channels_, format_)) {
        return fail(IoError{IoErrorKind::InvalidInput, 0, "PCM payload or rate exceeds RIFF limits"});
    }
    Result<AtomicOutputFile, IoError> file = begin_atomic_write(path, false);
    if (!file) return fail(file.error());
    file_.emplace(std::move(file).value());
    // The file has to be in its final place first, because the buffer writes into this very
    // object.
    out_.emplace(file_->temporary);
    const std::vector<uint8_t> header = wav_header(format_, channels_, sample_rate);
    if (auto put = out_->put(header.data(), header.size()); !put) return fail(write_error(put.error()));
    return {};
}

Result<void, IoError> WavStreamWriter::append(std::span<const float> interleaved) {
    const size_t bytes = bytes_per_sample(format_);
    uint8_t encoded[4];
    for (const float x : interleaved) {
        if (format_ == WavFormat::Float32) {
            std::memcpy(encoded, &x, sizeof x);
        } else {
            // Each integer sample advances the dither once, so the split into pieces does not
            // change the result.
            const int32_t q = quantise_sample(x, bits_per_sample(format_), next_dither(dither_));
            put_little_endian(encoded, static_cast<uint32_t>(q), bytes);
        }
        if (auto put = out_->put(encoded, bytes); !put) return fail(write_error(put.error()));
    }
    data_bytes_ += interleaved.size() * bytes;
    return {};
}

Result<void, IoError> WavStreamWriter::finish() {
    // An odd-length data chunk gets a pad byte, so the chunks stay word-aligned as RIFF requires.
    const auto data_bytes = static_cast<uint32_t>(data_bytes_);
    if (data_bytes % 2 != 0) {
        if (auto put = out_->put("\0", 1); !put) return fail(write_error(put.error()));
    }
    // The buffer must be emptied before the sizes are patched, or header bytes still waiting in it
    // could put the zeros back.
    if (auto flushed = out_->flush(); !flushed) return fail(write_error(flushed.error()));
    const WavSizeFields fields = wav_size_fields(format_, channels_);
    uint8_t size[4];
    put_little_endian(size, riff_size(format_, channels_, data_bytes), 4);
    if (auto put = file_->temporary.write_all_at(static_cast<off_t>(fields.riff_size_offset), size, 4); !put)
        return fail(write_error(put.error()));
    put_little_endian(size, data_bytes, 4);
    if (auto put = file_->temporary.write_all_at(static_cast<off_t>(fields.data_size_offset), size, 4); !put)
        return fail(write_error(put.error()));
    // The buffer refers to the file's temporary, so it goes before the file is moved out.
    out_.reset();
    AtomicOutputFile file = std::move(*file_);
    file_.reset();
    return finish_atomic_write(std::move(file));
}

}  // namespace veltrane
