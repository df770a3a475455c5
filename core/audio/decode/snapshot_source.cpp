/*
 * Opens a regular file, fixes its size at that moment, and serves reads and seeks that stay within
 * that size. The object owns the descriptor and keeps its own position, which read() and seek()
 * share; pread leaves the descriptor's offset alone. A size patch is laid over the bytes as they
 * are read, so the file on disk stays unchanged.
 */
#include "core/audio/decode/snapshot_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace veltrane {
namespace {

IoError seek_outside_snapshot() {
    return {IoErrorKind::InvalidInput, 0, "audio decoder attempted to seek outside the inspected file snapshot"};
}

}  // namespace

Result<SnapshotSource, DecodeError> SnapshotSource::open(const std::string& path, uint64_t max_encoded_bytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once instead of waiting for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(DecodeError::from_io(io_error_from_errno(errno, "open", path)));
    // From here the source owns the descriptor, so each early return below closes it through the
    // destructor.
    SnapshotSource source(fd, 0);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(DecodeError::from_io(io_error_from_errno(errno, "stat", path)));
    if (!S_ISREG(info.st_mode)) {
        return fail(DecodeError::invalid("audio source '" + path + "' is not a regular file"));
    }
    // Only the open had to be non-blocking; the other status flags are kept.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return fail(DecodeError::from_io(io_error_from_errno(errno, "fcntl", path)));
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size > max_encoded_bytes) {
        return fail(DecodeError::limit_exceeded("encoded byte count", size, max_encoded_bytes));
    }
    source.length_ = size;
    return source;
}

// The source moved from is left with -1, so the descriptor is closed only once.
SnapshotSource::SnapshotSource(SnapshotSource&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), length_(other.length_), position_(other.position_), patch_(other.patch_) {}

SnapshotSource& SnapshotSource::operator=(SnapshotSource&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        length_ = other.length_;
        position_ = other.position_;
        patch_ = other.patch_;
    }
    return *this;
}

SnapshotSource::~SnapshotSource() {
    if (fd_ >= 0) ::close(fd_);
}

Result<size_t, IoError> SnapshotSource::read(void* data, size_t size) {
    if (position_ >= length_) return size_t{0};
    const uint64_t wanted = std::min<uint64_t>(size, length_ - position_);
    ssize_t got;
    do {
        got = ::pread(fd_, data, static_cast<size_t>(wanted), static_cast<off_t>(position_));
    } while (got < 0 && errno == EINTR);
    if (got < 0) return fail(io_error_from_errno(errno, "read", "audio source"));
    const auto count = static_cast<uint64_t>(got);
    if (patch_) {
        auto* bytes = static_cast<uint8_t*>(data);
        // Only patch bytes inside this read are replaced, so a patch may straddle two reads. With
        // a patch at offset 4 and 10 bytes read from position 6, patch bytes 2 and 3 land in
        // bytes[0] and bytes[1].
        for (uint64_t i = 0; i < patch_->bytes.size(); ++i) {
            const uint64_t at = patch_->offset + i;
            if (at >= position_ && at < position_ + count) bytes[at - position_] = patch_->bytes[i];
        }
    }
    position_ += count;
    return static_cast<size_t>(count);
}

Result<uint64_t, IoError> SnapshotSource::seek(int64_t offset, SeekOrigin origin) {
    // The base is at most the snapshot length, which a regular file's size keeps within int64_t.
    const auto base = static_cast<int64_t>(origin == SeekOrigin::Start     ? 0
                                           : origin == SeekOrigin::Current ? position_
                                                                           : length_);
    int64_t target;
    // A target equal to the length is allowed, and read() then gives 0 bytes. On failure the
    // position stays as it was.
    if (__builtin_add_overflow(base, offset, &target) || target < 0 || static_cast<uint64_t>(target) > length_) {
        return fail(seek_outside_snapshot());
    }
    position_ = static_cast<uint64_t>(target);
    return position_;
}

void SnapshotSource::set_size_patch(uint64_t offset, std::array<uint8_t, 4> bytes) {
    patch_ = SizePatch{offset, bytes};
}

Result<bool, IoError> read_exact_at(SnapshotSource& source, uint64_t offset, uint8_t* data, size_t size) {
    // This moves the position that later reads continue from.
    if (!source.seek(static_cast<int64_t>(offset), SeekOrigin::Start)) return false;
    size_t done = 0;
    while (done < size) {
        auto got = source.read(data + done, size - done);
        if (!got) return fail(got.error());
        // Besides the snapshot's end, a file that has shrunk since it was opened also reads 0
        // bytes; without this return the loop would never finish.
        if (*got == 0) return false;
        done += *got;
    }
    return true;
}

}  // namespace veltrane
