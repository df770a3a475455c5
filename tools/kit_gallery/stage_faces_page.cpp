/*
 * Paints two sections: a strip of swatches, one per stage page, showing that page's theme on text
 * and a real button, and below it one row per page with its dials, inactive and active. The page
 * number, called tab, ties everything together: it indexes the names and the dial lists and
 * selects the style, colours and dial shapes. All rows read one sample patch, so a parameter that
 * appears on two pages has the same value on both. Positions are computed by hand from the
 * constants, top to bottom.
 */
#include "tools/kit_gallery/stage_faces_page.h"

#include <string>
#include <vector>

#include "app/views/common/controls/stage_layout.h"
#include "app/views/glyphs/stage_glyph_face.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/button/button.h"
#include "ui_kit/text_painting.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

constexpr float kStageFacesLeft = 20.0f;
constexpr float kStageFacesTop = 16.0f;
constexpr float kSwatchWidth = 186.0f;
constexpr float kSwatchHeight = 92.0f;
constexpr Vec2 kStageFacesCell{84.0f, 78.0f};
constexpr float kStageFacesPairGap = 10.0f;
constexpr float kLabelWidth = 78.0f;
// 78 for the cell plus 34 for the caption above it and the space around it, 112 in all. The
// painted body is 8 shorter, which leaves the gap between rows.
constexpr float kRowHeight = kStageFacesCell.y + 34.0f;

// Indexed by tab, like kPageDials. Both need seven entries in the same order, because the loops
// below run over tabs 0 to 6 without checking a size.
const char* const kPageNames[] = {"Tone", "Contour", "Dynamics", "Colour", "Image", "Limit", "Overview"};

struct Dial {
    // Cast straight to ParamId without a range check, so it has to be the number of an existing
    // parameter.
    uint32_t id;
    float live = 0.0f;  // contour rings: the live cut in dB
};

// The dials of each page, in page order; the page's layout says what each shows.
const std::vector<Dial> kPageDials[] = {
    {{1}, {2}, {4}, {6}, {8}, {9}},
    {{10, 0.0f}, {11, 7.5f}, {12, 15.0f}},
    {{13}, {14}, {15}, {16}, {17}, {18}, {19}},
    {{20}, {21}, {22}},
    {{23}, {24}, {25}, {26}},
    {{27}, {28}, {29}, {30}, {31}},
    {{0}, {27}, {4}, {18}, {22}, {23}},
};

// Parameters not listed keep their default value. The settings move many dials off their defaults
// so that the faces have something to show.
Patch stage_faces_gallery_patch() {
    Patch patch = default_patch();
    const std::pair<ParamId, float> settings[] = {
        {ParamId::Input, 3},      {ParamId::LowCut, 40},         {ParamId::Bass, 5},
        {ParamId::Body, -4},      {ParamId::Presence, 6},        {ParamId::Air, 3},
        {ParamId::BassControl, 30}, {ParamId::LowMidControl, 60}, {ParamId::HarshnessControl, 90},
        {ParamId::Ratio, 4},      {ParamId::Threshold, -30},     {ParamId::CompressionMix, 60},
        {ParamId::Transients, 25}, {ParamId::Drive, 12},         {ParamId::SaturationMix, 70},
        {ParamId::Width, 140},    {ParamId::Balance, -20},       {ParamId::SideAir, 2},
        {ParamId::Gain, 4},       {ParamId::StereoLink, 40},
    };
    for (const auto& [id, value] : settings) set_patch_value(patch, id, value);
    return patch;
}

// A stand-in for the dials' own accents: warm on Dynamics, Colour and Overview, the style's accent on
// Tone and for Balance, else its glow.
Color32 face_colour(const StageStyle& style, uint8_t tab, uint32_t id) {
    switch (tab) {
        case 0: return style.accent;
        case 2: return Color32::from_rgb(248, 197, 136);
        case 3: return Color32::from_rgb(255, 188, 70);
        case 6: return Color32::from_rgb(255, 185, 83);
        // Covers Contour, Image and Limit. The id test matters on Image, the one page among these
        // that lists dial 25.
        default: return id == 25 ? style.accent : style.glow;
    }
}

// Bipolar ranges mark where 0 sits.
KnobState knob_for(const Patch& patch, uint32_t id, Rect rect, bool active) {
    const ParamSpec& spec = param_spec(static_cast<ParamId>(id));
    KnobState knob;
    knob.knob_rect = rect;
    knob.position = patch_value_normalized(patch, static_cast<ParamId>(id));
    knob.active = active;
    // Both comparisons are strict, so a range that begins or ends at 0, such as 0 to 100, gets no
    // marker and falls back to a reference of 0.5.
    knob.marker = spec.min < 0.0f && spec.max > 0.0f;
    knob.reference = knob.marker ? normalize_parameter(spec, 0.0f) : 0.5f;
    return knob;
}

void draw_swatches(Context& ctx, float top) {
    for (uint8_t tab = 0; tab < 7; ++tab) {
        const StageStyle style = stage_style(tab);
        const ui_kit::KitTheme theme = stage_theme(style);
        // Swatches repeat every 186 + 8 = 194, so tab 2 starts at x = 20 + 2 * 194 = 408.
        const Rect rect = Rect::from_min_size({kStageFacesLeft + tab * (kSwatchWidth + 8.0f), top}, {kSwatchWidth, kSwatchHeight});
        UiOptions options = UiOptions::at(rect);
        // Each swatch is a root region of its own, so the tab number goes into the id; with one
        // shared id the seven regions and their buttons could be confused with one another.
        options.id = WidgetId::from_text("gallery.stage-swatch").child_number(tab);
        Ui root(ctx, options);
        with_scoped_stage_theme(root, theme, [&](Ui& ui) {
            // Looked up again from inside the scope instead of reusing theme, so that the swatch
            // shows the colours a widget there would find.
            const ui_kit::KitTheme inside = ui_kit::theme_for_ui(ui);
            const Painter painter = ui.painter();
            painter.rect_filled(rect, CornerRadius::same(6), inside.surface);
            painter.rect_stroke(rect, CornerRadius::same(6), {1.0f, inside.border}, StrokeKind::Inside);
            const FontId font{12.0f, proportional_family()};
            ui_kit::paint_text(painter, rect.min + Vec2{10, 8}, Align2::left_top(), kPageNames[tab], font, inside.text);
            ui_kit::paint_text(painter, rect.min + Vec2{10, 25}, Align2::left_top(),
                               std::string(inside.dark ? "dark · " : "light · ") + std::string(style.face_name),
                               FontId{11.0f, proportional_family()}, inside.text_muted);
            // Puts the dot 16 in from the right edge and 16 below the top. For the first swatch,
            // whose lower right corner is (206, 132), the centre is (190, 56).
            painter.circle_filled(rect.max - Vec2{16, kSwatchHeight - 16}, 5.0f, inside.accent_strong);
            Ui button_row = ui.child(Rect{rect.min + Vec2{10, 50}, rect.max - Vec2{10, 8}}, Layout::left_to_right());
            ui_kit::ButtonSpec spec;
            spec.label = "Button";
            spec.size = ui_kit::ControlSize::Small;
            ui_kit::show_button(button_row, spec);
        });
    }
}

void draw_page_row(Context& ctx, const Painter& painter, const Patch& patch, uint8_t tab, float top) {
    const StageStyle style = stage_style(tab);
    const ui_kit::KitTheme theme = stage_theme(style);
    const auto& dials = kPageDials[tab];
    const float width = kLabelWidth + static_cast<float>(dials.size()) * (2.0f * kStageFacesCell.x + kStageFacesPairGap);
    // As wide as the dials need: each takes 2 * 84 + 10 = 178, so the seven on Dynamics give 78 +
    // 7 * 178 = 1324.
    const Rect body = Rect::from_min_size({kStageFacesLeft, top}, {width, kRowHeight - 8.0f});
    // The body is filled first because everything after it is painted on top.
    painter.rect_filled(body, CornerRadius::same(6), style.body);
    ui_kit::paint_text(painter, body.min + Vec2{10, 10}, Align2::left_top(), kPageNames[tab],
                       FontId{12.0f, proportional_family()}, style.ink);
    DialPalette palette = dark_face_palette();
    palette[4] = theme.text;
    const FontId caption{10.5f, proportional_family()};
    float x = body.min.x + kLabelWidth;
    for (const Dial& dial : dials) {
        const std::string name(param_spec(static_cast<ParamId>(dial.id)).name);
        // x + 84 is where the two cells of a pair meet, so the name is centred over both.
        ui_kit::paint_text(painter, {x + kStageFacesCell.x, top + 6.0f}, Align2::center_top(), name, caption, theme.text_muted);
        DialFace face;
        face.style = style;
        face.colour = face_colour(style, tab, dial.id);
        face.live_value = dial.live;
        face.parameter_id = dial.id;
        // Asked with the tab as well as the id, because Overview repeats dials from other pages:
        // id 4, for instance, is on Tone too.
        const DialKindWeight look = dial_kind_and_weight(tab, static_cast<ParamId>(dial.id));
        face.shape = look.shape;
        face.cap_style = look.cap_style;
        face.page_tab = tab;
        // Other shapes get a null response, so the computation is skipped for them. Where there is
        // one, both states share it.
        const auto response =
            look.shape == DialShape::ResponseFace ? compute_parameter_response(dial.id, 48000, patch) : nullptr;
        for (bool active : {false, true}) {
            // The active cell begins right where the inactive one ends, so the clip rectangle is
            // what keeps one face from painting into the other.
            const Rect cell = Rect::from_min_size({x + (active ? kStageFacesCell.x : 0.0f), top + 24.0f}, kStageFacesCell);
            stage_glyph_face(ctx, face, painter.with_clip_rect(cell), knob_for(patch, dial.id, cell, active), palette,
                             response);
        }
        x += 2.0f * kStageFacesCell.x + kStageFacesPairGap;
    }
}

}  // namespace

void draw_stage_faces_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const ui_kit::KitTheme window = ui_kit::theme_for_ctx(ctx);
    painter.rect_filled(painter.clip_rect(), CornerRadius{}, window.background);
    const FontId heading{13.0f, proportional_family()};
    ui_kit::paint_text(painter, {kStageFacesLeft, kStageFacesTop}, Align2::left_top(), "Stage themes", heading, window.text);
    draw_swatches(ctx, kStageFacesTop + 24.0f);
    // Works out to 16 + 24 + 92 + 18 = 150. The rows start 24 lower at 174, and the last one, tab
    // 6, at 174 + 6 * 112 = 846.
    const float faces_top = kStageFacesTop + 24.0f + kSwatchHeight + 18.0f;
    ui_kit::paint_text(painter, {kStageFacesLeft, faces_top}, Align2::left_top(),
                       "Dial faces by page: each dial inactive, then active", heading, window.text);
    const Patch patch = stage_faces_gallery_patch();
    for (uint8_t tab = 0; tab < 7; ++tab) {
        draw_page_row(ctx, painter, patch, tab, faces_top + 24.0f + tab * kRowHeight);
    }
}

}  // namespace veltrane::tools
