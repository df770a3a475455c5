#pragma once
// The one way a file is read at start-up or on a thread that must keep answering: opened without blocking
// (a FIFO or a device under the name never stalls the open), checked on the descriptor to be a regular file,
// refused unread when larger than the caller's bound, and never followed through a link where the caller
// says a link makes no sense there.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/files/io_error.h"

namespace veltrane {

// Begins the error text of a name that is no regular file; the path follows.
inline constexpr std::string_view kNotRegularFileLead = "Not a regular file: ";

enum class LinkPolicy {
    Follow,  // a link to a regular file is read as that file
    Refuse,  // a link under the name is refused like any other non-regular file
};

// The whole file. Errors: NotFound when nothing is there; InvalidInput when the name is not a regular file
// (a folder, FIFO, device, socket, or a link under LinkPolicy::Refuse); InvalidData when the file holds more
// than `max_bytes` (checked before reading, and again while reading in case the file grows); the system's
// error otherwise. The message names the path.
Result<std::string, IoError> read_regular_file(const std::string& path, std::size_t max_bytes, LinkPolicy links);

}  // namespace veltrane
