#pragma once
// Small helpers the studio page's views share: indexed child ids, a shortcut's key text, the pointer sample against the
// timeline's stored active sample, a width estimate for segment-digit text, the wavy line of the stage
// plate. Pure functions on the UI thread. The plain form of a typed number, `normalise_number_text`, is
// the kit's (ui_kit/number_entry/number_field.h), the first step of its number reading.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/geometry.h"
#include "toolkit/widget_id.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane::toolkit {
class Context;
}
namespace veltrane::ui_kit {
struct KeyShortcut;
}

namespace veltrane {

// The child of `parent` named by (name, index), with the toolkit's indexed-child hashing; never 0. The same
// name and index under the same parent give the same id.
toolkit::WidgetId child_id_with_value(toolkit::WidgetId parent, std::string_view name, uint64_t index);

// The timeline's stored active sample.
struct ActiveSample {
    bool present = false;
    float x = 0.0f;
    float y = 0.0f;
    uint32_t id = 0;
};

// A sample under the pointer, with the caller's tag (a colour, say).
struct HoverSample {
    bool present = false;
    float x = 0.0f;
    float y = 0.0f;
    uint32_t id = 0;
    uint32_t tag = 0;
};

struct HoverComparison {
    float x = 0.0f;  // the sample's coordinates, 0 when it is absent
    float y = 0.0f;
    uint32_t tag = 0;
    bool same = false;  // both present, and x, y and id exactly equal
};

HoverComparison compare_hover_sample(const ActiveSample& stored, const HoverSample& sample);

// The width of a text drawn in segment digits, in digit heights: `start` plus 1.38 for every character "0"
// to "9" and 0.63 for every other character (characters, not bytes).
float estimate_text_width(std::string_view text, float start);

inline constexpr size_t kPlateWavePoints = 57;

// The stage plate's wavy line across the rect for the animation value a: at u = i/56 across, the point
// v = 0.56 + 0.28·a + 0.086·sin(1.4·a + 14·u) down the rect (0 at its top).
std::array<toolkit::Vec2, kPlateWavePoints> plate_wave_points(float a, const toolkit::Rect& rect);

}  // namespace veltrane
