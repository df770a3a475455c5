// The settings row through the harness: where it stacks, how high it is, where the control lands, that
// the control runs once per frame, and the divider's colour.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/color.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tests/ui_fixture.h"
#include "ui_kit/components/settings_row.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit::testing;
using toolkit::Rect;
using toolkit::Ui;

// Passed on as the row's icon, this means the row has none, so its label gets no icon slot.
constexpr IconId kNone = kNoIconId;
const std::string kShort = "Language";
const std::string kLong = "Output device used for playback, monitoring and the level meters of every track";
const std::string kDescription = "The device that plays the mix. Changing it stops playback for a moment.";

// One row in a region `width` wide at (0, 0), with a fake 80 × 24 control that counts its runs.
struct RowRig {
    ui_kit::testing::WarmHarness harness;
    KitTheme theme = dark_theme();
    float width = 600.0f;
    IconId icon = kNone;
    std::string label = kShort;
    std::optional<std::string> description = kDescription;
    int control_runs = 0;
    Rect control;
    Rect row;
    float label_height = 0.0f;  // measured at `measure_width` in the same frame
    float measure_width = 0.0f;
    FrameResult frame;

    // Runs one frame and keeps what the tests compare: the label's measured height, the row's rect
    // and the control's rect. Set the fields first, `measure_width` above all, since they are read
    // while the frame runs.
    void show() {
        // Reset here so that the count covers this frame alone, even if a rig is shown twice.
        control_runs = 0;
        frame = harness.run([&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {width, 600}}));
            // The label is measured with the same `Ui`, theme and texts as the row that follows,
            // so the expected heights come from the same text layout and need no fixed numbers for
            // wrapped lines.
            label_height = measure_settings_label(ui, theme, icon, label, description, measure_width);
            // The row passes the callback's result back beside its own response, which is how the
            // control's final place gets out of the slot.
            const auto [response, rect] = show_settings_row(ui, icon, label, description, [&](Ui& slot) {
                ++control_runs;
                return slot.allocate_exact_size({80, 24}, toolkit::Sense::hover()).rect;
            });
            row = response.rect;
            control = rect;
        });
    }
};

TEST(SettingsRow, StacksBelowItsThresholdAndGrowsToItsLabel) {
    struct Case {
        const char* name;
        float width;
        bool described;
        bool icon;
        const std::string* label;
        bool stacked;
        float measured_at;  // the label column's measuring width
    };
    // The cases sit on both sides of two thresholds, 440 with a description and 300 without.
    // Stacked, the label is measured at the full row width; side by side it gets 0.48 of it, so
    // 300 gives 144, 310 gives 148.8 and 500 gives 240.
    const Case cases[] = {
        {"439 with a description stacks", 439, true, false, &kShort, true, 439},
        {"440 with a description sits side by side", 440, true, false, &kShort, false, 440 * 0.48f},
        {"299 without a description stacks", 299, false, false, &kShort, true, 299},
        {"300 without a description sits side by side", 300, false, false, &kShort, false, 144},
        {"500 wide: measured at 240", 500, true, true, &kLong, false, 240},
        {"310 wide without a description: measured at 148.8", 310, false, true, &kLong, false, 148.8f},
        {"stacked with an icon and a long label", 260, true, true, &kLong, true, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowRig rig;
        rig.width = c.width;
        rig.icon = c.icon ? IconId::Globe : kNone;
        rig.label = *c.label;
        if (!c.described) rig.description.reset();
        rig.measure_width = c.measured_at;
        rig.show();
        EXPECT_EQ(rig.control_runs, 1);
        EXPECT_FLOAT_EQ(rig.control.max.x, c.width) << "the control sits at the right edge";
        if (c.stacked) {
            // The control row is 32 high, 8 under the label column, the control centred in it.
            EXPECT_NEAR(rig.row.height(), rig.label_height + 8.0f + 32.0f, 1e-3f);
            // The control is 24 high in a row of 32, so centring leaves (32 − 24) / 2 = 4 above
            // it.
            EXPECT_NEAR(rig.control.min.y, rig.label_height + 8.0f + 4.0f, 1e-3f);
        } else {
            // Side by side, a short label does not set the height: the row keeps at least 28,
            // which puts the control's centre at 14.
            const float height = std::max(rig.label_height, 28.0f);
            EXPECT_NEAR(rig.row.height(), height, 1e-3f);
            EXPECT_NEAR(toolkit::rect_center(rig.control).y, height / 2.0f, 1e-3f);
        }
    }
}

TEST(SettingsRow, TheLabelColumnsMinimums) {
    RowRig rig;
    rig.icon = IconId::Globe;
    rig.description.reset();
    rig.measure_width = 300.0f;
    rig.show();
    EXPECT_FLOAT_EQ(rig.label_height, 24.0f) << "a one-line label beside an icon is as high as the icon minimum";
    EXPECT_FLOAT_EQ(rig.row.height(), 28.0f);

    // A column 50 wide with an icon still wraps its texts at 40; a row 200 wide measures its label at 120.
    const auto frame = rig.harness.run([&](toolkit::Context& ctx) {
        install_theme(rig.theme, ctx, false);
        Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 600}}));
        // The icon slot and its gap take 26 of the 50 and leave 24, so the 40-point wrap minimum
        // decides.
        settings_row_label(ui, rig.theme, IconId::Globe, "Output level", std::nullopt, 50.0f);
        const float at_120 = measure_settings_label(ui, rig.theme, IconId::Globe, kLong, kDescription, 120.0f);
        // A narrower column must wrap to a greater height. Being strict, this check makes sure
        // that the equality below can tell a label measured at 120 from one measured at the full
        // 200.
        EXPECT_GT(at_120, measure_settings_label(ui, rig.theme, IconId::Globe, kLong, kDescription, 200.0f));
        EXPECT_FLOAT_EQ(settings_row_detail::side_by_side_height(ui, rig.theme, IconId::Globe, kLong, kDescription, 200.0f),
                        at_120);
    });
    const auto shown = ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame));
    // The measuring calls must leave no text in the frame; the one shape comes from
    // `settings_row_label`.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].galley->job.wrap.max_width, 40.0f);
    EXPECT_FLOAT_EQ(shown[0].pos.x, 26.0f) << "after the 16-point icon slot and 10 points";
}

TEST(SettingsRow, TheDividerIsAFaintLineAcrossTheRegion) {
    ui_kit::testing::WarmHarness harness;
    const KitTheme theme = light_theme();
    const auto frame = harness.run([&](toolkit::Context& ctx) {
        install_theme(theme, ctx, false);
        Ui ui(ctx, toolkit::UiOptions::at({{10, 20}, {410, 600}}));
        settings_divider(ui);
        EXPECT_FLOAT_EQ(ui.min_rect().height(), 1.0f);
    });
    const auto lines = ui_kit::testing::only<toolkit::SegmentShape>(ui_kit::testing::frame_shapes(frame));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].stroke.color, toolkit::linear_scale_colour(theme.border, 0.55f));
    EXPECT_NE(lines[0].stroke.color, toolkit::scale_colour(theme.border, 0.55f)) << "linear light, not bytes";
    EXPECT_FLOAT_EQ(lines[0].stroke.width, 1.0f);
    // The divider takes the strip from y 20 to 21, and its 1-point stroke runs along the middle at
    // 20.5, so it fills that strip exactly.
    EXPECT_EQ(lines[0].a, toolkit::Vec2(10.0f, 20.5f));
    EXPECT_EQ(lines[0].b, toolkit::Vec2(410.0f, 20.5f));
}

}  // namespace
}  // namespace veltrane::ui_kit
