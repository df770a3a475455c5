// The plain rules of the menus: focus targets, recent-project texts, strip widths, the key filter, and the
// keyboard step's width rule and pending move on a menu region of its own.
#include <gtest/gtest.h>

#include "toolkit/ui/tests/ui_fixture.h"
#include "ui_kit/menu/kit_menus.h"
#include "ui_kit/menu/menu_bar.h"
#include "ui_kit/menu/menu_navigation.h"
#include "ui_kit/menu/menu_row.h"
#include "ui_kit/text_painting.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Ui;
using toolkit::WidgetId;
using namespace toolkit::testing;

// Turns the small numbers of the tables into widget ids, so that cases can be read as entry
// numbers.
WidgetId rule_id(int n) { return WidgetId::from_number(static_cast<uint64_t>(n)); }

// Checks the choice of the next focus as a pure function over a list, with no frame or widget
// involved.
TEST(NextFocusTarget, PicksEnabledEntriesWithWrapAround) {
    // Entries 1 (disabled), 2, 3 (disabled), 4, 5.
    const std::vector<NavEntry> entries{{rule_id(1), false}, {rule_id(2), true}, {rule_id(3), false}, {rule_id(4), true}, {rule_id(5), true}};
    // Entries are named by number here and converted to ids in the loop; an empty current means
    // that nothing in the list has the focus.
    struct Case {
        std::optional<int> current;
        FocusMode mode;
        bool backwards;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {std::nullopt, FocusMode::First, false, 2},  // the first enabled entry
        {std::nullopt, FocusMode::Last, false, 5},
        {2, FocusMode::Step, false, 4},              // the disabled entry between is skipped
        {4, FocusMode::Step, true, 2},
        {5, FocusMode::Step, false, 2},              // past the end: the first
        {2, FocusMode::Step, true, 5},               // before the start: the last
        {std::nullopt, FocusMode::Step, false, 2},   // no current: the first, or the last backwards
        {std::nullopt, FocusMode::Step, true, 5},
        {3, FocusMode::Step, false, 2},              // a current that is not enabled counts as none
        {99, FocusMode::Step, true, 5},
    };
    for (const Case& c : cases) {
        const auto current = c.current ? std::optional<WidgetId>(rule_id(*c.current)) : std::nullopt;
        const auto expected = c.expected ? std::optional<WidgetId>(rule_id(*c.expected)) : std::nullopt;
        // The message prints a missing current as 0, a number that no entry in the table uses.
        EXPECT_EQ(next_focus_target(entries, current, c.mode, c.backwards), expected)
            << "current " << c.current.value_or(0) << " mode " << int(c.mode) << " backwards " << c.backwards;
    }
    // With nothing enabled, or with no entries at all, the result is empty even if a current id is
    // given, so wrapping around must come to an end.
    const std::vector<NavEntry> none_enabled{{rule_id(1), false}};
    EXPECT_EQ(next_focus_target(none_enabled, std::nullopt, FocusMode::First, false), std::nullopt);
    EXPECT_EQ(next_focus_target({}, rule_id(1), FocusMode::Step, false), std::nullopt);
}

// Checks how a stored path becomes a label and a tooltip: the label is the file name, cut when too
// long, while the tooltip keeps the full path.
TEST(RecentProjectText, NamesCutsAndRepairs) {
    // These two names sit on either side of the limit: 37 characters still fit, and 38 are cut.
    const std::string name37(37, 'a');
    const std::string name38(38, 'b');
    const std::string umlauts38 = std::string(37, 'x') + "ü";  // 38 characters in 39 bytes
    // This name has 37 characters in 38 bytes, so it would be cut wrongly if bytes were counted.
    const std::string umlauts37 = std::string(36, 'x') + "ü";
    struct Case {
        std::string path;
        std::string label;
        std::string tooltip;
    };
    // A cut label keeps 36 characters and adds the ellipsis, which makes 37 again. A path that is
    // not UTF-8 is shown whole after repair, not reduced to its file name. The three bytes of the
    // surrogate become three replacement characters, whereas the lone lead byte C3 becomes one.
    const Case cases[] = {
        {"/home/mia/Mixes/Night Drive.vlt", "Night Drive.vlt", "/home/mia/Mixes/Night Drive.vlt"},
        {"/music/" + name37, name37, "/music/" + name37},                            // 37 characters: whole
        {"/music/" + name38, std::string(36, 'b') + "…", "/music/" + name38},         // 38: 36 and "…"
        {"/m/" + umlauts38, std::string(36, 'x') + "…", "/m/" + umlauts38},           // counted in characters
        {"/m/" + umlauts37, umlauts37, "/m/" + umlauts37},
        {"/music/", "/music/", "/music/"},                                           // no file name: the path
        {"plain.vlt", "plain.vlt", "plain.vlt"},
        {"/m/bad\xFFname.vlt", "/m/bad\xEF\xBF\xBDname.vlt", "/m/bad\xEF\xBF\xBDname.vlt"},  // not UTF-8
        {"/m/\xC3", "/m/\xEF\xBF\xBD", "/m/\xEF\xBF\xBD"},                          // a cut sequence
        {"/m/\xED\xA0\x80.vlt", "/m/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.vlt",     // a surrogate
         "/m/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.vlt"},
    };
    for (const Case& c : cases) {
        const RecentProjectText text = recent_project_text(c.path);
        EXPECT_EQ(text.label, c.label) << c.path;
        EXPECT_EQ(text.tooltip, c.tooltip) << c.path;
    }
}

// The strip width is the sum of the label widths, 14 points of room per label and 1 point between
// neighbours.
TEST(MenuStripWidth, SumsTheLabelsWithRoomAndGaps) {
    Harness harness;
    run_in_root(harness, {}, [&](Ui& ui) {
        const std::vector<std::string> five{"File", "Edit", "Listen", "View", "Help"};
        // The labels must be measured in the button font of the same style, or the sums would not
        // match what the strip computes.
        const toolkit::FontId font = ui.style().text_font(toolkit::TextStyle::Button);
        float sum = 0.0f;
        for (const std::string& label : five) sum += measure_text(ui.painter(), label, font);
        // Five labels give 5 * 14 = 70 of room and four gaps of 1 point.
        EXPECT_FLOAT_EQ(menu_strip_width(ui, five), sum + 70.0f + 4.0f);
        const std::vector<std::string> one{"File"};
        // A single label has its room but no gap, and an empty list is 0 wide, not minus one gap.
        EXPECT_FLOAT_EQ(menu_strip_width(ui, one), measure_text(ui.painter(), "File", font) + 14.0f);
        EXPECT_EQ(menu_strip_width(ui, {}), 0.0f);
        EXPECT_FLOAT_EQ(sum_text_widths(ui, one, font, 10.0f), 10.0f + measure_text(ui.painter(), "File", font));
    });
}

// Lays the strip out in a region too narrow for the five labels and in one with plenty of space,
// and expects the same height in both.
TEST(MenuStrip, TakesTheWholeWidthOfANarrowRegionAndStays28High) {
    Harness harness;
    const std::vector<std::string> labels{"File", "Edit", "Listen", "View", "Help"};
    for (const float region_width : {80.0f, 1000.0f}) {
        run_in_root(harness, {}, [&](Ui& ui) {
            Ui narrow = ui.child({{0, 0}, {region_width, 200}}, toolkit::Layout::top_down());
            // The wanted width is rounded up to whole points before the comparison, because the
            // strip takes whole points when it has the space.
            const float wanted = std::ceil(menu_strip_width(narrow, labels));
            const toolkit::Response strip = show_menu_strip(narrow, labels, [](Ui&) {});
            // At 80 points the region limits the strip; at 1000 the strip takes its own width and
            // leaves the rest free.
            EXPECT_FLOAT_EQ(strip.rect.width(), std::min(region_width, wanted)) << region_width;
            EXPECT_FLOAT_EQ(strip.rect.height(), kMenuStripHeight);
        });
    }
}

// A press with Ctrl must be neither reported nor removed, so that a later reader can still handle
// it as a shortcut.
TEST(ConsumeKeyPress, TakesOnlyPressesWithoutModifiers) {
    Harness harness;
    harness.run({press(toolkit::Key::ArrowDown, toolkit::Modifiers::with_ctrl())}, [](toolkit::Context& ctx) {
        EXPECT_FALSE(consume_key_press(ctx, toolkit::Key::ArrowDown));
        EXPECT_TRUE(ctx.input().key_pressed(toolkit::Key::ArrowDown));
    });
    // Two presses arrive in one frame and a single call removes both; otherwise the second would
    // be seen by whoever reads the key next.
    harness.run({press(toolkit::Key::ArrowDown), press(toolkit::Key::ArrowDown)}, [](toolkit::Context& ctx) {
        EXPECT_TRUE(consume_key_press(ctx, toolkit::Key::ArrowDown));
        EXPECT_FALSE(ctx.input().key_pressed(toolkit::Key::ArrowDown));  // every press is gone for later readers
    });
}

// A menu region of its own whose content reports one row width; the keyboard step runs around it.
struct ScopeFixture {
    // The harness lives as long as the fixture, so the keyboard record written by one pass is
    // there for the next.
    Harness harness;
    const WidgetId menu = WidgetId::from_text("test.menu");
    const WidgetId heading = WidgetId::from_text("test.heading");
    // Set between calls of pass to mark the region as being in a sizing pass.
    bool sizing = false;
    // Makes the first pass of a frame request a discard, so that the content runs again within the
    // same frame.
    bool discard_first = false;

    // Runs one frame with the menu region under its fixed id. The content reports a width but adds
    // no row widget, so a pending move finds nothing to focus.
    FrameResult pass(float row_width, std::vector<toolkit::Event> events = {}) {
        return harness.run(std::move(events), [&](toolkit::Context& ctx) {
            // Limited to pass 0, so the repeated pass does not ask for yet another one.
            if (discard_first && ctx.pass_index() == 0) ctx.request_discard("test discard");
            toolkit::UiOptions options = toolkit::UiOptions::at({{0, 0}, {400, 400}});
            options.id = menu;
            options.kind = toolkit::RegionKind::Menu;
            options.sizing_pass = sizing;
            Ui region(ctx, options);
            // Heading and menu ids are given and the two optional ids stay empty, so the region
            // stands alone.
            menu_keyboard_scope(region, MenuIds{heading, menu, std::nullopt, std::nullopt},
                                [&](Ui& rows) { report_menu_row_width(rows, row_width); });
        });
    }
    // Dereferences the stored record, so at least one pass must have run before this is called.
    MenuKeyboardState record() { return *read_menu_keyboard_state(harness.context(), menu_keyboard_key(menu)); }
};

// The first pass establishes a width and the second reports another; the case then states which
// width holds and whether the frame asked to be repeated.
TEST(MenuWidthRule, SettlesOnTheWidestRowBeyondHalfAPoint) {
    struct Case {
        const char* name;
        bool sizing;
        float first, second;
        float settled;
        std::vector<std::string> second_discards;
    };
    // The change must exceed half a point: 364 to 364.5 is exactly 0.5 and is ignored, while 364
    // to 364.6 is taken over. The result never falls below 232, and a changed width asks for a
    // discard in a sizing pass but not in a later one.
    const Case cases[] = {
        {"a row asking 364 in a sizing pass", true, 200.0f, 364.0f, 364.0f, {"align menu row widths"}},
        {"a row asking 364 in a later pass", false, 200.0f, 364.0f, 364.0f, {}},
        {"half a point keeps the width", false, 364.0f, 364.5f, 364.0f, {}},
        {"0.6 points move it", false, 364.0f, 364.6f, 364.6f, {}},
        {"shrinking below 232 settles at 232", false, 364.0f, 100.0f, 232.0f, {}},
    };
    for (const Case& c : cases) {
        ScopeFixture f;
        f.pass(c.first);
        // Switched on after the first pass, so the sizing flag affects the second one alone.
        f.sizing = c.sizing;
        const FrameResult frame = f.pass(c.second);
        EXPECT_FLOAT_EQ(f.record().width, c.settled) << c.name;
        EXPECT_EQ(frame.discard_reasons(), c.second_discards) << c.name;
        // The lookup by menu id must return the same settled width that the record holds.
        EXPECT_FLOAT_EQ(menu_min_width(f.harness.context(), f.menu), c.settled) << c.name;
    }
    // A menu without a record falls back to the minimum width, so callers can ask before its first
    // frame.
    Harness none;
    EXPECT_FLOAT_EQ(menu_min_width(none.context(), WidgetId::from_text("never shown")), kMenuMinWidth);
}

// A pending move is cleared when it has been carried out, not when a pass merely goes by, so a
// request made before the rows exist is not lost.
TEST(MenuKeyboardScope, KeepsThePendingMoveThroughPassesThatHandleNoKeys) {
    ScopeFixture f;
    // Creates the record first, so the move is set on a menu that has already been shown.
    f.pass(200.0f);
    set_pending_move(f.harness.context(), menu_keyboard_key(f.menu), PendingMove::Last);
    // Discarded pass, then the extra pass: the move survives the first and is tried in the second, where the
    // menu has no rows, so it stays pending.
    f.discard_first = true;
    f.pass(200.0f, {press(toolkit::Key::ArrowDown)});
    EXPECT_EQ(f.record().pending_move, PendingMove::Last);
    f.discard_first = false;
    // Repeats the check for a sizing pass, which must leave the pending move alone as well.
    f.sizing = true;
    f.pass(200.0f);
    EXPECT_EQ(f.record().pending_move, PendingMove::Last);
}

}  // namespace
}  // namespace veltrane::ui_kit
