#include "raster/input/toolkit_handover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "raster/renderer/frame_pipeline.h"
#include "raster/renderer/raster_renderer.h"
#include "toolkit/paint/tessellator.h"

namespace veltrane::raster {
namespace {

// Translucent columns like a waveform lane's, crossing the panels drawn before and after them.
toolkit::Mesh column_mesh() {
    toolkit::Mesh m;
    for (int c = 0; c < 40; ++c) {
        const float x = 10.0f + 3.5f * static_cast<float>(c);
        const float h = 5.0f + static_cast<float>((c * 7) % 23);
        const auto shade = static_cast<uint8_t>(60 + c * 3);
        const uint32_t v = m.add_vertex({x, 40.0f - h}, {shade, 40, 90, 180});
        m.add_vertex({x + 3.0f, 40.0f - h}, {shade, 40, 90, 180});
        m.add_vertex({x + 3.0f, 40.0f + h}, {20, shade, 120, 230});
        m.add_vertex({x, 40.0f + h}, {20, shade, 120, 230});
        m.add_triangle(v, v + 1, v + 2);
        m.add_triangle(v, v + 2, v + 3);
    }
    return m;
}

std::vector<Pixel> rendered(const toolkit::Shape& columns, float ppp) {
    const toolkit::Rect clip{{0, 0}, {160, 80}};
    const std::vector<toolkit::ClippedShape> shapes{
        {clip, toolkit::RectShape{clip, {}, {30, 34, 38, 255}, {}}},
        {clip, toolkit::RectShape{{{20, 20}, {90, 60}}, {6}, {40, 40, 0, 120}, {}}},
        {clip, columns},
        {{{0, 0}, {120, 80}}, toolkit::RectShape{{{60, 30}, {150, 50}}, {}, {0, 60, 60, 100}, {1.0f, {200, 200, 200, 255}}}},
    };
    const auto width = static_cast<std::uint64_t>(160 * ppp);
    const auto height = static_cast<std::uint64_t>(80 * ppp);
    RasterRenderer renderer = new_raster_renderer(false);
    SurfaceBuffer target = new_owned_surface_buffer(width, height);
    TexturesDelta white;
    white.set.push_back({{TextureKind::managed, 0}, {1, 1, {{255, 255, 255, 255}}}, {}, {}});
    raster_render_frame(renderer, target, raster_primitives(toolkit::tessellate_shapes(shapes, ppp)), white, ppp);
    return {target.pixels().begin(), target.pixels().end()};
}

int max_channel_difference(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    int worst = a.size() == b.size() ? 0 : 255;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        for (int byte = 0; byte < 4; ++byte) {
            worst = std::max(worst, std::abs(int{pixel_byte(a[i], byte)} - int{pixel_byte(b[i], byte)}));
        }
    }
    return worst;
}

TEST(ToolkitHandover, ASharedMeshRendersWhatTheSameMeshByValueRenders) {
    for (const float ppp : {1.0f, 2.0f, 1.5f}) {
        const std::vector<Pixel> by_value = rendered(toolkit::MeshShape{column_mesh()}, ppp);
        const std::vector<Pixel> shared = rendered(toolkit::SharedMeshShape{toolkit::SharedMesh(column_mesh())}, ppp);
        // The shared mesh is a layer of its own where by value it shares one with the panel under it; layers
        // composited one over another round apart from triangles blended in one layer by at most one level.
        EXPECT_LE(max_channel_difference(shared, by_value), 1) << "at " << ppp << " pixels per point";
        EXPECT_FALSE(std::ranges::equal(shared, rendered(toolkit::RectShape{}, ppp))) << "the columns draw";
    }
}

TEST(ToolkitHandover, ASharedMeshKeepsItsSerial) {
    const toolkit::SharedMesh shared(column_mesh());
    const std::vector<toolkit::ClippedShape> shapes{{{{0, 0}, {160, 80}}, toolkit::SharedMeshShape{shared}},
                                                   {{{0, 0}, {160, 80}}, toolkit::MeshShape{column_mesh()}}};
    const std::vector<ClippedPrimitive> primitives = raster_primitives(toolkit::tessellate_shapes(shapes, 1.0f));
    ASSERT_EQ(primitives.size(), 2u);
    EXPECT_EQ(std::get<Mesh>(primitives[0].primitive).serial, shared.serial());
    EXPECT_EQ(std::get<Mesh>(primitives[1].primitive).serial, 0u);
}

}  // namespace
}  // namespace veltrane::raster
