/*
 * Paints a static sheet of theme samples with the kit's own painters, so a change to a token or
 * painter shows up here. The page function reads the theme from the context once and hands it,
 * with one set of fonts, to five section painters that share no other state. The sections sit at
 * fixed positions, so one that grows can run into its neighbour. Nothing here reacts to input:
 * hovered, pressed and selected looks are chosen by column or loop index.
 */
#include "tools/kit_gallery/theme_page.h"

#include <array>
#include <string>

#include "toolkit/text/font_definitions.h"
#include "ui_kit/controls/control_colours.h"
#include "ui_kit/dialogs/sheet_chrome.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/painters/control_surface.h"
#include "ui_kit/painters/sunken_track.h"
#include "ui_kit/painters/surface_painters.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::KitTheme;

// Shared left edge of the tokens, control surfaces and depth samples; the tracks and the sheet
// card are given their own positions.
constexpr float kThemeLeft = 24.0f;

struct Fonts {
    FontId caption{11.0f, proportional_family()};
    FontId label{12.0f, named_family(ui_kit::kButtonFamily)};
    FontId heading{13.5f, named_family(ui_kit::kEmphasisFamily)};
};

// The position is the heading's top left corner. Callers leave room for it themselves, with their
// content starting 26 to 46 points lower.
void theme_heading(const Painter& painter, const KitTheme& t, const Fonts& f, Vec2 at, const std::string& text) {
    ui_kit::paint_text(painter, at, Align2::left_top(), text, f.heading, t.text);
}

// The fourteen tokens, two rows of seven: a swatch with a hairline, its name and value.
void draw_tokens(const Painter& painter, const KitTheme& t, const Fonts& f, float top) {
    // Array order is reading order on the page. A fifteenth token would start a third row at top +
    // 174, which with the page's top of 18 is y 192 and runs into the control surfaces at 200.
    const std::array<std::pair<const char*, Color32>, 14> tokens = {{
        {"background", t.background}, {"surface", t.surface},   {"raised", t.raised},
        {"text", t.text},             {"text_muted", t.text_muted}, {"border", t.border},
        {"accent", t.accent},         {"accent_strong", t.accent_strong}, {"on_accent", t.on_accent},
        {"accent_tint", t.accent_tint}, {"hover_fill", t.hover_fill}, {"danger", t.danger},
        {"success", t.success},       {"warning", t.warning},
    }};
    theme_heading(painter, t, f, {kThemeLeft, top}, std::string("Tokens (") + (t.dark ? "dark" : "light") + ")");
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Index 9 falls in column 2 of row 1, so its swatch starts at x 24 + 320 = 344 and y top +
        // 100. The 160 pitch leaves 12 points between swatches 148 wide.
        const Vec2 at{kThemeLeft + static_cast<float>(i % 7) * 160.0f, top + 26.0f + static_cast<float>(i / 7) * 74.0f};
        const Rect swatch = Rect::from_min_size(at, {148.0f, 34.0f});
        // The hairline keeps a swatch visible when its token matches the page behind it, and
        // drawing it inside leaves the swatch's size unchanged.
        painter.add(RectShape{swatch, CornerRadius::same(6), tokens[i].second, {1.0f, t.border}, StrokeKind::Inside});
        ui_kit::paint_text(painter, {at.x, swatch.max.y + 4.0f}, Align2::left_top(), tokens[i].first, f.caption, t.text);
        // The value is anchored to the swatch's right edge and the name to its left, so both share
        // one line of 148 points.
        ui_kit::paint_text(painter, {swatch.max.x, swatch.max.y + 4.0f}, Align2::right_top(), hex_text(tokens[i].second),
                           f.caption, t.text_muted);
    }
}

// Every control style at rest, hovered, pressed, selected, tinted, and tinted while selected.
void draw_controls(const Painter& painter, const KitTheme& t, const Fonts& f, float top) {
    using ui_kit::ControlStyle;
    const std::array<std::pair<const char*, ControlStyle>, 5> styles = {{{"Primary", ControlStyle::Primary},
                                                                         {"Secondary", ControlStyle::Secondary},
                                                                         {"Ghost", ControlStyle::Ghost},
                                                                         {"DangerSoft", ControlStyle::DangerSoft},
                                                                         {"Danger", ControlStyle::Danger}}};
    // The order matters, since the loop below tests column numbers: 1 and 2 take the hover fill, 2
    // is also pressed, 3 and 5 are selected, 4 and 5 are tinted. Moving a caption means changing
    // those tests.
    const std::array<const char*, 6> states = {"rest", "hovered", "pressed", "selected", "tinted", "tinted, selected"};
    // The last column ends at 114 + 5 × 104 + 96 = 730, which leaves 40 points before the tracks
    // at 770.
    constexpr float kColumns = kThemeLeft + 90.0f, kPitch = 104.0f, kWidth = 96.0f;
    theme_heading(painter, t, f, {kThemeLeft, top}, "Control surfaces");
    for (size_t column = 0; column < states.size(); ++column) {
        ui_kit::paint_text(painter, {kColumns + static_cast<float>(column) * kPitch + kWidth / 2.0f, top + 26.0f},
                           Align2::center_top(), states[column], f.caption, t.text_muted);
    }
    for (size_t row = 0; row < styles.size(); ++row) {
        const float y = top + 46.0f + static_cast<float>(row) * 38.0f;
        ui_kit::paint_text(painter, {kThemeLeft, y + 14.0f}, Align2::left_center(), styles[row].first, f.caption, t.text_muted);
        for (size_t column = 0; column < states.size(); ++column) {
            const bool selected = column == 3 || column == 5;
            const std::optional<Color32> tint = column >= 4 ? std::optional(t.success) : std::nullopt;
            // The colours depend on style, selection and tint but not on the pointer, so hovering
            // is shown by taking hover_fill in place of fill when painting.
            const ui_kit::ControlColours c = ui_kit::control_colours(t, styles[row].second, selected, tint);
            const bool hot = column == 1 || column == 2;
            const Rect body = Rect::from_min_size({kColumns + static_cast<float>(column) * kPitch, y}, {kWidth, 28.0f});
            ui_kit::ControlSurfaceState state;
            // The surface painter takes the style as a plain number, so this cast hands it the
            // enum's own value; the other state fields keep their defaults.
            state.kind = static_cast<uint8_t>(styles[row].second);
            ui_kit::paint_control_surface(painter, body, 4, hot ? c.hover_fill : c.fill,
                                          c.show_border ? std::optional(c.border) : std::nullopt, state, column == 2);
            ui_kit::paint_text(painter, (body.min + body.max) * 0.5f, Align2::center_center(), "Export", f.label, c.content);
        }
    }
}

// Sunken tracks in the three mark modes, at rest and pressed.
void draw_tracks(const Painter& painter, const KitTheme& t, const Fonts& f, Vec2 at) {
    theme_heading(painter, t, f, at, "Sunken tracks");
    const std::array<const char*, 3> modes = {"soft mark", "lit mark", "no mark"};
    // One base colour serves all the tracks, so they differ only in mark mode and in being
    // pressed.
    const Color32 base = ui_kit::mix_colours(t.raised, t.text, 0.048f);
    // The loop index is itself the mode handed to the track painter, so the captions must stay in
    // the order of its mode numbers.
    for (uint8_t mode = 0; mode < 3; ++mode) {
        const float y = at.y + 46.0f + mode * 38.0f;
        ui_kit::paint_text(painter, {at.x, y + 14.0f}, Align2::left_center(), modes[mode], f.caption, t.text_muted);
        // The same counter serves as column and state: 0 puts the resting track at x + 70, 1 the
        // pressed one at x + 190.
        for (int pressed = 0; pressed < 2; ++pressed) {
            const Rect track = Rect::from_min_size({at.x + 70.0f + pressed * 120.0f, y}, {108.0f, 28.0f});
            ui_kit::paint_sunken_track({base, t.accent_strong, mode}, painter, track, pressed == 1);
        }
    }
    // The 54 is half a track's width of 108, which centres this caption over the first column and
    // the next one over the second.
    ui_kit::paint_text(painter, {at.x + 70.0f + 54.0f, at.y + 26.0f}, Align2::center_top(), "rest", f.caption, t.text_muted);
    ui_kit::paint_text(painter, {at.x + 190.0f + 54.0f, at.y + 26.0f}, Align2::center_top(), "pressed", f.caption,
                       t.text_muted);
}

// Gradients, shadows and inner highlights on raised cards.
void draw_depth(const Painter& painter, const KitTheme& t, const Fonts& f, float top) {
    theme_heading(painter, t, f, {kThemeLeft, top}, "Gradients, shadows, inner highlights");
    const float y = top + 30.0f;
    // The amounts depend on the theme: in the light one no white is mixed into the top and only
    // 0.08 of black into the bottom, against 0.10 and 0.25 in the dark one.
    const Color32 light_top = ui_kit::mix_colours(t.raised, Color32::from_rgb(255, 255, 255), t.dark ? 0.10f : 0.0f);
    const Color32 dark_bottom = ui_kit::mix_colours(t.raised, Color32::from_rgb(0, 0, 0), t.dark ? 0.25f : 0.08f);
    ui_kit::paint_gradient_rounded_rect(painter, Rect::from_min_size({kThemeLeft, y}, {110, 64}), CornerRadius::same(8),
                                        {light_top, dark_bottom});
    // A radius of 255 is far more than half the height of 32, which asks for fully rounded ends.
    ui_kit::paint_gradient_rounded_rect(painter, Rect::from_min_size({kThemeLeft + 126, y + 16}, {110, 32}), CornerRadius::same(255),
                                        {t.accent, ui_kit::shade_colour(t.accent, true, 0.35f)});
    // Two corners of 16 and two square ones in one shape show that the gradient follows a separate
    // radius at each corner.
    ui_kit::paint_gradient_rounded_rect(painter, Rect::from_min_size({kThemeLeft + 252, y}, {64, 64}), CornerRadius{16, 0, 0, 16},
                                        {t.success, t.warning});
    // A shadow needs more opacity to show on a dark surface, hence 150 against 40. Black has zero
    // colour channels at any alpha, so the premultiplied form needs no scaling.
    const Shadow soft{0, 6, 18, 0, Color32::from_premultiplied(0, 0, 0, t.dark ? 150 : 40)};
    for (int i = 0; i < 2; ++i) {
        const Rect card = Rect::from_min_size({kThemeLeft + 348 + i * 130.0f, y}, {110, 64});
        // The order is shadow, card, highlight: the opaque card covers the part of the shadow
        // beneath it, and a highlight painted before the card would be hidden.
        ui_kit::paint_shadow(painter, card, CornerRadius::same(8), soft);
        painter.add(RectShape{card, CornerRadius::same(8), t.raised, {1.0f, t.border}, StrokeKind::Inside});
        if (i == 1) ui_kit::paint_inner_highlight(painter, card, 8, 8, Color32::from_rgb(255, 255, 255));
        ui_kit::paint_text(painter, (card.min + card.max) * 0.5f, Align2::center_center(),
                           i == 0 ? "shadow" : "+ highlight", f.caption, t.text_muted);
    }
}

// Both scrims over a striped patch, and a sheet card with its shadow and outline.
void draw_sheet(const Painter& painter, const KitTheme& t, const Fonts& f, Vec2 at) {
    theme_heading(painter, t, f, at, "Scrims and a sheet card");
    const float y = at.y + 30.0f;
    for (int strong = 0; strong < 2; ++strong) {
        const Rect patch = Rect::from_min_size({at.x + strong * 110.0f, y}, {100, 120});
        // Five stripes of 20 fill the patch's width of 100, alternating from the warning colour,
        // so the scrim is seen over two different hues.
        for (int stripe = 0; stripe < 5; ++stripe) {
            const Color32 colour = stripe % 2 ? t.accent : t.warning;
            painter.rect_filled(Rect::from_min_size({patch.min.x + stripe * 20.0f, y}, {20, 120}), {}, colour);
        }
        // The scrim starts 40 points down, leaving the top third of the patch bare for comparison.
        ui_kit::paint_scrim(painter, {{patch.min.x, y + 40}, patch.max}, 0, strong == 1, 1.0f);
        ui_kit::paint_text(painter, {patch.min.x + 50, patch.max.y + 6}, Align2::center_top(), strong ? "strong" : "normal",
                           f.caption, t.text_muted);
    }
    const Rect card = Rect::from_min_size({at.x + 240.0f, y}, {250, 120});
    // The shadow is optional and is skipped when none is returned. It goes in before the card's
    // fill so that it lies beneath it.
    if (auto shadow = ui_kit::sheet_shadow(card, ui_kit::kSheetCornerRadius, t.dark, 1.0f)) painter.add(*shadow);
    painter.rect_filled(card, CornerRadius::same(ui_kit::kSheetCornerRadius), t.raised);
    ui_kit::paint_text(painter, {card.min.x + 20, card.min.y + 22}, Align2::left_top(), "Export finished", f.heading, t.text);
    ui_kit::paint_text(painter, {card.min.x + 20, card.min.y + 46}, Align2::left_top(), "Mix saved beside the source file.",
                       f.caption, t.text_muted);
    // The outline follows the fill and the text, since the fill would cover it.
    ui_kit::paint_sheet_outline(painter, card, ui_kit::kSheetCornerRadius, t, 1.0f);
    // The kit decides where the corner slot lies; the frame and the cross are placed from that
    // rectangle, so they follow if the kit moves it.
    const Rect slot = ui_kit::sheet_corner_rect(card);
    painter.rect_stroke(slot, CornerRadius::same(6), {1.0f, t.border}, StrokeKind::Inside);
    ui_kit::paint_text(painter, (slot.min + slot.max) * 0.5f, Align2::center_center(), "×", f.label, t.text_muted);
}

}  // namespace

// The theme must already be set in the context when this runs. Sections sharing a top sit side by
// side: the depth samples end at x 24 + 348 + 130 + 110 = 612, just short of the sheet section at
// 620. The last control row ends at y 426, above the next sections at 450.
void draw_theme_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const KitTheme theme = ui_kit::theme_for_ctx(ctx);
    const Fonts fonts;
    draw_tokens(painter, theme, fonts, 18.0f);
    draw_controls(painter, theme, fonts, 200.0f);
    draw_tracks(painter, theme, fonts, {770.0f, 200.0f});
    draw_depth(painter, theme, fonts, 450.0f);
    draw_sheet(painter, theme, fonts, {620.0f, 450.0f});
}

}  // namespace veltrane::tools
