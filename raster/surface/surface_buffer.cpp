/*
 * Sets up pixel buffers of two kinds: views over a caller's span, and owners whose span points
 * into their own vector. Both go through `set_size`, which refuses a zero width or height, so only
 * a default-made or moved-from buffer is empty. Moving hands over the vector and the span
 * together.
 */
#include "raster/surface/surface_buffer.h"

#include <limits>
#include <utility>

namespace veltrane::raster {

SurfaceBuffer::SurfaceBuffer(SurfaceBuffer&& other) noexcept { *this = std::move(other); }

SurfaceBuffer& SurfaceBuffer::operator=(SurfaceBuffer&& other) noexcept {
    if (this == &other) return *this;
    // Moving a vector keeps its storage, so a view into owned pixels stays valid in the new owner.
    owned_ = std::move(other.owned_);
    // The source's span is emptied so that it no longer reaches pixels the new owner may free.
    pixels_ = std::exchange(other.pixels_, {});
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    max_x_ = std::exchange(other.max_x_, 0);
    max_y_ = std::exchange(other.max_y_, 0);
    other.owned_.clear();
    return *this;
}

void SurfaceBuffer::set_size(std::uint64_t width, std::uint64_t height) {
    VELTRANE_RASTER_ASSERT(width > 0);
    VELTRANE_RASTER_ASSERT(height > 0);
    width_ = width;
    height_ = height;
    max_x_ = width - 1;
    max_y_ = height - 1;
}

void SurfaceBuffer::resize_zeroed(std::uint64_t width, std::uint64_t height) {
    set_size(width, height);
    // Tested before multiplying, as a wrapped product would allocate too few pixels; `set_size`
    // has already asserted that the divisor is not 0.
    VELTRANE_RASTER_ASSERT(width <= std::numeric_limits<std::size_t>::max() / height);
    owned_.assign(width * height, Pixel{0});
    // Must follow the assign, which may move the storage and leave the old span dangling.
    pixels_ = owned_;
}

SurfaceBuffer new_surface_buffer(std::span<Pixel> pixels, std::uint64_t width, std::uint64_t height) {
    SurfaceBuffer buffer;
    buffer.set_size(width, height);
    buffer.pixels_ = pixels;
    return buffer;
}

SurfaceBuffer new_owned_surface_buffer(std::uint64_t width, std::uint64_t height) {
    SurfaceBuffer buffer;
    buffer.resize_zeroed(width, height);
    return buffer;
}

}  // namespace veltrane::raster
