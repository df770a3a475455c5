// Placement in every layout, child regions, clip, style, scoped values and menu tests of regions.
#include <gtest/gtest.h>

#include <limits>

#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tests/ui_fixture.h"

namespace veltrane::toolkit::testing {
namespace {

// Runs small region bodies through run_in_root and compares what the regions report with figures
// that can be worked out by hand. The placement tests collect rectangles inside the body and
// compare them after it returns, while the id, style, scoped value and menu tests check in place,
// where the nested regions still exist. Many start from kBox, 100 by 100 with its corner at (10,
// 10), so a placement that ignored the region's origin would miss by 10. Tests that fix the item
// spacing do so before the first allocation, since the gaps enter the expected numbers.
const Rect kBox{{10.0f, 10.0f}, {110.0f, 110.0f}};

// One layout with the three rectangles it must give, in the order of allocation, not from left to
// right or top to bottom. The name becomes the suffix of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct PlacementCase {
    const char* name;
    Layout layout;
    std::vector<Rect> expected;  // of widgets sized 20×10, 30×14 and 50×8, spacing 4×2
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// Three sizes that differ in both directions let one run show the gap along the layout's main
// direction and the alignment across it.
TEST_P(Placement, PlacesWidgetsInOrder) {
    const PlacementCase& c = GetParam();
    Harness harness;
    std::vector<Rect> placed;
    run_in_root(harness, {}, [&](Ui& ui) {
        // Spacing is set before any widget is allocated; 4 goes between widgets in a row and 2
        // between widgets in a column or between rows.
        ui.set_item_spacing({4.0f, 2.0f});
        for (Vec2 size : {Vec2{20, 10}, Vec2{30, 14}, Vec2{50, 8}}) placed.push_back(ui.allocate_exact_size(size, Sense::hover()).rect);
    }, kBox, c.layout);
    EXPECT_EQ(placed, c.expected);
}

// Top down, the second widget starts at 10 + 10 + 2 = 22. Left to right, the third runs from 68 to
// 118, past the box's edge at 110: a plain row neither wraps nor shrinks a widget, and right to
// left likewise reaches x = 2. Wrapping rows move that third widget down instead, to 10 + 14 + 2 =
// 26, below the tallest widget of the first row. The centred cases line up on 60, the box's
// middle.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Placement,
    ::testing::Values(
        PlacementCase{"TopDown", Layout::top_down(), {{{10, 10}, {30, 20}}, {{10, 22}, {40, 36}}, {{10, 38}, {60, 46}}}},
        PlacementCase{"BottomUp", Layout::bottom_up(), {{{10, 100}, {30, 110}}, {{10, 84}, {40, 98}}, {{10, 74}, {60, 82}}}},
        PlacementCase{"LeftToRight", Layout::left_to_right(Align::Min), {{{10, 10}, {30, 20}}, {{34, 10}, {64, 24}}, {{68, 10}, {118, 18}}}},
        PlacementCase{"RightToLeft", Layout::right_to_left(Align::Min), {{{90, 10}, {110, 20}}, {{56, 10}, {86, 24}}, {{2, 10}, {52, 18}}}},
        PlacementCase{"RightToLeftCentred", Layout::right_to_left(Align::Center), {{{90, 55}, {110, 65}}, {{56, 53}, {86, 67}}, {{2, 56}, {52, 64}}}},
        PlacementCase{"TopDownCentredAcross", Layout::top_down(Align::Center), {{{50, 10}, {70, 20}}, {{45, 22}, {75, 36}}, {{35, 38}, {85, 46}}}},
        PlacementCase{"WrappingRows", Layout::wrapping_rows(Align::Min), {{{10, 10}, {30, 20}}, {{34, 10}, {64, 24}}, {{10, 26}, {60, 34}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The box's middle is (60, 60), so a 20×10 widget starts at (60 - 10, 60 - 5) = (50, 55).
TEST(Regions, CentredLayoutPutsTheWidgetInTheMiddleOfAllTheSpace) {
    Harness harness;
    Rect placed;
    run_in_root(harness, {}, [&](Ui& ui) { placed = ui.allocate_exact_size({20, 10}, Sense::hover()).rect; }, kBox,
                Layout::centered());
    EXPECT_EQ(placed, (Rect{{50, 55}, {70, 65}}));
}

TEST(Regions, ChildWithItsOwnLayoutAdvancesTheParentByWhatItUsed) {
    Harness harness;
    Rect row;
    Rect after;
    Vec2 available_in_row;
    run_in_root(harness, {}, [&](Ui& ui) {
        ui.set_item_spacing({4.0f, 2.0f});
        // The returned rectangle covers what the child used, not the 100×30 it was offered. From
        // the right edge at 110 the widgets take 90 to 110 and, after a gap of 4, 76 to 86, so the
        // row spans 76 to 110.
        row = ui.allocate_ui_with_layout({100, 30}, Layout::right_to_left(Align::Min), [&](Ui& inner) {
            inner.allocate_exact_size({20, 12}, Sense::hover());
            // Read between the two allocations: 100 - 20 - 4 = 76 of the width is left, the gap
            // already taken off, while the height stays at 30 although the first widget is only 12
            // high.
            available_in_row = inner.available_size();
            inner.allocate_exact_size({10, 12}, Sense::hover());
        });
        after = ui.allocate_exact_size({5, 5}, Sense::hover()).rect;
    }, kBox);
    EXPECT_EQ(row, (Rect{{76, 10}, {110, 22}}));
    EXPECT_EQ(available_in_row, (Vec2{76, 30})) << "the child is 100×30";
    EXPECT_EQ(after, (Rect{{10, 24}, {15, 29}})) << "the row is 12 high plus the spacing";
}

TEST(Regions, SpaceMinAndMaxSizes) {
    Harness harness;
    Rect used;
    Rect second;
    Rect max_after;
    run_in_root(harness, {}, [&](Ui& ui) {
        // With no spacing, the distances below come from add_space alone: the second widget starts
        // at 10 + 10 + 15 = 35.
        ui.set_item_spacing({0.0f, 0.0f});
        ui.allocate_exact_size({10, 10}, Sense::hover());
        ui.add_space(15.0f);
        second = ui.allocate_exact_size({10, 10}, Sense::hover()).rect;
        // A minimum width widens the used rectangle although no widget is that wide: its right
        // edge goes from 20 to 10 + 60 = 70.
        ui.set_min_width(60.0f);
        used = ui.min_rect();
        // The limit of 40 is smaller than the 60 already claimed, and max_rect still follows the
        // limit: its right edge becomes 50 and its height is untouched. The used rectangle has to
        // be read before this.
        ui.set_max_width(40.0f);
        max_after = ui.max_rect();
    }, kBox);
    EXPECT_EQ(second, (Rect{{10, 35}, {20, 45}}));
    EXPECT_EQ(used, (Rect{{10, 10}, {70, 45}}));
    EXPECT_EQ(max_after, (Rect{{10, 10}, {50, 110}}));
}

TEST(Regions, AutomaticIdsFollowAllocationOrder) {
    Harness harness;
    run_in_root(harness, {}, [&](Ui& ui) {
        // The peeked id must be the one the next allocation takes, so a caller can know a widget's
        // id before allocating it. Only the allocation moves the sequence on.
        const WidgetId next = ui.next_auto_id();
        EXPECT_EQ(ui.next_auto_id(), next) << "peeking takes nothing";
        EXPECT_EQ(ui.allocate_exact_size({5, 5}, Sense::hover()).id, next);
        EXPECT_NE(ui.next_auto_id(), next);
    });
}

TEST(Regions, ClipIsAlwaysInsideTheParentsClip) {
    Harness harness;
    const FrameResult frame = run_in_root(harness, {}, [&](Ui& ui) {
        ui.set_clip_rect({{0, 0}, {100, 100}});
        // The child's rectangle reaches to 300, well beyond the parent's clip, which ends at 100.
        Ui child = ui.child({{50, 50}, {300, 300}}, Layout::top_down());
        // Setting a clip intersects it with the parent's instead of replacing it: 50 to 300 within
        // 0 to 100 leaves 50 to 100. A child therefore cannot widen the area it may paint in.
        child.set_clip_rect({{50, 50}, {300, 300}});
        EXPECT_EQ(child.clip_rect(), (Rect{{50, 50}, {100, 100}}));
        child.painter().rect_filled({{60, 60}, {200, 200}}, {}, Color32::from_rgb(255, 0, 0));
    });
    // Stops here unless there is exactly one shape, since the next line indexes it. That shape
    // reaches to 200 but carries the narrowed clip with it.
    ASSERT_EQ(all_shapes(frame).size(), 1u);
    EXPECT_EQ(all_shapes(frame)[0].clip_rect, (Rect{{50, 50}, {100, 100}}));
}

TEST(Regions, DisabledAndFadedRegionsDimTheirPainting) {
    struct Case {
        bool enabled;
        float opacity;
        uint8_t expected_red;
    };
    // Disabling halves the colour and opacity multiplies on top: 200 × 0.5 × 0.5 = 50 for the last
    // case. A fresh harness for each case keeps the frame down to a single shape.
    for (const Case c : {Case{true, 1.0f, 200}, Case{false, 1.0f, 100}, Case{true, 0.5f, 100}, Case{false, 0.5f, 50}}) {
        Harness harness;
        const FrameResult frame = run_in_root(harness, {}, [&](Ui& ui) {
            // The flag and the factor are set in a scope, so that the parent can be checked
            // afterwards for having neither taken over.
            ui.scope([&](Ui& inner) {
                inner.set_enabled(c.enabled);
                inner.multiply_opacity(c.opacity);
                inner.painter().rect_filled({{0, 0}, {10, 10}}, {}, Color32::from_rgb(200, 0, 0));
                EXPECT_EQ(inner.is_enabled(), c.enabled);
            });
            EXPECT_TRUE(ui.is_enabled()) << "the parent keeps its flag";
        });
        const auto shapes = all_shapes(frame);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(std::get<RectShape>(shapes[0].shape).fill.r, c.expected_red) << c.enabled << " " << c.opacity;
    }
}

TEST(Regions, SetOpacityReplacesTheInheritedFactorAndIgnoresValuesThatAreNotFinite) {
    Harness harness;
    run_in_root(harness, {}, [&](Ui& ui) {
        // Half opacity on the parent tells replacing from multiplying: setting 0.25 has to give
        // 0.25, not 0.125. Values beyond the range are clamped to 0 or 1, whereas NaN and infinity
        // leave the inherited 0.5 in place.
        ui.multiply_opacity(0.5f);
        for (const auto& [value, expected] : {std::pair{1.7f, 1.0f}, std::pair{-0.2f, 0.0f}, std::pair{0.25f, 0.25f},
                                              std::pair{std::numeric_limits<float>::quiet_NaN(), 0.5f},
                                              std::pair{std::numeric_limits<float>::infinity(), 0.5f}}) {
            // A new scope for each value makes each start from the parent's 0.5 rather than from
            // the value set before it.
            ui.scope([&](Ui& inner) {
                inner.set_opacity(value);
                EXPECT_EQ(inner.opacity(), expected) << value;
            });
        }
    });
}

TEST(Regions, StyleIsCopiedOnFirstWriteAndStaysInTheRegion) {
    Harness harness;
    run_in_root(harness, {}, [&](Ui& ui) {
        const StyleHandle shared = ui.style_handle();
        EXPECT_EQ(shared, harness.context().style());
        ui.scope([&](Ui& inner) {
            // The first write gives this region a style of its own, so the handle changes while
            // the parent and the context keep the shared one.
            inner.style_mut().spacing.item_spacing = {1, 1};
            EXPECT_NE(inner.style_handle(), shared);
            // Holding a second handle across the next write shows that the copy is made once, not
            // whenever somebody else holds the style.
            const StyleHandle own = inner.style_handle();
            inner.style_mut().spacing.indent = 3;
            EXPECT_EQ(inner.style_handle(), own) << "one copy per region";
        });
        EXPECT_EQ(ui.style_handle(), shared);
        EXPECT_EQ(ui.style().spacing.item_spacing, (Vec2{8, 3}));
    });
}

TEST(Regions, ScopedValuesAreFoundInnermostFirst) {
    Harness harness;
    run_in_root(harness, {}, [&](Ui& ui) {
        EXPECT_EQ(ui.find_scoped<int>(), nullptr);
        // Values are looked up by type, one per type and region, so an int and a string can be set
        // side by side without hiding each other.
        ui.set_scoped(1);
        ui.scope([&](Ui& inner) {
            EXPECT_EQ(*inner.find_scoped<int>(), 1);
            inner.set_scoped(2);
            // Wrapped in std::string because the type is the key: a bare literal would not be
            // stored as the std::string looked up below.
            inner.set_scoped(std::string("theme"));
            inner.scope([&](Ui& innermost) {
                EXPECT_EQ(*innermost.find_scoped<int>(), 2);
                EXPECT_EQ(*innermost.find_scoped<std::string>(), "theme");
            });
        });
        // What the inner scope set ends with it: the 2 only hid the 1, and the string was never
        // visible out here.
        EXPECT_EQ(*ui.find_scoped<int>(), 1);
        EXPECT_EQ(ui.find_scoped<std::string>(), nullptr);
    });
}

TEST(Regions, InsideMenuAndMenuRootFollowTheNearestMenuRegion) {
    Harness harness;
    run_in_root(harness, {}, [&](Ui& ui) {
        EXPECT_FALSE(ui.is_inside_menu());
        EXPECT_EQ(&ui.menu_root(), &ui) << "the outermost region";
        MenuConfig bar_config;
        bar_config.bar = true;
        // A plain region that carries a menu configuration still counts as a menu root, which is
        // how the regions within a bar find the bar.
        Ui bar = ui.child(ui.max_rect(), Layout::left_to_right(), RegionKind::Plain, bar_config);
        Ui in_bar = bar.child(bar.max_rect(), Layout::left_to_right());
        EXPECT_FALSE(in_bar.is_inside_menu()) << "a bar's configuration means not inside";
        EXPECT_EQ(&in_bar.menu_root(), &bar);
        // Opened from within the bar, this region becomes the nearest one, so its rows find it and
        // not the bar. Roots are compared by address, so the regions must stay alive as locals
        // until the checks are done.
        Ui menu = in_bar.child(ui.max_rect(), Layout::top_down(), RegionKind::Menu, MenuConfig{});
        Ui row = menu.child(menu.max_rect(), Layout::left_to_right());
        EXPECT_TRUE(row.is_inside_menu());
        EXPECT_EQ(&row.menu_root(), &menu);
        // No configuration is given here: the popup kind alone is enough to make its children
        // count as inside a menu.
        Ui popup = ui.child(ui.max_rect(), Layout::top_down(), RegionKind::Popup, std::nullopt);
        EXPECT_TRUE(popup.child(ui.max_rect(), Layout::top_down()).is_inside_menu());
    });
}

}  // namespace
}  // namespace veltrane::toolkit::testing
