/*
 * Turns a cell request or a drawn size into texture coordinates, and a drawn scale into a halved
 * level with the pixels for it. Every function here is pure, so results depend on arguments and
 * the constants below alone. Scales are texels per point: the cell and band functions give the
 * rectangle, their scale goes to the level choice, and that choice sets how often an image is
 * halved. Coordinates are fractions of the whole image, so a level change leaves them as they are.
 */
#include "ui_kit/images/atlas_geometry.h"

#include <algorithm>
#include <cmath>

namespace veltrane::ui_kit {
namespace {

// Horizontal coordinates divide by this width, but vertical ones divide by `band_rows`, because
// the texture holds just those rows.
constexpr double band_side = 1254.0;
constexpr double band_rows = 338.0;
constexpr double band_margin = 4.0;
constexpr double band_height = 330.0;  // the rows drawn: band_rows − 2 × band_margin
constexpr double band_min_width = 965.0;
// 1254 − 2 × 4: the widest piece that still leaves the margin on both sides.
constexpr double band_max_width = 1246.0;

constexpr double ink_cell_width = 1254.0;
constexpr double ink_cell_height = 1254.0 / 8.0;

// Above this many texels per physical pixel the next halved level is taken.
constexpr double halve_threshold = 1.65;

}  // namespace

// A zero count makes `cells` 0, which no index is below. The finite test also rejects NaN.
bool atlas_cell_request_valid(AtlasGrid grid, uint64_t index, double inset) {
    const uint64_t cells = uint64_t{grid.columns} * grid.rows;  // two 32-bit counts cannot overflow 64 bits
    return grid.columns >= 1 && grid.rows >= 1 && index < cells && std::isfinite(inset) && inset >= 0.0;
}

std::optional<toolkit::Rect> atlas_cell_rect(AtlasGrid grid, uint64_t index, double inset, uint64_t width,
                                             uint64_t height) {
    // Must come first: it rules out zero columns, by which the index is divided below.
    if (!atlas_cell_request_valid(grid, index, inset) || width == 0 || height == 0) return std::nullopt;
    const double w = static_cast<double>(width);
    const double h = static_cast<double>(height);
    const double cw = w / grid.columns;
    const double ch = h / grid.rows;
    // Equality is refused too: an inset of 313.5 on a 627-texel cell would leave zero width.
    if (2.0 * inset >= std::min(cw, ch)) return std::nullopt;
    const double column = static_cast<double>(index % grid.columns);
    const double row = static_cast<double>(index / grid.columns);
    // Cells may start between texels. Cell 5 of a 1 × 8 grid on 1254 rows starts at 5 × 156.75 =
    // 783.75; with inset 5 its top is 788.75 ÷ 1254.
    return toolkit::Rect{{static_cast<float>((column * cw + inset) / w), static_cast<float>((row * ch + inset) / h)},
                         {static_cast<float>((column * cw + cw - inset) / w),
                          static_cast<float>((row * ch + ch - inset) / h)}};
}

int texture_level_for_scale(double texels_per_point, double pixels_per_point, uint64_t width, uint64_t height) {
    double ratio = texels_per_point / pixels_per_point;
    int level = 0;
    while (std::isfinite(ratio) && ratio >= halve_threshold && level < max_texture_level) {
        // Stopping at an odd side means `halve_image` never drops a column or row on a chosen
        // level: 1254 halves to 627 and goes no further.
        if (width < 2 || height < 2 || width % 2 != 0 || height % 2 != 0) break;
        width /= 2;
        height /= 2;
        ratio /= 2.0;
        ++level;
    }
    return level;
}

toolkit::ColorImage halve_image(const toolkit::ColorImage& image) {
    toolkit::ColorImage half;
    half.width = image.width / 2;
    half.height = image.height / 2;
    half.pixels.resize(half.width * half.height);
    // The sum is taken in `unsigned`, where 4 × 255 + 2 = 1022 fits, and 1022 ÷ 4 gives 255, so
    // the narrowing loses nothing.
    const auto mean = [](unsigned a, unsigned b, unsigned c, unsigned d) {
        return static_cast<uint8_t>((a + b + c + d + 2) / 4);
    };
    for (uint64_t y = 0; y < half.height; ++y) {
        const toolkit::Color32* upper = &image.pixels[2 * y * image.width];
        const toolkit::Color32* lower = upper + image.width;
        for (uint64_t x = 0; x < half.width; ++x) {
            const auto& p = upper[2 * x];
            const auto& q = upper[2 * x + 1];
            const auto& r = lower[2 * x];
            const auto& s = lower[2 * x + 1];
            half.pixels[y * half.width + x] = {mean(p.r, q.r, r.r, s.r), mean(p.g, q.g, r.g, s.g),
                                               mean(p.b, q.b, r.b, s.b), mean(p.a, q.a, r.a, s.a)};
        }
    }
    return half;
}

std::optional<BandSprite> band_sprite_for(toolkit::Vec2 size) {
    // Finite positive sides keep every quotient below finite, so no coordinate is ever NaN.
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) return std::nullopt;
    const double width = size.x;
    const double height = size.y;
    const double vertical = band_height / height;
    const double band_width = std::clamp(band_height * width / height, band_min_width, band_max_width);
    const double horizontal = band_width / width;
    // The smaller scale decides, so the less halved level wins when the axes differ: 600 × 100
    // points gives 3.3 down but 1246 ÷ 600 ≈ 2.08 across.
    return BandSprite{std::min(vertical, horizontal),
                      {{static_cast<float>(band_margin / band_side), static_cast<float>(band_margin / band_rows)},
                       {static_cast<float>((band_width + band_margin) / band_side),
                        static_cast<float>((band_rows - band_margin) / band_rows)}}};
}

double ink_cell_texels_per_point(toolkit::Vec2 size) {
    return std::min(ink_cell_width / size.x, ink_cell_height / size.y);
}

toolkit::Color32 ink_strip_tint(double opacity) {
    const double scaled = std::clamp(opacity * 255.0 + 0.5, 0.0, 255.0);
    // NaN passes through the clamp and has no defined conversion to an integer, so it becomes 0
    // here. The cast truncates after the added half: 0.5 gives 128.0, hence 128.
    const auto channel = static_cast<uint8_t>(std::isnan(scaled) ? 0.0 : scaled);
    return toolkit::Color32::from_premultiplied(channel, channel, channel, channel);
}

}  // namespace veltrane::ui_kit
