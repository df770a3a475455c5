/*
 * Checks that a button's width can be known before it is shown. The first test compares text_width
 * with the rectangle show_button allocates for the same spec, the second rebuilds widths from the
 * measured label and fixed paddings, and the third feeds button_size_from_parts widths that are
 * not numbers. Each measures inside a harness frame, because the measuring functions take a live
 * Ui.
 */
#include "app/views/common/button_measure.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "toolkit/testing/harness.h"
#include "ui_kit/button/button.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::app {
namespace {

using ui_kit::ButtonSpec;
using ui_kit::ControlSize;
using ui_kit::IconId;

const toolkit::Rect kRegion{{0, 0}, {400, 300}};

struct MeasureCase {
    const char* name;
    ButtonSpec spec;
};

// The change runs last, so it can override the label and size; being a plain function pointer, it
// takes only lambdas without captures.
ButtonSpec spec_of(std::string label, ControlSize size, void (*change)(ButtonSpec&) = nullptr) {
    ButtonSpec spec;
    spec.label = std::move(label);
    spec.size = size;
    if (change) change(spec);
    return spec;
}

TEST(ButtonMeasure, TextWidthIsTheWidthShowButtonAllocates) {
    const MeasureCase cases[] = {
        {"automatic", spec_of("Apply", ControlSize::Auto)},
        {"small", spec_of("Apply", ControlSize::Small)},
        {"medium", spec_of("Apply", ControlSize::Medium)},
        {"large", spec_of("Apply", ControlSize::Large)},
        {"leading icon", spec_of("Quiet", ControlSize::Small, [](ButtonSpec& s) { s.leading_icon = IconId::Download; })},
        {"icon only", spec_of("", ControlSize::Auto, [](ButtonSpec& s) { s.leading_icon = IconId::Download; })},
        {"trailing icon", spec_of("More", ControlSize::Large, [](ButtonSpec& s) { s.trailing_icon = IconId::ChevronDown; })},
        {"marker", spec_of("Live", ControlSize::Auto, [](ButtonSpec& s) { s.dot = ui_kit::ButtonDot::DotSuccess; })},
        {"shortcut", spec_of("Save", ControlSize::Medium,
                             [](ButtonSpec& s) { s.shortcut = ui_kit::KeyShortcut{toolkit::Modifiers::with_ctrl(), toolkit::Key::S}; })},
        {"minimum width", spec_of("OK", ControlSize::Small, [](ButtonSpec& s) { s.min_width = 120.0f; })},
        {"fill width", spec_of("OK", ControlSize::Medium, [](ButtonSpec& s) { s.fill_width = true; })},
    };
    for (const bool comfortable : {true, false}) {
        for (const MeasureCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (comfortable ? " comfortable" : " compact"));
            // A fresh harness for each case keeps the theme and widget state of one from reaching
            // the next.
            toolkit::testing::Harness harness;
            float measured = 0.0f;
            toolkit::Rect shown{};
            harness.run([&](toolkit::Context& ctx) {
                ui_kit::KitTheme theme = ui_kit::dark_theme();
                theme.comfortable = comfortable;
                ui_kit::install_theme(theme, ctx, false);
                toolkit::Ui ui(ctx, toolkit::UiOptions::at(kRegion));
                // Measured before the button is shown, while the Ui still has all its free space;
                // the fill width case depends on that space.
                measured = text_width(c.spec, ui);
                shown = ui_kit::show_button(ui, c.spec).rect;
            });
            EXPECT_GT(measured, 0.0f);
            EXPECT_FLOAT_EQ(measured, shown.width());
        }
    }
}

TEST(ButtonMeasure, WidthsFromTheLabelIconsAndMinimum) {
    toolkit::testing::Harness harness;
    harness.run([&](toolkit::Context& ctx) {
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        toolkit::Ui ui(ctx, toolkit::UiOptions::at(kRegion));
        toolkit::FontId font = ui.style().text_font(toolkit::TextStyle::Button);
        font.size = 13.0f;
        const float apply = ui_kit::measure_text(ui.painter(), "Apply", font);
        // The padding is 24 points and the floor 28, so the floor only matters for a label
        // narrower than 4 points.
        EXPECT_FLOAT_EQ(text_width(spec_of("Apply", ControlSize::Medium), ui), std::max(28.0f, apply + 24.0f));
        const ButtonSpec with_icon = spec_of("Apply", ControlSize::Medium, [](ButtonSpec& s) { s.leading_icon = IconId::Download; });
        // With a leading icon the label gains 44.5 points instead of 24, so the icon costs 20.5
        // more.
        EXPECT_NEAR(text_width(with_icon, ui), apply + 16.0f + 6.5f + 10.0f + 12.0f, 1e-4f);
        const ButtonSpec icon_only = spec_of("", ControlSize::Medium, [](ButtonSpec& s) { s.leading_icon = IconId::Download; });
        EXPECT_GE(text_width(icon_only, ui), 28.0f);
        // The computed layout carries the laid-out label the button paints.
        const ui_kit::ButtonLayout layout = layout_text_in_style(with_icon, ui, ui_kit::dark_theme(), ui_kit::dark_theme().text);
        EXPECT_EQ(layout.label->job.text, "Apply");
        EXPECT_EQ(layout.shortcut, nullptr);
    });
}

TEST(ButtonMeasure, NonNumbersGiveTheHeightOrTheMinimum) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    toolkit::testing::Harness harness;
    harness.run([&](toolkit::Context& ctx) {
        const ui_kit::ControlMetrics medium = ui_kit::control_metrics(ControlSize::Medium, ui_kit::dark_theme(), false);
        toolkit::Ui ui(ctx, toolkit::UiOptions::at(kRegion));
        // The NaN label width leaves the parts without a usable sum. The result must then be the
        // 28 point floor, or the requested minimum of 90 where that is larger.
        const ui_kit::ButtonParts parts{.has_label = true, .has_leading_icon = true, .label_width = kNaN};
        EXPECT_FLOAT_EQ(button_size_from_parts(ui, parts, medium, 0.0f, false).width, 28.0f);
        EXPECT_FLOAT_EQ(button_size_from_parts(ui, parts, medium, 90.0f, false).width, 90.0f);
        // Here the free width is NaN as well, so there is no width to fill and the result is 28
        // again.
        toolkit::Ui unbounded(ctx, toolkit::UiOptions::at({{0, 0}, {kNaN, 300}}));
        EXPECT_FLOAT_EQ(button_size_from_parts(unbounded, parts, medium, 0.0f, true).width, 28.0f);
    });
}

}  // namespace
}  // namespace veltrane::app
