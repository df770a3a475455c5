#pragma once
// The frame's 64 × 64-pixel tiles, their per-frame flags and the part of each dirty tile that changed.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace veltrane::raster {

inline constexpr std::uint64_t tile_size = 64;

// Tile flag bits.
inline constexpr std::uint8_t tile_dirty = 1;    // composited again this frame
inline constexpr std::uint8_t tile_covered = 2;  // composited onto the target this frame

// A rectangle of frame pixels, [x0, x1) × [y0, y1); empty when either span is.
struct PixelArea {
    std::uint64_t x0 = 0;
    std::uint64_t y0 = 0;
    std::uint64_t x1 = 0;
    std::uint64_t y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    std::uint64_t pixel_count() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
    friend bool operator==(const PixelArea&, const PixelArea&) = default;
};

// The smallest area holding both.
inline PixelArea area_union(const PixelArea& a, const PixelArea& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

inline PixelArea area_intersection(const PixelArea& a, const PixelArea& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

struct TileGrid {
    std::uint64_t tiles_x = 0;   // ceil(width / 64): a partial tile at the edge counts
    std::uint64_t tiles_y = 0;   // ceil(height / 64)
    std::vector<std::uint8_t> flags;  // tiles_x × tiles_y, index ty × tiles_x + tx
    // Per tile, like flags: the part of a dirty tile that new and vanished layers cover, which alone is
    // composited again; empty for a clean tile.
    std::vector<PixelArea> dirty_areas;
};

constexpr std::uint64_t tiles_for(std::uint64_t pixels) { return pixels / tile_size + (pixels % tile_size != 0); }

// Tile (tx, ty) in frame pixels; it may reach past the frame's edge.
constexpr PixelArea tile_area(std::uint64_t tx, std::uint64_t ty) {
    return {tx * tile_size, ty * tile_size, (tx + 1) * tile_size, (ty + 1) * tile_size};
}

// A tile as a layer's tile list records it: column in the low 16 bits, row in the high 16 bits.
constexpr std::uint32_t tile_entry(std::uint64_t tx, std::uint64_t ty) {
    return static_cast<std::uint32_t>(tx & 0xffffu) | static_cast<std::uint32_t>(ty & 0xffffu) << 16;
}

}  // namespace veltrane::raster
