/*
 * Lays a text out as a single row, then paints it at an anchor of the rectangle, clipped to that
 * rectangle.
 */
#include "app/views/common/text_line.h"

#include "toolkit/text/text_layout.h"

namespace veltrane {
namespace {

using toolkit::Align;

// Center gives the midpoint: 100 and 400 give 250.
float edge(Align align, float min, float max) {
    return align == Align::Min ? min : align == Align::Center ? (min + max) * 0.5f : max;
}

}  // namespace

void layout_text_line(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::Align2 alignment,
                      std::string text, float size, toolkit::Color32 colour) {
    const float width = rect.width() > 0.0f ? rect.width() : 0.0f;  // a NaN width lays out at 0 too
    toolkit::LayoutJob job =
        toolkit::LayoutJob::simple(std::move(text), {size, toolkit::proportional_family()}, colour, width);
    job.wrap.max_rows = 1;
    job.wrap.break_anywhere = true;
    job.wrap.overflow_character = "\u2026";
    const auto galley = painter.layout(std::move(job));
    const toolkit::Vec2 anchor{edge(alignment.x, rect.min.x, rect.max.x), edge(alignment.y, rect.min.y, rect.max.y)};
    // The galley's measured size is needed here: a row 80 wide, centred on 250, starts at 210.
    painter.with_clip_rect(rect).galley(alignment.anchor_size(anchor, galley->size()).min, galley);
}

}  // namespace veltrane
