// Keyboard focus: Tab order with wrap-around, arrow moves and their cancelling, the focus lock, and
// Space or Enter on the focused widget.
#include <gtest/gtest.h>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tests/ui_fixture.h"

namespace veltrane::toolkit::testing {
namespace {

// Three focusable buttons in a row; the middle one is disabled when asked.
struct Row {
    bool middle_enabled = true;
    std::vector<Response> responses;
    void operator()(Ui& ui) {
        // The same row runs in several passes, so the responses of the previous pass are dropped
        // first.
        responses.clear();
        ui.horizontal([&](Ui& row) {
            for (int i = 0; i < 3; ++i) {
                // A scope for each cell keeps the disabled state from reaching the cells after it.
                row.scope([&](Ui& cell) {
                    cell.set_enabled(i != 1 || middle_enabled);
                    responses.push_back(cell.allocate_exact_size({40, 20}, Sense::clicks()));
                });
            }
        });
    }
    // Gives the index of the first response with focus in the latest pass, or nothing if none has
    // it.
    std::optional<int> focused() const {
        for (size_t i = 0; i < responses.size(); ++i) {
            if (responses[i].has_focus) return static_cast<int>(i);
        }
        return std::nullopt;
    }
};

TEST(Focus, TabAndShiftTabWalkTheOrderWithWrapAround) {
    Harness harness;
    Row row;
    row.middle_enabled = false;
    // std::ref passes the row itself, so the responses can be read from it after the pass.
    run_in_root(harness, {}, std::ref(row));
    std::vector<std::optional<int>> seen;
    for (const Event& key : {Event{press(Key::Tab)}, Event{press(Key::Tab)}, Event{press(Key::Tab)},
                             Event{press(Key::Tab, Modifiers::with_shift())}}) {
        run_in_root(harness, {key}, std::ref(row));
        // A Tab move shows in the responses of the pass that received the key.
        seen.push_back(row.focused());
    }
    // The first Tab enters at 0, the second passes over the disabled 1, the third wraps from 2 to
    // 0, and Shift+Tab wraps back to 2.
    EXPECT_EQ(seen, (std::vector<std::optional<int>>{0, 2, 0, 2})) << "the disabled widget is skipped";
}

TEST(Focus, GainedAndLostAreReportedOnce) {
    Harness harness;
    Row row;
    run_in_root(harness, {}, std::ref(row));
    run_in_root(harness, {press(Key::Tab)}, std::ref(row));
    EXPECT_TRUE(row.responses[0].gained_focus);
    run_in_root(harness, {}, std::ref(row));
    EXPECT_FALSE(row.responses[0].gained_focus);
    run_in_root(harness, {press(Key::Tab)}, std::ref(row));
    // The loss and the gain of one move are reported in the same pass.
    EXPECT_TRUE(row.responses[0].lost_focus);
    EXPECT_TRUE(row.responses[1].gained_focus);
}

TEST(Focus, SpaceOrEnterOnTheFocusedWidgetIsExactlyOneClickAndStaysInTheInput) {
    // Covers one press, a held key with its repeats, and both keys in one pass; each must give a
    // single click.
    for (const std::vector<Event>& keys : {std::vector<Event>{press(Key::Space)}, hold(Key::Space, 3),
                                           std::vector<Event>{press(Key::Enter), press(Key::Space)}}) {
        Harness harness;
        Row row;
        run_in_root(harness, {}, std::ref(row));
        run_in_root(harness, {press(Key::Tab)}, std::ref(row));
        int clicks = 0;
        bool left_in_input = false;
        run_in_root(harness, keys, [&](Ui& ui) {
            row(ui);
            for (const Response& r : row.responses) clicks += r.clicked;
            // Read after the row was laid out, which proves that the click did not take the key
            // out of the input.
            left_in_input = ui.ctx().input().key_pressed(Key::Space) || ui.ctx().input().key_pressed(Key::Enter);
        });
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(row.responses[0].fake_primary_click);
        EXPECT_TRUE(left_in_input);
    }
}

TEST(Focus, ArrowMovesUnlessCancelled) {
    for (const bool cancel : {false, true}) {
        Harness harness;
        Row row;
        run_in_root(harness, {}, std::ref(row));
        run_in_root(harness, {press(Key::Tab)}, std::ref(row));
        run_in_root(harness, {press(Key::ArrowRight)}, [&](Ui& ui) {
            row(ui);
            // The cancel comes after the widgets and still works, so the arrow move must not be
            // settled while the row is laid out.
            if (cancel) cancel_directional_focus_move(ui.ctx());
        });
        // Unlike with Tab, the result is read one pass later.
        run_in_root(harness, {}, std::ref(row));
        EXPECT_EQ(row.focused(), cancel ? 0 : 1) << cancel;
    }
}

TEST(Focus, LockKeepsArrowsAndEscapeWhileTabMovesOn) {
    Harness harness;
    Row row;
    const auto locked_row = [&](Ui& ui) {
        row(ui);
        FocusLockFilter filter;
        filter.horizontal_arrows = filter.vertical_arrows = filter.escape = true;
        // The filter is set again in each pass and after the row, because the widget's id comes
        // from its response.
        set_focus_lock_filter(ui.ctx(), row.responses[0].id, filter);
    };
    run_in_root(harness, {}, locked_row);
    run_in_root(harness, {press(Key::Tab)}, locked_row);
    bool keys_left = false;
    // Three keys in one pass test both arrow directions and Escape; any of them getting through
    // would move or drop the focus.
    run_in_root(harness, {press(Key::ArrowRight), press(Key::ArrowDown), press(Key::Escape)}, [&](Ui& ui) {
        locked_row(ui);
        keys_left = ui.ctx().input().key_pressed(Key::ArrowRight) && ui.ctx().input().key_pressed(Key::Escape);
    });
    run_in_root(harness, {}, locked_row);
    EXPECT_EQ(row.focused(), 0) << "arrows and Escape stayed with the widget";
    EXPECT_TRUE(keys_left);
    // The filter does not name Tab, so the lock leaves it alone.
    run_in_root(harness, {press(Key::Tab)}, locked_row);
    EXPECT_EQ(row.focused(), 1) << "Tab still moves on";
}

TEST(Focus, EscapeOrAClickElsewhereDropsFocus) {
    // The point (700, 500) lies far from the row, whose three cells are only 40 by 20.
    for (const std::vector<Event>& events : {std::vector<Event>{press(Key::Escape)}, click({700, 500})}) {
        Harness harness;
        Row row;
        run_in_root(harness, {}, std::ref(row));
        run_in_root(harness, {press(Key::Tab)}, std::ref(row));
        run_in_root(harness, events, std::ref(row));
        run_in_root(harness, {}, std::ref(row));
        EXPECT_EQ(row.focused(), std::nullopt);
    }
}

TEST(Focus, ClickingAFocusableWidgetFocusesIt) {
    Harness harness;
    Row row;
    run_in_root(harness, {}, std::ref(row));
    // The place to click comes from the pass before, as the response holds the widget's rectangle.
    run_in_root(harness, click(rect_center(row.responses[2].rect)), std::ref(row));
    run_in_root(harness, {}, std::ref(row));
    EXPECT_EQ(row.focused(), 2);
    // The kept focus state must name the same widget as the response does.
    EXPECT_EQ(last_ui_state(harness.context())->focus.focused, row.responses[2].id);
}

}  // namespace
}  // namespace veltrane::toolkit::testing
