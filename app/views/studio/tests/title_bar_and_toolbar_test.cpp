/*
 * Runs the title bar, the toolbar buttons, the assist apply button and the popup contents in a
 * test Harness and checks what they draw, report and queue. Click tests draw one frame to lay the
 * control out, find its centre by label in that result, then draw again on the same harness with a
 * click at that point. StudioFakes supplies the content callbacks and records what they receive.
 * Looped cases build a new harness each time, so focus, hover and recorded calls do not leak from
 * one case into the next.
 */
#include <gtest/gtest.h>

#include "app/testing/studio_fakes.h"
#include "app/testing/studio_test_support.h"
#include "app/views/common/toolbar_buttons.h"
#include "app/views/studio/popup_contents.h"
#include "app/views/studio/title_bar.h"
#include "toolkit/ui/focus.h"

namespace veltrane {
namespace {

using studio_test::centre_of;
using studio_test::node_labelled;
using studio_test::run_region;
using toolkit::testing::Harness;
using ui_kit::language::English;
using ui_kit::language::German;
namespace tt = toolkit::testing;

// Must stay the same text as the panel id in show_title_bar_panel, since the band's response is
// looked up by it.
const toolkit::WidgetId kBandId = toolkit::WidgetId::from_text("ostrel-window-titlebar");

struct TitleBarRun {
    tt::FrameResult frame;
    toolkit::Rect band;
};

// Runs one frame of show_title_bar_menus. The action list is local and dropped, so callers can
// check the page state, the fakes' records and the painted shapes, but not a queued Quit.
TitleBarRun run_title_bar(Harness& harness, testing::StudioFakes& fakes, const StudioView& view, PageState& page,
                          const ui_kit::KitTheme& theme = ui_kit::dark_theme()) {
    UiActions actions;
    TitleBarRun run;
    run.frame = run_region(
        harness, [&](toolkit::Ui& region) { show_title_bar_menus(region, view, page, actions, fakes.title_bar_frame()); },
        {}, {800, 600}, theme);
    const toolkit::Response* band = run.frame.response(kBandId);
    // Without a response under the id the rect stays as constructed, and the callers' checks on
    // the band fail instead of a null pointer being read.
    if (band) run.band = band->rect;
    return run;
}

TEST(StudioTitleBar, TheBandIs44PointsHighWithItsFillHighlightAndFootLineInEitherTheme) {
    for (const bool dark : {true, false}) {
        Harness harness;
        testing::StudioFakes fakes;
        fakes.title_bar_content_height = 120.0f;  // taller than the band: clipped, the band stays 44
        PageState page;
        const TitleBarRun run = run_title_bar(harness, fakes, testing::fake_studio_view(), page,
                                              dark ? ui_kit::dark_theme() : ui_kit::light_theme());
        EXPECT_FLOAT_EQ(run.band.min.y, 0.0f);
        EXPECT_FLOAT_EQ(run.band.height(), 44.0f) << dark;
        ASSERT_EQ(fakes.title_bars.size(), 1u);
        // The content asks for 120 points but must end at 35 or above: the band's 44 less its
        // bottom margin of 9.
        EXPECT_LE(fakes.title_bars[0].region.max.y, 44.0f - 9.0f);

        const auto shapes = ui_kit::testing::frame_shapes(run.frame);
        // The same fill is expected in both themes, because show_title_bar_menus replaces the
        // theme's fill before the panel is built.
        bool filled = false;
        for (const auto& rect : ui_kit::testing::only<toolkit::RectShape>(shapes))
            filled |= rect.rect.height() == 44.0f && rect.fill == toolkit::Color32{11, 14, 20, 255};
        EXPECT_TRUE(filled) << "the forced dark fill, dark theme " << dark;

        // Taken from the colours the fake received, as the border still follows the theme while
        // the fill does not.
        const toolkit::Color32 border = fakes.title_bars[0].colours.border;
        bool foot = false, faint = false, bright = false;
        for (const auto& segment : ui_kit::testing::only<toolkit::SegmentShape>(shapes)) {
            if (segment.a.y == 44.0f && segment.b.y == 44.0f && segment.a.x == run.band.min.x &&
                segment.b.x == run.band.max.x && segment.stroke == toolkit::Stroke{1.0f, border})
                foot = true;
            // A segment strictly inside the top 2.5 points counts as the highlight. Alpha 14 or
            // less is the faint one, anything above it the bright one of alpha 110. The fill's red
            // of 11 is below the panel's limit of 128, so the light theme must get the faint one
            // too.
            if (segment.a.y > 0.0f && segment.a.y < 2.5f) (segment.stroke.color.a <= 14 ? faint : bright) = true;
        }
        EXPECT_TRUE(foot) << "a 1-point border line along the band's foot";
        EXPECT_TRUE(faint && !bright) << "the faint highlight over the dark fill";
    }
}

// Crosses two languages with hosted and not hosted. Within one language hosting changes the first
// title alone, and the window button names stay English in German as well.
TEST(StudioTitleBar, TheProgramGetsItsOwnWindowFrameAndThePlugInEditorModeTwo) {
    struct Case {
        ui_kit::LanguageCode language;
        bool hosted;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {English, false, {"File", "Edit", "Listen", "View", "Help"}},
        {English, true, {"Presets", "Edit", "Listen", "View", "Help"}},
        {German, false, {"Datei", "Bearbeiten", "Abhören", "Ansicht", "Hilfe"}},
        {German, true, {"Presets", "Bearbeiten", "Abhören", "Ansicht", "Hilfe"}},
    };
    for (const Case& c : cases) {
        Harness harness;
        testing::StudioFakes fakes;
        PageState page;
        StudioView view = testing::fake_studio_view(c.language);
        view.hosted = c.hosted;
        run_title_bar(harness, fakes, view, page);
        ASSERT_EQ(fakes.title_bars.size(), 1u);
        const testing::RecordedTitleBar& bar = fakes.title_bars[0];
        EXPECT_EQ(bar.menu_titles, c.titles);
        EXPECT_EQ(bar.window_buttons, (std::vector<std::string>{"Close", "Minimize", "Maximize", "Restore"}));
        // The undecorated program window has no other way to be moved or closed.
        EXPECT_EQ(bar.mode, c.hosted ? 2 : 0);
        EXPECT_EQ(bar.drag_allowed, !c.hosted);
        EXPECT_FALSE(bar.maximized) << "no viewport report yet counts as not maximized";
    }
}

TEST(StudioTitleBar, TheMaximizedStateAndTheChangedFlagPassThrough) {
    Harness harness;
    harness.base_input().viewport.maximized = true;
    testing::StudioFakes fakes;
    // The fake sets a different bit from the one already in the page state: OR-ing gives 0x04 |
    // 0x01 = 0x05, while plain assignment would leave 0x01 and lose the earlier flag.
    fakes.title_bar_changes = 0x01;
    PageState page;
    page.title_bar_changed = 0x04;
    run_title_bar(harness, fakes, testing::fake_studio_view(), page);
    ASSERT_EQ(fakes.title_bars.size(), 1u);
    EXPECT_TRUE(fakes.title_bars[0].maximized);
    EXPECT_EQ(page.title_bar_changed, 0x05) << "OR-ed into the page state's byte";
    EXPECT_TRUE(page.show_about) << "a click on the title opens the About sheet";
}

TEST(StudioTitleBar, ThePanelOffersTheDragAreaOnlyInModeZero) {
    for (const uint8_t mode : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
        Harness harness;
        testing::StudioFakes fakes;
        const StudioView view = testing::fake_studio_view();
        uint8_t changed = 0;
        // Calls the panel directly, because show_title_bar_menus picks between modes 0 and 2 from
        // view.hosted and would not reach mode 1.
        harness.run([&](toolkit::Context& ctx) {
            TitleBarFrame frame;
            frame.mode = mode;
            // The frame holds bare pointers to these locals, which outlive the run call.
            frame.view = &view;
            frame.changed = &changed;
            show_title_bar_panel(ctx, frame, fakes.title_bar_frame());
        });
        ASSERT_EQ(fakes.title_bars.size(), 1u);
        EXPECT_EQ(fakes.title_bars[0].drag_allowed, mode == 0) << int(mode);
    }
}

// One toolbar control, drawn by the case in its own scope region.
struct ToolbarCase {
    // Also steers the density test, which skips cases whose name contains "text"; a new text-mode
    // case needs that word in its name.
    const char* name;
    // Has to return the control's own response, since the tests read its rect and its clicked
    // flag.
    std::function<toolkit::Response(toolkit::Ui&)> show;
    std::string label;
    // The selection the control is expected to report, not an input to it.
    bool selected;
};

// Builds the six controls with the labels they should expose. The labels are written out here
// instead of being read from the specs, so a wrong translation fails. The lambdas capture by value
// because they run after this function's specs are gone.
std::vector<ToolbarCase> toolbar_cases(ui_kit::LanguageCode language, bool enabled) {
    const ui_kit::ButtonSpec reference = reference_button_spec(language, true);
    // The toolbar hands Match tone a selected spec here: it must still show unselected.
    ui_kit::ButtonSpec match = match_tone_button_spec(language);
    match.selected = true;
    const bool german = language == German;
    return {
        {"reference text", [=](toolkit::Ui& s) { return toolbar_reference_button(s, reference, true, language, true, enabled); },
         german ? "Referenz" : "Reference", true},
        {"reference icon", [=](toolkit::Ui& s) { return toolbar_reference_button(s, reference, false, language, true, enabled); },
         german ? "Referenz" : "Reference", true},
        {"match text", [=](toolkit::Ui& s) { return toolbar_match_tone_button(s, match, true, language, enabled); },
         german ? "Klangfarbe angleichen" : "Match tone", false},
        {"match icon", [=](toolkit::Ui& s) { return toolbar_match_tone_button(s, match, false, language, enabled); },
         german ? "Klangfarbe angleichen" : "Match tone", false},
        {"undo", [=](toolkit::Ui& s) { return toolbar_history_button(s, enabled, ui_kit::IconId::Undo, language, "Undo"); },
         german ? "Rückgängig" : "Undo", false},
        {"redo", [=](toolkit::Ui& s) { return toolbar_history_button(s, enabled, ui_kit::IconId::Redo, language, "Redo"); },
         german ? "Wiederholen" : "Redo", false},
    };
}

TEST(StudioToolbar, TheTextModeSpecsAreGhostMediumWithTheirIcons) {
    const ui_kit::ButtonSpec reference = reference_button_spec(German, true);
    EXPECT_EQ(reference.label, "Referenz");
    EXPECT_TRUE(reference.selected);
    EXPECT_EQ(reference.leading_icon, ui_kit::IconId::FileAudio);
    const ui_kit::ButtonSpec match = match_tone_button_spec(English);
    EXPECT_EQ(match.label, "Match tone");
    EXPECT_FALSE(match.selected);
    EXPECT_EQ(match.leading_icon, ui_kit::IconId::LevelBars);
    for (const ui_kit::ButtonSpec& spec : {reference, match}) {
        EXPECT_EQ(spec.style, ui_kit::ControlStyle::Ghost);
        EXPECT_EQ(spec.size, ui_kit::ControlSize::Medium);
        EXPECT_EQ(spec.min_width, 0.0f);
        EXPECT_FALSE(spec.fill_width || spec.shortcut || spec.trailing_icon || spec.tint || spec.font);
        EXPECT_EQ(spec.dot, ui_kit::ButtonDot::None);
    }
    // The numbers are pinned as well as the names, so an enumerator inserted ahead of these icons
    // fails here even though the specs still compare equal.
    EXPECT_EQ(static_cast<int>(ui_kit::IconId::FileAudio), 57);
    EXPECT_EQ(static_cast<int>(ui_kit::IconId::LevelBars), 103);
    EXPECT_EQ(static_cast<int>(ui_kit::IconId::Undo), 77);
    EXPECT_EQ(static_cast<int>(ui_kit::IconId::Redo), 78);
}

// Covers 2 languages × 2 enabled states × 6 controls = 24 cases, each with a layout frame and a
// click frame on its own harness.
TEST(StudioToolbar, EachControlShowsItsLabelAndSelectionAndAClickReachesTheToolbarUnlessDisabled) {
    for (const ui_kit::LanguageCode language : {English, German}) {
        for (const bool enabled : {true, false}) {
            for (const ToolbarCase& c : toolbar_cases(language, enabled)) {
                Harness harness;
                // The scope hands back the control's response as the second half of its pair; both
                // frames use this same drawing, so the centre found in the first still fits the
                // second.
                const auto draw = [&](toolkit::Ui& toolbar) {
                    return toolbar.scope([&](toolkit::Ui& scope) { return c.show(scope); }).second;
                };
                const tt::FrameResult first = run_region(harness, draw);
                // Icon-only controls are looked up the same way, so they have to carry their text
                // as an accessibility label even though they do not show it.
                const toolkit::AccessNode* node = node_labelled(first, c.label);
                ASSERT_NE(node, nullptr) << c.name << " " << c.label;
                EXPECT_EQ(node->enabled, enabled) << c.name;
                // A control that reports no selection state counts as unselected.
                EXPECT_EQ(node->selected.value_or(false), c.selected) << c.name << ", also while disabled";

                toolkit::Response response;
                run_region(harness, [&](toolkit::Ui& toolbar) { response = draw(toolbar); },
                           tt::click(centre_of(first, c.label)));
                // The disabled control gets the very same click, so a false here means it was
                // refused, not missed.
                EXPECT_EQ(response.clicked, enabled) << c.name;
            }
        }
    }
}

TEST(StudioToolbar, IconButtonsStay28PointsSquareInEitherDensity) {
    for (const bool comfortable : {true, false}) {
        ui_kit::KitTheme theme = ui_kit::dark_theme();
        theme.comfortable = comfortable;
        for (const ToolbarCase& c : toolbar_cases(English, true)) {
            // Leaves the four icon-only cases: reference, match, undo and redo. Text buttons are
            // as wide as their label needs.
            if (std::string(c.name).find("text") != std::string::npos) continue;
            Harness harness;
            toolkit::Response response;
            run_region(harness, [&](toolkit::Ui& toolbar) { response = c.show(toolbar); }, {}, {600, 700}, theme);
            EXPECT_FLOAT_EQ(response.rect.width(), 28.0f) << c.name;
            EXPECT_FLOAT_EQ(response.rect.height(), 28.0f) << c.name;
        }
    }
}

// Checks the pointer first, then the keyboard on the same harness, then a disabled button on a new
// one.
TEST(AssistApplyButton, EachClickByPointerOrKeyboardQueuesOneKeepProposal) {
    ui_kit::ButtonSpec spec;
    spec.label = "Apply";
    Harness harness;
    UiActions actions;
    toolkit::Response response;
    // Each pass starts the frame's list afresh, as the application's frame does; the last pass's list counts.
    const auto draw = [&](toolkit::Ui& region) {
        actions.clear();
        response = assist_apply_button(region, spec, "Keep the proposed settings", actions, true);
    };
    const tt::FrameResult first = run_region(harness, draw);
    run_region(harness, draw, tt::click(centre_of(first, "Apply")));
    EXPECT_EQ(actions, (UiActions{ui_action::KeepProposal{}}));

    // Focus goes by the id from the last response, and one frame without events draws the button
    // with it before the key arrives.
    toolkit::request_focus(harness.context(), response.id);
    run_region(harness, draw);
    // Press and release arrive in one frame and must add up to a single activation, not one for
    // each event.
    run_region(harness, draw, {tt::press(toolkit::Key::Space), tt::release(toolkit::Key::Space)});
    EXPECT_EQ(actions, (UiActions{ui_action::KeepProposal{}})) << "a keyboard activation counts once";

    // Drops the KeepProposal left by the keyboard pass, which would otherwise fail the final
    // check.
    actions.clear();
    Harness disabled;
    // Unlike the closure above, this one does not clear the list, so an action queued in either of
    // its two frames would still be there at the check.
    const auto draw_disabled = [&](toolkit::Ui& region) { assist_apply_button(region, spec, "", actions, false); };
    // The inner run is an argument of the outer one, so the layout frame is finished before the
    // click frame starts.
    run_region(disabled, draw_disabled, tt::click(centre_of(run_region(disabled, draw_disabled), "Apply")));
    EXPECT_TRUE(actions.empty());
}

TEST(AssistApplyButton, ItsHoverTextShowsOnceThePointerRests) {
    ui_kit::ButtonSpec spec;
    spec.label = "Apply";
    Harness harness;
    UiActions actions;
    const auto draw = [&](toolkit::Ui& region) { assist_apply_button(region, spec, "Keep the proposed settings", actions, true); };
    const toolkit::Vec2 centre = centre_of(run_region(harness, draw), "Apply");
    // The pointer moves once; the frames after it carry no events, which leaves it at rest over
    // the button.
    run_region(harness, draw, {tt::move_to(centre)});
    tt::FrameResult shown;
    // 60 steps of 0.05 s let 3 seconds pass in small frames, so the hover delay runs out while the
    // button keeps being drawn. The last frame is the one examined.
    for (int i = 0; i < 60; ++i) {
        harness.advance(0.05);
        shown = run_region(harness, draw);
    }
    EXPECT_TRUE(studio_test::shows(shown, "Keep the proposed settings"));
    // The list is not cleared in this test, so this covers all the frames: resting on the button
    // must not apply anything.
    EXPECT_TRUE(actions.empty());
}

// The popups' contents hand the rows the frame's list and add nothing of their own.
TEST(StudioPopupContents, TheRowsActionsReachTheFramesListOnce) {
    struct Case {
        const char* name;
        std::string row;
        // Gives the three popups one signature, although their row callbacks differ in type and
        // one of them also takes the view.
        std::function<void(toolkit::Ui&, testing::StudioFakes&, const StudioView&, UiActions&)> content;
        UiActions expected;
    };
    const Case cases[] = {
        {"loudness", "-14 LUFS",
         [](toolkit::Ui& popup, testing::StudioFakes& fakes, const StudioView&, UiActions& actions) {
             loudness_target_popup_content(popup, fakes.loudness_target_items(), actions);
         },
         {ui_action::AdjustLevel{-14.0f}}},
        {"listen", "Side",
         [](toolkit::Ui& popup, testing::StudioFakes& fakes, const StudioView& view, UiActions& actions) {
             listen_mode_popup_content(popup, view, actions, fakes.listen_mode_items());
         },
         {ui_action::SetMonitoring{0, 2}}},
        {"preset options", "Rename",
         [](toolkit::Ui& popup, testing::StudioFakes& fakes, const StudioView&, UiActions& actions) {
             preset_options_popup_content(popup, fakes.preset_context_menu(), actions);
         },
         {ui_action::OpenPresetSheet{1}}},
    };
    for (const Case& c : cases) {
        Harness harness;
        testing::StudioFakes fakes;
        const StudioView view = testing::fake_studio_view(German);
        UiActions actions{ui_action::Stop{}};  // pushed earlier in the frame: kept, in front
        // Draws into the same list in both frames without clearing it, so a row that queued
        // something while merely being drawn would show up.
        const auto draw = [&](toolkit::Ui& popup) { c.content(popup, fakes, view, actions); };
        const tt::FrameResult first = run_region(harness, draw);
        // After the frame without input the list must still hold just the earlier Stop.
        EXPECT_TRUE(actions == UiActions{ui_action::Stop{}}) << c.name;
        run_region(harness, draw, tt::click(centre_of(first, c.row)));
        // Order counts in this comparison: for the loudness case the list must read Stop, then
        // AdjustLevel of −14.
        UiActions expected{ui_action::Stop{}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_TRUE(actions == expected) << c.name;
        EXPECT_EQ(fakes.calls.size(), 2u) << c.name << ": the rows run once per frame";
    }
}

}  // namespace
}  // namespace veltrane
