#pragma once
// The frame of the kit's text input: fill, edge, focus halo and the dark theme's bottom highlight,
// placed into slots reserved before the input so they lie beneath its text, then the leading icon, the
// prefix and suffix texts and the check mark of a valid field.

#include <memory>
#include <optional>

#include "toolkit/paint/painter.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/components/field_frame.h"
#include "ui_kit/components/text_input/text_input.h"

namespace veltrane::ui_kit {

// What the frame looks like for a status, focus and focus amount t in an enabled or disabled region.
FieldFrameLook text_input_frame_look(const KitTheme& theme, FieldStatusKind status, bool focused, float t, bool enabled);

struct TextInputFrame {
    toolkit::Rect field;
    toolkit::Rect text;
    TextInputInsets insets;
    toolkit::Response response;
    toolkit::WidgetId field_id = toolkit::WidgetId::from_number(0);
    FieldFrameSlots slots;
    KitTheme theme;
    std::shared_ptr<const toolkit::Galley> prefix;
    std::shared_ptr<const toolkit::Galley> suffix;
    IconId icon = kNoIconId;
    uint8_t corner_radius = 4;
    FieldStatusKind status = FieldStatusKind::None;
};

void paint_text_input_frame(toolkit::Ui& region, const TextInputFrame& frame);

}  // namespace veltrane::ui_kit
