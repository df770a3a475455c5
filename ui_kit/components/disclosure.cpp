/*
 * Draws a collapsible section in one pass per frame. The open flag is read from context memory,
 * handed by reference down to the header, which may flip it on a click, and then decides whether
 * the body runs. The header has to come before the body, because the body depends on the flag
 * after the click and a boxed body hangs its divider on the header's rectangle. The flag is
 * written back to memory only once the section has been drawn. Both the flag and the chevron's
 * transition are keyed from one state id, made of the region's id and the options' id, so two
 * sections that share both also share their state.
 */
#include "ui_kit/components/disclosure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/check.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/frame.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/controls/control_colours.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/painters/surface_painters.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

// A lower bound, not a wish: with 50 points available the header still allocates 80 and reaches
// past the region's edge.
constexpr float kMinHeaderWidth = 80.0f;
constexpr uint8_t kBoxRadius = 8;
constexpr float kIconSide = 15.0f;
constexpr float kDisclosureTitleSize = 13.0f;
constexpr float kRightTextSize = 12.0f;

struct HeaderPlace {
    bool boxed = false;
    float height = 0.0f;
};

// Allocates, senses and paints the header; toggles `open` on a click of an enabled header.
toolkit::Response show_header(toolkit::Ui& region, const DisclosureOptions& options, const KitTheme& theme,
                              toolkit::WidgetId state_id, HeaderPlace place, bool& open) {
    const float width = std::max(region.available_size().x, kMinHeaderWidth);
    toolkit::Response response = region.allocate_exact_size({width, place.height}, toolkit::Sense::clicks());
    describe_control(region, response.id, toolkit::AccessRole::Button, options.title, open);
    const bool enabled = region.is_enabled();
    // The flip takes effect at once, so the animation target below and the body test in
    // show_section already see the new state in the frame of the click. A disabled header keeps
    // its flag whatever the response says.
    if (enabled && response.clicked) {
        open = !open;
        response.mark_changed();
        consume_activation_keys(region, response);
    }
    toolkit::Context& ctx = region.ctx();
    // Driven before the visibility test, so the transition is also kept up for a header that is
    // scrolled out of view. The child id must stay distinct from the "open" one beside it.
    const float progress = animate(ctx, state_id.child("anim"), open ? 1.0f : 0.0f, kDisclosureDuration,
                                   Easing::Smoothstep, theme.reduce_motion, true)
                               .value;
    const toolkit::Rect rect = response.rect;
    // Only painting is skipped here. The space is already allocated and the click handled, so
    // layout and state do not depend on whether the header can be seen.
    if (!region.is_visible() || !toolkit::rects_intersect(rect, region.clip_rect())) return response;

    const toolkit::Painter painter = region.painter();
    if (response.hovered && enabled) {
        // In a box the radius is one less than the box's 8, which lets the hover fill sit inside
        // the 1-point border.
        painter.rect_filled(rect, toolkit::CornerRadius::same(place.boxed ? 7 : 6),
                            toolkit::linear_scale_colour(theme.accent_tint, 0.45f));
    }
    // The columns follow from this padding. For a boxed header starting at x = 100 the chevron is
    // centred at 118 and the next item starts at 132; an icon fills 132 to 147 and moves the title
    // to 154.
    const float pad = place.boxed ? 12.0f : 6.0f;
    const float cy = toolkit::rect_center(rect).y;
    paint_disclosure_chevron(painter, {rect.min.x + pad + 6.0f, cy}, progress, theme.text_muted);
    float x = rect.min.x + pad + 20.0f;
    if (options.icon) {
        const toolkit::Vec2 c{x + kIconSide * 0.5f, cy};
        paint_icon(*options.icon, painter, toolkit::expand_rect(toolkit::Rect{c, c}, kIconSide * 0.5f), theme.accent_strong);
        x += 22.0f;
    }
    paint_text(painter, {x, cy}, toolkit::Align2::left_center(), options.title,
               {kDisclosureTitleSize, toolkit::proportional_family()}, theme.text);
    if (options.right_text) {
        paint_text(painter, {rect.max.x - pad, cy}, toolkit::Align2::right_center(), *options.right_text,
                   {kRightTextSize, toolkit::proportional_family()}, theme.text_muted);
    }
    // Painted last so that it lies above the hover fill, and pulled in by one point so that it
    // stays within the header.
    if (response.has_focus && toolkit::window_has_focus(ctx)) {
        painter.rect_stroke(toolkit::expand_rect(rect, -1.0f), toolkit::CornerRadius::same(6), {1.5f, theme.accent},
                            toolkit::StrokeKind::Inside);
    }
    return response;
}

// Margins run left, right, top, bottom. Without a box the 24 points on the left bring the body
// close to the title, which starts 26 points in when there is no icon.
void show_body(toolkit::Ui& region, const KitTheme& theme, bool boxed, const toolkit::Rect& header, const DisclosureContent& body) {
    toolkit::Frame frame = toolkit::Frame::none();
    if (boxed) {
        if (region.is_visible()) {
            // The divider is only painted and takes no layout space; the body's top margin keeps
            // the content clear of it.
            region.painter().line_segment({header.min.x + 10.0f, header.max.y}, {header.max.x - 10.0f, header.max.y},
                                          {1.0f, mix_colours(theme.raised, theme.border, 0.45f)});
        }
        frame.inner_margin = {12.0f, 12.0f, 10.0f, 10.0f};
    } else {
        frame.inner_margin = {24.0f, 4.0f, 6.0f, 8.0f};
    }
    frame.show(region, [&](toolkit::Ui& inner) {
        // Setting the maximum and the minimum to the same width stops narrow content from
        // shrinking the section and wide content from being offered more room.
        const float width = inner.available_size().x;
        inner.set_max_width(width);
        inner.set_min_width(width);
        body(inner);
    });
}

// Header and body, stacked without spacing.
DisclosureResult show_section(toolkit::Ui& region, const DisclosureOptions& options, const KitTheme& theme,
                              toolkit::WidgetId state_id, bool& open, const DisclosureContent& body) {
    // This alters the region it is given, so show_disclosure passes the inner region of a frame or
    // a scope; the unboxed path opens its scope for this reason.
    region.set_item_spacing({region.item_spacing().x, 0.0f});
    DisclosureResult result;
    result.header =
        show_header(region, options, theme, state_id, {options.boxed, disclosure_header_height(theme.comfortable)}, open);
    // Tested after the header ran: an opening click shows the body in the same frame and a closing
    // click drops it. The body itself is not animated, only the chevron is.
    if (open) {
        show_body(region, theme, options.boxed, result.header.rect, body);
        result.body_shown = true;
    }
    return result;
}

}  // namespace

float disclosure_header_height(bool comfortable) { return comfortable ? 36.0f : 32.0f; }

// Callers who want to reach the stored state must pass the same region as to show_disclosure, not
// the inner one its body receives, or the ids will differ.
toolkit::WidgetId disclosure_state_id(const toolkit::Ui& region, toolkit::WidgetId id) {
    return region.id().child_number(id.value());
}

DisclosureResult show_disclosure(toolkit::Ui& region, const DisclosureOptions& options, const DisclosureContent& body) {
    const toolkit::WidgetId state_id = disclosure_state_id(region, options.id);
    const toolkit::WidgetId open_id = state_id.child("open");
    toolkit::Memory& memory = region.ctx().memory();
    bool open = memory.read<bool>(open_id).value_or(options.default_open);
    const KitTheme theme = theme_for_ui(region);

    // The section runs inside a container's content callback; it must have run.
    std::optional<DisclosureResult> result;
    if (options.boxed) {
        toolkit::Frame frame = toolkit::Frame::none();
        // Chosen from the flag as it was read, before the header handles a click, so the fill
        // follows a toggle in the next frame.
        frame.fill = open ? theme.raised : mix_colours(theme.raised, theme.surface, theme.dark ? 0.42f : 0.34f);
        frame.stroke = {1.0f, mix_colours(frame.fill, theme.border, theme.dark ? 0.48f : 0.42f)};
        frame.corner_radius = toolkit::CornerRadius::same(kBoxRadius);
        auto [box, section] = frame.show(region, [&](toolkit::Ui& inner) {
            return show_section(inner, options, theme, state_id, open, body);
        });
        result = std::move(section);
        // Painted after the frame has been shown, because the box's rectangle is known only then.
        if (region.is_visible()) {
            const toolkit::Color32 light = theme.dark ? toolkit::Color32{10, 10, 10, 10} : toolkit::Color32{95, 95, 95, 95};
            paint_inner_highlight(region.painter(), box.rect, kBoxRadius, kBoxRadius, light);
        }
    } else {
        auto [used, section] = region.scope([&](toolkit::Ui& inner) {
            return show_section(inner, options, theme, state_id, open, body);
        });
        (void)used;
        result = std::move(section);
    }
    // Both branches assign the result, and the dereferences below rely on it. As for storing: with
    // a default of open, closing stores false; reopening equals the default again, so without the
    // click test the stored false would remain and close the section in the next frame.
    VELTRANE_CHECK_MSG(result.has_value(), "header rendered");
    // An explicit click is stored even when it returns to the default.
    if (open != options.default_open || result->header.clicked) memory.write(open_id, open);
    return *result;
}

DisclosureResult show_tech_disclosure(toolkit::Ui& region, toolkit::WidgetId id_source, const std::string& title,
                                      bool default_open, const DisclosureContent& body) {
    DisclosureOptions options;
    options.title = title;
    // The child id lets a caller use id_source for other widgets as well. Two of these sections in
    // one region need different sources.
    options.id = id_source.child("tech-disclosure");
    options.icon = IconId::FileCode;
    options.default_open = default_open;
    return show_disclosure(region, options, body);
}

void paint_disclosure_chevron(const toolkit::Painter& painter, toolkit::Vec2 centre, float progress,
                              toolkit::Color32 colour) {
    // Clamped so that progress outside 0 to 1 cannot turn the chevron past its end positions; 0.5
    // gives 45 degrees.
    const float angle = std::clamp(progress, 0.0f, 1.0f) * std::numbers::pi_v<float> * 0.5f;
    const float c = std::cos(angle), s = std::sin(angle);
    // A plain rotation about the centre, clockwise on screen because y grows downwards. At
    // progress 1 the tip (2.2, 0) lands on (0, 2.2), below the centre, and the two ends land on
    // (4, -2) and (-4, -2).
    const auto turned = [&](float x, float y) { return toolkit::Vec2{centre.x + x * c - y * s, centre.y + x * s + y * c}; };
    const float width = colour.is_transparent() ? 0.0f : 1.5f;
    painter.add(toolkit::PathShape{{turned(-2.0f, -4.0f), turned(2.2f, 0.0f), turned(-2.0f, 4.0f)}, false, {}, {width, colour, {}}});
}

}  // namespace veltrane::ui_kit
