// What the studio page's buttons and painted elements report to the accessibility layer: a node, and the
// first event that applies of clicked, double click, triple click, focus gained and value changed.
#include "app/views/common/widget_access.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"

namespace veltrane {
namespace {

using toolkit::AccessEventKind;
using toolkit::AccessRole;

// The pointer test clicks at (60, 30), which must stay inside this area.
const toolkit::Rect kArea{{20, 20}, {120, 44}};

// Shows one element over kArea, lets `edit` set the response's flags, and reports it.
struct AccessRig {
    toolkit::testing::Harness harness;
    toolkit::testing::FrameResult frame;
    // A fixed id lets the tests find the element's node once the frame is over.
    toolkit::WidgetId id = toolkit::WidgetId::from_text("vlt.test.element");

    void show(std::vector<toolkit::Event> events, const std::function<void(toolkit::Response&)>& edit,
              const std::function<void(toolkit::Ui&, const toolkit::Response&)>& report, bool enabled = true) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 300}}));
            // Set before interact, so the response and the report both come from a region in the
            // wanted state.
            ui.set_enabled(enabled);
            toolkit::Response response = ui.interact(kArea, id, toolkit::Sense::clicks());
            // Runs between interact and report, so flags set here reach the report as if the
            // toolkit had raised them. That makes combinations testable without staging the input
            // for them.
            edit(response);
            report(ui, response);
        });
    }
};

TEST(WidgetAccess, ReportsTheFirstEventThatApplies) {
    struct Case {
        const char* what;
        std::function<void(toolkit::Response&)> edit;
        std::optional<AccessEventKind> event;
    };
    // Each row with two event flags shows which one wins: a click beats its double click, a double
    // click beats gained focus, and triple click and gained focus both beat a change. Hovering or
    // merely holding focus reports nothing.
    const Case cases[] = {
        {"nothing happened", [](toolkit::Response&) {}, std::nullopt},
        {"clicked", [](toolkit::Response& r) { r.clicked = true; }, AccessEventKind::Clicked},
        {"double click with its click", [](toolkit::Response& r) { r.clicked = r.double_clicked = true; },
         AccessEventKind::Clicked},
        {"double click", [](toolkit::Response& r) { r.double_clicked = r.gained_focus = true; },
         AccessEventKind::DoubleClicked},
        {"triple click", [](toolkit::Response& r) { r.triple_clicked = r.changed = true; },
         AccessEventKind::TripleClicked},
        {"focus gained", [](toolkit::Response& r) { r.gained_focus = r.changed = true; }, AccessEventKind::FocusGained},
        {"value changed", [](toolkit::Response& r) { r.changed = true; }, AccessEventKind::ValueChanged},
        {"hover alone", [](toolkit::Response& r) { r.hovered = r.has_focus = true; }, std::nullopt},
    };
    // The expected selected state is optional, because an image has none while an unselected
    // button must report false. Comparing the optionals keeps "not selected" apart from "not
    // selectable".
    struct Kind {
        const char* what;
        AccessRole role;
        std::optional<bool> selected;
        std::function<void(toolkit::Ui&, const toolkit::Response&)> report;
    };
    const Kind kinds[] = {
        {"selected button", AccessRole::Button, true,
         [](toolkit::Ui& ui, const toolkit::Response& r) { button_widget_info(ui, r, true, "Scene A"); }},
        {"button", AccessRole::Button, false,
         [](toolkit::Ui& ui, const toolkit::Response& r) { button_widget_info(ui, r, false, "Scene A"); }},
        {"image", AccessRole::Image, std::nullopt,
         [](toolkit::Ui& ui, const toolkit::Response& r) { widget_visual_state(ui, r, "Scene A"); }},
    };
    for (const Kind& kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << kind.what << ": " << c.what);
            // Every one of the 24 combinations gets a new rig, so no focus, pointer state or event
            // carries over from the one before.
            AccessRig rig;
            rig.show({}, c.edit, kind.report);
            const toolkit::AccessNode* node = rig.frame.access.node(rig.id);
            // Checked before the events, since an element must have its node even when nothing
            // happened to it.
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->role, kind.role);
            EXPECT_EQ(node->label, "Scene A");
            EXPECT_EQ(node->selected, kind.selected);
            EXPECT_TRUE(node->enabled);
            if (!c.event) {
                EXPECT_TRUE(rig.frame.access.events.empty());
                continue;
            }
            // Exactly one event, even for rows that set two flags. The check is fatal because the
            // first element is read next.
            ASSERT_EQ(rig.frame.access.events.size(), 1u);
            const toolkit::AccessEvent& event = rig.frame.access.events[0];
            EXPECT_EQ(event.kind, *c.event);
            EXPECT_EQ(event.id, rig.id);
            EXPECT_EQ(event.role, kind.role);
            EXPECT_EQ(event.label, "Scene A");
        }
    }
}

TEST(WidgetAccess, APointerClickIsReportedOnceWithTheRegionsEnabledState) {
    AccessRig rig;
    const auto report = [](toolkit::Ui& ui, const toolkit::Response& r) { button_widget_info(ui, r, false, "Blend"); };
    // Shows the element once without input, so it is already known when the click arrives in the
    // next frame.
    rig.show({}, [](toolkit::Response&) {}, report);
    // No flag is edited here: Clicked has to come from the toolkit's own handling of the pointer.
    rig.show(toolkit::testing::click({60, 30}), [](toolkit::Response&) {}, report);
    ASSERT_EQ(rig.frame.access.events.size(), 1u);
    EXPECT_EQ(rig.frame.access.events[0].kind, AccessEventKind::Clicked);
    EXPECT_TRUE(rig.frame.access.events[0].enabled);

    // The flag is raised by hand in a disabled region. The event is still reported, and it carries
    // the disabled state.
    rig.show({}, [](toolkit::Response& r) { r.changed = true; }, report, false);
    ASSERT_NE(rig.frame.access.node(rig.id), nullptr);
    EXPECT_FALSE(rig.frame.access.node(rig.id)->enabled);
    // One event again, not two: the list belongs to the latest frame, and the click of the frame
    // before is gone.
    ASSERT_EQ(rig.frame.access.events.size(), 1u);
    EXPECT_FALSE(rig.frame.access.events[0].enabled);
}

}  // namespace
}  // namespace veltrane
