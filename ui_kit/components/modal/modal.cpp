/*
 * Shows a modal dialog as a card with a header, a scrolling body and an optional footer, and
 * reports whether it should close. Sizes and theme are fixed before the toolkit's modal runs;
 * inside it the scrim, shadow, card and outline are layered, and the card stacks its parts. The
 * body's height limit needs the header height of this frame but the footer height remembered from
 * an earlier one, since the footer is drawn last. Closing is only a request in the result: the
 * header, Escape and the scrim can each set it, nothing here clears it, and the caller has to stop
 * showing the dialog.
 */
#include "ui_kit/components/modal/modal.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/area.h"
#include "toolkit/ui/frame.h"
#include "toolkit/ui/modal.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/scroll_area.h"
#include "ui_kit/components/modal/modal_scrim.h"
#include "ui_kit/dialogs/sheet_chrome.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {
namespace {

constexpr uint8_t kCardRadius = 12;

uint8_t card_radius(const toolkit::Ui& region) { return has_square_corners(region.style()) ? 0 : kCardRadius; }

toolkit::Color32 rule_colour(const KitTheme& theme) {
    return theme.dark ? mix_colours(theme.border, theme.raised, 0.30f) : theme.border;
}

// The width a floating scroll bar takes at the right of a scroll area.
float inner_bar_room(const toolkit::Ui& region) {
    const auto& bars = region.style().spacing.scroll;
    return bars.floating ? bars.bar_width : 0.0f;
}

// A 1-point line across the card.
void separator(toolkit::Ui& region, float width, toolkit::Color32 colour) {
    const toolkit::Rect r = region.allocate_space({width, 1.0f});
    if (region.is_visible()) {
        const float y = (r.min.y + r.max.y) * 0.5f;
        region.painter().line_segment({r.min.x, y}, {r.max.x, y}, {1.0f, colour});
    }
}

// Holds references to the caller's arguments and to the result's close flag, so it must not
// outlive the call that builds it.
struct CardPass {
    const ModalOptions& options;
    const ModalContent& body;
    const ModalContent& footer;
    KitTheme theme;
    ModalSizes sizes;
    bool& close_requested;
};

void show_card_content(toolkit::Ui& region, const CardPass& pass) {
    const float width = pass.sizes.width;
    region.set_max_width(width);
    region.set_min_width(width);
    // Saved before the vertical spacing is zeroed, so that header, rules, body and footer touch
    // each other while the body and footer content still get the caller's spacing.
    const toolkit::Vec2 caller_spacing = region.item_spacing();
    region.set_item_spacing({caller_spacing.x, 0.0f});
    const bool has_footer = static_cast<bool>(pass.footer);
    const float header_height = show_modal_header(region, pass.options, pass.theme, width, pass.close_requested);
    // The footer is drawn after the body it limits, so its height comes from an earlier frame, or
    // from the default until one has been stored.
    const float stored_footer =
        region.ctx().memory().read<float>(pass.options.id.child("footer-height")).value_or(kDefaultFooterHeight);
    // Must follow the header, whose measured height it takes. The footer's share is zero when
    // there is none, even if a height is still stored under this id.
    const float body_max = modal_body_budget(pass.sizes.height, header_height, has_footer, has_footer ? stored_footer : 0.0f);
    separator(region, width, rule_colour(pass.theme));
    show_modal_body(region, pass.options, pass.sizes, body_max, has_footer, caller_spacing, pass.body);
    if (has_footer) show_modal_footer(region, pass.options, pass.theme, pass.sizes, caller_spacing, pass.footer);
}

// Scrim, shadow, card and outline on the dialog's area; returns the card's rectangle.
toolkit::Rect show_area_content(toolkit::Ui& area, const CardPass& pass, const ModalEntrance& entrance) {
    toolkit::Context& ctx = area.ctx();
    // Asks for the measuring pass of a startup dialog to be discarded, as the card has no settled
    // size yet.
    if (pass.options.startup && area.is_sizing_pass()) ctx.request_discard(kMeasureStartupDialog);
    if (area.is_visible()) paint_modal_scrim(ctx, area, pass.theme.dark, entrance.scrim);
    area.set_max_height(pass.sizes.height);
    const toolkit::Painter painter = area.painter();
    // The shadow belongs beneath the card but depends on the card's rectangle, so its place is
    // reserved now and filled after the card has been laid out.
    const toolkit::ShapeSlot shadow_slot = painter.reserve_slot();
    const uint8_t radius = card_radius(area);

    auto [used, card] = area.scope([&](toolkit::Ui& scope) {
        // The finite test is needed because clamp returns a NaN unchanged; such a value leaves the
        // opacity alone. An overshoot such as 1.2 becomes 1.
        if (std::isfinite(entrance.content)) scope.multiply_opacity(std::clamp(entrance.content, 0.0f, 1.0f));
        toolkit::Frame frame = toolkit::Frame::none();
        frame.fill = pass.theme.raised;
        frame.corner_radius = toolkit::CornerRadius::same(radius);
        return frame.show(scope, [&](toolkit::Ui& inner) { show_card_content(inner, pass); }).first.rect;
    });
    (void)used;
    if (const auto shadow = sheet_shadow(card, radius, pass.theme.dark, entrance.rise)) painter.set_slot(shadow_slot, *shadow);
    if (area.is_visible()) paint_sheet_outline(painter, card, radius, pass.theme, entrance.content);
    return card;
}

}  // namespace

float show_modal_header(toolkit::Ui& region, const ModalOptions& options, const KitTheme& theme, float width,
                        bool& close_requested) {
    const uint8_t r = card_radius(region);
    toolkit::Frame frame = toolkit::Frame::none();
    frame.inner_margin = {20.0f, 16.0f, 15.0f, 13.0f};
    frame.fill = theme.dark ? mix_colours(theme.raised, theme.surface, 0.24f) : theme.raised;
    // Only the top corners follow the card; the lower ones stay square to meet the rule beneath.
    // The footer does the reverse.
    frame.corner_radius = {r, r, 0, 0};
    const auto [band, unused] = frame.show(region, [&](toolkit::Ui& inner) {
        modal_header_row(inner, options.header, theme, width, theme.text, theme.text_muted, close_requested);
    });
    (void)unused;
    return band.rect.height();
}

void show_modal_body(toolkit::Ui& region, const ModalOptions& options, const ModalSizes& sizes, float body_max,
                     bool has_footer, toolkit::Vec2 caller_spacing, const ModalContent& body) {
    // The scroll bar floats over the right margin rather than over the body's content.
    const float bar_room = std::min(inner_bar_room(region), 20.0f);
    toolkit::Frame frame = toolkit::Frame::none();
    // What the right margin gives up, the inner width gains, so the card's width does not depend
    // on the bar. With a bar of 8 the sum is 20 + (body + 8) + 12, the same body + 40 as without
    // one. The cap of 20 on the bar's room keeps this margin from going negative.
    frame.inner_margin = {20.0f, 20.0f - bar_room, 16.0f, has_footer ? 14.0f : 20.0f};
    frame.show(region, [&](toolkit::Ui& inner) {
        inner.set_item_spacing(caller_spacing);
        inner.set_max_width(sizes.body_width + bar_room);
        inner.set_min_width(sizes.body_width + bar_room);
        toolkit::ScrollArea scroll;
        scroll.id_salt = options.id.child("modal-body");
        scroll.max_height = body_max;
        // Lets the area shrink to a small height limit instead of insisting on a minimum of its
        // own.
        scroll.min_scrolled_height = 0.0f;
        scroll.show(inner, [&](toolkit::Ui& content) {
            // Narrower than the region around it by the bar's room, which leaves the strip for the
            // bar free of content.
            content.set_max_width(sizes.body_width);
            content.set_min_width(sizes.body_width);
            body(content);
        });
    });
}

void show_modal_footer(toolkit::Ui& region, const ModalOptions& options, const KitTheme& theme, const ModalSizes& sizes,
                       toolkit::Vec2 caller_spacing, const ModalContent& footer) {
    separator(region, sizes.width, rule_colour(theme));
    const uint8_t r = card_radius(region);
    toolkit::Frame frame = toolkit::Frame::none();
    frame.inner_margin = {20.0f, 20.0f, 12.0f, 12.0f};
    frame.fill = theme.dark ? mix_colours(theme.background, theme.surface, 0.48f) : theme.surface;
    frame.corner_radius = {0, 0, r, r};
    const auto [band, unused] = frame.show(region, [&](toolkit::Ui& inner) {
        inner.set_item_spacing(caller_spacing);
        // The row is at least 28 points high, or more if the style's interactive controls are
        // taller.
        const float height = std::max(inner.style().spacing.interact_size.y, 28.0f);
        inner.allocate_ui_with_layout({sizes.body_width, height}, toolkit::Layout::left_to_right(), [&](toolkit::Ui& row) {
            row.set_max_width(sizes.body_width);
            row.set_min_width(sizes.body_width);
            footer(row);
        });
    });
    (void)unused;
    // The body budget uses the stored height, so a change is stored only past half a point, with one repaint.
    toolkit::Context& ctx = region.ctx();
    // Must be the same child id that show_card_content reads, or the body limit would stay at the
    // default footer height.
    const toolkit::WidgetId id = options.id.child("footer-height");
    const float measured = measured_footer_height(band.rect.height());
    // With 52 stored, a measured 52.3 is ignored, while 60 is stored and repainted so that the
    // body gets its new limit. The tolerance keeps tiny rounding differences from requesting
    // repaint after repaint.
    if (std::fabs(measured - ctx.memory().read<float>(id).value_or(kDefaultFooterHeight)) > 0.5f) {
        ctx.memory().write(id, measured);
        ctx.request_repaint();
    }
}

ModalResult show_modal(toolkit::Context& ctx, const ModalOptions& options, const ModalContent& body,
                       const ModalContent& footer) {
    return show_modal_with_entrance(ctx, options, modal_entrance(ctx, options.id, options.startup), body, footer);
}

ModalResult show_modal_with_entrance(toolkit::Context& ctx, const ModalOptions& options, const ModalEntrance& entrance,
                                     const ModalContent& body, const ModalContent& footer) {
    const KitTheme theme = theme_for_ctx(ctx);
    const ModalSizes sizes = modal_sizes(modal_safe_area(ctx), options.width, options.max_height);
    // Read before the dialog runs, so a popup that closes during this frame still blocks closing
    // below; one Escape or click then does not dismiss both the popup and the dialog.
    const bool popup_open = toolkit::any_popup_open(ctx);
    const toolkit::WidgetId dialog_id = options.id.child("dialog");
    // The size known before this frame, needed for the comparison after the dialog has been shown;
    // it is empty while the area has no memory.
    const std::optional<toolkit::AreaMemory> before = toolkit::area_memory(ctx, dialog_id);

    ModalResult result;
    // Binds to the close flag of the result above, which therefore has to be declared first. A
    // close from the header lands there directly.
    CardPass pass{options, body, footer, theme, sizes, result.close_requested};
    toolkit::Modal modal(dialog_id);
    // The toolkit's own backdrop is made invisible because show_area_content paints the scrim
    // itself; two would darken the screen twice.
    modal.backdrop_color = toolkit::Color32::transparent();
    modal.frame = toolkit::Frame::none();
    modal.offset = {0.0f, entrance.offset};
    const auto shown = modal.show(ctx, [&](toolkit::Ui& area) { return show_area_content(area, pass, entrance); });
    result.dialog = shown.inner;

    const bool may_close = shown.is_topmost && !popup_open;
    // Taking the key is the last condition, so Escape stays available to others when this dialog
    // is not topmost, a popup was open or closing by Escape is switched off.
    if (may_close && options.close_on_escape && ctx.input().consume_key(toolkit::Modifiers::none(), toolkit::Key::Escape) > 0) {
        result.close_requested = true;
    }
    // Until the area has a measured size the dialog's place is not known: the scrim cannot close it yet.
    if (before && before->size) {
        const std::optional<toolkit::AreaMemory> after = toolkit::area_memory(ctx, dialog_id);
        if (after && after->size) {
            // The new size can call for a new placement, so a change of more than half a point on
            // either axis gets another frame: from 400 by 300 to 400 by 310 repaints, to 400 by
            // 300.4 does not.
            const toolkit::Vec2 d = *after->size - *before->size;
            if (std::max(std::fabs(d.x), std::fabs(d.y)) > 0.5f) ctx.request_repaint();
        }
        if (may_close && options.close_on_scrim && scrim_should_close(ctx, options.id, shown.backdrop, result.dialog)) {
            result.close_requested = true;
        }
    }
    return result;
}

}  // namespace veltrane::ui_kit
