/*
 * Draws the studio page in a test harness and checks where its panes and bands land and who gets
 * the keys. Layout is read back from the finished frame, through the clip rectangles of known
 * texts and the responses of known ids. The key table leaves the page out: it calls the key
 * handler after a few test widgets and judges it by the actions pushed and the events left. Layout
 * and key cases each start with a fresh harness, because focus and split sizes live in it between
 * frames; the search test keeps one harness and page state throughout.
 */
#include "app/page/studio_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/page/page_keys.h"
#include "app/testing/studio_fakes.h"
#include "app/testing/studio_test_support.h"
#include "toolkit/ui/button.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/widgets/text_edit.h"

namespace veltrane {
namespace {

using toolkit::Key;
using toolkit::Modifiers;
using toolkit::Vec2;
using toolkit::testing::Harness;
namespace tt = toolkit::testing;
namespace act = ui_action;

constexpr Modifiers kStudioPageCtrl = Modifiers::with_ctrl();

struct PageRun {
    tt::FrameResult frame;
    UiActions actions;
};

// Draws one frame; calls with the same harness and page state continue each other. The failure
// text starts empty on each call, so the failure sheet does not hold back the keys.
PageRun run_page(Harness& harness, const StudioView& view, PageState& page, Vec2 size,
                 std::vector<toolkit::Event> events = {}) {
    harness.base_input().screen_rect = {{0, 0}, size};
    PageRun run;
    std::string failure;
    run.frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
        // The theme has to be in place before the page is drawn, because the page looks it up to
        // choose its background.
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        toolkit::Ui root(ctx, toolkit::UiOptions::at({{0, 0}, size}));
        run.actions = draw_studio_page(root, view, page, failure);
    });
    return run;
}

// The clip rect of the first painted text, or none: a pane's texts are clipped to the pane.
std::optional<toolkit::Rect> clip_of_text(const tt::FrameResult& frame, const std::string& text) {
    // Matches the whole text exactly and returns the area it was clipped to, not the extent of its
    // glyphs. That is what lets a short label stand for the pane around it.
    for (const auto& layer : frame.shapes)
        for (const toolkit::ClippedShape& shape : layer.shapes)
            if (const auto* t = std::get_if<toolkit::TextShape>(&shape.shape); t && t->galley->job.text == text)
                return shape.clip_rect;
    return std::nullopt;
}

// The rectangle of the widget with this id, or none when it has no response in the frame, which is
// how an absent band shows.
std::optional<toolkit::Rect> band(const tt::FrameResult& frame, std::string_view id) {
    const toolkit::Response* response = frame.response(toolkit::WidgetId::from_text(id));
    return response ? std::optional(response->rect) : std::nullopt;
}

TEST(StudioPage, PanesFollowTheWindowWidthAtTheirThresholds) {
    struct Case {
        Vec2 size;
        std::optional<float> library_centre;  // x of the library pane's centre
        std::optional<float> meters_centre;
    };
    // Below 846 points the library's 178 and the rest's 660 do not both fit beside the 8-point divider:
    // both shrink in that ratio, and the rest reaches 640 at 8 + 640 × 838 / 660 ≈ 820.6 points.
    const auto shrunk_library = [](float width) { return (width - 8.0f) * 178.0f / 838.0f; };
    // Beside a library squeezed so, the meters' 152 and the detail's 490 do not fit either.
    const auto shrunk_meters = [](float width) { return ((width - 8.0f) * 660.0f / 838.0f - 8.0f) * 152.0f / 642.0f; };
    // From 1059 to 1060 the library widens from 190 to 218, but 861 and 834 points remain beside
    // it, both at least 800, so the meters stay at 184. At 800 the library appears and leaves
    // about 623.8 points, too few for the meters; a tenth of a point narrower there is no library,
    // and the meters are back.
    const Case cases[] = {
        {{1180, 760}, 109.0f, 1180.0f - 92.0f},  // library 218, meters 184 beside 954 points
        {{900, 600}, 95.0f, 900.0f - 81.0f},     // library 190, meters 162 beside 702 points
        {{1060, 600}, 109.0f, 1060.0f - 92.0f},
        {{1059, 600}, 95.0f, 1059.0f - 92.0f},
        {{800, 600}, shrunk_library(800) / 2, std::nullopt},
        {{799.9f, 600}, std::nullopt, 799.9f - 81.0f},
        {{821, 600}, shrunk_library(821) / 2, 821.0f - shrunk_meters(821) / 2},  // 640.3 beside the library
        {{820, 600}, shrunk_library(820) / 2, std::nullopt},    // 639.5
    };
    for (const Case& c : cases) {
        // A fresh harness for each size keeps split sizes remembered at one width from reaching
        // the next case.
        Harness harness;
        PageState page;
        const PageRun run = run_page(harness, testing::fake_studio_view(), page, c.size);
        // The section select's text, clipped to the library pane.
        const auto library_clip = clip_of_text(run.frame, "All sounds");
        const auto library = library_clip ? std::optional(toolkit::rect_center(*library_clip)) : std::nullopt;
        // The meter column's title, clipped to a strip centred in the column.
        const auto meters_clip = clip_of_text(run.frame, "Integrated");
        const auto meters = meters_clip ? std::optional(toolkit::rect_center(*meters_clip)) : std::nullopt;
        // Presence is asserted first: a pane missing from the frame or from the table leaves an
        // empty optional that must not be read below.
        ASSERT_EQ(library.has_value(), c.library_centre.has_value()) << c.size.x;
        ASSERT_EQ(meters.has_value(), c.meters_centre.has_value()) << c.size.x;
        if (library) {
            EXPECT_NEAR(library->x, *c.library_centre, 0.5f) << c.size.x;
        }
        if (meters) {
            EXPECT_NEAR(meters->x, *c.meters_centre, 0.5f) << c.size.x;
        }
        ASSERT_TRUE(clip_of_text(run.frame, "1k")) << c.size.x << ": the report centre's spectrum axis";
    }
}

TEST(StudioPage, BandsStackInOrderAndTheHostedPageHasNoTransportNorWindowButtons) {
    for (const bool hosted : {false, true}) {
        Harness harness;
        PageState page;
        StudioView view = testing::fake_studio_view();
        view.hosted = hosted;
        const PageRun run = run_page(harness, view, page, {1180, 760});
        const auto title = band(run.frame, "ostrel-window-titlebar");
        const auto transport = band(run.frame, "vlt.transport");
        const auto status = band(run.frame, "veltrane-statusbar");
        ASSERT_TRUE(title && status);
        EXPECT_EQ(title->min.y, 0.0f);
        EXPECT_EQ(title->height(), 44.0f);
        EXPECT_EQ(status->min.y, 760.0f - 29.0f);
        EXPECT_EQ(status->max.y, 760.0f);
        EXPECT_EQ(transport.has_value(), !hosted);
        if (transport) {
            EXPECT_EQ(transport->min.y, 44.0f);
            EXPECT_EQ(transport->height(), 44.0f);
        }
        EXPECT_EQ(studio_test::node_labelled(run.frame, "Close") != nullptr, !hosted) << "the window buttons";
        EXPECT_EQ(studio_test::shows(run.frame, hosted ? "Presets" : "File"), true) << hosted;

        // The report centre sits above the controls pane: 0.3 of the central height, capped at 228.
        const float top = hosted ? 44.0f : 88.0f;
        // With the transport band 760 − 29 − 88 = 643 points remain, the controls take 192.9, and
        // the report centre's middle is at about 309. Hosted, the figures are 687, 206.1 and about
        // 280.5. The 8 subtracted below is the divider.
        const float central = 760.0f - 29.0f - top;
        const float controls = std::clamp(0.3f * central, 158.0f, 228.0f);
        // The spectrum's axis labels are clipped to the report centre.
        const auto report = clip_of_text(run.frame, "1k");
        ASSERT_TRUE(report);
        EXPECT_NEAR(toolkit::rect_center(*report).y, top + (central - controls - 8.0f) / 2, 1.0f) << hosted;
    }
}

// One frame of the page's key handling after `widgets` drew; the actions pushed and the events left.
struct KeyRun {
    UiActions actions;
    // Counted after the handler has run. A key it acts on is removed from the input, so a
    // remaining event is one it passed on.
    size_t events_left = 0;
};

// One row of the key table: the state to set up, the events of the last frame, and what must come
// out. `left` matters as much as `expected`, since a blocked key must stay available as well as
// push nothing.
struct KeyCase {
    const char* label;
    std::vector<toolkit::Event> events;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*setup)(StudioView&, PageState&);
    int focus = 0;  // 1 a button has the focus, 2 a text field, 3 a popup is open
    bool failure = false;
    UiActions expected;
    size_t left = 0;
};

// Runs a case over three frames of one harness: the first asks for focus, the second lets it
// settle, the third brings the keys. Only the third frame's result is returned.
KeyRun run_keys(const KeyCase& c) {
    Harness harness;
    StudioView view = testing::fake_studio_view();
    view.duration = 180.0f;
    PageState page;
    c.setup(view, page);
    std::string text = "Warm";
    const toolkit::WidgetId field = toolkit::WidgetId::from_text("test.field");
    KeyRun run;
    auto frame = [&](std::vector<toolkit::Event> events, bool request) {
        harness.run(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 300}}));
            const toolkit::Response button = toolkit::Button("Apply").show(ui);
            toolkit::TextEdit(text).id(field).show(ui);
            if (request && c.focus == 1) toolkit::request_focus(ctx, button.id);
            if (request && c.focus == 2) toolkit::request_focus(ctx, field);
            // Focus is asked for once, in the first frame, whereas the popup is opened in each of
            // the three, so it is open when the keys arrive.
            if (c.focus == 3) toolkit::open_popup(ctx, toolkit::WidgetId::from_text("test.popup"));
            // Drops what an earlier frame pushed, so the result belongs to this frame alone.
            run.actions.clear();
            // The handler runs after the widgets, as on the real page, so they have had their
            // chance at the events first.
            handle_page_keys(ctx, view, page, run.actions, c.failure);
            run.events_left = ctx.input().events().size();
        });
    };
    frame({}, true);
    frame({}, false);  // a field shows focused once before the keys come
    frame(c.events, false);
    return run;
}

TEST(StudioPageKeys, EscapeEndsMixAssistAndTheGateKeepsKeysForWhatHoldsTheKeyboard) {
    const auto none = [](StudioView&, PageState&) {};
    const auto armed = [](StudioView& view, PageState&) { view.mix_assist_armed = true; };
    const auto proposals = [](StudioView& view, PageState&) { view.proposals.emplace(); };
    // Where the page is blocked, the expected list is empty and `left` equals the number of events
    // sent. In the third case Escape is taken and ends the handling, so the Ctrl+S behind it is
    // neither run nor removed: one action, one event left. The focus cases differ in degree: a
    // button keeps only Space from the page, a text field also keeps Ctrl+S and Escape.
    const KeyCase cases[] = {
        {"Escape ends a proposals session", {tt::press(Key::Escape)}, proposals, 0, false, {act::CloseMixAssist{}}, 0},
        {"Escape cancels an armed run", {tt::press(Key::Escape)}, armed, 0, false, {act::CloseMixAssist{}}, 0},
        {"and ends the key handling there", {tt::press(Key::Escape), tt::press(Key::S, kStudioPageCtrl)}, armed, 0, false,
         {act::CloseMixAssist{}}, 1},
        {"Escape otherwise passes on", {tt::press(Key::Escape)}, none, 0, false, {}, 1},
        {"Shift+Escape is not the page's", {tt::press(Key::Escape, Modifiers::with_shift())}, armed, 0, false, {}, 1},
        {"Ctrl+S saves", {tt::press(Key::S, kStudioPageCtrl)}, none, 0, false, {act::SaveProject{0}}, 0},
        {"Space plays", {tt::press(Key::Space)}, none, 0, false, {act::PlayPause{}}, 0},
        {"a focused button takes Space", {tt::press(Key::Space)}, none, 1, false, {}, 1},
        {"a focused button leaves Ctrl+S", {tt::press(Key::S, kStudioPageCtrl)}, none, 1, false, {act::SaveProject{0}}, 0},
        {"a focused text field blocks shortcuts and Escape",
         {tt::press(Key::S, kStudioPageCtrl), tt::press(Key::Escape)}, armed, 2, false, {}, 2},
        {"an open popup blocks", {tt::press(Key::S, kStudioPageCtrl)}, none, 3, false, {}, 1},
        {"the failure sheet blocks", {tt::press(Key::S, kStudioPageCtrl)}, none, 0, true, {}, 1},
        {"the settings sheet blocks", {tt::press(Key::S, kStudioPageCtrl)},
         [](StudioView&, PageState& page) { page.settings_open = true; }, 0, false, {}, 1},
        {"the job progress sheet blocks", {tt::press(Key::S, kStudioPageCtrl)},
         [](StudioView& view, PageState&) { view.job_caption = "Open audio"; }, 0, false, {}, 1},
        {"the unsaved-changes prompt blocks Escape", {tt::press(Key::Escape)},
         [](StudioView& view, PageState& page) {
             view.mix_assist_armed = true;
             page.unsaved_prompt = UnsavedPrompt::ForQuit;
         },
         0, false, {}, 1},
        {"a repeat alone runs nothing", {tt::repeat(Key::Space)}, none, 0, false, {}, 1},
        {"an open file dialog blocks", {tt::press(Key::Space), tt::press(Key::M)},
         [](StudioView& view, PageState&) { view.file_dialog_open = true; }, 0, false, {}, 2},
    };
    for (const KeyCase& c : cases) {
        const KeyRun run = run_keys(c);
        EXPECT_EQ(run.actions, c.expected) << c.label;
        EXPECT_EQ(run.events_left, c.left) << c.label;
    }
}

// The magnifier opens the library's search with the keyboard in its field: what a person types next is
// the query, not the studio's shortcuts (A is Compare A, M is Match level).
TEST(StudioPage, TheSearchOpenedByTheMagnifierTakesWhatIsTyped) {
    Harness harness;
    PageState page;
    const StudioView view = testing::fake_studio_view();
    // The first frame only lays the page out, so that the magnifier can be found and its rectangle
    // read.
    PageRun run = run_page(harness, view, page, {1180, 760});
    const toolkit::AccessNode* magnifier = nullptr;
    // The role is checked along with the label, so that another node labelled "Search" is not
    // taken for the button.
    for (const toolkit::AccessNode& node : run.frame.access.nodes)
        if (node.label == "Search" && node.role == toolkit::AccessRole::Button) magnifier = &node;
    ASSERT_NE(magnifier, nullptr);
    const toolkit::Response* response = run.frame.response(magnifier->id);
    ASSERT_NE(response, nullptr);
    // The node pointer leads into the previous frame's result, which this assignment replaces; it
    // must not be used after this line.
    run = run_page(harness, view, page, {1180, 760}, tt::click(toolkit::rect_center(response->rect)));
    EXPECT_TRUE(page.search_open);
    // A frame without events between the click and the typing lets the opened field be drawn and
    // take the keyboard before the first letter.
    run_page(harness, view, page, {1180, 760});
    for (const char letter : std::string("warm")) {
        // Counts on the letter keys having consecutive values: 'w' is 22 places after 'a', so it
        // becomes the key 22 after A.
        const Key key = static_cast<Key>(static_cast<int>(Key::A) + (letter - 'a'));
        // Each letter comes both as a key press, which a shortcut would answer, and as text, which
        // the field takes in. The word contains both "a" and "m", so a leak to either shortcut
        // would show up as an action.
        run = run_page(harness, view, page, {1180, 760}, {tt::press(key), toolkit::TextEvent{std::string(1, letter)}});
        EXPECT_EQ(run.actions, UiActions{}) << letter;
    }
    EXPECT_EQ(page.search_text, "warm");
}

}  // namespace
}  // namespace veltrane
