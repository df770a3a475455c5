#pragma once
// The colour of a UI texture at a normalised coordinate, with the texture's magnification filter
// (nearest or linear) and wrap mode (clamp to edge, repeat, mirrored repeat). The minification filter and
// the mipmap mode are not used: every lookup magnifies. Channels are the stored bytes, treated alike.
//
// Pure and lock-free: several threads may sample one texture at once, and the same call always gives the
// same value.

#include "raster/base/pixel.h"
#include "raster/renderer/texture_cache.h"

namespace veltrane::raster {

// u and v run from 0 at the left or top edge to 1 at the right or bottom edge. A NaN coordinate gives
// column or row 0 with the nearest filter and transparent black with the linear filter.
Pixel sample_texture(const CachedTexture& texture, float u, float v);

}  // namespace veltrane::raster
