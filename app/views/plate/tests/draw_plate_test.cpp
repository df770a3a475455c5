// The stage plate through the harness: the common steps on every page, each page's layer (caps, wavy lines,
// stripes, ellipses, the Dynamics gauge and readout, the Limit ladder, the overview's reels and zones), the
// live values it reads and the empty rects it must skip.
#include "app/views/plate/draw_plate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/testing/studio_view_fixtures.h"
#include "app/views/common/controls/stage_layout.h"
#include "app/views/common/controls/stage_style.h"
#include "app/views/plate/plate_overview.h"
#include "base/test_support/non_finite.h"
#include "toolkit/ui/tests/ui_fixture.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

using toolkit::ClippedShape;
using toolkit::Color32;
using toolkit::MeshShape;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::RectShape;
using toolkit::SegmentShape;
using toolkit::TextShape;
using ui_kit::testing::only;

// Runs draw_plate in a test harness and checks the shapes it returns by kind, colour, stroke and
// position. PlateRig holds the harness and a fixture view; its paint method lays out a page, may
// swap the window, and returns the list that the counting and text helpers search. Tests edit the
// fixture between paints, and an edit stays in force until the same test overwrites it. Some
// checks index from the front or back of the list, so they also fix the paint order. The reel
// readings are tested by calling overview_reels directly.
constexpr uint8_t kTonePlate = 0, kContourPlate = 1, kDynamicsPlate = 2, kColourPlate = 3, kImagePlate = 4, kLimitPlate = 5, kOverviewPlate = 6;
using test_support::kInf;
using test_support::kNaN;
const Rect kPlate{{0, 0}, {1180, 260}};
// Left and right are swapped at infinity, so the rect has no width to draw in and the layers must
// skip their window parts.
const Rect kNoWindow{{kInf, 0}, {-kInf, 260}};

// Splits the number into bytes: 0x162138 becomes 0x16, 0x21 and 0x38.
constexpr Color32 plate_rgb(uint32_t hex) { return Color32::from_rgb(hex >> 16, (hex >> 8) & 0xff, hex & 0xff); }
// Black with only its alpha set, built the same way as the dividers' colour in the page layers, so
// equality holds exactly.
constexpr Color32 shade(uint8_t alpha) { return Color32::from_premultiplied(0, 0, 0, alpha); }

struct PlateRig {
    ui_kit::testing::WarmHarness harness;
    app_testing::StudioViewFixture fixture = app_testing::default_silent();

    // Sets both meters at once, so a test of one passes 0 for the other and leaves no earlier
    // value behind.
    void reductions(float compressor_db, float limiter_db) {
        fixture.live->current_meters.compressor_reduction = compressor_db;
        fixture.live->current_meters.limiter_reduction = limiter_db;
    }
    // The plate of a page laid out over `plate`, its window replaced when asked.
    std::vector<ClippedShape> paint(uint8_t tab, const Rect& plate = kPlate, std::optional<Rect> window = {},
                                    const Rect& highlight = {}) {
        // The window is replaced after the layout is made, so the dial columns stay where the page
        // put them. This lets a test change the window's width alone. The 1400 by 600 screen is
        // larger than the plates used here, so they fit within it.
        StageLayout layout = stage_layout(plate, tab);
        if (window) layout.feature = *window;
        return toolkit::testing::all_shapes(toolkit::testing::run_in_root(
            harness, {}, [&](toolkit::Ui& ui) { draw_plate(ui, fixture.view, layout, stage_style(tab), highlight); },
            {{0, 0}, {1400, 600}}));
    }
};

// Looks only at shapes of type T, so a predicate may read that type's fields without checking the
// kind first.
template <typename T, typename Pred>
size_t count_shapes(const std::vector<ClippedShape>& shapes, Pred pred) {
    size_t n = 0;
    for (const T& shape : only<T>(shapes)) n += pred(shape) ? 1 : 0;
    return n;
}

// Compares the fill exactly, so a colour that is off by one in a single channel is not counted.
size_t rects_filled(const std::vector<ClippedShape>& shapes, Color32 fill) {
    return count_shapes<RectShape>(shapes, [&](const RectShape& r) { return r.fill == fill; });
}

std::vector<std::string> texts(const std::vector<ClippedShape>& shapes) {
    std::vector<std::string> found;
    for (const TextShape& t : only<TextShape>(shapes)) found.push_back(t.galley->job.text);
    return found;
}

// The whole string must match; a text that merely contains the wanted words does not count.
bool has_text(const std::vector<ClippedShape>& shapes, const std::string& text) {
    for (const std::string& t : texts(shapes)) {
        if (t == text) return true;
    }
    return false;
}

// The returned pointer refers to an element of `keep`. It is valid only while `keep` lives and
// until the next call that refills it.
const TextShape* text_shape(const std::vector<ClippedShape>& shapes, const std::string& text,
                            std::vector<TextShape>& keep) {
    keep = only<TextShape>(shapes);
    for (const TextShape& t : keep) {
        if (t.galley->job.text == text) return &t;
    }
    return nullptr;
}

// Repeats the checks at three plate sizes for every tab number, so the shared steps cannot depend
// on one page's layout.
TEST(StagePlate, CommonStepsOnEveryPage) {
    PlateRig rig;
    for (const Rect& plate : {kPlate, Rect{{0, 0}, {500, 150}}, Rect{{0, 0}, {720, 200}}}) {
        for (uint8_t tab = 0; tab <= kOverviewPlate; ++tab) {
            const auto shapes = rig.paint(tab, plate);
            ASSERT_FALSE(shapes.empty()) << int(tab);
            // The body fill must be the first shape. std::get throws if another kind comes first,
            // which fails the test too.
            const auto& base = std::get<RectShape>(shapes.front().shape);
            EXPECT_EQ(base.rect, plate) << int(tab);
            EXPECT_EQ(base.fill, stage_style(tab).body) << int(tab);
            for (const ClippedShape& s : shapes) {
                EXPECT_TRUE(plate.contains(s.clip_rect.min) && plate.contains(s.clip_rect.max)) << int(tab);
            }

            // The sheen (four stops, eight vertices) and the top line come last without a highlight.
            const auto& sheen = std::get<MeshShape>(shapes[shapes.size() - 2].shape).mesh;
            // Two vertices for each of the four stops. The first carries a faint white and the
            // last a faint black, so the sheen goes from light to dark.
            EXPECT_EQ(sheen.vertices.size(), 8u) << int(tab);
            EXPECT_EQ(sheen.vertices.front().color, Color32::from_premultiplied(22, 22, 22, 22));
            EXPECT_EQ(sheen.vertices.back().color, shade(44));
            const auto& top = std::get<SegmentShape>(shapes.back().shape);
            EXPECT_EQ(top.a.y, 0.5f);
            EXPECT_EQ(top.stroke.color, Color32::from_premultiplied(26, 26, 26, 26));
            EXPECT_EQ(rects_filled(shapes, shade(19)), 0u) << "no highlight";

            // Chosen to fit inside the smallest plate of the loop, 500 by 150.
            const Rect highlight{{300, 20}, {400, 140}};
            const auto lit = rig.paint(tab, plate, {}, highlight);
            // A highlight adds its two shapes after the sheen and the top line, so they are now
            // the last two in the list.
            const auto& darkened = std::get<RectShape>(lit[lit.size() - 2].shape);
            EXPECT_EQ(darkened.rect, highlight);
            EXPECT_EQ(darkened.fill, shade(19));
            const auto& edge = std::get<SegmentShape>(lit.back().shape);
            // The edge follows the highlight's left side but spans the plate's full height, not
            // just the highlight's 20 to 140.
            EXPECT_EQ(edge.a, (toolkit::Vec2{300, 0}));
            EXPECT_EQ(edge.b, (toolkit::Vec2{300, plate.max.y}));
            EXPECT_EQ(edge.stroke.color, toolkit::scale_colour(stage_style(tab).ink, 0.13f));
        }
    }
    // A plate of zero width paints nothing at all, not even the body fill.
    EXPECT_TRUE(rig.paint(kTonePlate, Rect{{0, 0}, {0, 260}}).empty());
}

TEST(StagePlate, ToneCapsZoneAndDividers) {
    PlateRig rig;
    const StageLayout layout = stage_layout(kPlate, kTonePlate);
    const auto shapes = rig.paint(kTonePlate);
    const auto rects = only<RectShape>(shapes);
    // One body, one zone and six caps. The indices below rely on that order: 0 is the body, 1 the
    // zone, and 2 to 7 the caps.
    ASSERT_GE(rects.size(), 8u);
    EXPECT_EQ(rects[1].rect, (Rect{{0, 0}, {layout.dials[2].rect.min.x, 260}}));
    EXPECT_EQ(rects[1].fill, plate_rgb(0x162138));
    const Color32 caps[] = {plate_rgb(0x223646), plate_rgb(0x1B718F), plate_rgb(0x00867E),
                            plate_rgb(0x3268BD), plate_rgb(0x6C45A4), plate_rgb(0xC5531F)};
    for (size_t i = 0; i < 6; ++i) {
        const Rect& column = layout.dials[i].rect;
        EXPECT_EQ(rects[2 + i].rect, (Rect{{column.min.x + 1, 0}, {column.max.x - 1, 4}})) << i;
        EXPECT_EQ(rects[2 + i].fill, caps[i]) << i;
    }
    // The first column starts 10 in, too close to the edge for a divider.
    EXPECT_EQ(count_shapes<SegmentShape>(shapes, [](const SegmentShape& s) { return s.stroke.color == shade(44); }),
              5u);
}

TEST(StagePlate, WindowLayersOfContourColourAndImage) {
    PlateRig rig;
    const auto contour = rig.paint(kContourPlate);
    const Color32 wave = toolkit::scale_colour(stage_style(kContourPlate).glow, 0.075f);
    const auto waves = only<PathShape>(contour);
    // One path for each tenth from 0 to 1, both ends included.
    ASSERT_EQ(waves.size(), 11u);
    const Rect window = stage_layout(kPlate, kContourPlate).feature;
    for (const PathShape& p : waves) {
        // Fixes the number of points plate_wave_points returns for a band of this width.
        EXPECT_EQ(p.points.size(), 57u);
        EXPECT_EQ(p.points.front().x, window.max.x - 8);
        EXPECT_EQ(p.points.back().x, kPlate.max.x);
        EXPECT_EQ(p.stroke.color, wave);
        EXPECT_EQ(p.stroke.width, 0.86f);
    }

    const auto colour = rig.paint(kColourPlate);
    const Rect colour_window = stage_layout(kPlate, kColourPlate).feature;
    const Color32 stripes[] = {plate_rgb(0x321711), plate_rgb(0xE54A14), plate_rgb(0xFEF4BC)};
    for (size_t i = 0; i < 3; ++i) {
        // Colour, width, both ends and height are matched together, so a count of 1 means that one
        // segment has them all: y is 258, 256 and 254.
        EXPECT_EQ(count_shapes<SegmentShape>(colour,
                                             [&](const SegmentShape& s) {
                                                 return s.stroke.color == stripes[i] && s.stroke.width == 2.0f &&
                                                        s.a.x == colour_window.max.x && s.b.x == kPlate.max.x &&
                                                        s.a.y == 260.0f - 2.0f * float(i + 1);
                                             }),
                  1u)
            << i;
    }

    const auto image = rig.paint(kImagePlate);
    const auto rings = only<PathShape>(image);
    ASSERT_EQ(rings.size(), 3u);
    const Rect image_window = stage_layout(kPlate, kImagePlate).feature;
    const float cx = (image_window.min.x + image_window.max.x) / 2;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(rings[i].closed);
        // Point 0 lies at angle 0, so its distance from the centre is the horizontal radius:
        // 330.4, 417.72 and 505.04.
        EXPECT_NEAR(rings[i].points[0].x - cx, (0.28f + 0.074f * i) * 1180.0f, 1e-3f) << i;
        // A quarter of 96 points is index 24, a quarter turn. As y grows downwards, that point
        // lies below the centre at 130, hence the minus sign: −114.4 for the first ring.
        EXPECT_NEAR(130.0f - rings[i].points[rings[i].points.size() / 4].y, -(0.44f + 0.022f * i) * 260.0f, 1e-3f) << i;
        EXPECT_EQ(rings[i].stroke.color, toolkit::scale_colour(stage_style(kImagePlate).glow, 0.29f));
    }

    // Without a window none of these layers draws a window-bound shape.
    for (const uint8_t tab : {kContourPlate, kColourPlate, kImagePlate, kDynamicsPlate, kLimitPlate, kOverviewPlate}) {
        const auto bare = rig.paint(tab, kPlate, kNoWindow);
        EXPECT_TRUE(only<PathShape>(bare).empty()) << int(tab);
        EXPECT_TRUE(only<TextShape>(bare).empty()) << int(tab);
        EXPECT_EQ(rects_filled(bare, stage_style(kLimitPlate).glow), 0u) << int(tab);
        // Only the overview keeps strokes 2 wide without a window, because its three stripes hang
        // on the dial columns. The Colour page's stripes start at the window's edge and go with
        // it.
        EXPECT_EQ(count_shapes<SegmentShape>(bare, [](const SegmentShape& s) { return s.stroke.width == 2.0f; }),
                  tab == kOverviewPlate ? 3u : 0u)
            << int(tab);
    }
}

TEST(StagePlate, DynamicsGaugeTitleAndReadoutByWindowWidth) {
    PlateRig rig;
    rig.reductions(6.0f, 0.0f);
    struct Case {
        float window_width;  // the inner width is 14 less
        bool gauge, title;
    };
    // The pairs sit on either side of two limits. Inner widths of 34 and 35 switch the gauge and
    // its readout, 82 and 83 the title.
    for (const Case& c : {Case{48, false, false}, Case{49, true, false}, Case{96, true, false}, Case{97, true, true},
                          Case{240, true, true}}) {
        const auto shapes = rig.paint(kDynamicsPlate, kPlate, Rect{{20, 0}, {20 + c.window_width, 260}});
        // The needle is recognised by its stroke width of 1.5 alone, so another stroke of that
        // width on this page would count as one.
        const bool needle =
            count_shapes<SegmentShape>(shapes, [](const SegmentShape& s) { return s.stroke.width == 1.5f; }) > 0;
        EXPECT_EQ(needle, c.gauge) << c.window_width;
        EXPECT_EQ(has_text(shapes, "Dynamics"), c.title) << c.window_width;
        EXPECT_EQ(has_text(shapes, "-6.0 dB"), c.gauge) << c.window_width;
    }
    // Seven columns: from the sixth one's left edge on, the plate is shaded and edged in the glow.
    const StageLayout layout = stage_layout(kPlate, kDynamicsPlate);
    // Index 5 is the sixth column, and the shaded rect reaches from there to the plate's right
    // edge.
    const float left = layout.dials[5].rect.min.x;
    const auto shapes = rig.paint(kDynamicsPlate);
    EXPECT_EQ(count_shapes<RectShape>(shapes,
                                      [&](const RectShape& r) {
                                          return r.fill == shade(58) && r.rect == Rect{{left, 0}, {1180, 260}};
                                      }),
              1u);
    EXPECT_EQ(count_shapes<SegmentShape>(shapes,
                                         [&](const SegmentShape& s) {
                                             return s.a.x == left &&
                                                    s.stroke.color ==
                                                        toolkit::scale_colour(stage_style(kDynamicsPlate).glow, 0.66f);
                                         }),
              1u);

    // The gauge's face is lit while the Dynamics stage is on.
    for (const bool on : {true, false}) {
        // The loop ends with the stage off, so the German texts below are read from an unlit
        // gauge, which still shows its title and readout.
        set_patch_value(rig.fixture.view.program.effective, ParamId::DynamicsEnabled, on ? 1.0f : 0.0f);
        const auto faces = rig.paint(kDynamicsPlate);
        EXPECT_EQ(rects_filled(faces, plate_rgb(0xFFEDB8)), on ? 1u : 0u) << on;
        EXPECT_EQ(rects_filled(faces, plate_rgb(0xB8AD95)), on ? 0u : 1u) << on;
    }

    // The language changes the decimal sign as well as the title, so both are checked.
    rig.fixture.view.language = ui_kit::language::German;
    const auto german = rig.paint(kDynamicsPlate);
    EXPECT_TRUE(has_text(german, "Dynamik"));
    EXPECT_TRUE(has_text(german, "-6,0 dB"));
}

TEST(StagePlate, LimitLadderLightsWithGainReduction) {
    PlateRig rig;
    const Color32 accent = stage_style(kLimitPlate).accent;
    const Color32 hot = plate_rgb(0xFF8E39), unlit = plate_rgb(0x30362C);
    // A 180-wide window: the panel is 160 wide, so the ladder has ⌊148 / 5⌋ = 29 segments.
    struct Case {
        float reduction;
        size_t lit, hot;
    };
    // The counts fit a full scale of 12 dB, rounded up: 6 dB gives 14.5 and lights 15, 10 dB gives
    // about 24.2 and lights 25. The last 8 of the 29 are hot, so 25 lit means 25 − 21 = 4 hot. 30
    // dB stops at the full ladder, and not a number lights none.
    for (const Case& c :
         {Case{0, 0, 0}, Case{6, 15, 0}, Case{10, 25, 4}, Case{12, 29, 8}, Case{30, 29, 8}, Case{kNaN, 0, 0}}) {
        rig.reductions(0.0f, c.reduction);
        const auto shapes = rig.paint(kLimitPlate, kPlate, Rect{{20, 0}, {200, 260}});
        const size_t accent_lit = rects_filled(shapes, accent), hot_lit = rects_filled(shapes, hot);
        EXPECT_EQ(accent_lit + hot_lit, c.lit) << c.reduction;
        EXPECT_EQ(hot_lit, c.hot) << c.reduction;
        // Lit and unlit segments must add up to the whole ladder, so each change in reduction only
        // recolours segments and drops none.
        EXPECT_EQ(accent_lit + hot_lit + rects_filled(shapes, unlit), 29u) << c.reduction;
    }
    // A narrow window keeps 8 segments; 6 dB lights half of them.
    rig.reductions(0.0f, 6.0f);
    const auto narrow = rig.paint(kLimitPlate, kPlate, Rect{{20, 0}, {80, 260}});
    // Four lit segments do not reach the hot end, so the accent alone makes up the lit half.
    EXPECT_EQ(rects_filled(narrow, accent), 4u);
    EXPECT_EQ(rects_filled(narrow, unlit), 4u);

    std::vector<TextShape> keep;
    // The readout is checked before `keep` is filled again for the caption, because that second
    // call leaves this pointer dangling.
    const TextShape* readout = text_shape(narrow, "-6.0 dB", keep);
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->galley->job.sections.at(0).format.color, accent);
    const TextShape* caption = text_shape(narrow, "Gain reduction", keep);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->galley->job.sections.at(0).format.color, plate_rgb(0x161C1E));

    // The title is compact below 105 points of window.
    const auto title_size = [&](float width) {
        std::vector<TextShape> kept;
        const TextShape* title = text_shape(rig.paint(kLimitPlate, kPlate, Rect{{20, 0}, {20 + width, 260}}), "Limit", kept);
        // A missing title reads as size 0, so the comparisons below fail instead of following a
        // null pointer.
        if (title == nullptr) return 0.0f;
        EXPECT_EQ(title->galley->job.sections.at(0).format.color, plate_rgb(0x161C1E));  // dark on the lit window
        return title->galley->job.sections.at(0).format.font_id.size;
    };
    // The harness registers no decorative faces, so the heading font stands in: 14 points compact, else 18.
    EXPECT_EQ(title_size(104), 14.0f);
    // 104 and 105 are the two sides of the limit, which shows that 105 itself already gets the
    // full size.
    EXPECT_EQ(title_size(105), 18.0f);
}

TEST(StagePlate, OverviewReelsReadTrackOrLiveTime) {
    struct Case {
        const char* what;
        float duration, position;
        bool hosted, live, playing;
        uint32_t rate;
        bool has_total;
        double elapsed;
        bool levels;
    };
    const Case cases[] = {
        {"track, stopped: no levels", 120, 0.25f, false, false, false, 48000, true, 30, false},
        {"track, playing", 120, 0.5f, false, false, true, 48000, true, 60, true},
        {"live input shows the live time", 120, 0.5f, false, true, false, 48000, false, 2, true},
        {"hosted: the frames the host's transport played", 120, 0.5f, true, false, true, 44100, false,
         48000.0 / 44100.0, true},
        {"no track", 0, 0.5f, false, false, false, 48000, false, 2, true},
        {"a rate of 0 reads 1", 0, 0, false, true, false, 0, false, 96000, true},
    };
    app_testing::StudioViewFixture fixture = app_testing::default_silent();
    // The two counters differ on purpose of the check: 96000 received at 48000 read 2 s, while
    // 48000 played at 44100 read about 1.09 s. Reading the wrong one changes the elapsed time.
    fixture.live->frames_received = 96000;
    fixture.live->frames_played = 48000;
    // −12 dB maps to −12 / 48 + 1 = 0.75 and −48 dB to 0. The second row is therefore 0 in each
    // case, and only the first tells shown levels from hidden ones.
    fixture.live->current_meters.output_peak_left = -12.0f;
    fixture.live->current_meters.output_peak_right = -48.0f;
    for (const Case& c : cases) {
        StudioView& view = fixture.view;
        // Each case sets all six fields it depends on, so the order of the cases does not matter.
        view.duration = c.duration;
        view.position = c.position;
        view.hosted = c.hosted;
        view.live = c.live;
        view.playing = c.playing;
        view.device_rate = c.rate;
        const OverviewReels reels = overview_reels(view);
        EXPECT_EQ(reels.state.has_total, c.has_total) << c.what;
        // Without a total the field carries no meaning, so it is compared only in track mode.
        if (c.has_total) {
            EXPECT_EQ(reels.state.total, c.duration) << c.what;
        }
        EXPECT_DOUBLE_EQ(reels.state.elapsed, c.elapsed) << c.what;
        EXPECT_EQ(reels.levels[0], c.levels ? 0.75f : 0.0f) << c.what;
        EXPECT_EQ(reels.levels[1], 0.0f) << c.what;
    }
}

TEST(StagePlate, OverviewWindowZonesAndStripes) {
    PlateRig rig;
    const StageLayout layout = stage_layout(kPlate, kOverviewPlate);
    const float first = layout.dials.front().rect.min.x, last = layout.dials.back().rect.min.x;
    for (const bool window : {true, false}) {
        // An empty optional keeps the window of the page's own layout; kNoWindow takes it away.
        const auto shapes = rig.paint(kOverviewPlate, kPlate, window ? std::optional<Rect>{} : kNoWindow);
        // The flange rings of the two reels are meshes of 340 vertices.
        EXPECT_EQ(count_shapes<MeshShape>(shapes, [](const MeshShape& m) { return m.mesh.vertices.size() == 340u; }),
                  window ? 2u : 0u);
        EXPECT_EQ(rects_filled(shapes, plate_rgb(0x143248)), window ? 1u : 0u);
        EXPECT_EQ(count_shapes<SegmentShape>(shapes,
                                             [&](const SegmentShape& s) {
                                                 return s.stroke.color == plate_rgb(0x74848C) &&
                                                        s.a.x == layout.feature.max.x;
                                             }),
                  window ? 1u : 0u);
        // Expected once with and without the window, because this zone is placed from the last
        // dial column.
        EXPECT_EQ(
            count_shapes<RectShape>(shapes,
                                    [&](const RectShape& r) {
                                        return r.fill == plate_rgb(0x142C3B) && r.rect == Rect{{last, 0}, {1180, 260}};
                                    }),
            1u);
        const Color32 stripes[] = {plate_rgb(0x0F263A), plate_rgb(0xF4AB3E), plate_rgb(0xFFECCA)};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(count_shapes<SegmentShape>(shapes,
                                                 [&](const SegmentShape& s) {
                                                     // The stripes also stay without a window. They run
                                                     // between the left edges of the first and last
                                                     // columns, at 258.5, 256.5 and 254.5.
                                                     return s.stroke.color == stripes[i] && s.a.x == first &&
                                                            s.b.x == last && s.a.y == 258.5f - 2.0f * float(i);
                                                 }),
                      1u)
                << i;
        }
    }
}

}  // namespace
}  // namespace veltrane
