#pragma once
// The program's own artwork, drawn at build time and carried in the program: the product mark and the
// image atlases of the application's surfaces.

#include <cstdint>
#include <span>

#include "ui_kit/images/image_atlas.h"

namespace veltrane::ui_kit {

// The product mark: a 128 × 128 8-bit RGBA PNG.
std::span<const uint8_t> product_mark_png();

// "veltrane/orbit" (the band in the top 338 rows of a 1254 × 1254 RGB image, one cell) and "veltrane/ink"
// (eight cells stacked in one column) are declared with the functions that draw them, in image_atlas.h.
// "veltrane/sleeves": four cells in two columns and two rows.
ImageAtlas& sleeves_atlas();

}  // namespace veltrane::ui_kit
