// Containers: frames, panels, scroll areas, labels, separators and buttons.
#include <gtest/gtest.h>

#include "toolkit/ui/button.h"
#include "toolkit/ui/frame.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/panel.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/scroll_area.h"
#include "toolkit/ui/tests/ui_fixture.h"

namespace veltrane::toolkit::testing {
namespace {

template <typename T>
std::vector<T> shapes_of(const FrameResult& frame) {
    // Matches are copied in the order all_shapes gives them, which lets tests check what is
    // painted first by index.
    std::vector<T> found;
    for (const ClippedShape& s : all_shapes(frame)) {
        if (const T* shape = std::get_if<T>(&s.shape)) found.push_back(*shape);
    }
    return found;
}

TEST(Frames, PaintMarginsFillStrokeCornersAndShadowBeneathTheContent) {
    Harness harness;
    Frame frame;
    // The expected values below show the order of the sides: left 4, right 6, top 2, bottom 8.
    frame.inner_margin = Margin{4, 6, 2, 8};
    frame.outer_margin = Margin::same(10);
    frame.fill = Color32::from_rgb(10, 20, 30);
    frame.stroke = {1.0f, Color32::from_rgb(200, 200, 200)};
    frame.corner_radius = {1, 2, 3, 4};
    frame.shadow = Shadow{0, 2, 8, 0, Color32::from_premultiplied(0, 0, 0, 100)};
    Rect inner;
    Rect after;
    const FrameResult result = run_in_root(harness, {}, [&](Ui& ui) {
        // Without item spacing, the gap measured before the next widget comes from the margin
        // alone.
        ui.set_item_spacing({0, 0});
        frame.show(ui, [&](Ui& content) {
            inner = content.allocate_exact_size({40, 20}, Sense::hover()).rect;
            content.painter().rect_filled(inner, {}, Color32::from_rgb(255, 255, 255));
        });
        after = ui.allocate_exact_size({1, 1}, Sense::hover()).rect;
    });
    // The outer margin of 10 plus the left 4 and top 2 of the inner margin put the content at (14,
    // 12).
    EXPECT_EQ(inner, (Rect{{14, 12}, {54, 32}}));
    const auto rects = shapes_of<RectShape>(result);
    // The two rectangles are the frame and the white content; the shadow has its own shape type
    // and is counted separately.
    ASSERT_EQ(rects.size(), 2u);
    // The far corner is the content's (54, 32) plus the right 6 and bottom 8, which gives (60,
    // 40).
    EXPECT_EQ(rects[0].rect, (Rect{{10, 10}, {60, 40}})) << "the frame lies first, under its content";
    EXPECT_EQ(rects[0].fill, frame.fill);
    EXPECT_EQ(rects[0].stroke, frame.stroke);
    EXPECT_EQ(rects[0].radius, frame.corner_radius);
    ASSERT_EQ(shapes_of<ShadowShape>(result).size(), 1u);
    // The frame ends at 40 and the outer margin adds 10.
    EXPECT_EQ(after.min.y, 50.0f) << "the outer margin is kept below";
}

TEST(Panels, TopAndBottomTakeExactStripsAndTheCentreTakesTheRest) {
    Harness harness;
    Rect top;
    Rect bottom;
    Rect centre;
    // The order of the calls matters: each panel takes its strip from what is left, so the central
    // one comes last and gets 600 - 30 - 20 = 550 points of height.
    harness.run([&](Context& ctx) {
        TopBottomPanel top_panel{PanelSide::Top, WidgetId::from_text("top"), 30.0f, Frame::none()};
        top = top_panel.show(ctx, [](Ui&) {}).first.rect;
        TopBottomPanel bottom_panel{PanelSide::Bottom, WidgetId::from_text("bottom"), 20.0f, Frame::none()};
        bottom = bottom_panel.show(ctx, [](Ui&) {}).first.rect;
        centre = CentralPanel{WidgetId::from_text("centre"), Frame::none()}.show(ctx, [](Ui&) {}).first.rect;
    });
    EXPECT_EQ(top, (Rect{{0, 0}, {800, 30}}));
    EXPECT_EQ(bottom, (Rect{{0, 580}, {800, 600}}));
    EXPECT_EQ(centre, (Rect{{0, 30}, {800, 580}}));
}

// `rows` rows 20 high (spacing 3) in a scroll area of the given maximum height.
ScrollAreaOutput<std::monostate> scroll_rows(Harness& harness, int rows, float max_height, std::vector<Event> events = {},
                                             Rect* next = nullptr, WidgetId salt = WidgetId::from_text("body"),
                                             float min_scrolled = 0.0f) {
    ScrollAreaOutput<std::monostate> out;
    run_in_root(harness, std::move(events), [&](Ui& ui) {
        // Each row takes 23 points with its spacing but the last has none after it, so n rows are
        // 23n - 3 high.
        ui.set_item_spacing({0, 3});
        ScrollArea area;
        area.id_salt = salt;
        area.max_height = max_height;
        // The default of zero switches the floor off, so that max_height alone decides the height
        // unless a case asks for more.
        area.min_scrolled_height = min_scrolled;
        out = area.show(ui, [&](Ui& body) {
            for (int i = 0; i < rows; ++i) body.allocate_exact_size({100, 20}, Sense::hover());
        });
        // The widget placed after the area shows how far the area moved the parent's cursor.
        if (next) *next = ui.allocate_exact_size({5, 5}, Sense::hover()).rect;
    });
    return out;
}

TEST(ScrollAreas, ShortBodyShowsAtItsOwnHeightWithoutABar) {
    Harness harness;
    Rect next;
    const auto out = scroll_rows(harness, 3, 200.0f, {}, &next);
    // Three rows give 3 * 23 - 3 = 66, below the maximum of 200.
    EXPECT_EQ(out.inner_rect.height(), 66.0f);
    EXPECT_FALSE(out.bar_shown);
    // The viewport's 66 plus one spacing of 3.
    EXPECT_EQ(next.min.y, 69.0f) << "no extra space below the body";
}

TEST(ScrollAreas, MinimumScrolledHeightAppliesOnlyWhileScrolling) {
    struct Case {
        int rows;
        float max_height;
        float expected;
    };
    // One row is 20 high and stays so, since the floor raises only the maximum. Ten rows are 227
    // high: a maximum of 40 is raised to 64, while one of 100 is above the floor and stands.
    for (const Case c : {Case{1, 40.0f, 20.0f}, Case{10, 40.0f, 64.0f}, Case{10, 100.0f, 100.0f}}) {
        Harness harness;
        const auto out = scroll_rows(harness, c.rows, c.max_height, {}, nullptr, WidgetId::from_text("body"), 64.0f);
        EXPECT_EQ(out.inner_rect.height(), c.expected) << c.rows << " rows, max " << c.max_height;
    }
}

TEST(ScrollAreas, TallBodyScrollsInsideTheMaximumHeightAndKeepsOffsetsPerId) {
    Harness harness;
    // This pass also stores the viewport and content height; without them the wheel in the next
    // pass would have no range to scroll in.
    auto out = scroll_rows(harness, 20, 100.0f);
    EXPECT_EQ(out.inner_rect.height(), 100.0f);
    EXPECT_TRUE(out.bar_shown);
    // Twenty rows give 20 * 23 - 3 = 457.
    EXPECT_EQ(out.content_size.y, 457.0f);
    WheelEvent wheel;
    wheel.unit = WheelEvent::Unit::Point;
    wheel.delta = {0, -30};
    // The pointer has to lie inside the viewport, or the wheel is ignored.
    scroll_rows(harness, 20, 100.0f, {move_to({50, 50}), wheel});
    EXPECT_EQ(scroll_rows(harness, 20, 100.0f).state.offset, 30.0f);
    // Another salt gives another id, which has no kept state and so starts at the top.
    EXPECT_EQ(scroll_rows(harness, 20, 100.0f, {}, nullptr, WidgetId::from_text("other")).state.offset, 0.0f);
    wheel.delta = {0, -10000};
    scroll_rows(harness, 20, 100.0f, {move_to({50, 50}), wheel});
    // The end is the content height minus the viewport, 457 - 100 = 357.
    EXPECT_EQ(scroll_rows(harness, 20, 100.0f).state.offset, 357.0f) << "clamped to the end";
}

TEST(ScrollAreas, DraggingTheBarScrollsByTheContentRatio) {
    Harness harness;
    scroll_rows(harness, 20, 100.0f);
    // The press lands in the track at the right edge. The whole track senses the drag, so it need
    // not hit the handle.
    scroll_rows(harness, 20, 100.0f, {move_to({797, 10}), button_down({797, 10})});
    // The pointer moves 10 points down in a pass of its own, which gives the drag its only motion.
    scroll_rows(harness, 20, 100.0f, {move_to({797, 20})});
    scroll_rows(harness, 20, 100.0f, {button_up({797, 20})});
    // The ratio of content to viewport turns the 10 points into an offset of 45.7.
    EXPECT_FLOAT_EQ(scroll_rows(harness, 20, 100.0f).state.offset, 10.0f * 457.0f / 100.0f);
}

// The floating bar keeps inside the width kept free for it (so it never covers the rows' right edge) until the
// pointer is on it; then it widens over the content to the full bar width.
TEST(ScrollAreas, FloatingBarIsThinUntilThePointerIsOnIt) {
    const Style style;
    const ScrollStyle& bars = style.spacing.scroll;
    // The widths below hold only for a floating bar, so the test stops if the default style has
    // another kind.
    ASSERT_TRUE(bars.floating);
    struct Case {
        const char* name;
        Vec2 pointer;
        float width;
    };
    for (const Case c : {Case{"pointer on the rows", {50, 50}, bars.floating_width},
                         Case{"pointer on the bar", {kScreen.max.x - 1.0f, 10}, bars.bar_width}}) {
        Harness harness;
        scroll_rows(harness, 20, 100.0f);
        // The pointer stays where this pass puts it, so the frame painted next sees the same hover
        // without new events.
        scroll_rows(harness, 20, 100.0f, {move_to(c.pointer)});
        // The area is built here again because scroll_rows does not return the painted frame. The
        // same salt leads to the state kept by the passes above.
        const FrameResult frame = run_in_root(harness, {}, [&](Ui& ui) {
            ScrollArea area;
            area.id_salt = WidgetId::from_text("body");
            area.max_height = 100.0f;
            area.show(ui, [&](Ui& body) {
                for (int i = 0; i < 20; ++i) body.allocate_exact_size({100, 20}, Sense::hover());
            });
        });
        std::vector<Rect> handles;
        for (const RectShape& r : shapes_of<RectShape>(frame)) {
            // The handle is recognised by its right edge, which lies the outer margin inside the
            // screen. The check on its left edge leaves out wide rectangles that end at the same
            // place.
            const bool at_right_edge = r.rect.max.x == kScreen.max.x - bars.bar_outer_margin;
            if (at_right_edge && r.rect.min.x > kScreen.max.x - 20.0f) handles.push_back(r.rect);
        }
        ASSERT_EQ(handles.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(handles[0].width(), c.width) << c.name;
    }
}

TEST(ScrollAreas, ShowRowsRunsOnlyTheRowsInView) {
    Harness harness;
    std::pair<size_t, size_t> shown;
    Vec2 content;
    run_in_root(harness, {}, [&](Ui& ui) {
        ui.set_item_spacing({0, 3});
        ScrollArea area;
        area.max_height = 100.0f;
        // This is the area's first pass, with no content height kept yet. The offset survives
        // because begin sets no upper limit on an asked-for one.
        area.vertical_offset = 230.0f;
        content = area.show_rows(ui, 20.0f, 100, [&](Ui& body, size_t first, size_t end) {
            shown = {first, end};
            for (size_t i = first; i < end; ++i) body.allocate_exact_size({100, 20}, Sense::hover());
        }).content_size;
    });
    // With a stride of 23, row 10 starts exactly at 230, and the viewport's end at 330 falls
    // inside row 14; the end index is exclusive.
    EXPECT_EQ(shown, (std::pair<size_t, size_t>{10, 15}));
    // The height counts all 100 rows although only five were laid out.
    EXPECT_EQ(content.y, 100 * 23.0f - 3.0f);
}

TEST(ScrollAreas, ScrollToRectBringsAWidgetIntoView) {
    Harness harness;
    float offset = 0.0f;
    // The request is made in the first pass alone; the second shows that the offset is kept and
    // not applied again.
    for (int frame = 0; frame < 2; ++frame) {
        run_in_root(harness, {}, [&](Ui& ui) {
            ui.set_item_spacing({0, 3});
            ScrollArea area;
            area.max_height = 100.0f;
            offset = area.show(ui, [&](Ui& body) {
                for (int i = 0; i < 20; ++i) {
                    const Response r = body.allocate_exact_size({100, 20}, Sense::hover());
                    // Row 10 starts 10 * 23 = 230 below the content's top, and the end of the
                    // range at 357 leaves room to align it there.
                    if (i == 10 && frame == 0) scroll_to_rect(body, r.rect, Align::Min);
                }
            }).state.offset;
        });
    }
    EXPECT_EQ(offset, 230.0f);
}

TEST(Labels, WrapOrKeepOneLine) {
    Harness harness;
    const std::string text = "several words that cannot fit on one short line";
    Vec2 wrapped;
    Vec2 single;
    Vec2 large;
    run_in_root(harness, {}, [&](Ui& ui) {
        wrapped = Label{text}.wrapped(true).show(ui).rect.size();
        single = Label{text}.wrapped(false).show(ui).rect.size();
        large = Label{"Aa"}.sized(30.0f).show(ui).rect.size();
    }, {{0, 0}, {120, 600}});
    // The region is 120 wide; one point is allowed for rounding.
    EXPECT_LT(wrapped.x, 121.0f);
    // More than one and a half times the single line's height means at least a second line.
    EXPECT_GT(wrapped.y, single.y * 1.5f);
    EXPECT_GT(single.x, 120.0f);
    EXPECT_GT(large.y, single.y * 1.5f);
}

TEST(Labels, StrongAndColouredText) {
    Harness harness;
    const Color32 red = Color32::from_rgb(255, 0, 0);
    const FrameResult frame = run_in_root(harness, {}, [&](Ui& ui) {
        Label{"plain"}.show(ui);
        Label{"strong"}.made_strong().show(ui);
        Label{"red"}.coloured(red).show(ui);
        separator(ui);
    });
    const auto texts = shapes_of<TextShape>(frame);
    // The separator adds no text, so the three labels are all there is.
    ASSERT_EQ(texts.size(), 3u);
    const Style& style = *harness.context().style();
    EXPECT_EQ(texts[0].galley->job.sections[0].format.color, style.visuals.widgets.noninteractive.fg_stroke.color);
    // Strong text differs by colour here: it takes that of active widgets.
    EXPECT_EQ(texts[1].galley->job.sections[0].format.color, style.visuals.widgets.active.fg_stroke.color);
    EXPECT_EQ(texts[2].galley->job.sections[0].format.color, red);
    EXPECT_EQ(shapes_of<SegmentShape>(frame).size(), 1u) << "the separator";
}

TEST(Buttons, SelectedLookAndRightAlignedSecondText) {
    Harness harness;
    Response response;
    const FrameResult frame = run_in_root(harness, {}, [&](Ui& ui) {
        Button b{"Open", "Ctrl+O"};
        b.selected = true;
        // The wide minimum leaves space between the two texts, so the right alignment shows.
        b.min_size = {200, 0};
        response = b.show(ui);
    });
    const Style& style = *harness.context().style();
    const auto rects = shapes_of<RectShape>(frame);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].fill, style.visuals.selection.bg_fill);
    const auto texts = shapes_of<TextShape>(frame);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].pos.x, response.rect.min.x + style.spacing.button_padding.x);
    // The second text is placed by its end: position plus galley width meets the right padding.
    EXPECT_FLOAT_EQ(texts[1].pos.x + texts[1].galley->size().x, response.rect.max.x - style.spacing.button_padding.x);
    // Stops the test before the next line would read through a null node.
    ASSERT_NE(frame.access.node(response.id), nullptr);
    EXPECT_EQ(frame.access.node(response.id)->role, AccessRole::Button);
}

}  // namespace
}  // namespace veltrane::toolkit::testing
