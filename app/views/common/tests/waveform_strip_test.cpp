/*
 * Drives the waveform strip frame by frame and checks the lane it returns, the shapes it paints
 * and the seeks it requests. A test adjusts the strip of a StripRig, calls run with one frame's
 * input events, then reads the result and shapes of that latest frame. The harness lives as long
 * as its rig, so a button pressed in one run is still down in the next. Scenes that need a fresh
 * pointer therefore take a new rig.
 */
#include "app/views/common/waveform_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/test_support/non_finite.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Vec2;
using toolkit::testing::button_down;
using toolkit::testing::move_to;
using ui_kit::testing::only;

using veltrane::test_support::kInf;
const std::vector<float> kPeaks(64, 0.5f);

// One strip at (0, 0) in a 400 × 100 region, frame after frame.
struct StripRig {
    toolkit::testing::Harness harness;
    // Each run replaces both frame and result, so anything needed from an earlier frame must be
    // copied out first.
    toolkit::testing::FrameResult frame;
    WaveformStripResult result;
    WaveformStrip strip;
    Vec2 size{100, 40};

    StripRig() {
        strip.overview = {kPeaks, kPeaks};
        strip.interactive = true;
        strip.label = "Seek";
    }
    void run(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            // Installed inside the frame and before the strip is shown, so the strip finds its
            // theme from the first run on.
            ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 100}}));
            result = show_waveform_strip(ui, strip, size.x, size.y);
        });
    }
    std::vector<toolkit::SegmentShape> lines() const { return only<toolkit::SegmentShape>(ui_kit::testing::frame_shapes(frame)); }
};

TEST(WaveformStrip, LaneInsetsFollowTheSize) {
    struct Case {
        Vec2 size;
        float dx, dy;
    };
    // Both rows fit an inset of 24% of the side, held to at most 2 across and 4 down: 5 gives 1.2
    // and 10 gives 2.4, while 100 and 40 reach the limits.
    for (const Case& c : {Case{{100, 40}, 2.0f, 4.0f}, Case{{5, 10}, 1.2f, 2.4f}}) {
        StripRig rig;
        rig.size = c.size;
        rig.run();
        EXPECT_NEAR(rig.result.lane.min.x, c.dx, 1e-5f);
        EXPECT_NEAR(rig.result.lane.max.x, c.size.x - c.dx, 1e-5f);
        EXPECT_NEAR(rig.result.lane.min.y, c.dy, 1e-5f);
        EXPECT_NEAR(rig.result.lane.max.y, c.size.y - c.dy, 1e-5f);
    }
}

TEST(WaveformStrip, MarkersAndPlayhead) {
    const toolkit::Color32 violet = toolkit::Color32::from_rgb(0xB7, 0x8F, 0xFF);
    StripRig rig;
    rig.strip.playhead = std::numeric_limits<float>::quiet_NaN();
    // Three edge cases: an emphasised marker of no width, one with an infinite end, and a plain
    // one starting left of the strip, whose start is held at 0.
    rig.strip.markers = {{0.7f, 0.7f, violet, true}, {0.1f, kInf, violet, true}, {-0.2f, 0.3f, violet, false}};
    rig.run();
    const toolkit::Rect lane = rig.result.lane;
    const float baseline = lane.max.y + 2.0f;
    int marker_lines = 0;
    for (const toolkit::SegmentShape& line : rig.lines()) {
        // Keeps the segments that end on the baseline, at 36 + 2 = 38 here. Lines of the waveform
        // and the playhead end elsewhere.
        if (line.b.y != baseline) continue;
        ++marker_lines;
        EXPECT_EQ(line.stroke.color, toolkit::scale_colour(violet, 0.75f));  // only the plain marker draws
        EXPECT_FLOAT_EQ(line.stroke.width, 1.0f);
    }
    EXPECT_EQ(marker_lines, 3);  // baseline and two ticks
    const auto lines = rig.lines();
    const bool baseline_from_left = std::any_of(lines.begin(), lines.end(), [&](const toolkit::SegmentShape& l) {
        // The lane runs from 2 to 98, so the baseline spans 2 to 2 + 0.3 × 96 = 30.8.
        return l.a == Vec2{lane.min.x, baseline} && l.b == Vec2{lane.min.x + 0.3f * lane.width(), baseline};
    });
    EXPECT_TRUE(baseline_from_left);
    // A NaN playhead stands at the lane's left edge over the whole strip, with its cap.
    const bool playhead_left = std::any_of(lines.begin(), lines.end(), [&](const toolkit::SegmentShape& l) {
        return l.a == Vec2{lane.min.x, 0.0f} && l.b == Vec2{lane.min.x, 40.0f} && l.stroke.width == 1.25f;
    });
    EXPECT_TRUE(playhead_left);
    // An emphasised marker fills its band.
    rig.strip.markers = {{0.25f, 0.5f, violet, true}};
    rig.run();
    const auto rects = only<toolkit::RectShape>(ui_kit::testing::frame_shapes(rig.frame));
    const bool band = std::any_of(rects.begin(), rects.end(), [&](const toolkit::RectShape& r) {
        // The lane from the first run still holds because the size is unchanged; the band starts
        // at 2 + 0.25 × 96 = 26.
        return r.fill == toolkit::scale_colour(violet, 0.15f) && std::abs(r.rect.min.x - (lane.min.x + 0.25f * lane.width())) < 1e-4f;
    });
    EXPECT_TRUE(band);
}

TEST(WaveformStrip, ClickAndDragSeekOnlyWhenInteractive) {
    StripRig rig;
    // A frame without input comes first, so the strip has already been shown once when the press
    // arrives.
    rig.run();
    rig.run({move_to({50, 20}), button_down({50, 20})});
    rig.run({move_to({80, 20})});
    // x = 300 lies far outside the strip, which is 100 wide. The drag keeps hold of the pointer,
    // and the fraction is limited to 1.
    rig.run({move_to({300, 20})});
    EXPECT_TRUE(rig.result.seek_requested);
    EXPECT_FLOAT_EQ(rig.result.seek_fraction, 1.0f);  // dragged past the right end

    // Hovering shows a line at the pointer, clamped to the lane, and the pointing hand.
    StripRig hover;
    // 99 is inside the strip but past the lane's right edge at 98, so the line must be drawn at
    // 98.
    hover.run({move_to({99, 20})});
    hover.run();
    EXPECT_FALSE(hover.result.seek_requested);
    const auto lines = hover.lines();
    const bool line_at_edge = std::any_of(lines.begin(), lines.end(), [&](const toolkit::SegmentShape& l) {
        return l.a.x == hover.result.lane.max.x && l.b.y == hover.result.lane.max.y;
    });
    EXPECT_TRUE(line_at_edge);
    EXPECT_EQ(hover.frame.platform.cursor, toolkit::CursorIcon::PointingHand);

    StripRig still;
    still.strip.interactive = false;
    still.run();
    // The same press and drag as above, so the missing seek is due to the interactive flag alone.
    still.run({move_to({50, 20}), button_down({50, 20})});
    still.run({move_to({80, 20})});
    EXPECT_FALSE(still.result.seek_requested);
    // No hover line: only the centre line and the two playhead lines.
    EXPECT_EQ(still.lines().size(), 3u);
}

}  // namespace
}  // namespace veltrane
