// The stepper buttons through the harness: enabled states with bounds, NaN and the typing exception, the
// labels per language, a disabled button's hover, and ids kept across a bound.
#include "ui_kit/number_entry/value_step_buttons.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/test_support/non_finite.h"
#include "toolkit/ui/focus.h"
#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit::testing;
using toolkit::Rect;
using toolkit::Vec2;

using veltrane::test_support::kNaN;
// The tests look nodes and focus up by these ids, so "dec" and "inc" have to match the child names
// that value_step_buttons derives from the base id.
const toolkit::WidgetId kStepBase = toolkit::WidgetId::from_text("stepper");
const toolkit::WidgetId kDecrease = kStepBase.child("dec");
const toolkit::WidgetId kIncrease = kStepBase.child("inc");
const toolkit::WidgetId kStepFieldId = toolkit::WidgetId::from_text("stepper.field");
// The three rects share their edges: decrease ends at x 34 where the field begins, and the field
// ends at x 120 where increase begins. Moving one means checking that kOnField (40, 22) still
// falls inside the field and kOnDecrease (22, 22) inside the decrease button.
const Rect kDecreaseRect{{10.0f, 10.0f}, {34.0f, 34.0f}};
const Rect kFieldRect{{34.0f, 10.0f}, {120.0f, 34.0f}};
const Rect kIncreaseRect{{120.0f, 10.0f}, {144.0f, 34.0f}};
const Vec2 kOnField{40.0f, 22.0f};
const Vec2 kOnDecrease{22.0f, 22.0f};

// Shows a number field with its two buttons in one root and keeps the responses of the latest
// frame. Tests change the members between calls to frame(), and the next call picks the changes
// up, because the closure captures them by reference.
struct StepperFixture {
    Harness harness;
    float value = 0.0f;
    NumberFieldSpec spec{.value = value, .stepper_minimum = 0.0f, .stepper_maximum = 10.0f};
    bool enabled = true;
    bool region_enabled = true;
    toolkit::Response decrease;
    toolkit::Response increase;

    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        return run_in_root(harness, std::move(events), [&](toolkit::Ui& ui) {
            // The root is disabled before the field's child and the buttons are made, so
            // value_step_buttons finds ui.is_enabled() false and turns both buttons off whatever
            // `enabled` says.
            if (!region_enabled) ui.disable();
            toolkit::Ui field = ui.child(kFieldRect, toolkit::Layout::left_to_right());
            // The field is given the same id that goes to the buttons below; their typing check
            // asks whether that very id has the focus.
            show_number_field(field, spec, kFieldRect, {13.0f, {}}, value, value, true, -100.0, 100.0, kStepFieldId);
            // Both responses are overwritten on each frame, so a test has to read a click or hover
            // before it runs the next one.
            std::tie(decrease, increase) =
                value_step_buttons(ui, spec, kStepBase, kDecreaseRect, kIncreaseRect, enabled, kStepFieldId);
        });
    }
};

// Each row pairs inputs with the two enabled flags read back from the accessibility nodes, which
// carry the same states that chose the interaction path.
TEST(ValueStepButtons, EnabledStatesFollowTheBoundsTheSwitchAndTyping) {
    struct Case {
        const char* name;
        float value;
        float minimum;
        float maximum;
        bool enabled;
        bool field_focused;
        bool update_while_editing;
        bool decrease;
        bool increase;
    };
    // At value 0 and minimum 0 the comparison 0 > 0 turns decrease off, yet typing without
    // updating skips the comparisons and gives both on. A NaN minimum spoils only its own side: 5
    // > NaN is false while 5 < 10 stays true. A NaN value fails both, unless typing bypasses them.
    const Case cases[] = {
        {"at the minimum", 0.0f, 0.0f, 10.0f, true, false, false, false, true},
        {"at the maximum", 10.0f, 0.0f, 10.0f, true, false, false, true, false},
        {"inside", 5.0f, 0.0f, 10.0f, true, false, false, true, true},
        {"typed into: both", 0.0f, 0.0f, 10.0f, true, true, false, true, true},
        {"typed into, updating: as usual", 0.0f, 0.0f, 10.0f, true, true, true, false, true},
        {"switched off", 5.0f, 0.0f, 10.0f, false, false, false, false, false},
        {"switched off while typed into", 5.0f, 0.0f, 10.0f, false, true, false, false, false},
        {"NaN value", kNaN, 0.0f, 10.0f, true, false, false, false, false},
        {"NaN minimum", 5.0f, kNaN, 10.0f, true, false, false, false, true},
        {"NaN maximum", 5.0f, 0.0f, kNaN, true, false, false, true, false},
        {"NaN value typed into", kNaN, 0.0f, 10.0f, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps the focus taken in one case from reaching the next.
        StepperFixture f;
        f.value = c.value;
        f.spec.stepper_minimum = c.minimum;
        f.spec.stepper_maximum = c.maximum;
        f.spec.update_while_editing = c.update_while_editing;
        f.enabled = c.enabled;
        // The field is shown once before it is clicked, and the frame that is judged comes after
        // the click and carries no events, so the states are computed with the focus already in
        // place.
        f.frame();
        if (c.field_focused) f.frame(click(kOnField));
        const FrameResult result = f.frame();
        // Checks the setup in both directions: a row that wants no focus also fails if the field
        // has it. The null checks have to precede the dereferences below, hence ASSERT rather than
        // EXPECT.
        ASSERT_EQ(focused_after_frame(f.harness, kStepFieldId), c.field_focused);
        ASSERT_NE(result.access.node(kDecrease), nullptr);
        ASSERT_NE(result.access.node(kIncrease), nullptr);
        EXPECT_EQ(result.access.node(kDecrease)->enabled, c.decrease);
        EXPECT_EQ(result.access.node(kIncrease)->enabled, c.increase);
    }
}

TEST(ValueStepButtons, LabelsComeFromTheSpecOrTheCatalogue) {
    struct Case {
        LanguageCode language;
        std::optional<StepLabels> labels;
        const char* decrease;
        const char* increase;
    };
    // The rows cover the three sources in turn: the catalogue in the active language, English when
    // no language is chosen, and the spec's own labels, which win even while German is active.
    const Case cases[] = {
        {language::German, std::nullopt, "Wert verringern", "Wert erhöhen"},
        {language::None, std::nullopt, "Decrease value", "Increase value"},
        {language::German, StepLabels{"Leiser", "Lauter"}, "Leiser", "Lauter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decrease);
        StepperFixture f;
        // The language lives in the harness context and is read during the frame, so it is set
        // before frame() runs.
        set_active_language(f.harness.context(), c.language);
        f.spec.step_labels = c.labels;
        const FrameResult result = f.frame();
        EXPECT_EQ(result.access.node(kDecrease)->label, c.decrease);
        EXPECT_EQ(result.access.node(kIncrease)->label, c.increase);
        EXPECT_EQ(result.access.node(kDecrease)->role, toolkit::AccessRole::Button);
    }
}

TEST(ValueStepButtons, DisabledButtonReportsHoverButNoClickOrFocus) {
    StepperFixture f;  // value 0 at minimum 0: decrease disabled
    // The pointer is placed in one frame and held there in a second, and the hover is read from
    // the second response.
    f.frame({move_to(kOnDecrease)});
    f.frame({move_to(kOnDecrease)});
    EXPECT_TRUE(f.decrease.contains_pointer);
    f.frame(click(kOnDecrease));
    f.frame();
    EXPECT_FALSE(f.decrease.clicked);
    EXPECT_FALSE(focused_after_frame(f.harness, kDecrease));
    f.frame({toolkit::testing::press(toolkit::Key::Tab)});
    EXPECT_FALSE(focused_after_frame(f.harness, kDecrease)) << "Tab passes it over";
}

TEST(ValueStepButtons, EnabledButtonClicksAndKeepsItsIdAcrossABound) {
    StepperFixture f;
    // With 1 above the minimum of 0 the decrease button starts enabled, so the press below goes
    // through the enabled path.
    f.value = 1.0f;
    f.frame();
    // Press and release arrive in separate frames, and the click is read from the frame of the
    // release.
    f.frame({move_to(kOnDecrease), toolkit::testing::button_down(kOnDecrease)});
    f.frame({toolkit::testing::button_up(kOnDecrease)});
    EXPECT_TRUE(f.decrease.clicked);
    EXPECT_EQ(f.decrease.id, kDecrease);
    // A click changes no value by itself, so the test lowers it by hand. The button then takes the
    // disabled path, where a different id would lose the identity that the pointer and focus
    // tracking rely on.
    f.value = 0.0f;  // across the bound: now disabled, same id
    f.frame({move_to(kOnDecrease)});
    EXPECT_EQ(f.decrease.id, kDecrease);
    EXPECT_TRUE(f.decrease.contains_pointer);
}

}  // namespace
}  // namespace veltrane::ui_kit
