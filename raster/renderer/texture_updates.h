#pragma once
// Applying a frame's texture delta to the renderer's CPU copies.

#include <span>

#include "raster/input/frame_input.h"
#include "raster/renderer/raster_renderer.h"

namespace veltrane::raster {

// Applies the updates in order. A whole image replaces the texture; a partial one writes a rectangle into
// an existing texture and is dropped when there is none yet. Every applied update gives the texture the
// next generation of the renderer's counter.
void update_raster_textures(RasterRenderer& renderer, std::span<const TextureUpdate> updates);

// Removes the textures and their generations; unknown ids are ignored.
void free_raster_textures(RasterRenderer& renderer, std::span<const TextureId> ids);

}  // namespace veltrane::raster
