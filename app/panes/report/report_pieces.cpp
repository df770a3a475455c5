/*
 * Holds helpers shared by the report panes: painting for the scene badge and the panel's edge, the
 * geometry of the envelope lanes, the tone comparison and the naming of scenes. They keep no state
 * and can be called in any order. The comparison rows and tone band build on the lane, tone and
 * naming helpers, where a value that cannot be compared is left absent instead of being set to
 * zero.
 */
#include "app/panes/report/report_pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/state/studio_view.h"
#include "app/text/studio_names.h"
#include "app/views/common/styled_label_font.h"
#include "app/views/library/preset_rows.h"
#include "engine/api/program.h"
#include "engine/audition/mix_report.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/focus_ring.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane {
namespace {

using studio_kit::mix_toward;
using studio_kit::rgb;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

constexpr Color32 kBadgeBlack = rgb(0x070A0F);
constexpr Color32 kReportCream = rgb(0xFFFCDD);
constexpr Color32 kUnlitTick = rgb(0x414650);
// The tick angles below divide by 17, one less than this count, so the two must change together.
constexpr int kShareTicks = 18;

}  // namespace

void paint_scene_badge(toolkit::Ui& ui, const Rect& rect, std::string_view letter, const toolkit::Response& response,
                       Color32 slot_colour, bool selected, float share) {
    if (!ui.is_visible() || !toolkit::rect_is_positive(rect) || std::min(rect.width(), rect.height()) < 26.0f) return;
    const toolkit::Painter painter = ui.painter().with_clip_rect(rect);
    const bool highlighted = response.hovered || (response.has_focus && toolkit::focus_ring_visible(ui.ctx()));
    const Vec2 c = toolkit::rect_center(rect);

    // Painted from back to front: shadow, black disc, share ticks, then the raised face with its
    // rim, sheen and letter.
    painter.circle_filled({c.x, c.y + 0.6f}, 13.35f, Color32::from_word(0x5B5B5B5Bu));
    painter.circle_filled(c, 13.45f, kBadgeBlack);
    // A share that is not finite lights nothing. Otherwise it becomes a number of ticks: 0.25
    // gives 4.5, so four ticks are fully lit and the fifth is mixed halfway.
    const float lit = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) * kShareTicks : 0.0f;
    for (int i = 0; i < kShareTicks; ++i) {
        // Spreads the ticks over 270 degrees, from 0.75 pi at the lower left over the top to 2.25
        // pi at the lower right, since y grows downwards. The gap is at the bottom.
        const float angle = (static_cast<float>(i) * 1.5f / 17.0f + 0.75f) * std::numbers::pi_v<float>;
        const Vec2 u{std::cos(angle), std::sin(angle)};
        const Color32 tick = mix_toward(kUnlitTick, slot_colour, std::clamp(lit - static_cast<float>(i), 0.0f, 1.0f));
        painter.line_segment(c + u * 10.95f, c + u * 12.8f, Stroke{1.55f, tick});
    }

    const Color32 face = selected ? slot_colour : rgb(0x282933);
    const Color32 rim = selected || highlighted ? mix_toward(slot_colour, kReportCream, 0.43f) : rgb(0x81848A);
    painter.circle_filled({c.x, c.y + 0.9f}, 9.75f, mix_toward(face, kBadgeBlack, 0.72f));
    // The face rests 0.25 above the centre and drops to 0.7 below it while pressed; rim, sheen and
    // letter move with it.
    const float lift = response.is_pointer_button_down_on ? -0.7f : 0.25f;
    const float fy = c.y - lift;
    painter.circle_filled({c.x, fy}, 9.15f, face);
    painter.circle_stroke({c.x, fy}, 8.95f, Stroke{0.8f, rim});
    const float k = highlighted ? 0.33f : selected ? 0.19f : 0.065f;
    painter.circle_filled({c.x, fy - 1.3f}, 7.45f, scale_colour(kReportCream, k));

    const Color32 ink = selected ? kBadgeBlack : highlighted ? kReportCream : slot_colour;
    const toolkit::FontId font = styled_label_font(ui.ctx(), "digital", letter, 12.5f, false);
    painter.text({c.x, fy}, toolkit::Align2::center_center(), std::string(letter), font, ink);
}

void paint_analysis_frame(const toolkit::Painter& painter, const Rect& rect) {
    // Written as negated comparisons so that a NaN size is refused as well as a small one.
    if (!(rect.width() >= 30.0f) || !(rect.height() >= 30.0f)) return;
    struct Inset {
        float d;
        uint8_t alpha;
    };
    // Three lines, each a point further in and fainter, shade the top, left and right edges
    // inwards. The bottom edge gets its own single line after the loop.
    for (const Inset inset : {Inset{0.5f, 184}, Inset{1.5f, 60}, Inset{2.5f, 28}}) {
        const Stroke line{1.0f, Color32::from_premultiplied(0, 0, 0, inset.alpha)};
        const float d = inset.d;
        painter.line_segment({rect.min.x + d, rect.min.y + d}, {rect.max.x - d, rect.min.y + d}, line);
        painter.line_segment({rect.min.x + d, rect.min.y + d}, {rect.min.x + d, rect.max.y - d}, line);
        painter.line_segment({rect.max.x - d, rect.min.y + d}, {rect.max.x - d, rect.max.y - d}, line);
    }
    painter.line_segment({rect.min.x, rect.max.y}, {rect.max.x, rect.max.y},
                         Stroke{1.0f, Color32::from_word(0x2A2A2A2Au)});
}

std::array<Rect, 2> inset_lane_pair(float left, float offset, const std::array<Rect, 2>& lanes) {
    std::array<Rect, 2> inset = lanes;
    for (Rect& lane : inset) {
        // A tenth of the height is cut from both top and bottom, held between 4 and 14 points: 13
        // for a lane 130 high, 4 for one 30 high. Both lanes get the same left edge, and their
        // right edges stay.
        const float e = std::clamp(0.1f * lane.height(), 4.0f, 14.0f);
        lane = {{left + offset, lane.min.y + e}, {lane.max.x, lane.max.y - e}};
    }
    return inset;
}

ToneDifferences compare_tone_bands(const MixReport& own, const MixReport& other) {
    ToneDifferences differences{};
    const float own_integrated = own.meters.integrated;
    const float other_integrated = other.meters.integrated;
    // With either loudness at -70 or below, or NaN, there is no level to match, and every band
    // stays absent.
    if (!(own_integrated > -70.0f) || !(other_integrated > -70.0f)) return differences;
    const float loudness_difference = other_integrated - own_integrated;
    for (size_t band = 0; band < differences.size(); ++band) {
        const float a = own.tone_levels[band];
        const float b = other.tone_levels[band];
        // Removes the overall loudness change from the band's change. With loudness going from -16
        // to -12 and a band from -20 to -15, the band rose by 5 but everything by 4, so the result
        // is +1. A band 55 or more below its own version's loudness is left absent.
        if (a > own_integrated - 55.0f && b > other_integrated - 55.0f) differences[band] = (b - a) - loudness_difference;
    }
    return differences;
}

bool scene_differs_from_preset(const Scene& scene) {
    // A scene without a preset counts as different, and testing that first protects the
    // dereference.
    return !scene.preset || !patch_matches_factory_preset(scene.patch, *scene.preset);
}

std::string_view scene_display_name(const StudioView& view, const Scene& scene) {
    // A matching library entry's name comes before the preset name. The result is a view rather
    // than a copy, so callers that keep it must make a string of it, as version_name does.
    if (const LibraryEntry* entry = current_library_entry(view, scene)) return entry->name;
    return preset_display_name(view.language, scene);
}

}  // namespace veltrane
