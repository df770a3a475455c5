#pragma once
// SurfaceBuffer: width × height 4-byte pixels in rows, row y at pixels y × width to y × width + width - 1.
// Every pixel store of the rasteriser has this shape: the renderer's canvas owns its pixels; layers,
// bands of canvas rows and the caller's target are views over pixels owned elsewhere. The pixel count is
// not compared with width × height when a view is made; every access is bounds-tested instead.

#include <cstdint>
#include <span>
#include <vector>

#include "raster/base/pixel.h"
#include "raster/base/raster_assert.h"

namespace veltrane::raster {

// Pixels [from_x, to_x) of row y of a row-major list of the given width, bounds-tested.
template <typename P>
std::span<P> checked_row(std::span<P> pixels, std::uint64_t width, std::uint64_t y, std::uint64_t from_x,
                         std::uint64_t to_x) {
    VELTRANE_RASTER_INDEX_CHECK(from_x <= to_x && to_x <= width);
    // The row's end, y × width + to_x, checked for overflow rather than bounded by a division.
    std::uint64_t row_start = 0;
    std::uint64_t end = 0;
    VELTRANE_RASTER_INDEX_CHECK(!__builtin_mul_overflow(y, width, &row_start) &&
                                !__builtin_add_overflow(row_start, to_x, &end) && end <= pixels.size());
    return pixels.subspan(row_start + from_x, to_x - from_x);
}

class SurfaceBuffer {
  public:
    // Empty: no pixels, width and height 0 (the canvas before the first frame).
    SurfaceBuffer() = default;
    SurfaceBuffer(SurfaceBuffer&& other) noexcept;
    SurfaceBuffer& operator=(SurfaceBuffer&& other) noexcept;
    SurfaceBuffer(const SurfaceBuffer&) = delete;
    SurfaceBuffer& operator=(const SurfaceBuffer&) = delete;

    std::uint64_t width() const { return width_; }
    std::uint64_t height() const { return height_; }
    std::uint64_t max_x() const { return max_x_; }
    std::uint64_t max_y() const { return max_y_; }
    std::size_t pixel_count() const { return pixels_.size(); }
    bool owns_pixels() const { return !owned_.empty(); }

    std::span<Pixel> pixels() { return pixels_; }
    std::span<const Pixel> pixels() const { return pixels_; }

    std::span<Pixel> row(std::uint64_t y, std::uint64_t from_x, std::uint64_t to_x) {
        return checked_row(pixels_, width_, y, from_x, to_x);
    }
    std::span<const Pixel> row(std::uint64_t y, std::uint64_t from_x, std::uint64_t to_x) const {
        return checked_row(std::span<const Pixel>(pixels_), width_, y, from_x, to_x);
    }
    Pixel& pixel(std::uint64_t x, std::uint64_t y) { return row(y, x, x + 1)[0]; }
    Pixel pixel(std::uint64_t x, std::uint64_t y) const { return row(y, x, x + 1)[0]; }

    // Makes this buffer own width × height zero pixels (the canvas on a change of frame size).
    void resize_zeroed(std::uint64_t width, std::uint64_t height);

  private:
    friend SurfaceBuffer new_surface_buffer(std::span<Pixel> pixels, std::uint64_t width, std::uint64_t height);

    void set_size(std::uint64_t width, std::uint64_t height);

    std::vector<Pixel> owned_;
    std::span<Pixel> pixels_;
    std::uint64_t width_ = 0;
    std::uint64_t height_ = 0;
    std::uint64_t max_x_ = 0;
    std::uint64_t max_y_ = 0;
};

// A view over pixels owned by the caller, who keeps them alive while the view is used.
SurfaceBuffer new_surface_buffer(std::span<Pixel> pixels, std::uint64_t width, std::uint64_t height);

// A buffer that owns width × height zero pixels.
SurfaceBuffer new_owned_surface_buffer(std::uint64_t width, std::uint64_t height);

}  // namespace veltrane::raster
