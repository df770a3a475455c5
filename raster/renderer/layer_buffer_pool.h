#pragma once
// LayerBufferPool: the pixel buffers of the layers one frame dropped, handed to the layers the next frame
// renders afresh. A layer drawn again every frame (a meter, a scope, a waterfall) then zero-fills memory
// that is already mapped instead of faulting in fresh pages and handing them back each frame.

#include <cstddef>
#include <mutex>
#include <vector>

#include "raster/base/pixel.h"

namespace veltrane::raster {

class LayerBufferPool {
public:
    LayerBufferPool() = default;
    // Moves the kept buffers; the lock is the new pool's own. Neither pool may be in use by another thread.
    LayerBufferPool(LayerBufferPool&& other) noexcept;
    LayerBufferPool& operator=(LayerBufferPool&& other) noexcept;

    // Any thread. The smallest kept buffer with room for `pixels` and at most twice that, so a small layer
    // never holds on to a large buffer; empty when there is none. Its contents are left as they were.
    std::vector<Pixel> take(std::size_t pixels);
    // One thread, between frames: drops the buffers no layer took and keeps these for the next frame.
    void keep_for_next_frame(std::vector<std::vector<Pixel>> buffers);
    std::size_t size() const { return buffers_.size(); }

private:
    std::mutex mutex_;
    std::vector<std::vector<Pixel>> buffers_;
};

}  // namespace veltrane::raster
