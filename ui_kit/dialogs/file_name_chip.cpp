/*
 * Lays out a glyph, a file name and a badge one after the other in the region it is given, which
 * should be a horizontal row. The name takes the width of its fitted text and not the whole
 * maximum, so short names leave the rest of the row free.
 */
#include "ui_kit/dialogs/file_name_chip.h"

#include "toolkit/ui/tooltip.h"
#include "ui_kit/components/badge.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/recent_file_icon.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/icons/paint_icon.h"

namespace veltrane::ui_kit {

using toolkit::Ui;

void file_name_chip(Ui& region, const std::string& name, toolkit::Color32 name_colour, toolkit::Color32 glyph_colour,
                    float max_name_width, const std::string& badge) {
    set_horizontal_spacing(region, 7.0f);
    const toolkit::Response glyph = region.allocate_exact_size({14.0f, 14.0f}, toolkit::Sense::hover());
    paint_icon(recent_file_icon(name), region.painter(), glyph.rect, glyph_colour);

    const toolkit::FontId font{12.2f, {toolkit::FontFamily::Kind::Monospace, {}}};
    const FittedText fitted = fit_text_end(region.painter(), name, font, max_name_width);
    const toolkit::Vec2 size = fitted.layout->size();
    const toolkit::Response text = region.allocate_exact_size(size, toolkit::Sense::hover());
    // Centres the text should the allocated rectangle be higher than the layout; at equal heights
    // the offset is zero.
    const float top = text.rect.min.y + (text.rect.height() - size.y) / 2.0f;
    paint_text_layout(region.painter(), text.rect.min.x, top, fitted.layout, name_colour);
    if (fitted.shortened) toolkit::show_hover_text(region, text, name);

    // Comes last, because the right-to-left layout works in the room the glyph and the name have
    // left.
    region.with_layout(toolkit::Layout::right_to_left(toolkit::Align::Center),
                       [&](Ui& end) { show_badge(end, BadgeSpec{badge, BadgeKind::Neutral}); });
}

}  // namespace veltrane::ui_kit
