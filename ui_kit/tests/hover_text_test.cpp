// The controls whose label is not drawn (a toggle with its label hidden, an icon button) show it as a
// tooltip once the pointer rests on them; a toggle with its label shown has none. A callout shows its hover
// text when it has a non-empty one.
#include <gtest/gtest.h>

#include <functional>

#include "toolkit/testing/harness.h"
#include "ui_kit/components/callout.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/toggle.h"

namespace veltrane::ui_kit {
namespace {

// How many texts with the label's words were painted after the pointer rested on the control for 2 s.
int label_texts(const std::function<void(toolkit::Ui&)>& control, const std::string& label) {
    toolkit::testing::Harness harness;
    const auto frame = [&](std::vector<toolkit::Event> events) {
        return harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(dark_theme(), ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 300}}));
            control(ui);
        });
    };
    frame({});
    frame({toolkit::testing::move_to({14, 14})});
    harness.advance(2.0);
    frame({});
    const auto last = frame({});
    int texts = 0;
    for (const auto& text : testing::only<toolkit::TextShape>(testing::frame_shapes(last))) {
        if (text.galley->job.text == label) ++texts;
    }
    return texts;
}

TEST(HoverText, HiddenLabelsBecomeTooltips) {
    bool value = false;
    struct Case {
        const char* name;
        std::function<void(toolkit::Ui&)> control;
        int texts;  // the label drawn as such, and its tooltip
    };
    const Case cases[] = {
        {"toggle without its label", [&](toolkit::Ui& ui) { show_toggle(ui, {"Check for updates", value, ControlSize::Medium, false}); }, 1},
        {"toggle with its label", [&](toolkit::Ui& ui) { show_toggle(ui, {"Check for updates", value, ControlSize::Medium, true}); }, 1},
        {"icon button", [&](toolkit::Ui& ui) { icon_button(ui, {.label = "Check for updates"}); }, 1},
        {"callout with a hover text", [&](toolkit::Ui& ui) { show_callout(ui, {.hover_text = "Check for updates", .title = "Ready"}); }, 1},
        {"callout without one", [&](toolkit::Ui& ui) { show_callout(ui, {.title = "Ready", .message = "Check for updates"}); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(label_texts(c.control, "Check for updates"), c.texts);
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
