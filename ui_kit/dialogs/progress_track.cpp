/*
 * Paints a progress bar in layers: the track and its inner border first, then either a fill with
 * highlight and sheen or a gliding segment. paint_progress_track chooses between the two by
 * whether a fraction is given. The geometry functions return unclipped positions for the sheen and
 * the segment, so the painting functions must clip them to the fill or the track.
 */
#include "ui_kit/dialogs/progress_track.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::CornerRadius;
using toolkit::Rect;

constexpr CornerRadius kTrackRadius = CornerRadius::same(4);

// Premultiplied white carries its alpha in the colour channels too, so all four values are equal.
Color32 white(uint8_t alpha) { return Color32::from_premultiplied(alpha, alpha, alpha, alpha); }

Color32 track_fill(const KitTheme& theme) {
    return theme.dark ? mix_colours(theme.background, Color32::from_rgb(0, 0, 0), 0.34f)
                      : mix_colours(theme.border, theme.surface, 0.56f);
}

// A 1-point line one point below the top edge, from `left` to `right`.
void highlight_line(const toolkit::Painter& painter, const Rect& track, float left, float right, Color32 colour) {
    const float y = track.min.y + 1.5f;
    painter.line_segment({left, y}, {right, y}, {1.0f, colour});
}

void paint_determinate(const toolkit::Painter& painter, const KitTheme& theme, const Rect& track, float shown,
                       const TrackMotion& motion) {
    const float fill = determinate_fill_width(shown, track.width());
    const Rect filled{track.min, {track.min.x + fill, track.max.y}};
    painter.rect_filled(filled, kTrackRadius, theme.accent);
    // The line is inset by 3 points at each end, so a fill over 8 leaves it more than 2 points
    // long.
    if (fill > 8.0f) {
        highlight_line(painter, track, filled.min.x + 3.0f, filled.max.x - 3.0f, white(theme.dark ? 58 : 92));
    }
    if (fill <= 22.0f || motion.reduced_motion) return;
    const toolkit::Painter clipped = painter.with_clip_rect(filled);
    for (const SheenBand& band : sheen_bands(filled.min.x, fill, motion.sheen_phase)) {
        const Rect rect{{band.centre - band.half_width, track.min.y}, {band.centre + band.half_width, track.max.y}};
        clipped.rect_filled(rect, CornerRadius{}, white(band.alpha));
    }
}

void paint_indeterminate(const toolkit::Painter& painter, const KitTheme& theme, const Rect& track,
                         const TrackMotion& motion) {
    const TrackSpan span =
        indeterminate_segment(track.min.x, track.width(), motion.indeterminate_phase, motion.reduced_motion);
    const toolkit::Painter clipped = painter.with_clip_rect(track);
    const Rect segment{{span.left, track.min.y}, {span.right, track.max.y}};
    if (motion.reduced_motion) {
        const Color32 a = theme.accent;
        clipped.rect_filled(segment, kTrackRadius, Color32::from_unmultiplied(a.r, a.g, a.b, 145));
        return;
    }
    clipped.rect_filled(segment, kTrackRadius, theme.accent);
    highlight_line(clipped, track, span.left + 4.0f, span.right - 4.0f, white(theme.dark ? 64 : 96));
}

}  // namespace

float determinate_fill_width(float shown, float track_width) {
    // The lower bound shrinks with a track narrower than 8, since std::clamp needs its bounds in
    // order. On a track of 300, a fraction of 0.5 fills 150 and 0.01 fills 8 instead of 3.
    return std::clamp(shown * track_width, std::min(8.0f, track_width), track_width);
}

TrackSpan indeterminate_segment(float track_left, float track_width, float phase, bool still) {
    const float f = std::clamp(0.3f * track_width, 44.0f, 128.0f);
    if (still) {
        const float left = track_left + (track_width - f) * 0.5f;
        return {left, left + f};
    }
    const float travel = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * phase);
    // On a track of 300 the segment is 90 wide and its left edge runs from -90 to 300 relative to
    // the track. It is wholly outside at phases 0 and 1, so the jump back is not seen; phase 0.5
    // gives 105, the centred place.
    const float left = track_left - f + travel * (f + track_width);
    return {left, left + f};
}

std::array<SheenBand, 3> sheen_bands(float fill_left, float fill_width, float phase) {
    const float h = std::clamp(0.28f * fill_width, 24.0f, 68.0f);
    // A fill of 150 gives h = 42, and the centre runs from 42 before the fill to 42 past it. The
    // widest band reaches only 21 to each side, so every band is out of sight at both ends of the
    // cycle.
    const float centre = fill_left - h + phase * (fill_width + 2.0f * h);
    return {SheenBand{centre, 0.5f * h, 18}, SheenBand{centre, 0.28f * h, 34}, SheenBand{centre, 0.12f * h, 54}};
}

void paint_progress_track(const toolkit::Painter& painter, const KitTheme& theme, const Rect& track,
                          std::optional<float> shown, const TrackMotion& motion) {
    painter.rect_filled(track, kTrackRadius, track_fill(theme));
    painter.rect_stroke(track, kTrackRadius, {1.0f, toolkit::scale_colour(theme.border, 0.85f)},
                        toolkit::StrokeKind::Inside);
    if (!shown) {
        paint_indeterminate(painter, theme, track, motion);
    } else if (*shown > 0.001f) {
        // determinate_fill_width gives at least 8 points on a normal track, so without the
        // threshold a fraction of 0 would show as progress.
        paint_determinate(painter, theme, track, *shown, motion);
    }
}

}  // namespace veltrane::ui_kit
