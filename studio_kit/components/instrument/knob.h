#pragma once
// The two dials built on the knob cap: a dial with a dot scale (or a wide tick scale), an optional marker
// and a value arc; and a small knob in a ring of ticks. Values are normalised 0 … 1 over a 270° sweep.

#include <cstdint>

#include "studio_kit/components/instrument/hardware_skin.h"
#include "toolkit/context.h"
#include "toolkit/paint/painter.h"

namespace veltrane::studio_kit {

// What a dial shows.
struct KnobReading {
    uint32_t marker = 0;        // non-zero when a second value is marked
    float marker_value = 0.0f;  // normalised
    toolkit::Rect rect;
    float value = 0.0f;         // normalised
    uint8_t value_arc = 0;      // non-zero: an arc from the marker (or 0) to the value
};

// A full dial in the reading's rect. Nothing for a non-finite value or rect, or a rect under 16 points on its
// smaller side. The wide scale replaces the dots by 12 or 30 ticks and always marks `wide_marker_value`.
void paint_knob(toolkit::Context& ctx, const toolkit::Painter& painter, const KnobReading& reading, uint8_t cap_style,
                const HardwareSkin& skin, bool wide_scale, float wide_marker_value);

// A small knob of `diameter` points centred in the rect, in a ring of 9, 11 or 21 ticks; with `lit_ticks`
// style 6 lights the ticks up to the value in the accent colour.
void paint_knob_ticks(toolkit::Context& ctx, const toolkit::Painter& painter, const toolkit::Rect& rect, float diameter,
                      float value, uint8_t cap_style, const HardwareSkin& skin, bool lit_ticks);

// The tick count of the small knob: 21 for cap styles 3 and 6, else 11 from a diameter of 34, else 9.
int knob_tick_count(float diameter, uint8_t cap_style);

}  // namespace veltrane::studio_kit
