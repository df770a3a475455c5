#pragma once
// Applying a frame's texture delta to the renderer's CPU copies.

#include <span>

#include "raster/input/frame_input.h"
#include "raster/renderer/raster_renderer.h"
#include "raster/renderer/tile_grid.h"

namespace veltrane::raster {

// Applies the updates in order. A whole image replaces the texture; a partial one writes a rectangle into
// an existing texture and is dropped when there is none yet. A whole image, or a partial one that changes
// the texture's options, gives the texture the next generation of the renderer's counter, so every layer
// drawn from it is drawn again. A partial one that keeps the options retires only the cached layers whose
// texture coordinates may reach the written rectangle: a new glyph in the font atlas leaves the shapes that
// read its white texel, and the text elsewhere, as they were.
void update_raster_textures(RasterRenderer& renderer, std::span<const TextureUpdate> updates);

// Removes the textures and their generations; unknown ids are ignored.
void free_raster_textures(RasterRenderer& renderer, std::span<const TextureId> ids);

}  // namespace veltrane::raster
