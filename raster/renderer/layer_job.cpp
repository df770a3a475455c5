#include "raster/renderer/layer_job.h"

#include <array>
#include <cmath>
#include <utility>

#include "base/numbers.h"
#include "raster/mesh/rasterize_mesh.h"
#include "raster/renderer/prepared_mesh.h"
#include "raster/renderer/tile_compositing.h"

namespace veltrane::raster {
namespace {

// The visible part of one axis: the scaled clip widened to whole pixels, narrowed to the mesh box and the
// frame. fmax and fmin return the other operand when one is NaN.
struct AxisSpan {
    float lo;
    float hi;
};

AxisSpan visible_axis(float clip_min, float clip_max, float box_min, float box_max, float target_size) {
    float lo = std::fmax(std::floor(clip_min), box_min);
    lo = std::fmax(lo, 0.0f);
    float hi = std::fmin(std::ceil(clip_max), box_max);
    hi = std::fmin(hi, target_size);
    return {lo, hi};
}

bool is_open(const AxisSpan& axis) { return std::isfinite(axis.lo) && std::isfinite(axis.hi) && axis.lo < axis.hi; }

bool extent_is_coarse(float box_min, float box_max) {
    const float extent = box_max - box_min;
    return !std::isfinite(extent) || extent > static_cast<float>(fine_layer_side);
}

}  // namespace

LayerOutcome render_primitive_layer(const LayerJobContext& context, std::uint64_t draw_index,
                                    const ClippedPrimitive& primitive) {
    const Mesh* mesh = std::get_if<Mesh>(&primitive.primitive);
    if (mesh == nullptr || mesh->vertices.empty() || mesh->indices.empty()) return {};

    const float ppp = context.pixels_per_point;
    const Vec2 clip_min{primitive.clip_rect.min.x * ppp, primitive.clip_rect.min.y * ppp};
    const Vec2 clip_max{primitive.clip_rect.max.x * ppp, primitive.clip_rect.max.y * ppp};
    if (!(clip_min.x < clip_max.x && clip_min.y < clip_max.y)) return {};

    PreparedMesh fresh;
    PreparedMesh& prepared = draw_index < context.prepared_meshes.size() ? context.prepared_meshes[draw_index] : fresh;
    Vec2 box_min = empty_box_min;
    Vec2 box_max = empty_box_max;
    prepare_mesh_into(*mesh, context.swap_red_blue, ppp, box_min, box_max, prepared);

    const AxisSpan x = visible_axis(clip_min.x, clip_max.x, box_min.x, box_max.x, context.target_width);
    const AxisSpan y = visible_axis(clip_min.y, clip_max.y, box_min.y, box_max.y, context.target_height);
    if (!is_open(x) || !is_open(y)) return {};

    MeshKey key = unhashed_mesh_key(draw_index, {x.lo, y.lo, x.hi, y.hi}, std::move(prepared), *context.generations);
    const auto x0 = saturating_cast<std::uint64_t>(x.lo);
    const auto y0 = saturating_cast<std::uint64_t>(y.lo);
    if (const MeshKey* cached = context.meshes->find_key(key)) {
        prepared = std::move(key.mesh);  // back to the job's lists, for the next frame
        return {LayerOutcome::Reused{cached, draw_index, x0, y0}};
    }

    const auto x1 = saturating_cast<std::uint64_t>(std::ceil(x.hi));
    const auto y1 = saturating_cast<std::uint64_t>(std::ceil(y.hi));
    if (x1 <= x0 || y1 <= y0) return {};
    const std::uint64_t width = x1 - x0;
    const std::uint64_t height = y1 - y0;
    if (width > max_layer_side || height > max_layer_side) return {};

    key.identity_hash = identity_hash_of(key);  // only a key that goes into the cache needs it
    const bool coarse = width > fine_layer_side || height > fine_layer_side ||
                        extent_is_coarse(box_min.x, box_max.x) || extent_is_coarse(box_min.y, box_max.y);
    const EdgePrecision precision = coarse ? EdgePrecision::Coarse : EdgePrecision::Fine;

    MeshLayer layer = new_mesh_layer(x0, y0, width, height, draw_index);
    SurfaceBuffer surface = layer_surface(layer);
    const float origin_x = std::floor(x.lo);
    const float origin_y = std::floor(y.lo);
    const ClipRect layer_clip{{x.lo - origin_x, y.lo - origin_y}, {x.hi - origin_x, y.hi - origin_y}};
    rasterize_mesh(precision, context.simd_level, *context.textures, surface, layer_clip, key.mesh, -origin_x,
                   -origin_y);
    build_layer_tiles(layer, context.tiles_x, context.tiles_y);
    return {LayerOutcome::Rendered{std::move(key), std::move(layer), precision}};
}

}  // namespace veltrane::raster
