/*
 * Draws a time text in segment digits, or hands the whole text to the monospace font when it holds
 * a character the segments lack. The cell size is worked out once from the estimated width, then a
 * pen moves from the left edge of the centred text and places each character at the middle of its
 * own advance.
 */
#include "app/views/timeline/time_readout.h"

#include <algorithm>
#include <string>

#include "app/views/common/view_utilities.h"
#include "studio_kit/components/readout/segment_digit.h"
#include "toolkit/paint/painter.h"

namespace veltrane::app {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// If these drift from what estimate_text_width counts, the text is no longer centred and may leave
// the box.
constexpr float kDigitAdvance = 1.38f;  // in cells, as the width estimate counts them
constexpr float kMarkAdvance = 0.63f;

}  // namespace

bool readout_draws_segments(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return is_digit(c) || c == ':' || c == ',' || c == '.'; });
}

void paint_time_readout(const toolkit::Painter& painter, const toolkit::Rect& box, std::string_view text,
                        toolkit::Color32 colour) {
    const toolkit::Vec2 centre = (box.min + box.max) * 0.5f;
    const float line = centre.y - 5.8f;
    if (!readout_draws_segments(text)) {
        painter.text({centre.x, line}, toolkit::Align2::center_center(), std::string(text),
                     toolkit::FontId{13.0f, {toolkit::FontFamily::Kind::Monospace, {}}}, colour);
        return;
    }
    const float w = estimate_text_width(text, 0.0f);
    // At least three points stay free at either side. The floor of 1 keeps the division defined
    // should the estimate be zero; an empty text passes the check above and gets this far.
    const float cell = std::min((box.width() - 6.0f) / std::max(w, 1.0f), 6.6f);
    float x = centre.x - w * cell / 2.0f;
    for (const char c : text) {
        const float advance = cell * (is_digit(c) ? kDigitAdvance : kMarkAdvance);
        const float mid = x + advance / 2.0f;
        if (is_digit(c)) {
            studio_kit::paint_segment_digit(painter, mid, line, cell, static_cast<char32_t>(c), colour);
        } else if (c == ':') {
            painter.circle_filled({mid, line - 0.48f * cell}, 0.95f, colour);
            painter.circle_filled({mid, line + 0.48f * cell}, 0.95f, colour);
        } else {
            const toolkit::Vec2 dot{mid, line + 0.9f * cell};
            painter.circle_filled(dot, 1.0f, colour);
            if (c == ',') painter.line_segment(dot, {mid - 1.0f, dot.y + 1.7f}, {1.0f, colour});
        }
        x += advance;
    }
}

}  // namespace veltrane::app
