// The modal layer holding all input: scenarios over one small page (a menu bar with its menu, a scroll
// list, a text field and two buttons, one opening the modal) with a modal on top, checked through the
// frame's responses by id.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "toolkit/ui/button.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/focus_ring.h"
#include "toolkit/ui/menu.h"
#include "toolkit/ui/modal.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/scroll_area.h"
#include "toolkit/ui/tests/ui_fixture.h"
#include "toolkit/widgets/text_edit.h"

namespace veltrane::toolkit::testing {
namespace {

// Replays pointer, wheel and keyboard input frame by frame against a page that is rebuilt in each
// frame. Page keeps the state that outlives a frame (open flags, texts) and notes the ids, layers
// and rectangles the frame produced; a test looks those up in the FrameResult to aim the input of
// a later frame. Positions therefore come from a frame already laid out, and idle frames are run
// after something opens before its widgets are located. The tests open the modal through its
// button when the opening itself matters, and otherwise by setting modal_open.
const WidgetId kFileMenu = WidgetId::from_text("file-menu");
// Belongs to the page's own text field beneath the modal, despite the name; the field inside the
// dialog is kName.
const WidgetId kModalField = WidgetId::from_text("field");
const WidgetId kSheet = WidgetId::from_text("sheet");
const WidgetId kName = WidgetId::from_text("name");
const WidgetId kMorePopup = WidgetId::from_text("more-popup");
const WidgetId kInnerSheet = WidgetId::from_text("inner-sheet");
// Starting value of the page's ids, held until the widget is first shown.
const WidgetId kNone = WidgetId::from_number(0);
const Vec2 kOnBackdrop{780, 580};  // far from every widget of the page and the dialog

// The page under test, called once per frame. Tests set the flags between frames and read the
// recorded ids afterwards, so one instance has to serve a whole scenario.
struct Page {
    bool modal_open = false;
    bool closes_on_request = true;  // false: the page keeps the modal whatever the user asks
    bool inner_modal_open = false;
    std::string field = "beneath";
    std::string name;

    // This frame's widgets.
    WidgetId file = kNone, new_item = kNone, first_row = kNone, apply = kNone, cancel = kNone, ok = kNone, more = kNone,
             more_item = kNone, inner_ok = kNone, open = kNone;
    // Where the list's visible part lies, used to aim the wheel, with the scroll offset as it
    // stands after the list was shown.
    Rect list_viewport;
    float list_offset = 0.0f;
    LayerId backdrop, inner_backdrop;

    void operator()(Context& ctx) {
        Ui ui(ctx, UiOptions::at(kScreen));
        menu_bar(ui, [&](Ui& bar) {
            const Response heading = button(bar, "File");
            file = heading.id;
            Popup menu = Popup::below(kFileMenu, heading);
            menu.toggle_on_click_of = heading;
            menu.kind = RegionKind::Menu;
            menu.menu_config = MenuConfig{};
            menu.close_behavior = PopupCloseBehavior::CloseOnClickOutside;
            // Assigned only when the menu's body runs; otherwise new_item keeps the id it last
            // got.
            menu.show(ctx, [&](Ui& m) { new_item = Button("New document").show(m).id; });
        });
        ScrollArea list;
        list.id_salt = WidgetId::from_text("list");
        list.max_height = 100.0f;
        // Forty rows of 18 make 720, against a visible height of at most 100, so there is plenty
        // to scroll. The body receives only the range from first up to, but not including, end.
        const auto shown = list.show_rows(ui, 18.0f, 40, [&](Ui& body, size_t first, size_t end) {
            for (size_t i = first; i < end; ++i) {
                const WidgetId row = button(body, "Row " + std::to_string(i)).id;
                // Follows the scrolling: this is the first row of the range shown, which need not
                // be row 0.
                if (i == first) first_row = row;
            }
        });
        list_viewport = shown.inner_rect;
        list_offset = shown.state.offset;
        TextEdit(field).id(kModalField).show(ui);
        apply = button(ui, "Apply").id;
        const Response opener = button(ui, "Open the sheet");
        open = opener.id;
        // The flag is set before it is tested below, so the modal is already shown in the frame of
        // the opening click and sees that very click.
        if (opener.clicked) modal_open = true;
        if (modal_open) show_sheet(ctx);
        // Comes after the sheet, which may just have cleared modal_open; the inner modal then goes
        // in the same frame as the one it stands on.
        if (modal_open && inner_modal_open) show_inner_sheet(ctx);
    }

    // Shows the dialog and turns its answers into the page's flag. The buttons write
    // asked_to_close from within the nested bodies, and it is read once show has returned,
    // together with the modal's own request. Clearing the flag takes effect in the next frame, as
    // this one has already shown the dialog.
    void show_sheet(Context& ctx) {
        bool asked_to_close = false;
        const auto out = Modal(kSheet).show(ctx, [&](Ui& sheet) {
            TextEdit(name).id(kName).show(sheet);
            sheet.horizontal([&](Ui& row) {
                const Response c = button(row, "Cancel");
                const Response o = button(row, "OK");
                const Response m = button(row, "More");
                cancel = c.id, ok = o.id, more = m.id;
                // Cancel and OK are alike to the page: each just asks to close, and nothing typed
                // is undone.
                asked_to_close = c.clicked || o.clicked;
                // Shown from inside the dialog's body, so that the popup is opened by a widget the
                // modal holds.
                Popup popup = Popup::below(kMorePopup, m);
                popup.toggle_on_click_of = m;
                popup.show(ctx, [&](Ui& inner) { more_item = button(inner, "More item").id; });
            });
        });
        backdrop = out.backdrop.layer;
        if (closes_on_request && (asked_to_close || out.should_close)) modal_open = false;
    }

    // The result's wish to close is not used: the inner modal stays for as long as its flag and
    // the outer modal's are set.
    void show_inner_sheet(Context& ctx) {
        const auto out = Modal(kInnerSheet).show(ctx, [&](Ui& sheet) { inner_ok = button(sheet, "Inner OK").id; });
        inner_backdrop = out.backdrop.layer;
    }
};

FrameResult run(Harness& harness, Page& page, std::vector<Event> events = {}) {
    // Passed by reference so that the frame changes the caller's Page; ids and flags written to a
    // copy would be lost to the test.
    return harness.run(std::move(events), std::ref(page));
}

// Idle frames until a modal that just opened is measured, drawn and recorded.
FrameResult settle(Harness& harness, Page& page) {
    run(harness, page);
    run(harness, page);
    return run(harness, page);
}

Vec2 centre_of(const FrameResult& frame, WidgetId id) {
    const Response* r = frame.response(id);
    // A missing widget is recorded as a failure but does not end the test, because gtest's ASSERT
    // macros cannot be used in a function that returns a value. The caller goes on with (0, 0).
    EXPECT_NE(r, nullptr);
    return r ? rect_center(r->rect) : Vec2{};
}

// A widget without a response in the frame counts as not hovered, and below as not clicked, so
// asking about an item whose menu has closed gives false.
bool hovered(const FrameResult& frame, WidgetId id) { return frame.response(id) && frame.response(id)->hovered; }
bool clicked(const FrameResult& frame, WidgetId id) { return frame.response(id) && frame.response(id)->clicked; }

// Where the layer stands in the frame's drawing order; none when it drew nothing.
std::optional<size_t> drawn_at(const FrameResult& frame, const LayerId& layer) {
    // A larger index means drawn later and so on top, which is what the tests compare. A layer
    // listed without shapes counts as not drawn.
    for (size_t i = 0; i < frame.shapes.size(); ++i) {
        if (frame.shapes[i].layer == layer && !frame.shapes[i].shapes.empty()) return i;
    }
    return std::nullopt;
}

std::optional<WidgetId> focused(Harness& harness) { return last_ui_state(harness.context())->focus.focused; }

// A modal the page keeps open, settled with the pointer resting on the backdrop.
FrameResult open_kept_modal(Harness& harness, Page& page) {
    // One frame without the modal comes first, so that it opens over a page that already exists.
    // With closes_on_request off, clicks on the backdrop cannot remove the dialog, and its order
    // and answers can be checked after them.
    run(harness, page);
    page.modal_open = true;
    page.closes_on_request = false;
    settle(harness, page);
    return run(harness, page, {move_to(kOnBackdrop)});
}

// If pressing the backdrop raised its layer, it would cover the dialog and take the pointer from
// the buttons. Both are checked: the drawing order first, then hovering and clicking OK.
TEST(ModalHold, BackdropGesturesLeaveTheModalOnTopAndAnswering) {
    using Gesture = std::vector<std::vector<Event>>;
    // The outer list holds frames and the inner one the events of a frame; {} is a frame without
    // input. The double click is two clicks in successive frames with no time advanced in between.
    const std::pair<const char*, Gesture> gestures[] = {
        {"one click", {click(kOnBackdrop)}},
        {"a double click", {click(kOnBackdrop), click(kOnBackdrop)}},
        {"many clicks", {click(kOnBackdrop), {}, click({700, 500}), {}, click({20, 580}), {}, click(kOnBackdrop)}},
        {"a drag across the screen",
         {{move_to(kOnBackdrop), button_down(kOnBackdrop)}, {move_to({400, 590})}, {move_to({20, 300})}, {button_up({20, 300})}}},
    };
    for (const auto& [name, events] : gestures) {
        SCOPED_TRACE(name);
        Harness harness;
        Page page;
        FrameResult frame = open_kept_modal(harness, page);
        for (const std::vector<Event>& step : events) frame = run(harness, page, step);
        // An idle frame lets a change of order caused by the last step show up in the drawing.
        frame = run(harness, page);
        // Both layers must have been drawn before their places are dereferenced and compared.
        ASSERT_TRUE(drawn_at(frame, page.backdrop));
        ASSERT_TRUE(drawn_at(frame, frame.response(page.ok)->layer));
        EXPECT_GT(*drawn_at(frame, frame.response(page.ok)->layer), *drawn_at(frame, page.backdrop))
            << "the dialog is drawn above its backdrop, undimmed";
        // Time moves on so that the click on OK stands apart from the gesture's clicks.
        harness.advance(1.0);
        const Vec2 ok = centre_of(frame, page.ok);
        frame = run(harness, page, {move_to(ok)});
        EXPECT_TRUE(hovered(frame, page.ok));
        frame = run(harness, page, click(ok));
        EXPECT_TRUE(clicked(frame, page.ok));
    }
}

// The click that opens a modal lies on its backdrop too; it must not close the modal it opened, whether
// the modal shows for the first time (a sizing pass) or again with its size remembered.
TEST(ModalHold, TheClickThatOpensTheModalDoesNotCloseIt) {
    Harness harness;
    Page page;
    FrameResult frame = run(harness, page);
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time == 0 ? "first opening" : "opened again");
        harness.advance(1.0);
        frame = run(harness, page, click(centre_of(frame, page.open)));
        // The sheet was already shown in the click's frame, so a wrong request to close would have
        // cleared the flag by now. The frames settled next catch one that comes late.
        EXPECT_TRUE(page.modal_open);
        frame = settle(harness, page);
        EXPECT_TRUE(page.modal_open);
        harness.advance(1.0);
        run(harness, page, click(centre_of(frame, page.cancel)));
        ASSERT_FALSE(page.modal_open);
        // Leaves a frame without the modal, from which the second round takes the opener's
        // position.
        frame = settle(harness, page);
    }
}

TEST(ModalHold, StackedModalsKeepTheirOrderEachAboveItsBackdrop) {
    Harness harness;
    Page page;
    // The outer modal is opened and settled before the inner one, so the expected order is also
    // the order of opening.
    open_kept_modal(harness, page);
    page.inner_modal_open = true;
    settle(harness, page);
    FrameResult frame;
    // Repeated clicks outside both dialogs would reorder the four layers if a press on a backdrop
    // brought it to the front.
    for (int i = 0; i < 3; ++i) {
        frame = run(harness, page, click(kOnBackdrop));
        frame = run(harness, page);
    }
    const std::optional<size_t> order[] = {drawn_at(frame, page.backdrop), drawn_at(frame, frame.response(page.ok)->layer),
                                           drawn_at(frame, page.inner_backdrop),
                                           drawn_at(frame, frame.response(page.inner_ok)->layer)};
    // An empty optional compares less than any value, so a layer that was not drawn could pass for
    // sorted at the front; presence is therefore asserted first.
    for (size_t i = 0; i < std::size(order); ++i) ASSERT_TRUE(order[i]) << i;
    EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order))) << "backdrop, dialog, inner backdrop, inner dialog";
    harness.advance(1.0);
    frame = run(harness, page, click(centre_of(frame, page.ok)));
    EXPECT_FALSE(clicked(frame, page.ok)) << "the inner modal holds the outer one too";
    // Located before time is advanced, from the frame in which the click on the outer OK came to
    // nothing.
    const Vec2 inner_ok = centre_of(frame, page.inner_ok);
    harness.advance(1.0);
    frame = run(harness, page, click(inner_ok));
    EXPECT_TRUE(clicked(frame, page.inner_ok));
}

TEST(ModalHold, NothingBeneathTakesThePointerOrTheWheel) {
    Harness harness;
    Page page;
    FrameResult frame = run(harness, page);
    // The positions are gathered while nothing covers the page, and with the File menu open, since
    // its item can be located only then.
    const Vec2 file = centre_of(frame, page.file);
    frame = run(harness, page, click(file));  // the File menu opens
    frame = run(harness, page);
    ASSERT_TRUE(is_popup_open(harness.context(), kFileMenu));
    const Vec2 new_item = centre_of(frame, page.new_item);
    const Vec2 row = centre_of(frame, page.first_row);
    const Vec2 field = centre_of(frame, kModalField);
    const Vec2 apply = centre_of(frame, page.apply);
    const Vec2 on_list{page.list_viewport.max.x - 20.0f, rect_center(page.list_viewport).y};

    // Opened through the flag and not by a click, so the menu's own rule of closing on a click
    // outside cannot be what closes it.
    page.modal_open = true;
    page.closes_on_request = false;
    settle(harness, page);
    EXPECT_FALSE(is_popup_open(harness.context(), kFileMenu)) << "the menu open beneath was closed";
    // At each point the pointer hovers, clicks and then drags, and the widgets listed are checked,
    // not just the one lying there. The menu must also stay closed throughout, although one of the
    // points is its own heading.
    for (const Vec2 at : {new_item, row, field, apply, file}) {
        frame = run(harness, page, {move_to(at)});
        for (const WidgetId id : {page.new_item, page.first_row, kModalField, page.apply, page.file}) {
            EXPECT_FALSE(hovered(frame, id)) << "pointer at " << at.x << ", " << at.y;
        }
        harness.advance(1.0);
        frame = run(harness, page, click(at));
        for (const WidgetId id : {page.first_row, kModalField, page.apply, page.file}) EXPECT_FALSE(clicked(frame, id));
        // A whole drag within one frame: press, move by (30, 20) and release.
        frame = run(harness, page, {button_down(at), move_to(at + Vec2{30, 20}), button_up(at + Vec2{30, 20})});
        EXPECT_FALSE(is_popup_open(harness.context(), kFileMenu));
    }
    // Follows clicks and drags right on the field, none of which may have given it the focus.
    EXPECT_FALSE(has_focus(harness.context(), kModalField));
    // Three lines downwards, which would move a list that received them; the idle frame after it
    // gives a late scroll time to show.
    run(harness, page, {move_to(on_list), WheelEvent{WheelEvent::Unit::Line, {0, -3}, {}}});
    frame = run(harness, page);
    EXPECT_EQ(page.list_offset, 0.0f) << "the wheel does not reach the list beneath";

    // A popup opened from inside the modal lies above it and answers.
    frame = run(harness, page, click(centre_of(frame, page.more)));
    frame = run(harness, page);
    frame = run(harness, page);
    ASSERT_TRUE(is_popup_open(harness.context(), kMorePopup));
    const Vec2 more_item = centre_of(frame, page.more_item);
    frame = run(harness, page, {move_to(more_item)});
    EXPECT_TRUE(hovered(frame, page.more_item));
    harness.advance(1.0);
    frame = run(harness, page, click(more_item));
    EXPECT_TRUE(clicked(frame, page.more_item));
}

TEST(ModalHold, TheWheelScrollsOnlyWhereTheListsLayerTakesThePointer) {
    Harness harness;
    Page page;
    FrameResult frame = run(harness, page);
    const Vec2 on_list{page.list_viewport.max.x - 20.0f, rect_center(page.list_viewport).y};
    // The counterpart of the modal case: the same point and the same direction do scroll when
    // nothing lies above, so an offset of 0 there is the modal's doing.
    run(harness, page, {move_to(on_list), WheelEvent{WheelEvent::Unit::Line, {0, -1}, {}}});
    frame = run(harness, page);
    EXPECT_GT(page.list_offset, 0.0f) << "no layer above: the list scrolls";

    // The open File menu lies above the top of the list and keeps the wheel from it there.
    const float before = page.list_offset;
    run(harness, page, click(centre_of(frame, page.file)));
    frame = run(harness, page);
    frame = run(harness, page);
    const Vec2 on_menu = centre_of(frame, page.new_item);
    // Without an overlap the wheel would miss the list anyway and the final check would prove
    // nothing.
    ASSERT_TRUE(page.list_viewport.contains(on_menu)) << "the menu must overlap the list for this case";
    run(harness, page, {move_to(on_menu), WheelEvent{WheelEvent::Unit::Line, {0, -1}, {}}});
    run(harness, page);
    EXPECT_EQ(page.list_offset, before);
}

TEST(ModalHold, TheKeyboardStaysInsideAndFocusReturnsWhenItCloses) {
    enum class Close { Cancel, Escape, Ok };
    // Six runs: three ways of closing, each with the focus first on the text field and then on a
    // button, as the hand-back must work for both.
    for (const Close close : {Close::Cancel, Close::Escape, Close::Ok}) {
        for (const bool text_field_beneath : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "close " << static_cast<int>(close) << ", field " << text_field_beneath);
            Harness harness;
            Page page;
            FrameResult frame = run(harness, page);
            const WidgetId beneath = text_field_beneath ? kModalField : page.apply;
            frame = run(harness, page, click(centre_of(frame, beneath)));
            ASSERT_EQ(focused(harness), beneath);

            // Set directly because a click on the opener would move the focus there, and the
            // widget to return to would no longer be the one chosen above.
            page.modal_open = true;
            frame = settle(harness, page);
            EXPECT_EQ(focused(harness), kName) << "focus moves to the modal's first widget";
            // Space and Enter would press Apply if it still had the focus. The name ends up as
            // "abc" without a blank because text arrives through TextEvent, not through the press
            // of Space.
            frame = run(harness, page, {TextEvent{"abc"}, press(Key::Space), press(Key::Enter)});
            EXPECT_EQ(page.field, "beneath");
            EXPECT_EQ(page.name, "abc");
            EXPECT_FALSE(clicked(frame, page.apply));

            const std::set<uint64_t> inside = {kName.value(), page.cancel.value(), page.ok.value(), page.more.value()};
            std::vector<uint64_t> walked;  // Enter ended the name's editing: Tab starts from the first widget
            // Five Tabs visit the name, Cancel, OK and More and wrap round to the name; two
            // Shift+Tabs then step back to More and OK.
            for (const Modifiers m : {Modifiers::none(), Modifiers::none(), Modifiers::none(), Modifiers::none(),
                                      Modifiers::none(), Modifiers::with_shift(), Modifiers::with_shift()}) {
                frame = run(harness, page, {press(Key::Tab, m)});
                // 0 stands for no focus and equals none of the expected ids, so a lost focus shows
                // up in the comparison.
                walked.push_back(focused(harness) ? focused(harness)->value() : 0);
            }
            EXPECT_EQ(walked, (std::vector<uint64_t>{kName.value(), page.cancel.value(), page.ok.value(), page.more.value(),
                                                     kName.value(), page.more.value(), page.ok.value()}))
                << "Tab and Shift+Tab cycle among the modal's own widgets";
            // Which widget an arrow reaches is left open; the focus only has to exist and stay
            // among the modal's four widgets.
            for (const Key arrow : {Key::ArrowUp, Key::ArrowDown, Key::ArrowLeft, Key::ArrowRight, Key::ArrowUp}) {
                run(harness, page, {press(arrow)});
                frame = run(harness, page);
                ASSERT_TRUE(focused(harness));
                EXPECT_TRUE(inside.contains(focused(harness)->value()));
            }

            switch (close) {
                case Close::Cancel: run(harness, page, click(centre_of(frame, page.cancel))); break;
                case Close::Ok: run(harness, page, click(centre_of(frame, page.ok))); break;
                case Close::Escape: run(harness, page, {press(Key::Escape)}); break;
            }
            EXPECT_FALSE(page.modal_open);
            EXPECT_NE(run(harness, page).repaint_delay, kNoRepaint) << "the hand-back does not wait for input";
            run(harness, page);
            EXPECT_EQ(focused(harness), beneath) << "focus returns to the widget that had it";
            // Typing shows where the focus really works: the field becomes "beneath!", whereas
            // with Apply focused the text goes nowhere.
            frame = run(harness, page, {TextEvent{"!"}});
            EXPECT_EQ(page.field, text_field_beneath ? "beneath!" : "beneath");
        }
    }
}

// A modal opened with the pointer takes the focus to its first widget quietly, without a ring, until a key
// is pressed; one opened from the keyboard (Enter or Space on the focused opener, the key still held or
// already released when the modal is measured) shows the ring at once.
TEST(ModalHold, FocusTakenOnOpeningShowsItsRingOnlyWhenTheKeyboardOpenedTheModal) {
    // EnterHeld releases the key one frame after the press, EnterTapped in the same frame, and
    // Space is pressed without a release.
    enum class Open { Click, EnterHeld, EnterTapped, Space };
    for (const Open how : {Open::Click, Open::EnterHeld, Open::EnterTapped, Open::Space}) {
        SCOPED_TRACE(static_cast<int>(how));
        Harness harness;
        Page page;
        FrameResult frame = run(harness, page);
        if (how == Open::Click) {
            run(harness, page, click(centre_of(frame, page.open)));
        } else {
            // The id is known from the first frame; another frame then runs before the key is
            // sent, so that the key finds the opener focused.
            request_focus(harness.context(), page.open);
            run(harness, page);
            const Key key = how == Open::Space ? Key::Space : Key::Enter;
            std::vector<Event> events{press(key)};
            if (how == Open::EnterTapped) events.push_back(release(key));
            run(harness, page, events);
            if (how == Open::EnterHeld) run(harness, page, {release(key)});
        }
        ASSERT_TRUE(page.modal_open);
        // The first widget can take the focus only once the modal has been measured, hence the
        // settling before focus and ring are read.
        settle(harness, page);
        EXPECT_EQ(focused(harness), kName);
        EXPECT_EQ(focus_ring_visible(harness.context()), how != Open::Click);
        run(harness, page, {press(Key::Tab)});
        EXPECT_TRUE(focus_ring_visible(harness.context())) << "a key press ends the quiet focus";
    }
}

TEST(Modals, ContentSitsAtTheScreenCentreMovedByTheOffsetAndStaysOnScreen) {
    struct Case {
        Vec2 offset;
        Vec2 centre;
    };
    // The screen's centre is (400, 300) and the offset is simply added: (-30, 5.5) gives (370,
    // 305.5).
    const Case cases[] = {{{0, 0}, {400, 300}}, {{0, 12}, {400, 312}}, {{-30, 5.5f}, {370, 305.5f}}};
    for (const Case& c : cases) {
        Harness harness;
        Rect dialog;
        const auto view = [&](Context& ctx) {
            Modal modal(kSheet);
            modal.offset = c.offset;
            // With no frame around it, the rectangle the content gets is the dialog itself, and
            // its centre can be compared exactly.
            modal.frame = Frame::none();
            modal.show(ctx, [&](Ui& ui) { dialog = ui.allocate_exact_size({200, 100}, Sense::hover()).rect; });
        };
        // The first run measures the content and the second places it with the size known; dialog
        // is overwritten, so only the second counts.
        harness.run(view);
        harness.run(view);
        EXPECT_EQ(rect_center(dialog), c.centre) << c.offset.x << ", " << c.offset.y;
    }
    Harness harness;
    Rect dialog;
    const auto far_down = [&](Context& ctx) {
        Modal modal(kSheet);
        // Unbounded, this would put the centre at y = 1300, far below the screen. The modal keeps
        // its usual frame here, so the content may end above the screen's edge, and only an upper
        // bound is checked.
        modal.offset = {0, 1000};
        modal.show(ctx, [&](Ui& ui) { dialog = ui.allocate_exact_size({200, 100}, Sense::hover()).rect; });
    };
    harness.run(far_down);
    harness.run(far_down);
    EXPECT_LE(dialog.max.y, kScreen.max.y);
}

}  // namespace
}  // namespace veltrane::toolkit::testing
