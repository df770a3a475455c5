// The fake title bar and the preset context menu driven from the keyboard through the harness: one table
// of (start state, input, expected focus, open menus, discard reasons, recorded actions).
#include <gtest/gtest.h>

#include "ui_kit/menu/tests/menu_fixture.h"

namespace veltrane::ui_kit::testing {
namespace {

using toolkit::Event;
using toolkit::Modifiers;
using toolkit::testing::press;

// Rows of the fake Edit menu: Undo (disabled), Redo, Copy settings, Paste settings, Raise ceiling,
// Adjust level (submenu), Reset chain.
constexpr size_t kRedo = 1, kPaste = 3, kAdjust = 5, kReset = 6;

enum class Start {
    HeadingFocused,      // the heading of `menu` focused, its menu closed
    MenuOpen,            // `menu` opened from the keyboard, its first enabled row focused
    OpenHeadingFocused,  // `menu` open with the focus back on its heading
    RowFocused,          // `menu` open with row `row` focused
    SubmenuOpen,         // Edit open and its Adjust level submenu entered from the keyboard
    SubmenuByPointer,    // Edit open and the submenu opened by the pointer resting on its row
    FocusOutside,        // Edit open and the focus on the preset row outside it
    ContextMenuFocused,  // the preset row's context menu open with its first row focused
};

// Where the focus is expected.
struct Place {
    enum class Kind { Nothing, Heading, Row, SubmenuRow, PresetRow, ContextRow } kind;
    size_t menu = 0;  // the heading (Heading, Row)
    size_t row = 0;
};
Place heading(size_t menu) { return {Place::Kind::Heading, menu}; }
Place row(size_t menu, size_t index) { return {Place::Kind::Row, menu, index}; }
Place sub_row(size_t index) { return {Place::Kind::SubmenuRow, kEdit, index}; }

struct KeyCase {
    const char* name;
    Start start;
    size_t menu;
    size_t start_row;
    std::vector<std::vector<Event>> input;  // one frame each; two idle frames follow
    Place focus;
    std::optional<size_t> open;  // the open bar menu
    bool submenu_open;
    std::vector<std::string> discards;  // over the input frames
    std::vector<RecordedAction> actions;
    bool disable_edit = false;
};

std::vector<Event> key(Key k, Modifiers m = {}) { return {press(k, m)}; }

WidgetId adjust_submenu(MenuFixture& f) { return submenu_id(f.row(f.popup(kEdit), kAdjust)); }

void set_up(MenuFixture& f, const KeyCase& c) {
    f.with_preset_row = c.start == Start::FocusOutside || c.start == Start::ContextMenuFocused;
    f.frame();
    switch (c.start) {
        case Start::HeadingFocused:
            f.focus(f.heading(c.menu));
            break;
        case Start::MenuOpen:
            f.open_by_keys(c.menu);
            break;
        case Start::OpenHeadingFocused:
            f.open_by_keys(c.menu);
            f.focus(f.heading(c.menu));
            break;
        case Start::RowFocused:
            f.open_by_keys(c.menu);
            f.focus(f.row(f.popup(c.menu), c.start_row));
            break;
        case Start::SubmenuOpen:
            f.open_by_keys(kEdit);
            f.focus(f.row(f.popup(kEdit), kAdjust));
            f.key(Key::ArrowRight);
            f.frame();
            break;
        case Start::SubmenuByPointer:
            f.open_by_keys(kEdit);
            f.frame({toolkit::testing::move_to(f.centre_of(f.row(f.popup(kEdit), kAdjust)))});
            f.frame();
            break;
        case Start::FocusOutside:
            f.open_by_keys(kEdit);
            f.focus(f.preset_row.id);
            break;
        case Start::ContextMenuFocused:
            f.frame(toolkit::testing::click(f.centre_of(f.preset_row.id), toolkit::PointerButton::Secondary));
            f.frame();
            f.focus(f.preset_row.id);
            f.key(Key::ArrowDown);
            break;
    }
}

std::optional<WidgetId> expected_focus(MenuFixture& f, const Place& p) {
    switch (p.kind) {
        case Place::Kind::Nothing: return std::nullopt;
        case Place::Kind::Heading: return f.heading(p.menu);
        case Place::Kind::Row: return f.row(f.popup(p.menu), p.row);
        case Place::Kind::SubmenuRow: return f.row(adjust_submenu(f), p.row);
        case Place::Kind::PresetRow: return f.preset_row.id;
        case Place::Kind::ContextRow: return f.row(f.preset_row.id.child("context-menu"), p.row);
    }
    return std::nullopt;
}

TEST(MenuKeyboard, Scenarios) {
    const KeyCase cases[] = {
        // Opening from a focused closed heading.
        {"Down on a heading focuses the first enabled row", Start::HeadingFocused, kEdit, 0, {key(Key::ArrowDown)},
         row(kEdit, kRedo), kEdit, false, {}, {}},
        {"Up on a heading focuses the last enabled row", Start::HeadingFocused, kEdit, 0, {key(Key::ArrowUp)},
         row(kEdit, kReset), kEdit, false, {}, {}},
        {"Ctrl+Down on a heading does nothing", Start::HeadingFocused, kEdit, 0,
         {key(Key::ArrowDown, Modifiers::with_ctrl())}, heading(kEdit), std::nullopt, false, {}, {}},
        {"Down on a disabled heading does nothing (it holds no focus)", Start::HeadingFocused, kEdit, 0,
         {key(Key::ArrowDown)}, {Place::Kind::Nothing}, std::nullopt, false, {}, {}, true},
        // Submenus.
        {"Right on a submenu row opens it, first row focused", Start::RowFocused, kEdit, kAdjust,
         {key(Key::ArrowRight)}, sub_row(0), kEdit, true, {}, {}},
        {"Enter on a closed submenu row opens it, first row focused", Start::RowFocused, kEdit, kAdjust,
         {key(Key::Enter)}, sub_row(0), kEdit, true, {}, {}},
        {"Left in a submenu closes only it", Start::SubmenuOpen, kEdit, 0, {key(Key::ArrowLeft)}, row(kEdit, kAdjust),
         kEdit, false, {}, {}},
        {"Escape in a submenu closes only it", Start::SubmenuOpen, kEdit, 0, {key(Key::Escape)}, row(kEdit, kAdjust),
         kEdit, false, {}, {}},
        {"two Escapes close the submenu, then the menu", Start::SubmenuOpen, kEdit, 0,
         {key(Key::Escape), key(Key::Escape)}, heading(kEdit), std::nullopt, false, {}, {}},
        // Steps within a menu.
        {"Up on the first enabled row wraps to the last", Start::MenuOpen, kEdit, 0, {key(Key::ArrowUp)},
         row(kEdit, kReset), kEdit, false, {}, {}},
        {"Down on the last row wraps to the first enabled", Start::RowFocused, kEdit, kReset, {key(Key::ArrowDown)},
         row(kEdit, kRedo), kEdit, false, {}, {}},
        {"Home goes to the first enabled row", Start::RowFocused, kEdit, kPaste, {key(Key::Home)}, row(kEdit, kRedo),
         kEdit, false, {}, {}},
        {"End goes to the last row", Start::RowFocused, kEdit, kPaste, {key(Key::End)}, row(kEdit, kReset), kEdit,
         false, {}, {}},
        // Across the bar.
        {"Right in a top menu opens the next", Start::MenuOpen, kFile, 0, {key(Key::ArrowRight)}, row(kEdit, kRedo),
         kEdit, false, {}, {}},
        {"Left in a top menu opens the previous, wrapping", Start::MenuOpen, kFile, 0, {key(Key::ArrowLeft)},
         row(kHelp, 0), kHelp, false, {}, {}},
        {"Right in the last menu wraps to the first", Start::MenuOpen, kHelp, 0, {key(Key::ArrowRight)},
         row(kFile, 0), kFile, false, {}, {}},
        {"Right in a submenu opens the next bar menu", Start::SubmenuOpen, kEdit, 0, {key(Key::ArrowRight)},
         row(kListen, 0), kListen, false, {}, {}},
        {"Right on the closed View heading only moves the focus", Start::HeadingFocused, kView, 0,
         {key(Key::ArrowRight)}, heading(kHelp), std::nullopt, false, {}, {}},
        {"Right on the open View heading opens Help, first row focused", Start::OpenHeadingFocused, kView, 0,
         {key(Key::ArrowRight)}, row(kHelp, 0), kHelp, false, {}, {}},
        {"Left on the closed File heading wraps to Help", Start::HeadingFocused, kFile, 0, {key(Key::ArrowLeft)},
         heading(kHelp), std::nullopt, false, {}, {}},
        // Focus elsewhere, and the context menu.
        {"arrows are left to a widget outside the menu", Start::FocusOutside, kEdit, 0,
         {key(Key::ArrowDown), key(Key::End)}, {Place::Kind::PresetRow}, kEdit, false, {}, {}},
        {"Escape still closes the menu from outside", Start::FocusOutside, kEdit, 0, {key(Key::Escape)},
         heading(kEdit), std::nullopt, false, {}, {}},
        {"Left and Right in the context menu are taken and do nothing", Start::ContextMenuFocused, 0, 0,
         {key(Key::ArrowLeft), key(Key::ArrowRight)}, {Place::Kind::ContextRow}, std::nullopt, false, {}, {}},
        {"Down in the context menu steps", Start::ContextMenuFocused, 0, 0, {key(Key::ArrowDown)},
         {Place::Kind::ContextRow, 0, 1}, std::nullopt, false, {}, {}},
        // Choosing.
        {"Enter on a focused row clicks it once and the menu closes", Start::RowFocused, kListen, 1, {key(Key::Enter)},
         {Place::Kind::Nothing}, std::nullopt, false, {}, {{"SetMonitoring", "Mono"}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuFixture f;
        set_up(f, c);
        const bool context_case = c.start == Start::ContextMenuFocused;
        const std::optional<WidgetId> context_popup =
            context_case ? std::optional<WidgetId>(f.preset_row.id.child("context-menu")) : std::nullopt;
        f.bar.edit_enabled = !c.disable_edit;
        f.frame();
        std::vector<std::string> discards;
        for (const auto& events : c.input) {
            for (const std::string& reason : f.frame(events).discard_reasons()) discards.push_back(reason);
        }
        f.frame();
        f.frame();
        EXPECT_EQ(f.focused(), expected_focus(f, c.focus));  // rows stay in their menu's record once shown
        if (context_case) {
            EXPECT_EQ(f.open_popup(), context_popup);
        } else {
            EXPECT_EQ(f.open_popup(), c.open ? std::optional<WidgetId>(f.popup(*c.open)) : std::nullopt);
        }
        if (c.open == kEdit) {
            EXPECT_EQ(f.open_item(f.popup(kEdit)).has_value(), c.submenu_open);
        }
        EXPECT_EQ(discards, c.discards);
        EXPECT_EQ(f.bar.actions, c.actions);
    }
}

TEST(MenuKeyboard, ASubmenuClosedFromTheKeyboardStaysClosedUnderAStillPointer) {
    MenuFixture f;
    f.open_by_keys(kEdit);
    const Vec2 on_row = f.centre_of(f.row(f.popup(kEdit), kAdjust));
    f.frame({toolkit::testing::move_to(on_row)});
    f.frame();
    const WidgetId submenu = adjust_submenu(f);
    ASSERT_EQ(f.open_item(f.popup(kEdit)), submenu);
    f.key(Key::Escape);  // the submenu's own Escape: the parent never sees it
    f.frame();
    f.frame();
    EXPECT_TRUE(f.is_open(kEdit));
    EXPECT_EQ(f.open_item(f.popup(kEdit)), std::nullopt);
    EXPECT_EQ(f.focused(), f.row(f.popup(kEdit), kAdjust));
    f.frame({toolkit::testing::move_to(on_row + Vec2{3, 0})});
    f.frame();
    EXPECT_EQ(f.open_item(f.popup(kEdit)), submenu);
}

}  // namespace
}  // namespace veltrane::ui_kit::testing
