#include "toolkit/paint/mesh.h"

namespace veltrane::toolkit {

void Mesh::append(const Mesh& other) {
    const auto base = static_cast<uint32_t>(vertices.size());
    indices.reserve(indices.size() + other.indices.size());
    for (uint32_t index : other.indices) indices.push_back(base + index);
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
}

}  // namespace veltrane::toolkit
