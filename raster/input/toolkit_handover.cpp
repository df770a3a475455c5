#include "raster/input/toolkit_handover.h"

namespace veltrane::raster {
namespace {

TextureId raster_id(const toolkit::TextureId& id) {
    return {id.kind == toolkit::TextureKind::Managed ? TextureKind::managed : TextureKind::user, id.value};
}

Rgba8 raster_colour(toolkit::Color32 colour) { return {colour.r, colour.g, colour.b, colour.a}; }

}  // namespace

std::vector<ClippedPrimitive> raster_primitives(const std::vector<toolkit::ClippedPrimitive>& primitives) {
    std::vector<ClippedPrimitive> converted;
    converted.reserve(primitives.size());
    for (const toolkit::ClippedPrimitive& primitive : primitives) {
        const toolkit::Mesh& drawn = primitive.drawn_mesh();
        Mesh mesh;
        mesh.indices = drawn.indices;
        mesh.vertices.reserve(drawn.vertices.size());
        for (const toolkit::Vertex& v : drawn.vertices) {
            mesh.vertices.push_back({{v.pos.x, v.pos.y}, {v.uv.x, v.uv.y}, raster_colour(v.color)});
        }
        mesh.texture_id = raster_id(drawn.texture_id);
        mesh.serial = primitive.shared.serial();
        const toolkit::Rect& clip = primitive.clip_rect;
        converted.push_back({{{clip.min.x, clip.min.y}, {clip.max.x, clip.max.y}}, std::move(mesh)});
    }
    return converted;
}

TexturesDelta raster_delta(const toolkit::TexturesDelta& delta) {
    TexturesDelta converted;
    for (const toolkit::TextureUpdate& update : delta.set) {
        TextureImage image{update.image.width, update.image.height, {}};
        image.pixels.reserve(update.image.pixels.size());
        for (toolkit::Color32 texel : update.image.pixels) image.pixels.push_back(raster_colour(texel));
        const toolkit::TextureOptions& o = update.options;
        const TextureOptions options{static_cast<std::uint8_t>(o.magnification),
                                     static_cast<std::uint8_t>(o.minification), static_cast<std::uint8_t>(o.wrap),
                                     static_cast<std::uint8_t>(o.mipmap)};
        converted.set.push_back({raster_id(update.id), std::move(image), options, update.position});
    }
    for (const toolkit::TextureId& id : delta.free) converted.free.push_back(raster_id(id));
    return converted;
}

}  // namespace veltrane::raster
