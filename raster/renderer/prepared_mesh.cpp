#include "raster/renderer/prepared_mesh.h"

#include <cmath>
#include <utility>

#include "raster/base/raster_assert.h"

namespace veltrane::raster {

PreparedMesh prepare_mesh(const Mesh& mesh, bool swap_red_blue, float pixels_per_point, Vec2& box_min,
                          Vec2& box_max) {
    PreparedMesh prepared;
    prepare_mesh_into(mesh, swap_red_blue, pixels_per_point, box_min, box_max, prepared);
    return prepared;
}

void prepare_mesh_into(const Mesh& mesh, bool swap_red_blue, float pixels_per_point, Vec2& box_min, Vec2& box_max,
                       PreparedMesh& prepared) {
    prepared.texture_id = mesh.texture_id;
    prepared.indices.assign(mesh.indices.begin(), mesh.indices.end());
    prepared.vertices.resize(mesh.vertices.size());

    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vertex& vertex = prepared.vertices[i];
        vertex = mesh.vertices[i];
        vertex.pos.x *= pixels_per_point;
        vertex.pos.y *= pixels_per_point;
        if (swap_red_blue) std::swap(vertex.color[0], vertex.color[2]);
        // fmin and fmax return the other operand when one is NaN.
        box_min = {std::fmin(box_min.x, vertex.pos.x), std::fmin(box_min.y, vertex.pos.y)};
        box_max = {std::fmax(box_max.x, vertex.pos.x), std::fmax(box_max.y, vertex.pos.y)};
    }

    std::vector<std::uint32_t>& indices = prepared.indices;
    const std::size_t vertex_count = prepared.vertices.size();
    VELTRANE_RASTER_INDEX_CHECK(indices.size() % 3 == 0);
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        VELTRANE_RASTER_INDEX_CHECK(indices[t] < vertex_count && indices[t + 1] < vertex_count &&
                                    indices[t + 2] < vertex_count);
        const Vec2 p0 = prepared.vertices[indices[t]].pos;
        const Vec2 p1 = prepared.vertices[indices[t + 1]].pos;
        const Vec2 p2 = prepared.vertices[indices[t + 2]].pos;
        const Vec2 a{p1.x - p0.x, p1.y - p0.y};
        const Vec2 b{p2.x - p0.x, p2.y - p0.y};
        if (b.x * a.y > a.x * b.y) std::swap(indices[t + 1], indices[t + 2]);
    }
}

}  // namespace veltrane::raster
