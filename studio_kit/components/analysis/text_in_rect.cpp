/*
 * Fits a text into a box by laying it out at its natural size, deriving a fit factor from that and
 * laying it out again smaller if needed. A wrapped layout is tried only for longer texts in tall
 * boxes and kept only if it fits. Otherwise the text stays on one line, and the clip cuts off what
 * still sticks out at 6 points.
 */
#include "studio_kit/components/analysis/text_in_rect.h"

#include <cmath>

#include "base/numbers.h"
#include "studio_kit/components/analysis/shared_panels.h"

namespace veltrane::studio_kit {

namespace {

// Counts characters rather than bytes by skipping UTF-8 continuation bytes, so a two-byte letter
// counts once.
size_t scalar_count(const std::string& text) {
    size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return count;
}

}  // namespace

float reduced_text_size(float size, float k) { return std::fmax(std::floor(2.0f * k * size), 12.0f) / 2.0f; }

void paint_text_in_rect(const toolkit::Painter& painter, const toolkit::Rect& rect, const std::string& text,
                        const toolkit::FontId& font, toolkit::Color32 colour) {
    // The negated comparisons also turn away a NaN width or height.
    if (!(rect.width() >= 2.0f) || !(rect.height() >= 3.0f) || text.empty()) return;
    std::shared_ptr<const toolkit::Galley> galley = painter.layout_no_wrap(text, font, colour);
    const toolkit::Vec2 natural = galley->size();
    const float k = std::fmin(rect.width() / natural.x, rect.height() / natural.y);
    if (k < 1.0f) {
        const float reduced = reduced_text_size(font.size, k);
        std::shared_ptr<const toolkit::Galley> wrapped;
        if (rect.height() >= 21.0f && reduced < 9.5f && scalar_count(text) >= 7) {
            const toolkit::FontId small{clampf(rect.height() / 2.42f, 8.0f, 10.5f), font.family};
            auto candidate = painter.layout(toolkit::LayoutJob::simple(text, small, colour, rect.width()));
            if (candidate->size().y <= rect.height() && candidate->size().x <= rect.width() + 0.5f) wrapped = std::move(candidate);
        }
        galley = wrapped ? std::move(wrapped) : painter.layout_no_wrap(text, toolkit::FontId{reduced, font.family}, colour);
    }
    const toolkit::Vec2 size = galley->size();
    const toolkit::Vec2 centre = (rect.min + rect.max) * 0.5f;
    painter.with_clip_rect(grown(rect, 0.75f)).galley(centre - size * 0.5f, std::move(galley));
}

}  // namespace veltrane::studio_kit
