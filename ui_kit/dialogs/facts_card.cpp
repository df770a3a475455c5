/*
 * Draws a bordered card of fact rows with dividers between them and, at the end, an optional
 * folder location. The card function sets the width and spacing and calls the row functions in
 * order; the location row alone yields a result, the click that is passed back to the caller.
 * Texts too long for their room are shortened before painting, and their tooltips carry the full
 * wording.
 */
#include "ui_kit/dialogs/facts_card.h"

#include <algorithm>
#include <string>

#include "toolkit/ui/frame.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/dialogs/dialog_rows.h"
#include "ui_kit/dialogs/motion.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::FontId;
using toolkit::Ui;

constexpr float kRowHeight = 28.0f;
constexpr float kSideInset = 12.0f;

// One line of text fitted to `width`, allocated and painted; the whole text in a tooltip when shortened.
void fitted_line(Ui& region, const std::string& text, const FontId& font, Color32 colour, float width) {
    // The text is fitted before the space is allocated, because the line's height comes from the
    // fitted layout.
    const FittedText fitted = fit_text_end(region.painter(), text, font, width);
    const toolkit::Response response =
        region.allocate_exact_size({width, fitted.layout->size().y}, toolkit::Sense::hover());
    if (region.is_visible()) {
        paint_text_layout(region.painter(), response.rect.min.x, response.rect.min.y, fitted.layout, colour);
    }
    if (fitted.shortened) toolkit::show_hover_text(region, response, text);
}

}  // namespace

void fact_row(Ui& region, const KitTheme& theme, toolkit::WidgetId id, std::string_view label, std::string_view value,
              bool monospace) {
    const float width = std::max(region.available_size().x, 160.0f);
    const toolkit::Rect rect = region.allocate_exact_size({width, kRowHeight}, toolkit::Sense::hover()).rect;
    // The space is allocated first and then made interactive under the caller's id, since the
    // hover fade is remembered under that id and needs one that stays the same from frame to
    // frame.
    const toolkit::Response response = region.interact(rect, id, toolkit::Sense::hover());
    // Asked for before the visibility check, so the fade is kept up for rows that are not painted
    // too.
    const float t = hover_amount(region.ctx(), id, response.hovered);
    if (!region.is_visible()) return;
    const toolkit::Painter painter = region.painter();
    // A fade this close to zero would not be seen, so the fill is left out. Otherwise its alpha
    // grows with t: halfway through, it is 75 in a dark theme and 65 in a light one.
    if (t > 0.005f) {
        const toolkit::Rect fill{{rect.min.x + 4.0f, rect.min.y + 1.0f}, {rect.max.x - 4.0f, rect.max.y - 1.0f}};
        painter.rect_filled(fill, toolkit::CornerRadius::same(6), with_unmultiplied_alpha(theme.hover_fill, t * (theme.dark ? 150.0f : 130.0f)));
    }
    const float middle = (rect.min.y + rect.max.y) * 0.5f;
    const TextLayout label_layout = layout_text_line(painter, std::string(label), FontId{11.8f, {}});
    const float label_width = label_layout->size().x;
    paint_text_layout(painter, rect.min.x + kSideInset, middle - label_layout->size().y * 0.5f, label_layout,
                      theme.text_muted);
    const FontId value_font = monospace ? FontId{11.5f, toolkit::monospace_family()} : FontId{11.8f, {}};
    // The value's room runs from 14 points after the label to the right inset, and is at least 60.
    // In a row from 0 to 300 with a label 50 wide, that is 288 - 76 = 212.
    const float room = std::max((rect.max.x - kSideInset) - (rect.min.x + kSideInset + label_width + 14.0f), 60.0f);
    const std::string whole(value);
    const FittedText fitted = fit_text_end(painter, whole, value_font, room);
    const float value_width = fitted.layout->size().x;
    // Right-aligned, but never starting closer than 10 points to the label. In the same row a
    // value 80 wide starts at 208, and one that fills all 212 starts at 76.
    const float x = std::max(rect.min.x + kSideInset + label_width + 10.0f, rect.max.x - kSideInset - value_width);
    paint_text_layout(painter, x, middle - fitted.layout->size().y * 0.5f, fitted.layout, theme.text);
    if (fitted.shortened) toolkit::show_hover_text(region, response, whole);
}

void fact_divider(Ui& region, const KitTheme& theme) {
    const float width = std::max(region.available_size().x, 1.0f);
    const toolkit::Rect rect = region.allocate_exact_size({width, 1.0f}, toolkit::Sense::hover()).rect;
    if (!region.is_visible()) return;
    const float y = (rect.min.y + rect.max.y) * 0.5f;
    const float left = rect.min.x + kSideInset;
    const Color32 colour = mix_colours(theme.border, theme.surface, theme.dark ? 0.42f : 0.35f);
    // The right end is held at or beyond the left one, so a very narrow region gives a line of no
    // length and not a reversed one: at a width of 20 the ends would be 12 and 8, and both become
    // 12.
    region.painter().line_segment({left, y}, {std::max(rect.max.x - kSideInset, left), y}, {1.0f, colour});
}

bool location_row(Ui& region, const KitTheme& theme, const FactLocation& location, const DialogTexts& texts) {
    const std::string shown = shorten_home_path(location.path);
    bool clicked = false;
    toolkit::Frame frame;
    frame.inner_margin = {12.0f, 8.0f, 6.0f, 6.0f};
    frame.show(region, [&](Ui& inner) {
        // The row reports the button through clicked, which has to be declared outside the frame
        // because it is returned after the frame has closed.
        show_location_row(inner, texts[DialogText::OpenFolder], clicked, [&](Ui& column, float width) {
            column.set_item_spacing({column.item_spacing().x, 2.0f});
            fitted_line(column, std::string(location.caption), FontId{11.2f, {}}, theme.text_muted, width);
            const FittedText path = fit_text_end(column.painter(), shown, FontId{11.3f, toolkit::monospace_family()}, width);
            const toolkit::Response response =
                column.allocate_exact_size({width, path.layout->size().y}, toolkit::Sense::hover());
            if (column.is_visible()) {
                paint_text_layout(column.painter(), response.rect.min.x, response.rect.min.y, path.layout, theme.text);
            }
            // Shown even when the path fits, unlike the other tooltips here, because the visible
            // text may already have lost its home folder to "~". The tooltip takes the original
            // path.
            toolkit::show_hover_text(column, response, std::string(location.path));
        });
    });
    return clicked;
}

bool show_facts_card(Ui& region, const KitTheme& theme, const FactsCard& card, const DialogTexts& texts) {
    // An empty card leaves before the frame, so it takes no space and draws no border.
    if (card.facts.empty() && !card.location) return false;
    bool clicked = false;
    toolkit::Frame frame;
    frame.inner_margin = {0.0f, 0.0f, 4.0f, 4.0f};
    frame.corner_radius = toolkit::CornerRadius::same(10);
    frame.fill = theme.dark ? theme.surface : theme.background;
    const toolkit::Response response = frame.show(region, [&](Ui& list) {
        const float width = std::max(list.available_size().x, 180.0f);
        list.set_min_width(width);
        list.set_max_width(width);
        // Rows and dividers follow each other without gaps; the dividers alone separate them.
        list.set_item_spacing({list.item_spacing().x, 0.0f});
        for (size_t i = 0; i < card.facts.size(); ++i) {
            if (i > 0) fact_divider(list, theme);
            const Fact& fact = card.facts[i];
            // The id comes from the position in the list, so a hover fade belongs to the place and
            // not to the fact shown there.
            fact_row(list, theme, card.id.child_indexed("dk-fact", i), fact.label, fact.value, fact.monospace);
        }
        if (card.location) {
            // Needed only after at least one fact; a card with just a location has no rule at its
            // top.
            if (!card.facts.empty()) fact_divider(list, theme);
            clicked = location_row(list, theme, *card.location, texts);
        }
    }).first;
    // The border needs the frame's final rectangle, so it is drawn last and lies over the rows'
    // hover fills.
    if (region.is_visible()) {
        region.painter().rect_stroke(response.rect, toolkit::CornerRadius::same(10), {1.0f, theme.border},
                                     toolkit::StrokeKind::Inside);
    }
    return clicked;
}

}  // namespace veltrane::ui_kit
