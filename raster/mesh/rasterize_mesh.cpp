#include "raster/mesh/rasterize_mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/numbers.h"
#include "raster/base/raster_assert.h"
#include "raster/mesh/rect_fills.h"
#include "raster/mesh/rect_pair.h"
#include "raster/mesh/sample_texture.h"
#include "raster/mesh/span_fillers.h"
#include "raster/mesh/span_pixels.h"
#include "raster/mesh/vertex_window.h"

namespace veltrane::raster {
namespace {

// Whole pixels of the clip: trunc(min) and ceil(max), cut to the target.
PixelRect clip_pixels(const ClipRect& clip, const SurfaceBuffer& target) {
    const auto cut = [](float v, std::uint64_t size) {
        const auto i = saturating_cast<std::int64_t>(v);
        return i < 0 ? 0 : std::min(static_cast<std::uint64_t>(i), size);
    };
    return {cut(clip.min.x, target.width()), cut(clip.min.y, target.height()),
            cut(std::ceil(clip.max.x), target.width()), cut(std::ceil(clip.max.y), target.height())};
}

std::array<RectVertex, 3> rect_vertices(const std::array<const MeshVertex*, 3>& vertices) {
    return {vertices[0]->vertex, vertices[1]->vertex, vertices[2]->vertex};
}

// Makes record that of a triangle the driver draws; false when a coordinate is not finite or the box is
// empty. One record serves a whole mesh, so no triangle clears a fresh one: the fields a triangle may leave
// unset go back to zero here.
bool record_triangle(TriangleRecord& record, const std::array<const MeshVertex*, 3>& vertices) {
    if (!vertices[0]->finite || !vertices[1]->finite || !vertices[2]->finite) return false;
    const Vec2 p0 = vertices[0]->vertex.pos;
    const Vec2 p1 = vertices[1]->vertex.pos;
    const Vec2 p2 = vertices[2]->vertex.pos;
    const Bounds bounds{std::min({p0.x, p1.x, p2.x}), std::min({p0.y, p1.y, p2.y}), std::max({p0.x, p1.x, p2.x}),
                        std::max({p0.y, p1.y, p2.y})};
    if (bounds.max_x <= bounds.min_x || bounds.max_y <= bounds.min_y) return false;
    for (std::size_t k = 0; k < 3; ++k) {
        record.positions[k] = vertices[k]->vertex.pos;
        record.corners[k] = vertices[k]->fixed;
        record.uvs[k] = vertices[k]->vertex.uv;
        record.vertex_colours_f[k] = vertices[k]->colour_f;
    }
    record.bounds = bounds;
    record.texel_f = {};
    record.flat_colour_f = {};
    record.texel = 0;
    record.flat_colour = 0;
    record.product_colour = 0;
    return true;
}

// The texel at a texture coordinate, sampled again only when the coordinate changes: the triangles of a
// mesh drawn in one colour per vertex all sample the one white texel at the same place. The coordinate is
// compared bit for bit, so a NaN or a negative zero is sampled as it comes.
class LastTexel {
  public:
    Pixel at(const CachedTexture& texture, Vec2 uv) {
        const auto key = std::bit_cast<std::uint64_t>(uv);
        if (!sampled_ || key != key_) {
            texel_ = sample_texture(texture, uv.x, uv.y);
            lanes_ = unit_lanes(texel_);
            key_ = key;
            sampled_ = true;
        }
        return texel_;
    }

    // The bytes of the last texel / 255.
    const Lanes& lanes() const { return lanes_; }

  private:
    bool sampled_ = false;
    std::uint64_t key_ = 0;
    Pixel texel_ = 0;
    Lanes lanes_{};
};

bool uniform_coordinates(const std::array<Vec2, 3>& uv) {
    return uv[1].x == uv[0].x && uv[1].y == uv[0].y && uv[2].x == uv[0].x && uv[2].y == uv[0].y;
}

template <EdgePrecision precision, typename Ops>
void rasterize_mesh_at(const CachedTexture& texture, SurfaceBuffer& target, const PixelRect& clip,
                       const PreparedMesh& mesh, Vec2 offset) {
    const std::size_t count = mesh.indices.size();
    VELTRANE_RASTER_INDEX_CHECK(count % 3 == 0);
    VertexWindow<precision> window(mesh, offset);
    LastTexel texel;
    TriangleRecord record;
    record.clip_px = clip;
    std::size_t i = 0;
    while (i < count) {
        const std::array<const MeshVertex*, 3> vertices = window.triangle(i);
        const Pixel colour = vertices[0]->vertex.colour;
        const bool one_colour = vertices[1]->vertex.colour == colour && vertices[2]->vertex.colour == colour;
        // Colour 0 on every vertex, as on the outer edge of a feathered outline: every filler's source is 0
        // (a texel times 0), and the fill blends, since storing needs alpha 255; 0 over a pixel leaves it as
        // it was.
        if ((one_colour && colour == 0) || !record_triangle(record, vertices)) {
            i += 3;
            continue;
        }
        const bool uniform = uniform_coordinates(record.uvs);
        if (uniform) {
            record.texel = texel.at(texture, record.uvs[0]);
            record.texel_f = texel.lanes();
        }
        if (!one_colour) {
            if (!uniform) {
                fill_textured_gouraud<precision, Ops>(target, record, texture);
            } else if (record.texel >> 24 == 255 && colour >> 24 == 255 && vertices[1]->vertex.colour >> 24 == 255 &&
                       vertices[2]->vertex.colour >> 24 == 255) {
                fill_texel_gouraud_opaque<precision, Ops>(target, record);
            } else {
                fill_texel_gouraud_blended<precision, Ops>(target, record);
            }
            i += 3;
            continue;
        }

        record.flat_colour = colour;
        record.flat_colour_f = record.vertex_colours_f[0];
        if (uniform) record.product_colour = product_colour(record.texel_f, record.flat_colour_f);
        const bool opaque = record.product_colour >> 24 == 255;
        if (i + 6 <= count && is_rect_pair(record.bounds, rect_vertices(vertices),
                                           rect_vertices(window.neighbour(i + 3)))) {
            if (!uniform) {
                fill_axis_aligned_rect<Ops>(target, texture, record);
            } else if (opaque) {
                fill_rect_opaque<Ops>(target, record);
            } else {
                fill_rect_blended<Ops>(target, record);
            }
            i += 6;
            continue;
        }
        if (!uniform) {
            fill_textured_flat<precision, Ops>(target, record, texture);
        } else if (opaque) {
            fill_flat_opaque<precision, Ops>(target, record);
        } else {
            fill_flat_blended<precision, Ops>(target, record);
        }
        i += 3;
    }
}

template <EdgePrecision precision>
void rasterize_mesh_at_level(SimdLevel level, const CachedTexture& texture, SurfaceBuffer& target,
                             const PixelRect& clip, const PreparedMesh& mesh, Vec2 offset) {
    switch (level) {
        case SimdLevel::avx2:
            return rasterize_mesh_at<precision, SpanOps<SimdLevel::avx2>>(texture, target, clip, mesh, offset);
        case SimdLevel::sse41:
            return rasterize_mesh_at<precision, SpanOps<SimdLevel::sse41>>(texture, target, clip, mesh, offset);
        case SimdLevel::sse2:
            break;
    }
    rasterize_mesh_at<precision, SpanOps<SimdLevel::sse2>>(texture, target, clip, mesh, offset);
}

}  // namespace

void rasterize_mesh(EdgePrecision precision, SimdLevel level, const TextureCache& textures, SurfaceBuffer& target,
                    const ClipRect& clip, const PreparedMesh& mesh, float offset_x, float offset_y) {
    if (mesh.vertices.empty() || mesh.indices.empty() || textures.size() == 0) return;
    const CachedTexture* texture = textures.find(mesh.texture_id);
    if (texture == nullptr) return;
    const PixelRect clip_px = clip_pixels(clip, target);
    if (clip_px.x1 <= clip_px.x0 || clip_px.y1 <= clip_px.y0) return;
    const Vec2 offset{offset_x, offset_y};
    if (precision == EdgePrecision::Coarse) {
        rasterize_mesh_at_level<EdgePrecision::Coarse>(level, *texture, target, clip_px, mesh, offset);
    } else {
        rasterize_mesh_at_level<EdgePrecision::Fine>(level, *texture, target, clip_px, mesh, offset);
    }
}

}  // namespace veltrane::raster
