#pragma once
// One character of an LED-style readout: seven slanted hexagonal segments, lit ones in the colour with a soft
// glow, unlit ones as faint ghosts of the same colour. Keeps no state; the readout calls it once per character.

#include <cstdint>

#include "toolkit/color.h"

namespace veltrane::toolkit {
class Painter;
}

namespace veltrane::studio_kit {

// Which of the seven segments a character lights (bit i lights segment i: top, upper right, lower right,
// bottom, lower left, upper left, middle). Digits, "+" and "-" light segments; everything else lights none.
uint8_t segment_mask(char32_t character);

// The character centred at (x, y) with size s (half the glyph's height). "+" adds an upright bar through the
// middle segment.
void paint_segment_digit(const toolkit::Painter& painter, float x, float y, float s, char32_t character,
                         toolkit::Color32 colour);

}  // namespace veltrane::studio_kit
