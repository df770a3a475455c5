/*
 * Gives access to the artwork linked into the program: the mark as raw PNG bytes, the other three
 * images as shared atlases.
 */
#include "ui_kit/primitives/program_artwork.h"

// The generator's files, placed by the build between each symbol and its _end.
extern "C" const uint8_t veltrane_art_mark[], veltrane_art_mark_end[];
extern "C" const uint8_t veltrane_art_orbit[], veltrane_art_orbit_end[];
extern "C" const uint8_t veltrane_art_ink[], veltrane_art_ink_end[];
extern "C" const uint8_t veltrane_art_sleeves[], veltrane_art_sleeves_end[];

namespace veltrane::ui_kit {
namespace {

// Rows taken from the top of the orbit image; the atlases that use the whole image pass 0 instead.
constexpr uint32_t kOrbitBandRows = 338;

// The length is the distance between the two symbols, so both must belong to the same file. The
// span points into the program's own data and copies nothing.
std::span<const uint8_t> embedded(const uint8_t* begin, const uint8_t* end) {
    return {begin, static_cast<size_t>(end - begin)};
}

}  // namespace

std::span<const uint8_t> product_mark_png() { return embedded(veltrane_art_mark, veltrane_art_mark_end); }

ImageAtlas& orbit_atlas() {
    // Built on the first call and kept until the program ends, so callers share one atlas and may
    // hold the reference.
    static ImageAtlas atlas(AtlasSource::top_rows, kOrbitBandRows, "veltrane/orbit",
                            embedded(veltrane_art_orbit, veltrane_art_orbit_end), {1, 1});
    return atlas;
}

ImageAtlas& ink_atlas() {
    static ImageAtlas atlas(AtlasSource::whole_image, 0, "veltrane/ink", embedded(veltrane_art_ink, veltrane_art_ink_end),
                            {1, 8});
    return atlas;
}

ImageAtlas& sleeves_atlas() {
    static ImageAtlas atlas(AtlasSource::whole_image, 0, "veltrane/sleeves",
                            embedded(veltrane_art_sleeves, veltrane_art_sleeves_end), {2, 2});
    return atlas;
}

}  // namespace veltrane::ui_kit
