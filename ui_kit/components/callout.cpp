/*
 * Shows a tinted box with an icon, a title and optionally a message, an action button and a
 * dismiss button. show_callout picks the colours, opens the frame and measures the width left
 * inside it; that measurement chooses between a wide row and a narrow stack, and between an action
 * beside the texts and one below them. All the drawing helpers share one CalloutPass, in which the
 * buttons record their clicks. Those clicks are only reported: the callout does not hide itself,
 * so the caller has to stop showing it after a dismissal.
 */
#include "ui_kit/components/callout.h"

#include <algorithm>

#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/frame.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/badge.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/painters/surface_painters.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

constexpr uint8_t kRadius = 8;
constexpr float kTitleSize = 13.0f;
constexpr float kMessageSize = 12.0f;
constexpr float kActionLabelSize = 12.0f;
constexpr float kMinActionWidth = 76.0f;
constexpr float kDismissWidth = 30.0f;
constexpr float kMinInlineTextWidth = 170.0f;
constexpr float kMinWideRest = 88.0f;
constexpr float kButtonGap = 6.0f;  // between the dismiss and the action button

// What one frame of the callout draws with, and what its buttons report.
struct CalloutPass {
    const CalloutOptions& options;
    KitTheme theme;
    toolkit::Color32 tone;
    toolkit::Color32 body;  // message colour
    IconId icon;
    CalloutLayout layout;
    bool action_clicked = false;
    bool dismissed = false;
};

void show_dismiss(toolkit::Ui& region, CalloutPass& pass) {
    IconButtonOptions o;
    o.glyph = IconId::Close;
    o.label = pass.options.dismiss_label;
    if (icon_button(region, o).clicked) pass.dismissed = true;
}

// The label is read without a check, so call this only when action_label is set. The width is
// passed as a minimum for the button.
void show_action(toolkit::Ui& region, CalloutPass& pass, float width) {
    ButtonSpec spec;
    spec.label = *pass.options.action_label;
    spec.size = ControlSize::Small;
    spec.style = pass.options.kind == CalloutKind::Danger ? ControlStyle::Danger : ControlStyle::Primary;
    spec.min_width = width;
    if (show_button(region, spec).clicked) pass.action_clicked = true;
}

void show_texts(toolkit::Ui& region, const CalloutPass& pass) {
    toolkit::Label(pass.options.title).wrapped(true).sized(kTitleSize).coloured(pass.theme.text).show(region);
    // An empty message is treated like a missing one, so it adds no blank line or spacing under
    // the title.
    if (pass.options.message && !pass.options.message->empty()) {
        toolkit::Label(*pass.options.message).wrapped(true).sized(kMessageSize).coloured(pass.body).show(region);
    }
}

void paint_icon_centred(const toolkit::Painter& painter, IconId icon, toolkit::Vec2 centre, float side, toolkit::Color32 colour) {
    paint_icon(icon, painter, toolkit::expand_rect(toolkit::Rect{centre, centre}, side * 0.5f), colour);
}

// Places the icon cell, the text column and the buttons in one row. An action that does not fit
// here is left to show_callout, which puts it underneath.
void show_wide(toolkit::Ui& region, CalloutPass& pass, float w) {
    const CalloutLayout& l = pass.layout;
    // The layout also reports inline_action when there is no action at all, so the label has to be
    // checked as well.
    const bool inline_action = l.inline_action && pass.options.action_label;
    region.allocate_ui_with_layout({region.available_size().x, 0.0f}, toolkit::Layout::left_to_right(toolkit::Align::Min),
                                   [&](toolkit::Ui& row) {
        row.set_item_spacing({10.0f, row.item_spacing().y});
        const toolkit::Rect cell = row.allocate_space({24.0f, 22.0f});
        if (row.is_visible()) {
            const toolkit::Painter painter = row.painter();
            const toolkit::Vec2 c = toolkit::rect_center(cell);
            if (pass.options.kind != CalloutKind::Neutral) {
                const toolkit::Color32 t = pass.tone;
                painter.circle_filled(c, 11.0f, toolkit::Color32::from_unmultiplied(t.r, t.g, t.b, pass.theme.dark ? 28 : 22));
            }
            paint_icon_centred(painter, pass.icon, c, 15.5f, pass.tone);
        }
        // The texts take what the icon cell, the buttons and the gaps between them leave, so the row never
        // grows past the callout.
        const bool group = pass.options.dismissible || inline_action;
        const float dismiss = pass.options.dismissible ? icon_button_metrics(IconButtonSize::Auto, pass.theme, 0.0f, false).width : 0.0f;
        const float buttons = dismiss + (inline_action ? l.action_width : 0.0f) +
                              (pass.options.dismissible && inline_action ? kButtonGap : 0.0f);
        // With w 400, a 30 point dismiss button and a 90 point action, the buttons take 30 + 90 +
        // 6 = 126 and the texts get 400 - 24 - 10 - 136 = 230. The floor of 1 keeps the width
        // positive in a tiny callout.
        const float text_width = std::max(w - 24.0f - 10.0f - (group ? buttons + 10.0f : 0.0f), 1.0f);
        row.allocate_ui_with_layout({text_width, 0.0f}, toolkit::Layout::top_down(), [&](toolkit::Ui& column) {
            column.set_max_width(text_width);
            // Equal minimum and maximum widths fix the column, so a short title does not pull the
            // buttons to the left.
            column.set_min_width(text_width);
            column.set_item_spacing({column.item_spacing().x, 3.0f});
            show_texts(column, pass);
        });
        if (group) {
            // Inside the lambda, group is the nested region and hides the flag of the same name.
            row.allocate_ui_with_layout({row.available_size().x, 0.0f}, toolkit::Layout::left_to_right(toolkit::Align::Min),
                                        [&](toolkit::Ui& group) {
                group.set_item_spacing({kButtonGap, group.item_spacing().y});
                if (pass.options.dismissible) show_dismiss(group, pass);
                if (inline_action) show_action(group, pass, l.action_width);
            });
        }
    });
}

// Puts the icon and the dismiss button on a line of their own and gives the texts the full width
// below. It draws no action: a layout too narrow for the wide row never has room for an inline
// one, so show_callout adds the button afterwards.
void show_narrow(toolkit::Ui& region, CalloutPass& pass) {
    region.allocate_ui_with_layout({region.available_size().x, 18.0f}, toolkit::Layout::left_to_right(), [&](toolkit::Ui& row) {
        const toolkit::Rect square = row.allocate_space({18.0f, 18.0f});
        if (row.is_visible()) paint_icon(pass.icon, row.painter(), square, pass.tone);
        if (pass.options.dismissible) {
            row.with_layout(toolkit::Layout::right_to_left(), [&](toolkit::Ui& end) { show_dismiss(end, pass); });
        }
    });
    region.add_space(4.0f);
    toolkit::Label(pass.options.title).wrapped(true).sized(kTitleSize).coloured(pass.theme.text).show(region);
    if (pass.options.message && !pass.options.message->empty()) {
        region.add_space(2.0f);
        toolkit::Label(*pass.options.message).wrapped(true).sized(kMessageSize).coloured(pass.body).show(region);
    }
}

}  // namespace

// Pure arithmetic on widths. With 300 available, a 50 point label and a dismiss button, the action
// is max(72, 76) = 76 and the rest is 300 - 20 - 10 - 30 = 240. That is wide, but 240 - 86 = 154
// is under 170, so the action goes below; at 320 available it would be 174 and stay inline.
CalloutLayout callout_layout(float available_width, std::optional<float> action_label_width, bool dismissible) {
    CalloutLayout l;
    l.width = std::max(available_width, 1.0f);
    // The minimum makes the width of a real action at least 76, even for an empty label, so zero
    // can stand for no action in the test below.
    l.action_width = action_label_width ? std::max(*action_label_width + 22.0f, kMinActionWidth) : 0.0f;
    l.dismiss_width = dismissible ? kDismissWidth : 0.0f;
    const float rest = l.width - 20.0f - 10.0f - l.dismiss_width;
    l.inline_action = l.action_width == 0.0f || rest - (10.0f + l.action_width) >= kMinInlineTextWidth;
    l.wide = rest >= kMinWideRest;
    return l;
}

CalloutLayout measure_callout(const toolkit::Painter& painter, float available_width, const CalloutOptions& options) {
    std::optional<float> label_width;
    if (options.action_label) {
        // The size and font should match the button's own label, as the choice between inline and
        // stacked rests on this width.
        label_width = measure_text(painter, *options.action_label, {kActionLabelSize, toolkit::proportional_family()});
    }
    return callout_layout(available_width, label_width, options.dismissible);
}

toolkit::Color32 callout_tone(CalloutKind kind, const KitTheme& theme) {
    // The five kinds are the badge's five kinds.
    return badge_colour(static_cast<BadgeKind>(kind), theme);
}

IconId callout_default_icon(CalloutKind kind) {
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // later. Until it is handled, such a kind gets the info icon.
    switch (kind) {
        case CalloutKind::Success: return IconId::Check;
        case CalloutKind::Warning: return IconId::Warning;
        case CalloutKind::Danger: return IconId::Alert;
        case CalloutKind::Neutral:
        case CalloutKind::Info: break;
    }
    return IconId::Info;
}

CalloutColours callout_colours(CalloutKind kind, const KitTheme& theme) {
    if (kind == CalloutKind::Neutral) return {theme.surface, mix_colours(theme.surface, theme.border, 0.35f)};
    const toolkit::Color32 tone = callout_tone(kind, theme);
    const toolkit::Color32 fill = mix_colours(theme.raised, tone, theme.dark ? 0.09f : 0.055f);
    // The stroke is mixed from the fill rather than the raised colour, so it stays a step nearer
    // the tone than the fill it surrounds.
    return {fill, mix_colours(fill, tone, theme.dark ? 0.18f : 0.14f)};
}

CalloutResult show_callout(toolkit::Ui& region, const CalloutOptions& options) {
    const KitTheme theme = theme_for_ui(region);
    CalloutPass pass{options, theme, callout_tone(options.kind, theme), mix_colours(theme.text, theme.text_muted, 0.62f),
                     options.icon.value_or(callout_default_icon(options.kind)), {}};
    const CalloutColours colours = callout_colours(options.kind, theme);
    toolkit::Frame frame = toolkit::Frame::none();
    frame.fill = colours.fill;
    frame.stroke = {1.0f, colours.stroke};
    frame.corner_radius = toolkit::CornerRadius::same(kRadius);
    frame.inner_margin = {13.0f, 13.0f, 10.0f, 10.0f};

    // The scope's id combines the region's id with the caller's, so callouts in the same region
    // need different ids to keep their buttons apart.
    auto [used, response] = region.scope_with_id(region.id().child_number(options.id.value()), [&](toolkit::Ui& scope) {
        auto [box, unused] = frame.show(scope, [&](toolkit::Ui& inner) {
            const float w = inner.available_size().x;
            // Measured here rather than before the frame, because the width available inside
            // already excludes the margins.
            pass.layout = measure_callout(inner.painter(), w, options);
            if (pass.layout.wide) show_wide(inner, pass, pass.layout.width);
            else show_narrow(inner, pass);
            if (!pass.layout.inline_action && options.action_label) {
                inner.add_space(8.0f);
                inner.horizontal([&](toolkit::Ui& row) {
                    // A long label must not push the button out of the callout: an action wanting
                    // 122 points in a row of 90 asks for 90.
                    show_action(row, pass, std::min(pass.layout.action_width, row.available_size().x));
                });
            }
        });
        (void)unused;
        if (scope.is_visible()) {
            const toolkit::Color32 light = theme.dark ? toolkit::Color32{12, 12, 12, 12} : toolkit::Color32{95, 95, 95, 95};
            // Needs the frame's final rectangle, which is known only once the content has been
            // laid out.
            paint_inner_highlight(scope.painter(), box.rect, kRadius, kRadius, light);
        }
        if (options.hover_text && !options.hover_text->empty()) toolkit::show_hover_text(scope, box, *options.hover_text);
        return box;
    });
    (void)used;
    // The response is the frame's, passed out through the scope; button clicks travel separately
    // in the two flags.
    return {response, pass.action_clicked, pass.dismissed};
}

}  // namespace veltrane::ui_kit
