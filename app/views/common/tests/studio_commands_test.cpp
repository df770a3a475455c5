/*
 * Tests the studio's keyboard commands: which key fires which action, when a command is enabled
 * and how its key is labelled. A rig supplies a view in which most commands are available, each
 * case alters that view, and the shortcut tests then feed key events through handle_shortcuts() in
 * a headless harness. They compare two results, the queued actions and the number of events left
 * in the input, because a key can be consumed without firing anything. The binding table itself is
 * checked for completeness and for clashes, and the last test covers the rule for adjusting the
 * level.
 */
#include "app/views/common/studio_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/views/common/level_adjust.h"
#include "core/mixbus/patch.h"
#include "engine/analysis/track_analysis.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/i18n/kit_catalog.h"

namespace veltrane {
namespace {

using toolkit::Key;
using toolkit::Modifiers;
using namespace toolkit::testing;
namespace act = ui_action;

// The tests press with with_ctrl(), while the binding rows set only the `command` flag, so a hit
// also shows that a Ctrl press matches a command row.
constexpr Modifiers kCtrl = Modifiers::with_ctrl();
constexpr Modifiers kCtrlShift = Modifiers::with_ctrl().plus(Modifiers::with_shift());
constexpr Modifiers kCtrlAlt = Modifiers::with_ctrl().plus(Modifiers::with_alt());
constexpr Modifiers kShift = Modifiers::with_shift();

// The two passages differ in each value, so keys 1 and 2 looping the wrong one would show up as a
// mismatch.
constexpr Passage kSofter{0.12f, 0.30f, -18.4f};
constexpr Passage kLouder{0.55f, 0.70f, -9.1f};

// A loaded, analysed 3-minute track with both passages, in the standalone program, at the default sound.
struct CommandRig {
    TrackAnalysis analysis;
    StudioView view;
    CommandRig() {
        analysis.second_passage = kSofter;
        analysis.loudest_passage = kLouder;
        // The view points into this rig. Build a rig in place and do not copy it, as the copy's
        // view would still point at the first rig's analysis.
        view.analysis = &analysis;
        view.duration = 180.0f;
        view.program.effective = default_patch();
        // Set explicitly so that the level adjustment cases, which need an amount of at least 10,
        // do not depend on the default patch.
        set_patch_value(view.program.effective, ParamId::Amount, 100.0f);
    }
};

struct ShortcutRun {
    UiActions actions;
    PageState page;
    // Counted after handle_shortcuts() has taken its keys out, so 0 means that each event was
    // consumed.
    size_t events_left = 0;
};

ShortcutRun run_shortcuts(const StudioView& view, std::vector<toolkit::Event> events, bool space_taken = false) {
    Harness harness;
    ShortcutRun run;
    harness.run(std::move(events), [&](toolkit::Context& ctx) {
        // The body may run for more than one pass. Clearing here keeps the actions of a single
        // pass, while run.page carries over from one pass to the next.
        run.actions.clear();
        handle_shortcuts(ctx, view, space_taken, run.page, run.actions);
        run.events_left = ctx.input().events().size();
    });
    return run;
}

// Wraps an audition command as a UiAction, to keep the expected lists below short.
UiAction audition(AuditionCommand command) { return act::Audition{command}; }

TEST(StudioShortcuts, KeysFireTheirOneCommandAndLeaveOnlyWhatNoRowTakes) {
    struct Case {
        const char* label;
        std::vector<toolkit::Event> events;
        std::function<void(StudioView&)> setup;
        // Listed in the handler's own order, not the order of the key presses: Ctrl+Z followed by
        // Ctrl+Shift+Z yields Redo first, then Undo.
        UiActions expected;
        // A key whose command is disabled is swallowed and counts 0, as Ctrl+Z with nothing to
        // undo. Keys that do not apply stay: the seven standalone keys pressed while hosted are
        // all left over, and a key release counts as an event too.
        size_t left = 0;
        // Stands for a focused widget that wants Space: no play or pause is queued and the press
        // stays in the input.
        bool space_taken = false;
    };
    const auto none = [](StudioView&) {};
    // The handler only queues actions and the view stays as set up, so several keys in one case
    // see the same state. Toggles carry the new value: Shift+B sends 1 when bypass is off and 0
    // when it is on. SetMonitoring holds the matched compare first and the listen mode second, so
    // M with listen mode 2 gives {1, 2}.
    const Case cases[] = {
        {"Ctrl+S saves", {press(Key::S, kCtrl)}, none, {act::SaveProject{0}}},
        {"Ctrl+Shift+S saves as, never also saves", {press(Key::S, kCtrlShift)}, none, {act::SaveProject{1}}},
        {"Ctrl+Alt+S saves a preset only", {press(Key::S, kCtrlAlt)}, none, {act::OpenPresetSheet{}}},
        {"Ctrl+Shift+O opens audio, Ctrl+O a project", {press(Key::O, kCtrlShift), press(Key::O, kCtrl)}, none,
         {act::OpenDialog{DialogKind::OpenAudio}, act::OpenDialog{DialogKind::OpenProject}}},
        {"Ctrl+R, Ctrl+L, Ctrl+E", {press(Key::R, kCtrl), press(Key::L, kCtrl), press(Key::E, kCtrl)}, none,
         {act::OpenDialog{DialogKind::Reference}, act::OpenExport{}, act::OpenDialog{DialogKind::LoadPreset}}},
        {"Shift+B bypasses", {press(Key::B, kShift)}, none,
         {audition(audition::SetValue{1.0f, ParamId::Bypass})}},
        {"Shift+B with bypass on ends it", {press(Key::B, kShift)},
         [](StudioView& v) { set_patch_value(v.program.effective, ParamId::Bypass, 1.0f); },
         {audition(audition::SetValue{0.0f, ParamId::Bypass})}},
        {"A and B select the scenes", {press(Key::A), press(Key::B)}, none,
         {audition(audition::SelectScene{SceneSlot::A}), audition(audition::SelectScene{SceneSlot::B})}},
        {"with proposals A and B compare the user's version", {press(Key::A), press(Key::B)},
         [](StudioView& v) { v.proposals.emplace(); }, {act::CompareMyVersion{1}, act::CompareMyVersion{0}}},
        {"M inverts the matched compare, keeping the listen mode", {press(Key::M)},
         [](StudioView& v) { v.listen_mode = 2; }, {act::SetMonitoring{1, 2}}},
        {"Shift+M does nothing", {press(Key::M, kShift)}, none, {}, 1},
        {"Ctrl+Shift+M toggles Mix Assist", {press(Key::M, kCtrlShift)}, none, {act::ToggleMixAssist{}}},
        {"holding Space plays or pauses once", hold(Key::Space, 5), none, {act::PlayPause{}}},
        {"a repeat alone never fires", {repeat(Key::Space)}, none, {}},
        {"Space taken by a focused widget stays", {press(Key::Space)}, none, {}, 1, true},
        {"Ctrl+Z with nothing to undo is consumed", {press(Key::Z, kCtrl)}, none, {}},
        {"Ctrl+Z and Ctrl+Shift+Z", {press(Key::Z, kCtrl), press(Key::Z, kCtrlShift)},
         [](StudioView& v) { v.program.can_undo = v.program.can_redo = true; },
         {audition(audition::Redo{}), audition(audition::Undo{})}},
        {"1, 2, 3 loop the passages and leave the loop", {press(Key::Num1), press(Key::Num2), press(Key::Num3)},
         [](StudioView& v) { v.selection = kLouder; },
         {act::SetSelection{kSofter}, act::SetSelection{kLouder}, act::SetSelection{}}},
        {"1 before the analysis found passages is consumed", {press(Key::Num1), press(Key::Num3)},
         [](StudioView& v) { v.analysis = nullptr; }, {}},
        {"live input: saving and passages are unavailable", {press(Key::S, kCtrl), press(Key::Num2)},
         [](StudioView& v) { v.live = true; }, {}},
        {"hosted: the standalone keys stay in the input",
         {press(Key::O, kCtrl), press(Key::S, kCtrl), press(Key::E, kCtrl), press(Key::Space), press(Key::Num1),
          press(Key::Num2), press(Key::Num3)},
         [](StudioView& v) { v.hosted = true; }, {}, 7},
        {"hosted: undo, redo, scenes, match and bypass work",
         {press(Key::Z, kCtrl), press(Key::Z, kCtrlShift), press(Key::A), press(Key::B), press(Key::M),
          press(Key::B, kShift)},
         [](StudioView& v) { v.hosted = true; v.program.can_undo = v.program.can_redo = true; },
         {audition(audition::Redo{}), audition(audition::Undo{}), audition(audition::SetValue{1.0f, ParamId::Bypass}),
          act::SetMonitoring{1, 0}, audition(audition::SelectScene{SceneSlot::A}),
          audition(audition::SelectScene{SceneSlot::B})}},
        {"other keys pass through", {press(Key::X), press(Key::A, kCtrl), release(Key::A)}, none, {}, 3},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, so that one setup cannot leak into the next.
        CommandRig rig;
        c.setup(rig.view);
        const ShortcutRun run = run_shortcuts(rig.view, c.events, c.space_taken);
        EXPECT_EQ(run.actions, c.expected) << c.label;
        EXPECT_EQ(run.events_left, c.left) << c.label;
        // None of these keys may open the settings sheet; that is left to Ctrl+Comma, tested
        // below.
        EXPECT_FALSE(run.page.settings_open) << c.label;
    }
}

TEST(StudioShortcuts, CtrlCommaOpensTheSettingsSheetWithoutAnAction) {
    CommandRig rig;
    const ShortcutRun run = run_shortcuts(rig.view, {press(Key::Comma, kCtrl)});
    // This command flips a page flag directly and queues nothing, so the flag is the only trace of
    // it besides the consumed event.
    EXPECT_TRUE(run.page.settings_open);
    EXPECT_TRUE(run.actions.empty());
    EXPECT_EQ(run.events_left, 0u);
}

TEST(StudioCommands, EnabledRules) {
    struct Case {
        const char* label;
        std::function<void(StudioView&)> setup;
        // Holds the exceptions only. Each binding row not named here must be enabled, so a new
        // command has to be added to the cases that disable it.
        std::vector<StudioCommand> disabled;
    };
    using C = StudioCommand;
    // FullSong is disabled in the first case because the rig has no selection to leave. Live input
    // disables it even with a selection.
    const Case cases[] = {
        {"a loaded track, nothing to undo", [](StudioView&) {}, {C::Undo, C::Redo, C::FullSong}},
        {"no track", [](StudioView& v) { v.duration = 0.0f; v.analysis = nullptr; },
         {C::SaveProject, C::SaveProjectAs, C::Export, C::Undo, C::Redo, C::PlaySofterPassage, C::PlayLouderPassage,
          C::FullSong}},
        {"a job runs", [](StudioView& v) { v.job_active = true; },
         {C::SaveProject, C::SaveProjectAs, C::OpenReference, C::Export, C::LoadPreset, C::Undo, C::Redo, C::FullSong}},
        {"the presets worker is busy", [](StudioView& v) { v.presets_working = true; },
         {C::SavePreset, C::Undo, C::Redo, C::FullSong}},
        {"live input with a selection", [](StudioView& v) { v.live = true; v.selection = kSofter; },
         {C::SaveProject, C::SaveProjectAs, C::Export, C::Undo, C::Redo, C::PlaySofterPassage, C::PlayLouderPassage,
          C::FullSong}},
        {"only a louder passage, a selection, undo and redo",
         [](StudioView& v) {
             // The view's pointer is read-only, but it leads to the rig's own non-const analysis,
             // so writing through the cast is well defined. Only this case's rig is changed.
             const_cast<TrackAnalysis*>(v.analysis)->second_passage.reset();
             v.selection = kLouder;
             v.program.can_undo = v.program.can_redo = true;
         },
         {C::PlaySofterPassage}},
    };
    for (const Case& c : cases) {
        CommandRig rig;
        c.setup(rig.view);
        for (const ShortcutBinding& row : kShortcutBindings) {
            const bool expected = std::find(c.disabled.begin(), c.disabled.end(), row.command) == c.disabled.end();
            EXPECT_EQ(command_enabled(row.command, rig.view), expected) << c.label << ": " << row.name;
        }
    }
}

TEST(StudioCommands, TheTableHoldsEveryCommandOnceAndEveryKeyPairOnce) {
    // Indexed by the command's enum value. A command missing from the table stays at 0 and a
    // repeated one reaches 2, and both fail the check for 1 below.
    std::array<int, kStudioCommandCount> seen{};
    for (size_t i = 0; i < kShortcutBindings.size(); ++i) {
        const ShortcutBinding& row = kShortcutBindings[i];
        ++seen[static_cast<size_t>(row.command)];
        // Compares addresses: binding_of() must return the table's own row, not an equal copy.
        EXPECT_EQ(&binding_of(row.command), &row);
        // Shift alone does not stop a row from being a single key, so Shift+B counts as one while
        // Ctrl combinations do not.
        EXPECT_EQ(row.single_key, !row.modifiers.command) << row.name;
        EXPECT_FALSE(row.modifiers.ctrl || row.modifiers.mac_cmd) << row.name;
        // Looking only at earlier rows compares each pair once and never a row with itself. Two
        // rows may share a key as long as their modifiers differ, as S does with Ctrl, Ctrl+Shift
        // and Ctrl+Alt.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(kShortcutBindings[j].key == row.key && kShortcutBindings[j].modifiers == row.modifiers)
                << row.name;
    }
    for (int count : seen) EXPECT_EQ(count, 1);
    EXPECT_EQ(kShortcutBindings[2].name, "Save project as\u2026");
}

TEST(StudioCommands, KeyLabelsUseEachLanguagesKeyNames) {
    struct Case {
        ui_kit::LanguageCode language;
        std::array<const char*, 6> labels;  // rows 0, 7, 8, 12, 13, 17
    };
    const Case cases[] = {
        {ui_kit::language::English, {"Ctrl+Shift+O", "Ctrl+Alt+S", "Ctrl+Comma", "Space", "Shift+B", "1"}},
        {ui_kit::language::German, {"Strg+Umschalt+O", "Strg+Alt+S", "Strg+Komma", "Leertaste", "Umschalt+B", "1"}},
        {ui_kit::language::French, {"Ctrl+Maj+O", "Ctrl+Alt+S", "Ctrl+Virgule", "Espace", "Maj+B", "1"}},
        {ui_kit::language::Spanish, {"Ctrl+Mayús+O", "Ctrl+Alt+S", "Ctrl+Coma", "Espacio", "Mayús+B", "1"}},
        {ui_kit::language::Russian, {"Ctrl+Shift+O", "Ctrl+Alt+S", "Ctrl+Запятая", "Пробел", "Shift+B", "1"}},
        {ui_kit::language::Japanese, {"Ctrl+Shift+O", "Ctrl+Alt+S", "Ctrl+カンマ", "スペース", "Shift+B", "1"}},
    };
    for (const Case& c : cases) {
        // The labels are picked by row number, so inserting or moving a row in the binding table
        // shifts these indexes and they have to be updated with it.
        const auto labels = shortcut_key_labels(c.language);
        const std::array<std::string, 6> shown = {labels[0], labels[7], labels[8], labels[12], labels[13], labels[17]};
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], c.labels[i]) << int(c.language);
    }
}

TEST(LevelAdjustment, AllowedOnlyWhenAllSevenConditionsHold) {
    struct Case {
        const char* label;
        std::function<void(StudioView&)> setup;
        bool allowed;
    };
    // The first case passes, and the refused ones each break one condition. The amount limit is
    // inclusive: 10 is allowed and 9.99 is not. A selected proposal is an index, so 0 already
    // counts as a selection.
    const Case cases[] = {
        {"an analysed track at full amount", [](StudioView&) {}, true},
        {"amount exactly 10", [](StudioView& v) { set_patch_value(v.program.effective, ParamId::Amount, 10.0f); }, true},
        {"amount just under 10",
         [](StudioView& v) { set_patch_value(v.program.effective, ParamId::Amount, 9.99f); }, false},
        {"hosted", [](StudioView& v) { v.hosted = true; }, false},
        {"live input", [](StudioView& v) { v.live = true; }, false},
        {"no analysis", [](StudioView& v) { v.analysis = nullptr; }, false},
        {"a job runs", [](StudioView& v) { v.job_active = true; }, false},
        {"a proposal selected", [](StudioView& v) { v.proposal_selected = 0; }, false},
        {"bypass on", [](StudioView& v) { set_patch_value(v.program.effective, ParamId::Bypass, 1.0f); }, false},
    };
    for (const Case& c : cases) {
        CommandRig rig;
        c.setup(rig.view);
        EXPECT_EQ(can_adjust_level(rig.view), c.allowed) << c.label;
    }
}

}  // namespace
}  // namespace veltrane
