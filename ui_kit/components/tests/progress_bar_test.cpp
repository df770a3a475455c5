/*
 * Checks the progress bar at two levels. The functions for the value text, the gradient stops and
 * the band mesh are called directly with worked numbers, and the whole bar is drawn through a rig
 * that reads the fill back from the painted vertices. A rig keeps one harness and one widget id,
 * so motion carries over from frame to frame. The motion tests change the spec, theme or enabled
 * flag between frames, advance time where needed and compare where the fill's lead stands.
 */
#include "ui_kit/components/progress_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/test_support/non_finite.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/tests/hex_colour.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using testing::only;

using veltrane::test_support::kNaN;
const Color32 kFill = Color32::from_rgb(80, 120, 240);

// One bar 100 points wide at the top left, frame after frame; the gradient band is its only mesh.
struct BarRig {
    toolkit::testing::Harness harness;
    KitTheme theme = dark_theme();
    ProgressBarSpec spec{};
    LanguageCode language = language::English;
    bool enabled = true;
    toolkit::testing::FrameResult frame;
    toolkit::Response response;

    // Without a height the bar paints nothing, as the last test shows, and the band would be empty
    // in the motion tests.
    BarRig() { spec.height = 8.0f; }
    void show() {
        frame = harness.run([&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            set_active_language(ctx, language);
            // With a region 100 points wide, positions read as percentages: a lead of 30 is a
            // fraction of 0.3.
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {100, 300}}));
            if (!enabled) ui.disable();
            // The id must stay the same from frame to frame, since it ties the bar to the motion
            // it had before.
            response = progress_bar_body(ui, spec, {theme.text_muted, theme.text, kFill}, toolkit::WidgetId::from_text("bar"), theme);
        });
    }
    // Copies the vertices of the last mesh painted, or gives an empty list when there is no fill,
    // which callers must allow for before they index.
    std::vector<toolkit::Vertex> band() const {
        const auto meshes = only<toolkit::MeshShape>(testing::frame_shapes(frame));
        return meshes.empty() ? std::vector<toolkit::Vertex>{} : meshes.back().mesh.vertices;
    }
    // The x of the band's brightest stop: the fill's leading edge, or the sweep's centre.
    float lead() const {
        const auto v = band();
        if (v.empty()) return 0.0f;
        // Each stop has two vertices, so v[4] is the first vertex of the third of the sweep's five
        // stops, its centre. A determinate fill ends at its leading edge, so there the last vertex
        // is enough.
        return spec.indeterminate ? v[4].pos.x : v.back().pos.x;
    }
    std::vector<toolkit::TextShape> texts() const { return only<toolkit::TextShape>(testing::frame_shapes(frame)); }
};

TEST(ProgressBarText, PercentageAndValueText) {
    struct Case {
        float fraction;
        LanguageCode language;
        bool show_percent;
        std::optional<std::string> value_text;
        bool indeterminate;
        std::optional<std::string> expected;
    };
    // The percentage is cut, not rounded: 0.995 gives 99 and 0.004 gives 0, so 100% appears only
    // for a finished bar. Fractions outside 0 to 1 are held to that range. A value text takes the
    // place of the percentage and is kept in the indeterminate state, where a percentage is not
    // shown. German puts a no-break space before the sign.
    const Case cases[] = {
        {0.995f, language::English, true, {}, false, "99%"},
        {0.995f, language::German, true, {}, false, "99\u00A0%"},
        {1.0f, language::English, true, {}, false, "100%"},
        {0.004f, language::English, true, {}, false, "0%"},
        {0.42f, language::None, true, {}, false, "42%"},  // no active language reads as English
        {kNaN, language::English, true, {}, false, "0%"},  // a failed size computation never claims 99 %
        {-0.5f, language::German, true, {}, false, "0\u00A0%"},
        {7.0f, language::English, true, {}, false, "100%"},
        {0.5f, language::English, false, {}, false, std::nullopt},
        {0.5f, language::English, true, "12 of 40 MB", false, "12 of 40 MB"},
        {0.5f, language::English, true, {}, true, std::nullopt},
        {0.5f, language::English, true, "Connecting", true, "Connecting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fraction) + " " + std::to_string(c.language));
        ProgressBarSpec spec;
        spec.fraction = c.fraction;
        spec.show_percent = c.show_percent;
        spec.value_text = c.value_text;
        spec.indeterminate = c.indeterminate;
        EXPECT_EQ(progress_value_text(spec, c.language), c.expected);
    }
}

TEST(ProgressBarText, CaptionRowAllocationAndCut) {
    BarRig rig;
    rig.spec.fraction = 0.5f;
    rig.show();
    EXPECT_FLOAT_EQ(rig.response.rect.min.y, 0.0f);  // neither caption nor value text: no row
    EXPECT_TRUE(rig.texts().empty());

    rig.spec.caption = "Downloading the installer package for this computer";
    rig.spec.show_percent = true;
    rig.show();
    EXPECT_FLOAT_EQ(rig.response.rect.min.y, 21.0f);  // a 16-point row and 5 points of spacing
    // The value text is painted before the caption, so index 0 is the percentage and index 1 the
    // caption.
    const auto texts = rig.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].galley->job.text, "50%");
    EXPECT_NE(texts[1].galley->job.text.find("…"), std::string::npos);  // the caption is cut to its room
    // The caption must end 8 points before the right-aligned value text begins; the extra 0.5
    // allows for rounding in the layout.
    EXPECT_LE(texts[1].pos.x + texts[1].galley->rect.width(), 100.0f - texts[0].galley->rect.width() - 8.0f + 0.5f);

    // A value text that leaves less than 12 points of room hides the caption.
    rig.spec.value_text = "1,234,567 of 9,876,543 bytes";
    rig.show();
    ASSERT_EQ(rig.texts().size(), 1u);
    EXPECT_EQ(rig.texts()[0].galley->job.text, "1,234,567 of 9,876,543 bytes");
}

TEST(ProgressBarStops, DeterminateFillAndSweep) {
    const Color32 track = testing::hex("#202020"), fill = testing::hex("#4080F0"), light = testing::hex("#FFFFFF");
    struct Case {
        float v;
        float width;
        float middle;
    };
    // The bright edge takes the last 10 points, or the last 35 % of a shorter fill.
    for (const Case& c : {Case{0.5f, 100.0f, 0.4f}, Case{0.02f, 100.0f, 0.013f}, Case{1.0f, 400.0f, 0.975f}}) {
        const auto stops = determinate_stops(c.v, c.width, track, fill, light);
        ASSERT_EQ(stops.size(), 3u);
        EXPECT_EQ(stops[0], (GradientStop{0.0f, lerp_colour(fill, track, 0.24f)}));
        // Worked positions: at 0.5 of 100 points the fill is 50 long, 35 % would be 17.5, so the
        // edge takes 10 and starts at 40, or 0.4. At 0.02 the fill is 2 long, the edge takes 0.7
        // and starts at 1.3, or 0.013. At 400 points it starts at 390, or 0.975.
        EXPECT_NEAR(stops[1].position, c.middle, 1e-6f);
        EXPECT_EQ(stops[1].colour, fill);
        EXPECT_EQ(stops[2], (GradientStop{c.v, light}));
    }
    // An empty fill has no stops at all, rather than three stops on one point.
    EXPECT_TRUE(determinate_stops(0.0f, 100.0f, track, fill, light).empty());

    struct Sweep {
        float k;
        float centre;
        float half;
    };
    // The sweep is narrow at both ends and widest halfway, and it stays on the track: at k = 0 it
    // covers 0 to 0.2, at 0.5 it covers 0.31 to 0.69 and at 1 it covers 0.8 to 1.
    for (const Sweep& s : {Sweep{0.0f, 0.1f, 0.1f}, Sweep{0.5f, 0.5f, 0.19f}, Sweep{1.0f, 0.9f, 0.1f}}) {
        const auto stops = indeterminate_stops(s.k, track, fill, light);
        ASSERT_EQ(stops.size(), 5u);
        // The inner stops lie at 0.4 of the half width. For k = 0.5 that is 0.5 ± 0.076, so the
        // fill colour stands at 0.424 and 0.576.
        const float expected[] = {s.centre - s.half, s.centre - 0.4f * s.half, s.centre, s.centre + 0.4f * s.half, s.centre + s.half};
        const Color32 colours[] = {track, fill, light, fill, track};
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(stops[i].position, expected[i], 1e-6f) << i;
            EXPECT_EQ(stops[i].colour, colours[i]) << i;
        }
    }
}

TEST(ProgressBarStops, GradientBandHasTwoVerticesPerStopAndTwoTrianglesPerGap) {
    toolkit::Mesh mesh;
    const Color32 a = testing::hex("#102030"), b = testing::hex("#405060"), c = testing::hex("#708090");
    // Stop positions are fractions of the rect's width: 0.25 lands at 10 + 0.25 × 100 = 35, while
    // -0.5 and 2.0 are held to the edges at 10 and 110.
    push_gradient_band(mesh, {{10, 20}, {110, 28}}, {{-0.5f, a}, {0.25f, b}, {2.0f, c}});
    ASSERT_EQ(mesh.vertices.size(), 6u);
    const float xs[] = {10, 10, 35, 35, 110, 110};  // positions clamped to the rect
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(mesh.vertices[i].pos.x, xs[i]);
        // Vertices come in pairs, the top one at an even index and the bottom one at the odd index
        // after it.
        EXPECT_FLOAT_EQ(mesh.vertices[i].pos.y, i % 2 ? 28.0f : 20.0f);
        EXPECT_EQ(mesh.vertices[i].uv, toolkit::kWhiteUv);
    }
    EXPECT_EQ(mesh.vertices[2].color, b);
    // Each gap between stops is a quad of two triangles that share a diagonal: 0, 1, 2 and 2, 1, 3
    // for the first, then the same pattern moved on by 2.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}));
    EXPECT_EQ(mesh.texture_id, toolkit::kFontTexture);
}

TEST(ProgressBarMotion, IncreasesGlideWhileDecreasesCompletionAndStillnessJump) {
    BarRig rig;
    rig.spec.fraction = 0.3f;
    rig.show();
    EXPECT_FLOAT_EQ(rig.lead(), 30.0f);  // the first frame shows its fraction at once
    rig.spec.fraction = 0.6f;
    rig.show();
    // The test has advanced no time of its own, yet the fill has already left 30, so the glide
    // starts on the frame that brings the new fraction.
    EXPECT_GT(rig.lead(), 30.0f);
    EXPECT_LT(rig.lead(), 60.0f);
    rig.harness.advance(0.2);
    rig.show();
    EXPECT_FLOAT_EQ(rig.lead(), 60.0f);
    rig.spec.fraction = 0.1f;
    rig.show();
    EXPECT_FLOAT_EQ(rig.lead(), 10.0f);  // going back jumps
    // Going from 0.1 to 1.0 is an increase and would glide like the one above if completion were
    // not treated apart.
    rig.spec.fraction = 1.0f;
    rig.show();
    EXPECT_FLOAT_EQ(rig.lead(), 100.0f);  // completion is shown at once

    // Each pass tests one cause alone: first reduced motion on an enabled bar, then a disabled bar
    // in a theme that allows motion.
    for (const bool reduce : {true, false}) {
        BarRig still;
        still.spec.fraction = 0.2f;
        still.theme.reduce_motion = reduce;
        still.enabled = reduce;  // a disabled bar snaps as well
        still.show();
        still.spec.fraction = 0.7f;
        still.show();
        EXPECT_FLOAT_EQ(still.lead(), 70.0f);
    }
}

TEST(ProgressBarMotion, SweepStandsStillWithoutMotionAndRestartsOnlyAfterAStillFrame) {
    BarRig rig;
    rig.spec.indeterminate = true;
    rig.theme.reduce_motion = true;
    rig.show();
    EXPECT_NEAR(rig.lead(), 50.0f, 1e-4f);  // k = 0.5: centre 0.5
    // The last vertex belongs to the sweep's right end, at 0.5 + 0.19 = 0.69 of the width, which
    // is 19 points from the centre.
    EXPECT_NEAR(rig.band().back().pos.x - rig.lead(), 19.0f, 1e-4f);  // half 0.19

    rig.theme.reduce_motion = false;
    rig.show();
    EXPECT_NEAR(rig.lead(), 10.0f, 1e-4f);  // a new cycle starts at phase 0
    rig.harness.advance(0.5);
    rig.show();
    const float moved = rig.lead();
    // The bound of 20 tells a sweep under way from one that has just restarted, whose centre would
    // be at 10.
    EXPECT_GT(moved, 20.0f);

    // Leaving the indeterminate state and coming back continues the old cycle.
    rig.spec.indeterminate = false;
    rig.spec.fraction = 0.5f;
    rig.show();
    rig.spec.indeterminate = true;
    rig.show();
    EXPECT_GT(rig.lead(), 20.0f);

    // A disabled bar holds the sweep at its middle. This still frame is what makes the next cycle
    // begin again at 10, whereas the determinate frame above did not.
    rig.enabled = false;
    rig.show();
    EXPECT_NEAR(rig.lead(), 50.0f, 1e-4f);
    rig.enabled = true;
    rig.show();
    EXPECT_NEAR(rig.lead(), 10.0f, 1e-4f);
}

TEST(ProgressBarAccess, ProgressRoleValueAndName) {
    struct Case {
        std::optional<std::string> caption;
        std::optional<std::string> accessible;
        bool indeterminate;
        std::string name;
        std::optional<std::string> value;
    };
    // The accessible label wins over the caption, and with neither the name is empty. The value is
    // a bare number without a percent sign, given although show_percent is not set here, and it is
    // absent while the bar is indeterminate.
    const Case cases[] = {
        {"Downloading", {}, false, "Downloading", "42"},
        {"Downloading", "Download progress", false, "Download progress", "42"},
        {{}, {}, false, "", "42"},
        {"Checking", {}, true, "Checking", std::nullopt},
    };
    for (const Case& c : cases) {
        BarRig rig;
        rig.spec.fraction = 0.42f;
        rig.spec.caption = c.caption;
        rig.spec.accessible_label = c.accessible;
        rig.spec.indeterminate = c.indeterminate;
        rig.enabled = false;  // reported as enabled all the same
        rig.show();
        const toolkit::AccessNode* node = rig.frame.access.node(rig.response.id);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role, toolkit::AccessRole::ProgressIndicator);
        EXPECT_EQ(node->label, c.name);
        EXPECT_EQ(node->value, c.value);
        EXPECT_TRUE(node->enabled);
    }
}

TEST(ProgressBarFill, TrackAndEmptyRect) {
    BarRig rig;
    rig.spec.fraction = 0.0f;
    rig.show();
    const auto rects = only<toolkit::RectShape>(testing::frame_shapes(rig.frame));
    // At 0 the track is the only rectangle. The fill is a mesh, so it would not appear in this
    // list and is checked through band().
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].fill, mix_colours(rig.theme.surface, rig.theme.border, 0.72f));
    EXPECT_TRUE(rig.band().empty());  // nothing to fill at 0

    // With no height even the track is left out, although a fraction of 0.5 would otherwise give a
    // fill.
    rig.spec.height = 0.0f;
    rig.spec.fraction = 0.5f;
    rig.show();
    EXPECT_TRUE(testing::frame_shapes(rig.frame).empty());
}

}  // namespace
}  // namespace veltrane::ui_kit
