/*
 * Splits the comparison of big meshes with cached keys into parts and hands them to fan_out. A
 * first pass over the primitives picks a key for each and lists its parts, the jobs then compare
 * one part each, and a last pass folds their answers into one per primitive. Jobs share only
 * read-only input, and each writes its own element of the result vector.
 */
#include "raster/renderer/large_mesh_reading.h"

#include <algorithm>
#include <variant>

#include "raster/renderer/fan_out.h"
#include "raster/renderer/prepared_mesh.h"

namespace veltrane::raster {
namespace {

struct MeshPart {
    std::size_t primitive = 0;
    std::size_t part = 0;
    std::size_t parts = 1;
};

std::size_t mesh_bytes(const Mesh& mesh) {
    return mesh.vertices.size() * sizeof(Vertex) + mesh.indices.size() * sizeof(std::uint32_t);
}

const MeshKey* first_candidate(const LayerJobContext& context, std::uint64_t draw_index, const Mesh& mesh) {
    const auto [first, last] = context.meshes->keys_at(draw_index);
    for (auto candidate = first; candidate != last; ++candidate) {
        // mesh_keys_equal compares generations too, so a key of another generation could not match
        // and reading against it would be wasted.
        if (candidate->second->generation == context.generations->generation_of(mesh.texture_id)) {
            return candidate->second;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<MeshReading> read_large_meshes(const LayerJobContext& context,
                                           std::span<const ClippedPrimitive> primitives) {
    std::vector<MeshReading> readings(primitives.size());
    std::vector<MeshPart> parts;
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        const Mesh* mesh = std::get_if<Mesh>(&primitives[i].primitive);
        if (mesh == nullptr || mesh_bytes(*mesh) < 2 * large_mesh_part_bytes) continue;
        readings[i].key = first_candidate(context, i, *mesh);
        // When the serial and scale match there is nothing to read. The key stays set with same
        // false, which does no harm: unchanged_cached_key asks prepared_from first and then
        // doesn't look at same.
        if (readings[i].key == nullptr || prepared_from(*readings[i].key, *mesh, context.pixels_per_point)) continue;
        // Rounds up: a mesh of 600 KiB gives 3 parts.
        const std::size_t count = (mesh_bytes(*mesh) + large_mesh_part_bytes - 1) / large_mesh_part_bytes;
        for (std::size_t part = 0; part < count; ++part) parts.push_back({i, part, count});
    }
    if (parts.empty()) return readings;

    // Bytes rather than vector<bool>, whose packed bits would make jobs of neighbouring parts
    // write the same word.
    std::vector<unsigned char> same(parts.size());
    auto job = [&](std::size_t p) {
        const MeshPart& part = parts[p];
        const Mesh& mesh = std::get<Mesh>(primitives[part.primitive].primitive);
        same[p] = prepares_to_in_part(mesh, context.swap_red_blue, context.pixels_per_point,
                                      readings[part.primitive].key->mesh, part.part, part.parts);
    };
    fan_out(parts.size(), job);
    // Starts from true so that a single differing part turns the answer false.
    for (MeshReading& reading : readings) reading.same = reading.key != nullptr;
    for (std::size_t p = 0; p < parts.size(); ++p) readings[parts[p].primitive].same &= same[p] != 0;
    return readings;
}

}  // namespace veltrane::raster
