/*
 * Builds one sheet card inside the presenter's area: scrim, then surface with header, body and
 * footer, then shadow, outline and corner close button. The order matters, because the shadow and
 * the corner button need the card rectangle, which exists once the surface has been laid out. The
 * shared SheetFrameInput carries sizes and contents down, and its close flag carries clicks back
 * up to the presenter.
 */
#include "ui_kit/dialogs/surface/frame.h"

#include <algorithm>

#include "ui_kit/dialogs/sheet_chrome.h"
#include "ui_kit/dialogs/sheet_surfaces.h"
#include "ui_kit/dialogs/surface/sheet.h"

namespace veltrane::ui_kit {

float sheet_body_max_height(float max_height, float header_height, float top_margin, float bottom_margin,
                            float footer_height) {
    // With H 600, a header of 69, margins 14 and 16 and a footer of 58, the body gets 439. With H
    // 140 the sum is −21 and the floor of 40 wins, so the card may then be taller than H.
    return std::max(max_height - header_height - top_margin - bottom_margin - footer_height - 4.0f, 40.0f);
}

// The 44 is the body frame's 22-point side margin taken twice: 520 gives 476. Below 104 the floor
// of 60 applies.
float sheet_content_width(float width) { return std::max(width - 44.0f, 60.0f); }

toolkit::Rect sheet_card(toolkit::Ui& area, SheetFrameInput& input) {
    const SheetSpec& spec = input.spec;
    // Asked in every sizing pass: the toolkit runs at most one extra pass a frame, and that pass is no
    // longer the area's sizing pass, so this cannot loop.
    if (spec.immediate && area.is_sizing_pass()) input.ctx.request_discard(kMeasureSheetReason);
    paint_sheet_backdrop(area, input.theme, input.entrance.scrim_progress);
    area.set_max_height(input.max_height);
    const toolkit::Painter painter = area.painter();
    // Reserved before the surface paints, so the shadow filled in later still lies beneath it.
    const toolkit::ShapeSlot shadow_slot = painter.reserve_slot();
    const toolkit::Rect card = sheet_surface(area, input.entrance.content_progress, input.raised_surface, input);
    if (const auto shadow = sheet_shadow(card, kSheetCornerRadius, input.theme.dark, input.entrance.shadow_progress)) {
        painter.set_slot(shadow_slot, *shadow);
    }
    if (area.is_visible()) paint_sheet_outline(painter, card, kSheetCornerRadius, input.theme, input.entrance.content_progress);
    if (spec.chrome != kSheetHeaderChrome && spec.tone_or_corner_close == 1) {
        area.scope([&](toolkit::Ui& scope) {
            close_button_content(scope, input.entrance.content_progress, card,
                                 [&](toolkit::Ui& slot) { sheet_close_button(slot, spec, input.close_requested); });
        });
    }
    return card;
}

toolkit::Rect sheet_surface(toolkit::Ui& region, float content_progress, toolkit::Color32 raised_surface,
                            SheetFrameInput& input) {
    // The child scope keeps the opacity to the surface.
    return region.scope([&](toolkit::Ui& scope) {
        sheet_panel_content(scope, content_progress, raised_surface,
                            [&](toolkit::Ui& inner) { sheet_sections(inner, input); });
    });
}

void sheet_sections(toolkit::Ui& region, SheetFrameInput& input) {
    const float width = input.width;
    region.set_min_width(width);
    region.set_max_width(width);
    const toolkit::Vec2 saved_spacing = region.item_spacing();
    // The sections must touch, so vertical spacing is zero here; the saved spacing is handed on
    // for the body and footer to restore inside themselves.
    region.set_item_spacing({saved_spacing.x, 0.0f});
    const SheetHeaderBand header = sheet_header_band(region, input.spec, input.theme, width, input.close_requested);
    const float content_width = sheet_content_width(width);
    const float bottom_margin = input.footer ? 16.0f : 20.0f;
    const float footer_height = input.footer ? input.footer_height : 0.0f;
    const SheetBodyLayout body{input.spec.sheet_id, content_width, header.body_top_margin, bottom_margin,
                               sheet_body_max_height(input.max_height, header.height, header.body_top_margin,
                                                     bottom_margin, footer_height)};
    sheet_body(region, body, saved_spacing, input.entrance, input.body);
    if (input.footer) {
        sheet_footer(region, {width, content_width, input.footer_id, input.footer_height}, saved_spacing, input.theme,
                     *input.footer);
    }
}

}  // namespace veltrane::ui_kit
