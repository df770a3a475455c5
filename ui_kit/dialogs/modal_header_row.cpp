/*
 * Draws the modal's header by measuring first and placing second: the title column's width follows
 * from what the tile and the close button take, the wrapped texts are measured at that width, and
 * the row is then allocated at the resulting height. The tone picks the tile's colours or leaves
 * the tile out. Measuring and drawing share the size and gap constants, so a change to the text
 * styling has to reach both title_column_height and modal_title_column.
 */
#include "ui_kit/dialogs/modal_header_row.h"

#include <algorithm>

#include "toolkit/ui/label.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/components/badge.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

constexpr float kHeaderTile = 34.0f;
constexpr float kHeaderTileIcon = 16.5f;
constexpr uint8_t kTileRadius = 8;
constexpr float kHeaderTitleSize = 15.5f;
constexpr float kSubtitleSize = 12.0f;
constexpr float kLineGap = 2.0f;

void paint_header_tile(const toolkit::Ui& region, const toolkit::Rect& tile, const ModalHeaderSpec& spec, const KitTheme& theme) {
    const HeaderTileColours c = header_tile_colours(spec.tone, theme);
    const toolkit::Painter painter = region.painter();
    // A flat style keeps the icon but draws no tile behind it.
    if (!region.style().visuals.widgets.noninteractive.corner_radius.all_zero()) {
        painter.add(toolkit::RectShape{tile, toolkit::CornerRadius::same(kTileRadius), c.fill, {1.0f, c.border},
                                       toolkit::StrokeKind::Inside});
    }
    const toolkit::Vec2 centre = toolkit::rect_center(tile);
    // Growing an empty rectangle at the centre by 8.25 on each side gives the 16.5-point icon
    // square.
    paint_icon(spec.icon, painter, toolkit::expand_rect(toolkit::Rect{centre, centre}, kHeaderTileIcon * 0.5f), c.icon);
}

// The height the title column takes at a width: the two wrapped lines and the 2 points between them.
// The labels are laid out in the body font at their sizes.
float title_column_height(const toolkit::Ui& region, const ModalHeaderSpec& spec, float width) {
    // Only the size of the layout is used, so the colour is left at its default; the width makes
    // long text wrap as it does in the labels.
    const auto height = [&](const std::string& text, float size) {
        toolkit::FontId font = region.style().text_font(toolkit::TextStyle::Body);
        font.size = size;
        return region.painter().layout(toolkit::LayoutJob::simple(text, font, {}, width))->size().y;
    };
    float h = height(spec.title, kHeaderTitleSize);
    if (spec.subtitle) h += kLineGap + height(*spec.subtitle, kSubtitleSize);
    return h;
}

}  // namespace

HeaderTileColours header_tile_colours(HeaderTone tone, const KitTheme& theme) {
    // Relies on Accent to Danger being consecutive enumerators; Neutral, NoTile and stray values
    // fall to the neutral colours.
    const bool toned = tone >= HeaderTone::Accent && tone <= HeaderTone::Danger;
    if (!toned) {
        return {theme.text_muted, theme.dark ? mix_colours(theme.surface, theme.raised, 0.55f) : theme.surface, theme.border};
    }
    // Tones 1 to 4 are the badge's kinds.
    const toolkit::Color32 e = badge_colour(static_cast<BadgeKind>(tone), theme);
    // A dark theme uses the larger mixing weights, and the border a larger one than the fill.
    return {e, mix_colours(theme.surface, e, theme.dark ? 0.15f : 0.09f), mix_colours(theme.border, e, theme.dark ? 0.34f : 0.24f)};
}

// With width 400, spacing 8, a tile and a close button this gives 400 − 36 − 38 − 60 = 266; with
// neither it is 364. The floor of 32 keeps a very narrow modal from giving a zero or negative
// width.
float modal_title_column_width(float width, float item_spacing, bool tile, bool close) {
    const float k = close ? 30.0f + item_spacing : 0.0f;
    const float m = tile ? 2.0f * item_spacing + 44.0f : 0.0f;
    return std::max(width - 36.0f - k - m, 32.0f);
}

void modal_title_column(toolkit::Ui& region, float width, const ModalHeaderSpec& spec, toolkit::Color32 text,
                        toolkit::Color32 muted) {
    region.set_max_width(width);
    region.set_min_width(width);
    // The vertical spacing must equal the gap title_column_height counts, or the texts would no
    // longer match the height reserved for them.
    region.set_item_spacing({region.item_spacing().x, kLineGap});
    toolkit::Label(spec.title).wrapped(true).sized(kHeaderTitleSize).made_strong().coloured(text).show(region);
    if (spec.subtitle) toolkit::Label(*spec.subtitle).wrapped(true).sized(kSubtitleSize).coloured(muted).show(region);
}

void modal_header_row(toolkit::Ui& region, const ModalHeaderSpec& spec, const KitTheme& theme, float width,
                      toolkit::Color32 text, toolkit::Color32 muted, bool& close_requested) {
    const float row_width = std::max(width - 36.0f, 40.0f);
    const bool tile = spec.tone != HeaderTone::NoTile;
    // The row is as high as its tallest item, so the tile, the texts and the button centre on one line.
    const float column = modal_title_column_width(width, region.item_spacing().x, tile, spec.show_close);
    // Texts 50 points high give a row of 50, while a single 19-point line beside the tile gives
    // 34; without a tile the texts alone decide.
    const float row_height = std::max(title_column_height(region, spec, column), tile ? kHeaderTile : 0.0f);
    region.allocate_ui_with_layout({row_width, row_height}, toolkit::Layout::left_to_right(toolkit::Align::Center), [&](toolkit::Ui& row) {
        row.set_max_width(row_width);
        row.set_min_width(row_width);
        if (tile) {
            const toolkit::Response square = row.allocate_exact_size({kHeaderTile, kHeaderTile}, toolkit::Sense::hover());
            if (row.is_visible()) paint_header_tile(row, square.rect, spec, theme);
            row.add_space(8.0f);
        }
        row.allocate_ui_with_layout({column, title_column_height(row, spec, column)}, toolkit::Layout::top_down(toolkit::Align::Min),
                                    [&](toolkit::Ui& titles) { modal_title_column(titles, column, spec, text, muted); });
        if (spec.show_close) {
            row.with_layout(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](toolkit::Ui& end) {
                IconButtonOptions close;
                close.glyph = IconId::Close;
                close.label = spec.close_label;
                // Only ever set to true, so the caller has to lower the flag itself.
                if (icon_button(end, close).clicked) close_requested = true;
            });
        }
    });
}

}  // namespace veltrane::ui_kit
