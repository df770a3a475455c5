#pragma once
// The number slider's three looks. Pure painters: layout, input and the value scale are the slider's.
// Positions run 0 … 1 along the track.

#include <optional>
#include <string>

#include "toolkit/color.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/number_entry/number_slider.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

struct StandardLook {
    float track_left = 0.0f;
    float track_width = 0.0f;
    float value_position = 0.0f;
    std::optional<float> default_position;
    float zero_position = 0.0f;  // where a signed fill starts
    bool is_signed = false;
};

// Where a signed fill starts: the position of 0 when the range crosses it, 0 for a span of 0, else the
// middle.
float signed_zero_position(const ValueScale& scale, bool is_signed);

// Label and value text above a band with nine ticks, the default mark, the groove, the fill, the thumb
// and, while focused, the focus ring.
void paint_slider_standard(toolkit::Ui& ui, const toolkit::Rect& rect, const toolkit::Response& response,
                           const StandardLook& look, const std::string& label, const std::string& value_text);

// The 18 × 17 fader cap at value_x (kept inside the rect) on the centre line.
void paint_slider_thumb(const toolkit::Painter& painter, const KitTheme& theme, const toolkit::Rect& rect, float value_x,
                        float centre_y, const toolkit::Response& response);

struct CompactLook {
    bool has_default = false;
    float default_position = 0.0f;
    toolkit::Color32 colour;
    float value_position = 0.0f;
    bool is_signed = false;
};

// A thin line with a small thumb and the value text at the right end.
void paint_slider_compact(toolkit::Ui& ui, const toolkit::Rect& rect, const toolkit::Response& response,
                          const CompactLook& look, const std::string& value_text);

// A measuring ruler in the two colours with a metal fader cap at the position.
void paint_slider_ruler(toolkit::Ui& ui, const toolkit::Rect& rect, const RulerColours& colours, float position,
                        const toolkit::Response& response);

}  // namespace veltrane::ui_kit
