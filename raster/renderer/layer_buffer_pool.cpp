/*
 * Keeps spare pixel buffers under a lock and hands out the tightest fit. A buffer leaves the pool
 * when taken, so two layers cannot share one.
 */
#include "raster/renderer/layer_buffer_pool.h"

#include <utility>

namespace veltrane::raster {

LayerBufferPool::LayerBufferPool(LayerBufferPool&& other) noexcept : buffers_(std::move(other.buffers_)) {}

LayerBufferPool& LayerBufferPool::operator=(LayerBufferPool&& other) noexcept {
    buffers_ = std::move(other.buffers_);
    return *this;
}

std::vector<Pixel> LayerBufferPool::take(std::size_t pixels) {
    const std::lock_guard lock(mutex_);
    auto best = buffers_.end();
    for (auto buffer = buffers_.begin(); buffer != buffers_.end(); ++buffer) {
        const std::size_t room = buffer->capacity();
        // For 1000 pixels, capacities from 1000 to 2001 qualify; 2002 is refused, as its half is
        // 1001.
        if (room < pixels || room / 2 > pixels) continue;
        if (best == buffers_.end() || room < best->capacity()) best = buffer;
    }
    if (best == buffers_.end()) return {};
    // Order carries no meaning here, so swapping to the back lets pop_back remove it without
    // shifting the others.
    std::swap(*best, buffers_.back());
    std::vector<Pixel> taken = std::move(buffers_.back());
    buffers_.pop_back();
    return taken;
}

void LayerBufferPool::keep_for_next_frame(std::vector<std::vector<Pixel>> buffers) {
    const std::lock_guard lock(mutex_);
    buffers_ = std::move(buffers);
}

}  // namespace veltrane::raster
