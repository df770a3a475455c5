#pragma once
// Meshes built row by row: each row of four vertices is joined to the row before it by two triangles
// per gap (previous j, this j, this j + 1) and (previous j, this j + 1, previous j + 1).

#include <array>

#include "toolkit/paint/mesh.h"

namespace veltrane::ui_kit {

void push_mesh_row(toolkit::Mesh& mesh, float y, const std::array<float, 4>& xs,
                   const std::array<toolkit::Color32, 4>& colours);

}  // namespace veltrane::ui_kit
