#pragma once
// The size of the blocks in which the bundle reader and writer move asset bytes.

#include <cstddef>

namespace veltrane {

// Large enough that a 576 MB asset takes a few hundred calls into the file system and the archive library
// rather than tens of thousands, small enough that one block stays in a core's cache while the digest, the
// archive library's CRC and the copy each pass over it.
inline constexpr std::size_t kAssetBlockBytes = std::size_t{1} << 20;

}  // namespace veltrane
