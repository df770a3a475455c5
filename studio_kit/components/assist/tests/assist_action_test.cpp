/*
 * Checks the button by running whole frames in a harness and searching the painted shapes, while
 * the bar arithmetic is called directly. Shapes are recognised by traits the painter gives them:
 * stroke width 1.6 for bars, 2 for the underline, 3 for progress, and the badge colour for the
 * pill. Changing one of those in the painter means changing it here. Hover and animation carry
 * over between frames of one harness, so the order of frames within a test matters.
 */
#include "studio_kit/components/assist/assist_action.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "toolkit/testing/harness.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::SegmentShape;
using toolkit::testing::Harness;
namespace tt = toolkit::testing;

const toolkit::FontId kFont{23.0f, toolkit::FontFamily{}};

// One frame of the button at the top left, `width` × 80; answers the frame.
tt::FrameResult run_button(Harness& harness, const AssistActionView& view, float width, std::vector<toolkit::Event> events = {}) {
    return harness.run(std::move(events), [&](toolkit::Context& ctx) {
        // The theme has to be in the context before the button is painted, because the button
        // looks it up for reduced motion and the badge font.
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        // The area is 200 high but the button takes only the top 80, so (100, 40) is on it and
        // (100, 150) is below it.
        toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {width, 200}}));
        paint_assist_action(view, ui, 80.0f, kFont);
    });
}

std::vector<SegmentShape> segments(const tt::FrameResult& frame) {
    return ui_kit::testing::only<SegmentShape>(ui_kit::testing::frame_shapes(frame));
}

// Vertical 1.6-wide segments are the spectrum bars.
std::vector<SegmentShape> bars(const tt::FrameResult& frame) {
    std::vector<SegmentShape> found;
    for (const SegmentShape& s : segments(frame))
        if (s.stroke.width == 1.6f) found.push_back(s);
    return found;
}

TEST(AssistAction, BarsByWidthAndLevels) {
    EXPECT_EQ(assist_bar_count(0, 8), 0);
    // 8.5 / 3 rounds down to 2 and is lifted to the minimum of 3; 300 / 3 = 100 is cut to 18.
    EXPECT_EQ(assist_bar_count(0, 8.5f), 3);
    EXPECT_EQ(assist_bar_count(0, 30), 10);
    EXPECT_EQ(assist_bar_count(0, 300), 18);
    EXPECT_EQ(assist_bar_half_height({}, 0, 5, 22), 1.0f) << "no levels: the minimum";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three bars take two levels each. The first has −200, under the floor, and a NaN that is
    // skipped; the second peaks at 0 dB, the third at −39 dB, which is half scale.
    const std::vector<float> levels = {-200, nan, -78, 0, -39, -50};
    EXPECT_EQ(assist_bar_half_height(levels, 0, 3, 20), 1.0f) << "−78 dB and below";
    EXPECT_FLOAT_EQ(assist_bar_half_height(levels, 1, 3, 20), 20 * 0.44f + 1) << "clamped at full";
    EXPECT_FLOAT_EQ(assist_bar_half_height(levels, 2, 3, 20), 0.5f * 20 * 0.44f + 1);

    struct Case {
        float width;
        size_t bars;
    };
    // Band right − left = (w − 19 − 12) − (0.51 w + 5) = 0.49 w − 36.
    for (const Case c : {Case{80, 0}, Case{90, 3}, Case{200, 18}}) {
        // The band is 3.2 wide at 80, too narrow for bars, 8.1 at 90, just over the limit, and 62
        // at 200, where 20 bars are cut to 18. The view has no levels, yet bars are still painted
        // at their minimum height, so the count depends on width alone.
        Harness harness;
        AssistActionView view;
        view.label = "Mix Assist";
        EXPECT_EQ(bars(run_button(harness, view, c.width)).size(), c.bars) << c.width;
    }
}

TEST(AssistAction, ProgressLineAndHoverUnderline) {
    Harness harness;
    AssistActionView view;
    view.label = "Analyzing";
    view.progress = 0.5f;
    const std::vector<SegmentShape> lines = segments(run_button(harness, view, 200, {tt::move_to({100, 40})}));
    const auto progress = std::ranges::find_if(lines, [](const SegmentShape& s) { return s.stroke.width == 3.0f; });
    ASSERT_NE(progress, lines.end());
    EXPECT_FLOAT_EQ(progress->b.x - progress->a.x, 100.0f);
    EXPECT_FLOAT_EQ(progress->a.y, 78.5f);
    EXPECT_TRUE(std::ranges::none_of(lines, [](const SegmentShape& s) { return s.stroke.width == 2.0f; }))
        << "no hover underline while a progress shows";
}

TEST(AssistAction, HoverFadesInOverThirteenHundredths) {
    Harness harness;
    AssistActionView view;
    view.label = "Mix Assist";
    // Runs a frame and gives the alpha of its underline, 0 when there is none. Some calls below
    // are made only to deliver an event, with the result dropped.
    const auto underline_alpha = [&](std::vector<toolkit::Event> events) -> int {
        for (const SegmentShape& s : segments(run_button(harness, view, 200, std::move(events))))
            if (s.stroke.width == 2.0f) return s.stroke.color.a;
        return 0;
    };
    EXPECT_EQ(underline_alpha({}), 0);
    underline_alpha({tt::move_to({100, 40})});
    // Half of the 0.13 s fade, so the alpha should be near the middle; the bounds are loose on
    // purpose of checking only that it is partway.
    harness.advance(0.065);
    const int half = underline_alpha({});
    EXPECT_GT(half, 60);
    EXPECT_LT(half, 200);
    // 0.165 s in total, past the end of the fade.
    harness.advance(0.1);
    EXPECT_EQ(underline_alpha({}), 255);
    view.running = true;
    // The pointer leaves the button and 0.5 s is ample for the hover to fade out, so only
    // `running` can still hold the line at full alpha.
    underline_alpha({tt::move_to({100, 150})});
    harness.advance(0.5);
    EXPECT_EQ(underline_alpha({}), 255) << "kept lit while running";
}

TEST(AssistAction, PressedLabelMovesDownAndArtworkGreys) {
    Harness harness;
    AssistActionView view;
    view.label = "Mix Assist";
    view = with_artwork(view, ui_kit::AtlasCell{toolkit::TextureId{}, {{0, 0}, {1, 1}}});
    ASSERT_TRUE(view.artwork);
    EXPECT_FALSE(with_artwork(view, ui_kit::AtlasCell{toolkit::TextureId{}, {{0, 0}, {0, 1}}}).artwork);
    // An infinite max still satisfies min < max, so this case depends on the finiteness test,
    // while the one above has no width.
    EXPECT_FALSE(with_artwork(view, ui_kit::AtlasCell{toolkit::TextureId{}, {{0, 0}, {std::numeric_limits<float>::infinity(), 1}}}).artwork);

    const auto frame_of = [&](std::vector<toolkit::Event> events) { return run_button(harness, view, 200, std::move(events)); };
    frame_of({});
    const auto meshes_idle = ui_kit::testing::only<toolkit::MeshShape>(ui_kit::testing::frame_shapes(frame_of({tt::move_to({100, 40})})));
    // Taken with the pointer resting on the button, so the press is the only difference in the
    // label's position.
    const auto text_idle = ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame_of({})));
    const tt::FrameResult pressed = frame_of({tt::button_down({100, 40})});
    const auto meshes = ui_kit::testing::only<toolkit::MeshShape>(ui_kit::testing::frame_shapes(pressed));
    const auto texts = ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(pressed));
    ASSERT_FALSE(meshes.empty());
    ASSERT_FALSE(meshes.front().mesh.vertices.empty());
    // The artwork is the first mesh painted, ahead of the gradient over it, so its vertices carry
    // the pressed tint.
    EXPECT_EQ(meshes.front().mesh.vertices.front().color, Color32::from_word(0xbdbdbdbdu));
    ASSERT_FALSE(text_idle.empty());
    ASSERT_EQ(texts.size(), text_idle.size());
    // The last text is the label itself, as its shadow is painted before it and this view has no
    // badge.
    EXPECT_NEAR(texts.back().pos.y - text_idle.back().pos.y, 1.0f, 0.01f);
    (void)meshes_idle;
}

TEST(AssistAction, BadgeCutToTheBandAndAnnounced) {
    Harness harness;
    AssistActionView view;
    view.label = "Mix Assist";
    view.badge = "A VERY LONG BADGE TEXT";
    const tt::FrameResult frame = run_button(harness, view, 160);
    const auto rects = ui_kit::testing::only<toolkit::RectShape>(ui_kit::testing::frame_shapes(frame));
    const auto pill = std::ranges::find_if(rects, [](const auto& r) { return r.fill == kAssistBadge; });
    ASSERT_NE(pill, rects.end());
    // K = 0.51 · 160 + 5 = 86.6, E = 160 − 19 − 12 = 129.
    EXPECT_NEAR(pill->rect.width(), 129.0f - 86.6f, 0.01f);
    bool announced = false;
    // The announced name holds the whole badge text after two spaces, however far the pill is cut.
    for (const auto& node : frame.access.nodes) announced |= node.label == "Mix Assist  A VERY LONG BADGE TEXT";
    EXPECT_TRUE(announced);
}

}  // namespace
}  // namespace veltrane::studio_kit
