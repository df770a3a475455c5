#include "raster/renderer/layer_job.h"

#include <array>
#include <bit>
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

struct VisibleRect {
    AxisSpan x;
    AxisSpan y;

    bool is_open() const { return raster::is_open(x) && raster::is_open(y); }
    std::array<float, 4> edges() const { return {x.lo, y.lo, x.hi, y.hi}; }
};

VisibleRect visible_rect(const LayerJobContext& context, Vec2 clip_min, Vec2 clip_max, Vec2 box_min, Vec2 box_max) {
    return {visible_axis(clip_min.x, clip_max.x, box_min.x, box_max.x, context.target_width),
            visible_axis(clip_min.y, clip_max.y, box_min.y, box_max.y, context.target_height)};
}

// The key drawn at this index in an earlier frame that this primitive would make again, found by reading
// the mesh against it rather than preparing a copy and hashing it; null when there is none. Preparing,
// hashing and looking up would find the same key: equal prepared meshes give equal boxes, so equal rects.
const MeshKey* unchanged_cached_key(const LayerJobContext& context, std::uint64_t draw_index, const Mesh& mesh,
                                    Vec2 clip_min, Vec2 clip_max, const MeshReading& reading,
                                    std::uint64_t& bytes_compared) {
    const auto [first, last] = context.meshes->keys_at(draw_index);
    for (auto candidate = first; candidate != last; ++candidate) {
        const MeshKey& key = *candidate->second;
        if (key.generation != context.generations->generation_of(mesh.texture_id)) continue;
        if (!prepared_from(key, mesh, context.pixels_per_point)) {
            bytes_compared += mesh.vertices.size() * sizeof(Vertex) + mesh.indices.size() * sizeof(std::uint32_t);
            const bool same = &key == reading.key
                                  ? reading.same
                                  : prepares_to(mesh, context.swap_red_blue, context.pixels_per_point, key.mesh);
            if (!same) continue;
        }
        const VisibleRect rect = visible_rect(context, clip_min, clip_max, key.mesh.box_min, key.mesh.box_max);
        if (rect.is_open() && std::bit_cast<std::array<std::uint32_t, 4>>(rect.edges()) ==
                                  std::bit_cast<std::array<std::uint32_t, 4>>(key.visible_rect)) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace

LayerOutcome render_primitive_layer(const LayerJobContext& context, std::uint64_t draw_index,
                                    const ClippedPrimitive& primitive, const MeshReading& reading) {
    const Mesh* mesh = std::get_if<Mesh>(&primitive.primitive);
    if (mesh == nullptr || mesh->vertices.empty() || mesh->indices.empty()) return {};

    const float ppp = context.pixels_per_point;
    const Vec2 clip_min{primitive.clip_rect.min.x * ppp, primitive.clip_rect.min.y * ppp};
    const Vec2 clip_max{primitive.clip_rect.max.x * ppp, primitive.clip_rect.max.y * ppp};
    if (!(clip_min.x < clip_max.x && clip_min.y < clip_max.y)) return {};

    std::uint64_t bytes_compared = 0;
    if (const MeshKey* cached = unchanged_cached_key(context, draw_index, *mesh, clip_min, clip_max, reading,
                                                               bytes_compared)) {
        LayerOutcome reused{LayerOutcome::Reused{cached, draw_index, saturating_cast<std::uint64_t>(cached->visible_rect[0]),
                                                 saturating_cast<std::uint64_t>(cached->visible_rect[1])}};
        reused.bytes_compared = bytes_compared;
        return reused;
    }

    // A new drawing: prepare the copy that goes into the cache with its layer.
    Vec2 box_min = empty_box_min;
    Vec2 box_max = empty_box_max;
    PreparedMesh prepared = prepare_mesh(*mesh, context.swap_red_blue, ppp, box_min, box_max);

    const VisibleRect rect = visible_rect(context, clip_min, clip_max, box_min, box_max);
    if (!rect.is_open()) return {LayerOutcome::Skipped{}, bytes_compared};
    const AxisSpan x = rect.x;
    const AxisSpan y = rect.y;

    MeshKey key = unhashed_mesh_key(draw_index, rect.edges(), std::move(prepared), *context.generations);
    key.source_serial = mesh->serial;
    key.source_scale = ppp;
    const auto x0 = saturating_cast<std::uint64_t>(x.lo);
    const auto y0 = saturating_cast<std::uint64_t>(y.lo);
    // The same drawing given another way (a triangle in the other winding) prepares to a cached key too.
    if (const MeshKey* cached = context.meshes->find_key(key)) {
        return {LayerOutcome::Reused{cached, draw_index, x0, y0}, bytes_compared};
    }

    const auto x1 = saturating_cast<std::uint64_t>(std::ceil(x.hi));
    const auto y1 = saturating_cast<std::uint64_t>(std::ceil(y.hi));
    if (x1 <= x0 || y1 <= y0) return {LayerOutcome::Skipped{}, bytes_compared};
    const std::uint64_t width = x1 - x0;
    const std::uint64_t height = y1 - y0;
    if (width > max_layer_side || height > max_layer_side) return {LayerOutcome::Skipped{}, bytes_compared};

    key.identity_hash = identity_hash_of(key);  // only a key that goes into the cache needs it
    const bool coarse = width > fine_layer_side || height > fine_layer_side ||
                        extent_is_coarse(box_min.x, box_max.x) || extent_is_coarse(box_min.y, box_max.y);
    const EdgePrecision precision = coarse ? EdgePrecision::Coarse : EdgePrecision::Fine;

    std::vector<Pixel> recycled;
    if (context.layer_buffers != nullptr) recycled = context.layer_buffers->take(width * height);
    MeshLayer layer = new_mesh_layer(x0, y0, width, height, draw_index, std::move(recycled));
    SurfaceBuffer surface = layer_surface(layer);
    const float origin_x = std::floor(x.lo);
    const float origin_y = std::floor(y.lo);
    const ClipRect layer_clip{{x.lo - origin_x, y.lo - origin_y}, {x.hi - origin_x, y.hi - origin_y}};
    rasterize_mesh(precision, context.simd_level, *context.textures, surface, layer_clip, key.mesh, -origin_x,
                   -origin_y);
    build_layer_tiles(layer, context.tiles_x, context.tiles_y);
    return {LayerOutcome::Rendered{std::move(key), std::move(layer), precision}, bytes_compared};
}

}  // namespace veltrane::raster
