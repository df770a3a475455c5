#pragma once
// The value text of the kit's number slider and of the application's dials, and the accessibility facts
// both give their responses.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/number_entry/value_scale.h"

namespace veltrane::ui_kit {

// Replaces the built-in value text.
using SliderFormatter = std::function<std::string(double value)>;

// The formatter's text when there is one; otherwise "+" for a signed value above 0.0005, the value with
// exactly `decimals` decimals (a negative zero without its sign), then " unit" when the unit is not empty.
// Decimals above 65,535 are a programming error.
std::string format_slider_value(double value, uint32_t decimals, const std::string& unit, bool is_signed,
                                const SliderFormatter& formatter);

// Gives the response the accessibility facts of a slider: its label, enabled state and value.
void report_slider_info(toolkit::Ui& ui, const toolkit::Response& response, bool enabled, double value,
                        const std::string& label);

// What a dial tells about its value, with the meanings of the slider's spec.
struct DialDescription {
    float& value;
    std::string label{};
    std::string unit{};
    uint32_t decimals = 2;
    SliderFormatter formatter{};
    bool is_signed = false;
};

// The dial's value text, after giving its response the slider's accessibility facts (labelled with the
// text itself when the dial has no label). A value that is not finite is shown through the scale.
std::string dial_value_text(const DialDescription& dial, toolkit::Ui& ui, const toolkit::Response& response,
                            const std::optional<ValueScale>& scale);

// The value a slider or dial shows: the value when finite, else clamped through the scale, else 0.
double shown_slider_value(float value, const std::optional<ValueScale>& scale);

}  // namespace veltrane::ui_kit
