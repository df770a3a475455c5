#pragma once
// Where the meter column's parts go in its rectangle: the title strip, the trace box with the readout rows,
// the meter bridge with the input and output bars, and the field section at the foot. Pure geometry in
// points; UI thread.

#include <optional>

#include "toolkit/geometry.h"

namespace veltrane {

struct MeterSpan {
    float top = 0.0f;     // K: the bars' top (0 dB)
    float bottom = 0.0f;  // L: the bars' foot (−60 dB)
    float bar_width = 0.0f;
};

struct MeterColumnLayout {
    toolkit::Rect column;
    float inner_left = 0.0f;   // a: 15 points in from the column's edges
    float inner_right = 0.0f;  // b
    float trace_top = 0.0f;    // g: just below the title strip
    float trace_bottom = 0.0f;  // h: grows with the column's height, 39 … 88 points
    float gap = 0.0f;           // between the true-peak row and the bridge: 7, or 4 in a low column
    float field_top = 0.0f;     // F0: the bridge's foot and the field section's top
    std::optional<MeterSpan> meters;  // none when the bridge has less than 62 points of room between the true-peak row and its foot

    float inner_width() const { return inner_right - inner_left; }
    toolkit::Rect title_strip() const;
    toolkit::Rect trace_frame() const;  // the recessed frame round the trace and both readout rows
    toolkit::Rect trace() const;
    toolkit::Rect loudness_row() const;
    toolkit::Rect true_peak_row() const;
    toolkit::Rect reset_button() const;
    toolkit::Rect bridge() const;
    toolkit::Rect field() const;
    // The scale's height of a level in dB between the bars' top and foot.
    float meter_y(float level_db) const;
};

MeterColumnLayout meter_column_layout(const toolkit::Rect& column);

}  // namespace veltrane
