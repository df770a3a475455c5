#pragma once
// The seven procedural rack surfaces (fine grain, brushed, woven, ribbed grid, wavy grain, perforated grille,
// soft grain) and the painter that tiles one over a rect. Each class's image is made on its first use in a
// GUI context from one fixed noise sequence, so it is the same in every context and on every run; it lives in
// the context's temporary memory as a texture print named "rack material".

#include <cstdint>
#include <memory>

#include "toolkit/context.h"
#include "toolkit/paint/painter.h"
#include "toolkit/textures/texture_delta.h"
#include "ui_kit/images/image_atlas.h"

namespace veltrane::studio_kit {

inline constexpr uint8_t kRackMaterialCount = 7;

// The image of surface class 0 … 6 (256 or 96 wide, 96 high); a class past the table fails a check.
toolkit::ColorImage rack_material_image(uint8_t material_class);

// The class's texture print of this context, made on first need.
ui_kit::TexturePrint& rack_material_print(toolkit::Context& ctx, uint8_t material_class);

// One mesh of whole texture tiles from the rect's top left, the last row and column cut (not squeezed), on the
// given texture; empty for an empty, negative or non-finite rect.
toolkit::Mesh rack_tile_mesh(const toolkit::Rect& rect, uint64_t texture_width, uint64_t texture_height,
                             toolkit::TextureId texture);

// Tiles the class's surface over the rect at one texel per point. It only lightens or darkens: callers fill
// the rect with its base colour first.
void rack_material_texture(toolkit::Context& ctx, const toolkit::Painter& painter, uint8_t material_class,
                           const toolkit::Rect& rect);

}  // namespace veltrane::studio_kit
