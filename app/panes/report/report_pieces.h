#pragma once
// Small pieces of the report centre and the Mix Assist comparison: the round scene badge,
// the frame over the analysis area, the lane insets of the paired timelines, the tone comparison of two
// measured versions, and how a scene is named.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

namespace toolkit {
class Painter;
class Ui;
struct Response;
}  // namespace toolkit

struct MixReport;
struct Scene;
struct StudioView;

// The badge of scene A or B: a lit share ring of 18 ticks, a well, a face that lifts while pressed, gloss
// and the letter. `share` is the scene's part of the blend, 0..1. Nothing below 26 points on the smaller
// side.
void paint_scene_badge(toolkit::Ui& ui, const toolkit::Rect& rect, std::string_view letter,
                       const toolkit::Response& response, toolkit::Color32 slot_colour, bool selected, float share);

// Three fading inner lines along the top and sides and a faint bottom line; nothing below 30 × 30.
void paint_analysis_frame(const toolkit::Painter& painter, const toolkit::Rect& rect);

// Both lanes start at left + offset, keep their right edges and lose clamp(0.1 × height, 4, 14) at top and
// bottom each.
std::array<toolkit::Rect, 2> inset_lane_pair(float left, float offset, const std::array<toolkit::Rect, 2>& lanes);

// Per tone band, the other version's level minus the own one's, less the difference of their integrated
// loudness: the tone difference at equal loudness. A band is absent unless both levels lie above their own
// integrated loudness − 55 dB; all are absent when either integrated loudness is −70 or below.
using ToneDifferences = std::array<std::optional<float>, 4>;
ToneDifferences compare_tone_bands(const MixReport& own, const MixReport& other);

// Whether the scene no longer sounds like the factory preset it came from (always, without one). Bypass
// does not count; values compare exactly or, failing that, normalised within 1e-6.
bool scene_differs_from_preset(const Scene& scene);

// The preset library entry the scene matches, else the preset's or the sound's display name.
std::string_view scene_display_name(const StudioView& view, const Scene& scene);

}  // namespace veltrane
