/*
 * Paints a still sheet of value strips through the app's own strip painting: knobs at two sizes,
 * strips with custom faces and scrub tracks, and labels that need fitting. strip_at makes the
 * common StripPainting, and each section then changes the fields its case is about before
 * painting. Hover, drag and disabled looks come from the tables and not from input. Sections sit
 * at fixed heights, so a change in strip size can make one run into the next.
 */
#include "tools/kit_gallery/value_strip_page.h"

#include <string>

#include "app/views/common/controls/value_strip_painting.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

constexpr float kValueStripLeft = 24.0f;
// Step between knob cases. Strips are 112 wide, so 20 points stay free between them; the eighth
// starts at 24 + 7 * 132 = 948 and ends at 1060.
constexpr float kValueStripColumn = 132.0f;
const Color32 kValueStripAccent = Color32::from_rgb(236, 150, 64);

struct KnobCase {
    const char* caption;
    bool marker;
    bool hovered = false;
    bool dragged = false;
    bool disabled = false;
};

// Four looks of the plain knob, then the same four with the marker. The flags are positional:
// marker, hovered, dragged, disabled.
const KnobCase kKnobCases[] = {
    {"at rest", false},
    {"hovered", false, true},
    {"dragged", false, false, true},
    {"disabled", false, false, false, true},
    {"marker, at rest", true},
    {"marker, hovered", true, true},
    {"marker, dragged", true, false, true},
    {"marker, disabled", true, false, false, true},
};

void value_strip_caption(const Painter& painter, const ui_kit::KitTheme& theme, Vec2 at, const std::string& text) {
    ui_kit::paint_text(painter, at, Align2::left_top(), text, FontId{11.0f, proportional_family()}, theme.text_muted);
}

void value_strip_heading(const Painter& painter, const ui_kit::KitTheme& theme, float y, const char* text) {
    ui_kit::paint_text(painter, {kValueStripLeft, y}, Align2::left_top(), text, FontId{13.5f, proportional_family()}, theme.text);
}

// Height is the knob, the label band and 6 points more: a 40-point knob with a label gives 40 + 15
// + 6 = 61. An empty label gets no band, so the same strip would be 46 high. Callers that change
// the band or the knob size afterwards must adjust the rect themselves.
StripPainting strip_at(const ui_kit::KitTheme& theme, Vec2 at, float width, float knob, std::string_view label) {
    StripPainting s;
    s.theme = theme;
    s.label = label;
    s.label_band = label.empty() ? 0.0f : 15.0f;
    s.knob_size = knob;
    s.rect = Rect::from_min_size(at, {width, knob + s.label_band + 6.0f});
    s.accent = kValueStripAccent;
    s.label_colour = theme.text_muted;
    s.text_width = width;
    return s;
}

void draw_knob_row(const Painter& painter, const ui_kit::KitTheme& theme, float top, float knob) {
    int index = 0;
    for (const KnobCase& c : kKnobCases) {
        const Vec2 at{kValueStripLeft + static_cast<float>(index++) * kValueStripColumn, top};
        value_strip_caption(painter, theme, at, c.caption);
        StripPainting s = strip_at(theme, at + Vec2{0.0f, 20.0f}, 112.0f, knob, c.marker ? "Balance" : "Drive");
        s.marker = c.marker;
        s.position = c.marker ? 0.32f : 0.62f;
        s.value_text = c.marker ? "L 36 %" : "+8.9 dB";
        s.hovered = c.hovered;
        s.dragged = c.dragged;
        // The fade below applies to the label too, so it starts from the full text colour; the
        // muted colour would be dimmed a second time.
        if (c.disabled) s.label_colour = theme.text;
        // A disabled region paints at half strength; the strip takes it down to 45 %.
        paint_value_strip(c.disabled ? painter.with_opacity(0.45f) : painter, s);
    }
}

// A stand-in response face: a framed plot with a falling curve.
void stand_in_face(const Painter& painter, const KnobState& knob, const ui_kit::KitTheme& theme) {
    const Rect r{knob.knob_rect.min + Vec2{6.0f, 2.0f}, knob.knob_rect.max - Vec2{6.0f, 6.0f}};
    painter.rect_stroke(r, CornerRadius::same(3), {1.0f, theme.border}, StrokeKind::Inside);
    std::vector<Vec2> curve;
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        // The fraction of the height measured from the top, so a growing value falls on screen. At
        // position 0.6 it goes from 0.3 to 0.6; at position 1 it ends at 0.8, still inside the
        // frame.
        const float v = 0.3f + 0.5f * t * knob.position;
        curve.push_back({r.min.x + r.width() * t, r.min.y + r.height() * v});
    }
    painter.add(PathShape{curve, false, Color32::transparent(), {1.5f, kValueStripAccent, nullptr}});
}

// A stand-in fader face: the track's slot and the grip at the value.
void fader_face(const Painter& painter, const KnobState& knob, const ui_kit::KitTheme& theme) {
    const float cx = (knob.knob_rect.min.x + knob.knob_rect.max.x) / 2.0f;
    const float top = knob.knob_rect.min.y + 4.0f;
    const float bottom = knob.knob_rect.max.y - 4.0f;
    painter.rect_filled({{cx - 2.0f, top}, {cx + 2.0f, bottom}}, CornerRadius::same(2), theme.border);
    // Screen y grows downwards, so the value is taken off the bottom: 0 puts the grip's centre at
    // the slot's foot and 1 at its top. In a slot 88 points high, 0.7 lifts it by 61.6.
    const float grip_y = bottom - knob.position * (bottom - top);
    painter.rect_filled({{cx - 14.0f, grip_y - 6.0f}, {cx + 14.0f, grip_y + 6.0f}}, CornerRadius::same(3),
                        knob.active ? ui_kit::mix_colours(theme.raised, kValueStripAccent, 0.4f) : theme.raised);
    painter.rect_stroke({{cx - 14.0f, grip_y - 6.0f}, {cx + 14.0f, grip_y + 6.0f}}, CornerRadius::same(3),
                        {1.0f, theme.border}, StrokeKind::Inside);
    painter.line_segment({cx - 10.0f, grip_y}, {cx + 10.0f, grip_y}, {1.5f, kValueStripAccent});
}

void value_strip_draw_tracks(const Painter& painter, const ui_kit::KitTheme& theme, float top) {
    // The strips take the address of these callbacks, and the callbacks hold the theme by
    // reference, so both must stay alive until the paint calls below are done.
    const FaceCallback response_face = [&theme](const Painter& p, const KnobState& k) { stand_in_face(p, k, theme); };
    const FaceCallback fader = [&theme](const Painter& p, const KnobState& k) { fader_face(p, k, theme); };
    const struct {
        const char* caption;
        bool active;
    } scrub_cases[] = {{"scrub track", false}, {"scrub track, hovered", true}};
    float x = kValueStripLeft;
    for (const auto& c : scrub_cases) {
        value_strip_caption(painter, theme, {x, top}, c.caption);
        StripPainting s = strip_at(theme, {x, top + 20.0f}, 150.0f, 56.0f, "Ratio");
        s.face = &response_face;
        s.position = 0.6f;  // a face's value shows in the dial's value field, not in the strip
        s.hovered = c.active;
        paint_value_strip(painter, s);
        // Computed from the strip's own rect, band and knob size, so the track follows the strip
        // if those change. It is painted after the strip, which puts it on top.
        const ScrubTrack track = scrub_track_geometry(s.rect, s.label_band, s.knob_size, HorizontalTrackSpec{120.0f});
        paint_scrub_track(painter, track, theme, s.position, false, 0.0f, kValueStripAccent, c.active);
        // Strips are 150 wide, so 20 points stay free. After the two cases x is 24 + 2 * 170 =
        // 364, where the fader goes.
        x += 170.0f;
    }
    value_strip_caption(painter, theme, {x, top}, "fader track and grip");
    StripPainting s = strip_at(theme, {x, top + 20.0f}, 80.0f, 96.0f, "Gain");
    s.face = &fader;
    s.position = 0.7f;
    paint_value_strip(painter, s);
}

void draw_labels(const Painter& painter, const ui_kit::KitTheme& theme, float top) {
    const struct {
        const char* caption;
        const char* label;
        float width;
        bool two_line;
    } cases[] = {
        {"long German label, wrapped", "Sidechain Tiefensperre", 96.0f, true},
        {"word wider than the strip", "Kompressionsmischung", 112.0f, true},
        {"Japanese, two-line flag", "\u30b5\u30a4\u30c9\u30c1\u30a7\u30fc\u30f3\u30ed\u30fc\u30ab\u30c3\u30c8", 96.0f, true},
    };
    float x = kValueStripLeft;
    for (const auto& c : cases) {
        value_strip_caption(painter, theme, {x, top}, c.caption);
        StripPainting s = strip_at(theme, {x, top + 20.0f}, c.width, 40.0f, c.label);
        // strip_at allowed 15 points for the label; two lines get 28. The rect grows by the same
        // 13 points, so the knob keeps its 40 and the height becomes 40 + 28 + 6 = 74. The two
        // numbers have to change together.
        s.label_band = 28.0f;
        s.rect.max.y += 13.0f;
        s.two_line = c.two_line;
        s.position = 0.45f;
        s.value_text = "42 %";
        paint_value_strip(painter, s);
        x += 190.0f;
    }
}

}  // namespace

void draw_value_strip_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    // Comes before the sections, as it covers the whole clip rect and would paint over what is
    // already there.
    painter.rect_filled(painter.clip_rect(), CornerRadius{}, theme.background);
    value_strip_heading(painter, theme, 16.0f, "Built-in knob, 40 points");
    draw_knob_row(painter, theme, 44.0f, 40.0f);
    value_strip_heading(painter, theme, 150.0f, "Built-in knob, 80 points");
    // Strips start 20 points below the row's top, so the 80-point knobs reach 178 + 20 + 101 =
    // 299, clear of the next heading at 324.
    draw_knob_row(painter, theme, 178.0f, 80.0f);
    value_strip_heading(painter, theme, 324.0f, "Scrub tracks");
    // The fader strip is the tallest here, 96 + 15 + 6 = 117 points, and ends at 352 + 20 + 117 =
    // 489, above the heading at 510.
    value_strip_draw_tracks(painter, theme, 352.0f);
    value_strip_heading(painter, theme, 510.0f, "Fitted labels");
    draw_labels(painter, theme, 538.0f);
}

}  // namespace veltrane::tools
