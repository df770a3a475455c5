#pragma once
// The face of a parameter dial: a rotary knob with its scale, a vertical fader, the Gain fader of the
// Overview page, the ring that shows a contour band's live cut, or a response graph on its backdrop. The
// dial hands over its face record, the knob state of the frame and a copy of its palette; the face keeps no
// state. UI thread (knob caps are textures of the context).

#include <cstdint>
#include <memory>

#include "app/views/common/controls/dial_item.h"
#include "app/views/common/controls/stage_style.h"
#include "app/views/common/controls/value_strip_painting.h"
#include "app/views/glyphs/response_face.h"
#include "toolkit/context.h"

namespace veltrane {

struct DialFace {
    StageStyle style;  // the page's; the Overview page's ink is drawn as (255, 237, 207)
    toolkit::Color32 colour;  // the parameter's accent
    float live_value = 0.0f;  // contour ring: the band's live cut in dB
    uint32_t parameter_id = 0;
    DialShape shape = DialShape::Knob;
    uint8_t cap_style = 0;  // a knob's cap, the kit's `cap_style`
    uint8_t page_tab = 0;  // 0 Tone … 5 Limit, 6 Overview
    bool power = true;     // the page's stage is switched on
};

// The studio palette response faces use on the dark backdrop of the Dynamics, Colour and Limit pages.
const DialPalette& dark_face_palette();

// Paints the face into the painter for the knob state. A response face without a record draws nothing.
void stage_glyph_face(toolkit::Context& ctx, const DialFace& face, const toolkit::Painter& painter,
                      const KnobState& knob, const DialPalette& palette,
                      const std::shared_ptr<const ParameterResponse>& response);

// The dial's face callback: keeps copies of the face, the palette and the record, and the context.
FaceCallback make_face_callback(toolkit::Context& ctx, const DialFace& face, const DialPalette& palette,
                                std::shared_ptr<const ParameterResponse> response);

}  // namespace veltrane
