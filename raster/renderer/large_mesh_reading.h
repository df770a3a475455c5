#pragma once
// Reading large meshes against their cached keys on every thread of the pool, before the layer jobs run,
// so that one large unchanged mesh does not hold a frame to one thread.

#include <span>
#include <vector>

#include "raster/renderer/layer_job.h"

namespace veltrane::raster {

// Meshes of at least this many bytes are read in parts of about this size.
inline constexpr std::size_t large_mesh_part_bytes = 256 * 1024;

// For each primitive: the cached key at its index its large mesh was read against, and whether it prepares
// to that key; no key for small meshes and for meshes with no cached key of their texture's generation.
// Only the first such key at an index is read ahead; the layer job reads any other itself.
std::vector<MeshReading> read_large_meshes(const LayerJobContext& context,
                                           std::span<const ClippedPrimitive> primitives);

}  // namespace veltrane::raster
