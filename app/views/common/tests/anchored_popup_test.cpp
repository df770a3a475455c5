/*
 * Drives the anchored popup through simulated frames and checks whether its content ran and
 * whether it counts as open. The first test feeds a made-up anchor response into each frame; the
 * second calls keep_popup_open directly, without an anchor.
 */
#include "app/views/common/anchored_popup.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"

namespace veltrane {
namespace {

enum class Anchor { idle, keyboard, primary };

struct Step {
    Anchor anchor;
    bool shown;          // the content ran this frame
    uint8_t request;     // after the frame, from 0
};

TEST(AnchoredPopup, KeyboardOpensPrimaryClickTogglesOpenStaysRegistered) {
    const toolkit::WidgetId id = toolkit::WidgetId::from_text("vlt.target.popup");
    const Step steps[] = {
        {Anchor::idle, false, 0},    {Anchor::keyboard, true, 2}, {Anchor::idle, true, 0},  {Anchor::idle, true, 0},
        {Anchor::primary, false, 2}, {Anchor::idle, false, 0},    {Anchor::primary, true, 2}, {Anchor::idle, true, 0},
    };
    // One harness serves all the steps because each depends on the state the last one left: the
    // keyboard step opens the popup, the first primary click closes it and the second opens it
    // again.
    toolkit::testing::Harness harness;
    for (size_t i = 0; i < std::size(steps); ++i) {
        bool shown = false;
        // Starts from 0 in each frame, so the value seen afterwards is that frame's alone: 2 when
        // a click opens or closes the popup, 0 when idle.
        uint8_t request = 0;
        harness.run([&](toolkit::Context& ctx) {
            toolkit::Response anchor;
            anchor.id = toolkit::WidgetId::from_text("anchor");
            anchor.rect = {{20, 20}, {120, 44}};
            anchor.clicked = steps[i].anchor != Anchor::idle;
            anchor.fake_primary_click = steps[i].anchor == Anchor::keyboard;
            toolkit::Popup popup = popup_for_response(ctx, anchor, id, request);
            EXPECT_EQ(popup.anchor, anchor.rect);
            popup.show(ctx, [&](toolkit::Ui&) { shown = true; });
        });
        EXPECT_EQ(shown, steps[i].shown) << "step " << i;
        EXPECT_EQ(request, steps[i].request) << "step " << i;
    }
}

TEST(AnchoredPopup, KeepOpenOnlyRegistersAnOpenPopupUnlessForced) {
    toolkit::testing::Harness harness;
    const toolkit::WidgetId id = toolkit::WidgetId::from_text("vlt.options");
    harness.run([&](toolkit::Context& ctx) {
        keep_popup_open(ctx, id, false);
        EXPECT_FALSE(toolkit::is_popup_open(ctx, id));
        keep_popup_open(ctx, id, true);
        keep_popup_open(ctx, id, true);  // a repeat in the same frame changes nothing
        EXPECT_TRUE(toolkit::is_popup_open(ctx, id));
        // Without the force flag an open popup stays open, whereas the same call on a closed one
        // above left it closed.
        keep_popup_open(ctx, id, false);
        EXPECT_TRUE(toolkit::is_popup_open(ctx, id));
    });
}

}  // namespace
}  // namespace veltrane
