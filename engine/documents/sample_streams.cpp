/*
 * Copies a track's samples out as raw bytes and gathers such bytes back into floats, in chunks
 * that need not end on a sample boundary. Samples keeps a byte offset that read() advances and
 * seek() sets, while SampleCollector holds up to three bytes of an unfinished sample between
 * writes. Both finish a transfer by calling report_stream_progress, so a cancel is noticed once
 * per chunk, after that chunk's bytes have been moved.
 */
#include "engine/documents/sample_streams.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/memory/huge_pages.h"

namespace veltrane {

Result<void, IoError> report_stream_progress(const ProgressSink& progress, float fraction) {
    if (progress(fraction)) return {};
    return fail(IoError{IoErrorKind::Other, 0, "cancelled"});
}

Samples::Samples(SharedTrack track, ProgressSink progress, uint64_t pass, uint64_t passes)
    : track_(std::move(track)), progress_(std::move(progress)), pass_(pass), passes_(passes) {}

Result<std::size_t, IoError> Samples::read(std::span<uint8_t> buffer) {
    if (buffer.empty()) return std::size_t{0};
    const uint64_t total = size();
    const uint64_t start = offset_;
    // The minimum is taken in 64 bits before narrowing. At the end n is 0, which tells the caller
    // that the stream is finished.
    const std::size_t n = start >= total ? 0 : static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), total - start));
    std::memcpy(buffer.data(), reinterpret_cast<const uint8_t*>(track_->samples().data()) + start, n);
    offset_ = start + n;
    const float fraction = (static_cast<float>(offset_) / static_cast<float>(total) + static_cast<float>(pass_)) /
                           static_cast<float>(passes_);
    if (auto reported = report_stream_progress(progress_, fraction); !reported) return fail(reported.error());
    // Only a read that starts at the end changes the pass, so the jump comes after the last bytes
    // were reported. With 4 passes, pass 1 becomes 3, and a stream already in the second half
    // stays there.
    if (start >= total && pass_ < passes_ / 2) pass_ += passes_ / 2;
    return n;
}

Result<uint64_t, IoError> Samples::seek(From from, int64_t distance) {
    const uint64_t total = size();
    // 128 bits hold any 64-bit offset plus any signed distance, so the range check sees the true
    // sum instead of a wrapped one.
    const __int128 base = from == From::Start ? 0 : from == From::End ? static_cast<__int128>(total) : offset_;
    const __int128 position = base + distance;
    if (position < 0 || position > static_cast<__int128>(total)) {
        return fail(IoError{IoErrorKind::InvalidInput, 0, "invalid input: seek outside the samples"});
    }
    offset_ = static_cast<uint64_t>(position);
    return offset_;
}

std::optional<SampleCollector> SampleCollector::create(ProgressSink progress, uint64_t expected) {
    SampleCollector collector(std::move(progress), expected);
    try {
        // write() refuses bytes beyond `expected`, so the vector never outgrows this reservation
        // and its buffer stays where the advice was given.
        collector.samples_.reserve(expected);
        advise_huge_pages(collector.samples_.data(), collector.samples_.capacity() * sizeof(float));
    } catch (const std::exception&) {  // bad_alloc, or a count beyond what a vector can hold
        return std::nullopt;
    }
    return collector;
}

Result<std::size_t, IoError> SampleCollector::write(std::span<const uint8_t> bytes) {
    // With 10 samples expected, 9 held and 3 bytes pending, the room is 1 * 4 - 3 = 1 byte.
    const uint64_t room = (expected_ - samples_.size()) * 4 - pending_count_;
    if (bytes.size() > room) {
        return fail(IoError{IoErrorKind::InvalidData, 0, "the asset holds more samples than declared"});
    }
    std::size_t used = 0;
    // An unfinished sample must be completed first to keep byte order. With 3 bytes pending, a
    // 6-byte write uses 1 here, copies 4 as a whole sample and leaves 1 pending.
    if (pending_count_ > 0) {
        const std::size_t n = std::min(bytes.size(), 4 - pending_count_);
        std::memcpy(pending_ + pending_count_, bytes.data(), n);
        pending_count_ += n;
        used = n;
        if (pending_count_ == 4) {
            samples_.push_back(std::bit_cast<float>(pending_));
            pending_count_ = 0;
        }
    }
    // The whole samples in one copy: the bytes are the floats' own little-endian bytes.
    const std::size_t whole = (bytes.size() - used) / 4;
    const std::size_t held = samples_.size();
    samples_.resize(held + whole);
    std::memcpy(samples_.data() + held, bytes.data() + used, whole * 4);
    used += whole * 4;
    // Fewer than four bytes are left here: either pending_ was emptied above or the input ran out
    // while filling it.
    std::memcpy(pending_ + pending_count_, bytes.data() + used, bytes.size() - used);
    pending_count_ += bytes.size() - used;
    const float fraction = static_cast<float>(samples_.size()) / static_cast<float>(expected_);
    if (auto reported = report_stream_progress(progress_, fraction); !reported) return fail(reported.error());
    return bytes.size();
}

}  // namespace veltrane
