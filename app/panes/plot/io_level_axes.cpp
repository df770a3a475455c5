/*
 * Draws a plot of output level against input level with a threshold the user can move, and reports
 * the gesture in the returned Response. io_level_axes reserves the space, lets edit_threshold
 * write the caller's threshold through args, and only then paints grid, titles, curve and markers,
 * so the threshold dot already stands at its new input level in the same frame. One LevelAxes does
 * the mapping for all painting steps and for the pointer; it needs a finite range with max above
 * min, which is checked before it is built. Setting args.size selects the frameless look with the
 * caller's height and colour.
 */
#include "app/panes/plot/io_level_axes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/panes/plot/axis_labels.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/slider_access.h"
#include "app/views/common/spectrum_fill.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Align2;
using toolkit::Color32;
using toolkit::FontId;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

constexpr float kDefaultHeight = 102.0f;
// Bounds the cost of a wide plot: the curve calls the transfer function at most 257 times.
constexpr int kMaxCurveSteps = 256;

// Level ↔ position on the inner plot.
struct LevelAxes {
    Rect inner;
    float min;
    float max;

    // Clamps first, so levels outside the range land on an edge. For −48 to 0 dB, −12 dB gives 36
    // / 48 = 0.75.
    float fraction(float db) const { return (std::clamp(db, min, max) - min) / (max - min); }
    float x(float db) const { return inner.min.x + fraction(db) * inner.width(); }
    // Screen y grows downwards, so higher levels are subtracted from the bottom edge.
    float y(float db) const { return inner.max.y - fraction(db) * inner.height(); }
};

// Clicks and drags place the threshold under the pointer, rounded to 0.1 dB; with focus the horizontal
// arrows step it by 1 dB. True when the value changed.
bool edit_threshold(toolkit::Ui& ui, const toolkit::Response& r, const LevelAxes& axes, float& threshold) {
    toolkit::Context& ctx = ui.ctx();
    const float before = threshold;
    // Falls back to the last known pointer position when the response has none of its own.
    const std::optional<Vec2> pointer = r.interact_pointer_pos ? r.interact_pointer_pos : ctx.input().pointer().latest_pos;
    if ((r.clicked_by_pointer() || r.dragged || r.drag_stopped) && pointer) {
        // Takes the keyboard focus, so the arrow keys work right after a click or drag.
        toolkit::request_focus(ctx, r.id);
        // The inverse of x(): 50 points into a plot 200 wide gives t = 0.25, which is −36 dB for
        // −48 to 0. The second clamp below is needed because rounding to 0.1 can step past a limit
        // that is not a multiple of 0.1.
        const float t = std::clamp((pointer->x - axes.inner.min.x) / axes.inner.width(), 0.0f, 1.0f);
        threshold = std::clamp(std::round(10.0f * (t * (axes.max - axes.min) + axes.min)) / 10.0f, axes.min, axes.max);
    } else if (toolkit::has_focus(ctx, r.id)) {
        toolkit::FocusLockFilter lock;
        // Claims the left and right arrows while focused, so they step the threshold and do not
        // move the focus.
        lock.horizontal_arrows = true;
        toolkit::set_focus_lock_filter(ctx, r.id, lock);
        const bool up = ctx.input().key_pressed(toolkit::Key::ArrowRight);
        const bool down = ctx.input().key_pressed(toolkit::Key::ArrowLeft);
        // Both arrows in one frame cancel out, and a step at the end of the range leaves the value
        // as it is.
        if (up != down) threshold = std::clamp(threshold + (up ? 1.0f : -1.0f), axes.min, axes.max);
    }
    if (r.hovered) ctx.output().cursor = toolkit::CursorIcon::ResizeHorizontal;
    // Compares values, not gestures: a click on the present threshold reports no change.
    return threshold != before;
}

// Draws five evenly spaced levels on both axes and labels every other one: for −48 to 0 dB the
// lines stand at −48, −36, −24, −12 and 0, the labels at −48, −24 and 0.
void paint_io_grid(const toolkit::Painter& painter, const LevelAxes& axes, const ui_kit::KitTheme& theme,
                const FontId& font, float input_title_width) {
    const Rect& in = axes.inner;
    const Stroke line{1.0f, ui_kit::mix_colours(theme.background, theme.border, 0.7f)};
    const float centre = 0.5f * (in.min.x + in.max.x);
    for (int k = 0; k <= 4; ++k) {
        const float level = axes.min + (axes.max - axes.min) * static_cast<float>(k) / 4.0f;
        const float x = axes.x(level);
        const float y = axes.y(level);
        painter.line_segment({in.min.x, y}, {in.max.x, y}, line);
        painter.line_segment({x, in.min.y}, {x, in.max.y}, line);
        if (k % 2 != 0) continue;
        const std::string text = format_signed_integer(static_cast<int>(std::lround(level)));
        painter.text({in.min.x - 4.0f, y}, Align2::right_center(), text, font, theme.text);
        auto galley = painter.layout_no_wrap(text, font, theme.text);
        const float half_label = 0.5f * galley->rect.width();
        // Drops a bottom label that would come within 5 points of the centred input title. The
        // middle level lies exactly there, so it is labelled on the left axis only.
        if (std::abs(x - centre) < 0.5f * input_title_width + 5.0f + half_label) continue;
        painter.galley({x - half_label, in.max.y + 3.0f}, std::move(galley));
    }
}

// The sampled curve; a non-finite output ends one polyline and starts the next.
void paint_curve(const toolkit::Painter& painter, const LevelAxes& axes, const IoLevelAxesArgs& args, Color32 colour) {
    // About one step per point of width: 150.3 points give 151 steps and 152 samples, as both ends
    // of the range are included.
    const int steps = std::clamp(static_cast<int>(std::ceil(axes.inner.width())), 2, kMaxCurveSteps);
    std::vector<Vec2> run;
    run.reserve(static_cast<size_t>(steps) + 1);
    const auto flush = [&] {
        // A lone sample makes no line and is dropped. The clear below also gives the moved-from
        // vector a known empty state before the next run uses it.
        if (run.size() >= 2) painter.add(solid_polyline(std::move(run), 1.8f, colour));
        run.clear();
    };
    for (int i = 0; i <= steps; ++i) {
        const float in = axes.min + (axes.max - axes.min) * static_cast<float>(i) / static_cast<float>(steps);
        const float out = args.transfer(in);
        if (!std::isfinite(out)) {
            flush();
            continue;
        }
        run.push_back({axes.x(in), axes.y(out)});
    }
    flush();
}

// Decides whether a live level may be marked. NaN and infinities never pass; a level equal to min
// or max passes only when the range is not exclusive.
bool in_range(float db, const IoLevelAxesArgs& args) {
    if (!std::isfinite(db)) return false;
    return args.exclusive_range ? db > args.min && db < args.max : db >= args.min && db <= args.max;
}

void paint_markers(const toolkit::Painter& painter, const LevelAxes& axes, const IoLevelAxesArgs& args,
                   const ui_kit::KitTheme& theme, Color32 colour, bool enabled, bool focused) {
    // The transfer function is not called for a non-finite threshold; NAN then fails the test
    // below and hides the dot.
    const float threshold_out = std::isfinite(args.threshold) ? args.transfer(args.threshold) : NAN;
    if (enabled && std::isfinite(threshold_out)) {
        const Vec2 dot{axes.x(args.threshold), axes.y(threshold_out)};
        painter.line_segment({dot.x, axes.inner.max.y}, dot,
                             Stroke{1.0f, ui_kit::mix_colours(theme.background, colour, 0.6f)});
        // The halo shows focus by its size in the look that has no frame to recolour.
        if (args.size) painter.circle_filled(dot, focused ? 12.0f : 8.0f, toolkit::scale_colour(colour, 0.17f));
        painter.circle_filled(dot, 4.0f, colour);
        painter.circle_filled(dot, 1.6f, theme.background);
    }
    // The axes would clamp an outside level to the edge and show a false value, so the marker
    // needs both levels in range.
    if (!in_range(args.input_level, args) || !in_range(args.output_level, args)) return;
    const Vec2 at{axes.x(args.input_level), axes.y(args.output_level)};
    // Starts on the diagonal where output equals input, so the line's length shows the gain
    // change: −10 dB in and −14 dB out span 4 dB.
    painter.line_segment({at.x, axes.y(args.input_level)}, at, Stroke{1.0f, theme.text});
    constexpr float h = 4.5f;
    toolkit::PathShape diamond;
    diamond.points = {{at.x, at.y - h}, {at.x + h, at.y}, {at.x, at.y + h}, {at.x - h, at.y}};
    diamond.closed = true;
    diamond.fill = theme.background;
    diamond.stroke = {1.0f, theme.text, nullptr};
    painter.add(std::move(diamond));
}

}  // namespace

toolkit::Response io_level_axes(toolkit::Ui& ui, const IoLevelAxesArgs& args) {
    const float height = args.size ? args.size->height : kDefaultHeight;
    // Space is taken before any early return, so the surrounding layout stays the same when
    // nothing can be drawn.
    toolkit::Response r = ui.allocate_exact_size({ui.available_size().x, height}, toolkit::Sense::click_and_drag());
    const bool range_ok = std::isfinite(args.min) && std::isfinite(args.max) && args.max > args.min;
    const Rect inner{r.rect.min + Vec2{28.0f, 16.0f}, r.rect.max - Vec2{13.0f, 19.0f}};
    // The negated test also catches a NaN width. Returning here keeps the axes from dividing by an
    // empty range or width.
    if (!range_ok || !(inner.width() >= 2.0f)) return r;
    const LevelAxes axes{inner, args.min, args.max};
    // A disabled ui makes no edits, and paint_markers then leaves out the threshold dot too.
    if (ui.is_enabled() && edit_threshold(ui, r, axes, args.threshold)) r.changed = true;

    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(ui);
    const toolkit::Painter& painter = ui.painter();
    const bool focused = toolkit::has_focus(ui.ctx(), r.id);
    const Color32 colour = args.size ? args.size->colour : theme.accent_strong;
    if (!args.size) {
        painter.rect_filled(r.rect, toolkit::CornerRadius::same(5.0f), theme.background);
        painter.rect_stroke(r.rect, toolkit::CornerRadius::same(5.0f),
                            Stroke{1.0f, focused ? theme.accent_strong : theme.border}, toolkit::StrokeKind::Inside);
    }
    const FontId font{args.size ? 10.5f : 9.0f, toolkit::proportional_family()};
    const ui_kit::LanguageCode language = ui_kit::active_language(ui.ctx());
    // Laid out before the grid, which needs the input title's width to keep its labels clear of
    // it.
    auto input_title = painter.layout_no_wrap(std::string(ui_kit::translate_kit_key(language, "gain.input")), font, theme.text);
    auto output_title = painter.layout_no_wrap(std::string(ui_kit::translate_kit_key(language, "gain.output")), font, theme.text);
    const float input_title_width = input_title->rect.width();

    paint_io_grid(painter, axes, theme, font, input_title_width);
    std::shared_ptr<const toolkit::Galley> value;
    if (args.value_text) {
        value = painter.layout_no_wrap(*args.value_text, FontId{10.0f, toolkit::monospace_family()}, theme.text);
    }
    const float top = r.rect.min.y + 2.0f;
    // The value text takes precedence: the output title is left out unless both fit with a 6 point
    // gap, so widths of 40 and 50 need 96 points.
    if (!value || output_title->rect.width() + value->rect.width() + 6.0f <= inner.width()) {
        painter.galley({inner.min.x, top}, std::move(output_title));
    }
    if (value) {
        // Read before the move below, which leaves value empty.
        const float value_left = inner.max.x - value->rect.width();
        painter.galley({value_left, top}, std::move(value));
    }
    painter.galley({0.5f * (inner.min.x + inner.max.x) - 0.5f * input_title_width, inner.max.y + 3.0f},
                   std::move(input_title));
    paint_curve(painter, axes, args, colour);
    // Painted last, so the dot and the diamond lie over the curve.
    paint_markers(painter, axes, args, theme, colour, ui.is_enabled(), focused);
    return r;
}

void io_level_accessibility(toolkit::Ui& ui, const toolkit::Response& response, const std::string& label,
                            float threshold) {
    const ui_kit::LanguageCode language = ui_kit::active_language(ui.ctx());
    describe_slider(ui, response, label, format_decimal(language, threshold, 1) + " dB");
}

}  // namespace veltrane
