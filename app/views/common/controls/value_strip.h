#pragma once
// The value strip: the interactive middle of a parameter dial. A position in a range that drags (0.1 of
// the span per 15 points up, a tenth of that with Shift), scrub tracks, keyboard steps and double clicks
// change; painted as a fitted label, a face (by callback) or the built-in knob, and a value text. It knows
// nothing of parameters. The caller owns the value; the strip keeps only its scrub state (scrub_track.h).

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "app/views/common/controls/scrub_track.h"
#include "app/views/common/controls/value_strip_painting.h"
#include "toolkit/color.h"
#include "toolkit/ui/response.h"

namespace veltrane::toolkit {
class Context;
class Ui;
}  // namespace veltrane::toolkit

namespace veltrane {

// A face painted by the dial in place of the built-in knob, and the strip width it takes.
struct StripFace {
    float width = 0.0f;
    FaceCallback paint;
};

struct ValueStripSpec {
    float& value;                              // the position, read and written in place
    std::optional<float> default_value{};      // restored by a double click
    std::optional<float> marker{};             // the reference position (zero point or centre)
    std::optional<toolkit::Color32> colour{};  // the strip's accent
    std::optional<float> text_width{};         // width for the label and value text; else the strip's
    TrackSpec track{};
    std::string label{};
    std::function<std::string(float)> formatter{};  // position → value text
    std::optional<StripFace> face{};
    std::optional<std::string> id_salt{};  // the strip's id under the region's id; else an automatic id
    float min = 0.0f;
    float max = 1.0f;
    float knob_size = 40.0f;
    bool show_marker = false;
    bool two_line = false;   // a 28-point label band instead of 15
    bool extra_row = false;  // a further 15-point row
    // The largest size the label may take, set by the labels of the strips beside it (row_label_size_cap).
    float label_size_cap = std::numeric_limits<float>::infinity();
};

// The strip's size: the face's width, else max(knob + 8, 48) with a colour and max(knob + 22, 64)
// without; height knob + label band (0 without a label, 15, or 28 two-line) + 6 + 15 with the extra row.
toolkit::Vec2 value_strip_size(const ValueStripSpec& spec);

// The value after a keyboard step key, taking the key out of the input (ui_kit's keyboard_step_value):
// arrows 0.01 of the span (0.002 with Shift), page keys 0.05, Home and End the range's ends. None without
// a step key, or while Alt, Ctrl or Command is held.
std::optional<float> strip_keyboard(toolkit::Context& ctx, const ui_kit::ValueScale& range, float from);

// Shows the strip and returns its response, `changed` set when the value was written. A range that is not
// usable (min > max, or a bound or the span not finite) makes the strip inert.
toolkit::Response value_strip(toolkit::Ui& ui, const ValueStripSpec& spec);

}  // namespace veltrane
