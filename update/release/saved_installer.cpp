/*
 * Decides whether a file on disk is the installer a release record describes, and names or deletes
 * such files in the cache. open_verified_installer checks type and length by path, opens the file,
 * then repeats both checks and hashes the content on the descriptor it returns.
 * verify_saved_installer is the same check with the descriptor closed again.
 */
#include "update/release/saved_installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "base/check.h"
#include "engine/bundle/sha256.h"
#include "update/files/cache_dir.h"
#include "update/release/release_platform.h"

namespace veltrane::update {
namespace {

constexpr size_t kVerifyPiece = 65536;

// Reads with pread at its own offset, leaving the descriptor's file position untouched. A file of
// 150,000 bytes comes as 65,536, 65,536 and 18,928; shorter reads merely take more rounds.
bool digest_matches(int fd, const Download& record) {
    Sha256 hash;
    std::array<uint8_t, kVerifyPiece> piece;
    off_t offset = 0;
    while (true) {
        const ssize_t got = ::pread(fd, piece.data(), piece.size(), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        hash.update({piece.data(), static_cast<size_t>(got)});
        offset += got;
    }
    // The bytes actually hashed are counted too, as the file may have changed length since fstat.
    // The digests are compared as text, so letter case matters.
    return static_cast<uint64_t>(offset) == record.size && hash.finish_hex() == record.sha256;
}

bool is_record_sized_file(const struct stat& info, const Download& record) {
    return S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) == record.size;
}

}  // namespace

InstallerDescriptor::~InstallerDescriptor() {
    // A moved-from object holds -1 and closes nothing.
    if (fd_ >= 0) ::close(fd_);
}

std::optional<InstallerDescriptor> open_verified_installer(const std::string& path, const Download& record) {
    // Looked at before opening, so a FIFO or device under the name is never opened.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !is_record_sized_file(info, record)) return std::nullopt;
    int fd;
    do {
        // O_NONBLOCK keeps the open from hanging if a FIFO has taken the name since the stat.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::nullopt;
    // Owns the descriptor before the next checks, so their early return closes it.
    InstallerDescriptor installer(fd);
    // The name may have changed hands in between: everything that counts is checked on the descriptor.
    if (::fstat(fd, &info) != 0 || !is_record_sized_file(info, record) || !digest_matches(fd, record))
        return std::nullopt;
    return installer;
}

bool verify_saved_installer(const std::string& path, const Download& record) {
    return open_verified_installer(path, record).has_value();
}

std::string cached_installer_name(std::string_view product, const SemanticVersion& version, std::uint8_t platform_row) {
    // The row indexes the platform table below, so it must be 0, 1 or 2.
    VELTRANE_CHECK(platform_row < kReleasePlatforms.size());
    return std::string(product) + "-" + format_semantic_version(version) + "-" +
           std::string(kReleasePlatforms[platform_row].file_suffix);
}

void remove_cached_installer(std::string_view product, const SemanticVersion& version, std::uint8_t platform_row) {
    const Result<std::string, std::string> folder = update_cache_dir(product);
    if (!folder) return;
    const std::string name = cached_installer_name(product, version, platform_row);
    ::unlink((*folder + "/" + name).c_str());
}

}  // namespace veltrane::update
