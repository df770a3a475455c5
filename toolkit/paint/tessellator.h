#pragma once
// The tessellator: turns clipped shapes into clipped triangle meshes in points, with edges anti-aliased
// by fading to (0, 0, 0, 0) over one physical pixel. Consecutive shapes with one clip rectangle and one
// texture share a mesh; a shared mesh keeps a primitive of its own that points to it. Shapes with
// non-finite geometry, and user meshes that break the mesh contract (see mesh.h), yield nothing. The
// output depends on the shapes and the factor alone, so the same shapes always give byte-identical meshes.

#include <vector>

#include "toolkit/paint/layers.h"
#include "toolkit/paint/mesh.h"

namespace veltrane::toolkit {

// `recycled` may hand back an earlier frame's primitives, whose buffers are then reused.
std::vector<ClippedPrimitive> tessellate_shapes(const std::vector<ClippedShape>& shapes, float pixels_per_point,
                                               std::vector<ClippedPrimitive> recycled = {});
// Lets go of the shared meshes the primitives point to and keeps their buffers for recycling. A window loop
// that recycles calls it once the frame is drawn, so the owner of a shared mesh may edit it in place for
// the next frame instead of copying it.
void release_shared_meshes(std::vector<ClippedPrimitive>& primitives);
// All layers in drawing order.
std::vector<ClippedPrimitive> tessellate_layers(const std::vector<LayerShapes>& layers, float pixels_per_point,
                                               std::vector<ClippedPrimitive> recycled = {});

}  // namespace veltrane::toolkit
