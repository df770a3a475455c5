// The checkbox and the spinner through the harness: what flips the flag (pointer, Space, never Enter or
// a disabled box), what accessibility hears, and the spinner's turning arc and repaint requests.
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/ui/focus.h"
#include "toolkit/widgets/checkbox.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/tests/widget_fixture.h"

namespace veltrane::toolkit::testing {
namespace {

// Drives a real Checkbox and Spinner frame by frame through the shared test harness and checks
// what each frame leaves behind. The checkbox tests go through CheckboxFixture, which keeps the
// flag, the enabled state and the last response between frames, so a test can act in one frame and
// look for leftovers in the next. The spinner is tested twice: its arc as a plain function of a
// square and a time, and the widget itself for the size it takes and the repaint delay it asks
// for.
const WidgetId kBoxId = WidgetId::from_text("remember");
const Vec2 kOnBox{6.0f, 9.0f};
const Vec2 kOnLabel{40.0f, 9.0f};

// Keeps the caller's side of a checkbox: the widget is built anew in each frame around the same
// flag, and response holds only the latest frame's answer. Set enabled before calling frame().
struct CheckboxFixture {
    Harness harness;
    bool checked = false;
    bool enabled = true;
    Response response;

    FrameResult frame(std::vector<Event> events = {}) {
        return run_in_root(harness, std::move(events), [&](Ui& ui) {
            ui.set_enabled(enabled);
            response = Checkbox(checked, "Don't ask again").id(kBoxId).show(ui);
        });
    }
    void focus() {
        // The box is shown once before the focus is requested, and the second frame passes without
        // events, so the case's own key press comes in a later frame.
        frame();
        request_focus(harness.context(), kBoxId);
        frame();
    }
};

TEST(CheckboxWidget, FlipsOnAPointerClickOrSpaceButNotOnEnterOrWhenDisabled) {
    struct Case {
        const char* name;
        bool focused;
        bool enabled;
        std::vector<Event> events;
        bool checked_after;
    };
    const Case cases[] = {
        {"click on the box", false, true, click(kOnBox), true},
        {"click on the label", false, true, click(kOnLabel), true},
        {"Space while focused", true, true, {press(Key::Space)}, true},
        {"Enter while focused stays with the caller", true, true, {press(Key::Enter)}, false},
        {"Space without focus", false, true, {press(Key::Space)}, false},
        {"click on a disabled box", false, false, click(kOnBox), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckboxFixture fixture;
        fixture.enabled = c.enabled;
        if (c.focused) fixture.focus();
        fixture.frame(c.events);
        EXPECT_EQ(fixture.checked, c.checked_after);
        // Each case starts unchecked in a fresh fixture, so ending up checked and having changed
        // in this frame are the same expectation.
        EXPECT_EQ(fixture.response.changed, c.checked_after);
        fixture.frame();
        EXPECT_FALSE(fixture.response.changed) << "a flip is reported in its own frame only";
        EXPECT_EQ(fixture.checked, c.checked_after);
    }
}

TEST(CheckboxWidget, ClicksToggleBackAndForth) {
    CheckboxFixture fixture;
    // One fixture serves all three clicks, so each starts from the state the last one left.
    for (const bool expected : {true, false, true}) {
        fixture.frame(click(kOnBox));
        EXPECT_EQ(fixture.checked, expected);
    }
}

TEST(CheckboxWidget, IsReportedAsACheckboxWithItsStateAndLabel) {
    CheckboxFixture fixture;
    FrameResult frame = fixture.frame(click(kOnBox));
    const AccessNode* node = frame.access.node(kBoxId);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role, AccessRole::Checkbox);
    EXPECT_EQ(node->label, "Don't ask again");
    // The node carries the state after the flip, in the same frame as the click.
    EXPECT_EQ(node->selected, std::optional<bool>(true));
    ASSERT_EQ(frame.access.events.size(), 1u);
    EXPECT_EQ(frame.access.events[0].kind, AccessEventKind::ValueChanged);

    // A frame without input must not repeat the event.
    frame = fixture.frame();
    EXPECT_TRUE(frame.access.events.empty());
    EXPECT_EQ(shown_texts(frame), std::vector<std::string>{"Don't ask again"});
}

float angle_of(Vec2 point, Vec2 centre) { return std::atan2(point.y - centre.y, point.x - centre.x); }

TEST(SpinnerWidget, TurnsOnceASecondOnAFixedCircleInsideItsSquare) {
    const Rect square = Rect::from_min_size({10.0f, 20.0f}, {14.0f, 14.0f});
    // The square's middle: 10 + 14 / 2 = 17 and 20 + 14 / 2 = 27, so 7 is the largest radius that
    // fits.
    const Vec2 centre{17.0f, 27.0f};
    const auto at_zero = spinner_arc(square, 0.0);
    const auto at_quarter = spinner_arc(square, 0.25);
    const auto next_turn = spinner_arc(square, 1.0);
    ASSERT_FALSE(at_zero.empty());
    for (const Vec2 p : at_zero) {
        EXPECT_LE(std::hypot(p.x - centre.x, p.y - centre.y), 7.0f) << "inside the 14-point square";
        EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), std::hypot(at_zero[0].x - centre.x, at_zero[0].y - centre.y), 1e-4f);
    }
    // A quarter of a second is a quarter turn, 0.25 * 2 pi = 1.5708. The plain difference works
    // only while atan2 does not jump from pi to -pi between the two angles.
    EXPECT_NEAR(angle_of(at_quarter[0], centre) - angle_of(at_zero[0], centre), 1.5707963f, 1e-4f);
    EXPECT_NEAR(next_turn[0].x, at_zero[0].x, 1e-4f);
    EXPECT_NEAR(next_turn[0].y, at_zero[0].y, 1e-4f);
    // Ten million whole turns plus a quarter must land where 0.25 does. Near 1e7 a float steps by
    // 1 and would lose the quarter, so the time has to be reduced to one turn in double.
    const auto late = spinner_arc(square, 1.0e7 + 0.25);
    EXPECT_NEAR(late[0].x, at_quarter[0].x, 1e-3f) << "the angle stays precise after long runs";
}

TEST(SpinnerWidget, TakesItsSquareAndAsksForFramesOnlyWhileShown) {
    Harness harness;
    Response response;
    bool shown = true;
    const auto frame = [&] {
        return run_in_root(harness, {}, [&](Ui& ui) {
            if (shown) response = Spinner{}.show(ui);
        });
    };
    EXPECT_EQ(frame().repaint_delay, RepaintDelay::zero());
    EXPECT_EQ(response.rect.width(), kSpinnerSize);
    EXPECT_EQ(response.rect.height(), kSpinnerSize);
    shown = false;
    // The first frame without the spinner goes unchecked; the expectation is on the one after it.
    frame();
    EXPECT_EQ(frame().repaint_delay, kNoRepaint);
}

}  // namespace
}  // namespace veltrane::toolkit::testing
