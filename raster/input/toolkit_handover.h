#pragma once
// The toolkit's tessellated frame handed to the CPU rasteriser: clipped meshes and the texture delta, as the
// renderer reads them.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "raster/input/frame_input.h"
#include "toolkit/paint/mesh.h"
#include "toolkit/textures/texture_delta.h"

namespace veltrane::raster {

std::vector<ClippedPrimitive> raster_primitives(const std::vector<toolkit::ClippedPrimitive>& primitives);
TexturesDelta raster_delta(const toolkit::TexturesDelta& delta);

// Hands one frame after another over, each written into the last frame's buffers: a shared mesh whose serial
// the last frame already converted moves over unread, every other mesh is copied into a buffer the last frame
// no longer needs and that fits it. Gives the same primitives as raster_primitives. It holds buffers of the
// last two frames only, each with at most about twice the room of what it holds.
class PrimitiveHandover {
public:
    // The frame's primitives, kept until the next call.
    const std::vector<ClippedPrimitive>& convert(const std::vector<toolkit::ClippedPrimitive>& primitives);
    // The room of every mesh buffer it holds, in bytes.
    std::size_t held_bytes() const;

private:
    Mesh shared_mesh_from_last(std::uint64_t serial);
    // Spare buffers with room for a mesh of the sizes and not far more; empty ones when no spare fits.
    Mesh spare_buffers(std::size_t vertices, std::size_t indices);

    std::vector<ClippedPrimitive> converted_;
    std::vector<ClippedPrimitive> last_;  // the frame before, its meshes taken while converting
    std::vector<std::pair<std::uint64_t, std::size_t>> last_shared_;  // serial, index in last_; sorted
    std::vector<Mesh> spare_;  // buffers of the last frame's meshes not drawn again, in their order from the back
};

}  // namespace veltrane::raster
