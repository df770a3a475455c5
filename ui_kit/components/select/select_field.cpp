/*
 * Runs one frame of the drop-down: it sizes and paints the closed field, works out how large the
 * list may be and hands the rest to `select_popup`. `show_select` gathers the options, selection,
 * list, theme and ids in a `SelectFrame`, which carries the budget and the opening click to the
 * popup and brings back whether something was picked. The field is painted after the popup call,
 * so its open look matches the state that call leaves behind. Its text is chosen before the call,
 * so a new pick shows in the field from the next frame. `show_select_clamped` wraps the same path
 * for callers that hold a plain index.
 */
#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "toolkit/input/input_state.h"
#include "toolkit/paint/shape.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/components/field_frame.h"
#include "ui_kit/components/select/select_parts.h"
#include "ui_kit/controls/control_colours.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/painters/control_surface.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Ui;
using toolkit::Vec2;
using select_detail::SelectFrame;

constexpr float kSelectDefaultWidth = 180.0f;
constexpr float kSelectMinWidth = 72.0f;
constexpr float kMotionSeconds = 0.10f;

// Scales alpha along with the colour, as premultiplied values require, so the line fades without
// shifting its hue: (80, 80, 80, 160) at 0.5 becomes (40, 40, 40, 80).
Color32 scaled_channels(Color32 colour, float factor) {
    const auto scale = [factor](uint8_t c) { return mixed_channel(static_cast<float>(c) * factor); };
    return Color32::from_premultiplied(scale(colour.r), scale(colour.g), scale(colour.b), scale(colour.a));
}

// What the painter needs to know about the field. Text, icon and selection are filled in before
// the popup runs; open, hovered and focused are filled in after it.
struct FieldLook {
    Rect rect;
    uint8_t radius = 0;
    float text_size = 0.0f;
    bool open = false;
    bool hovered = false;
    bool focused = false;
    bool has_selection = false;
    IconId icon = kNoIconId;
    std::string text;
};

void paint_select_field(Ui& region, const SelectFrame& frame, const FieldLook& look) {
    toolkit::Context& ctx = region.ctx();
    const KitTheme& theme = frame.theme;
    const bool enabled = region.is_enabled();
    // An open field counts as hovered, so when the list closes with the pointer elsewhere the look
    // fades back instead of jumping.
    const float hover = animate(ctx, frame.id.child("hover"), enabled && (look.open || look.hovered) ? 1.0f : 0.0f,
                                kMotionSeconds, Easing::EaseOutCubic, theme.reduce_motion, true)
                            .value;
    const toolkit::Painter painter = region.painter().with_clip_rect(look.rect);
    const Rect& r = look.rect;
    // Variants 0 and 1 map to `ControlStyle` values 1 and 2, so the order of that enum matters
    // here.
    const auto kind = static_cast<ControlStyle>(frame.options.variant + 1);
    const ControlColours resting = control_colours(theme, kind, false, std::nullopt);
    const ControlColours open = control_colours(theme, kind, true, std::nullopt);
    const Color32 fill = look.open ? open.fill : lerp_colour(resting.fill, resting.hover_fill, hover);
    ControlSurfaceState surface;
    surface.kind = static_cast<uint8_t>(kind);
    paint_control_surface(painter, r, look.radius, fill,
                          resting.show_border ? std::optional<Color32>(resting.border) : std::nullopt, surface, look.open);
    // The quiet variant's underline strengthens from 0.43 to 0.75 of the border colour as hover
    // rises, and gives way to the open surface.
    if (frame.options.variant == 1 && !look.open) {
        painter.line_segment({r.min.x + 7.0f, r.max.y - 1.0f}, {r.max.x - 7.0f, r.max.y - 1.0f},
                             {1.0f, scaled_channels(theme.border, 0.43f + 0.32f * hover)});
    }
    if (look.focused && enabled) {
        painter.rect_stroke(expand_rect(r, -0.75f), toolkit::CornerRadius::same(look.radius), {1.5f, theme.accent},
                            toolkit::StrokeKind::Inside);
    }
    const float middle = (r.min.y + r.max.y) * 0.5f;
    // Text starts 10 points in; an icon, 15 wide and centred 7 further on, pushes it another 21.
    float x = r.min.x + 10.0f;
    if (static_cast<uint8_t>(look.icon) != kNoIcon) {
        paint_icon(look.icon, painter, centred_rect({x + 7.0f, middle}, {15.0f, 15.0f}),
                   look.open ? open.content : theme.text_muted);
        x += 21.0f;
    }
    const Color32 text_colour = look.open ? open.content : (look.has_selection ? theme.text : theme.text_muted);
    // The last 30 points are kept for the divider and chevron. A 180-point field without an icon
    // lays its text out from 10 to 150. The `max` keeps the clip rectangle from turning inside out
    // when the field is too narrow, and the layout width never drops below 8.
    const float limit = std::max(x, r.max.x - 30.0f);
    toolkit::LayoutJob job = toolkit::LayoutJob::simple(look.text, {look.text_size, toolkit::proportional_family()},
                                                        text_colour, std::max(limit - x, 8.0f));
    job.wrap.max_rows = 1;
    const auto galley = painter.layout(std::move(job));
    painter.with_clip_rect({{x, r.min.y}, {limit, r.max.y}}).galley({x, middle - galley->size().y * 0.5f}, galley);

    const float unfold = animate(ctx, frame.id.child("unfold"), look.open ? 1.0f : 0.0f, kMotionSeconds,
                                 Easing::EaseOutCubic, theme.reduce_motion, true)
                             .value;
    const float cx = r.max.x - 14.0f;
    painter.line_segment({r.max.x - 25.0f, middle - 5.5f}, {r.max.x - 25.0f, middle + 5.5f},
                         {1.0f, scaled_channels(theme.border, look.open ? 1.0f : 0.76f)});
    const Color32 chevron = look.open ? open.content : lerp_colour(theme.text_muted, theme.text, hover);
    // With y growing downwards, `unfold` 0 gives a = 1.65 and a chevron pointing down, 0.5
    // flattens it to a line, and 1 gives -1.65, pointing up.
    const float a = (1.0f - 2.0f * unfold) * 1.65f;
    painter.add(toolkit::PathShape{{{cx - 3.75f, middle - a}, {cx, middle + a}, {cx + 3.75f, middle - a}},
                                   false,
                                   Color32::transparent(),
                                   {chevron.a == 0 ? 0.0f : 1.5f, chevron, {}}});
}

}  // namespace

std::string select_detail::kit_text(toolkit::Context& ctx, std::string_view key) {
    return std::string(translate_kit_key(active_language(ctx), key));
}

float select_field_width(float available, std::optional<float> width) {
    const float wanted = width.value_or(kSelectDefaultWidth);
    // The floor is applied last and beats the space at hand: 300 available with no request gives
    // 180, while 50 available gives 72 and overflows the region.
    return std::max(std::isnan(wanted) ? available : std::min(available, wanted), kSelectMinWidth);
}

SelectPopupBudget select_popup_budget(const SelectOptions& options, const Rect& field, const Rect& window,
                                      float available_width) {
    const float space = std::max(field.min.y - window.min.y, window.max.y - field.max.y);
    SelectPopupBudget budget;
    // Part of the space is held back, more when there is a search row. A field from 100 to 128 in
    // a window from 0 to 600 has 472 below it, which leaves 412 with search and is then capped at
    // the default 280. With 120 to spare and no search the list gets 102.
    budget.height = clampf(space - (options.search ? 60.0f : 18.0f), 28.0f, options.max_popup_height);
    // The 220 minimum applies to the derived width; an explicit `popup_width` is taken as given.
    // Both are then capped at the window less 24, with that cap held at 140 or more: the default
    // 180 becomes 220, and 176 in a 200-point window.
    const float width =
        options.popup_width.value_or(std::max(std::min(available_width, options.width.value_or(kSelectDefaultWidth)), 220.0f));
    budget.width = std::min(width, std::max(window.width() - 24.0f, 140.0f));
    return budget;
}

toolkit::Response show_select(Ui& region, const SelectOptions& options, std::optional<size_t>& selection,
                              std::span<const SelectOption> list) {
    toolkit::Context& ctx = region.ctx();
    const toolkit::WidgetId id = region.id().child_number(options.id_salt);
    SelectFrame frame{options, selection, list, theme_for_ui(region), id, id.child("popup"), {}};
    const bool enabled = region.is_enabled();
    // The popup is not run for a disabled region, so one that was open has to be closed here or it
    // would still count as open.
    if (!enabled && toolkit::is_popup_open(ctx, frame.popup_id)) toolkit::close_popup(ctx, frame.popup_id);

    const ControlMetrics metrics = control_metrics(options.size, frame.theme, has_square_corners(region.style()));
    const float available = region.available_size().x;
    const float width = select_field_width(available, options.width);
    toolkit::Response field = region.allocate_exact_size({width, metrics.height}, toolkit::Sense::clicks());

    FieldLook look;
    look.rect = field.rect;
    look.radius = metrics.corner_radius;
    look.text_size = metrics.text_size;
    look.icon = options.icon;
    look.has_selection = selection && *selection < list.size();
    if (look.has_selection) {
        const SelectOption& chosen = list[*selection];
        look.text = chosen.label;
        // The chosen option's icon replaces the field's own, which stays for options without one.
        if (static_cast<uint8_t>(chosen.icon) != kNoIcon) look.icon = chosen.icon;
    } else {
        look.text = options.placeholder.value_or(select_detail::kit_text(ctx, "select.prompt"));
    }
    toolkit::AccessNode node;
    node.id = field.id;
    node.role = toolkit::AccessRole::Button;
    // The accessible name is the visible text, so it is the prompt while nothing is chosen.
    node.label = look.text;
    node.enabled = enabled;
    ctx.describe(std::move(node));

    // Handles just the click on a closed field; the popup code learns of it through `opened_now`.
    if (enabled && field.clicked && !toolkit::is_popup_open(ctx, frame.popup_id)) {
        frame.opened_now = true;
        if (options.keyboard) {
            // In cursor mode Enter both clicks a focused field and picks the highlighted option.
            // Dropping focus and consuming the key keeps the press that opens the list from
            // picking in the same frame.
            toolkit::surrender_focus(ctx, field.id);
            ctx.input().consume_key(toolkit::Modifiers::none(), toolkit::Key::Enter);
        }
        // Each opening starts from the unfiltered list, at the cost of the caller's previous query
        // text.
        if (options.search && options.search->query) options.search->query->clear();
    }
    Rect window = ctx.input().screen_rect();
    // Rounds to 1/32 point, so 10.02 becomes 10.03125; jitter within one step leaves the popup
    // budget unchanged.
    const auto to_grid = [](float v) { return std::round(v * 32.0f) / 32.0f; };
    window = {{to_grid(window.min.x), to_grid(window.min.y)}, {to_grid(window.max.x), to_grid(window.max.y)}};
    frame.budget = select_popup_budget(options, field.rect, window, available);
    if (enabled) select_detail::select_popup(region, field, frame);

    // Skipping the paint of a field scrolled out of view also skips its two transitions, but the
    // popup above has already run.
    if (region.is_visible() && toolkit::rects_intersect(field.rect, region.clip_rect())) {
        // Asked again here because the popup call may have opened or closed the list.
        look.open = toolkit::is_popup_open(ctx, frame.popup_id);
        look.hovered = field.hovered;
        look.focused = field.has_focus;
        paint_select_field(region, frame, look);
    }
    if (frame.changed) field.mark_changed();
    return field;
}

toolkit::Response show_select_clamped(Ui& region, const SelectOptions& options, size_t& index,
                                      std::span<const SelectOption> list) {
    std::optional<size_t> selection;
    // An index of 7 with three options is shown as 2. With an empty list there is no selection and
    // the caller's index stays as it was.
    if (!list.empty()) selection = std::min(index, list.size() - 1);
    toolkit::Response response = show_select(region, options, selection, list);
    // Comparing with the caller's original index catches both a clamp and a pick, so either one is
    // written back and reported.
    if (selection && *selection != index) {
        index = *selection;
        response.mark_changed();
    }
    return response;
}

}  // namespace veltrane::ui_kit
