/*
 * Lays out a title and its icon buttons in one fixed-height row, sharing out the width before
 * drawing so that the title is shortened to what the buttons leave. Clicks act at once on the
 * flags and strings the caller points to, which must therefore stay valid during the call.
 * show_title_row is one fixed set of three buttons on top of list_header_row.
 */
#include "ui_kit/dialogs/list_header_row.h"

#include <algorithm>
#include <array>

#include "toolkit/ui/tooltip.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/fonts/heading_font.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

namespace {

constexpr float kHeaderRowHeight = 28.0f;
constexpr float kButtonRoom = 29.0f;
constexpr float kTitleInset = 5.0f;
constexpr IconId kFavouritesIcon = IconId::Star;
constexpr IconId kSaveIcon = IconId::Plus;

}  // namespace

std::vector<toolkit::Response> list_header_row(toolkit::Ui& region, const std::string& title,
                                               std::span<const ListHeaderButton> buttons) {
    std::vector<toolkit::Response> responses;
    const float width = region.available_size().x;
    region.allocate_ui_with_layout({width, kHeaderRowHeight}, toolkit::Layout::left_to_right(toolkit::Align::Center),
                                   [&](toolkit::Ui& row) {
        set_horizontal_spacing(row, 0.0f);
        // With 300 points and three buttons the title gets 300 − 87 − 5 = 208. At 100 points the
        // sum is 8, so the floor of 12 applies.
        const float title_room = std::max(width - kButtonRoom * static_cast<float>(buttons.size()) - kTitleInset, 12.0f);
        const toolkit::FontId font = heading_font(row, 13.0f);
        const FittedText fitted = fit_text_end(row.painter(), title, font, title_room);
        // The inset is added back here, so title and buttons together fill the row: 213 + 87 =
        // 300.
        const toolkit::Rect title_rect = row.allocate_space({title_room + kTitleInset, kHeaderRowHeight});
        const float middle = (title_rect.min.y + title_rect.max.y) / 2;
        if (row.is_visible()) {
            paint_text_layout(row.painter(), title_rect.min.x + kTitleInset, middle - fitted.layout->size().y / 2,
                              fitted.layout, theme_for_ui(row).text);
        }
        if (fitted.shortened) {
            toolkit::show_hover_text(row, row.interact(title_rect, row.take_auto_id(), toolkit::Sense::hover()), title);
        }
        row.with_layout(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](toolkit::Ui& end) {
            set_horizontal_spacing(end, kButtonRoom - 28.0f);
            // The layout runs from the right, so the first button lands at the right end while the
            // responses keep the span's order.
            for (const ListHeaderButton& button : buttons) {
                IconButtonOptions options;
                options.label = button.label;
                options.glyph = button.icon;
                // Read before the click is handled, so a flipped toggle shows in the next frame.
                options.selected = button.toggle && *button.toggle;
                options.size = IconButtonSize::Medium;
                const toolkit::Response response = icon_button(end, options);
                if (response.clicked && button.toggle) {
                    *button.toggle = !*button.toggle;
                    if (!*button.toggle && button.cleared_when_off) button.cleared_when_off->clear();
                }
                responses.push_back(response);
            }
        });
    });
    return responses;
}

toolkit::Response show_title_row(toolkit::Ui& region, const TitleRowSpec& spec) {
    // Save has to stay first, as its response is the one taken with front(). It has no toggle, so
    // its click changes nothing here and only reaches the caller.
    const std::array<ListHeaderButton, 3> buttons{{
        {kSaveIcon, spec.save_label, nullptr, nullptr},
        {kFavouritesIcon, spec.favourites_label, spec.favourites_only, nullptr},
        {IconId::Search, spec.search_label, spec.search_open, spec.search_text},
    }};
    return list_header_row(region, spec.title, buttons).front();
}

}  // namespace veltrane::ui_kit
