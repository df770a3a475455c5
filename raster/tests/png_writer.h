#pragma once
// Writes pixels as an RGBA PNG under the build folder, for people to look at: fixture drawings and the
// first difference a rasteriser test finds. Returns the path written, or an empty text on failure.

#include <cstdint>
#include <span>
#include <string>

#include "raster/base/pixel.h"

namespace veltrane::raster::testing {

// pixels hold width × height 4-byte pixels in R, G, B, A order; name is a file name without folder.
std::string write_png(const std::string& name, std::span<const Pixel> pixels, std::uint64_t width,
                      std::uint64_t height);

}  // namespace veltrane::raster::testing
