#pragma once
// File-system failures as the callers need them: a kind to branch on, the OS error number and a text.

#include <string>

namespace veltrane {

enum class IoErrorKind { NotFound, AlreadyExists, PermissionDenied, IsADirectory, InvalidInput, InvalidData, Other };

struct IoError {
    IoErrorKind kind = IoErrorKind::Other;
    int os_error = 0;  // errno, 0 when the failure did not come from the system
    std::string message;
};

// An IoError for errno `error` from the named operation on the named path.
IoError io_error_from_errno(int error, const std::string& operation, const std::string& path);

// The system's own text for errno `error` ("No space left on device").
std::string os_error_text(int error);

}  // namespace veltrane
