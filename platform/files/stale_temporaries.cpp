/*
 * Sweeps a folder in two passes: it first collects the matching names, then tests and removes each
 * file. Both passes work from one open folder descriptor, so they stay in the same folder even if
 * its path is renamed meanwhile. A lock that is granted at once is the sign of an abandoned file,
 * so a writer has to hold an flock for as long as its file needs its temporary name. Failures are
 * passed over in silence.
 */
#include "platform/files/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace veltrane {
namespace {

bool is_temporary_name(std::string_view name, std::string_view prefix, std::string_view suffix) {
    // With ".output-" and ".part" the length must be 8 + 6 + 5 = 19. The exact length also keeps
    // prefix and suffix from overlapping.
    if (name.size() != prefix.size() + 6 + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) {
        return false;
    }
    const std::string_view random = name.substr(prefix.size(), 6);
    return std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

std::vector<std::string> temporary_names(int directory, std::string_view prefix, std::string_view suffix) {
    std::vector<std::string> names;
    // closedir closes the descriptor it works on, so the listing gets a duplicate and the caller's
    // stays open for the second pass.
    const int listing = ::dup(directory);
    if (listing < 0) return names;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (is_temporary_name(entry->d_name, prefix, suffix)) names.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    return names;
}

// Removes the file when no writer holds it and the name still leads to the file we locked.
void remove_when_abandoned(int directory, const std::string& name) {
    const int fd = ::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {}, named {};
    // The order matters: the name is looked up again only once the lock is held. Between the open
    // and the lock a writer may have renamed its finished file away, and a new file may have taken
    // the name; a differing device or inode number shows this.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
        ::unlinkat(directory, name.c_str(), 0);
    }
    ::close(fd);
}

}  // namespace

void sweep_stale_temporaries(const std::string& directory, std::string_view prefix, std::string_view suffix) {
    const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    for (const std::string& name : temporary_names(folder, prefix, suffix)) remove_when_abandoned(folder, name);
    ::close(folder);
}

}  // namespace veltrane
