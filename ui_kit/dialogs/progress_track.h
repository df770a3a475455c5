#pragma once
// The progress sheet's bar: a 7-point rounded track with a determinate fill (a highlight and a moving
// sheen of three bands) or an indeterminate segment gliding across on a cosine path. The geometry is
// kept apart from the painting so each rule reads on its own. Keeps no state. UI thread.

#include <array>
#include <cstdint>
#include <optional>

#include "toolkit/paint/painter.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

inline constexpr float kProgressTrackHeight = 7.0f;

// The filled width for a shown fraction: clamp(shown · track width, 8, track width).
float determinate_fill_width(float shown, float track_width);

struct TrackSpan {
    float left = 0.0f;
    float right = 0.0f;
};

// The indeterminate segment before clipping: F = clamp(0.3 · track width, 44, 128) wide, its left edge at
// left − F + (0.5 − 0.5 · cos(π · phase)) · (F + track width); centred in the track when `still`.
TrackSpan indeterminate_segment(float track_left, float track_width, float phase, bool still);

struct SheenBand {
    float centre = 0.0f;
    float half_width = 0.0f;
    uint8_t alpha = 0;  // white, premultiplied
};

// The sheen over a fill: H = clamp(0.28 · fill, 24, 68), centred at left − H + phase · (fill + 2H);
// half-widths 0.5·H, 0.28·H and 0.12·H at alphas 18, 34 and 54, widest first.
std::array<SheenBand, 3> sheen_bands(float fill_left, float fill_width, float phase);

struct TrackMotion {
    float sheen_phase = 0.0f;          // the determinate sheen's cycle (1.55 s)
    float indeterminate_phase = 0.0f;  // the indeterminate segment's cycle (2.0 s)
    bool reduced_motion = false;
};

// Paints the track in `track`: with a shown fraction the determinate fill (nothing at 0.001 or less),
// without one the indeterminate segment.
void paint_progress_track(const toolkit::Painter& painter, const KitTheme& theme, const toolkit::Rect& track,
                          std::optional<float> shown, const TrackMotion& motion);

}  // namespace veltrane::ui_kit
