#pragma once
// The frame's 64 × 64-pixel tiles and their per-frame flags.

#include <cstdint>
#include <vector>

namespace veltrane::raster {

inline constexpr std::uint64_t tile_size = 64;

// Tile flag bits.
inline constexpr std::uint8_t tile_dirty = 1;    // composited again this frame
inline constexpr std::uint8_t tile_covered = 2;  // composited onto the target this frame

struct TileGrid {
    std::uint64_t tiles_x = 0;   // ceil(width / 64): a partial tile at the edge counts
    std::uint64_t tiles_y = 0;   // ceil(height / 64)
    std::vector<std::uint8_t> flags;  // tiles_x × tiles_y, index ty × tiles_x + tx
};

constexpr std::uint64_t tiles_for(std::uint64_t pixels) { return pixels / tile_size + (pixels % tile_size != 0); }

// A tile as a layer's tile list records it: column in the low 16 bits, row in the high 16 bits.
constexpr std::uint32_t tile_entry(std::uint64_t tx, std::uint64_t ty) {
    return static_cast<std::uint32_t>(tx & 0xffffu) | static_cast<std::uint32_t>(ty & 0xffffu) << 16;
}

}  // namespace veltrane::raster
