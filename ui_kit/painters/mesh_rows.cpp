/*
 * Appends a row of four vertices and joins it to the row before; the mesh must hold nothing but
 * such rows, as the previous row is taken to be the last four vertices.
 */
#include "ui_kit/painters/mesh_rows.h"

#include <cstddef>

namespace veltrane::ui_kit {

void push_mesh_row(toolkit::Mesh& mesh, float y, const std::array<float, 4>& xs,
                   const std::array<toolkit::Color32, 4>& colours) {
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (std::size_t j = 0; j < 4; ++j) mesh.add_vertex({xs[j], y}, colours[j]);
    // The first row has nothing above it, and first − 4 would wrap around. For the second, first
    // is 4 and previous 0, giving (0, 4, 5) and (0, 5, 1) for the first gap.
    if (first == 0) return;
    const uint32_t previous = first - 4;
    for (uint32_t j = 0; j < 3; ++j) {
        mesh.add_triangle(previous + j, first + j, first + j + 1);
        mesh.add_triangle(previous + j, first + j + 1, previous + j + 1);
    }
}

}  // namespace veltrane::ui_kit
