/*
 * Runs the title band in a test harness and checks what it shows, which window commands it sends
 * and which actions it queues. `TitleRig` holds the view, page and action list, and passes them by
 * reference to `show_title_bar_menus` with `title_bar_frame` as the band's body, so state set in
 * one frame is there in the next. Window requests are read from the frame's platform commands,
 * program requests from the action list. The second group of tests clicks settings cells bound to
 * a sheet's open flag and checks that a child Ui carries its menu configuration.
 */
#include "app/panes/title_bar/title_bar_frame.h"

#include <gtest/gtest.h>

#include "app/testing/studio_fakes.h"
#include "app/testing/studio_test_support.h"
#include "app/views/preferences/panel_cells.h"
#include "app/views/preferences/settings_sheet_body.h"

namespace veltrane {
namespace {

using studio_test::centre_of;
using toolkit::Vec2;
using toolkit::testing::Harness;
using ui_kit::language::English;
using ui_kit::language::German;
namespace tt = toolkit::testing;
namespace vc = toolkit::viewport_command;

constexpr Vec2 kBandSpot{700, 22};  // on the band, clear of the title, the menus and the buttons

// The title band with the application's content over a 1180-point window, one frame per call.
struct TitleRig {
    Harness harness;
    StudioView view = testing::fake_studio_view();
    PageState page;
    UiActions actions;

    TitleRig(bool hosted = false, bool maximized = false) {
        view.hosted = hosted;
        view.title = "Night Drive master";
        harness.base_input().viewport.maximized = maximized;
        harness.base_input().screen_rect = {{0, 0}, {1180, 760}};
    }
    tt::FrameResult frame(std::vector<toolkit::Event> events = {}) {
        // The lambda refers to the rig's own members, so what a click changes in `page` or
        // `actions` can be read from the rig after the call. The screen is 1180 points wide, as in
        // the constructor; the expected position of the close button is computed from that width.
        return studio_test::run_region(
            harness, [&](toolkit::Ui& ui) { show_title_bar_menus(ui, view, page, actions, title_bar_frame); },
            std::move(events), {1180, 760});
    }
};

template <typename Command>
size_t count_commands(const tt::FrameResult& frame) {
    size_t n = 0;
    // `holds_alternative` gives a bool, so a matching command adds 1 and another type adds 0.
    for (const auto& command : frame.platform.commands) n += std::holds_alternative<Command>(command);
    return n;
}

// The state asked for by the first maximize command. An empty result means no request, which
// differs from `false`, a request to restore the window.
std::optional<bool> maximize_request(const tt::FrameResult& frame) {
    for (const auto& command : frame.platform.commands)
        if (const auto* m = std::get_if<vc::Maximize>(&command)) return m->maximized;
    return std::nullopt;
}

TEST(StudioTitleBarContent, TheProgramShowsTitleProjectMenusAndWindowButtonsTheEditorTitleMenusAndToolbar) {
    for (const bool hosted : {false, true}) {
        TitleRig rig(hosted);
        const tt::FrameResult frame = rig.frame();
        EXPECT_TRUE(studio_test::shows(frame, "Veltrane"));
        EXPECT_EQ(studio_test::shows(frame, "Night Drive master"), !hosted) << "the project title line";
        EXPECT_TRUE(studio_test::shows(frame, hosted ? "Presets" : "File"));
        for (const char* title : {"Edit", "Listen", "View", "Help"}) EXPECT_TRUE(studio_test::shows(frame, title));
        EXPECT_EQ(studio_test::node_labelled(frame, "Undo") != nullptr, hosted)
            << "the toolbar rides in the editor's title bar";
        const toolkit::AccessNode* close = studio_test::node_labelled(frame, "Close");
        EXPECT_EQ(close != nullptr, !hosted);
        if (close) {
            // The expected left edge is 1180 - 12 - 55 + 42 - 3.5 = 1151.5, within half a point.
            const toolkit::Response* button = frame.response(close->id);
            ASSERT_NE(button, nullptr);
            // The last of the three in the 55-point strip at the band's right end, inside its 12-point margin.
            EXPECT_NEAR(button->rect.min.x, 1180.0f - 12.0f - 55.0f + 42.0f - 3.5f, 0.5f);
        }
    }
}

TEST(StudioTitleBarContent, TheBandMovesMaximisesAndRestoresTheProgramWindowOnly) {
    struct Case {
        bool hosted;
        bool maximized;
        std::optional<bool> double_click;  // the maximize request a double click sends
        size_t moves;                      // window moves a drag starts
    };
    // The request is the opposite of the current state: a normal window asks for true, a maximised
    // one for false. The hosted editor's window belongs to the host, so neither gesture may send a
    // command there.
    const Case cases[] = {{false, false, true, 1}, {false, true, false, 1}, {true, false, std::nullopt, 0}};
    for (const Case& c : cases) {
        TitleRig rig(c.hosted, c.maximized);
        rig.frame({tt::move_to(kBandSpot)});
        // The first click's result is dropped; the request is expected from the second press and
        // release at the same spot.
        rig.frame({tt::button_down(kBandSpot), tt::button_up(kBandSpot)});
        const tt::FrameResult second = rig.frame({tt::button_down(kBandSpot), tt::button_up(kBandSpot)});
        EXPECT_EQ(maximize_request(second), c.double_click) << c.hosted << c.maximized;

        // A new rig, so the clicks above can't count towards the gesture tested here.
        TitleRig dragged(c.hosted, c.maximized);
        dragged.frame({tt::move_to(kBandSpot)});
        dragged.frame({tt::button_down(kBandSpot)});
        size_t moves = 0;
        // The button stays down over both moves, 700 to 720 and then to 760. The counts are
        // summed, so a band that started a window move in each frame of the drag would give 2 and
        // fail.
        for (float x : {720.0f, 760.0f}) moves += count_commands<vc::BeginMove>(dragged.frame({tt::move_to({x, 22})}));
        EXPECT_EQ(moves, c.moves) << c.hosted << c.maximized;
        // Moving the window goes through platform commands and leaves the program's action list
        // alone.
        EXPECT_TRUE(dragged.actions.empty());
    }
}

TEST(StudioTitleBarContent, CloseQuitsThroughTheProgramAndTheTitleOpensAbout) {
    TitleRig rig;
    const tt::FrameResult first = rig.frame();
    const Vec2 close = centre_of(first, "Close");
    rig.frame({tt::move_to(close)});
    rig.frame(tt::click(close));
    EXPECT_EQ(rig.actions, (UiActions{ui_action::Quit{}})) << "the unsaved-changes check runs on Quit";

    // The title's position still comes from the first frame, since clicking Close only queues an
    // action and leaves the band's layout as it was.
    const Vec2 title = centre_of(first, "About Veltrane");
    // Drops the Quit from above, so that the emptiness check below speaks for the title click
    // alone.
    rig.actions.clear();
    rig.frame({tt::move_to(title)});
    rig.frame(tt::click(title));
    EXPECT_TRUE(rig.page.show_about);
    EXPECT_TRUE(rig.actions.empty());
}

TEST(StudioSettingsCells, EachButtonPushesItsActionAndClosesTheSheet) {
    struct Case {
        bool live;
        ui_kit::LanguageCode language;
        std::string label;
        UiAction expected;
    };
    // The same button has two labels: while live it reads Stop, otherwise Live input, and both
    // push `ToggleLiveInput`. The German rows show that the action doesn't depend on the language.
    const Case cases[] = {
        {false, English, "Live input", ui_action::ToggleLiveInput{}},
        {true, English, "Stop", ui_action::ToggleLiveInput{}},
        {false, English, "Demo", ui_action::TryDemo{}},
        {false, English, "Reset mix", ui_action::Audition{audition::ResetProgram{}}},
        {true, German, "Stopp", ui_action::ToggleLiveInput{}},
        {false, German, "Mix zurücksetzen", ui_action::Audition{audition::ResetProgram{}}},
    };
    for (const Case& c : cases) {
        Harness harness;
        StudioView view = testing::fake_studio_view(c.language);
        view.live = c.live;
        UiActions actions;
        bool sheet_open = true;
        SettingsSheetRows rows;
        // Ties the cells to `sheet_open` before the first frame; the click must turn this flag
        // false.
        use_panel_cells(rows, sheet_open);
        auto frame = [&](std::vector<toolkit::Event> events) {
            return studio_test::run_region(harness, [&](toolkit::Ui& ui) {
                rows.audio_devices_head(ui, view, actions, [](toolkit::Ui&) {});
                rows.source_label_cell(ui, view, actions);
                rows.reset_mix_row(ui, view, actions);
            }, std::move(events));
        };
        const tt::FrameResult first = frame({});
        EXPECT_TRUE(studio_test::shows(first, c.language == German ? "Audiogeräte" : "Audio devices"));
        // Looks for the label of the opposite live state, which must be absent: with live input
        // running, the text that would start it.
        EXPECT_FALSE(studio_test::shows(first, c.live ? (c.language == German ? "Live-Eingang" : "Live input") : "Stop"));
        const Vec2 at = centre_of(first, c.label);
        // A zero position counts as a label that wasn't found. The assertion ends the test there,
        // before a click lands in the corner.
        ASSERT_NE(at, Vec2{}) << c.label;
        frame({tt::move_to(at)});
        frame(tt::click(at));
        EXPECT_EQ(actions, (UiActions{c.expected})) << c.label;
        EXPECT_FALSE(sheet_open) << c.label;
    }
}

TEST(StudioSettingsCells, TheMenuConfigChildCarriesTheConfigurationAndRunsTheContentInIt) {
    Harness harness;
    bool carried = false;
    float used_height = 0.0f;
    studio_test::run_region(harness, [&](toolkit::Ui& ui) {
        toolkit::MenuConfig config;
        config.close_behavior = toolkit::PopupCloseBehavior::IgnoreClicks;
        // The top of the free area before and after the child gives the height the parent gave up.
        // The content takes 30 points, so the difference is at least 30; a child that didn't
        // advance its parent would leave 0.
        const float top = ui.available_rect().min.y;
        menu_config_child(ui, config, [&](toolkit::Ui& child) {
            // The configuration is tested for presence before it is read. `carried` starts false,
            // so the test also fails if the content is not run at all.
            carried = child.menu_config() &&
                      child.menu_config()->close_behavior == toolkit::PopupCloseBehavior::IgnoreClicks;
            child.allocate_space({40, 30});
        });
        EXPECT_FALSE(ui.menu_config()) << "the parent stays plain";
        used_height = ui.available_rect().min.y - top;
    });
    EXPECT_TRUE(carried);
    EXPECT_GE(used_height, 30.0f) << "the parent moves on past the child";
}

}  // namespace
}  // namespace veltrane
