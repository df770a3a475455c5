#pragma once
// The composite of a tile's lowest layers, kept from the frame that made it. While those layers are still
// the tile's first ones, unchanged and in the same order, compositing the tile again starts from the kept
// pixels and blends only the layers above them: a spectrum moving over a panel, its grid and its labels
// blends only itself. The pixels are those of blending every layer again, since each pixel goes through
// the same operations in the same order.

#include <cstdint>
#include <vector>

#include "raster/base/pixel.h"

namespace veltrane::raster {

struct KeptComposite {
    std::vector<Pixel> pixels;          // 64 × 64, row-major from the tile's corner; past the frame's edge unused
    std::vector<std::uint64_t> layers;  // the serials of the layers composited into it, in draw order; empty: none
};

}  // namespace veltrane::raster
