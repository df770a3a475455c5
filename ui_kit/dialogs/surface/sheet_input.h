#pragma once
// What a dialog tells the sheet presenter each frame (`SheetSpec`) and what the presenter hands the card
// for one frame (`SheetFrameInput`). Plain values, nothing owned: the texts and the contents are the
// dialog's and outlive the call.
#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/content_ref.h"
#include "ui_kit/dialogs/surface/sheet_motion.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// The chrome byte of a sheet with a header band; any other value is a bare card.
inline constexpr uint8_t kSheetHeaderChrome = 1;

struct SheetSpec {
    std::optional<float> max_height{};  // none: the available height
    uint8_t chrome = 0;
    IconId icon = IconId::Info;  // header chrome: the tile's icon
    // Header chrome: the tile's tone (0 muted, 1 accent, 2 success, 3 warning, 4 danger).
    // Bare chrome: exactly 1 shows the close button in the card's top-right corner.
    uint8_t tone_or_corner_close = 0;
    bool header_close = false;  // header chrome: a close button at the end of the header row
    std::optional<std::string_view> subtitle{};
    std::string_view title{};
    toolkit::WidgetId sheet_id = toolkit::WidgetId::from_text("dk-sheet");  // base of the sheet's memory keys
    std::string_view close_label{};  // the close button's accessible name
    std::optional<toolkit::WidgetId> shake_key{};  // none: the sheet never shakes
    float width = 520.0f;  // requested, points
    bool close_on_backdrop = true;
    bool close_on_escape = true;
    bool immediate = false;  // no entrance; the sheet is measured before it is first shown
};

// The body runs once a frame inside the body's scroll area; the footer once in its row.
using SheetBodyContent = ContentRef<void(toolkit::Ui&, const SheetEntrance&)>;
using SheetFooterContent = ContentRef<void(toolkit::Ui&)>;

struct SheetFrameInput {
    const SheetSpec& spec;
    toolkit::Context& ctx;
    KitTheme theme;
    toolkit::Color32 raised_surface;  // the card's fill
    SheetEntrance entrance;
    float width;       // W
    float max_height;  // H
    bool close_requested;  // set by the card's close buttons
    float footer_height;   // reserved for the footer: remembered, 58 at first, 0 without a footer
    toolkit::WidgetId footer_id;
    SheetBodyContent body;
    std::optional<SheetFooterContent> footer;
};

}  // namespace veltrane::ui_kit
