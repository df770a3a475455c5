/*
 * Shows one sheet for one frame on a modal layer and reports whether it was asked to close. Sizes,
 * shake, popup state and the remembered footer height are read first, the card is then laid out
 * through the frame input, and Escape and backdrop clicks are judged last, against the finished
 * card. Close buttons inside the card report through the input's flag, which is not subject to the
 * topmost and popup checks.
 */
#include "ui_kit/dialogs/surface/presenter.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/area.h"
#include "toolkit/ui/modal.h"
#include "toolkit/ui/popup.h"
#include "ui_kit/dialogs/surface/frame.h"
#include "ui_kit/dialogs/surface/sheet.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

bool finite_point(const toolkit::Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Whether the area's size moved by more than half a point since the previous frame: the centre anchor
// places the area by its previous size, so a changed size needs one more frame to be centred.
bool size_changed(const std::optional<toolkit::AreaMemory>& before, const std::optional<toolkit::AreaMemory>& after) {
    if (!before || !before->size || !after || !after->size) return false;
    const toolkit::Vec2 d = *after->size - *before->size;
    return std::fabs(d.x) > 0.5f || std::fabs(d.y) > 0.5f;
}

}  // namespace

SheetSizes sheet_sizes(const toolkit::Rect& screen, float width, std::optional<float> max_height) {
    // A 1000 by 500 screen gives margins of 24 and 20, so 952 by 460 is available.
    const float mx = std::min(0.04f * screen.width(), 24.0f);
    const float my = std::min(0.04f * screen.height(), 24.0f);
    const float aw = screen.width() - 2.0f * mx, ah = screen.height() - 2.0f * my;
    const float w = std::isnan(width) ? aw : std::min(width, aw);
    const float h = max_height && !std::isnan(*max_height) ? std::min(*max_height, ah) : ah;
    // The lower limits are themselves capped by the available size: a requested width of 100
    // becomes 200 on a wide screen, but on a screen 150 wide, with 138 available, it stays 100 at
    // first and is raised to 138.
    return {std::max(w, std::min(aw, 200.0f)), std::max(h, std::min(ah, 140.0f))};
}

bool backdrop_clicked_outside(toolkit::Context& ctx, const toolkit::Response& backdrop, const toolkit::Rect& card) {
    const toolkit::PointerState& pointer = ctx.input().pointer();
    // A fake click counts without a pointer event; a real one must coincide with the release of
    // the primary button.
    const bool clicked = backdrop.fake_primary_click || (backdrop.clicked && pointer.primary_released());
    if (!clicked) return false;
    std::optional<toolkit::Vec2> p = backdrop.interact_pointer_pos;
    // A missing or non-finite click position falls back to the pointer's latest one.
    if (!p || !finite_point(*p)) p = pointer.latest_pos;
    if (!p || !finite_point(*p)) return true;
    return p->x < card.min.x || p->x > card.max.x || p->y < card.min.y || p->y > card.max.y;
}

SheetFrameResult present_sheet_frame(toolkit::Context& ctx, const SheetSpec& spec, SheetBodyContent body,
                                     std::optional<SheetFooterContent> footer) {
    return present_sheet_frame_with_entrance(ctx, spec, sheet_entrance(ctx, spec.sheet_id, spec.immediate), body, footer);
}

SheetFrameResult present_sheet_frame_with_entrance(toolkit::Context& ctx, const SheetSpec& spec,
                                                   const SheetEntrance& entrance, SheetBodyContent body,
                                                   std::optional<SheetFooterContent> footer) {
    const KitTheme theme = theme_for_ctx(ctx);
    const SheetSizes sizes = sheet_sizes(ctx.input().screen_rect(), spec.width, spec.max_height);
    const float shake = spec.shake_key ? shake_offset(ctx, *spec.shake_key) : 0.0f;
    // Read before the contents run, so a popup that closes while they run still keeps this frame's
    // Escape or backdrop click from closing the sheet.
    const bool popup_open = toolkit::any_popup_open(ctx);
    const toolkit::WidgetId footer_id = spec.sheet_id.child("dk-footer-h");
    const float footer_height = footer ? ctx.memory().read<float>(footer_id).value_or(kMinFooterHeight) : 0.0f;
    const toolkit::WidgetId dialog_id = spec.sheet_id.child("dialog");
    // Must be read before the modal is shown, since it is compared with the area's memory
    // afterwards to detect a resize.
    const std::optional<toolkit::AreaMemory> before = toolkit::area_memory(ctx, dialog_id);

    SheetFrameInput input{spec,  ctx,  theme, theme.raised, entrance,     sizes.width, sizes.max_height,
                          false, footer_height, footer_id,  body,     footer};
    toolkit::Modal modal(dialog_id);
    modal.backdrop_color = toolkit::Color32::transparent();  // the card paints the scrim
    modal.frame = toolkit::Frame::none();
    // The shake moves the card sideways, the entrance moves it vertically.
    modal.offset = {shake, entrance.slide_offset};
    const auto shown = modal.show(ctx, [&](toolkit::Ui& area) { return sheet_card(area, input); });

    SheetFrameResult result{shown.inner, input.close_requested};
    const bool may_close = shown.is_topmost && !popup_open;
    // Taken from the input only when this sheet acts on it, so an open popup or a higher sheet keeps it.
    if (may_close && spec.close_on_escape && ctx.input().consume_key(toolkit::Modifiers::none(), toolkit::Key::Escape) > 0) {
        result.close_requested = true;
    }
    if (size_changed(before, toolkit::area_memory(ctx, dialog_id))) ctx.request_repaint();
    if (may_close && spec.close_on_backdrop && backdrop_clicked_outside(ctx, shown.backdrop, result.card)) {
        result.close_requested = true;
    }
    return result;
}

}  // namespace veltrane::ui_kit
