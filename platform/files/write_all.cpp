/*
 * Calls write(2) in a loop, stepping past whatever each call took, until nothing is left.
 */
#include "platform/files/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace veltrane {

bool write_all(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        // Zero ends the loop too, which could otherwise spin.
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace veltrane
