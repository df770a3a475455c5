/*
 * Paints text and colour samples straight through the painter, without widgets, working down the
 * page. The palettes and the parameter values return the y below them, and the next section starts
 * from it. Levels and names are the exception: they sit beside the parameter values and return
 * nothing. A single look, built per draw, gives every section the same theme, language and fonts,
 * so nothing is kept between draws.
 */
#include "tools/kit_gallery/studio_text_page.h"

#include <array>
#include <string>
#include <utility>

#include "app/state/studio_palette.h"
#include "app/text/studio_names.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/text_line.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::KitTheme;

constexpr float kStudioTextLeft = 24.0f;
// Right limit of the levels and names column; the sections on the left don't use it.
constexpr float kRight = 1356.0f;

// The page sets only the theme and the language; the fonts come from these default initialisers.
// Members added before them would shift what the page's braces fill.
struct Look {
    KitTheme theme;
    LanguageCode code;
    FontId caption{11.0f, proportional_family()};
    FontId body{13.0f, proportional_family()};
    FontId heading{13.5f, named_family(ui_kit::kEmphasisFamily)};
};

// Returns the y where the section's content starts: the bottom of the painted text plus 8 points,
// so it follows the real line height.
float studio_text_heading(const Painter& painter, const Look& look, float top, const std::string& text) {
    return ui_kit::paint_text(painter, {kStudioTextLeft, top}, Align2::left_top(), text, look.heading, look.theme.text).max.y + 8.0f;
}

// The twelve tokens the studio replaces, as labelled swatches with their values; one row per variant.
float draw_palettes(const Painter& painter, const Look& look, float top) {
    top = studio_text_heading(painter, look, top, "Studio palette (light, dark)");
    // Light comes first, in the order the heading gives.
    for (const bool dark : {false, true}) {
        // Built for each variant whatever theme the page has, so both rows show on either body.
        const StudioPalette p = build_studio_palette(dark);
        const std::array<std::pair<const char*, Color32>, 12> tokens = {{
            {"background", p.background}, {"surface", p.surface}, {"raised", p.raised}, {"text", p.text},
            {"muted text", p.text_muted}, {"border", p.border}, {"accent", p.accent}, {"accent strong", p.accent_strong},
            {"on-accent", p.on_accent}, {"accent tint", p.accent_tint}, {"subtle fill", p.hover_fill}, {"success", p.success},
        }};
        for (size_t i = 0; i < tokens.size(); ++i) {
            // A step of 111 points is a swatch of 103 and a gap of 8. The twelfth starts at 24 +
            // 11 × 111 = 1245 and ends at 1348.
            const Rect swatch = Rect::from_min_size({kStudioTextLeft + static_cast<float>(i) * 111.0f, top}, {103.0f, 30.0f});
            // Only the fill comes from the variant. Border and labels use the page's own theme,
            // because they stand on its background and the dark variant's text could vanish on a
            // light page.
            painter.add(RectShape{swatch, CornerRadius::same(5), tokens[i].second, {1.0f, look.theme.border}, StrokeKind::Inside});
            ui_kit::paint_text(painter, {swatch.min.x, swatch.max.y + 3.0f}, Align2::left_top(), tokens[i].first,
                               look.caption, look.theme.text);
            ui_kit::paint_text(painter, {swatch.min.x, swatch.max.y + 17.0f}, Align2::left_top(), hex_text(tokens[i].second),
                               look.caption, look.theme.text_muted);
        }
        // Covers the 30-point swatch and the two caption lines that start 3 and 17 points below
        // it.
        top += 70.0f;
    }
    return top;
}

// Each unit kind through parameters at their edges: the label, then the values.
float draw_parameter_values(const Painter& painter, const Look& look, float top) {
    top = studio_text_heading(painter, look, top, "Parameter values");
    struct Row {
        ParamId id;
        std::array<float, 5> values;
    };
    using P = ParamId;
    // Many values sit beside a rounding step or a threshold: -0.04 becomes zero at one decimal,
    // 0.04 and 0.05 round apart, 999.6 reaches 1000 as a whole number, and 0.49 and 0.5 lie on
    // either side of one half. Each row needs five values, since a missing one would become 0; the
    // on/off rows repeat theirs to fill up.
    const Row rows[] = {
        {P::Input, {-24.0f, -0.04f, 0.0f, 2.0f, 24.0f}},          {P::Bass, {-8.0f, 0.04f, 0.05f, 2.0f, 8.0f}},
        {P::Threshold, {-48.0f, -18.0f, -0.04f, 0.0f, -1.5f}},    {P::Drive, {0.0f, 6.0f, 12.5f, 23.96f, 24.0f}},
        {P::Amount, {0.0f, 0.5f, 42.4f, 100.0f, 150.0f}},         {P::Transients, {-100.0f, -0.5f, -0.4f, 0.0f, 100.0f}},
        {P::LowCut, {0.0f, 0.4f, 0.6f, 35.0f, 100.0f}},           {P::PresenceFrequency, {900.0f, 999.6f, 1000.0f, 2800.0f, 7500.0f}},
        {P::Attack, {0.2f, 9.96f, 10.0f, 25.0f, 100.0f}},          {P::Ratio, {1.0f, 2.0f, 2.55f, 4.0f, 10.0f}},
        {P::ToneEnabled, {0.0f, 0.49f, 0.5f, 1.0f, 1.0f}},         {P::Bypass, {0.0f, 0.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Row& row : rows) {
        // Labels and values share a centre line: CJK and Latin lines differ in height.
        const float middle = top + 9.0f;
        ui_kit::paint_text(painter, {kStudioTextLeft, middle}, Align2::left_center(), std::string(parameter_label(look.code, row.id)),
                           look.body, look.theme.text_muted);
        for (size_t i = 0; i < row.values.size(); ++i) {
            // Right-aligned so that the ends of the numbers line up, at x 324, 424 and on to 724.
            // That leaves 36 points before the levels column at 760.
            ui_kit::paint_text(painter, {kStudioTextLeft + 300.0f + static_cast<float>(i) * 100.0f, middle}, Align2::right_center(),
                               format_parameter_value(look.code, row.id, row.values[i]), look.body, look.theme.text);
        }
        top += 20.0f;
    }
    return top;
}

// Levels, percentages and the names, in a column to the right of the values.
void draw_levels_and_names(const Painter& painter, const Look& look, float top) {
    const float x = 760.0f;
    // Captures top by reference and moves it down 20 points per call, so the lines stack in the
    // order of the calls below.
    const auto line = [&](const std::string& caption, const std::string& text) {
        ui_kit::paint_text(painter, {x, top}, Align2::left_top(), caption, look.caption, look.theme.text_muted);
        // The text starts at 870 and has 486 points up to the right limit; the long name lists
        // depend on being cut there.
        layout_text_line(painter, Rect::from_min_size({x + 110.0f, top - 1.0f}, {kRight - x - 110.0f, 18.0f}),
                                 Align2::left_top(), text, 13.0f, look.theme.text);
        top += 20.0f;
    };
    std::string levels;
    // At one decimal -99.96 rounds to -100.0, the same as its neighbour, while -0.04 rounds to
    // zero from below.
    for (const float level : {-250.0f, -100.0f, -99.96f, -14.04f, -0.04f, 3.26f}) levels += format_level_db(look.code, level) + "   ";
    line("Levels (dB)", levels);
    std::string percents;
    for (const uint32_t percent : {0u, 42u, 150u}) percents += format_percent(look.code, percent) + "   ";
    line("Percent", percents);
    std::string stages;
    for (int stage = 0; stage < kStageSectionCount; ++stage) {
        stages += std::string(stage_name(look.code, static_cast<ParamSection>(stage))) + " · ";
    }
    // Drops the last separator. It is four bytes long, not three, because the middle dot takes two
    // in UTF-8; another separator needs another count here.
    line("Stages", stages.substr(0, stages.size() - 4));
    // Splits the names over two lines, values 0 to 5 and then 6 to 11, so the genre numbering has
    // to cover 0 to 11 without gaps. The second line has no caption.
    for (int half = 0; half < 2; ++half) {
        std::string genres;
        for (int genre = half * 6; genre < half * 6 + 6; ++genre) genres += std::string(genre_name(look.code, static_cast<Genre>(genre))) + " · ";
        line(half == 0 ? "Genres" : "", genres.substr(0, genres.size() - 4));
    }
    const Program fresh = default_program();
    // A copy, so the same scene can be named twice below: untouched, and with one value changed.
    Scene edited = fresh.scene(SceneSlot::A);
    edited.patch.values[index_of(ParamId::Bass)] = 1.5f;
    line("Preset names", std::string(preset_display_name(look.code, fresh.scene(SceneSlot::A))) + " · " +
                             std::string(preset_display_name(look.code, edited)) + " · " +
                             std::string(preset_display_name(look.code, fresh.scene(SceneSlot::B))));
}

// layout_text_line cut at narrowing widths, and the nine alignments in one box.
void draw_text_lines(const Painter& painter, const Look& look, float top) {
    top = studio_text_heading(painter, look, top, "One-line text");
    const Color32 frame = look.theme.border;
    const std::string text = std::string(parameter_label(look.code, ParamId::PresenceFrequency)) + " " +
                             format_parameter_value(look.code, ParamId::PresenceFrequency, 2800.0f) + " · " +
                             std::string(parameter_label(look.code, ParamId::LimiterRelease));
    // The last width is zero, which shows what is drawn when there is no room at all.
    for (const float width : {360.0f, 200.0f, 120.0f, 60.0f, 0.0f}) {
        const Rect rect = Rect::from_min_size({kStudioTextLeft, top}, {width, 20.0f});
        // Stroked outside the rectangle, so the frame takes nothing from the width being tested.
        painter.rect_stroke(rect, {}, {1.0f, frame}, StrokeKind::Outside);
        layout_text_line(painter, rect, Align2::left_center(), text, 13.0f, look.theme.text);
        top += 28.0f;
    }
    // Goes back up by the five 28-point steps to stand level with the first line. Its height of 4
    // × 28 + 20 = 132 ends it level with the last one, and x 420 clears the widest line, which
    // ends at 384.
    const Rect box = Rect::from_min_size({420.0f, top - 5.0f * 28.0f}, {520.0f, 132.0f});
    painter.rect_stroke(box, {}, {1.0f, frame}, StrokeKind::Outside);
    for (const Align ax : {Align::Min, Align::Center, Align::Max}) {
        for (const Align ay : {Align::Min, Align::Center, Align::Max}) {
            // Gives each position its own label. With the alignments numbered 0 to 2 the ids run
            // from 13 to 21, so those have to be valid parameters; center and max give 13 + 3 + 2
            // = 18.
            const ParamId id = static_cast<ParamId>(13 + static_cast<int>(ax) * 3 + static_cast<int>(ay));
            layout_text_line(painter, box, {ax, ay}, std::string(parameter_label(look.code, id)), 12.0f,
                                     look.theme.accent_strong);
        }
    }
}

}  // namespace

void draw_studio_text_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const Look look{ui_kit::theme_for_ctx(ctx), ui_kit::language_or_english(ui_kit::active_language(ctx))};
    float top = draw_palettes(painter, look, 20.0f);
    top += 12.0f;
    // Kept because the next call moves top below the values, while the levels column starts beside
    // them.
    const float values_top = top;
    top = draw_parameter_values(painter, look, top);
    // 21.5 is the heading's font size of 13.5 plus its 8-point gap, which puts the first line near
    // the first parameter row.
    draw_levels_and_names(painter, look, values_top + 21.5f);
    // Starting below the values is enough: their twelve rows take 240 points, the six lines beside
    // them only 120.
    draw_text_lines(painter, look, top + 16.0f);
}

}  // namespace veltrane::tools
