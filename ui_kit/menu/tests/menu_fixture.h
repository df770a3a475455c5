#pragma once
// The fake title bar (and a preset row with its context menu) run through the harness, with the ids,
// rects and states the menu tests read back after each frame.

#include <functional>
#include <optional>
#include <vector>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/interaction.h"
#include "toolkit/ui/tests/ui_fixture.h"
#include "toolkit/ui/ui_state.h"
#include "ui_kit/menu/menu_records.h"
#include "ui_kit/testing/fake_menus.h"

namespace veltrane::ui_kit::testing {

using toolkit::Key;
using toolkit::Rect;
using toolkit::Vec2;
using toolkit::WidgetId;
using toolkit::testing::FrameResult;

enum Heading : size_t { kFile, kEdit, kListen, kView, kHelp };

struct MenuFixture {
    toolkit::testing::Harness harness;
    FakeTitleBar bar;
    bool with_preset_row = false;
    std::vector<RecordedAction> preset_actions;
    toolkit::Response preset_row;
    std::function<void(toolkit::Context&)> before;  // run first in the next frame, then cleared

    explicit MenuFixture(toolkit::ContextOptions options = {}) : harness(options) {
        harness.base_input().screen_rect = {{0, 0}, {1200, 800}};
        frame();
    }

    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        auto once = std::move(before);
        before = nullptr;
        return harness.run(std::move(events), [&](toolkit::Context& ctx) {
            if (once) once(ctx);
            once = nullptr;
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {1200, 800}}));
            show_fake_title_bar(ui, bar);
            if (with_preset_row) {
                ui.add_space(400);
                preset_row = show_fake_preset_row(ui, bar.language, preset_actions);
            }
        });
    }
    FrameResult key(Key key, toolkit::Modifiers modifiers = {}) { return frame({toolkit::testing::press(key, modifiers)}); }

    const toolkit::UiState& state() { return *toolkit::last_ui_state(harness.context()); }
    WidgetId heading(size_t index) { return (*completed_bar_list(harness.context(), menu_bar_key(*bar.bar_id)))[index].id; }
    WidgetId popup(size_t index) { return heading_popup_id(heading(index)); }
    Rect rect_of(WidgetId id) { return state().responses.at(id.value()).rect; }  // as the last pass placed it
    Vec2 centre_of(WidgetId id) { return (rect_of(id).min + rect_of(id).max) * 0.5f; }
    std::optional<WidgetId> open_popup() { return state().open_popup; }
    bool is_open(size_t index) { return open_popup() == popup(index); }
    std::optional<WidgetId> focused() { return state().focus.focused; }
    std::vector<NavEntry> rows(WidgetId menu) {
        const auto record = read_menu_keyboard_state(harness.context(), menu_keyboard_key(menu));
        return record ? record->rows : std::vector<NavEntry>{};
    }
    WidgetId row(WidgetId menu, size_t index) { return rows(menu).at(index).id; }
    // The submenu the menu holds open (as the toolkit stored it).
    std::optional<WidgetId> open_item(WidgetId menu) {
        const auto it = state().menus.find(menu.value());
        return it == state().menus.end() ? std::nullopt : it->second.open_item;
    }
    // Gives a widget the keyboard focus in a frame of its own.
    void focus(WidgetId id) {
        before = [id](toolkit::Context& ctx) { toolkit::request_focus(ctx, id); };
        frame();
    }
    // Opens a menu of the bar from the keyboard: focus on the heading, then Down.
    void open_by_keys(size_t index) {
        focus(heading(index));
        key(Key::ArrowDown);
        frame();
    }
};

}  // namespace veltrane::ui_kit::testing
