/*
 * Plain calculations for the studio views; nothing is painted or kept here, so a result depends on
 * the arguments alone.
 */
#include "app/views/common/view_utilities.h"

#include <cmath>

#include "toolkit/text/utf8.h"
#include "ui_kit/button/shortcut_label.h"
#include "ui_kit/i18n/kit_catalog.h"

namespace veltrane {

toolkit::WidgetId child_id_with_value(toolkit::WidgetId parent, std::string_view name, uint64_t index) {
    // The toolkit's derivation never yields 0, which is what the rule "0 becomes 1" asks for.
    return parent.child_indexed(name, index);
}

HoverComparison compare_hover_sample(const ActiveSample& stored, const HoverSample& sample) {
    HoverComparison result;
    result.tag = sample.tag;
    // An absent sample still hands its tag back, with x and y at 0 and same false.
    if (!sample.present) return result;
    result.x = sample.x;
    result.y = sample.y;
    result.same = stored.present && stored.x == sample.x && stored.y == sample.y && stored.id == sample.id;
    return result;
}

float estimate_text_width(std::string_view text, float start) {
    float width = start;
    for (size_t at = 0; at < text.size();) {
        const toolkit::DecodedChar decoded = toolkit::decode_utf8(text, at);
        // Stepping by the decoded length counts a multi-byte character once.
        at += decoded.length;
        // "12.5" with a start of 0 gives 3 × 1.38 + 0.63 = 4.77.
        width += decoded.c >= U'0' && decoded.c <= U'9' ? 1.38f : 0.63f;
    }
    return width;
}

std::array<toolkit::Vec2, kPlateWavePoints> plate_wave_points(float a, const toolkit::Rect& rect) {
    std::array<toolkit::Vec2, kPlateWavePoints> points;
    for (size_t i = 0; i < kPlateWavePoints; ++i) {
        // Dividing by 56, not 57, puts the last point on the right edge.
        const float u = static_cast<float>(i) / static_cast<float>(kPlateWavePoints - 1);
        // For a = 0 the line starts at 0.56 of the height and swings 0.086 either way.
        const float v = 0.56f + 0.28f * a + 0.086f * std::sin(1.4f * a + 14.0f * u);
        points[i] = {rect.min.x + rect.width() * u, rect.min.y + rect.height() * v};
    }
    return points;
}

}  // namespace veltrane
