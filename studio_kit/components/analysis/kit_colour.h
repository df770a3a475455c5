#pragma once
// The visualisation kit's colour arithmetic, on premultiplied Color32 words (0xAABBGGRR). Byte scaling
// (`scale_colour`) and linear-light scaling (`linear_scale_colour`) are the toolkit's; the clamped mix of two
// colours is the UI kit's `mix_colours`. This adds the unclamped per-channel mix the hardware painters use to
// brighten toward white and darken toward black.

#include <cstdint>

#include "toolkit/color.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::studio_kit {

using toolkit::Color32;
using toolkit::linear_scale_colour;
using toolkit::scale_colour;
using ui_kit::mix_colours;

// An opaque colour written 0xRRGGBB, as the hardware painters' colours are given.
constexpr Color32 rgb(uint32_t hex) {
    return Color32::from_rgb(static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8), static_cast<uint8_t>(hex));
}

inline constexpr Color32 kOpaqueWhite = Color32::from_word(0xffffffffu);
inline constexpr Color32 kOpaqueBlack = Color32::from_word(0xff000000u);

// Black at `alpha` coverage: the shadows the hardware casts.
constexpr Color32 shadow_black(uint8_t alpha) { return Color32::from_premultiplied(0, 0, 0, alpha); }

// Each channel, alpha included, a × (1 − t) + b × t + 0.5, clamped to 0..255 and truncated; t is not clamped,
// so t outside [0, 1] overshoots and the clamp catches it.
inline Color32 mix_toward(Color32 a, Color32 b, float t) { return ui_kit::lerp_colour(a, b, t); }

}  // namespace veltrane::studio_kit
