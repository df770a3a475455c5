/*
 * Draws an indexed, textured mesh into a pixel vector, one triangle or rectangle pair at a time in
 * index order. rasterize_mesh turns the clip into whole pixels, offsets the vertices and then
 * picks a path: a triangle with differing vertex colours, a triangle of one colour, or six indices
 * that rect_pair accepts as a box. Triangles take coverage and interpolated values from
 * rasterize_triangle; boxes test pixel centres and step the texture coordinate by repeated float
 * addition. Each path ends in MeshTarget, which overwrites or blends.
 */
#pragma once
// A slow scalar reference of the mesh rasteriser, written from the rules: the same classification and
// pixel formulas, coverage decided pixel by pixel (128-bit edge values for triangles, the centre test
// min < i + 0.5 <= max for rectangle pairs), the one-to-one test and texel rows as the rules give them, and
// no vector steps, prepared divisors, alpha shortcuts or wide stores. It samples with the production
// sampler, which its own tests check.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "raster/mesh/sample_texture.h"
#include "raster/renderer/prepared_mesh.h"
#include "raster/renderer/texture_cache.h"
#include "raster/tests/raster_test_support.h"
#include "raster/tests/reference_rasterizer.h"

namespace veltrane::raster::reference {

// trunc(min(255, max(0, 255 × clamp(f, 0, 1) + 0.5))), NaN giving 0.
inline std::uint32_t unit_byte(float f) {
    // For example, 0.5 gives 127.5 + 0.5 = 128, while 1 gives 255.5, which the cap lowers to 255.
    if (std::isnan(f)) return 0;
    const float clamped = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    const float scaled = std::min(255.0f, std::max(0.0f, 255.0f * clamped + 0.5f));
    return static_cast<std::uint32_t>(scaled);
}

inline float unit(std::uint32_t byte) { return static_cast<float>(byte) / 255.0f; }

inline Pixel from_bytes(const std::array<std::uint32_t, 4>& b) { return pixel_from_bytes(b[0], b[1], b[2], b[3]); }

// Copies of this struct still draw into the caller's vector, which must outlive them and hold
// width × height pixels.
struct MeshTarget {
    std::vector<Pixel>& pixels;
    std::uint64_t width;
    std::uint64_t height;

    Pixel& at(std::int64_t x, std::int64_t y) {
        // The vector's own check does not notice an x past the row's end, which would land in the
        // next row. Callers therefore pass only coordinates inside the clip, itself limited to
        // width and height.
        return pixels.at(static_cast<std::uint64_t>(y) * width + static_cast<std::uint64_t>(x));
    }
    void blend(std::int64_t x, std::int64_t y, Pixel source) { at(x, y) = testing::reference_over(source, at(x, y)); }
};

struct RefVertex {
    Vec2 pos;
    Vec2 uv;
    Pixel colour;
};

// Two triangles tiling the first one's box with one colour and a growing axis-aligned mapping.
inline bool rect_pair(const std::array<RefVertex, 6>& v, float min_x, float min_y, float max_x, float max_y) {
    // The first triangle's range is enough: the corner test below requires it to hold three
    // corners of the box, which touch all four sides.
    float u_lo = v[0].uv.x, u_hi = v[0].uv.x, v_lo = v[0].uv.y, v_hi = v[0].uv.y;
    for (int k = 1; k < 3; ++k) {
        u_lo = std::min(u_lo, v[k].uv.x);
        u_hi = std::max(u_hi, v[k].uv.x);
        v_lo = std::min(v_lo, v[k].uv.y);
        v_hi = std::max(v_hi, v[k].uv.y);
    }
    // One mask per triangle, one bit per corner: 0 left top, 1 right top, 2 left bottom, 3 right
    // bottom.
    unsigned masks[2] = {0, 0};
    for (int k = 0; k < 6; ++k) {
        const RefVertex& p = v[k];
        if (!(p.pos.x == min_x || p.pos.x == max_x) || !(p.pos.y == min_y || p.pos.y == max_y)) return false;
        // The larger u must sit on the right and the larger v at the bottom, so a mirrored mapping
        // is refused. A NaN coordinate is refused too, as it equals nothing.
        if (p.uv.x != (p.pos.x == max_x ? u_hi : u_lo) || p.uv.y != (p.pos.y == max_y ? v_hi : v_lo)) return false;
        if (p.colour != v[0].colour) return false;
        masks[k / 3] |= 1u << (2 * (p.pos.y == max_y) + (p.pos.x == max_x));
    }
    // Three different corners leave exactly one of the four bits clear; a repeated corner sets
    // fewer bits and fails.
    const auto three = [](unsigned m) { return m == 7 || m == 11 || m == 13 || m == 14; };
    // The shared corners must form a diagonal, bits 0 and 3 (9) or 1 and 2 (6). Masks 7 and 14
    // share 6 and pass; 7 and 11 share 3, the top edge, so those triangles overlap and are
    // refused.
    const unsigned shared = masks[0] & masks[1];
    return three(masks[0]) && three(masks[1]) && (masks[0] | masks[1]) == 15 && (shared == 9 || shared == 6);
}

// Draws one prepared mesh as the rasteriser does, into pixels of width × height.
inline void rasterize_mesh(EdgePrecision precision, const TextureCache& textures, MeshTarget target,
                           const ClipRect& clip, const PreparedMesh& mesh, float offset_x, float offset_y) {
    if (mesh.vertices.empty() || mesh.indices.empty() || textures.size() == 0) return;
    const CachedTexture* texture = textures.find(mesh.texture_id);
    if (!texture) return;
    // Limits the value before the cast, since converting a negative or too large double to an
    // unsigned integer is undefined.
    const auto whole = [](double v, std::uint64_t size) {
        if (std::isnan(v) || v <= 0) return std::uint64_t{0};
        return v >= static_cast<double>(size) ? size : static_cast<std::uint64_t>(v);
    };
    // Rounding outwards keeps partly clipped pixels: a clip from 10.2 to 20.1 covers pixels 10 to
    // 20, with 21 as the exclusive end.
    const PixelRect clip_px{whole(std::trunc(clip.min.x), target.width), whole(std::trunc(clip.min.y), target.height),
                            whole(std::ceil(clip.max.x), target.width), whole(std::ceil(clip.max.y), target.height)};
    if (clip_px.x1 <= clip_px.x0 || clip_px.y1 <= clip_px.y0) return;

    const auto vertex = [&](std::size_t index) {
        const Vertex& v = mesh.vertices.at(mesh.indices.at(index));
        return RefVertex{{v.pos.x + offset_x, v.pos.y + offset_y}, v.uv, pixel_from_rgba(v.color)};
    };
    std::size_t i = 0;
    // One or two indices left over at the end draw nothing.
    while (i + 3 <= mesh.indices.size()) {
        const std::array<RefVertex, 3> t{vertex(i), vertex(i + 1), vertex(i + 2)};
        bool finite = true;
        for (const RefVertex& v : t) finite = finite && std::isfinite(v.pos.x) && std::isfinite(v.pos.y);
        const float min_x = std::min({t[0].pos.x, t[1].pos.x, t[2].pos.x});
        const float max_x = std::max({t[0].pos.x, t[1].pos.x, t[2].pos.x});
        const float min_y = std::min({t[0].pos.y, t[1].pos.y, t[2].pos.y});
        const float max_y = std::max({t[0].pos.y, t[1].pos.y, t[2].pos.y});
        // A skipped triangle uses up only its own three indices, so a rectangle pair may start at
        // any later triple. Past this point the box has a positive width and height, which the
        // divisions for du and dv rely on.
        if (!finite || !(max_x > min_x) || !(max_y > min_y)) {
            i += 3;
            continue;
        }
        const bool uniform =
            t[1].uv.x == t[0].uv.x && t[1].uv.y == t[0].uv.y && t[2].uv.x == t[0].uv.x && t[2].uv.y == t[0].uv.y;
        const bool one_colour = t[1].colour == t[0].colour && t[2].colour == t[0].colour;
        // The 0 is never drawn: texel and the solid colour made from it are used only where
        // uniform holds.
        const Pixel texel = uniform ? sample_texture(*texture, t[0].uv.x, t[0].uv.y) : 0;
        const std::array<Vec2, 3> positions{t[0].pos, t[1].pos, t[2].pos};
        std::array<Lanes, 3> colours;
        std::array<Lanes, 3> uvs;
        for (int k = 0; k < 3; ++k) {
            for (int c = 0; c < 4; ++c) colours[k][c] = unit(pixel_byte(t[k].colour, c));
            // The texture coordinate travels in the first two lanes of the interpolated attribute.
            uvs[k] = {t[k].uv.x, t[k].uv.y, 0.0f, 0.0f};
        }
        // The covered pixels with the interpolated colour and texture coordinate at each.
        const auto covered = [&] {
            // Four lanes cannot hold colour and texture coordinate together, so the triangle is
            // walked twice. Coverage depends only on positions, clip and precision, so entry p is
            // the same pixel in both lists.
            std::vector<ReferencePixel> colour_pixels = rasterize_triangle(positions, clip_px, precision, colours);
            const std::vector<ReferencePixel> uv_pixels = rasterize_triangle(positions, clip_px, precision, uvs);
            std::vector<std::pair<ReferencePixel, Lanes>> out;
            for (std::size_t p = 0; p < colour_pixels.size(); ++p)
                out.push_back({colour_pixels[p], uv_pixels[p].attribute});
            return out;
        };
        // Rounds the interpolated colour to a byte before multiplying: 0.5 becomes 128, and with a
        // texel byte of 200 the result is 25600 / 255, rounded to 100.
        const auto shaded = [](const Lanes& c, Pixel tex) {
            std::array<std::uint32_t, 4> b;
            for (int k = 0; k < 4; ++k) b[k] = testing::rounded_div255(unit_byte(c[k]) * pixel_byte(tex, k));
            return from_bytes(b);
        };
        const auto tinted = [](Pixel colour, Pixel tex) {
            std::array<std::uint32_t, 4> b;
            for (int k = 0; k < 4; ++k)
                b[k] = testing::rounded_div255(std::uint32_t{pixel_byte(colour, k)} * pixel_byte(tex, k));
            return from_bytes(b);
        };

        if (!one_colour) {
            // Overwriting is allowed only when the texel and all three vertices have alpha 255.
            // Blending a source of alpha 255 gives the same bytes, because the destination's
            // weight is then 0.
            const bool opaque = uniform && texel >> 24 == 255 && t[0].colour >> 24 == 255 && t[1].colour >> 24 == 255 &&
                                t[2].colour >> 24 == 255;
            for (const auto& [p, uv] : covered()) {
                const Pixel source = shaded(p.attribute, uniform ? texel : sample_texture(*texture, uv[0], uv[1]));
                if (opaque) {
                    target.at(p.x, p.y) = source;
                } else {
                    target.blend(p.x, p.y, source);
                }
            }
            i += 3;
            continue;
        }

        const Pixel colour = t[0].colour;
        std::array<std::uint32_t, 4> product{};
        // This product is formed in floats and rounded once, unlike tinted, which works on
        // integers.
        for (int k = 0; k < 4; ++k) product[k] = unit_byte(unit(pixel_byte(texel, k)) * unit(pixel_byte(colour, k)));
        const Pixel solid = from_bytes(product);
        // The size test must come first, because vertex() throws for an index position past the
        // end of the list.
        const bool pair =
            i + 6 <= mesh.indices.size() &&
            rect_pair({t[0], t[1], t[2], vertex(i + 3), vertex(i + 4), vertex(i + 5)}, min_x, min_y, max_x, max_y);
        if (!pair) {
            for (const auto& [p, uv] : covered()) {
                if (!uniform) {
                    target.blend(p.x, p.y, tinted(colour, sample_texture(*texture, uv[0], uv[1])));
                } else if (solid >> 24 == 255) {
                    target.at(p.x, p.y) = solid;
                } else {
                    target.blend(p.x, p.y, solid);
                }
            }
            i += 3;
            continue;
        }

        // Rectangle pair: whole pixels whose centres lie inside, left and top edges excluded.
        const auto range = [](float lo, float hi, std::uint64_t clip_lo, std::uint64_t clip_hi) {
            // -1 marks a range without pixels, and end is exclusive. For lo 10.5 and hi 12.5,
            // centre 10.5 is left out while 11.5 and 12.5 count, giving 11 and 13.
            std::int64_t first = -1, end = -1;
            for (std::uint64_t c = clip_lo; c < clip_hi; ++c) {
                const double centre = static_cast<double>(c) + 0.5;
                if (lo < centre && centre <= hi) {
                    if (first < 0) first = static_cast<std::int64_t>(c);
                    end = static_cast<std::int64_t>(c) + 1;
                }
            }
            return std::pair{first, end};
        };
        const auto [x0, x1] = range(min_x, max_x, clip_px.x0, clip_px.x1);
        const auto [y0, y1] = range(min_y, max_y, clip_px.y0, clip_px.y1);
        // Advance before the tests below, whose continue statements would otherwise meet the same
        // pair again for ever.
        i += 6;
        if (x0 < 0 || y0 < 0) continue;
        if (uniform) {
            for (std::int64_t y = y0; y < y1; ++y) {
                for (std::int64_t x = x0; x < x1; ++x) {
                    if (solid >> 24 == 255) {
                        target.at(x, y) = solid;
                    } else {
                        target.blend(x, y, solid);
                    }
                }
            }
            continue;
        }
        const float u_lo = std::min({t[0].uv.x, t[1].uv.x, t[2].uv.x}),
                    u_hi = std::max({t[0].uv.x, t[1].uv.x, t[2].uv.x});
        const float v_lo = std::min({t[0].uv.y, t[1].uv.y, t[2].uv.y}),
                    v_hi = std::max({t[0].uv.y, t[1].uv.y, t[2].uv.y});
        const float du = (u_hi - u_lo) / (max_x - min_x);
        const float dv = (v_hi - v_lo) / (max_y - min_y);
        // The coordinate at the first covered pixel's centre, x0 + 0.5, wherever the box edge lies.
        const float ox = static_cast<float>(x0) - min_x;
        const float oy = static_cast<float>(y0) - min_y;
        // With min_x 10.5 the first pixel is 11, so ox is 0.5 and u_start is u_lo + du, one whole
        // pixel into the box. Keep the grouping: float sums taken in another order can round
        // differently.
        const float u_start = (ox * du + u_lo) + 0.5f * du;
        const float v_start = (oy * dv + v_lo) + 0.5f * dv;
        const float tw = texture->width_f, th = texture->height_f;
        const std::int64_t w = x1 - x0, h = y1 - y0;
        // sx and sy are the start in texels; kx and ky are texels per pixel, 1 when the texture is
        // drawn at its own size.
        const float sx = u_start * tw, sy = v_start * th, kx = du * tw, ky = dv * th;
        const auto non_negative = [](float f) { return std::isfinite(f) && f >= 0.0f; };
        // The first centre's distance from a texel centre plus the drift over the remaining pixels
        // must stay below 0.01 texel on each axis. With w = 101 and kx = 1.00005 the drift is
        // 0.005, so an offset of 0.002 passes and 0.006 fails.
        bool one_to_one =
            non_negative(sx) && non_negative(sy) && non_negative(u_hi * tw) && non_negative(v_hi * th) &&
            std::isfinite(kx) && std::isfinite(ky) && std::fabs(kx - 1) < 0.01f && std::fabs(ky - 1) < 0.01f &&
            static_cast<float>(w - 1) * std::fabs(kx - 1) + std::fabs(sx - std::floor(sx) - 0.5f) < 0.01f &&
            std::fabs(sy - std::floor(sy) - 0.5f) + static_cast<float>(h - 1) * std::fabs(ky - 1) < 0.01f;
        const double tx = one_to_one ? std::floor(sx) : 0, ty = one_to_one ? std::floor(sy) : 0;
        // The whole block must lie in the texture for direct reads. A start at texel 60 with 8
        // pixels needs 68 columns, so a texture 64 wide goes through the sampler instead.
        one_to_one = one_to_one && tx + static_cast<double>(w) <= static_cast<double>(texture->width) &&
                     ty + static_cast<double>(h) <= static_cast<double>(texture->height);
        float v = v_start;
        for (std::int64_t y = y0; y < y1; ++y) {
            // u restarts on each row and grows by addition, so rounding builds up along the row
            // and is the same in every row. Computing x × du instead could sample slightly
            // different points.
            float u = u_start;
            for (std::int64_t x = x0; x < x1; ++x) {
                const Pixel tex =
                    one_to_one ? texture->pixels.at((static_cast<std::uint64_t>(ty) + (y - y0)) * texture->width +
                                                    static_cast<std::uint64_t>(tx) + (x - x0))
                               : sample_texture(*texture, u, v);
                target.blend(x, y, tinted(colour, tex));
                u += du;
            }
            v += dv;
        }
    }
}

}  // namespace veltrane::raster::reference
