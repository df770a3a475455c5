// Areas, layers, popups, submenus, modals and tooltips.
#include <gtest/gtest.h>

#include "toolkit/ui/button.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/layer_transform.h"
#include "toolkit/ui/menu.h"
#include "toolkit/ui/modal.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tests/ui_fixture.h"
#include "toolkit/ui/tooltip.h"

namespace veltrane::toolkit::testing {
namespace {

// Tests share this one id because each harness starts with its own context, so no open state
// passes from test to test. Opening, showing and querying a popup meet through the id alone: a
// popup shown under another id would not see the state that open_popup set here.
const WidgetId kPopup = WidgetId::from_text("popup");

// A heading button at the top left whose click toggles a popup holding one 100×40 body.
struct HeadingAndPopup {
    // Read again on each call, so a test sets it before its first frame and may leave the rest
    // alone.
    PopupCloseBehavior behavior = PopupCloseBehavior::CloseOnClick;
    Response heading;
    // Empty after a frame in which the popup did not show; otherwise the rect of the 100×40
    // content, without the frame around it.
    std::optional<Rect> body;
    // Tests pass the object through std::ref, so the writes to heading and body land in the test's
    // own instance even where the callable is taken by value.
    void operator()(Ui& ui) {
        heading = ui.allocate_exact_size({60, 20}, Sense::clicks());
        Popup popup = Popup::below(kPopup, heading);
        // The anchor given to Popup::below does not stand in for this: the popup in
        // EscapeWithAPopupOpenLeavesTheModalAndThePress leaves the field unset and is opened by
        // open_popup instead.
        popup.toggle_on_click_of = heading;
        popup.close_behavior = behavior;
        body = popup.show(ui.ctx(), [](Ui& inner) { return inner.allocate_exact_size({100, 40}, Sense::hover()).rect; });
    }
};

// Edges count as inside, so a rect ending exactly at (800, 600) fits. The size is written out here
// and again in the expected rects of KeptOnScreenAndAnchored; a different test screen means
// changing both.
bool fits_on_screen(const Rect& r) { return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= 800 && r.max.y <= 600; }

// Reads the state stored by the last frame and dereferences it unchecked, so call it after a run,
// not before the first one.
bool popup_open(Harness& harness) { return last_ui_state(harness.context())->open_popup == kPopup; }

TEST(Popups, HeadingClickOpensAndTheSameClickDoesNotCloseASecondClickCloses) {
    Harness harness;
    HeadingAndPopup ui;
    run_in_root(harness, {}, std::ref(ui));
    // The point (10, 10) is inside the 60×20 heading, which starts at the top left corner.
    run_in_root(harness, click({10, 10}), std::ref(ui));
    EXPECT_TRUE(popup_open(harness));
    // A further frame without input shows that the opening click is not taken a frame late as a
    // click that closes the popup.
    run_in_root(harness, {}, std::ref(ui));
    EXPECT_TRUE(popup_open(harness));
    // One second separates the clicks, so the next one counts as a new first click and not as the
    // second half of a double click.
    harness.advance(1.0);
    run_in_root(harness, click({10, 10}), std::ref(ui));
    EXPECT_FALSE(popup_open(harness));
    // The body is already missing in the frame that carried the closing click, so the toggle takes
    // effect before the content would be laid out.
    EXPECT_FALSE(ui.body.has_value());
}

TEST(Popups, CloseBehaviours) {
    struct Case {
        PopupCloseBehavior behavior;
        Vec2 click_at;
        bool stays_open;
    };
    // The popup lies below the heading: its body spans about (6, 26) to (106, 66) inside the frame.
    const Case cases[] = {
        {PopupCloseBehavior::CloseOnClick, {50, 40}, false},
        {PopupCloseBehavior::CloseOnClick, {500, 400}, false},
        {PopupCloseBehavior::CloseOnClickOutside, {50, 40}, true},
        {PopupCloseBehavior::CloseOnClickOutside, {500, 400}, false},
        {PopupCloseBehavior::IgnoreClicks, {50, 40}, true},
        {PopupCloseBehavior::IgnoreClicks, {500, 400}, true},
    };
    // A new harness for each case keeps the open state and click history of one from reaching the
    // next. Of the two points, (50, 40) falls inside the body and (500, 400) is clear of both
    // popup and heading, so the heading's toggle plays no part in the result.
    for (const Case& c : cases) {
        Harness harness;
        HeadingAndPopup ui;
        ui.behavior = c.behavior;
        run_in_root(harness, {}, std::ref(ui));
        run_in_root(harness, click({10, 10}), std::ref(ui));
        run_in_root(harness, {}, std::ref(ui));
        harness.advance(1.0);
        run_in_root(harness, click(c.click_at), std::ref(ui));
        // The behaviour is cast to a number for the failure message; x is enough to tell the two
        // points apart, 50 for inside and 500 for outside.
        EXPECT_EQ(popup_open(harness), c.stays_open) << static_cast<int>(c.behavior) << " at " << c.click_at.x;
    }
}

TEST(Popups, EscapeClosesAndOnlyOneIsOpen) {
    Harness harness;
    HeadingAndPopup ui;
    // With clicks ignored, Escape is what remains to close the popup, so the result below cannot
    // come from click handling.
    ui.behavior = PopupCloseBehavior::IgnoreClicks;
    run_in_root(harness, {}, std::ref(ui));
    run_in_root(harness, click({10, 10}), std::ref(ui));
    run_in_root(harness, {press(Key::Escape)}, std::ref(ui));
    EXPECT_FALSE(popup_open(harness));

    // Opening a second popup in the same pass replaces the first at once: there is a single open
    // popup, not a stack. Both queries are made in that pass, without waiting for the next frame.
    harness.run([&](Context& ctx) {
        open_popup(ctx, kPopup);
        open_popup(ctx, WidgetId::from_text("other"));
        EXPECT_FALSE(is_popup_open(ctx, kPopup));
        EXPECT_TRUE(any_popup_open(ctx));
    });
}

TEST(Popups, FirstShowingNearTheEdgeTakesThePreferredPlaceThenMoves) {
    Harness harness;
    // Gets an entry each time the body runs; the checks below read the first two.
    std::vector<Rect> placed;
    for (int frame = 0; frame < 2; ++frame) {
        harness.run([&](Context& ctx) {
            Ui ui(ctx, UiOptions::at(kScreen));
            open_popup(ctx, kPopup);
            Popup popup;
            popup.id = kPopup;
            popup.anchor = {{700, 570}, {760, 590}};  // near the bottom edge
            // Without a frame the content rect is the popup rect, which lets the checks compare
            // exact coordinates.
            popup.frame = Frame::none();
            popup.show(ctx, [&](Ui& inner) { placed.push_back(inner.allocate_exact_size({100, 40}, Sense::hover()).rect); });
        });
    }
    // No size is known at the first showing, so the preferred place is taken even though it leaves
    // the screen: the 40 high body starts at 590 and would end at 630, past 600.
    EXPECT_EQ(placed[0].min, (Vec2{700, 590})) << "below, left edges aligned";
    EXPECT_TRUE(fits_on_screen(placed[1])) << placed[1].min.x << "," << placed[1].min.y;
    // With 100×40 remembered, the popup moves above the anchor: its bottom meets the anchor's top
    // at 570 and its top is at 530. Its right edge is then 700 + 100 = 800, which still counts as
    // on screen.
    EXPECT_EQ(placed[1].max.y, 570.0f) << "above";
}

TEST(Popups, ForcedShowingIgnoresTheOpenState) {
    Harness harness;
    bool shown = false;
    harness.run([&](Context& ctx) {
        Popup popup;
        popup.id = kPopup;
        // Nothing calls open_popup here. The content runs all the same, and forcing it does not
        // mark the popup as open, so other code asking is_popup_open still gets false.
        popup.force_show = true;
        shown = popup.show(ctx, [](Ui&) {}).has_value();
        EXPECT_FALSE(is_popup_open(ctx, kPopup));
    });
    EXPECT_TRUE(shown);
}

TEST(Popups, ContextMenuOpensOnSecondaryClickAtThePointer) {
    Harness harness;
    std::optional<Rect> body;
    const auto view = [&](Ui& ui) {
        const Response r = ui.allocate_exact_size({200, 100}, Sense::clicks());
        body = context_menu(ui.ctx(), r, [](Ui& menu) {
            // This expectation counts only if the menu body runs; the has_value check after the
            // frames makes sure that it did.
            EXPECT_TRUE(menu.is_inside_menu());
            return menu.allocate_exact_size({50, 20}, Sense::hover()).rect;
        });
    };
    run_in_root(harness, {}, view);
    run_in_root(harness, click({40, 30}, PointerButton::Secondary), view);
    // The body is read from the frame after the click, once the menu is open.
    run_in_root(harness, {}, view);
    ASSERT_TRUE(body.has_value());
    // A lower bound and not an exact place, since the menu's own frame may inset the content from
    // the pointer at (40, 30).
    EXPECT_GE(body->min.x, 40.0f);
    EXPECT_GE(body->min.y, 30.0f);
}

TEST(Areas, SizingPassThenDrawing) {
    Harness harness;
    std::vector<size_t> shape_counts;
    std::vector<bool> sizing;
    for (int frame = 0; frame < 2; ++frame) {
        const FrameResult result = harness.run([&](Context& ctx) {
            Area area;
            area.id = WidgetId::from_text("area");
            // A default position, unlike the fixed_pos used in the next test; with nothing moving
            // the area, it stays at (100, 100) in both frames.
            area.default_pos = Vec2{100, 100};
            const auto out = area.show(ctx, [](Ui& ui) {
                const Rect r = ui.allocate_exact_size({50, 30}, Sense::clicks()).rect;
                ui.painter().rect_filled(r, {}, Color32::from_rgb(9, 9, 9));
            });
            sizing.push_back(out.sizing_pass);
            // Checked in both frames: even the sizing pass returns the measured rect, (100, 100)
            // plus 50×30 giving (150, 130), though nothing of it is drawn yet.
            EXPECT_EQ(out.rect, (Rect{{100, 100}, {150, 130}}));
        });
        shape_counts.push_back(all_shapes(result).size());
    }
    EXPECT_EQ(sizing, (std::vector<bool>{true, false}));
    // The same rect_filled call runs in both frames, but its shape is dropped while sizing. That
    // keeps an area of still unknown size from flashing at a wrong place.
    EXPECT_EQ(shape_counts, (std::vector<size_t>{0, 1}));
}

TEST(Areas, KeptOnScreenAndAnchored) {
    Harness harness;
    Rect kept;
    Rect anchored;
    // The second frame overwrites the results of the first, so the checks see the areas placed
    // with their sizes already measured.
    for (int frame = 0; frame < 2; ++frame) {
        harness.run([&](Context& ctx) {
            Area a;
            a.id = WidgetId::from_text("edge");
            // At this position a 50×30 area would reach (830, 620). It is shifted back by 30 and
            // 20, to (750, 570), and keeps its size.
            a.fixed_pos = Vec2{780, 590};
            kept = a.show(ctx, [](Ui& ui) { ui.allocate_exact_size({50, 30}, Sense::hover()); }).rect;
            Area b;
            b.id = WidgetId::from_text("corner");
            // The offset counts from the screen's bottom right corner to the area's own: 800 - 10
            // = 790 and 600 - 10 = 590, less 50×30 gives a top left of (740, 560).
            b.anchor = std::make_pair(Align2::right_bottom(), Vec2{-10, -10});
            anchored = b.show(ctx, [](Ui& ui) { ui.allocate_exact_size({50, 30}, Sense::hover()); }).rect;
        });
    }
    EXPECT_EQ(kept, (Rect{{750, 570}, {800, 600}}));
    EXPECT_EQ(anchored, (Rect{{740, 560}, {790, 590}}));
}

// A button under an area that covers it.
TEST(Areas, HoverIsBlockedByALayerAboveAndTheTopmostLayerIsFound) {
    Harness harness;
    // Starts as the opposite of the first expected value, so the check fails if the frames never
    // write it.
    bool hovered = true;
    const auto frame = [&](Context& ctx) {
        Ui ui(ctx, UiOptions::at(kScreen));
        // The widget is laid out before the area that covers it, so blocking its hover depends on
        // where the layers lie and not on which was called first.
        hovered = ui.allocate_exact_size({100, 100}, Sense::clicks()).hovered;
        Area over;
        over.id = WidgetId::from_text("over");
        over.fixed_pos = Vec2{50, 50};
        over.show(ctx, [](Ui& inner) { inner.allocate_exact_size({100, 100}, Sense::hover()); });
    };
    harness.run(frame);
    harness.run(frame);
    // (75, 75) is in the overlap of the widget, 0 to 100, and the area, 50 to 150. The later move
    // to (20, 20) is on the widget alone.
    harness.run({move_to({75, 75})}, frame);
    harness.run({}, frame);
    EXPECT_FALSE(hovered);
    harness.run({move_to({20, 20})}, frame);
    EXPECT_TRUE(hovered);
    // This pass shows no area itself, so layer_at answers from what earlier passes recorded. A
    // point over the root Ui alone gives no layer.
    harness.run([&](Context& ctx) {
        EXPECT_EQ(layer_at(ctx, {75, 75}), (LayerId{LayerOrder::Middle, WidgetId::from_text("over")}));
        EXPECT_EQ(layer_at(ctx, {20, 20}), std::nullopt);
    });
}

TEST(Submenus, OpenByHoverOrClickAndAStaleItemCountsAsNone) {
    Harness harness;
    const WidgetId sub = WidgetId::from_text("sub");
    bool shown = false;
    const auto view = [&](Context& ctx) {
        // Reopened in each frame so that the parent menu stays up; the test is about the submenu's
        // state and not the menu's.
        open_popup(ctx, kPopup);
        Popup popup;
        popup.id = kPopup;
        popup.kind = RegionKind::Menu;
        popup.menu_config = MenuConfig{};
        popup.close_behavior = PopupCloseBehavior::IgnoreClicks;
        popup.show(ctx, [&](Ui& menu) {
            const Response row = Button{"More", "⏵"}.show(menu);
            // The submenu's open state is kept as the parent menu's open item, stored under
            // kPopup. The return value has content only while the submenu shows.
            shown = submenu_popup(menu, row, sub, MenuConfig{}, 2.0f, [](Ui& inner) { label(inner, "inside"); }).has_value();
        });
    };
    harness.run(view);
    harness.run(view);
    harness.run({move_to({20, 15})}, view);
    EXPECT_TRUE(shown) << "hovering the row opens the submenu";
    harness.run(view);
    EXPECT_TRUE(shown);
    // The menu is not shown here, but it was in the pass before, so its open item still counts.
    // One more pass without the menu and the item is stale and reads as none.
    harness.run([&](Context& ctx) { EXPECT_EQ(menu_open_item(ctx, kPopup), sub); });
    harness.run([&](Context& ctx) { EXPECT_EQ(menu_open_item(ctx, kPopup), std::nullopt) << "the menu missed a pass"; });
    // Setting the item makes it current for this pass even though the menu is not shown. Taking it
    // returns the value and clears it, so a second read finds nothing.
    harness.run([&](Context& ctx) {
        set_menu_open_item(ctx, kPopup, sub);
        EXPECT_EQ(menu_open_item(ctx, kPopup), sub) << "set in this pass";
        EXPECT_EQ(take_menu_open_item(ctx, kPopup), sub);
        EXPECT_EQ(menu_open_item(ctx, kPopup), std::nullopt);
    });
}

TEST(Modals, StackedOnlyTheTopmostReactsToEscapeAndBackdropClicks) {
    // Each way of closing gets its own harness. The two event lists live as long as the loop does,
    // so the reference stays valid.
    for (const std::vector<Event>& events : {std::vector<Event>{press(Key::Escape)}, click({5, 5})}) {
        Harness harness;
        ModalOutput<std::monostate> lower;
        ModalOutput<std::monostate> upper;
        const auto view = [&](Context& ctx) {
            // The lower modal returns its output before the upper one is shown in the same pass,
            // so it can know that it is covered only from an earlier pass. That is why frames run
            // before the event arrives.
            lower = Modal{WidgetId::from_text("lower")}.show(ctx, [](Ui& ui) { label(ui, "lower"); });
            upper = Modal{WidgetId::from_text("upper")}.show(ctx, [](Ui& ui) { label(ui, "upper"); });
        };
        harness.run(view);
        harness.run(view);
        harness.run(events, view);
        EXPECT_FALSE(lower.is_topmost);
        EXPECT_TRUE(upper.is_topmost);
        EXPECT_FALSE(lower.should_close);
        EXPECT_TRUE(upper.should_close);
    }
}

TEST(Modals, EscapeWithAPopupOpenLeavesTheModalAndThePress) {
    Harness harness;
    ModalOutput<std::monostate> modal;
    bool escape_left = false;
    const auto view = [&](Context& ctx) {
        modal = Modal{WidgetId::from_text("sheet")}.show(ctx, [&](Ui& ui) {
            const Response r = ui.allocate_exact_size({50, 20}, Sense::clicks());
            Popup popup = Popup::below(kPopup, r);
            // The popup is shown from inside the modal's body but is a popup of the context, so
            // the modal has to ask about open popups before it takes Escape for itself.
            popup.show(ctx, [](Ui& inner) { label(inner, "popup"); });
        });
        // Read after the modal has been shown, so it tells whether the modal used up the press. It
        // must not when the popup is the one to close.
        escape_left = ctx.input().key_pressed(Key::Escape);
    };
    harness.run(view);
    // Opened ahead of the view in the same pass, so the popup is already open when the modal's
    // body gets to showing it.
    harness.run([&](Context& ctx) {
        open_popup(ctx, kPopup);
        view(ctx);
    });
    harness.run(view);
    harness.run({press(Key::Escape)}, view);
    EXPECT_FALSE(modal.should_close);
    EXPECT_TRUE(escape_left);
    // One press closes one thing: the popup goes, the modal stays, and the press can still be read
    // afterwards.
    EXPECT_FALSE(popup_open(harness)) << "the popup closed";
}

TEST(Modals, BackdropKeepsInputFromEverythingBeneath) {
    Harness harness;
    bool hovered = true;
    const auto view = [&](Context& ctx) {
        Ui ui(ctx, UiOptions::at(kScreen));
        hovered = ui.allocate_exact_size({100, 100}, Sense::clicks()).hovered;
        Modal{WidgetId::from_text("sheet")}.show(ctx, [](Ui& inner) { label(inner, "sheet"); });
    };
    harness.run(view);
    harness.run(view);
    // The pointer is over the 100×100 widget in the root, which would hover if no modal were up.
    harness.run({move_to({20, 20})}, view);
    EXPECT_FALSE(hovered);
}

TEST(Tooltips, ShowAtTheStylesDelayNotBefore) {
    Harness harness;
    bool shown = false;
    FrameResult last;
    const auto view = [&](Ui& ui) {
        const Response r = ui.allocate_exact_size({100, 30}, Sense::clicks());
        shown = show_hover_text(ui, r, "explains the widget");
    };
    run_in_root(harness, {}, view);
    run_in_root(harness, {move_to({20, 10})}, view);  // rests from here on
    // Each run moves the clock on by one kFrameStep. After the pointer comes to rest, the next
    // frame is at 0.5 - 2 steps + 1 step, one step short, and the frame after that is at exactly
    // 0.5.
    harness.advance(0.5 - 2 * Harness::kFrameStep);
    last = run_in_root(harness, {}, view);             // one frame short of the delay
    EXPECT_FALSE(shown);
    EXPECT_NE(last.repaint_delay, kNoRepaint) << "a delayed repaint brings it up";
    last = run_in_root(harness, {}, view);             // at the delay
    EXPECT_TRUE(shown);
    // The first showing has no size to place the tooltip with, so that pass is discarded and the
    // frame runs another. The result still holds the drawn tooltip, with no empty frame between.
    EXPECT_EQ(last.discard_reasons(), (std::vector<std::string>{"measure the new tooltip"}));
    bool has_tooltip_layer = false;
    // Looks for shapes and not just for the layer, since a layer could be listed with nothing
    // drawn in it.
    for (const LayerShapes& layer : last.shapes) has_tooltip_layer |= layer.layer.order == LayerOrder::Tooltip && !layer.shapes.empty();
    EXPECT_TRUE(has_tooltip_layer) << "drawn in the extra pass";
}

// A tooltip's frame as the frame drew it.
std::optional<Rect> tooltip_rect(const FrameResult& frame) {
    for (const LayerShapes& layer : frame.shapes) {
        if (layer.layer.order != LayerOrder::Tooltip) continue;
        for (const ClippedShape& shape : layer.shapes) {
            // The first rectangle in a tooltip layer is taken for its frame, so this depends on
            // the frame being painted ahead of any rectangle in the content. Other kinds of shape
            // are passed over.
            if (const auto* drawn = std::get_if<RectShape>(&shape.shape)) return drawn->rect;
        }
    }
    return std::nullopt;
}

// A widget at `rect` with hover text, and a popup below it opened by its click; the tooltip's rect as the
// last frame placed it.
struct TipOnWidget {
    // The default text is long on purpose: the edge test needs a tooltip wider than 150, while
    // callers wanting a small one pass a short word.
    explicit TipOnWidget(Rect at, std::string hover = "Shows the options of the preset in a menu")
        : rect(at), text(std::move(hover)) {}

    Rect rect;
    std::string text;
    // Each instance has its own clock, memory and pointer, so two can be compared in one test
    // without affecting each other.
    Harness harness;
    Response widget;
    std::optional<Rect> popup;
    FrameResult last;

    void frame(std::vector<Event> events = {}) {
        last = run_in_root(harness, std::move(events), [&](Ui& ui) {
            // The id comes from a fixed salt, so the widget keeps its identity over frames; the
            // rect is in screen coordinates and bypasses the layout.
            widget = ui.interact(rect, ui.id().child("widget"), Sense::clicks());
            Popup menu = Popup::below(kPopup, widget);
            menu.toggle_on_click_of = widget;
            popup = menu.show(ui.ctx(), [](Ui& inner) { return inner.allocate_exact_size({160, 120}, Sense::hover()).rect; });
            // The result is ignored, since the tests judge the tooltip by what was drawn.
            show_hover_text(ui, widget, text);
        });
    }
    // Rests the pointer at `at` until the tooltip shows, then one frame more.
    void rest(Vec2 at) {
        frame({move_to(at)});
        // One second is well past the 0.5 at which the delay test sees a tooltip appear.
        harness.advance(1.0);
        frame();
        frame();
    }
    // The tooltip's frame as the last frame drew it.
    std::optional<Rect> tip() const { return tooltip_rect(last); }
    // The popup's whole rect from the area's memory, including its frame, where the popup field
    // has the content alone. Overlap tests need the outer one. Empty until the area has been
    // measured.
    std::optional<Rect> popup_rect() {
        const auto memory = area_memory(harness.context(), kPopup);
        if (!memory || !memory->size) return std::nullopt;
        return Rect::from_min_size(memory->pos, *memory->size);
    }
};

bool cover_each_other(const Rect& a, const Rect& b) {
    // Strict comparisons, so rects that merely share an edge do not overlap: one ending at y = 128
    // and one starting there give false.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(Tooltips, AtTheRightEdgeFlipToThePointersLeftAtTheirOwnWidth) {
    TipOnWidget left(Rect{{20, 200}, {120, 228}});
    left.rest({40, 205});
    ASSERT_TRUE(left.tip());
    const Vec2 natural = left.tip()->size();
    // Makes the second half meaningful: from the pointer at 770 there are 30 units to the edge, so
    // a tooltip over 150 wide cannot fit on the right and has to flip or shrink.
    EXPECT_GT(natural.x, 150.0f);

    TipOnWidget right(Rect{{690, 200}, {790, 228}});
    right.rest({770, 205});
    ASSERT_TRUE(right.tip());
    EXPECT_EQ(right.tip()->size(), natural) << "not squeezed into the room left of the edge";
    EXPECT_LE(right.tip()->max.x, 770.0f) << "flipped to the pointer's left";
    EXPECT_TRUE(fits_on_screen(*right.tip()));
}

TEST(Tooltips, NeverCoverTheirFieldOrThePopupItOpened) {
    // A field rested on anywhere: the tooltip goes below it, or above at the screen's bottom.
    for (const Rect field : {Rect{{100, 100}, {300, 128}}, Rect{{100, 560}, {300, 588}}, Rect{{600, 10}, {790, 38}}}) {
        // Two units inside the top and bottom edges, where a tooltip placed by the pointer alone
        // could easily land on the field. The second field ends at 588, leaving 12 below it, so
        // its tooltip has to go above.
        for (const float y : {field.min.y + 2.0f, field.max.y - 2.0f}) {
            TipOnWidget tip(field, "Search");
            tip.rest({field.min.x + 30.0f, y});
            ASSERT_TRUE(tip.tip());
            EXPECT_FALSE(cover_each_other(*tip.tip(), field)) << field.min.y << " " << y;
            EXPECT_TRUE(fits_on_screen(*tip.tip()));
        }
    }
    // A button whose menu is open: the tooltip keeps off the menu, at the top of the screen too.
    for (const Rect button : {Rect{{300, 300}, {340, 324}}, Rect{{300, 4}, {340, 28}}, Rect{{740, 4}, {780, 28}}}) {
        TipOnWidget tip(button);
        tip.frame();
        // Laid out first, then clicked to open the menu. The later rest only moves the pointer, so
        // no second click toggles the menu shut.
        tip.frame(click(rect_center(button)));
        tip.frame();
        tip.rest(rect_center(button));
        ASSERT_TRUE(tip.popup && tip.popup_rect()) << "the menu is open";
        ASSERT_TRUE(tip.tip());
        EXPECT_FALSE(cover_each_other(*tip.tip(), *tip.popup_rect()))
            << button.min.x << "," << button.min.y << " tip " << tip.tip()->min.x << "," << tip.tip()->min.y << " "
            << tip.tip()->max.x << "," << tip.tip()->max.y << " popup " << tip.popup_rect()->min.x << ","
            << tip.popup_rect()->min.y << " " << tip.popup_rect()->max.x << "," << tip.popup_rect()->max.y;
        EXPECT_TRUE(fits_on_screen(*tip.tip()));
    }
}

// A title row's button (a magnifier that opens a search field) above the field that has the keyboard: the
// button's tooltip keeps off the field, above the row, or below the field at the top of the screen.
TEST(Tooltips, KeepClearOfTheFocusedField) {
    // At 100 there is room above the title row. At 0 the row starts at the screen's top and the
    // field covers 32 to 60, so the tooltip has to go below 60.
    for (const float top : {100.0f, 0.0f}) {
        SCOPED_TRACE(top);
        Harness harness;
        Response magnifier;
        Response field;
        FrameResult last;
        bool shown = false;
        const auto view = [&](Ui& ui) {
            Ui title = ui.child(Rect{{100, top}, {400, top + 28}}, Layout::right_to_left(Align::Center), "title");
            // Right to left, the first widget is the rightmost: these two take the outer places
            // and push the magnifier inwards, towards the middle of the field below.
            for (const char* salt : {"save", "star"}) title.interact(title.allocate_space({28, 28}), title.id().child(salt), Sense::clicks());
            magnifier = title.allocate_exact_size({28, 28}, Sense::clicks());
            // Asked for before the field is laid out in this frame, so the order of calls alone
            // does not tell the tooltip where the field is.
            shown = show_hover_text(title, magnifier, "Search");
            Ui search = ui.child(Rect{{100, top + 32}, {400, top + 60}}, Layout::left_to_right(Align::Center), "search");
            field = search.allocate_exact_size({300, 28}, Sense::clicks());
        };
        // The field's id exists only once the view has run, so focus is requested after it in the
        // same frame. The rects stored here also give the next frame its pointer position.
        run_in_root(harness, {}, [&](Ui& ui) {
            view(ui);
            request_focus(ui.ctx(), field.id);  // the click on the magnifier put the keyboard in the field
        });
        run_in_root(harness, {move_to(rect_center(magnifier.rect))}, view);
        harness.advance(1.0);
        run_in_root(harness, {}, view);
        last = run_in_root(harness, {}, view);
        ASSERT_TRUE(shown);
        // Without focus on the field, or without a tooltip, the overlap checks would say nothing
        // about this rule.
        ASSERT_TRUE(field.has_focus);
        const std::optional<Rect> tip = tooltip_rect(last);
        ASSERT_TRUE(tip);
        EXPECT_FALSE(cover_each_other(*tip, field.rect))
            << "tip " << tip->min.x << "," << tip->min.y << " " << tip->max.x << "," << tip->max.y;
        EXPECT_FALSE(cover_each_other(*tip, magnifier.rect));
        EXPECT_TRUE(fits_on_screen(*tip));
    }
}

// Rows as a settings sheet lays them out, a label and a control in each; the lower row's control has a
// hint and a menu that opens below it. Resting on it, open or closed, the hint covers neither row nor the
// menu: with the menu open it goes beside the menu rather than over the row above, at the screen's right
// edge too.
TEST(Tooltips, KeepClearOfTheirRowAndTheRowsAroundAnOpenMenu) {
    // Rows are 250 wide, so from 540 they end at 790, ten units from the screen's edge, and leave
    // no room for the hint on the right.
    for (const float left : {100.0f, 540.0f}) {
        for (const bool menu_open : {false, true}) {
            SCOPED_TRACE(::testing::Message() << left << (menu_open ? " open" : " closed"));
            Harness harness;
            Rect rows[2];
            Response control;
            std::optional<Rect> menu;
            const auto view = [&](Ui& ui) {
                for (int i = 0; i < 2; ++i) {
                    // Rows are 28 high at a pitch of 36: the first covers 200 to 228 and the
                    // second 236 to 264, with 8 between them.
                    const float y = 200.0f + 36.0f * static_cast<float>(i);
                    Ui row = ui.child(Rect{{left, y}, {left + 250, y + 28}}, Layout::left_to_right(Align::Center),
                                      i == 0 ? "input" : "buffer");
                    row.allocate_exact_size({50, 16}, Sense::hover());
                    // Overwritten on each turn, so after the loop it is the lower row's control,
                    // the one the popup and the pointer use.
                    control = row.allocate_exact_size({200, 28}, Sense::clicks());
                    // The extent of what was laid out in the row, which is the area the hint must
                    // keep off, and not the rect handed to the child.
                    rows[i] = row.min_rect();
                    if (i == 1) show_hover_text(row, control, "Increase for smoother playback. Decrease for less input delay.");
                }
                Popup popup = Popup::below(kPopup, control);
                popup.toggle_on_click_of = control;
                menu = popup.show(ui.ctx(), [](Ui& inner) { return inner.allocate_exact_size({200, 120}, Sense::hover()).rect; });
            };
            run_in_root(harness, {}, view);
            if (menu_open) run_in_root(harness, click(rect_center(control.rect)), view);
            // Two units below the centre, so the pointer comes to rest at another point than the
            // one clicked.
            run_in_root(harness, {move_to(rect_center(control.rect) + Vec2{0, 2})}, view);
            harness.advance(1.0);
            run_in_root(harness, {}, view);
            const FrameResult last = run_in_root(harness, {}, view);
            // Confirms that the click opened the menu, or that it stayed shut without one, before
            // the hint's place is judged.
            ASSERT_EQ(menu.has_value(), menu_open);
            const std::optional<Rect> tip = tooltip_rect(last);
            ASSERT_TRUE(tip);
            for (const Rect& row : rows) EXPECT_FALSE(cover_each_other(*tip, row)) << "row at " << row.min.y;
            if (menu) {
                EXPECT_FALSE(cover_each_other(*tip, *menu));
            }
            EXPECT_TRUE(fits_on_screen(*tip));
        }
    }
}

TEST(Tooltips, ShowOnADisabledWidgetThePointerRestsOn) {
    Harness harness;
    bool shown = false;
    bool hovered = true;
    const auto view = [&](Ui& ui) {
        // Has to come before the widget is allocated, since its response takes the Ui's state at
        // that moment.
        ui.disable();
        const Response r = ui.allocate_exact_size({100, 30}, Sense::clicks());
        hovered = r.hovered;
        shown = show_hover_text(ui, r, "why it is disabled");
    };
    run_in_root(harness, {}, view);
    run_in_root(harness, {move_to({20, 10})}, view);
    harness.advance(0.5);
    run_in_root(harness, {}, view);
    EXPECT_FALSE(hovered) << "a disabled widget is never hovered";
    // The tooltip cannot go by the hovered flag, which is false here; it has to follow the
    // pointer's place over the rect.
    EXPECT_TRUE(shown);
    run_in_root(harness, {move_to({300, 300})}, view);
    EXPECT_FALSE(shown) << "gone once the pointer leaves";
}

}  // namespace
}  // namespace veltrane::toolkit::testing

namespace veltrane::toolkit::testing {
namespace {

TEST(LayerTransforms, MapBothWaysAndAreKeptPerLayer) {
    Harness harness;
    harness.run([](Context& ctx) {
        const LayerId canvas{LayerOrder::Middle, WidgetId::from_text("canvas")};
        EXPECT_EQ(layer_transform(ctx, canvas), std::nullopt);
        set_layer_transform(ctx, canvas, LayerTransform{{10, 20}, 2.0f});
        const LayerTransform t = *layer_transform(ctx, canvas);
        // Scale first, then offset: 5 × 2 + 10 = 20 and 5 × 2 + 20 = 30. The way back subtracts
        // the offset and halves.
        EXPECT_EQ(t.to_screen({5, 5}), (Vec2{20, 30}));
        EXPECT_EQ(t.from_screen({20, 30}), (Vec2{5, 5}));
        EXPECT_EQ(layer_transform(ctx, LayerId{}), std::nullopt);
        // Setting no transform removes the entry, so the layer reads as it did before the first
        // set.
        set_layer_transform(ctx, canvas, std::nullopt);
        EXPECT_EQ(layer_transform(ctx, canvas), std::nullopt);
    });
}

}  // namespace
}  // namespace veltrane::toolkit::testing

namespace veltrane::toolkit::testing {
namespace {

TEST(Modals, TabStaysAboveTheModal) {
    Harness harness;
    WidgetId beneath = WidgetId::from_number(1);
    WidgetId inside = WidgetId::from_number(2);
    const auto view = [&](Context& ctx) {
        Ui ui(ctx, UiOptions::at(kScreen));
        beneath = button(ui, "beneath").id;
        Modal(WidgetId::from_text("sheet")).show(ctx, [&](Ui& sheet) { inside = button(sheet, "inside").id; });
    };
    harness.run(view);
    harness.run(view);
    // The sheet holds a single button, so repeated Tabs must come back to it each time instead of
    // moving on to the button beneath.
    for (int i = 0; i < 3; ++i) {
        harness.run({press(Key::Tab)}, view);
        EXPECT_EQ(last_ui_state(harness.context())->focus.focused, inside);
    }
}

TEST(MenuBar, SpansTheWidthAndMakesTopLevelHeadings) {
    Harness harness;
    run_in_root(harness, {}, [&](Ui& ui) {
        // Taken before the bar is added, since adding it uses up space.
        const float width = ui.available_size().x;
        menu_bar(ui, [&](Ui& bar) {
            EXPECT_FALSE(bar.is_inside_menu());
            // A failed ASSERT leaves only this lambda, so it protects the dereference on the next
            // line while the test itself goes on.
            ASSERT_NE(bar.menu_config(), std::nullopt);
            EXPECT_TRUE(bar.menu_config()->bar);
            // Compares addresses: the bar is its own menu root, so menus opened from its headings
            // start there and not at some outer Ui.
            EXPECT_EQ(&bar.menu_root(), &bar);
            EXPECT_TRUE(bar.layout().is_horizontal());
            button(bar, "File");
        });
        EXPECT_EQ(ui.min_rect().width(), width);
        EXPECT_GE(ui.min_rect().height(), ui.style().spacing.interact_size.y);
    });
}

}  // namespace
}  // namespace veltrane::toolkit::testing

namespace veltrane::toolkit::testing {
namespace {

TEST(Submenus, ClickOnAnotherRowMovesTheOpenItem) {
    Harness harness;
    const WidgetId first = WidgetId::from_text("first");
    const WidgetId second = WidgetId::from_text("second");
    Rect first_row;
    Rect second_row;
    const auto view = [&](Context& ctx) {
        open_popup(ctx, kPopup);
        Popup popup;
        popup.id = kPopup;
        popup.kind = RegionKind::Menu;
        popup.menu_config = MenuConfig{};
        popup.close_behavior = PopupCloseBehavior::IgnoreClicks;
        popup.frame = Frame::none();
        popup.show(ctx, [&](Ui& menu) {
            // Each row is followed directly by its submenu, and both submenus share the single
            // open item stored for kPopup.
            const Response a = Button("First", "⏵").show(menu);
            first_row = a.rect;
            submenu_popup(menu, a, first, MenuConfig{}, 2.0f, [](Ui& inner) { label(inner, "one"); });
            const Response b = Button("Second", "⏵").show(menu);
            second_row = b.rect;
            submenu_popup(menu, b, second, MenuConfig{}, 2.0f, [](Ui& inner) { label(inner, "two"); });
        });
    };
    harness.run(view);
    harness.run(view);
    harness.run({move_to(rect_center(first_row))}, view);
    harness.run(view);
    // Reads the stored item directly, without the freshness check of menu_open_item; at() throws
    // if the menu has no entry.
    EXPECT_EQ(last_ui_state(harness.context())->menus.at(kPopup.value()).open_item, first);
    // The item is replaced and not toggled off: clicking the second row closes the first submenu
    // and opens its own.
    harness.run(click(rect_center(second_row)), view);
    harness.run(view);
    EXPECT_EQ(last_ui_state(harness.context())->menus.at(kPopup.value()).open_item, second);
}

}  // namespace
}  // namespace veltrane::toolkit::testing

namespace veltrane::toolkit::testing {
namespace {

TEST(PopupAlignment, PlacesAgainstTheAnchorWithTheGapAwayFromIt) {
    const Rect anchor{{100, 100}, {160, 120}};
    const Vec2 size{50, 30};
    struct Case {
        RectAlign align;
        Rect expected;
    };
    const Case cases[] = {
        {RectAlign::below_left(), {{100, 124}, {150, 154}}},
        {RectAlign::below_right(), {{110, 124}, {160, 154}}},
        {RectAlign::above_left(), {{100, 66}, {150, 96}}},
        {RectAlign::right_top(), {{164, 100}, {214, 130}}},
        {RectAlign::left_top(), {{46, 100}, {96, 130}}},
    };
    // The gap of 4 applies only on the side facing the anchor. Below, y is 120 + 4 = 124; above,
    // 100 - 4 - 30 = 66; to the left, x is 100 - 4 - 50 = 46. The other axis lines up edges, so
    // below_right starts at 160 - 50 = 110.
    for (const Case& c : cases) EXPECT_EQ(c.align.place(anchor, size, 4.0f), c.expected);
}

TEST(PopupAlignment, FirstFittingAlternativeAtTheRememberedSize) {
    const Rect screen{{0, 0}, {200, 200}};
    const Rect anchor{{150, 170}, {190, 190}};
    // The order of this list decides between places that fit: at 40×20, left_top would fit as well
    // as above_left.
    const std::vector<RectAlign> alternatives = RectAlign::all();
    EXPECT_EQ(choose_alignment(RectAlign::below_left(), alternatives, anchor, std::nullopt, 0, screen), RectAlign::below_left())
        << "no size remembered: the preferred one";
    // Below, the popup would cover 190 to 210 and leave the 200 high screen; above, it covers 150
    // to 170 and fits.
    EXPECT_EQ(choose_alignment(RectAlign::below_left(), alternatives, anchor, Vec2{40, 20}, 0, screen), RectAlign::above_left());
    EXPECT_EQ(choose_alignment(RectAlign::below_left(), alternatives, anchor, Vec2{500, 500}, 0, screen), RectAlign::below_left())
        << "nothing fits";
    // To the right it would reach 190 + 40 = 230. The list given here has one entry, which fits at
    // 110 to 150.
    EXPECT_EQ(choose_alignment(RectAlign::right_top(), {RectAlign::left_top()}, anchor, Vec2{40, 20}, 0, screen), RectAlign::left_top());
}

}  // namespace
}  // namespace veltrane::toolkit::testing
