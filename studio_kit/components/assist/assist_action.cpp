/*
 * Lays out and paints the button in immediate mode: paint_assist_action claims the space, reports
 * name and keys, moves the hover animation on, and only then decides whether there is anything to
 * paint. The label sits in the upper right; below it, icon, badge and bars share one row, with the
 * badge taking its width from the bars. Artwork is expected to have passed through with_artwork,
 * since its uv rect isn't checked again while painting.
 */
#include "studio_kit/components/assist/assist_action.h"

#include <algorithm>
#include <cmath>

#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/analysis/text_in_rect.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/controls/control_colours.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Rect;
using toolkit::Vec2;

constexpr ui_kit::IconId kRunningIcon = ui_kit::IconId::Close;
constexpr ui_kit::IconId kIdleIcon = ui_kit::IconId::ArrowRight;
constexpr float kLevelFloor = -120.0f;

// Finiteness is tested separately because an infinite max would still pass the order test. Empty
// and mirrored rects fail the strict comparison.
bool usable_uv(const Rect& uv) {
    return std::isfinite(uv.min.x) && std::isfinite(uv.min.y) && std::isfinite(uv.max.x) && std::isfinite(uv.max.y) &&
           uv.min.x < uv.max.x && uv.min.y < uv.max.y;
}

// Clamped before the cast so an out-of-range level can't wrap around; 0.93 gives 237.
uint8_t grey_level(float level) { return static_cast<uint8_t>(std::clamp(std::lround(level * 255.0f), 0L, 255L)); }

void paint_artwork(const toolkit::Painter& painter, const Rect& rect, const ui_kit::AtlasCell& art, bool pressed, float t) {
    const uint8_t grey = grey_level(0.93f + 0.07f * t);
    const Color32 tint = pressed ? Color32::from_word(0xbdbdbdbdu) : Color32{grey, grey, grey, 255};
    painter.image(art.texture, rect, art.uv, tint);
    const GradientStop stops[] = {{0.45f, Color32::transparent()},
                                  {0.61f, Color32::from_word(0x63140303u)},
                                  {1.0f, Color32::from_word(0x1a050101u)}};
    paint_gradient_rect(painter, rect, true, stops);
}

void paint_bars(const toolkit::Painter& painter, std::span<const float> levels, float left, float right, float centre,
                float band) {
    const int n = assist_bar_count(left, right);
    for (int i = 0; i < n; ++i) {
        const float a = assist_bar_half_height(levels, i, n, band);
        // Each bar stands in the middle of its slot: ten bars over 0..30 lie at 1.5, 4.5 and so
        // on. With n = 0 the loop never reaches the division.
        const float x = left + (right - left) * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        painter.line_segment({x, centre - a}, {x, centre + a}, {1.6f, kAssistAccent});
    }
}

}  // namespace

AssistActionView with_artwork(AssistActionView view, const std::optional<ui_kit::AtlasCell>& artwork) {
    // Unusable artwork also clears any the view already had.
    view.artwork = artwork && usable_uv(artwork->uv) ? artwork : std::nullopt;
    return view;
}

int assist_bar_count(float left, float right) {
    const float width = right - left;
    // Written as a negation so a NaN width gives no bars too.
    if (!(width > 8.0f)) return 0;
    return std::clamp(static_cast<int>(std::floor(width / 3.0f)), 3, 18);
}

float assist_bar_half_height(std::span<const float> levels, int i, int n, float band) {
    const size_t count = levels.size();
    // The share's start rounds down and its end rounds up, so with fewer levels than bars each bar
    // still gets one: for 5 levels and 10 bars, bar 3 reads level 1. Neighbours may share a level.
    // Needs n > 0 and i in 0..n−1.
    const size_t from = count * static_cast<size_t>(i) / static_cast<size_t>(n);
    const size_t to = std::min(count, (count * static_cast<size_t>(i + 1) + static_cast<size_t>(n) - 1) / static_cast<size_t>(n));
    float v = kLevelFloor;
    for (size_t k = from; k < to; ++k) {
        if (std::isfinite(levels[k])) v = std::max(v, levels[k]);
    }
    // −39 dB in a band of 20 gives 0.5 · 20 · 0.44 + 1 = 5.4. The added 1 keeps a silent bar
    // visible as a short stub.
    return std::clamp(v / 78.0f + 1.0f, 0.0f, 1.0f) * band * 0.44f + 1.0f;
}

toolkit::Response paint_assist_action(const AssistActionView& view, toolkit::Ui& ui, float height,
                                      const toolkit::FontId& label_font) {
    toolkit::Context& ctx = ui.ctx();
    toolkit::Response response = ui.allocate_exact_size({ui.available_size().x, height}, toolkit::Sense::clicks());
    if (response.hovered) ctx.output().cursor = toolkit::CursorIcon::PointingHand;
    const std::string name = view.badge ? view.label + "  " + *view.badge : view.label;
    ui_kit::describe_interaction(ui, response, toolkit::AccessRole::Button, name);
    ui_kit::consume_activation_keys(ui, response);

    const bool lit = response.hovered || response.has_focus;
    // Runs ahead of the early return below, so the fade follows hover and focus even in frames
    // that paint nothing.
    const float t = ui_kit::animate(ctx, response.id.child("hover"), lit ? 1.0f : 0.0f, kAssistHoverSeconds,
                                    ui_kit::Easing::Linear, ui_kit::theme_for_ui(ui).reduce_motion, false)
                        .value;
    const Rect r = response.rect;
    if (!ui.is_visible() || !drawable_rect(r)) return response;
    const toolkit::Painter painter = ui.painter().with_clip_rect(r);
    const float w = r.width();
    const float h = r.height();
    // While pressed, the label and its shadow move down one point; icon, badge and bars stay put.
    const float p = response.is_pointer_button_down_on ? 1.0f : 0.0f;
    const float mid = (r.min.y + r.max.y) * 0.5f;

    painter.rect_filled(r, toolkit::CornerRadius{}, kAssistGround);
    if (view.artwork) paint_artwork(painter, r, *view.artwork, p > 0.0f, t);

    const float lx = r.min.x + 0.51f * w;
    const Rect label_box{{lx, r.min.y + 0.11f * h + p}, {r.max.x - 5.0f, mid + 2.0f + p}};
    // The same text in the ground colour, 1.4 points lower, acts as a shadow and must come before
    // the label.
    paint_text_in_rect(painter, toolkit::translate_rect(label_box, {0.0f, 1.4f}), view.label, label_font, kAssistGround);
    paint_text_in_rect(painter, label_box, view.label, label_font, mix_toward(kAssistLabel, kOpaqueWhite, t));

    const float band_bottom = r.max.y - 0.11f * h;
    // Centre line of the lower band: at a height of 80 from y = 0 the band runs from 43 to 71.2
    // and the row is at 57.1.
    const float row = (band_bottom + (mid + 3.0f)) * 0.5f;
    const float icon_x = r.max.x - 19.0f + 1.5f * t;
    // A progress value alone switches the icon; the accent colour needs `running`.
    const bool busy = view.running || view.progress.has_value();
    ui_kit::paint_icon(busy ? kRunningIcon : kIdleIcon, painter, Rect{{icon_x - 8.0f, row - 8.0f}, {icon_x + 8.0f, row + 8.0f}},
                       view.running ? kAssistAccent : kAssistLabel);

    float left = lx + 5.0f;
    const float right = icon_x - 12.0f;
    if (view.badge) {
        const toolkit::FontId font = ui_kit::heading_font(ui, 10.0f);
        const float text_width = painter.layout_no_wrap(*view.badge, font, kAssistGround)->size().x;
        const float pill_width = std::min(text_width + 9.0f, right - left);
        const Rect pill{{left, row - 8.0f}, {left + pill_width, row + 8.0f}};
        painter.rect_filled(pill, toolkit::CornerRadius::same(1), kAssistBadge);
        paint_text_in_rect(painter, grown(pill, -1.0f), *view.badge, font, kAssistGround);
        // If the pill fills the band, this puts `left` past `right` and assist_bar_count then
        // returns 0.
        left += pill_width + 7.0f;
    }
    paint_bars(painter, view.levels, left, right, row, std::min(band_bottom - (mid + 3.0f), 22.0f));

    // Progress takes the place of the underline. Its 3-point line is centred 1.5 above the edge,
    // so it lies wholly within the clip rect.
    if (view.progress) {
        const float f = std::clamp(*view.progress, 0.0f, 1.0f);
        painter.line_segment({r.min.x, r.max.y - 1.5f}, {r.min.x + f * w, r.max.y - 1.5f}, {3.0f, kAssistAccent});
    } else if (response.has_focus || t > 0.0f || view.running) {
        // Focus and a running job show the line at full strength at once; hover alone fades it
        // with t.
        const float u = view.running || response.has_focus ? 1.0f : t;
        painter.line_segment({r.min.x, r.max.y - 1.0f}, {r.max.x, r.max.y - 1.0f}, {2.0f, scale_colour(kAssistAccent, u)});
    }
    return response;
}

}  // namespace veltrane::studio_kit
