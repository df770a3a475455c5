/*
 * Checks the timeline's parts without drawing the whole timeline: time formatting, the segment
 * readout, the passage chips and the hover texts. The readout tests collect the painted shapes and
 * compare them with positions worked out by hand, so a changed advance, cell cap or offset in the
 * painter fails here. The chip width test needs a live context and Ui because it measures against
 * an installed theme and its item spacing. The text tests call plain functions on a view filled in
 * field by field, and their expected strings also fix the wording of the translations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "app/text/app_catalog.h"
#include "app/views/common/button_measure.h"
#include "app/views/timeline/passage_chips.h"
#include "app/views/timeline/play_time.h"
#include "app/views/timeline/time_readout.h"
#include "app/views/timeline/timeline_texts.h"
#include "engine/analysis/track_analysis.h"
#include "studio_kit/components/readout/segment_digit.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::app {
namespace {

using toolkit::CircleShape;
using toolkit::Color32;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using ui_kit::testing::only;
namespace language = ui_kit::language;

TEST(PlayTime, FormatsMinutesSecondsAndTenths) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds;
        ui_kit::LanguageCode lang;
        const char* expected;
    };
    // Tenths are cut, not rounded: 83.47 gives 23.4 seconds where rounding would give 23.5, and
    // 59.99 stays at 59.9 without carrying into the next minute. Minutes have at least two digits
    // and grow to a third at 6000 s, with no hours field. German and Russian take the decimal
    // comma, English and Japanese the point. Negative, NaN and minus infinite input read as zero,
    // still with the language's own mark.
    const Case cases[] = {
        {83.47, language::English, "01:23.4"},
        {6000.0, language::English, "100:00.0"},
        {83.47, language::German, "01:23,4"},
        {83.47, language::Russian, "01:23,4"},
        {83.47, language::Japanese, "01:23.4"},
        {0.0, language::English, "00:00.0"},
        {59.99, language::English, "00:59.9"},
        {-3.0, language::English, "00:00.0"},
        {kNaN, language::German, "00:00,0"},
        {-kInf, language::English, "00:00.0"},
    };
    for (const Case& k : cases) EXPECT_EQ(format_play_time(k.seconds, k.lang), k.expected) << k.seconds;
    // Beyond any real track the conversion saturates instead of being undefined.
    EXPECT_FALSE(format_play_time(kInf, language::English).empty());
}

TEST(TimeReadout, DrawsSegmentsDotsAndTheCommaTail) {
    const Color32 colour = Color32::from_rgb(57, 240, 214);
    const Rect box{{0, 0}, {79, 32}};
    const auto shapes = ui_kit::testing::painted(
        [&](const toolkit::Painter& p) { paint_time_readout(p, box, format_play_time(83.47, language::German), colour); });
    // Five digits of seven hexagons; two dots for ":", one for "," with its tail.
    EXPECT_EQ(only<PathShape>(shapes).size(), 35u);
    const auto dots = only<CircleShape>(shapes);
    ASSERT_EQ(dots.size(), 3u);
    // w = 5 × 1.38 + 2 × 0.63 = 8.16 digit heights; (79 − 6) / 8.16 is over the cap, so the cell is 6.6.
    const float cell = 6.6f;
    // Box centre 16 less 5.8 puts the line at 10.2; the colon's dots then fall at 7.032 and 13.368
    // and the comma's at 16.14.
    const float line = 16.0f - 5.8f;
    EXPECT_NEAR(dots[0].center.y, line - 0.48f * cell, 1e-4f);
    EXPECT_NEAR(dots[1].center.y, line + 0.48f * cell, 1e-4f);
    EXPECT_FLOAT_EQ(dots[0].radius, 0.95f);
    EXPECT_NEAR(dots[2].center.y, line + 0.9f * cell, 1e-4f);
    EXPECT_FLOAT_EQ(dots[2].radius, 1.0f);
    const auto lines = only<SegmentShape>(shapes);
    // The tail is found by its start point, which the painter takes from the very value it used
    // for the dot, so exact equality holds whatever other line segments were painted.
    const auto tail_at = std::find_if(lines.begin(), lines.end(), [&](const SegmentShape& l) { return l.a == dots[2].center; });
    ASSERT_NE(tail_at, lines.end());
    const SegmentShape tail = *tail_at;
    EXPECT_FLOAT_EQ(tail.stroke.width, 1.0f);
    EXPECT_NEAR(tail.b.x, dots[2].center.x - 1.0f, 1e-4f);
    EXPECT_NEAR(tail.b.y, dots[2].center.y + 1.7f, 1e-4f);
    // The text is centred: the first digit's pen starts at 39.5 − w·cell/2.
    const float first_centre = 39.5f - 8.16f * cell / 2.0f + cell * 1.38f / 2.0f;
    // Seven paths per digit make index 6 the last segment of the first digit. Points 0 and 3 are
    // opposite ends of that hexagon, so their mean x is the digit's centre: 39.5 − 26.928 + 4.554
    // = 17.126.
    EXPECT_NEAR(only<PathShape>(shapes)[6].points[0].y, line, 1e-4f);  // the middle segment sits on the line
    EXPECT_NEAR((only<PathShape>(shapes)[6].points[0].x + only<PathShape>(shapes)[6].points[3].x) / 2.0f,
                first_centre, 1e-4f);
}

TEST(TimeReadout, FallsBackToTextAndCapsTheCell) {
    EXPECT_TRUE(readout_draws_segments("01:23.4"));
    EXPECT_TRUE(readout_draws_segments("01:23,4"));
    EXPECT_FALSE(readout_draws_segments("01:23 4"));
    EXPECT_FALSE(readout_draws_segments("-01:23.4"));

    // A long text in a narrow box: the cell shrinks to fit, (40 − 6) / (6 × 1.38 + 2 × 0.63).
    const Color32 colour = Color32::from_rgb(243, 242, 238);
    const auto shapes = ui_kit::testing::painted(
        [&](const toolkit::Painter& p) { paint_time_readout(p, Rect{{0, 0}, {40, 32}}, "100:00.0", colour); });
    const auto segments = only<PathShape>(shapes);
    // Six digits give 42 paths because a digit paints seven segments whatever its value, not just
    // the lit ones.
    ASSERT_EQ(segments.size(), 42u);
    // Six digits and two marks are 9.54 digit heights wide, so the cell is about 3.564, below the
    // 6.6 cap. The first path's first point lies one cell above the line, at about 6.636.
    const float cell = 34.0f / (6 * 1.38f + 2 * 0.63f);
    EXPECT_NEAR(segments[0].points[0].y, 16.0f - 5.8f - cell, 1e-4f);
}

TEST(PassageChips, ChipLooksAndActivity) {
    const Color32 colour = Color32::from_rgb(0xB7, 0x8F, 0xFF);
    const ui_kit::ButtonSpec chip = passage_chip_button("Quiet", ui_kit::IconId::Download, colour);
    EXPECT_EQ(chip.label, "Quiet");
    EXPECT_EQ(chip.size, ui_kit::ControlSize::Medium);
    EXPECT_EQ(chip.leading_icon, ui_kit::IconId::Download);
    EXPECT_EQ(chip.icon_colour, colour);
    EXPECT_EQ(chip.tint, colour);
    EXPECT_FALSE(chip.selected);
    ASSERT_TRUE(chip.font.has_value());
    EXPECT_FLOAT_EQ(chip.font->size, 12.0f);

    const Passage quiet{0.1f, 0.3f, -18.0f};
    EXPECT_TRUE(passage_is_active(quiet, quiet));
    // Differing only in loudness leaves the chip inactive.
    EXPECT_FALSE(passage_is_active(quiet, Passage{0.1f, 0.3f, -18.5f}));
    EXPECT_FALSE(passage_is_active(quiet, std::nullopt));
    EXPECT_FALSE(passage_is_active(std::nullopt, quiet));
    // Two empty optionals compare equal, so a plain comparison would mark a chip as active when
    // there is neither a passage nor a selection; the function has to rule that out.
    EXPECT_FALSE(passage_is_active(std::nullopt, std::nullopt));
}

TEST(PassageChips, WidthOfThePresentChips) {
    TrackAnalysis both;
    both.second_passage = Passage{0.1f, 0.3f, -18.0f};
    both.loudest_passage = Passage{0.5f, 0.7f, -9.0f};
    TrackAnalysis loud_only;
    loud_only.loudest_passage = both.loudest_passage;
    const TrackAnalysis none;
    toolkit::testing::Harness harness;
    harness.run([&](toolkit::Context& ctx) {
        for (const bool dark : {true, false}) {
            ui_kit::install_theme(dark ? ui_kit::dark_theme() : ui_kit::light_theme(), ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {700, 44}}));
            const float spacing = ui.style().spacing.item_spacing.x;
            StudioView view;
            view.language = language::German;
            EXPECT_EQ(passage_chips_width(ui, view, true), 0.0f);  // no track analysis
            view.analysis = &none;
            EXPECT_EQ(passage_chips_width(ui, view, false), 0.0f);
            view.analysis = &loud_only;
            // An icon chip counts 28 points plus one item spacing. The spacing is counted after
            // the last chip too, so two chips take exactly twice the width of one.
            EXPECT_FLOAT_EQ(passage_chips_width(ui, view, true), 28.0f + spacing);
            view.analysis = &both;
            EXPECT_FLOAT_EQ(passage_chips_width(ui, view, true), 2 * (28.0f + spacing));
            // Labelled chips measure their translated labels in the theme's chip colour.
            float labelled = 0.0f;
            for (const PassageRow& row : kPassageRows) {
                const std::string label(translate_app_text(language::German, row.label));
                // Guards the comparison below: if the catalogue handed back the English key, the
                // sum would still match without testing a translation.
                EXPECT_NE(label, row.label);
                labelled += text_width(passage_chip_button(label, row.icon, dark ? row.dark_colour : row.light_colour), ui) + spacing;
            }
            EXPECT_FLOAT_EQ(passage_chips_width(ui, view, false), labelled);
            EXPECT_GT(labelled, 2 * (28.0f + spacing));
        }
    });
    // The softer passage comes first.
    EXPECT_EQ(row_passage(kPassageRows[0], &both), both.second_passage);
    EXPECT_EQ(row_passage(kPassageRows[1], &both), both.loudest_passage);
    EXPECT_EQ(row_passage(kPassageRows[0], nullptr), std::nullopt);
}

TEST(TimelineTexts, HoverListsThePassagesUnderThePointerSofterFirst) {
    TrackAnalysis both;
    both.second_passage = Passage{0.2f, 0.6f, -18.24f};
    both.loudest_passage = Passage{0.5f, 0.9f, -9.0f};
    const TrackAnalysis no_pair;
    StudioView view;
    view.duration = 100.0f;
    view.analysis = &both;
    struct Case {
        const TrackAnalysis* analysis;
        float fraction;
        ui_kit::LanguageCode lang;
        const char* expected;
    };
    // With a duration of 100 s, the fraction times 100 is the time in seconds. At 0.55 the pointer
    // is inside both 0.2 to 0.6 and 0.5 to 0.9, so both are listed; at 0.6 it is only in the
    // second. The fractions used here are stored as floats a little above their decimal values, so
    // cutting to tenths still gives the expected digit. Keep that in mind when adding a case.
    const Case cases[] = {
        {&both, 0.1f, language::English, "00:10.0"},
        {&both, 0.3f, language::English, "00:30.0    Quiet    -18.2 LUFS"},
        {&both, 0.55f, language::English, "00:55.0    Quiet    -18.2 LUFS    Loud    -9.0 LUFS"},
        {&both, 0.6f, language::English, "01:00.0    Loud    -9.0 LUFS"},  // an end is not inside
        {&both, 0.55f, language::German, "00:55,0    Leise    -18,2 LUFS    Laut    -9,0 LUFS"},
        {&no_pair, 0.55f, language::English, "00:55.0"},
        {nullptr, 0.55f, language::English, "00:55.0"},
    };
    for (const Case& c : cases) {
        view.analysis = c.analysis;
        view.language = c.lang;
        EXPECT_EQ(strip_hover_text(view, c.fraction), c.expected) << c.fraction;
    }
}

TEST(TimelineTexts, ChipTooltips) {
    StudioView view;
    view.duration = 100.0f;
    const Passage loud{0.5f, 0.75f, -9.0f};
    EXPECT_EQ(passage_chip_tooltip(view, kPassageRows[1], loud, false),
              "Play a louder passage\n00:50.0 \u2013 01:15.0    -9.0 LUFS");
    // While active, the text ignores the passage and the row's hint: the French case below passes
    // the other row and still gets the translated leave text.
    EXPECT_EQ(passage_chip_tooltip(view, kPassageRows[1], loud, true), "Leave the loop and keep playing");
    view.language = language::French;
    EXPECT_EQ(passage_chip_tooltip(view, kPassageRows[0], loud, true), "Quitter la boucle et continuer la lecture");
}

}  // namespace
}  // namespace veltrane::app
