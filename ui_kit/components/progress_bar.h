#pragma once
// The kit's progress bar: an optional caption row (a caption at the left, a percentage or another value
// text at the right) above a flat bar whose fill glides to each new fraction and ends in a brighter
// leading edge; while the task cannot report a fraction, a soft band of light sweeps back and forth.
// The caller describes the bar each frame. Keeps, under ids derived from the bar's id, the previous
// target ("last-target"), the fill transition ("fill") and the sweep's cycle ("busy"). UI thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/paint/mesh.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/i18n/language_code.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

struct ProgressBarSpec {
    std::optional<std::string> caption;           // left part of the caption row
    std::optional<std::string> value_text;        // right part; replaces the percentage when given
    std::optional<std::string> accessible_label;  // none: the caption names the bar
    float fraction = 0.0f;                        // 0 to 1; below 0 or not a number counts as 0, above 1 as 1
    float height = 6.0f;                          // of the bar, points
    bool indeterminate = false;                   // a sweeping band instead of a fill
    bool show_percent = false;                    // the percentage when no value text is given
};

struct ProgressBarColours {
    toolkit::Color32 caption;
    toolkit::Color32 value;
    toolkit::Color32 fill;
};

struct GradientStop {
    float position = 0.0f;  // 0 at the rect's left edge, 1 at its right
    toolkit::Color32 colour;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// The fraction the bar works with: not a number or below 0 gives 0, above 1 gives 1.
float progress_fraction(float fraction);

// The whole percent shown for a fraction: 100 only once it reaches 1, else at most 99, so a bar never
// claims completion early.
uint32_t progress_percent(float fraction);

// The caption row's right text: the given value text; else, with show_percent and a fraction to report,
// the percentage in the language (none counts as English); else none.
std::optional<std::string> progress_value_text(const ProgressBarSpec& spec, LanguageCode language);

// The sweep's stops across the track for the cycle position k (0 to 1; 0.5 holds it in the middle).
std::vector<GradientStop> indeterminate_stops(float k, toolkit::Color32 track, toolkit::Color32 fill,
                                              toolkit::Color32 highlight);
// The fill's stops up to v (0 to 1) of a track `width` points wide; none for v ≤ 0.
std::vector<GradientStop> determinate_stops(float v, float width, toolkit::Color32 track, toolkit::Color32 fill,
                                            toolkit::Color32 highlight);

// Appends a horizontal multi-stop gradient across rect: two untextured vertices (top, bottom) per stop at
// its clamped position, two triangles per gap between stops.
void push_gradient_band(toolkit::Mesh& mesh, const toolkit::Rect& rect, const std::vector<GradientStop>& stops);

// Paints the track and the fill (or the sweep) into rect; nothing for an empty rect.
void paint_progress_fill(const ProgressBarSpec& spec, const toolkit::Ui& region, const toolkit::Rect& rect,
                         toolkit::WidgetId id, const KitTheme& theme, toolkit::Color32 fill);

// The caption row (16 points, only with a caption or a value text) and the bar, 5 points apart, across the
// available width. Returns the bar's response; the bar describes itself as a progress indicator.
toolkit::Response progress_bar_body(toolkit::Ui& region, const ProgressBarSpec& spec, const ProgressBarColours& colours,
                                    toolkit::WidgetId id, const KitTheme& theme);

}  // namespace veltrane::ui_kit
