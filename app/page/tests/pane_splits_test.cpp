/*
 * Checks the page's splits at two levels: the specs as plain numbers, and the library split run in
 * a harness with a simulated mouse. The harness tests look at both the pane's drawn width and the
 * entry in the toolkit's memory, since the two must agree after a drag and the entry must vanish
 * at the default.
 */
#include "app/page/pane_splits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "app/testing/studio_test_support.h"

namespace veltrane {
namespace {

using toolkit::testing::Harness;
namespace tt = toolkit::testing;

TEST(PaneSplits, DefaultsFollowTheRoomAndPanesDropBelowTheirThresholds) {
    struct Case {
        float room;
        float library_default;
        float meters_default;
        float detail_default;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One room value goes to all three functions, as a width for two and a height for the third.
    // For the detail pane 0.3 × 600 = 180 lies within its range, while 0.3 × 400 = 120 is raised
    // to 158. NaN fails both width comparisons and so gets the wider defaults.
    const Case cases[] = {
        {1059.0f, 190.0f, 184.0f, 228.0f},  // detail: 0.3 × 1059 = 317.7, capped at 228
        {1060.0f, 218.0f, 184.0f, 228.0f},
        {799.9f, 190.0f, 162.0f, 228.0f},
        {600.0f, 190.0f, 162.0f, 180.0f},
        {400.0f, 190.0f, 162.0f, 158.0f},
        {nan, 218.0f, 184.0f, 240.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(library_split_spec(c.room).default_size, c.library_default) << c.room;
        EXPECT_EQ(meters_split_spec(c.room).default_size, c.meters_default) << c.room;
        EXPECT_FLOAT_EQ(detail_split_spec(c.room).default_size, c.detail_default) << c.room;
    }
    const PaneSplitSpec library = library_split_spec(1200.0f);
    EXPECT_EQ(library.id, toolkit::WidgetId::from_text("vlt.library"));
    EXPECT_EQ(library.side, ui_kit::SplitSide::Left);
    EXPECT_EQ(meters_split_spec(700.0f).side, ui_kit::SplitSide::Right);
    EXPECT_EQ(detail_split_spec(500.0f).side, ui_kit::SplitSide::Bottom);
    EXPECT_EQ(kLibraryMinArea, 800.0f);
    EXPECT_EQ(kMetersMinArea, 640.0f);
}

TEST(PaneSplits, ATooNarrowAreaShrinksPaneAndRestInTheRatioOfTheirMinimums) {
    const PaneSplitSpec spec = library_split_spec(700.0f);
    const float room = 500.0f;  // less than 178 + 660
    const ui_kit::SplitLimits limits = ui_kit::split_limits(room, spec.min_pane, spec.min_rest);
    // 500 × 178 / 838 is about 106.2 points for the pane, leaving about 393.8 for the rest. With
    // both limits equal, a drag has no range to move in.
    EXPECT_FLOAT_EQ(limits.min, room * 178.0f / (178.0f + 660.0f));
    EXPECT_FLOAT_EQ(limits.max, limits.min);
}

// The library split in a 1200 × 700 area: the pane's width and the remembered entry after each frame.
struct SplitRig {
    Harness harness;
    float pane_width = 0.0f;
    std::optional<float> remembered;

    void frame(std::vector<toolkit::Event> events = {}) {
        studio_test::run_region(
            harness,
            [&](toolkit::Ui& ui) {
                const PaneSplitSpec spec = library_split_spec(1200.0f);
                // The key comes from the same options as the split itself, so the read below finds
                // the entry that split wrote.
                const toolkit::WidgetId key = ui_kit::split_pane_detail::size_id(ui, split_options(spec));
                show_pane_split(ui, spec, [&](toolkit::Ui& pane) { pane_width = pane.max_rect().width(); });
                remembered = ui.ctx().memory().read<float>(key);
            },
            std::move(events), {1200, 700});
    }
    // Each step gets a frame of its own, with a halfway move between press and release. The
    // closing frame without events draws the pane at its final size, which the callback then
    // records.
    void drag(float from_x, float to_x) {
        frame({tt::move_to({from_x, 300})});
        frame({tt::button_down({from_x, 300})});
        frame({tt::move_to({(from_x + to_x) / 2, 300})});
        frame({tt::move_to({to_x, 300})});
        frame({tt::button_up({to_x, 300})});
        frame();
    }
};

TEST(PaneSplits, ADraggedSizeIsRememberedUntilItIsDraggedBackToTheDefault) {
    SplitRig rig;
    rig.frame();
    EXPECT_FLOAT_EQ(rig.pane_width, 218.0f);
    EXPECT_FALSE(rig.remembered);

    // The divider is 8 points wide, so at a pane width of 218 its middle is at 222. Moving it by
    // 40 points gives 258.
    rig.drag(222.0f, 262.0f);
    EXPECT_FLOAT_EQ(rig.pane_width, 258.0f);
    ASSERT_TRUE(rig.remembered);
    EXPECT_FLOAT_EQ(*rig.remembered, 258.0f);

    rig.drag(262.0f, 222.0f);
    EXPECT_FLOAT_EQ(rig.pane_width, 218.0f);
    EXPECT_FALSE(rig.remembered) << "back at the default: no entry";

    SplitRig restarted;  // a new run starts from the defaults
    restarted.frame();
    EXPECT_FLOAT_EQ(restarted.pane_width, 218.0f);
}

}  // namespace
}  // namespace veltrane
