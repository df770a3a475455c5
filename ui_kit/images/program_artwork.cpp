/*
 * Wraps the embedded byte ranges as spans and describes the atlases built over them. Each atlas is
 * a function-local static, constructed on its first call even when threads race, and its PNG stays
 * undecoded until a cell is asked for.
 */
#include "ui_kit/images/program_artwork.h"

// The generator's files, placed by the build between each symbol and its _end.
extern "C" const uint8_t veltrane_art_mark[], veltrane_art_mark_end[];
extern "C" const uint8_t veltrane_art_orbit[], veltrane_art_orbit_end[];
extern "C" const uint8_t veltrane_art_ink[], veltrane_art_ink_end[];
extern "C" const uint8_t veltrane_art_sleeves[], veltrane_art_sleeves_end[];

namespace veltrane::ui_kit {
namespace {

// Must equal `band_rows` in atlas_geometry.cpp, which divides vertical coordinates by it.
constexpr uint32_t kOrbitBandRows = 338;
using Bytes = std::span<const uint8_t>;

}  // namespace

std::span<const uint8_t> product_mark_png() { return Bytes(veltrane_art_mark, veltrane_art_mark_end); }

ImageAtlas& orbit_atlas() {
    static ImageAtlas atlas(AtlasSource::top_rows, kOrbitBandRows, "veltrane/orbit",
                            Bytes(veltrane_art_orbit, veltrane_art_orbit_end), {1, 1});
    return atlas;
}

ImageAtlas& ink_atlas() {
    // The row count 0 is ignored for a whole image; the grid gives columns first.
    static ImageAtlas atlas(AtlasSource::whole_image, 0, "veltrane/ink", Bytes(veltrane_art_ink, veltrane_art_ink_end), {1, 8});
    return atlas;
}

ImageAtlas& sleeves_atlas() {
    static ImageAtlas atlas(AtlasSource::whole_image, 0, "veltrane/sleeves",
                            Bytes(veltrane_art_sleeves, veltrane_art_sleeves_end), {2, 2});
    return atlas;
}

}  // namespace veltrane::ui_kit
