/*
 * Turns errno values into errors that carry both a kind to branch on and a readable message.
 */
#include "platform/files/io_error.h"

#include <cerrno>
#include <cstring>

namespace veltrane {

// ENOENT with "open" and "/a" gives NotFound and a message of "open /a: " plus the system's text.
// Numbers without a case stay Other, but os_error still tells them apart.
IoError io_error_from_errno(int error, const std::string& operation, const std::string& path) {
    IoErrorKind kind = IoErrorKind::Other;
    switch (error) {
        case ENOENT: kind = IoErrorKind::NotFound; break;
        case EEXIST: kind = IoErrorKind::AlreadyExists; break;
        case EACCES:
        case EPERM:
        case EROFS: kind = IoErrorKind::PermissionDenied; break;
        case EISDIR: kind = IoErrorKind::IsADirectory; break;
        case EINVAL: kind = IoErrorKind::InvalidInput; break;
        default: break;
    }
    return {kind, error, operation + " " + path + ": " + os_error_text(error)};
}

std::string os_error_text(int error) {
    char buffer[256];
    // The GNU strerror_r returns the text (not always in the buffer).
    return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace veltrane
