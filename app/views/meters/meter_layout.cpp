/*
 * Derives the column's geometry from its rectangle alone: the trace hangs from the title strip,
 * the field section is measured up from the foot, and the bridge takes what is left between them.
 * The rectangle methods work from these stored edges, so moving one edge moves the parts that
 * share it.
 */
#include "app/views/meters/meter_layout.h"

#include <algorithm>
#include <cmath>

namespace veltrane {
namespace {

constexpr float kInset = 15.0f;
constexpr float kTitleHeight = 38.0f;
constexpr float kTallColumn = 555.0f;
constexpr float kLeastMeterRoom = 62.0f;

}  // namespace

MeterColumnLayout meter_column_layout(const toolkit::Rect& column) {
    MeterColumnLayout l;
    l.column = column;
    const float height = column.height();
    l.inner_left = column.min.x + kInset;
    l.inner_right = column.max.x - kInset;
    const float w = l.inner_width();
    l.trace_top = column.min.y + kTitleHeight + 1.0f;
    // The height follows the column between about 365 and 822 points and is constant outside that
    // range.
    l.trace_bottom = l.trace_top + std::clamp(0.107f * height, 39.0f, 88.0f);
    l.gap = height >= kTallColumn ? 7.0f : 4.0f;
    l.field_top = column.max.y - std::min({0.55f * w + 78.0f, 0.275f * height, 239.0f});
    const float h = l.trace_bottom;
    // The bars start 23 points below the space tested here and end 1 point above its foot, so at
    // the least room of 62 they are still 38 points tall.
    if ((l.field_top - 18.0f) - (h + 61.0f + l.gap) >= kLeastMeterRoom)
        l.meters = MeterSpan{h + 84.0f + l.gap, l.field_top - 19.0f, std::clamp(0.095f * w, 9.0f, 22.0f)};
    return l;
}

toolkit::Rect MeterColumnLayout::title_strip() const {
    return {{inner_left, column.min.y}, {inner_right, column.min.y + kTitleHeight}};
}
toolkit::Rect MeterColumnLayout::trace_frame() const {
    return {{inner_left - 6.0f, trace_top - 3.0f}, {inner_right + 6.0f, trace_bottom + 48.0f}};
}
toolkit::Rect MeterColumnLayout::trace() const { return {{inner_left, trace_top}, {inner_right - 3.0f, trace_bottom}}; }
toolkit::Rect MeterColumnLayout::loudness_row() const {
    return {{inner_left, trace_bottom + 3.0f}, {inner_right, trace_bottom + 25.0f}};
}
toolkit::Rect MeterColumnLayout::true_peak_row() const {
    return {{inner_left, trace_bottom + 23.0f}, {inner_right, trace_bottom + 45.0f}};
}
toolkit::Rect MeterColumnLayout::reset_button() const {
    return {{inner_right - 27.0f, trace_top - 3.0f}, {inner_right + 1.0f, trace_top + 25.0f}};
}
toolkit::Rect MeterColumnLayout::bridge() const {
    return {{column.min.x, trace_bottom + 48.0f + gap}, {column.max.x, field_top}};
}
toolkit::Rect MeterColumnLayout::field() const { return {{column.min.x, field_top}, column.max}; }

// The power curve gives loud levels more of the height: −30 dB stands only about 37% of the way
// up. Clamping pins levels outside −60 to 0 dB to the ends and keeps a negative base out of pow,
// which would yield NaN. Without bars it answers the field's top.
float MeterColumnLayout::meter_y(float level_db) const {
    if (!meters) return field_top;
    const float span = meters->bottom - meters->top;
    return meters->bottom - span * std::pow(std::clamp((60.0f + level_db) / 60.0f, 0.0f, 1.0f), 1.42f);
}

}  // namespace veltrane
