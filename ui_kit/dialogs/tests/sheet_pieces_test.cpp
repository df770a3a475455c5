// The shortcuts sheet's chips and key caps, the icon tile, the progress display pieces and the error
// trace box.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "toolkit/ui/rect_ops.h"
#include "ui_kit/dialogs/arc_points.h"
#include "ui_kit/dialogs/error_trace.h"
#include "ui_kit/dialogs/icon_tile.h"
#include "ui_kit/dialogs/progress_display.h"
#include "ui_kit/dialogs/shortcut_keys.h"
#include "ui_kit/dialogs/tests/region_rig.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/tests/hex_colour.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using testing::box;
using testing::only;
using testing::RegionRecord;
using testing::run_in_region;
using toolkit::Align;
using toolkit::Color32;
using toolkit::Layout;
using toolkit::Rect;
using toolkit::Ui;
using Keys = std::vector<std::string_view>;

// A plus both separates keys and can be a key, so the table fixes where each reading applies.
// Empty parts are dropped: "Ctrl+" gives Ctrl alone. A doubled plus at the end keeps one as a key:
// "Ctrl++" gives Ctrl and "+". In these cases the result is never an empty list; an empty text
// comes back as one empty key.
TEST(SplitShortcutKeys, TrimsPartsDropsEmptyOnesAndKeepsATrailingPlus) {
    const std::pair<std::string_view, Keys> cases[] = {
        {"Ctrl+K", {"Ctrl", "K"}},
        {"Ctrl+Shift+Z", {"Ctrl", "Shift", "Z"}},
        {"A + B", {"A", "B"}},
        {"Ctrl++", {"Ctrl", "+"}},
        {"Ctrl+Shift++", {"Ctrl", "Shift", "+"}},
        {"+", {"+"}},
        {"", {""}},
        {"++", {"+"}},
        {"Ctrl+", {"Ctrl"}},
        {" + ", {" + "}},  // nothing but separators: the text itself
        {"Space", {"Space"}},
    };
    for (const auto& [text, keys] : cases) EXPECT_EQ(split_shortcut_keys(text), keys) << text;
    // Alternatives part at a slash with a space on both sides, so the slash key in "Ctrl+/" stays
    // inside its shortcut. Unlike the key split, empty parts are kept here: " / " alone gives two
    // empty strings.
    EXPECT_EQ(split_shortcut_alternatives("Ctrl+Shift+Z / Ctrl+Y"), (Keys{"Ctrl+Shift+Z", "Ctrl+Y"}));
    EXPECT_EQ(split_shortcut_alternatives(" / "), (Keys{"", ""}));
    EXPECT_EQ(split_shortcut_alternatives("Ctrl+/"), (Keys{"Ctrl+/"}));
}

// What a keys run painted, left to right: caps as their key names, labels as themselves.
struct KeysRun {
    // Texts in the order they were painted, with key names and separators mixed.
    std::vector<std::string> items;
    std::vector<Rect> caps;
    // Picked by their text, not by their place, so a "+" key cap would land here as well as a "+"
    // separator.
    std::vector<toolkit::TextShape> labels;
    std::vector<toolkit::RectShape> rects;
};

// Draws one row in a 600 by 40 region and sorts the painted shapes by kind, so a test can check
// order, geometry and colours without knowing how the row is built.
KeysRun paint_keys(std::string_view keys, const KitTheme& theme, float highlight, Color32 separator) {
    const auto frame = run_in_region(
        box(600, 40), [&](Ui& region) { shortcut_keys_row(region, keys, separator, theme, highlight); },
        Layout::left_to_right(), theme);
    KeysRun run;
    const auto shapes = testing::frame_shapes(frame);
    run.rects = only<toolkit::RectShape>(shapes);
    for (const auto& rect : run.rects) {
        // The corner radius tells a cap from its other rectangles: one rectangle per cap has
        // radius 6, and the face inside it has 5. If a second part of the cap took radius 6, caps
        // would hold two entries per key.
        if (rect.radius == toolkit::CornerRadius::same(6)) run.caps.push_back(rect.rect);
    }
    for (const auto& text : only<toolkit::TextShape>(shapes)) {
        run.items.push_back(text.galley->job.text);
        if (text.galley->job.text == "/" || text.galley->job.text == "+") run.labels.push_back(text);
    }
    return run;
}

TEST(ShortcutKeys, CapsAndSeparatorsInOrder) {
    const Color32 muted = dark_theme().text_muted;
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"Ctrl+K", {"Ctrl", "+", "K"}},
        {"Ctrl+Shift+Z / Ctrl+Y", {"Ctrl", "+", "Shift", "+", "Z", "/", "Ctrl", "+", "Y"}},
        {"Ctrl++", {"Ctrl", "+", "+"}},
    };
    // "Ctrl++" must paint two plus signs, the first a separator and the second the key itself.
    for (const auto& [keys, items] : cases) EXPECT_EQ(paint_keys(keys, dark_theme(), 0, muted).items, items) << keys;

    const KeysRun run = paint_keys("Ctrl+Shift+Z / Ctrl+Y", dark_theme(), 0, muted);
    // Five keys: Ctrl, Shift, Z, Ctrl, Y. The test stops here on a wrong count, as the lines below
    // index into the list.
    ASSERT_EQ(run.caps.size(), 5u);
    for (const Rect& cap : run.caps) EXPECT_EQ(cap.height(), 24.0f);
    EXPECT_EQ(run.caps[2].width(), 26.0f) << "a one-letter key takes the minimum";
    // Index 1 is Shift, whose name needs more room than the 26-point minimum that Z gets at index
    // 2.
    EXPECT_GT(run.caps[1].width(), 26.0f);
    // A strict comparison: neighbouring caps must leave a gap for the separator and may not even
    // touch.
    for (size_t i = 1; i < run.caps.size(); ++i) EXPECT_GT(run.caps[i].min.x, run.caps[i - 1].max.x);
    // A face is the filled rectangle inset in its cap: 22 high against 24, with radius 5 against
    // 6. The fill test leaves out rectangles that are stroked without a fill.
    const auto faces = std::count_if(run.rects.begin(), run.rects.end(), [](const toolkit::RectShape& r) {
        return r.radius == toolkit::CornerRadius::same(5) && !r.fill.is_transparent() && r.rect.height() == 22.0f;
    });
    EXPECT_EQ(faces, 5);
    // Three pluses and one slash stand between the five keys.
    ASSERT_EQ(run.labels.size(), 4u);
    for (const auto& label : run.labels) {
        const bool slash = label.galley->job.text == "/";
        const auto& format = label.galley->job.sections.at(0).format;
        EXPECT_EQ(format.font_id.size, slash ? 11.0f : 10.5f);
        // The slash is a little larger than the plus but fainter: 11 points at 0.6 of the
        // separator colour, against 10.5 points at 0.75.
        EXPECT_EQ(format.color, toolkit::linear_scale_colour(muted, slash ? 0.6f : 0.75f));
    }
}

// The highlight runs from 0 to 1. The expected colours are built in two steps, first the cap's
// neutral colour for the theme and then the accent mixed over it, so the order of the mixes
// matters as well as their weights.
TEST(ShortcutKeys, CapColoursInBothThemesAndTheHighlightIsClamped) {
    const Color32 white = Color32::from_rgb(255, 255, 255);
    for (const KitTheme& theme : {dark_theme(), light_theme()}) {
        SCOPED_TRACE(theme.dark ? "dark" : "light");
        const KeyCapColours plain = key_cap_colours(theme, 0.0f);
        const KeyCapColours full = key_cap_colours(theme, 1.0f);
        if (theme.dark) {
            EXPECT_EQ(plain.base, shade_colour(theme.background, false, 0.25f));
            EXPECT_EQ(full.face, mix_colours(mix_colours(theme.hover_fill, theme.text, 0.07f), theme.accent, 0.14f));
            EXPECT_EQ(full.outline, mix_colours(mix_colours(theme.border, theme.text, 0.16f), theme.accent_strong, 0.65f));
            EXPECT_EQ(plain.top_light, (Color32{24, 24, 24, 24}));
        } else {
            EXPECT_EQ(plain.base, mix_colours(theme.border, theme.text, 0.1f));
            EXPECT_EQ(full.face, mix_colours(mix_colours(theme.surface, white, 0.72f), theme.accent, 0.08f));
            EXPECT_EQ(full.outline, mix_colours(mix_colours(theme.border, theme.text, 0.09f), theme.accent_strong, 0.65f));
            EXPECT_EQ(plain.top_light, (Color32{210, 210, 210, 210}));
        }
        EXPECT_EQ(plain.text, theme.text);
        // The key name shifts too, 0.45 of the way to the strong accent at full highlight, while
        // at 0 it is the plain text colour.
        EXPECT_EQ(full.text, mix_colours(theme.text, theme.accent_strong, 0.45f));
        // Guards the clamping checks below: if the highlight changed nothing, comparing with plain
        // or full would prove nothing.
        EXPECT_NE(plain.face, full.face);

        // Compares the four colours tested here for both ends of the highlight; top_light is left
        // out of the comparison.
        const auto same = [](const KeyCapColours& a, const KeyCapColours& b) {
            return a.base == b.base && a.face == b.face && a.outline == b.outline && a.text == b.text;
        };
        EXPECT_TRUE(same(key_cap_colours(theme, 3.0f), full));
        EXPECT_TRUE(same(key_cap_colours(theme, -1.0f), plain));
        // NaN counts as no highlight. It needs its own case because comparisons with NaN are
        // false, so an ordinary clamp may let it through into the colour mix.
        EXPECT_TRUE(same(key_cap_colours(theme, std::numeric_limits<float>::quiet_NaN()), plain));

        // The painted cap uses them: base, face, outline, top light, name.
        const KeysRun run = paint_keys("K", theme, 3.0f, theme.text_muted);
        // One key gives three rectangles. The top light and the name are painted as other kinds of
        // shape and don't count here.
        ASSERT_EQ(run.rects.size(), 3u);
        // The row was given a highlight of 3, so matching the full colours shows that painting
        // clamps in the same way as the direct call.
        EXPECT_EQ(run.rects[0].fill, full.base);
        EXPECT_EQ(run.rects[1].fill, full.face);
        EXPECT_EQ(run.rects[2].stroke, (toolkit::Stroke{1.0f, full.outline}));
    }
}

TEST(CategoryChips, AClickSelectsOrClearsAndSetsTheChangedFlag) {
    const ShortcutCategoryChip categories[] = {{"Transport", IconId::Play}, {"Editing", std::nullopt}, {"View", {}}};
    // One harness serves all the frames, so what the toolkit remembers about the chips between
    // frames lasts from one click to the next.
    toolkit::testing::Harness harness;
    std::vector<Rect> chips;
    const auto show = [&](std::optional<size_t>& filter, bool& changed, std::vector<toolkit::Event> events) {
        return run_in_region(
            harness, box(600, 100),
            [&](Ui& region) {
                show_category_chips(region, categories, filter, changed);
                // The 6-point spacing stays set on the caller's region after the call, so whatever
                // is added next in that region gets it too.
                EXPECT_EQ(region.item_spacing(), (toolkit::Vec2{6, 6}));
            },
            Layout::wrapping_rows(), dark_theme(), std::move(events));
    };
    std::optional<size_t> filter;
    bool changed = false;
    const auto frame = show(filter, changed, {});
    // Each chip paints one rectangle, which gives its place. The clicks below aim at these
    // first-frame places, so a selection must not move the chips.
    for (const auto& rect : only<toolkit::RectShape>(testing::frame_shapes(frame))) chips.push_back(rect.rect);
    ASSERT_EQ(chips.size(), 3u);
    EXPECT_EQ(chips[1].min.x - chips[0].max.x, 6.0f);
    EXPECT_FALSE(filter.has_value());
    EXPECT_FALSE(changed) << "a frame without a click leaves both";

    struct Step {
        size_t chip;
        std::optional<size_t> filter;
    };
    // The filter carries over from step to step: chip 1 selects 1, chip 2 replaces it with 2, chip
    // 2 again clears it, and chip 0 then selects 0. Index 0 is a real selection, distinct from no
    // filter.
    for (const Step step : {Step{1, 1}, Step{2, 2}, Step{2, std::nullopt}, Step{0, 0}}) {
        // Cleared before each click so that every step has to raise the flag itself and can't pass
        // on the one before.
        changed = false;
        show(filter, changed, toolkit::testing::click(toolkit::rect_center(chips[step.chip])));
        EXPECT_EQ(filter, step.filter) << step.chip;
        EXPECT_TRUE(changed);
    }
}

// Between the bounds the radius is a little under a quarter of the side: 38 gives 9 and 46 gives
// 11. A side of 20 is held up at 8 and one of 80 is held down at 16. Zero and NaN both end at the
// lower bound.
TEST(IconTile, RadiusFollowsTheSideWithin8To16) {
    for (const auto& [side, radius] : {std::pair{20.0f, 8}, std::pair{38.0f, 9}, std::pair{46.0f, 11},
                                       std::pair{80.0f, 16}, std::pair{0.0f, 8}, std::pair{NAN, 8}}) {
        EXPECT_EQ(icon_tile_radius(side), radius) << side;
    }
}

TEST(IconTile, ColoursByToneAndTheme) {
    for (const KitTheme& t : {dark_theme(), light_theme()}) {
        const bool dark = t.dark;
        const IconTileColours neutral = icon_tile_colours(t, kToneNeutral);
        // The neutral fill depends on the theme in kind, not just in weight: dark mixes the
        // surface towards the raised colour, light takes the surface unchanged.
        EXPECT_EQ(neutral.fill, dark ? mix_colours(t.surface, t.raised, 0.45f) : t.surface);
        EXPECT_EQ(neutral.outline, t.border);
        EXPECT_EQ(neutral.key, t.text_muted);
        const IconTileColours accent = icon_tile_colours(t, kToneAccent);
        EXPECT_EQ(accent.fill, mix_colours(t.surface, t.accent, dark ? 0.18f : 0.1f));
        EXPECT_EQ(accent.outline, mix_colours(t.border, t.accent, dark ? 0.42f : 0.28f));
        EXPECT_EQ(accent.key, t.accent_strong);
        // These three tones share one recipe and differ in key colour alone. In the dark theme,
        // success is the surface with 0.15 of the success colour and a border with 0.34 of it. The
        // accent tone uses stronger weights and keys on the strong accent.
        for (const auto& [tone, key] : {std::pair{kToneSuccess, t.success}, std::pair{kToneWarning, t.warning},
                                        std::pair{kToneDanger, t.danger}}) {
            const IconTileColours c = icon_tile_colours(t, tone);
            EXPECT_EQ(c.fill, mix_colours(t.surface, key, dark ? 0.15f : 0.085f));
            EXPECT_EQ(c.outline, mix_colours(t.border, key, dark ? 0.34f : 0.22f));
            EXPECT_EQ(c.key, key);
        }
        const IconTileColours above = icon_tile_colours(t, 9);
        EXPECT_EQ(above.fill, neutral.fill) << "a tone above 4 draws as neutral";
        EXPECT_EQ(above.key, neutral.key);
    }
}

// The 10 points of space put the tile at 0 to 80 across and 10 to 90 down, with its centre at (40,
// 50). The coordinates expected below follow from that.
TEST(IconTile, PaintsFillOutlineHighlightArcAndTheGlyph) {
    for (const KitTheme& theme : {dark_theme(), light_theme()}) {
        Rect tile, glyph_rect;
        const auto frame = run_in_region(box(200, 200), [&](Ui& region) {
            region.add_space(10);
            tile = show_icon_tile(region, theme,
                                  TileGlyphPainter([&](const toolkit::Painter& painter, const Rect& r) {
                                      glyph_rect = r;
                                      // Growing the tile by 4 gives -4 to 84 across and 6 to 94
                                      // down; the region starts at 0, which cuts the left side to
                                      // 0.
                                      EXPECT_EQ(painter.clip_rect(), (Rect{{0, 6}, {84, 94}}));  // 4 around, within the region's clip
                                  }),
                                  {.side = 80, .tone = kToneWarning, .spinner = true, .phase = 0.25f});
        });
        EXPECT_EQ(tile, Rect::from_min_size({0, 10}, {80, 80}));
        // The painter's rectangle is the tile less 6 on each side, a 68-point square.
        EXPECT_EQ(glyph_rect, (Rect{{6, 16}, {74, 84}}));
        const auto shapes = testing::frame_shapes(frame);
        const auto rects = only<toolkit::RectShape>(shapes);
        // The fill and the outline are separate rectangles, the fill first, so that the outline
        // lies over its edge.
        ASSERT_EQ(rects.size(), 2u);
        const IconTileColours colours = icon_tile_colours(theme, kToneWarning);
        EXPECT_EQ(rects[0].fill, colours.fill);
        EXPECT_EQ(rects[0].radius, toolkit::CornerRadius::same(16));
        EXPECT_EQ(rects[1].stroke, (toolkit::Stroke{1.0f, colours.outline}));
        const auto lines = only<toolkit::SegmentShape>(shapes);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_FLOAT_EQ(lines[0].a.x, 19.2f);  // 0.24 × 80 in from either side, 1.5 below the top
        EXPECT_FLOAT_EQ(lines[0].b.x, 80 - 19.2f);
        EXPECT_EQ(lines[0].a.y, 11.5f);
        const uint8_t light = theme.dark ? 22 : 180;
        EXPECT_EQ(lines[0].stroke.color, (Color32{light, light, light, light}));
        const auto arcs = only<toolkit::PathShape>(shapes);
        ASSERT_EQ(arcs.size(), 1u);
        // Seventeen points make sixteen segments, as both ends are sampled. Other tests in this
        // file use this count to recognise the arc.
        ASSERT_EQ(arcs[0].points.size(), 17u);
        EXPECT_FALSE(arcs[0].closed);
        EXPECT_EQ(arcs[0].stroke.width, 1.6f);
        EXPECT_EQ(arcs[0].stroke.color, colours.key);
        // A quarter turn starts the arc at angle 0: the point right of the centre at radius 0.44 × 80.
        EXPECT_NEAR(arcs[0].points[0].x, 40 + 35.2f, 1e-3);
        // Level with the tile's centre, 10 down plus half of 80.
        EXPECT_NEAR(arcs[0].points[0].y, 50, 1e-3);
    }
}

TEST(IconTile, AnIconIsDrawnInTheCentredSquareWithoutAnArc) {
    const auto frame = run_in_region(box(200, 200), [&](Ui& region) {
        show_icon_tile(region, dark_theme(), IconId::Check, {.side = 38, .tone = kToneSuccess});
    });
    const auto shapes = testing::frame_shapes(frame);
    // An icon may be painted as paths or as a mesh; either one shows that something was drawn.
    EXPECT_TRUE(only<toolkit::PathShape>(shapes).size() + only<toolkit::MeshShape>(shapes).size() > 0)
        << "the icon's strokes";
    for (const auto& path : only<toolkit::PathShape>(shapes)) {
        EXPECT_NE(path.points.size(), 17u) << "no arc without the spinner";
        // The icon's square is 0.46 of the side: 0.46 × 38 / 2 is 8.74 on either side of the
        // centre at 19. One more point is allowed at both edges.
        for (const auto& p : path.points) EXPECT_TRUE(p.x >= 19 - 8.74f - 1 && p.x <= 19 + 8.74f + 1) << p.x;
    }
}

TEST(ArcPoints, SamplesTheRangeInclusive) {
    ArcSampler arc{.start = 0.3f, .sweep = 1.7592919f, .segments = 16, .centre = {10, 20}, .radius = 5,
                   .first = 0, .last = 16};
    // The list starts with one point in it, to show that the sampler appends and doesn't clear
    // what it is given.
    std::vector<toolkit::Vec2> points{{-1, -1}};
    collect_arc_points(arc, points);
    // One point from before and 17 samples, since indices 0 to 16 both count.
    ASSERT_EQ(points.size(), 18u) << "appended after what was there";
    EXPECT_NEAR(points[1].x, 10 + 5 * std::cos(0.3f), 1e-5);
    EXPECT_NEAR(points[1].y, 20 + 5 * std::sin(0.3f), 1e-5);
    EXPECT_NEAR(points[17].x, 10 + 5 * std::cos(0.3f + 1.7592919f), 1e-5);
    EXPECT_NEAR(points[17].y, 20 + 5 * std::sin(0.3f + 1.7592919f), 1e-5);
    // Three ways to an empty result: a sampler already marked exhausted, a range whose first index
    // lies past its last, and zero segments, where the sweep can't be divided into steps.
    for (const auto& [exhausted, first, last, segments] :
         {std::tuple{true, 0, 16, 16}, std::tuple{false, 5, 4, 16}, std::tuple{false, 0, 16, 0}}) {
        ArcSampler none = arc;
        none.exhausted = exhausted;
        none.first = first;
        none.last = last;
        none.segments = segments;
        std::vector<toolkit::Vec2> empty;
        collect_arc_points(none, empty);
        EXPECT_TRUE(empty.empty()) << first << " " << last << " " << segments;
    }
}

TEST(LabelWidths, TwelvePointsBesideTheTextAndAtLeast30) {
    toolkit::testing::Harness harness;
    // Measuring goes through a painter, which exists only inside a frame, so the checks run in the
    // frame callback.
    harness.run([](toolkit::Context& ctx) {
        const toolkit::Painter painter = ctx.layer_painter({});
        // Empty text plus 12 would be 12, so the minimum of 30 applies.
        EXPECT_EQ(measure_label_width(painter, "", 200), 30.0f);
        const float text = measure_text(painter, "Analysing loudness", {12.2f, toolkit::proportional_family()});
        // The limit of 500 is wide enough not to wrap, which leaves the bare text width at 12.2
        // points plus the 12 beside it.
        EXPECT_FLOAT_EQ(measure_label_width(painter, "Analysing loudness", 500), text + 12);
        const std::string_view texts[] = {"Decoding the file", "i"};
        // A limit of 40 is raised to 60 before wrapping, as the next checks show, so a narrow
        // sheet doesn't break its labels into slivers.
        const std::vector<float> widths = collect_label_widths(painter, texts, 40);
        ASSERT_EQ(widths.size(), 2u);
        EXPECT_EQ(widths[0], measure_label_width(painter, texts[0], 60)) << "wrapped at 60, not 34";
        EXPECT_LT(widths[0], measure_label_width(painter, texts[0], 500)) << "it wraps";
        EXPECT_EQ(widths[1], 30.0f);
    });
}

TEST(ProgressSummaryRow, TileTextColumnAndTheOptionalTrailingRegion) {
    for (const bool with_trailing : {false, true}) {
        RegionRecord column, trailing;
        std::optional<std::string_view> detail;
        std::string trailing_text;
        const auto frame = run_in_region(
            box(500, 100),
            [&](Ui& region) {
                // The row paints the tile itself and hands the rest to two callbacks, the first
                // for the text column and the second for the trailing value. The row sets up the
                // region for each.
                progress_summary_row(
                    region, light_theme(), {IconId::Download, "Step 2 of 3", 0.0f},
                    with_trailing ? std::optional<std::string>("12 s") : std::nullopt,
                    [&](Ui& ui, std::optional<std::string_view> d) {
                        column.note(ui);
                        detail = d;
                    },
                    [&](Ui& ui, std::string t) {
                        trailing.note(ui);
                        trailing_text = std::move(t);
                    });
            },
            Layout::left_to_right(Align::Min));
        ASSERT_EQ(column.runs, 1);
        // The column starts after the 46-point tile and a gap of 12, at 58.
        EXPECT_EQ(column.max_rect.min.x, 46 + 12);
        EXPECT_EQ(column.layout, Layout::top_down(Align::Min));
        EXPECT_EQ(detail, "Step 2 of 3");
        // With no trailing value its callback isn't called at all, so a caller must not rely on it
        // for anything but drawing that value.
        EXPECT_EQ(trailing.runs, with_trailing ? 1 : 0);
        if (with_trailing) {
            EXPECT_EQ(trailing_text, "12 s");
            EXPECT_EQ(trailing.layout, Layout::right_to_left(Align::Center));
        }
        const auto shapes = testing::frame_shapes(frame);
        EXPECT_EQ(only<toolkit::RectShape>(shapes).at(0).rect, box(46, 46));
        EXPECT_EQ(only<toolkit::RectShape>(shapes).at(0).fill, icon_tile_colours(light_theme(), kToneAccent).fill);
        // The tile's arc is found by its 17 points. It must be there with and without the trailing
        // value.
        const auto arc = std::count_if(shapes.begin(), shapes.end(), [](const toolkit::ClippedShape& s) {
            const auto* path = std::get_if<toolkit::PathShape>(&s.shape);
            return path && path->points.size() == 17;
        });
        EXPECT_EQ(arc, 1) << "the tile turns its arc";
    }
}

TEST(ProgressCaptionRow, TwoSmallLabelsThenTheTrailingRegion) {
    RegionRecord trailing;
    const auto frame = run_in_region(
        box(500, 40),
        [&](Ui& region) {
            progress_caption_row(region, "Elapsed", "0:12", [&](Ui& ui) { trailing.note(ui); });
            // As with the chips, the spacing set by the row remains on the caller's region.
            EXPECT_EQ(region.item_spacing().x, 6.0f);
        },
        Layout::left_to_right());
    const auto texts = only<toolkit::TextShape>(testing::frame_shapes(frame));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].galley->job.text, "Elapsed");
    EXPECT_EQ(texts[1].galley->job.text, "0:12");
    for (const auto& text : texts) EXPECT_EQ(text.galley->job.sections.at(0).format.font_id.size, 11.5f);
    // The gap runs from the end of the first text's measured width to the start of the second, so
    // neither label adds padding of its own.
    EXPECT_EQ(texts[1].pos.x - (texts[0].pos.x + texts[0].galley->size().x), 6.0f);
    ASSERT_EQ(trailing.runs, 1);
    EXPECT_EQ(trailing.layout, Layout::right_to_left(Align::Center));
}

// Joins the lines with newlines and leaves none after the last unless asked: a count of 3 with the
// flag ends in "frame 3" and a newline.
std::string numbered_lines(int count, bool trailing_newline = false) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "frame " + std::to_string(i) + (i < count ? "\n" : "");
    return trailing_newline ? text + "\n" : text;
}

TEST(ErrorTrace, LinesDigitsAndGutterWidth) {
    struct Case {
        std::string trace;
        size_t lines;
        int digits;
        float gutter;
    };
    // An empty trace still has one line, and a newline at the end adds an empty one, so three
    // numbered lines become four. Digits never fall below 2. Going from three digits to four
    // widens the gutter by 7.5; that step down from 30.5 would give 23 for two digits, but the
    // least width is 24.
    const Case cases[] = {
        {"", 1, 2, 24},        {numbered_lines(9), 9, 2, 24},         {numbered_lines(99), 99, 2, 24},
        {numbered_lines(100), 100, 3, 30.5f}, {numbered_lines(1000), 1000, 4, 38},
        {numbered_lines(3, true), 4, 2, 24},
    };
    for (const Case& c : cases) {
        ErrorTraceLines got{};
        std::vector<std::string_view> lines;
        int runs = 0;
        run_in_region(box(500, 400), [&](Ui& region) {
            show_error_trace(region, dark_theme(), toolkit::WidgetId::from_text("error"), c.trace,
                             [&](Ui&, const ErrorTraceLines& l) {
                                 ++runs;
                                 got = l;
                                 // The lines are copied out inside the callback, so that the
                                 // checks after the frame don't depend on how long the list handed
                                 // to it lasts.
                                 lines.assign(l.lines.begin(), l.lines.end());
                             });
        });
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(got.digits, c.digits);
        EXPECT_EQ(got.gutter_width, c.gutter);
        if (c.trace.ends_with('\n')) {
            EXPECT_EQ(lines.back(), "");
        }
    }
}

TEST(ErrorTrace, ColoursPerTheme) {
    for (const KitTheme& t : {dark_theme(), light_theme()}) {
        ErrorTraceLines got{};
        // Writes into the same structure that carries the lines to the callback, but can be called
        // alone with just a theme.
        error_trace_colours(t, got);
        EXPECT_EQ(got.gutter, mix_colours(t.text_muted, t.border, t.dark ? 0.25f : 0.12f));
        EXPECT_EQ(got.rule, mix_colours(t.border, t.surface, t.dark ? 0.35f : 0.45f));
        // The text weight is the same in both themes, unlike those of the gutter and the rule.
        EXPECT_EQ(got.text, mix_colours(t.text, t.text_muted, 0.12f));
    }
}

TEST(ErrorTrace, ATallTraceScrollsInABox156High) {
    // Rows of 15 points: 40 of them would need 600 and are held to 156 with scrolling, while 3
    // need 45 and the box shrinks to fit them.
    for (const auto& [count, height] : {std::pair{40, 156.0f}, std::pair{3, 45.0f}}) {
        float used = 0.0f;
        // The region is 800 high, so the limit seen is the box's own and not the room around it.
        run_in_region(box(500, 800), [&](Ui& region) {
            show_error_trace(region, light_theme(), toolkit::WidgetId::from_text("error"), numbered_lines(count),
                             [&](Ui& ui, const ErrorTraceLines& l) {
                                 // Fixed blocks replace real text to make the heights exact. A
                                 // total of 45 for three rows also means that nothing is added
                                 // between rows or around them.
                                 for (size_t i = 0; i < l.lines.size(); ++i) ui.allocate_space({400, 15});
                             });
            used = region.min_rect().height();
        });
        EXPECT_EQ(used, height) << count;
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
