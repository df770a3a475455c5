#pragma once
// The arithmetic of the image atlases, kept apart from decoding and drawing: where a cell lies in texture
// coordinates, which halved level of an image suits a drawn scale, how a level is halved, and the pieces of
// the two application atlases that are drawn stretched (the orbit band and the ink strips).

#include <cstdint>
#include <optional>

#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "toolkit/textures/texture_delta.h"

namespace veltrane::ui_kit {

// A grid of cells over a whole image, counted row by row from the top left. Both counts are at least 1.
struct AtlasGrid {
    uint32_t columns = 1;
    uint32_t rows = 1;
};

// The checks that need no image: the grid's cell count fits, the index lies inside it and the inset (in
// texels) is a finite number ≥ 0.
bool atlas_cell_request_valid(AtlasGrid grid, uint64_t index, double inset);

// The texture-coordinate rectangle of cell `index` on an image of width × height pixels, moved `inset`
// texels in from every side; none when the request is not valid or the inset leaves no texels. The same
// rectangle serves every halved level, since each covers the whole image.
std::optional<toolkit::Rect> atlas_cell_rect(AtlasGrid grid, uint64_t index, double inset, uint64_t width,
                                             uint64_t height);

// The most halved levels an image keeps besides its full-size one.
inline constexpr int max_texture_level = 3;

// The level (0 … 3) for a drawing at `texels_per_point` of the full image on a display of
// `pixels_per_point`: halve while more than 1.65 texels fall on one pixel, as long as the level's sides are
// even and at least 2 pixels.
int texture_level_for_scale(double texels_per_point, double pixels_per_point, uint64_t width, uint64_t height);

// The half-size image: each channel of an output pixel is the mean of its 2 × 2 input block rounded half up,
// on premultiplied values. Meant for even sides; an odd last column or row is left out.
toolkit::ColorImage halve_image(const toolkit::ColorImage& image);

// The orbit band: 1254 texels wide with its art in the top 338 rows.
struct BandSprite {
    double texels_per_point = 0.0;  // the drawn scale used to pick the level
    toolkit::Rect uv;               // the piece of the band to draw
};

// The 330-texel-high piece of the band for a rectangle of `size` points, its width following the aspect
// ratio within 965 … 1246 texels; none for a side that is not a finite number > 0.
std::optional<BandSprite> band_sprite_for(toolkit::Vec2 size);

// The drawn scale of one ink cell (1254 × 156.75 texels) stretched over `size` points.
double ink_cell_texels_per_point(toolkit::Vec2 size);

// The tint of an ink strip drawn at `opacity`: premultiplied white, each channel opacity × 255 rounded and
// clamped to 0 … 255.
toolkit::Color32 ink_strip_tint(double opacity);

}  // namespace veltrane::ui_kit
