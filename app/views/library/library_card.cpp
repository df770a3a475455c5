/*
 * Lays out and paints one row of the library list and reports the clicks on it. paint_library_card
 * claims the space, registers the row and its optional action button, and derives a CardLook from
 * their responses; the painting helpers then share that look and one CardGeometry. Layers go down
 * in order: background, strip, thumbnail, name, icon. The thumbnail step also decides where the
 * name begins, so it has to run before the text.
 */
#include "app/views/library/library_card.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/views/common/text_line.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/controls/control_colours.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using studio_kit::mix_toward;
using studio_kit::rgb;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

constexpr float kActionWidth = 28.0f;
constexpr float kMinArtWidth = 160.0f;
// The comparison is strict: a row 210 wide gets the narrow layout with a 19-wide thumbnail, one of
// 211 gets the wide layout with 31.
constexpr float kWideFrom = 211.0f;
constexpr float kLargeNameFrom = 195.0f;
constexpr ui_kit::IconId kOptionsIcon = ui_kit::IconId::MoreHorizontal;
constexpr Color32 kStrip = rgb(0x0D1419);
constexpr Color32 kCream = rgb(0xF0E2C4);
constexpr Color32 kLabelText = rgb(0x1C1F22);
constexpr Color32 kLightThumbnail = rgb(0xBFB8FD);

// Alpha is set along with the channels, so the result is a translucent tint and not a solid grey.
Color32 grey(uint8_t level) { return Color32{level, level, level, level}; }

struct CardGeometry {
    Rect row;
    Rect interactive;
    std::optional<Rect> action;
    float mid = 0.0f;
    bool narrow = false;
    bool tall_enough = false;  // wide enough for the strip and the thumbnail
};

// The button takes the last 28 of the width, so a row from 0 to 240 answers clicks itself up to
// 212. The two areas must not overlap, or one click could belong to both. The size classes use the
// full row width, so adding a button does not switch the layout.
CardGeometry card_geometry(const Rect& row, bool has_action) {
    CardGeometry g;
    g.row = row;
    g.interactive = row;
    if (has_action) {
        g.interactive.max.x = row.max.x - kActionWidth;
        g.action = Rect{{row.max.x - kActionWidth, row.min.y}, row.max};
    }
    g.mid = (row.min.y + row.max.y) * 0.5f;
    g.narrow = row.width() < kWideFrom;
    g.tall_enough = row.width() >= kMinArtWidth;
    return g;
}

// The finite test is needed as well as the clamp, because a NaN would pass through the clamp and
// reach the point coordinates.
float thumbnail_value(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

struct Thumbnail {
    float left = 0.0f;
    float width = 0.0f;
    std::vector<Vec2> points;
};

Thumbnail thumbnail_points(const CardGeometry& g, std::span<const float> curve, bool strip) {
    Thumbnail t;
    // On a wide row starting at 0 with a strip, the thumbnail spans 11 to 42 within a strip of 50;
    // on a narrow one it spans 7 to 26 within 33.
    t.left = g.row.min.x + (g.narrow ? 9.0f : 13.0f) - (strip ? 2.0f : 0.0f);
    t.width = g.narrow ? 19.0f : 31.0f;
    // A single value would make the divisor below zero. Left and width are already set, so the
    // caller can still place the text.
    if (curve.size() < 2) return t;
    t.points.reserve(curve.size());
    const float last = static_cast<float>(curve.size() - 1);
    for (size_t i = 0; i < curve.size(); ++i) {
        // Minus because y grows downwards: a value of 1 lies 7.84 above the middle line and -1 the
        // same distance below.
        t.points.push_back({t.left + t.width * static_cast<float>(i) / last, g.mid - 0.49f * 16.0f * thumbnail_value(curve[i])});
    }
    return t;
}

void paint_one_colour(const toolkit::Painter& painter, const Thumbnail& t, float mid, Color32 c) {
    painter.line_segment({t.left, mid}, {t.left + t.width, mid}, {1.0f, toolkit::scale_colour(c, 0.2f)});
    if (!c.is_transparent()) painter.add(toolkit::PathShape{t.points, false, Color32::transparent(), {1.4f, c, nullptr}});
}

void paint_two_colours(const toolkit::Painter& painter, const Thumbnail& t, float mid, Color32 first, Color32 second,
                       float q) {
    const float left = t.left;
    const float right = t.left + t.width;
    // By value: the stroke's colour function below keeps a copy and runs when the frame is tessellated.
    const auto ramp = [=](float x, float k) { return two_colour_ramp(x, left, right, first, second, k); };
    toolkit::Mesh band;
    // Each point adds a pair of vertices, one on the curve and one on the middle line, so point i
    // owns 2i and 2i + 1. From the second point on, two triangles join it to the previous pair: i
    // = 1 gives (0, 1, 2) and (1, 2, 3).
    for (size_t i = 0; i < t.points.size(); ++i) {
        const Vec2 p = t.points[i];
        band.add_vertex(p, ramp(p.x, 0.48f * q));
        band.add_vertex({p.x, mid}, ramp(p.x, 0.1f * q));
        if (i > 0) {
            const auto k = static_cast<uint32_t>(2 * i);
            band.add_triangle(k - 2, k - 1, k);
            band.add_triangle(k - 1, k, k + 1);
        }
    }
    painter.add(toolkit::MeshShape{std::move(band)});
    painter.line_segment({t.left, mid}, {right, mid}, {1.0f, toolkit::scale_colour(second, 0.19f)});
    auto colour = std::make_shared<const toolkit::VertexColorFn>([=](const Rect&, Vec2 pos) { return ramp(pos.x, q); });
    painter.add(toolkit::PathShape{t.points, false, Color32::transparent(), {1.45f, first, std::move(colour)}});
}

struct CardLook {
    Color32 accent;
    bool active = false;
    bool strip = false;  // the artwork strip is drawn
    ui_kit::KitTheme theme;
};

void paint_background(const toolkit::Painter& painter, const CardGeometry& g, const LibraryCard& card, const CardLook& look) {
    if (card.current) {
        painter.rect_filled(g.row, {}, toolkit::scale_colour(look.accent, look.active ? 0.19f : 0.11f));
        painter.rect_filled({g.row.min, {g.row.min.x + 2.5f, g.row.max.y}}, {}, look.accent);
    } else if (look.active) {
        painter.rect_filled(g.row, {}, look.theme.hover_fill);
    }
}

// Runs after paint_background and covers part of it; the accent edge is therefore painted again
// here, or the strip would hide it.
void paint_strip(const toolkit::Painter& painter, const CardGeometry& g, const LibraryCard& card, const CardLook& look) {
    const float s = g.narrow ? 33.0f : 50.0f;
    const Rect& r = g.row;
    painter.rect_filled({r.min, {r.min.x + s, r.max.y}}, {}, kStrip);
    painter.line_segment({r.min.x + s, r.min.y}, {r.min.x + s, r.max.y}, {1.0f, look.theme.dark ? grey(36) : grey(130)});
    if (card.current) {
        const Rect label{{r.min.x + s + 1.0f, r.min.y + 1.0f}, {r.max.x, r.max.y - 1.0f}};
        painter.rect_filled(label, {}, look.active ? mix_toward(kCream, studio_kit::kOpaqueWhite, 0.28f) : kCream);
        painter.line_segment({label.min.x, r.min.y + 1.5f}, {label.max.x, r.min.y + 1.5f}, {1.0f, grey(140)});
        painter.line_segment({label.min.x, r.max.y - 1.5f}, {label.max.x, r.max.y - 1.5f}, {1.0f, Color32{0, 0, 0, 91}});
        painter.rect_filled({r.min, {r.min.x + 3.0f, r.max.y}}, {}, look.accent);
        // A small triangle pointing from the label into the strip. Its base reaches 1 past the
        // label's left edge, so the two cream areas join without a gap.
        const std::vector<Vec2> tip = {{r.min.x + s - 4.0f, g.mid}, {r.min.x + s + 2.0f, g.mid - 4.0f}, {r.min.x + s + 2.0f, g.mid + 4.0f}};
        painter.add(toolkit::PathShape{tip, true, kCream, {}});
    } else if (look.active) {
        painter.rect_filled({r.min, {r.min.x + s, r.max.y}}, {}, toolkit::scale_colour(look.accent, 0.13f));
    }
}

// Paints the thumbnail and answers where the text starts.
float paint_thumbnail(const toolkit::Painter& painter, const CardGeometry& g, const LibraryCard& card, const CardLook& look) {
    if (!g.tall_enough || card.curve.empty()) return g.row.min.x + (g.narrow ? 9.0f : 13.0f);
    const Thumbnail t = thumbnail_points(g, card.curve, look.strip);
    // On a wide row starting at 0 the name begins at 11 + 31 + 16 = 58 with a strip and at 13 + 31
    // + 10 = 54 without.
    const float text_start = t.left + t.width + (look.strip ? (g.narrow ? 12.0f : 16.0f) : (g.narrow ? 7.0f : 10.0f));
    // A curve of one value draws nothing but still keeps its space, so the name lines up with
    // other rows.
    if (t.points.empty()) return text_start;
    const bool lit = look.active || card.current;
    if (card.curve_colours) {
        auto [first, second] = *card.curve_colours;
        // Hovering alone keeps the card's own pair and only raises the strength from 0.78 to 1;
        // the current card swaps the pair for accent tones.
        if (lit && card.current) {
            first = look.accent;
            second = mix_toward(look.accent, look.theme.text, 0.46f);
        }
        paint_two_colours(painter, t, g.mid, first, second, lit ? 1.0f : 0.78f);
    } else {
        Color32 c = lit ? look.accent : toolkit::scale_colour(mix_toward(look.accent, look.theme.text_muted, 0.58f), 0.86f);
        // The strip is dark in both themes, so the light theme's colours give way to a fixed light
        // one, even when the row is lit.
        if (look.strip && !look.theme.dark) c = kLightThumbnail;
        paint_one_colour(painter, t, g.mid, c);
    }
    return text_start;
}

}  // namespace

Color32 two_colour_ramp(float x, float left, float right, Color32 first, Color32 second, float factor) {
    // An empty span yields the first colour instead of dividing by zero; positions outside the
    // span take the nearer end's colour.
    const float t = right > left ? std::clamp((x - left) / (right - left), 0.0f, 1.0f) : 0.0f;
    return toolkit::scale_colour(ui_kit::lerp_colour(first, second, t), factor);
}

LibraryCardResponse paint_library_card(const LibraryCard& card, toolkit::Ui& ui) {
    const bool has_action = card.action_state != kCardNoAction;
    const Rect rect = ui.allocate_space({ui.available_size().x, kLibraryRowHeight});
    const CardGeometry g = card_geometry(rect, has_action);
    LibraryCardResponse out;
    out.row = ui.interact(g.interactive, card.id, toolkit::Sense::clicks());
    ui_kit::describe_interaction(ui, out.row, toolkit::AccessRole::SelectableLabel, card.name, card.current);
    ui_kit::consume_activation_keys(ui, out.row);
    if (g.action) {
        out.action = ui.interact(*g.action, card.id.child("action"), toolkit::Sense::clicks());
        ui_kit::describe_interaction(ui, *out.action, toolkit::AccessRole::Button, card.action_label,
                                     card.action_state == kCardActionOn);
        ui_kit::consume_activation_keys(ui, *out.action);
        toolkit::show_hover_text(ui, *out.action, card.action_label);
    }
    // Feeds into the row's active state below, so the row stays highlighted while the pointer is
    // over its button.
    const bool action_lit = out.action && (out.action->hovered || out.action->has_focus);
    CardLook look;
    look.theme = ui_kit::theme_for_ui(ui);
    look.accent = card.accent.value_or(look.theme.accent_strong);
    look.active = out.row.hovered || out.row.has_focus || action_lit;
    look.strip = card.art && g.tall_enough && !card.curve.empty();
    // Comes after the interactions on purpose: a row scrolled out of view still takes its space,
    // answers and is described for accessibility, and only the painting is skipped.
    if (!ui.is_visible() || !toolkit::rects_intersect(rect, ui.clip_rect())) return out;

    const toolkit::Painter painter = ui.painter();
    paint_background(painter, g, card, look);
    if (look.strip) paint_strip(painter, g, card, look);
    const float text_start = paint_thumbnail(painter, g, card, look);

    const bool on_label = card.current && look.strip;
    const float text_end = g.interactive.max.x - (has_action ? 2.0f : 11.0f);
    const toolkit::FontId font{rect.width() < kLargeNameFrom ? 11.75f : 12.25f, toolkit::proportional_family()};
    if (text_end - text_start > 10.0f) {
        const Color32 colour = on_label ? kLabelText : card.current ? look.accent : look.theme.text;
        layout_text_line(painter, {{text_start, rect.min.y}, {text_end, rect.max.y}}, toolkit::Align2::left_center(),
                         card.name, font.size, colour);
    }
    // Measures the whole name on one line. This also covers a row with too little room to draw the
    // name, where the hover text is the way to read it.
    const bool cut = painter.layout_no_wrap(card.name, font, look.theme.text)->size().x > text_end - text_start;
    if (cut) toolkit::show_hover_text(ui, out.row, card.name);

    // Other icons stay hidden until the row is active, yet the button's area was registered above
    // and reacts regardless.
    if (g.action && (card.action_icon == kOptionsIcon || card.action_state == kCardActionOn || look.active)) {
        const Vec2 c = toolkit::rect_center(*g.action);
        if (action_lit) painter.circle_filled(c, 11.0f, toolkit::scale_colour(look.theme.text, 0.1f));
        // The label test comes first because its cream background needs dark ink whatever the
        // button's state.
        const Color32 colour = on_label ? kLabelText
                               : card.action_state == kCardActionOn ? look.theme.warning
                               : look.active ? look.theme.text
                                             : look.theme.text_muted;
        ui_kit::paint_icon(card.action_icon, painter, toolkit::expand_rect(Rect{c, c}, 7.5f), colour);
    }
    return out;
}

}  // namespace veltrane
