// The value-editor stand-in: a click on a stepper button steps the value and stops at the bound.
#include "tools/kit_gallery/value_editor_fake.h"

#include <gtest/gtest.h>

#include "toolkit/ui/tests/ui_fixture.h"

namespace veltrane::tools {
namespace {

using namespace toolkit::testing;

TEST(ValueEditorFake, AButtonClickStepsTheValueWithinTheBounds) {
    Harness harness;
    // The spec refers to this variable, so the result of a click is read straight from it.
    float value = 0.85f;
    ui_kit::NumberFieldSpec spec{.value = value, .stepper_minimum = 0.0f, .stepper_maximum = 1.0f};
    const toolkit::Rect frame{{10.0f, 10.0f}, {190.0f, 40.0f}};
    // The frame spans 10 to 190 across and 10 to 40 down, so both points lie 15 in from an end at
    // mid-height.
    const toolkit::Vec2 on_increase{175.0f, 25.0f};
    const toolkit::Vec2 on_decrease{25.0f, 25.0f};
    const auto frame_with = [&](std::vector<toolkit::Event> events) {
        run_in_root(harness, std::move(events), [&](toolkit::Ui& ui) {
            show_value_editor(ui, frame, spec, toolkit::WidgetId::from_text("editor"), 0.1f);
        });
    };
    const auto click_at = [&](toolkit::Vec2 at) {
        // Press and release arrive in separate frames, so the button must keep its identity from
        // one frame to the next.
        frame_with({move_to(at), button_down(at)});
        frame_with({button_up(at)});
    };
    frame_with({});
    click_at(on_increase);
    EXPECT_FLOAT_EQ(value, 0.95f);
    click_at(on_increase);
    EXPECT_FLOAT_EQ(value, 1.0f) << "stops at the maximum";
    click_at(on_increase);
    EXPECT_FLOAT_EQ(value, 1.0f) << "disabled at the maximum";
    // 1.0 − 0.1 gives 0.9: the step starts from the bounded value, not from the 1.05 an unbounded
    // second click would have reached.
    click_at(on_decrease);
    EXPECT_FLOAT_EQ(value, 0.9f);
}

}  // namespace
}  // namespace veltrane::tools
