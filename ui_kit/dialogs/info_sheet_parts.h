#pragma once
// What the read-only sheets share: the width rule of their requests, the options of a header sheet with a
// close button, and the empty state of a filtered list (an icon, a message and, when something can be
// cleared, a quiet "Clear"). Keep no state. UI thread.

#include <string>
#include <string_view>

#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/surface/sheet_input.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

struct DialogTexts;

// A requested sheet width: at least 240, and 520 when not finite.
float requested_sheet_width(float width);

// A sheet with the header band: the icon in the accent tone, the title and subtitle, the close button at
// the end of the header (named "Close"), closing on Escape and on a click beside the card.
SheetSpec header_sheet_spec(toolkit::WidgetId id, IconId icon, std::string_view title, std::string_view subtitle,
                            float width, const DialogTexts& texts);

struct EmptyStateLook {
    IconId icon;
    float icon_side;     // points
    float space_above;   // before the icon
    float space_below;   // after the message or the button
};

// The centred empty state; returns whether its "Clear" (shown only with `offer_clear`) was clicked.
bool show_empty_state(toolkit::Ui& region, const KitTheme& theme, const EmptyStateLook& look,
                      const std::string& message, bool offer_clear, const DialogTexts& texts);

}  // namespace veltrane::ui_kit
