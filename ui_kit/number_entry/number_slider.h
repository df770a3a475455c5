#pragma once
// The kit's horizontal number slider for one 32-bit float between a minimum and a maximum, in the
// standard look (label and value above a banded track), the compact look (a thin line with the value at
// its right end) or the ruler look (a tick ruler with a fader cap). The looks share the layout, the
// pointer and key handling and the linear value scale here.

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/color.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/number_entry/slider_text.h"
#include "ui_kit/number_entry/value_scale.h"

namespace veltrane::ui_kit {

struct RulerColours {
    toolkit::Color32 start;
    toolkit::Color32 end;
};

struct NumberSliderSpec {
    float& value;
    std::optional<float> default_value{};  // restored by a double click; marked on the track
    std::optional<float> width{};  // none: the region's available width
    std::optional<toolkit::Color32> compact_colour{};  // selects the compact look, filled in this colour
    uint64_t id_salt = 0;  // combined with the region's id
    std::string label{};
    std::string unit{};
    uint32_t decimals = 2;
    SliderFormatter formatter{};
    std::optional<RulerColours> ruler_colours{};  // selects the ruler look (without a compact colour)
    float minimum = 0.0f;
    float maximum = 1.0f;
    bool is_signed = false;  // "+" before positive values, fill from zero
};

// What a handler made of the input: the new value, and whether it changed.
struct SliderResult {
    bool changed = false;
    float value = 0.0f;
};

// Sizes of the layout: the track is inset this much at each end, the compact look keeps the value text
// right of it.
inline constexpr float kSliderTrackInset = 6.0f;
inline constexpr float kCompactTextWidth = 42.0f;

// Shows the slider and returns its response; a change is written into the value the `NumberSliderSpec` points at.
toolkit::Response show_number_drag(toolkit::Ui& ui, const NumberSliderSpec& spec);

// Double click to the default, dragging (finer with Shift), clicking, and in the compact look dragging
// the value text.
SliderResult slider_pointer_handler(const NumberSliderSpec& spec, toolkit::Ui& ui, const toolkit::Response& response,
                                    const ValueScale& scale, float track_left, float track_width);

// Arrow, page, Home and End keys while focused, from the pointer's result when it changed.
SliderResult slider_key_step(const NumberSliderSpec& spec, toolkit::Ui& ui, const toolkit::Response& response,
                             const ValueScale& scale, SliderResult pointer);

}  // namespace veltrane::ui_kit
