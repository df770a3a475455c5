#pragma once
// A sheet presented frame by frame on the sheet screen: the caller's present function runs each frame
// with the rig's sheet record and its result is kept; helpers settle the card, click and type.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/input/event.h"
#include "ui_kit/dialogs/tests/sheet_screen.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::ui_kit::testing {

template <typename Sheet, typename Result, Result (*Present)(toolkit::Context&, const Sheet&)>
struct PresentedSheetRig : SheetScreen {
    Sheet sheet;
    Result result{};
    bool discard_first_pass = false;  // the next frame's first pass is discarded

    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            set_active_language(ctx, language);
            if (discard_first_pass) {
                ctx.request_discard("test");
                discard_first_pass = false;
            }
            result = Present(ctx, sheet);
        });
    }
    // Past the entrance and the frames in which the card settles on its measured height.
    void settle() {
        show();
        harness.advance(0.4);
        for (int i = 0; i < 3; ++i) show();
    }
    void click_at(toolkit::Vec2 at) {
        show({toolkit::testing::move_to(at)});
        show(toolkit::testing::click(at));
    }
    // Clicks the text field named `field` once the card has settled, and types the text.
    void type(std::string_view field, std::string_view text) {
        for (int i = 0; i < 3; ++i) show();
        const toolkit::AccessNode* input = node(field, toolkit::AccessRole::TextInput);
        if (!input || !frame.response(input->id)) return;
        click_at(toolkit::rect_center(frame.response(input->id)->rect));
        show({toolkit::TextEvent{std::string(text)}});
        show();
    }
};

}  // namespace veltrane::ui_kit::testing
