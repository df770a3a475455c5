#pragma once
// A downloaded installer checked against its release record: a regular file (links followed) whose length is
// the record's "size" and whose SHA-256, read 65,536 bytes at a time, is the record's "sha256". The hand-off
// keeps the descriptor it checked, so what runs later is the file that was checked, whatever the path
// names by then.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "update/release/release_record.h"
#include "update/release/semantic_version.h"

namespace veltrane::update {

// An open, read-only, close-on-exec descriptor, closed when dropped.
class InstallerDescriptor {
public:
    explicit InstallerDescriptor(int fd) : fd_(fd) {}
    InstallerDescriptor(InstallerDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    InstallerDescriptor& operator=(InstallerDescriptor&&) = delete;
    InstallerDescriptor(const InstallerDescriptor&) = delete;
    ~InstallerDescriptor();

    int get() const { return fd_; }

private:
    int fd_;
};

// The file at `path`, opened once and checked through that descriptor; nullopt when it is missing, not a
// regular file, of another length or digest, or cannot be read.
std::optional<InstallerDescriptor> open_verified_installer(const std::string& path, const Download& record);

bool verify_saved_installer(const std::string& path, const Download& record);

// "<product>-<version>-<suffix>" (the version with its pre-release and build parts) of the platform row: the installer a version's release delivered.
std::string cached_installer_name(std::string_view product, const SemanticVersion& version, std::uint8_t platform_row);

// Deletes that installer from the update cache folder; every error (no folder, no file) is ignored.
void remove_cached_installer(std::string_view product, const SemanticVersion& version, std::uint8_t platform_row);

}  // namespace veltrane::update
