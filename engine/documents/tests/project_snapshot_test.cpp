/*
 * Pins down when two project snapshots count as the same saved program, and how a snapshot is made
 * from live state. The first test changes one field of a copy at a time and checks program_equals
 * in both argument orders. The later tests start from loaded_state, pass it through
 * make_project_snapshot, and ask has_unsaved_project_changes about edited copies. Audio is
 * compared by shared object, so copies of one state match while two calls of loaded_state would
 * not.
 */
#include "engine/documents/project_snapshot.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/test_support/non_finite.h"

namespace veltrane {
namespace {

using veltrane::test_support::kNaN;

// Stand-ins for shared decoded audio. Only the identity of the shared object is compared, so each
// stand-in points at its own never-read byte.
std::shared_ptr<const Track> audio_object() {
    // The aliasing constructor shares ownership with the char but exposes a Track pointer. The
    // byte is therefore freed as a char, and no Track is ever built or destroyed.
    auto owner = std::make_shared<const char>('\0');
    return {owner, reinterpret_cast<const Track*>(owner.get())};
}

TEST(ProgramEquals, ComparesWhatASaveWouldChange) {
    const auto source = audio_object();
    const auto reference = audio_object();
    ProjectSnapshot saved;
    saved.source = {"mix.wav", source};
    saved.reference = SnapshotAudio{"ref.flac", reference};
    saved.selection = Passage{0.25f, 0.5f, -14.0f};
    saved.play_position = 0.3f;
    saved.repeat = true;
    saved.program = default_history_program();
    EXPECT_TRUE(program_equals(saved, saved));

    struct Case {
        const char* what;
        void (*change)(ProjectSnapshot&);
        bool still_equal;
    };
    // Play position is the one change here that leaves the program equal. Names differ by case
    // alone in "Mix.wav", and the NaN rows expect a difference because NaN compares unequal to
    // everything.
    const std::vector<Case> cases = {
        {"play position", [](ProjectSnapshot& s) { s.play_position = 0.9f; }, true},
        {"morph", [](ProjectSnapshot& s) { s.program.morph = 0.5f; }, false},
        {"NaN morph", [](ProjectSnapshot& s) { s.program.morph = kNaN; }, false},
        {"selected scene", [](ProjectSnapshot& s) { s.program.selected = SceneSlot::B; }, false},
        {"scene preset", [](ProjectSnapshot& s) { s.program.scenes[1].preset.reset(); }, false},
        {"repeat", [](ProjectSnapshot& s) { s.repeat = false; }, false},
        {"selection removed", [](ProjectSnapshot& s) { s.selection.reset(); }, false},
        {"selection loudness", [](ProjectSnapshot& s) { s.selection->loudness = -13.0f; }, false},
        {"NaN selection", [](ProjectSnapshot& s) { s.selection->start = kNaN; }, false},
        {"source name", [](ProjectSnapshot& s) { s.source.name = "Mix.wav"; }, false},
        {"source audio", [](ProjectSnapshot& s) { s.source.audio = audio_object(); }, false},
        {"reference removed", [](ProjectSnapshot& s) { s.reference.reset(); }, false},
        {"reference name", [](ProjectSnapshot& s) { s.reference->name = "ref2.flac"; }, false},
        {"reference audio", [](ProjectSnapshot& s) { s.reference->audio = audio_object(); }, false},
    };
    for (const Case& c : cases) {
        // The copy shares its audio pointers with `saved`, so an untouched source or reference
        // still matches. As `saved` keeps the old objects alive, a new audio_object() cannot land
        // on the same address.
        ProjectSnapshot now = saved;
        c.change(now);
        EXPECT_EQ(program_equals(saved, now), c.still_equal) << c.what;
        EXPECT_EQ(program_equals(now, saved), c.still_equal) << c.what;
    }

    // Two absent references and two absent selections must compare equal, not just two present
    // ones.
    ProjectSnapshot without_extras = saved;
    without_extras.reference.reset();
    without_extras.selection.reset();
    EXPECT_TRUE(program_equals(without_extras, without_extras));
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

ProjectState loaded_state() {
    ProjectState state;
    state.source = SnapshotAudio{"mix.wav", audio_object()};
    state.reference = SnapshotAudio{"ref.flac", audio_object()};
    state.selection = Passage{0.25f, 0.5f, -14.0f};
    state.play_position = 0.3f;
    state.program = default_history_program();
    return state;
}

TEST(ProjectSnapshotBuilder, NeedsASourceAndClampsThePlayPosition) {
    ProjectState state = loaded_state();
    state.source.reset();
    EXPECT_FALSE(make_project_snapshot(state));
    // A source entry without decoded audio is refused just like a missing source.
    state.source = SnapshotAudio{"mix.wav", nullptr};
    EXPECT_FALSE(make_project_snapshot(state));

    state = loaded_state();
    // Values below 0 rise to 0 and 1.5 falls to 1. NaN must come out as 0, which a clamp built on
    // plain comparisons could let through.
    for (const auto& [given, clamped] : std::vector<std::pair<float, float>>{
             {-0.5f, 0.0f}, {0.3f, 0.3f}, {1.5f, 1.0f}, {kNaN, 0.0f}}) {
        state.play_position = given;
        const auto snapshot = make_project_snapshot(state);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->play_position, clamped) << given;
    }
}

TEST(ProjectSnapshotBuilder, UnsavedChanges) {
    const ProjectState opened = loaded_state();
    const auto saved = make_project_snapshot(opened);
    EXPECT_FALSE(has_unsaved_project_changes(saved, opened, false));

    ProjectState moved = opened;
    moved.play_position = 0.9f;
    EXPECT_FALSE(has_unsaved_project_changes(saved, moved, false));

    ProjectState edited = opened;
    edited.program.morph = 0.5f;
    EXPECT_TRUE(has_unsaved_project_changes(saved, edited, false));
    // The same edit gives the opposite answer once the third argument is true.
    EXPECT_FALSE(has_unsaved_project_changes(saved, edited, true));

    ProjectState selected = opened;
    selected.selection = Passage{0.1f, 0.5f, -14.0f};
    EXPECT_TRUE(has_unsaved_project_changes(saved, selected, false));

    ProjectState other_reference = opened;
    // The name stays "ref.flac", so the new audio object alone has to count as a change.
    other_reference.reference = SnapshotAudio{"ref.flac", audio_object()};
    EXPECT_TRUE(has_unsaved_project_changes(saved, other_reference, false));

    ProjectState nothing_loaded;
    // With no saved snapshot, the answer depends on whether the state has something to save: an
    // empty state has no changes, a loaded one does.
    EXPECT_FALSE(has_unsaved_project_changes(std::nullopt, nothing_loaded, false));
    EXPECT_TRUE(has_unsaved_project_changes(std::nullopt, opened, false));
}

}  // namespace
}  // namespace veltrane
