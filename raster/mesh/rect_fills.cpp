#include "raster/mesh/rect_fills.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numbers.h"

namespace veltrane::raster {
namespace {

// The first pixel index whose centre lies beyond the edge: T(edge + 0.5), truncated toward zero. The
// addition is exact in f64, so the centre test min < i + 0.5 <= max holds for every float edge.
std::int64_t first_centre_after(float edge) { return saturating_cast<std::int64_t>(static_cast<double>(edge) + 0.5); }

std::uint64_t cut(std::int64_t v, std::uint64_t lo, std::uint64_t hi) {
    if (v < 0) return lo;
    return std::clamp(static_cast<std::uint64_t>(v), lo, hi);
}

}  // namespace

std::optional<PixelRect> covered_pixels(const Bounds& box, const PixelRect& clip) {
    if (!std::isfinite(box.min_x) || !std::isfinite(box.min_y) || !std::isfinite(box.max_x) ||
        !std::isfinite(box.max_y)) {
        return std::nullopt;
    }
    const PixelRect covered{
        cut(first_centre_after(box.min_x), clip.x0, clip.x1), cut(first_centre_after(box.min_y), clip.y0, clip.y1),
        cut(first_centre_after(box.max_x), clip.x0, clip.x1), cut(first_centre_after(box.max_y), clip.y0, clip.y1)};
    if (covered.x1 <= covered.x0 || covered.y1 <= covered.y0) return std::nullopt;
    return covered;
}

RectMapping rect_mapping(const TriangleRecord& record, const PixelRect& covered) {
    const auto& uvs = record.uvs;
    const float u_lo = std::min({uvs[0].x, uvs[1].x, uvs[2].x});
    const float u_hi = std::max({uvs[0].x, uvs[1].x, uvs[2].x});
    const float v_lo = std::min({uvs[0].y, uvs[1].y, uvs[2].y});
    const float v_hi = std::max({uvs[0].y, uvs[1].y, uvs[2].y});
    const Bounds& box = record.bounds;
    RectMapping mapping;
    mapping.du = (u_hi - u_lo) / (box.max_x - box.min_x);
    mapping.dv = (v_hi - v_lo) / (box.max_y - box.min_y);
    // Sampled at the first covered pixel's centre, as the triangle path and GL do. The pixel's left edge may
    // lie up to half a pixel left of the box edge (its centre is inside), so the offset can be negative.
    const float ox = static_cast<float>(covered.x0) - box.min_x;
    const float oy = static_cast<float>(covered.y0) - box.min_y;
    mapping.u_start = (ox * mapping.du + u_lo) + 0.5f * mapping.du;
    mapping.v_start = (oy * mapping.dv + v_lo) + 0.5f * mapping.dv;
    return mapping;
}

std::optional<TexelRows> one_to_one_rows(const RectMapping& mapping, const TriangleRecord& record,
                                         const PixelRect& covered, const CachedTexture& texture) {
    const auto& uvs = record.uvs;
    const float u_hi = std::max({uvs[0].x, uvs[1].x, uvs[2].x});
    const float v_hi = std::max({uvs[0].y, uvs[1].y, uvs[2].y});
    const float sx = mapping.u_start * texture.width_f;
    const float sy = mapping.v_start * texture.height_f;
    const auto usable = [](float f) { return std::isfinite(f) && !(f < 0.0f); };
    if (!usable(sx) || !usable(sy) || !usable(u_hi * texture.width_f) || !usable(v_hi * texture.height_f)) {
        return std::nullopt;
    }
    const float kx = mapping.du * texture.width_f;  // texels per pixel
    const float ky = mapping.dv * texture.height_f;
    if (!std::isfinite(kx) || !std::isfinite(ky) || !(std::fabs(kx - 1.0f) < 0.01f) ||
        !(std::fabs(ky - 1.0f) < 0.01f)) {
        return std::nullopt;
    }
    const std::uint64_t width = covered.x1 - covered.x0;
    const std::uint64_t height = covered.y1 - covered.y0;
    // The drift along a row or column plus the first sample's distance from a texel centre.
    if (!(static_cast<float>(width - 1) * std::fabs(kx - 1.0f) + std::fabs(sx - std::floor(sx) - 0.5f) < 0.01f)) {
        return std::nullopt;
    }
    if (!(std::fabs(sy - std::floor(sy) - 0.5f) + static_cast<float>(height - 1) * std::fabs(ky - 1.0f) < 0.01f)) {
        return std::nullopt;
    }
    const TexelRows rows{saturating_cast<std::uint64_t>(std::floor(sx)),
                         saturating_cast<std::uint64_t>(std::floor(sy))};
    std::uint64_t x_end = 0;
    std::uint64_t y_end = 0;
    std::uint64_t texels = 0;
    if (__builtin_add_overflow(rows.tx, width, &x_end) || x_end > texture.width ||
        __builtin_add_overflow(rows.ty, height, &y_end) || y_end > texture.height ||
        __builtin_mul_overflow(texture.width, texture.height, &texels) || texels > texture.pixels.size()) {
        return std::nullopt;
    }
    return rows;
}

}  // namespace veltrane::raster
