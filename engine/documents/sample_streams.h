#pragma once
// Project audio as byte streams for the bundle layer: a readable, seekable stream over a Track's samples and
// a sink that turns bytes back into samples. Both report progress as they move bytes and turn the job's
// request to stop into an I/O error ("cancelled"), which is how a cancel reaches the middle of a long bundle
// write or read. The byte form: interleaved stereo 32-bit floats, little-endian, no header.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/result.h"
#include "engine/api/job_progress.h"
#include "engine/tracks/track.h"
#include "platform/files/io_error.h"

namespace veltrane {

static_assert(std::endian::native == std::endian::little, "samples are stored as their in-memory bytes");

// Asks the handle to go on at `fraction`; a handle that answers false gives the error "cancelled".
Result<void, IoError> report_stream_progress(const ProgressSink& progress, float fraction);

class Samples {
public:
    enum class From { Start, End, Current };

    // `pass` and `passes` place this stream in the job's progress: the bundle writer reads every asset to its
    // end twice (hashing, then copying), so reaching the end once moves the stream into the second half.
    Samples(SharedTrack track, ProgressSink progress, uint64_t pass, uint64_t passes);

    // Copies up to buffer.size() bytes from the read position (possibly starting or ending inside a sample).
    Result<std::size_t, IoError> read(std::span<uint8_t> buffer);
    // Moves the read position; a position below 0 or past the end fails with InvalidInput and keeps it.
    Result<uint64_t, IoError> seek(From from, int64_t distance);

    uint64_t offset() const { return offset_; }
    uint64_t pass() const { return pass_; }
    uint64_t size() const { return track_->samples().size() * sizeof(float); }

private:
    SharedTrack track_;
    ProgressSink progress_;
    uint64_t offset_ = 0;
    uint64_t pass_;
    uint64_t passes_;
};

class SampleCollector {
public:
    // A collector with room for `expected` samples reserved up front; none when that memory cannot be had.
    static std::optional<SampleCollector> create(ProgressSink progress, uint64_t expected);

    // Takes every byte, or none: more bytes than the expected samples still need fail with InvalidData.
    Result<std::size_t, IoError> write(std::span<const uint8_t> bytes);

    std::size_t pending_bytes() const { return pending_count_; }
    uint64_t expected() const { return expected_; }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float> take_samples() && { return std::move(samples_); }

private:
    SampleCollector(ProgressSink progress, uint64_t expected) : progress_(std::move(progress)), expected_(expected) {}

    std::vector<float> samples_;
    ProgressSink progress_;
    uint64_t expected_;
    std::size_t pending_count_ = 0;
    uint8_t pending_[4] = {};
};

}  // namespace veltrane
