/*
 * Tests the studio's menus through the accessibility tree, as a user would read and click them. A
 * rig holds the view and page state, run_menu() draws one menu into a test region and turns its
 * buttons into short strings, and on request a second pass clicks a named row. The tests compare
 * the rows in order, including disabled and checked marks, and then the actions that a click
 * queues. Commands that only change the page are checked through the rig's page flags, which
 * outlive the run.
 */
#include "app/views/common/studio_menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/testing/studio_test_support.h"
#include "core/mixbus/patch.h"
#include "engine/analysis/track_analysis.h"

namespace veltrane {
namespace {

using toolkit::testing::Harness;
using MenuItems = void (*)(toolkit::Ui&, const StudioView&, PageState&, UiActions&);
namespace act = ui_action;

constexpr ui_kit::LanguageCode English = 0;
constexpr ui_kit::LanguageCode German = 5;

// A loaded, analysed track with both passages and a reference, in the standalone program.
struct MenuRig {
    TrackAnalysis analysis;
    // Held ready but not linked: a case has to point view.reference here. That is why the plain
    // File menu has no "Remove reference" row.
    TrackAnalysis reference;
    std::vector<std::string> recent{"/music/a.vlt"};
    StudioView view;
    PageState page;
    MenuRig() {
        analysis.second_passage = Passage{0.1f, 0.2f, -20.0f};
        analysis.loudest_passage = Passage{0.5f, 0.6f, -9.0f};
        // The view points at this rig's own member, so a rig is built in place and passed by
        // reference, not copied.
        view.analysis = &analysis;
        view.duration = 120.0f;
        view.program.effective = default_patch();
        set_patch_value(view.program.effective, ParamId::Amount, 100.0f);
        view.recent_projects = recent;
    }
};

// A menu row as the accessibility tree reads it: "label" with "-" for disabled and "*" for checked.
std::vector<std::string> rows_of(const toolkit::testing::FrameResult& frame) {
    std::vector<std::string> rows;
    for (const auto& node : frame.access.nodes) {
        // Keeps the buttons alone, so other nodes in the region do not appear in the expected
        // lists.
        if (node.role != toolkit::AccessRole::Button) continue;
        // A disabled row reads "Undo-" and a checked one "Stereo*"; one that is both would end in
        // "-*". A node without a selected state counts as unchecked.
        rows.push_back(node.label + (node.enabled ? "" : "-") + (node.selected.value_or(false) ? "*" : ""));
    }
    return rows;
}

struct MenuRun {
    std::vector<std::string> rows;
    UiActions actions;  // of a click on the clicked row, when one was named
};

// Draws the menu once to read its rows. If a row is named, it takes that row's centre from the
// first frame and draws again in the same harness with a click there. The returned rows are from
// before the click, and changes to rig.page stay in the caller's rig.
MenuRun run_menu(MenuRig& rig, MenuItems items, const std::string& click = {}) {
    Harness harness;
    UiActions actions;
    const auto body = [&](toolkit::Ui& region) { items(region, rig.view, rig.page, actions); };
    MenuRun run;
    const auto frame = studio_test::run_region(harness, body);
    run.rows = rows_of(frame);
    if (!click.empty()) {
        const toolkit::Vec2 at = studio_test::centre_of(frame, click);
        // Drops whatever the drawing pass queued, so that the result holds the click's actions
        // alone.
        actions.clear();
        studio_test::run_region(harness, body, toolkit::testing::click(at));
    }
    run.actions = actions;
    return run;
}

TEST(StudioMenus, RowsOrderEnabledAndCheckedOverViewStates) {
    struct Case {
        const char* label;
        MenuItems items;
        // Takes the whole rig, not just the view, because some cases also change the page, the
        // recent list or link the reference.
        std::function<void(MenuRig&)> setup;
        std::vector<std::string> rows;
    };
    const auto none = [](MenuRig&) {};
    // Some states remove rows and others only disable them: hosting drops the project rows, while
    // live input keeps "Save project-" but drops the passage rows of the Listen menu. In the Edit
    // menu a blend of 0.5 checks neither A nor B, disables the copy and enables "Keep blend"; a
    // blend of 1 checks B and reverses the other two.
    const Case cases[] = {
        {"File, standalone", file_menu_items, none,
         {"Open project", "Recent projects", "Open audio", "Open reference", "Try the demo", "Save project",
          "Save project as…", "Export", "Load preset", "Save preset", "Save preset file…", "Settings"}},
        {"File, hosted, a reference loaded, a job running", file_menu_items,
         [](MenuRig& r) { r.view.hosted = true; r.view.reference = &r.reference; r.view.job_active = true; },
         {"Open reference-", "Remove reference", "Load preset-", "Save preset", "Save preset file…-", "Settings"}},
        {"File, live input", file_menu_items,
         [](MenuRig& r) { r.view.live = true; r.recent.clear(); r.view.recent_projects = {}; },
         {"Open project", "Open audio", "Open reference", "Try the demo", "Save project-", "Save project as…-",
          "Export-", "Load preset", "Save preset", "Save preset file…", "Settings"}},
        {"Edit at blend 0.5", edit_menu_items,
         [](MenuRig& r) { r.view.program.program.morph = 0.5f; },
         {"Undo-", "Redo-", "Mix Assist", "Adjust level", "Compare A", "Compare B", "Copy to other slot-",
          "Keep blend", "Match tone-", "Reset sound"}},
        {"Edit at blend 1 with a reference", edit_menu_items,
         [](MenuRig& r) { r.view.program.program.morph = 1.0f; r.view.reference = &r.reference; r.view.program.can_undo = true; },
         {"Undo", "Redo-", "Mix Assist", "Adjust level", "Compare A", "Compare B*", "Copy to other slot",
          "Keep blend-", "Match tone", "Reset sound"}},
        {"Edit with proposals playing the user's version", edit_menu_items,
         [](MenuRig& r) {
             // Proposals override the blend. Despite 0.5, A is checked for the user's version and
             // "Keep blend" is disabled, and "Match tone" stays disabled even with a reference
             // loaded.
             r.view.proposals.emplace();
             r.view.proposal_selected = 0;
             r.view.my_version = true;
             r.view.program.program.morph = 0.5f;
             r.view.reference = &r.reference;
         },
         {"Undo-", "Redo-", "End preview", "Compare A*", "Compare B", "Copy to other slot-", "Keep blend-",
          "Match tone-", "Reset sound"}},
        {"Edit, Mix Assist armed, bypass on", edit_menu_items,
         [](MenuRig& r) {
             // Arming turns the "Mix Assist" row into "Cancel". "Adjust level" is left out in this
             // state, not shown as disabled.
             r.view.mix_assist_armed = true;
             set_patch_value(r.view.program.effective, ParamId::Bypass, 1.0f);
         },
         {"Undo-", "Redo-", "Cancel", "Compare A*", "Compare B", "Copy to other slot", "Keep blend-", "Match tone-",
          "Reset sound"}},
        {"View, library hidden", view_menu_items, [](MenuRig& r) { r.page.library_hidden = true; },
         {"Presets", "Loudness*", "Reset meters"}},
        {"Listen, standalone, mono, matched, a selection", listen_menu_items,
         [](MenuRig& r) { r.view.listen_mode = 1; r.view.compare = 1; r.view.selection = Passage{}; },
         {"Play or pause", "Stop", "Play a softer passage", "Play a louder passage", "Full song", "Match level*",
          "Bypass", "Stereo", "Mono*", "Sides", "Delta"}},
        {"Listen, live input", listen_menu_items, [](MenuRig& r) { r.view.live = true; },
         {"Play or pause", "Stop", "Match level", "Bypass", "Stereo*", "Mono", "Sides", "Delta"}},
        {"Listen, hosted", listen_menu_items, [](MenuRig& r) { r.view.hosted = true; },
         {"Match level", "Bypass", "Stereo*", "Mono", "Sides", "Delta"}},
    };
    for (const Case& c : cases) {
        MenuRig rig;
        c.setup(rig);
        EXPECT_EQ(run_menu(rig, c.items).rows, c.rows) << c.label;
    }
}

TEST(StudioMenus, ClicksPushTheirActionOrFlipThePageFlag) {
    struct Case {
        MenuItems items;
        std::string row;
        UiActions expected;
    };
    // A disabled row is still found by its label and clicked, so "Undo" proves that the click
    // queues nothing. "Sides" sends {0, 2} and "Match level" {1, 0}: each changes its own half of
    // the monitoring state and repeats the other.
    const Case cases[] = {
        {file_menu_items, "Open project", {act::OpenDialog{DialogKind::OpenProject}}},
        {file_menu_items, "Try the demo", {act::TryDemo{}}},
        {file_menu_items, "Save project as…", {act::SaveProject{1}}},
        {file_menu_items, "Save preset file…", {act::OpenDialog{DialogKind::SavePreset}}},
        {edit_menu_items, "Copy to other slot", {act::Audition{audition::CopyScene{}}}},
        {edit_menu_items, "Reset sound", {act::Audition{audition::ResetProgram{}}}},
        {edit_menu_items, "Undo", {}},  // nothing to undo: disabled
        {listen_menu_items, "Sides", {act::SetMonitoring{0, 2}}},
        {listen_menu_items, "Stop", {act::Stop{}}},
        {listen_menu_items, "Match level", {act::SetMonitoring{1, 0}}},
        {view_menu_items, "Reset meters", {act::ResetMeters{}}},
    };
    for (const Case& c : cases) {
        MenuRig rig;
        EXPECT_EQ(run_menu(rig, c.items, c.row).actions, c.expected) << c.row;
    }
    // One rig serves both runs, since these rows queue no action to compare and leave their mark
    // in its page state.
    MenuRig rig;
    run_menu(rig, view_menu_items, "Loudness");
    // "Loudness" is checked while the meters are shown, so the first click hides them.
    EXPECT_TRUE(rig.page.meters_hidden);
    run_menu(rig, file_menu_items, "Settings");
    EXPECT_TRUE(rig.page.settings_open);
}

TEST(StudioMenus, AdjustLevelTargetsReadInTheViewLanguage) {
    MenuRig rig;
    // Adapts loudness_target_items(), which takes no page state, to the MenuItems signature. The
    // lambda must stay without captures, or it no longer converts to a function pointer.
    const auto targets = [](toolkit::Ui& ui, const StudioView& view, PageState&, UiActions& actions) {
        loudness_target_items(ui, view, actions);
    };
    EXPECT_EQ(run_menu(rig, targets).rows,
              (std::vector<std::string>{"-18 LUFS", "-14 LUFS", "-12 LUFS", "-9 LUFS"}));
    // The action carries the target as a number matching the clicked label.
    EXPECT_EQ(run_menu(rig, targets, "-12 LUFS").actions, (UiActions{act::AdjustLevel{-12.0f}}));
    rig.view.language = German;
    // The first Listen row, "Play or pause" in English, shows that the labels follow the view's
    // language at drawing time.
    EXPECT_EQ(run_menu(rig, listen_menu_items).rows.front(), "Wiedergabe oder Pause");
}

}  // namespace
}  // namespace veltrane
