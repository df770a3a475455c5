#pragma once
// The byte source the decoding library reads a file through. It behaves as if the file ended at the size
// it had when it was opened, so bytes appended later are never read, and it can show four patched bytes in
// place of the file's own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/audio/decode/decode_error.h"
#include "base/result.h"
#include "platform/files/io_error.h"

namespace veltrane {

enum class SeekOrigin : uint8_t { Start, Current, End };

class SnapshotSource {
public:
    // Opens the path without following it into a FIFO or device: anything but a regular file fails with
    // Invalid, and so does a file larger than max_encoded_bytes (LimitExceeded).
    static Result<SnapshotSource, DecodeError> open(const std::string& path, uint64_t max_encoded_bytes);

    SnapshotSource(SnapshotSource&& other) noexcept;
    SnapshotSource& operator=(SnapshotSource&& other) noexcept;
    SnapshotSource(const SnapshotSource&) = delete;
    SnapshotSource& operator=(const SnapshotSource&) = delete;
    ~SnapshotSource();

    uint64_t length() const { return length_; }
    uint64_t position() const { return position_; }

    // Reads up to `size` bytes at the current position, never at or beyond the snapshot's end (where it
    // reads 0 bytes), with the patched bytes in place.
    Result<size_t, IoError> read(void* data, size_t size);

    // Moves to `offset` from the origin; a target before the start or beyond the snapshot fails.
    Result<uint64_t, IoError> seek(int64_t offset, SeekOrigin origin);

    // Shows `bytes` in place of the four file bytes at `offset` in every later read.
    void set_size_patch(uint64_t offset, std::array<uint8_t, 4> bytes);

private:
    SnapshotSource(int fd, uint64_t length) : fd_(fd), length_(length) {}

    struct SizePatch {
        uint64_t offset;
        std::array<uint8_t, 4> bytes;
    };

    int fd_ = -1;
    uint64_t length_ = 0;
    uint64_t position_ = 0;
    std::optional<SizePatch> patch_;
};

// Reads exactly `size` bytes at `offset`: false when the offset lies beyond the snapshot or the snapshot
// ends first, an error when reading fails.
Result<bool, IoError> read_exact_at(SnapshotSource& source, uint64_t offset, uint8_t* data, size_t size);

}  // namespace veltrane
