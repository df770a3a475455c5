// The editor app against one instance: the real hosted studio, driven frame by frame through the toolkit's
// harness, a mock component handler behind a direct sink, and the instance's cell written as a host does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/shell/mix_assist_run.h"
#include "app/shell/studio_app.h"
#include "core/mixbus/factory_presets.h"
#include "engine/audition/audition_session.h"
#include "plugin/automation/host_parameters.h"
#include "plugin/editor/editor_app.h"
#include "plugin/editor/host_keys.h"
#include "plugin/tests/host/mock_component_handler.h"
#include "plugin/tests/scoped_data_home.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::plugin {
namespace {

using test_host::HandlerCall;
using test_host::MockComponentHandler;

// Drives the editor app frame by frame and checks what it writes: the instance's program cell, the
// calls on the component handler, and the session's listen word and audition override. A typical
// test gets a settled app from started, changes the studio's history with edit, draws with frame
// and compares the recorded calls with lists made by the small builders here. Host changes are
// written straight into the cell, in some tests from another thread, and the app takes them in a
// later update unless an edit is open. Both directions meet in the cell, so most checks end by
// comparing it with the history.
HandlerCall began(vst3::ParamID id) { return {HandlerCall::begin_edit, id}; }
HandlerCall ended(vst3::ParamID id) { return {HandlerCall::end_edit, id}; }
// Takes the expected value from a whole Program through normalized_parameter_value, the conversion
// the host value checks below use too, so the doubles can be compared exactly.
HandlerCall performed_program(vst3::ParamID id, const Program& program) {
    return {HandlerCall::perform_edit, id, static_cast<double>(normalized_parameter_value(id, program))};
}
HandlerCall values_changed() { return {HandlerCall::restart_component, 0, 0.0, vst3::kParamValuesChanged}; }

// A patch parameter's host id is its ParamId number; the tests name the blend by kBlendParameterId
// instead.
constexpr vst3::ParamID host_id(ParamId id) { return static_cast<vst3::ParamID>(id); }

// Owns the link, the session and the sink of one instance, so a test can inspect them after its
// app is gone and build another app on the same instance. A test may change options_ before it
// calls build or started.
class EditorAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(store_component_handler(*link_, &handler_), vst3::kResultOk);
        // The tests read the recorded calls straight after a frame, so the sink has to reach the
        // handler within that frame.
        sink_->set_direct(true);
        // A fixed language keeps the results independent of the machine's own settings.
        options_.studio_settings.preferred_languages = [] { return std::vector<std::string>{"en"}; };
        // Records the link and reports success, so no browser opens. It captures the fixture, so
        // an app must not outlive the test that built it.
        options_.launch_link = [this](const std::string& link) -> Result<void, LinkError> {
            launched_.push_back(link);
            return {};
        };
    }

    // Gives null while another editor of this instance exists, so an earlier app must be destroyed
    // first.
    std::unique_ptr<EditorApp> build() { return build_editor_app(sink_, options_); }

    // One drawn frame as a surface runs it: update, then the UI pass with the app's frame.
    void frame(EditorApp& app) {
        // Update runs once per frame and outside the UI pass, because a discarded pass is run
        // again. The discard test repeats these two steps by hand.
        app.update(harness_.handle());
        harness_.run([&](toolkit::Context& ctx) { show(app, ctx); });
    }
    static void show(EditorApp& app, toolkit::Context& ctx) {
        // As the frame driver runs it: the studio page takes its panels from the whole view.
        toolkit::Ui root(ctx, toolkit::UiOptions::at(ctx.input().screen_rect()));
        app.frame(root);
    }
    // A built app after its first frames: drawn until the studio's workers have answered what the first
    // frame asked them (the preset library), with nothing sent to the host yet.
    std::unique_ptr<EditorApp> started() {
        std::unique_ptr<EditorApp> app = build();
        frame(*app);
        // Reads through studio(), which is null until the first update, so this may be called only
        // after the frame above.
        const auto library_pending = [&] {
            const std::unique_ptr<PresetWorker>& presets = app->studio()->state().presets;
            return presets && presets->busy();
        };
        // Keeps drawing while it waits, since the frames take in the worker's reply. 2000 tries of
        // at least 2 ms give the worker 4 seconds or more, after which the check below reports it
        // and the test does not hang.
        for (int tries = 0; library_pending() && tries < 2000; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame(*app);
        }
        EXPECT_FALSE(library_pending());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the worker's wake follows its reply
        frame(*app);
        (void)app->wants_repaint();
        // With the pending repaint taken above and the calls dropped here, a test that finds a
        // call or a repaint knows its own steps caused it.
        handler_.calls.clear();
        return app;
    }

    // Needs a studio, so at least one update must have run on the app.
    static ProgramHistory& history(EditorApp& app) { return app.studio()->state().audition.main(); }
    // The user's edit through the studio's audition interface, as the page's controls send it.
    static void edit(EditorApp& app, const AuditionCommand& command) {
        // A failure returns from this helper only; the calling test runs on.
        ASSERT_TRUE(dispatch_audition_command(history(app), command));
    }
    // Reads the cell afresh on every call, as the host would, and not the editor's copy of it.
    Program cell_program() { return read_program_snapshot(session_->program).program; }
    std::uint64_t cell_generation() { return snapshot_generation(session_->program); }

    MockComponentHandler handler_;  // outlives the link that holds it
    // The studio's preset library lives below the data folder.
    testing::ScopedDataHome data_home_{"veltrane-editor-app"};
    // Link and session are declared before the sink because its initializer takes both.
    std::shared_ptr<HostLink> link_ = create_host_link();
    std::shared_ptr<PluginSession> session_ = std::make_shared<PluginSession>();
    std::shared_ptr<HostEditSink> sink_ = std::make_shared<HostEditSink>(session_, link_);
    toolkit::testing::Harness harness_;
    EditorAppOptions options_;
    std::vector<std::string> launched_;
};

TEST_F(EditorAppTest, OneAppPerInstanceAndDroppingItFreesTheInstance) {
    std::unique_ptr<EditorApp> first = build();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->studio(), nullptr);
    EXPECT_EQ(first->last_applied(), default_program());
    // Nothing has been read yet, so the first update takes the cell whatever its generation is.
    EXPECT_EQ(first->last_generation(), kNoGeneration);
    EXPECT_EQ(first->open_edits().open, OpenHostEdits{}.open);
    EXPECT_EQ(session_->editor_byte.load(), 1);
    EXPECT_TRUE(first->wants_repaint()) << "no studio yet";
    EXPECT_EQ(build(), nullptr) << "a second editor of the same instance";

    frame(*first);
    // Leaves a listen mode and an open audition behind, so the checks after the reset have
    // something to see cleared.
    first->studio()->state().listen_mode = 2;
    first->studio()->state().audition.session() = load_factory_preset(history(*first), 7).value();
    frame(*first);
    ASSERT_EQ(session_->audition_override.present.load(), 1);
    ASSERT_EQ(session_->listen_word.load(), 4u);

    first.reset();
    EXPECT_EQ(session_->editor_byte.load(), 0);
    EXPECT_EQ(session_->listen_word.load(), 0u);
    EXPECT_EQ(session_->audition_override.present.load(), 0);
    // The tests here see each write of the override add 2, so an odd number would mean a write was
    // left half done.
    EXPECT_EQ(session_->audition_override.generation.load() % 2, 0u);
    EXPECT_EQ(sink_.use_count(), 1) << "the app let go of the sink";
    EXPECT_TRUE(build()) << "the instance is free again";
}

TEST_F(EditorAppTest, FirstUpdateBuildsTheHostedStudioOnTheInstancesRings) {
    // The second round has the job worker refused, and the studio must come up in the same hosted
    // state without it. The order matters: options_ keeps the refusing starter once it is set.
    for (const bool threads_start : {true, false}) {
        if (!threads_start) {
            options_.studio_settings.start_job_worker = [](WakeHandle) -> Result<std::unique_ptr<JobWorker>, ThreadStartError> {
                return fail(ThreadStartError{"Cannot start a thread: refused"});
            };
        }
        // Lives in the loop body, so the first app is gone before the second is built; otherwise
        // build would return null.
        std::unique_ptr<EditorApp> app = build();
        app->update(harness_.handle());
        ASSERT_NE(app->studio(), nullptr) << threads_start;
        const StudioState& state = app->studio()->state();
        EXPECT_TRUE(state.hosted);
        EXPECT_EQ(state.files.status, "Host input");
        EXPECT_EQ(state.playback.taps, session_->taps) << "the meters show the host's audio";
        EXPECT_EQ(state.audition.main().current(), default_program());
        // 0 is the generation of a cell nobody has written.
        EXPECT_EQ(app->last_generation(), 0u) << "the cell was read";

        StudioApp* studio = app->studio();
        app->update(harness_.handle());
        EXPECT_EQ(app->studio(), studio) << "built once";
    }
}

TEST_F(EditorAppTest, AFrameThatChangedNothingPublishesNothing) {
    std::unique_ptr<EditorApp> app = started();
    const std::uint64_t generation = cell_generation();
    const std::uint64_t override_generation = session_->audition_override.generation.load();
    for (int i = 0; i < 3; ++i) frame(*app);
    EXPECT_EQ(cell_generation(), generation);
    EXPECT_EQ(session_->audition_override.generation.load(), override_generation);
    EXPECT_TRUE(handler_.calls.empty());
    EXPECT_FALSE(app->wants_repaint());

    // Joined before the check, so the request has been made and nothing depends on timing.
    std::thread([&] { harness_.context().request_repaint(); }).join();
    EXPECT_TRUE(app->wants_repaint()) << "a repaint asked for from another thread";
    EXPECT_FALSE(app->wants_repaint()) << "taken with the first answer";
}

TEST_F(EditorAppTest, AGestureIsOneBeginAPerformPerChangedFrameAndOneEnd) {
    std::unique_ptr<EditorApp> app = started();
    const vst3::ParamID bass = host_id(ParamId::Bass);

    edit(*app, audition::BeginEdit{});
    edit(*app, audition::SetValue{2.0f, ParamId::Bass});
    frame(*app);
    // Expected values come from the history after each frame, so the test does not repeat the
    // parameter's range.
    const Program first = history(*app).current();
    frame(*app);  // the dial held still
    edit(*app, audition::SetValue{3.5f, ParamId::Bass});
    frame(*app);
    const Program second = history(*app).current();
    EXPECT_EQ(cell_program(), second);
    // Three frames but two performs: 2.0 and 3.5 changed the dial, and the frame between them sent
    // nothing.
    EXPECT_EQ(handler_.calls, (std::vector{began(bass), performed_program(bass, first), performed_program(bass, second)}))
        << "no end while the dial is held";

    edit(*app, audition::CommitEdit{});
    frame(*app);
    EXPECT_EQ(handler_.calls.back(), ended(bass));
    EXPECT_EQ(handler_.calls.size(), 4u);
    EXPECT_EQ(app->open_edits().open, OpenHostEdits{}.open);

    // Dragging the morph reports the A/B blend, and has the host read the blended values again.
    handler_.calls.clear();
    edit(*app, audition::BeginEdit{});
    edit(*app, audition::SetMorph{0.25f});
    frame(*app);
    const Program quarter = history(*app).current();
    edit(*app, audition::SetMorph{0.5f});
    frame(*app);
    const Program morphed = history(*app).current();
    edit(*app, audition::CommitEdit{});
    frame(*app);
    // Each frame that moved the morph sends the blend's value and then the restart, inside a
    // single begin and end: 1 + 2 × 2 + 1 = 6 calls.
    EXPECT_EQ(handler_.calls,
              (std::vector{began(kBlendParameterId), performed_program(kBlendParameterId, quarter), values_changed(),
                           performed_program(kBlendParameterId, morphed), values_changed(), ended(kBlendParameterId)}));
    EXPECT_EQ(cell_program().morph, 0.5f);
}

// A host that keeps one value per parameter: what performEdit told it, and on a values-changed restart what
// getParamNormalized answers from the instance's cell, as a host reads every parameter again then.
class RecordingHostValues {
public:
    // Starts from the cell as a host does, so later differences come only from calls that are
    // missing. The session is held by reference and must outlive this object.
    explicit RecordingHostValues(const PluginSession& session) : session_(session) { read_all(); }

    // Replays the calls in order, but a restart reads the cell as it is now and not as it was when
    // the call was made. A step that draws several frames is therefore judged by its final state.
    void take(const std::vector<HandlerCall>& calls) {
        for (const HandlerCall& call : calls) {
            // at() throws for an id outside the list, so a stray id cannot write past the array.
            if (call.method == HandlerCall::perform_edit) values_.at(call.id) = call.value;
            if (call.method == HandlerCall::restart_component && (call.flags & vst3::kParamValuesChanged) != 0) {
                read_all();
            }
        }
    }
    double value(vst3::ParamID id) const { return values_.at(id); }

private:
    void read_all() {
        const Program program = read_program_snapshot(session_.program).program;
        for (vst3::ParamID id = 0; id < values_.size(); ++id) {
            values_[id] = static_cast<double>(normalized_parameter_value(id, program));
        }
    }

    const PluginSession& session_;
    // One value for each patch parameter and one more for the blend.
    std::array<double, kParamCount + 1> values_{};
};

TEST_F(EditorAppTest, HostValuesFollowEveryChangeOfTheEffectivePatch) {
    std::unique_ptr<EditorApp> app = started();
    StudioState& state = app->studio()->state();
    RecordingHostValues host(*session_);
    // Sets up an audition with three equal candidates: factory patch 33 stored over the current
    // Program's globals. It runs within its step, so the candidates start from whatever the steps
    // before it left.
    const auto proposals = [&] {
        Program proposal = history(*app).current();
        store_scene_keep_globals(proposal, Scene{factory_preset_patches()[33], std::nullopt});
        std::vector<ProgramHistory> histories(3, create_program_history());
        for (ProgramHistory& candidate : histories) ASSERT_TRUE(reset_program_history(candidate, proposal));
        state.audition.session() = audition_session_from_proposals(
            AssistProposals{std::move(histories), 0, effective_patch(history(*app).current())});
    };

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    // The steps share one app and build on each other: undo and redo act on the blend before them,
    // and scenes A and B get different presets so that switching between them moves values.
    const std::vector<Step> steps = {
        {"preset load into A", [&] { edit(*app, audition::LoadFactoryPreset{12}); }},
        {"scene switch to B", [&] { edit(*app, audition::SelectScene{SceneSlot::B}); }},
        {"preset load into B", [&] { edit(*app, audition::LoadFactoryPreset{40}); }},
        {"scene switch to A", [&] { edit(*app, audition::SelectScene{SceneSlot::A}); }},
        {"blend", [&] {
             // Two drawn positions within one gesture, so the step also covers a drag whose first
             // reports are already out of date when the host replays them.
             edit(*app, audition::BeginEdit{});
             edit(*app, audition::SetMorph{0.3f});
             frame(*app);
             edit(*app, audition::SetMorph{0.65f});
             frame(*app);
             edit(*app, audition::CommitEdit{});
         }},
        {"undo", [&] { edit(*app, audition::Undo{}); }},
        {"redo", [&] { edit(*app, audition::Redo{}); }},
        {"scene switch to B again", [&] { edit(*app, audition::SelectScene{SceneSlot::B}); }},
        {"undo of the scene switch", [&] { edit(*app, audition::Undo{}); }},
        {"reset", [&] { edit(*app, audition::ResetProgram{}); }},
        {"Mix Assist apply", [&] {
             proposals();
             frame(*app);
             ASSERT_TRUE(keep_proposal_choice(state));
         }},
    };
    for (const Step& step : steps) {
        // Kept to prove that the step did something; a step without effect would pass the
        // comparisons below for nothing.
        const Program before = history(*app).current();
        step.act();
        frame(*app);
        host.take(handler_.calls);
        handler_.calls.clear();
        const Program after = history(*app).current();
        EXPECT_FALSE(after == before) << step.name << " changed nothing";
        ASSERT_EQ(cell_program(), after) << step.name;
        // A value the host was not told about keeps its old number, so a missing perform or
        // restart shows up here under its step and parameter.
        for (vst3::ParamID id = 0; id <= kBlendParameterId; ++id) {
            EXPECT_EQ(host.value(id), static_cast<double>(normalized_parameter_value(id, after)))
                << step.name << ": host parameter " << id;
        }
    }
}

TEST_F(EditorAppTest, HostAutomationDuringADragIsMergedPerParameter) {
    std::unique_ptr<EditorApp> app = started();
    edit(*app, audition::BeginEdit{});
    edit(*app, audition::SetValue{2.0f, ParamId::Bass});
    frame(*app);

    // The host automates Air on its own thread, as the processing call writes the cell.
    std::thread([&] { ASSERT_TRUE(write_host_edit(session_->program, host_id(ParamId::Air), 4.0f)); }).join();
    // The editor moves Bass again from a Program that does not know the new Air, which is what
    // makes the next frame merge with the cell.
    edit(*app, audition::SetValue{3.0f, ParamId::Bass});
    frame(*app);
    EXPECT_EQ(patch_value(history(*app).current().selected_scene().patch, ParamId::Air),
              patch_value(default_program().selected_scene().patch, ParamId::Air))
        << "not taken during the drag";
    edit(*app, audition::CommitEdit{});
    frame(*app);

    // Both sides survive: Bass 3.0 from the drag and Air 4.0 from the host. Writing the editor's
    // whole Program would have put Air back to its default.
    const Program cell = cell_program();
    const Patch& cell_patch = cell.selected_scene().patch;
    EXPECT_EQ(patch_value(cell_patch, ParamId::Bass), 3.0f);
    EXPECT_EQ(patch_value(cell_patch, ParamId::Air), 4.0f);
    app->update(harness_.handle());
    EXPECT_EQ(history(*app).current(), cell_program()) << "the editor follows the cell";
    // Taking the cell's Program clears the undo list, so the finished drag cannot be undone.
    EXPECT_TRUE(history(*app).undo_entries().empty());
    EXPECT_EQ(app->last_generation(), cell_generation());
}

TEST_F(EditorAppTest, AHostProgramChangeReplacesTheProgramOnceNoEditIsOpen) {
    std::unique_ptr<EditorApp> app = started();
    edit(*app, audition::SetValue{1.0f, ParamId::Presence});
    frame(*app);
    // Makes sure there is history to lose before the host's Program arrives.
    ASSERT_FALSE(history(*app).undo_entries().empty());
    handler_.calls.clear();

    // Differs in selected scene, morph and one value, so taking over only a part of it would fail
    // the comparison.
    Program restored = default_program();
    restored.selected = SceneSlot::B;
    restored.morph = 1.0f;
    set_program_value(restored, ParamId::Drive, 6.0f);
    ASSERT_TRUE(store_program_snapshot(session_->program, restored));  // setState
    EXPECT_TRUE(app->wants_repaint());
    frame(*app);
    EXPECT_EQ(history(*app).current(), restored);
    EXPECT_TRUE(history(*app).undo_entries().empty());
    EXPECT_TRUE(history(*app).redo_entries().empty());
    EXPECT_TRUE(handler_.calls.empty()) << "taking the host's Program reports nothing back";

    // During a drag the host's Program waits until the drag has ended.
    edit(*app, audition::BeginEdit{});
    edit(*app, audition::SetMorph{0.5f});
    frame(*app);
    const Program reset = default_program();
    ASSERT_TRUE(store_program_snapshot(session_->program, reset));
    frame(*app);
    // The cell already holds the reset, but the open drag keeps the editor on its own Program.
    EXPECT_NE(history(*app).current(), reset);
    edit(*app, audition::CommitEdit{});
    frame(*app);
    // The frame above closes the drag; with no edit open, the waiting Program is in the history
    // after this update.
    app->update(harness_.handle());
    EXPECT_EQ(history(*app).current(), reset);
}

TEST_F(EditorAppTest, AnInvalidHostProgramIsLeftAloneUntilTheCellChanges) {
    std::unique_ptr<EditorApp> app = started();
    const Program before = history(*app).current();
    // A header naming preset 200 for scene A: the cell's words as a broken writer might leave them.
    session_->program.header.store(session_->program.header.load() | (std::uint64_t{200} << 40));
    // Steps by 2 as the other writes do, so the app sees a changed cell and not a write in
    // progress.
    session_->program.generation.fetch_add(2);
    frame(*app);
    EXPECT_EQ(history(*app).current(), before);
    // The refused generation is remembered, so the app does not read the same broken words again
    // on every frame.
    EXPECT_EQ(app->last_generation(), cell_generation()) << "not read again";
    EXPECT_FALSE(app->wants_repaint());
}

TEST_F(EditorAppTest, AFactoryPresetWithTheSameValuesSendsOnlyValuesChanged) {
    Program host = default_program();
    // Host state with the values of preset 5 but no preset number. It is stored before the app
    // starts, so the first update takes it.
    store_scene_keep_globals(host, Scene{factory_preset_patches()[5], std::nullopt});
    ASSERT_TRUE(store_program_snapshot(session_->program, host));
    std::unique_ptr<EditorApp> app = started();
    ASSERT_EQ(history(*app).current(), host);

    edit(*app, audition::LoadFactoryPreset{5});
    frame(*app);
    // Loading preset 5 changes only the number stored with the scene. No value differs, so there
    // is no begin, perform or end, only the request to read again.
    EXPECT_EQ(handler_.calls, std::vector{values_changed()});
    EXPECT_EQ(cell_program().selected_scene().preset, std::optional<std::uint8_t>(5));
}

TEST_F(EditorAppTest, TheListenWordAndTheAuditionOverrideFollowTheStudio) {
    std::unique_ptr<EditorApp> app = started();
    StudioState& state = app->studio()->state();
    std::atomic<std::uint64_t>& generation = session_->audition_override.generation;
    // Later checks count from here, so they do not rely on how many writes the start made.
    const std::uint64_t start = generation.load();

    state.compare = 1;
    state.listen_mode = 3;
    state.audition.session() = load_factory_preset(state.audition.main(), 12).value();
    frame(*app);
    // The compare flag sits in the lowest bit and the mode above it: 3 × 2 + 1 = 7. Without
    // compare, mode 2 gives 4 and mode 1 gives 2, as other tests here expect.
    EXPECT_EQ(session_->listen_word.load(), 7u);
    EXPECT_EQ(session_->audition_override.present.load(), 1);
    EXPECT_EQ(generation.load(), start + 2);
    const Patch auditioned = *selected_effective_patch(*state.audition.session());
    for (int id = 0; id < kParamCount; ++id)
        EXPECT_EQ(session_->audition_override.values[static_cast<std::size_t>(id)].load(),
                  patch_value(auditioned, static_cast<ParamId>(id)));

    frame(*app);
    EXPECT_EQ(generation.load(), start + 2) << "an unchanged Patch is not written again";

    commit_selected_edit(*state.audition.session(), true);  // locked: the user compares with the Program
    frame(*app);
    EXPECT_EQ(session_->audition_override.present.load(), 0);
    // Withdrawing the override counts as a write of its own, hence 2 more.
    EXPECT_EQ(generation.load(), start + 4);
    EXPECT_EQ(cell_generation(), 0u) << "auditioning never touches the Program";
}

TEST_F(EditorAppTest, ADiscardedPassPublishesNothing) {
    std::unique_ptr<EditorApp> app = started();
    app->studio()->state().listen_mode = 1;
    edit(*app, audition::SetValue{5.0f, ParamId::Bass});
    app->update(harness_.handle());
    harness_.run([&](toolkit::Context& ctx) {
        // The first pass asks to be thrown away and still draws the app, so anything published too
        // early is visible when the second pass begins.
        if (ctx.pass_index() == 0) {
            ctx.request_discard("test");
        } else {
            EXPECT_EQ(session_->listen_word.load(), 0u) << "the discarded pass published";
            EXPECT_EQ(cell_generation(), 0u);
            EXPECT_TRUE(handler_.calls.empty());
        }
        show(*app, ctx);
    });
    EXPECT_EQ(session_->listen_word.load(), 2u);
    EXPECT_EQ(patch_value(cell_program().selected_scene().patch, ParamId::Bass), 5.0f);
    const vst3::ParamID bass = host_id(ParamId::Bass);
    // A value set without BeginEdit is a whole gesture in one frame: begin, perform and end.
    EXPECT_EQ(handler_.calls, (std::vector{began(bass), performed_program(bass, cell_program()), ended(bass)}));
}

TEST_F(EditorAppTest, EditsRacingAHostThreadEndWithTheEditorFollowingTheCell) {
    std::unique_ptr<EditorApp> app = started();
    std::atomic<bool> stop{false};
    // Nothing between here and the join may leave the test early, because destroying a std::thread
    // that is still joinable ends the program.
    std::thread host([&] {
        for (int i = 0; !stop.load(); ++i) (void)write_host_edit(session_->program, host_id(ParamId::Width), float(i % 150));
    });
    edit(*app, audition::BeginEdit{});
    // The drag runs up to about 3.0, so the 3.5 set after the race can be told from all of these.
    for (int i = 1; i <= 30; ++i) {
        edit(*app, audition::SetValue{0.1f * float(i), ParamId::Body});
        frame(*app);
    }
    stop.store(true);
    // From here on nobody else writes the cell, so the comparisons below see a settled state.
    host.join();
    // A frame whose merged write lost too leaves its value out of the cell (on a busy machine every one of
    // them can lose); once the host is quiet, the next value lands even though the editor's view of the cell
    // is stale.
    edit(*app, audition::SetValue{3.5f, ParamId::Body});
    frame(*app);
    edit(*app, audition::CommitEdit{});
    frame(*app);
    app->update(harness_.handle());
    EXPECT_EQ(history(*app).current(), cell_program());
    EXPECT_EQ(patch_value(cell_program().selected_scene().patch, ParamId::Body), 3.5f);
    EXPECT_EQ(app->open_edits().open, OpenHostEdits{}.open);
    EXPECT_FALSE(app->wants_repaint());
}

TEST_F(EditorAppTest, TheHostsLanguageReplacesTheActiveOne) {
    toolkit::Context& ctx = harness_.context();
    EXPECT_EQ(read_host_keys(ctx), ui_kit::language::None);
    // Holds before any app is built, so the flag does not depend on an editor being open.
    EXPECT_EQ(ctx.memory().read<bool>(toolkit::WidgetId::from_text("ostrel-host-handles-open-url")), true);

    std::unique_ptr<EditorApp> app = started();
    // A choice no case below sends, so the first case shows that the host's language replaces it.
    ui_kit::set_ui_language(ctx, ui_kit::language::German);  // the user's own choice
    (void)app->wants_repaint();
    frame(*app);
    EXPECT_EQ(ui_kit::active_language(ctx), ui_kit::language::German) << "no host language: the user's stays";

    struct Case {
        std::uint8_t sent;
        ui_kit::LanguageCode shown;
    };
    // The cases run on one app, each starting from the language the one before it left. 42 comes
    // after 0 and must leave English showing.
    for (const Case c : {Case{6, ui_kit::language::French}, Case{0, ui_kit::language::English},
                         Case{42, ui_kit::language::English}, Case{9, ui_kit::language::Russian}}) {
        store_host_language(ctx, c.sent);
        app->update(harness_.handle());
        EXPECT_EQ(ui_kit::active_language(ctx), c.shown) << int(c.sent);
        // The language is also stored as the selection, under its tag, and not just shown.
        EXPECT_EQ(ui_kit::read_language_selection(ctx), std::string(ui_kit::language_tag(c.shown))) << int(c.sent);
    }
    store_host_language(ctx, 9);
    (void)app->wants_repaint();
    // 9 was the last case too and the pending repaint was taken above, so a repaint now could only
    // come from this update.
    app->update(harness_.handle());
    EXPECT_FALSE(app->wants_repaint()) << "an unchanged language asks for no repaint";
}

TEST_F(EditorAppTest, UnreadAnalysisIsToldApartFromARepaint) {
    std::unique_ptr<EditorApp> app = started();
    ASSERT_FALSE(app->analysis_waiting());
    const MeterSnapshot snapshot{};
    // Fills the ring as the audio side would; push returns how many items were accepted.
    ASSERT_EQ(session_->taps->meters.push(&snapshot, 1), 1u);
    EXPECT_TRUE(app->analysis_waiting());
    EXPECT_FALSE(app->wants_repaint()) << "only the meters would move";
    frame(*app);  // the controller step drains the rings
    EXPECT_FALSE(app->analysis_waiting());
}

TEST_F(EditorAppTest, LinksGoThroughTheOpener) {
    std::unique_ptr<EditorApp> app = started();
    app->open_link(" https://ostrelsoftware.com/manual ");
    app->open_link("https://example.com/");
    // The first link arrives with its surrounding spaces removed, and the second never reaches
    // launch_link.
    EXPECT_EQ(launched_, std::vector<std::string>{"https://ostrelsoftware.com/manual"});
}

TEST_F(EditorAppTest, EndEditsClosesWhatAGestureLeftOpen) {
    std::unique_ptr<EditorApp> app = started();
    edit(*app, audition::BeginEdit{});
    edit(*app, audition::SetValue{-3.0f, ParamId::Balance});
    frame(*app);
    // No CommitEdit was sent and no frame follows, so the end call can only come from end_edits
    // itself.
    app->end_edits();
    EXPECT_EQ(handler_.calls.back(), ended(host_id(ParamId::Balance)));
}

}  // namespace
}  // namespace veltrane::plugin
