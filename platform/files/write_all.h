#pragma once
// Writing a whole buffer to a file descriptor, taking short writes and interrupted calls in stride.

#include <cstddef>

namespace veltrane {

// False when the descriptor took no more (errno tells why, or is unchanged when it took nothing).
bool write_all(int fd, const void* data, std::size_t size);

}  // namespace veltrane
