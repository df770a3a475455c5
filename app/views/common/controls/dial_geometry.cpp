/*
 * Computes the sizes of a dial from its page, parameter and item rect, without drawing anything.
 * dial_geometry divides the item's height into bands and gives the knob what is left; the
 * resulting knob size is what dial_track takes to size a fader or scrub track. The other functions
 * derive the value strip's mark and the value field's step and width from the parameter's display
 * row or the space available.
 */
#include "app/views/common/controls/dial_geometry.h"

#include <algorithm>
#include <cmath>

#include "app/state/stage_tab_state.h"
#include "app/views/common/controls/dial_item.h"
#include "app/views/common/controls/parameter_display.h"

namespace veltrane {
namespace {

constexpr uint32_t kInput = 1, kLowCut = 2, kWidth = 23, kGain = 27;

}  // namespace

DialGeometry dial_geometry(uint8_t page_tab, uint32_t id, float w, float h) {
    DialGeometry g;
    const bool tone = page_tab == kToneTab;
    g.two_line = tone ? h >= 149.0f : (w < 118.0f || h >= 130.0f);
    g.field_band = g.two_line ? 28.0f : 15.0f;
    g.top_band = !tone ? 24.0f : (id == kInput || id == kLowCut) ? 41.0f : 48.0f;
    g.spacing = h > 126.0f ? 11.0f : 6.0f;
    // A knob too large for a short item stays 30 and overflows it; the item's clip rect cuts the rest.
    g.knob = std::clamp(h - g.field_band - g.top_band - g.spacing - 6.0f - g.value_row, 30.0f, 94.0f);
    // The spacing is left out of the area. Off Tone, a 100 × 140 item has bands of 28 and 24,
    // spacing 11 and a value row of 15, so the knob is 56 and the area 129, which leaves those 11
    // free.
    g.area_height = g.top_band + g.knob + 6.0f + g.value_row + g.field_band;
    return g;
}

DialTrackGeometry dial_track(uint8_t page_tab, uint32_t id, DialShape shape, bool has_response, float text_width,
                             float knob) {
    if (shape == DialShape::ResponseFace) {
        if (!has_response) return {};
        const float size = std::clamp(std::min(text_width - 14.0f, 1.46f * knob), 22.0f, 130.0f);
        // A NaN text width passes through std::min and std::clamp, since comparisons with it are
        // false, and ends here as no track.
        if (!std::isfinite(size) || size < 8.0f) return {};
        return {DialTrack::horizontal_scrub, size, std::nullopt};
    }
    // Tested before the Fader shape, so Gain on the Overview gets a grip whether its item asks for
    // a knob or a fader. A knob size of 80 gives a grip of 16.8 and a track of 60.2.
    if (id == kGain && page_tab == kOverviewTab) {
        const float grip = std::clamp(0.21f * knob, 13.0f, 19.0f);
        const float length = std::max(knob - grip - 3.0f, 12.0f);
        return {DialTrack::vertical, length, std::isfinite(grip) ? std::optional<float>(grip) : std::nullopt};
    }
    if (shape == DialShape::Fader) return {DialTrack::vertical, std::max(knob - (id == kGain ? 26.0f : 18.0f), 12.0f)};
    return {};
}

std::optional<float> dial_marker(uint32_t id) {
    if (id == kWidth) return 0.5f;
    const ParameterDisplaySpec& spec = parameter_display_spec(id);
    // Both comparisons are strict, so a range that starts or ends at 0 gets no mark.
    if (spec.min < 0.0f && spec.max > 0.0f) return normalize_parameter(spec, 0.0f);
    return std::nullopt;
}

float dial_value_step(uint32_t id, float value) {
    float step = 1.0f;
    switch (parameter_display_spec(id).unit) {
        case ParamUnit::Decibels:
        case ParamUnit::Ratio: step = 0.2f; break;
        case ParamUnit::Percent:
        case ParamUnit::Switch: step = 2.5f; break;
        // The step grows with frequency: 2 Hz up to about 83 Hz, and 24 Hz at 1000 Hz.
        case ParamUnit::Hertz: step = std::max(2.0f, 0.024f * value); break;
        case ParamUnit::Milliseconds: step = value < 24.0f ? 0.5f : 2.5f; break;
    }
    return std::isfinite(step) && step > 0.0f ? step : 1.0f;
}

float dial_value_field_width(float available) {
    const float width = std::clamp(available - 4.0f, 44.0f, 106.0f);
    return std::isfinite(width) ? width : 136.0f;
}

}  // namespace veltrane
