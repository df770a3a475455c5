/*
 * Lays out pieces of sheet content and leaves most of the drawing to callbacks from the dialog. An
 * action row goes from top to bottom: head, detail, then a single action or a grid, and the click
 * comes back as an index into the dialog's own actions.
 */
#include "ui_kit/dialogs/sheet_content_rows.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/ui/label.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {

using toolkit::Align;
using toolkit::Label;
using toolkit::Layout;
using toolkit::Ui;

void caption_row_content(Ui& region, std::string_view caption, toolkit::Color32 caption_colour,
                         uint8_t trailing_flag, std::string_view trailing_text,
                         ContentRef<void(Ui&, std::string_view)> trailing) {
    Label(std::string(caption)).sized(10.5f).coloured(caption_colour).show(region);
    if (trailing_flag != kCaptionTrailingShown) return;
    region.with_layout(Layout::right_to_left(Align::Center), [&](Ui& end) { trailing(end, trailing_text); });
}

std::optional<size_t> show_action_row(Ui& region, const KitTheme& theme, const ActionRowItem& item,
                                      const ActionRowContents& contents) {
    const float available = region.available_size().x;
    // The text gives up 50 + 14 + 32 = 96 points: 400 available leaves 304, and 240 would leave
    // 144, so the minimum of 160 applies.
    const ActionRowHead head{theme, theme.text, std::max(available - 50.0f - 14.0f - 32.0f, 160.0f)};
    top_aligned_row(region, [&](Ui& row) { contents.head(row, head); });
    if (item.detail) {
        region.add_space(10.0f);
        Label(std::string(*item.detail)).sized(12.0f).coloured(theme.text_muted).show(region);
    }
    if (item.action_count == 0) return std::nullopt;
    region.add_space(14.0f);
    const float width = std::max(available, 200.0f);
    if (item.action_count == 1) {
        // A lone action reports a plain bool, so its click is turned into index 0 here.
        if (contents.single(region, theme, item.id_source.child("action"), 0, width)) return size_t{0};
        return std::nullopt;
    }
    // Two columns share the width less a 10-point gap, rounded down: 401 gives floor(195.5) = 195.
    const ActionGrid grid{theme, std::max(std::floor((width - 10.0f) * 0.5f), 120.0f), width};
    std::optional<size_t> clicked;
    region.with_layout(Layout::top_down(Align::Min), [&](Ui& column) { clicked = contents.grid(column, grid); });
    return clicked;
}

void show_tinted_area(Ui& region, const KitTheme& theme,
                      ContentRef<void(Ui&, const KitTheme&, toolkit::Color32)> content) {
    // The fill is only handed to the content, which has to paint it.
    const toolkit::Color32 fill = mix_colours(theme.background, theme.surface, theme.dark ? 0.58f : 0.45f);
    region.scope([&](Ui& area) { content(area, theme, fill); });
}

}  // namespace veltrane::ui_kit
