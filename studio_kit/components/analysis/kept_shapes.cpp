/*
 * Keeps a tessellated mesh between frames and paints it again for as long as its inputs stay the
 * same. The caller first writes what its shapes depend on into a ShapesDescription;
 * paint_kept_shapes then compares those words and the pixel density with the slot stored under the
 * id, and rebuilds on a difference. An input left out of the description can change without the
 * mesh following.
 */
#include "studio_kit/components/analysis/kept_shapes.h"

#include <bit>
#include <utility>

#include "toolkit/paint/tessellator.h"

namespace veltrane::studio_kit {
namespace {

struct KeptShapesSlot {
    std::vector<uint32_t> description;
    float pixels_per_point = 0.0f;
    toolkit::SharedMesh mesh;
};

toolkit::SharedMesh tessellated(std::vector<toolkit::Shape> shapes, const toolkit::Rect& clip, float pixels_per_point) {
    std::vector<toolkit::ClippedShape> clipped;
    clipped.reserve(shapes.size());
    for (toolkit::Shape& shape : shapes) clipped.push_back({clip, std::move(shape)});
    toolkit::Mesh mesh;
    for (const toolkit::ClippedPrimitive& primitive : toolkit::tessellate_shapes(clipped, pixels_per_point)) {
        mesh.append(primitive.drawn_mesh());
    }
    return toolkit::SharedMesh(std::move(mesh));
}

}  // namespace

// Storing the bits makes the comparison exact, and an unchanged NaN equals itself; compared as a
// float it would force a rebuild every frame.
void ShapesDescription::add(float value) { words_.push_back(std::bit_cast<uint32_t>(value)); }

void ShapesDescription::add(toolkit::Color32 colour) { words_.push_back(colour.word()); }

void ShapesDescription::add(std::span<const toolkit::Vec2> points) {
    // The length goes first so that lists divided differently, such as one of two points and two
    // of one, give different words.
    words_.push_back(static_cast<uint32_t>(points.size()));
    for (const toolkit::Vec2 p : points) {
        add(p.x);
        add(p.y);
    }
}

void paint_kept_shapes(toolkit::Context& ctx, toolkit::WidgetId id, const toolkit::Painter& painter,
                       const ShapesDescription& description, const std::function<std::vector<toolkit::Shape>()>& make) {
    const float ppp = painter.pixels_per_point();
    toolkit::Memory& memory = ctx.memory();
    KeptShapesSlot* slot = memory.find_mut<KeptShapesSlot>(id);
    if (slot == nullptr || slot->description != description.words() ||
        std::bit_cast<uint32_t>(slot->pixels_per_point) != std::bit_cast<uint32_t>(ppp)) {
        memory.write(id, KeptShapesSlot{description.words(), ppp, tessellated(make(), painter.clip_rect(), ppp)});
        // The earlier pointer was null or referred to the replaced slot, so it is looked up again.
        slot = memory.find_mut<KeptShapesSlot>(id);
    }
    // An empty mesh is still kept, so `make` does not run again for it.
    if (!slot->mesh.empty()) painter.add(toolkit::SharedMeshShape{slot->mesh});
}

}  // namespace veltrane::studio_kit
