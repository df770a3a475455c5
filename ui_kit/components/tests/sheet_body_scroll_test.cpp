/*
 * Checks a sheet's scrolling body by laying out content of a known height in a fixed root and
 * reading back what the region and the scroll area report. `show_body` runs one frame and returns
 * those numbers, while the harness it is given carries scroll state from one call to the next.
 * Tests that need a settled area or an offset therefore call it several times on one harness, and
 * tell sheets apart by their id.
 */
#include "ui_kit/components/sheet_body_scroll.h"

#include <gtest/gtest.h>

#include "toolkit/ui/tests/ui_fixture.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit::testing;
using toolkit::Rect;
using toolkit::Ui;
using toolkit::Vec2;
using toolkit::WidgetId;

const WidgetId kSheetA = WidgetId::from_text("sheet-a");
const WidgetId kSheetB = WidgetId::from_text("sheet-b");

struct Body {
    float used_height = 0.0f;  // of the region the body runs in
    float used_width = 0.0f;
    float max_width = 0.0f;
    toolkit::ScrollAreaOutput<std::monostate> out;
};

// A body of `content_height` points in a 400 × 600 region at the top left.
Body show_body(Harness& harness, WidgetId sheet, float width, float content_height, float max_height,
               std::vector<toolkit::Event> events = {}) {
    Body body;
    run_in_root(harness, std::move(events), [&](Ui& root) {
        root.scope([&](Ui& region) {
            body.out = sheet_body_scroll(region, {6, 8}, width, sheet, max_height,
                                         [&](Ui& inner) { inner.allocate_space({100, content_height}); });
            // Read after the body has run, since the region's minimum rect grows as content is
            // placed.
            body.used_height = region.min_rect().height();
            body.used_width = region.min_rect().width();
            body.max_width = region.max_rect().width();
        });
    }, Rect{{0, 0}, {400, 600}});
    return body;
}

TEST(SheetBodyScroll, AShortBodyKeepsItsHeightAndATallOneScrollsInsideTheMaximum) {
    struct Case {
        float content;
        float max_height;
        float shown;
        bool bar;
    };
    // Content of exactly the maximum height still gets no bar; 500 is cut to 200 and gets one.
    const Case cases[] = {{50, 200, 50, false}, {200, 200, 200, false}, {500, 200, 200, true}};
    for (const Case& c : cases) {
        Harness harness;
        show_body(harness, kSheetA, 300, c.content, c.max_height);
        // The second frame is the one checked, so the area already has state from a first layout.
        const Body body = show_body(harness, kSheetA, 300, c.content, c.max_height);
        EXPECT_EQ(body.out.inner_rect.height(), c.shown) << c.content;
        EXPECT_EQ(body.used_height, c.shown) << "no space below the body " << c.content;
        EXPECT_EQ(body.out.bar_shown, c.bar) << c.content;
    }
}

TEST(SheetBodyScroll, FixesTheWidthAndLeavesTheMinimumAloneForZero) {
    Harness harness;
    Body body = show_body(harness, kSheetA, 300, 50, 200);
    EXPECT_EQ(body.max_width, 300);
    EXPECT_GE(body.used_width, 300);
    body = show_body(harness, kSheetA, 0, 50, 200);
    EXPECT_EQ(body.max_width, 0);
    // The content is 100 wide, so the region stays below 300 unless something else widens it.
    EXPECT_LT(body.used_width, 300);
}

TEST(SheetBodyScroll, TwoSheetsKeepSeparateOffsets) {
    Harness harness;
    show_body(harness, kSheetA, 300, 900, 200);
    // The wheel acts on what is under the pointer, so a move comes first, over a body that the
    // frame before has laid out.
    show_body(harness, kSheetA, 300, 900, 200,
              {move_to({50, 50}), toolkit::WheelEvent{toolkit::WheelEvent::Unit::Point, {0, -120}, {}}});
    const Body a = show_body(harness, kSheetA, 300, 900, 200);
    EXPECT_GT(a.out.state.offset, 0.0f);
    EXPECT_NE(a.out.id, show_body(harness, kSheetB, 300, 900, 200).out.id);
    EXPECT_EQ(show_body(harness, kSheetB, 300, 900, 200).out.state.offset, 0.0f);
    // Sheet B has had its own frames in between, and sheet A still comes back at its own offset.
    EXPECT_EQ(show_body(harness, kSheetA, 300, 900, 200).out.state.offset, a.out.state.offset);
}

}  // namespace
}  // namespace veltrane::ui_kit
