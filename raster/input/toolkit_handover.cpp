#include "raster/input/toolkit_handover.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace veltrane::raster {
namespace {

// The toolkit's vertices are laid out as the rasteriser's, so a mesh's vertices are copied as bytes.
static_assert(sizeof(toolkit::Vertex) == sizeof(Vertex));
static_assert(std::is_trivially_copyable_v<toolkit::Vertex> && std::is_trivially_copyable_v<Vertex>);
static_assert(offsetof(toolkit::Vertex, pos) == offsetof(Vertex, pos) &&
              offsetof(toolkit::Vertex, uv) == offsetof(Vertex, uv) &&
              offsetof(toolkit::Vertex, color) == offsetof(Vertex, color));
static_assert(sizeof(toolkit::Vec2) == sizeof(Vec2) && offsetof(toolkit::Vec2, y) == offsetof(Vec2, y));
static_assert(sizeof(toolkit::Color32) == sizeof(Rgba8) && offsetof(toolkit::Color32, r) == 0 &&
              offsetof(toolkit::Color32, g) == 1 && offsetof(toolkit::Color32, b) == 2 &&
              offsetof(toolkit::Color32, a) == 3);

TextureId raster_id(const toolkit::TextureId& id) {
    return {id.kind == toolkit::TextureKind::Managed ? TextureKind::managed : TextureKind::user, id.value};
}

Rgba8 raster_colour(toolkit::Color32 colour) { return {colour.r, colour.g, colour.b, colour.a}; }

ClipRect raster_clip(const toolkit::Rect& clip) { return {{clip.min.x, clip.min.y}, {clip.max.x, clip.max.y}}; }

// The primitive's drawn mesh written over `mesh`'s contents, reusing its buffers where they are large enough.
void convert_mesh(const toolkit::ClippedPrimitive& primitive, Mesh& mesh) {
    const toolkit::Mesh& drawn = primitive.drawn_mesh();
    mesh.indices = drawn.indices;
    mesh.vertices.resize(drawn.vertices.size());
    if (!drawn.vertices.empty()) {
        std::memcpy(static_cast<void*>(mesh.vertices.data()), drawn.vertices.data(), drawn.vertices.size() * sizeof(Vertex));
    }
    mesh.texture_id = raster_id(drawn.texture_id);
    mesh.serial = primitive.shared.serial();
}

// Whether a spare buffer of `room` elements may take `needed`: it has the room, and not more than twice that
// beyond an allowance, so that a small mesh never holds on to a large mesh's buffer.
bool room_fits(std::size_t room, std::size_t needed) {
    constexpr std::size_t kAllowance = 4096;
    return room >= needed && room <= 2 * needed + kAllowance;
}

}  // namespace

std::vector<ClippedPrimitive> raster_primitives(const std::vector<toolkit::ClippedPrimitive>& primitives) {
    std::vector<ClippedPrimitive> converted;
    converted.reserve(primitives.size());
    for (const toolkit::ClippedPrimitive& primitive : primitives) {
        Mesh mesh;
        convert_mesh(primitive, mesh);
        converted.push_back({raster_clip(primitive.clip_rect), std::move(mesh)});
    }
    return converted;
}

const std::vector<ClippedPrimitive>& PrimitiveHandover::convert(
    const std::vector<toolkit::ClippedPrimitive>& primitives) {
    // Every mesh of the frame before was taken while converting the last one, so clearing frees nothing.
    std::swap(last_, converted_);
    converted_.clear();
    last_shared_.clear();
    // The last frame's own meshes go to the spares so that popping gives them back in their order.
    for (std::size_t i = last_.size(); i-- > 0;) {
        Mesh* mesh = std::get_if<Mesh>(&last_[i].primitive);
        if (mesh == nullptr) continue;
        if (mesh->serial != 0) {
            last_shared_.emplace_back(mesh->serial, i);
        } else {
            spare_.push_back(std::move(*mesh));
        }
    }
    std::ranges::sort(last_shared_);

    for (const toolkit::ClippedPrimitive& primitive : primitives) {
        const std::uint64_t serial = primitive.shared.serial();
        Mesh mesh = serial != 0 ? shared_mesh_from_last(serial) : Mesh{};
        if (mesh.serial == 0) {
            const toolkit::Mesh& drawn = primitive.drawn_mesh();
            mesh = spare_buffers(drawn.vertices.size(), drawn.indices.size());
            convert_mesh(primitive, mesh);
        }
        converted_.push_back({raster_clip(primitive.clip_rect), std::move(mesh)});
    }
    // The spares this frame did not take are let go, so the handover holds buffers of the last two frames only;
    // the shared meshes not drawn again lend theirs to the next frame's own meshes.
    spare_.clear();
    for (const auto& [serial, index] : last_shared_) {
        Mesh& mesh = std::get<Mesh>(last_[index].primitive);
        if (mesh.serial != 0) spare_.push_back(std::move(mesh));
    }
    return converted_;
}

// The last frame's conversion of the shared mesh, taken from it; an empty mesh of serial 0 when the last frame
// had none left.
Mesh PrimitiveHandover::shared_mesh_from_last(std::uint64_t serial) {
    auto found = std::ranges::lower_bound(last_shared_, std::pair{serial, std::size_t{0}});
    for (; found != last_shared_.end() && found->first == serial; ++found) {
        Mesh& mesh = std::get<Mesh>(last_[found->second].primitive);
        if (mesh.serial != 0) return std::exchange(mesh, Mesh{});
    }
    return {};
}

std::size_t PrimitiveHandover::held_bytes() const {
    std::size_t bytes = 0;
    const auto add = [&](const Mesh& mesh) {
        bytes += mesh.indices.capacity() * sizeof(std::uint32_t) + mesh.vertices.capacity() * sizeof(Vertex);
    };
    for (const std::vector<ClippedPrimitive>* frame : {&converted_, &last_}) {
        for (const ClippedPrimitive& primitive : *frame) {
            if (const Mesh* mesh = std::get_if<Mesh>(&primitive.primitive)) add(*mesh);
        }
    }
    for (const Mesh& mesh : spare_) add(mesh);
    return bytes;
}

Mesh PrimitiveHandover::spare_buffers(std::size_t vertices, std::size_t indices) {
    if (vertices == 0 && indices == 0) return {};
    const auto fits = [&](const Mesh& mesh) {
        return room_fits(mesh.vertices.capacity(), vertices) && room_fits(mesh.indices.capacity(), indices);
    };
    // The buffers of the mesh drawn in this place in the last frame, usually; else the best fitting spare.
    auto taken = spare_.end();
    if (!spare_.empty() && fits(spare_.back())) {
        taken = spare_.end() - 1;
    } else {
        for (auto spare = spare_.begin(); spare != spare_.end(); ++spare) {
            if (fits(*spare) && (taken == spare_.end() || spare->vertices.capacity() < taken->vertices.capacity())) {
                taken = spare;
            }
        }
    }
    if (taken == spare_.end()) return {};
    Mesh mesh = std::move(*taken);
    spare_.erase(taken);
    return mesh;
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
