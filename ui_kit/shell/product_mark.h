#pragma once
// The product mark: the small picture that identifies the program in its window heading and dialogs, drawn
// stretched over any rectangle. The picture is decoded and uploaded once per run; when it cannot be used
// the waveform icon stands in for it, so the heading never shows a hole.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/geometry.h"
#include "toolkit/paint/painter.h"
#include "toolkit/textures/texture_manager.h"

namespace veltrane::ui_kit {

// The texture of the mark picture `png` under `texture_name`: decoded (8-bit RGBA, at most 512 pixels a
// side) and uploaded on the first call of the run; every later call returns what the first gave, a failure
// included, without decoding again.
std::optional<toolkit::TextureHandle> product_mark_texture(toolkit::Context& ctx, std::string_view texture_name,
                                                           std::span<const uint8_t> png);

// Draws the program's mark (registered as "veltrane") stretched over `rect`, or the waveform icon in the
// style's text colour when the picture cannot be used.
void paint_product_mark(toolkit::Context& ctx, const toolkit::Painter& painter, const toolkit::Rect& rect);

}  // namespace veltrane::ui_kit
