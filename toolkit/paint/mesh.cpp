#include "toolkit/paint/mesh.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace veltrane::toolkit {
namespace {

std::atomic<uint64_t> last_serial{0};

}  // namespace

void Mesh::append(const Mesh& other) {
    const auto base = static_cast<uint32_t>(vertices.size());
    indices.reserve(indices.size() + other.indices.size());
    for (uint32_t index : other.indices) indices.push_back(base + index);
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
}

bool indices_in_range(const Mesh& mesh) {
    if (mesh.indices.size() % 3 != 0) return false;
    // The largest index, found without a branch per index so that large meshes check at memory speed.
    uint32_t largest = 0;
    for (const uint32_t i : mesh.indices) largest = std::max(largest, i);
    return mesh.indices.empty() || largest < mesh.vertices.size();
}

// Tested on the bits (an exponent of all ones is infinity or NaN), which needs no branch per vertex.
bool all_finite(std::span<const Vertex> vertices) {
    constexpr uint32_t kExponent = 0x7f800000u;
    uint32_t non_finite = 0;
    for (const Vertex& v : vertices) {
        for (const float f : {v.pos.x, v.pos.y, v.uv.x, v.uv.y}) {
            non_finite |= static_cast<uint32_t>((std::bit_cast<uint32_t>(f) & kExponent) == kExponent);
        }
    }
    return non_finite == 0;
}

SharedMesh::SharedMesh(Mesh mesh) {
    if (mesh.empty() || !indices_in_range(mesh) || !all_finite(mesh.vertices)) return;
    // Most meshes come premultiplied: reading them is cheaper than writing every colour again.
    const auto above_alpha = [](const Vertex& v) { return !(v.color == premultiplied(v.color)); };
    if (std::any_of(mesh.vertices.begin(), mesh.vertices.end(), above_alpha)) {
        for (Vertex& v : mesh.vertices) v.color = premultiplied(v.color);
    }
    mesh_ = std::make_shared<Mesh>(std::move(mesh));  // mutable, for take_for_editing
    serial_ = last_serial.fetch_add(1, std::memory_order_relaxed) + 1;
}

const Mesh& SharedMesh::mesh() const {
    static const Mesh kEmpty;
    return mesh_ ? *mesh_ : kEmpty;
}

Mesh SharedMesh::take_for_editing() {
    Mesh taken;
    // With one holder no other thread can take a new reference, so the count cannot change under us. The
    // mesh was made as a mutable object, so moving out of it is sound once nothing else can see it.
    if (mesh_ && mesh_.use_count() == 1) {
        taken = std::move(const_cast<Mesh&>(*mesh_));
    } else if (mesh_) {
        taken = *mesh_;
    }
    mesh_.reset();
    serial_ = 0;
    return taken;
}

}  // namespace veltrane::toolkit
