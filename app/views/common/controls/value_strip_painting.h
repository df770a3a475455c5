#pragma once
// Painting of a value strip: the label fitted to its column, the face (the dial's callback, or the
// built-in rotary knob for strips without one), the value text, and the horizontal scrub line under
// response faces. Colours come from the kit theme and the strip's accent.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "app/views/common/controls/scrub_track.h"
#include "toolkit/paint/painter.h"
#include "toolkit/style/style.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane {

// What a face callback is told of the knob it paints.
struct KnobState {
    bool marker = false;
    float reference = 0.5f;  // the marker's position, 0..1
    toolkit::Rect knob_rect;
    float position = 0.0f;  // the value's position, 0..1
    bool active = false;    // hovered, dragged or focused
    bool dragged = false;
};

// Paints a face into a painter clipped to the knob rect.
using FaceCallback = std::function<void(const toolkit::Painter&, const KnobState&)>;

struct StripPainting {
    toolkit::Rect rect;
    ui_kit::KitTheme theme;
    std::string_view label;
    std::optional<toolkit::Color32> accent;
    toolkit::Color32 label_colour;
    float label_band = 0.0f;  // h: 0, 15 or 28
    float knob_size = 0.0f;   // e
    float position = 0.0f;    // p
    float reference = 0.5f;   // r
    bool marker = false;
    const FaceCallback* face = nullptr;
    bool hovered = false;
    bool dragged = false;
    bool focused = false;
    std::string_view value_text;
    float text_width = 0.0f;  // T
    bool two_line = false;
    // The largest size the label may take, set by the labels beside it (row_label_size_cap).
    float label_size_cap = std::numeric_limits<float>::infinity();
};

// The angle (radians, y down) of a position on every knob: a 270° sweep from the lower left (0) over the
// top to the lower right (1).
float knob_angle(float position);

// Paints the strip; returns whether the label had to be shrunk or wrapped.
bool paint_value_strip(const toolkit::Painter& painter, const StripPainting& strip);

struct FittedLabel {
    std::shared_ptr<const toolkit::Galley> galley;
    bool changed = false;  // shrunk or wrapped
};

// The smallest size a label shrinks to, in half-point steps, to fit its strip.
inline constexpr float kSmallestLabelSize = 9.0f;
// Labels side by side differ by one step at most: a wide strip's 12 points beside a narrow one's 11.
inline constexpr float kLabelSizeStep = 1.0f;

// The label's size in a strip whose value text is `text_width` wide: 12 when text_width − 2 ≥ 86 and the strip
// has an accent colour, else 11.
float strip_label_size(float text_width, bool accent);

// The label on one line when it fits the width (+ 0.25); else wrapped at the width between words into the
// rows its band holds (two with the two-line flag, else one), at the largest size in half-point steps from
// fitted_label_size down to kSmallestLabelSize (or the font's size, when smaller) at which its widest word
// (split at Unicode white space) fits the width and its rows fit the band. A label that fits nowhere is cut
// short with "…": on one line when a word is too wide (a word is never broken), else on the band's last
// row. CJK and Hangul text breaks between characters instead, only with the two-line flag. With two rows, a
// label with a middle dot ("・") breaks after it first when both parts fit.
FittedLabel fit_label(const toolkit::Painter& painter, std::string_view label, const toolkit::FontId& font,
                      float width, bool two_line, toolkit::Color32 colour);

// min(size, max(smallest, floor(2·(width − 1)·size / word width) / 2)): half-point steps.
float fitted_label_size(float size, float width, float word_width, float smallest = kSmallestLabelSize);

// A label as its strip fits it.
struct StripLabel {
    std::string_view text;
    float text_width = 0.0f;  // T; the label is fitted to T − 2
    bool two_line = false;
    bool accent = true;
};

// The largest size the labels of one row of strips may take: one step above the smallest size any of them
// fits at, so a label that must shrink is never more than a step below its neighbours; unbounded when every
// label fits at its strip's size.
float row_label_size_cap(const toolkit::Painter& painter, std::span<const StripLabel> labels);

// The segments of an arc: clamp(ceil(radius·|sweep|·0.55), 6, 42); 0 when |sweep| < 0.01.
uint32_t arc_segment_count(float radius, float sweep);

// A stroked open polyline along the circle from one angle to the other in arc_segment_count segments;
// nothing for a width ≤ 0.
void paint_arc(const toolkit::Painter& painter, toolkit::Vec2 centre, float radius, float start, float end,
               float width, toolkit::Color32 colour);

// The horizontal track's base line, the marker tick, the segment from the reference (0 without a marker)
// to the value, and the handle, larger with a halo while active. Vertical tracks belong to the face.
void paint_scrub_track(const toolkit::Painter& painter, const ScrubTrack& track, const ui_kit::KitTheme& theme,
                       float position, bool marker, float reference, toolkit::Color32 colour, bool active);

}  // namespace veltrane
