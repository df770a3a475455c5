#pragma once
// The kit's colour arithmetic. Every mix works on the stored (premultiplied) channel bytes in 32-bit
// float, in the order written below, rounds half away from zero and clamps to 0..255.

#include <cstdint>

#include "toolkit/color.h"
#include "toolkit/paint/painter.h"

namespace veltrane::ui_kit {

// Red, green and blue of b × t + a × (1 − t); alpha 255. t is used as given.
toolkit::Color32 mix_rgb(toolkit::Color32 a, toolkit::Color32 b, float t);

// All four channels of b × t + a × (1 − t), t clamped to [0, 1]. The mixed alpha decides the result:
// 0 gives the transparent colour, 255 the opaque mixed colour, anything else the mixed red, green and
// blue taken as unmultiplied and premultiplied with that alpha (`colour_from_mixed`).
toolkit::Color32 mix_colours(toolkit::Color32 a, toolkit::Color32 b, float t);

// Red, green and blue moved toward black (toward_black) or white by t; the alpha is kept and the result
// built as in `mix_colours`. A transparent colour stays transparent.
toolkit::Color32 shade_colour(toolkit::Color32 colour, bool toward_black, float t);

// Each stored channel a × (1 − t) + b × t + 0.5, clamped and truncated; t is used as given.
toolkit::Color32 lerp_colour(toolkit::Color32 a, toolkit::Color32 b, float t);

// The colour of mixed channels: alpha 0 is transparent, 255 opaque, anything else premultiplied from
// the channels taken as unmultiplied (the toolkit's conversion).
toolkit::Color32 colour_from_mixed(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// The colour's channels un-premultiplied by bytes (channel × 255 / alpha, rounded, at most 255); opaque
// and transparent colours come back as they are.
toolkit::Color32 unmultiplied_channels(toolkit::Color32 colour);

// The colour's unmultiplied channels at alpha round(alpha), clamped to 0..255 (NaN gives 0).
toolkit::Color32 with_unmultiplied_alpha(toolkit::Color32 colour, float alpha);

// One mixed channel: rounded half away from zero and clamped to 0..255; NaN gives 0.
uint8_t mixed_channel(float value);

// The dimming fill over a rect (the sheets' scrim): amount is clamped to [0, 1]; nothing is drawn at
// 0.002 or less, or for a rect 2 points or less wide or high. The colour is red 8, green 10, blue 14 at
// alpha amount × 128 (strong) or red 15, green 20, blue 30 at alpha amount × 52, filled with the corner
// radius through a painter clipped to the rect.
void paint_scrim(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t corner_radius, bool strong,
                 float amount);

}  // namespace veltrane::ui_kit
