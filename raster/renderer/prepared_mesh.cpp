#include "raster/renderer/prepared_mesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "raster/base/raster_assert.h"

namespace veltrane::raster {
namespace {

// The box grows by a position; a NaN component compares false and takes no part. The box itself is never
// NaN, so this is fmin and fmax without their library calls.
void widen_box(Vec2 pos, Vec2& box_min, Vec2& box_max) {
    box_min.x = pos.x < box_min.x ? pos.x : box_min.x;
    box_min.y = pos.y < box_min.y ? pos.y : box_min.y;
    box_max.x = pos.x > box_max.x ? pos.x : box_max.x;
    box_max.y = pos.y > box_max.y ? pos.y : box_max.y;
}

Vertex prepared_vertex(const Vertex& source, bool swap_red_blue, float pixels_per_point) {
    Vertex vertex = source;
    vertex.pos.x *= pixels_per_point;
    vertex.pos.y *= pixels_per_point;
    if (swap_red_blue) std::swap(vertex.color[0], vertex.color[2]);
    return vertex;
}

// Whether the triangle p0, p1, p2 must swap its last two corners to be in the prepared winding.
bool needs_swap(Vec2 p0, Vec2 p1, Vec2 p2) {
    const Vec2 a{p1.x - p0.x, p1.y - p0.y};
    const Vec2 b{p2.x - p0.x, p2.y - p0.y};
    return b.x * a.y > a.x * b.y;
}

// Vertices compared between looks at the differences found so far.
constexpr std::size_t kComparedBlockVertices = 64;

// The five words of a vertex, for comparing bit patterns (0.0 and -0.0 differ, equal NaNs match).
std::array<std::uint32_t, 5> vertex_words(const Vertex& vertex) {
    return std::bit_cast<std::array<std::uint32_t, 5>>(vertex);
}

// Whether every vertex of source[first, last) prepares to the prepared one at its index, bit for bit.
bool same_prepared_vertices(const std::vector<Vertex>& source, bool swap_red_blue, float pixels_per_point,
                            const std::vector<Vertex>& prepared, std::size_t first, std::size_t last) {
    if (first == last) return true;
    if (pixels_per_point == 1.0f && !swap_red_blue) {
        // Preparing then writes each vertex as it is, but for a position that is a signalling NaN, which the
        // scaling makes quiet; prepared positions are never one, so equal bytes mean the source has none.
        return std::memcmp(source.data() + first, prepared.data() + first, (last - first) * sizeof(Vertex)) == 0;
    }
    // Differences are gathered without a branch per vertex, so the loop runs at the speed of the reads; a
    // mesh that changed (a meter, a spectrum) is told apart at its first block instead of read to its end.
    for (std::size_t block = first; block < last; block += kComparedBlockVertices) {
        std::uint32_t difference = 0;
        for (std::size_t i = block; i < std::min(last, block + kComparedBlockVertices); ++i) {
            const auto ours = vertex_words(prepared_vertex(source[i], swap_red_blue, pixels_per_point));
            const auto theirs = vertex_words(prepared[i]);
            for (std::size_t w = 0; w < ours.size(); ++w) difference |= ours[w] ^ theirs[w];
        }
        if (difference != 0) return false;
    }
    return true;
}

// The start of part `part` of `parts` equal parts of `count` items.
std::size_t part_start(std::size_t count, std::size_t part, std::size_t parts) { return count * part / parts; }

}  // namespace

PreparedMesh prepare_mesh(const Mesh& mesh, bool swap_red_blue, float pixels_per_point, Vec2& box_min,
                          Vec2& box_max) {
    PreparedMesh prepared;
    prepared.texture_id = mesh.texture_id;
    prepared.indices.assign(mesh.indices.begin(), mesh.indices.end());
    prepared.vertices.resize(mesh.vertices.size());

    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        prepared.vertices[i] = prepared_vertex(mesh.vertices[i], swap_red_blue, pixels_per_point);
        widen_box(prepared.vertices[i].pos, box_min, box_max);
    }

    std::vector<std::uint32_t>& indices = prepared.indices;
    const std::size_t vertex_count = prepared.vertices.size();
    VELTRANE_RASTER_INDEX_CHECK(indices.size() % 3 == 0);
    prepared.winding_kept = true;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        VELTRANE_RASTER_INDEX_CHECK(indices[t] < vertex_count && indices[t + 1] < vertex_count &&
                                    indices[t + 2] < vertex_count);
        const auto& v = prepared.vertices;
        if (needs_swap(v[indices[t]].pos, v[indices[t + 1]].pos, v[indices[t + 2]].pos)) {
            std::swap(indices[t + 1], indices[t + 2]);
            prepared.winding_kept = false;
        }
    }
    if (!prepared.winding_kept) prepared.source_indices = mesh.indices;
    prepared.box_min = box_min;
    prepared.box_max = box_max;
    return prepared;
}

bool prepares_to(const Mesh& mesh, bool swap_red_blue, float pixels_per_point, const PreparedMesh& prepared) {
    return prepares_to_in_part(mesh, swap_red_blue, pixels_per_point, prepared, 0, 1);
}

bool prepares_to_in_part(const Mesh& mesh, bool swap_red_blue, float pixels_per_point, const PreparedMesh& prepared,
                         std::size_t part, std::size_t parts) {
    VELTRANE_RASTER_ASSERT(part < parts);
    const std::size_t vertex_count = mesh.vertices.size();
    const std::size_t index_count = mesh.indices.size();
    if (!(prepared.texture_id == mesh.texture_id) || prepared.vertices.size() != vertex_count ||
        prepared.indices.size() != index_count || index_count % 3 != 0 || index_count == 0) {
        return false;
    }
    if (!same_prepared_vertices(mesh.vertices, swap_red_blue, pixels_per_point, prepared.vertices,
                                part_start(vertex_count, part, parts), part_start(vertex_count, part + 1, parts))) {
        return false;
    }
    // Same vertices and same source indices: preparing would reorder the same triangles the same way.
    const std::vector<std::uint32_t>& source = prepared.winding_kept ? prepared.indices : prepared.source_indices;
    const std::size_t first = part_start(index_count, part, parts);
    const std::size_t last = part_start(index_count, part + 1, parts);
    return std::memcmp(mesh.indices.data() + first, source.data() + first, (last - first) * sizeof(std::uint32_t)) == 0;
}

}  // namespace veltrane::raster
