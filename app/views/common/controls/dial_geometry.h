#pragma once
// The measures of a parameter dial inside its item rect, and of the value field under it: bands, knob
// size, the face's track, the value strip's marker and the field's step and width. Plain numbers, so the
// dial and its tests share them.

#include <cstdint>
#include <optional>

#include "app/views/common/controls/dial_item.h"
#include "core/mixbus/patch.h"

namespace veltrane {

enum class DialTrack : uint8_t { none, horizontal_scrub, vertical };

struct DialGeometry {
    float field_band = 15.0f;  // u: the value text and fields below the face
    bool two_line = false;     // the label may take two lines
    float top_band = 24.0f;    // v: the label above the face
    float spacing = 6.0f;      // s
    float value_row = 15.0f;   // r: the value text's own row under the face, clear of its track
    float knob = 30.0f;        // D, 30 to 94
    float area_height = 0.0f;  // v + D + 6 + r + u, centred in the item
};

// The bands and knob of a dial of item size w × h on a page (tab 0 Tone … 6 Overview).
DialGeometry dial_geometry(uint8_t page_tab, uint32_t id, float w, float h);

// The track of a dial's face: its kind, length and, for the Overview Gain fader, the grip height.
struct DialTrackGeometry {
    DialTrack kind = DialTrack::none;
    float length = 0.0f;
    std::optional<float> grip{};  // the grip is 27 wide and this high
};

// A response face (`has_response` when the parameter has one) scrubs horizontally over
// clamp(min(W − 14, 1.46 D), 22, 130), none below 8; Gain on the Overview and the faders slide vertically;
// a knob or a contour ring has no track. W is the dial's width less 4.
DialTrackGeometry dial_track(uint8_t page_tab, uint32_t id, DialShape shape, bool has_response, float text_width,
                             float knob);

// The value strip's reference mark as a 0..1 position: where 0 lies when the range spans it, the centre for
// Width, else none.
std::optional<float> dial_marker(uint32_t id);

// The value field's drag step by the parameter's unit at a value: dB and ratio 0.2, percent and switch 2.5,
// Hz max(2, 0.024 · value), ms 0.5 below 24 else 2.5; a step that is not positive and finite is 1.
float dial_value_step(uint32_t id, float value);

// The value field's width in an available width: clamp(available − 4, 44, 106); 136 when that is not finite
// (an unknown, NaN width).
float dial_value_field_width(float available);

}  // namespace veltrane
