// Handing jobs to the worker: which requests run, wait or are refused, with the texts the user reads, and
// the small state operations the submission uses.

#include "app/shell/job_submission.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/state/project_path.h"
#include "app/state/studio_operations.h"
#include "core/mixbus/factory_presets.h"
#include "engine/api/program.h"
#include "toolkit/testing/harness.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;

// The folder comes from a macro set when the test is built, so the fixtures are read from the
// source tree and not looked up relative to the working directory.
std::string fixture(const char* name) { return std::string(VELTRANE_SOURCE_DIR) + "/tests/fixtures/audio/" + name; }

// The 2 * 4800 interleaved samples are 4800 stereo frames, 0.1 s at 48000 Hz, which keeps jobs on
// this track short.
SharedTrack submission_track() {
    return track_from_interleaved(48000, std::vector<float>(2 * 4800, 0.1f)).value();
}

// The state with a real job worker.
class JobSubmission : public ::testing::Test {
protected:
    // Replaces the queue the state was built with. Without a worker, submit_job drops requests
    // silently, so every test of this fixture depends on this step.
    void SetUp() override { state_.jobs = JobQueue(std::move(spawn_job_worker(WakeHandle{}).value())); }

    // Takes replies like the window's frames until no job runs or waits, at most 15 s.
    void settle() {
        // 3000 rounds of 5 ms make the 15 s, not counting the time spent in the polls. A parked
        // job counts as unfinished too, so the loop does not stop between the end of one job and
        // the start of the next.
        for (int i = 0; i < 3000 && (state_.jobs.busy() || state_.jobs.has_parked()); ++i) {
            poll_job_replies(state_, harness_.context());
            std::this_thread::sleep_for(5ms);
        }
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // later checks still run.
        ASSERT_FALSE(state_.jobs.busy());
    }

    // Members are destroyed in reverse order, so the state and its job queue go before the
    // harness.
    toolkit::testing::Harness harness_;
    StudioState state_{false};
};

TEST_F(JobSubmission, ANewerOpenCancelsTheRunningOpenAndOtherJobsAreRefused) {
    // No reply is taken before settle(), so the texts checked until then come from the submissions
    // alone and not from a finished job.
    submit_job(state_, job::TryDemo{});
    EXPECT_TRUE(state_.jobs.busy());
    EXPECT_EQ(state_.files.status, "Analyzing");

    // The track is valid, so the refusal comes from the running demo. An export is not parked as a
    // newer open is; the user gets the text both as status and as failure.
    submit_job(state_, job::ExportWav{"/tmp/never.wav", submission_track(), WavFormat::Pcm16});
    EXPECT_EQ(state_.files.status, "Finish the current task first");
    EXPECT_EQ(state_.files.failure, "Finish the current task first");
    EXPECT_FALSE(state_.jobs.has_parked()) << "nothing is queued";

    // An open is the exception to the refusal: it is parked, and the running open is asked to
    // cancel so that the parked one gets its turn.
    submit_job(state_, job::OpenAudio{fixture("ramp_s16_stereo.wav")});
    EXPECT_TRUE(state_.jobs.has_parked());
    EXPECT_TRUE(state_.jobs.progress()->cancel_requested());
    submit_job(state_, job::OpenAudio{fixture("ramp_s24_stereo.flac")});  // replaces the parked one

    settle();
    ASSERT_TRUE(state_.files.source.has_value());
    // Three opens were submitted, and only the last may end up as the source: the demo was
    // cancelled and the first fixture was replaced while parked.
    EXPECT_EQ(state_.files.source->path, fixture("ramp_s24_stereo.flac"));
    EXPECT_TRUE(state_.files.source->analysis.has_value());
    EXPECT_EQ(state_.files.status, "Ready");
    EXPECT_FALSE(state_.jobs.has_parked());
}

TEST_F(JobSubmission, AnIdleSendSetsTheKindsTextsAndFlags) {
    // Armed first, so that the check after the submission shows the open itself disarming it.
    state_.audition.arm_mix_assist();
    // The missing file does not stop the submission. The job goes out with its normal texts, and
    // the failure shows only once settle() has taken the reply.
    submit_job(state_, job::OpenProject{"/nowhere/song.vtproject"});
    EXPECT_EQ(state_.files.status, "Open project");
    EXPECT_EQ(state_.progress_caption, "Open project");
    EXPECT_FALSE(state_.saving);
    EXPECT_FALSE(state_.audition.mix_assist_armed()) << "an open disarms Mix Assist";
    settle();
    EXPECT_EQ(state_.files.status, "Invalid project");

    // With a source loaded, opening audio shows its caption; a failed save clears the saving flag.
    state_.files.source = LoadedAudio{"/a.wav", "a.wav", submission_track(), std::nullopt};
    EXPECT_EQ(job_progress_caption(job::OpenAudio{"b.wav"}, true), "Open audio");
    state_.audition.arm_mix_assist();
    // Needs the source set above: without a track no snapshot can be built and the call changes
    // nothing.
    save_project_to(state_, "/nowhere/out.vtproject");
    EXPECT_EQ(state_.files.status, "Save project");
    EXPECT_TRUE(state_.saving);
    EXPECT_EQ(state_.progress_caption, std::nullopt);
    EXPECT_TRUE(state_.audition.mix_assist_armed()) << "only opens disarm it";
}

TEST(JobTexts, StatusTextAndCaptionOfEachKind) {
    const SharedTrack track = submission_track();
    // The two caption columns differ only for the demo and for opening audio, which show a caption
    // when a source is already loaded; opening a project shows one either way.
    const struct {
        JobKind job;
        const char* status;
        std::optional<std::string_view> caption_loaded;
        std::optional<std::string_view> caption_empty;
    } rows[] = {
        {job::TryDemo{}, "Analyzing", "Open audio", std::nullopt},
        {job::OpenProject{"p"}, "Open project", "Open project", "Open project"},
        {job::SaveProject{"p", {}}, "Save project", std::nullopt, std::nullopt},
        {job::OpenAudio{"a"}, "Analyzing", "Open audio", std::nullopt},
        {job::LoadReference{"r"}, "Analyzing", std::nullopt, std::nullopt},
        {job::ExportWav{"e", track, WavFormat::Pcm24}, "Export", std::nullopt, std::nullopt},
        {job::SavePresetFile{"s"}, "Save preset", std::nullopt, std::nullopt},
        {job::LoadPresetFile{"l"}, "Load preset", std::nullopt, std::nullopt},
        {job::AdjustLevel{track, -14.0f}, "Analyzing", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.job.index());
        EXPECT_EQ(job_status_text(row.job), row.status);
        EXPECT_EQ(job_progress_caption(row.job, true), row.caption_loaded);
        EXPECT_EQ(job_progress_caption(row.job, false), row.caption_empty);
    }
}

TEST_F(JobSubmission, SendCodes) {
    state_.files.source = LoadedAudio{"/a.wav", "a.wav", submission_track(), std::nullopt};
    std::optional<ProjectSnapshot> snapshot = build_project_snapshot(state_);
    ASSERT_TRUE(snapshot.has_value());
    // The Program changes after the snapshot was taken: the save is refused with 0.
    ASSERT_TRUE(apply_program_edit(state_.audition.main(), default_program()).ok());
    // The refusal comes before anything reaches the worker, so the queue stays idle.
    EXPECT_EQ(send_job(state_.jobs, state_.audition.main(), job::SaveProject{"/tmp/x.vtproject", *snapshot}), 0);
    EXPECT_FALSE(state_.jobs.busy());

    // Set by hand so that the refused submission has a flag to clear; the same outdated snapshot
    // now goes through submit_job, which turns the code into texts.
    state_.saving = true;
    submit_job(state_, job::SaveProject{"/tmp/x.vtproject", *snapshot});
    EXPECT_EQ(state_.files.status, "File error");
    EXPECT_EQ(state_.files.failure, "File error");
    EXPECT_FALSE(state_.saving);

    // Success means only that the job was handed over. The missing file does not affect this code.
    EXPECT_EQ(send_job(state_.jobs, state_.audition.main(), job::LoadPresetFile{"/nowhere.veltrane"}), kSuccessCode);
    EXPECT_EQ(send_job(state_.jobs, state_.audition.main(), job::LoadPresetFile{"/nowhere.veltrane"}),
              code_of(EngineError::Busy));
    settle();
}

TEST(JobSubmissionWithoutWorker, RequestsAreDroppedSilently) {
    StudioState state(false);
    // send_job reports Busy without a worker as well, yet submit_job shows no text here, unlike a
    // refusal during a running job.
    submit_job(state, job::TryDemo{});
    EXPECT_EQ(state.files.status, "Ready");
    EXPECT_TRUE(state.files.failure.empty());
    EXPECT_FALSE(try_recv_job_reply(state.jobs).has_value());
    EXPECT_EQ(send_job(state.jobs, state.audition.main(), job::TryDemo{}), code_of(EngineError::Busy));
}

TEST(ShowSendErrorStatus, MapsEachCodeAfterClearingTheJobFlags) {
    // Code 2 leaves both texts alone but still clears the flags, while codes without a text of
    // their own, such as 200, fall back to "File error".
    const struct {
        uint8_t code;
        const char* status;
        const char* failure;  // "-": unchanged
    } rows[] = {
        {2, "Ready", "-"},
        {11, "Invalid project", "Invalid project"},
        {12, "Device unavailable", "Device unavailable"},
        {13, "Device unavailable", "Device unavailable"},
        {14, "Device unavailable", "Device unavailable"},
        {15, "Finish the current task first", "Finish the current task first"},
        {0, "File error", "File error"},
        {3, "File error", "File error"},
        {200, "File error", "File error"},
    };
    for (const auto& row : rows) {
        // Cast because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(row.code));
        StudioState state(false);
        state.progress_caption = "Open audio";
        state.saving = true;
        state.audition.arm_mix_assist();
        state.files.failure = "-";
        show_send_error_status(state, row.code);
        EXPECT_EQ(state.files.status, row.status);
        EXPECT_EQ(state.files.failure, row.failure);
        EXPECT_FALSE(state.progress_caption.has_value());
        EXPECT_FALSE(state.saving);
        EXPECT_FALSE(state.audition.mix_assist_armed());
    }
}

TEST(ProjectSnapshotBuilder, TakesTheLoadedStateWithThePositionClamped) {
    StudioState state(false);
    EXPECT_FALSE(build_project_snapshot(state).has_value()) << "no source track";
    save_project_to(state, "/tmp/never.vtproject");
    EXPECT_EQ(state.files.status, "Ready") << "nothing happens";

    const SharedTrack source = submission_track();
    const SharedTrack reference = submission_track();
    state.files.source = LoadedAudio{"/a/mix.wav", "mix.wav", source, std::nullopt};
    state.files.reference = LoadedAudio{"/a/ref.flac", "ref.flac", reference, std::nullopt};
    state.selection = Passage{0.25f, 0.5f, -14.0f};
    state.repeat = true;
    // Positions are held to 0 to 1: 1.7 becomes 1, -0.5 becomes 0 and 0.3 passes unchanged, so
    // exact comparison works. The first pair names its type so that the others can be plain
    // braces.
    for (const auto& [position, kept] : {std::pair{1.7f, 1.0f}, {-0.5f, 0.0f}, {0.3f, 0.3f}}) {
        state.playback.position = position;
        const std::optional<ProjectSnapshot> snapshot = build_project_snapshot(state);
        ASSERT_TRUE(snapshot.has_value());
        EXPECT_EQ(snapshot->play_position, kept);
        EXPECT_EQ(snapshot->source.name, "mix.wav");
        EXPECT_EQ(snapshot->source.audio, source);
        ASSERT_TRUE(snapshot->reference.has_value());
        EXPECT_EQ(snapshot->reference->name, "ref.flac");
        EXPECT_EQ(snapshot->reference->audio, reference);
        EXPECT_EQ(snapshot->selection, state.selection);
        EXPECT_TRUE(snapshot->repeat);
        EXPECT_EQ(snapshot->program, state.audition.main().current());
    }
}

TEST(StateOperations, OpenPathsRecentListsScenesAndTaps) {
    // Case does not matter, but the extension must come last and follow a name: "x.vtproject.wav"
    // and a bare ".vtproject" are both opened as audio.
    const struct {
        const char* path;
        bool project;
    } paths[] = {{"song.vtproject", true}, {"song.VTPROJECT", true}, {"/a/b.VtProject", true},
                 {"song.wav", false},      {"x.vtproject.wav", false}, {".vtproject", false}};
    for (const auto& row : paths) {
        SCOPED_TRACE(row.path);
        const JobKind job = classify_open_path(row.path);
        if (row.project) {
            ASSERT_TRUE(std::holds_alternative<job::OpenProject>(job));
            EXPECT_EQ(std::get<job::OpenProject>(job).path, row.path);
        } else {
            ASSERT_TRUE(std::holds_alternative<job::OpenAudio>(job));
            EXPECT_EQ(std::get<job::OpenAudio>(job).path, row.path);
        }
    }

    // Filtering happens in place, dropping the empty entry and the audio file while keeping the
    // order and spelling of the rest.
    std::vector<std::string> recent = {"a.vtproject", "", "b.wav", "C.VTPROJECT"};
    retain_project_paths(recent);
    EXPECT_EQ(recent, (std::vector<std::string>{"a.vtproject", "C.VTPROJECT"}));

    ProgramHistory history = create_program_history();
    Program program = history.current();
    // At either end of the morph a single scene counts, so the effective patch equals that scene's
    // exactly. The history carries over between rounds: 0 matches the starting program and adds no
    // undo step, then 1 adds one.
    for (const float morph : {0.0f, 1.0f}) {
        program.morph = morph;
        ASSERT_TRUE(apply_program_edit(history, program).ok());
        const ProgramView view = summarize_scene(history);
        EXPECT_EQ(view.effective, program.scenes[morph == 0.0f ? 0 : 1].patch);
        EXPECT_EQ(view.program, program);
        EXPECT_EQ(view.can_undo, morph == 1.0f) << "the first edit changed nothing";
        EXPECT_FALSE(view.can_redo);
    }

    const auto taps = new_analysis_taps_arc();
    EXPECT_NE(taps, nullptr);
    // The first record is still held here, so the second cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(new_analysis_taps_arc(), taps) << "a new record each time";
}

}  // namespace
}  // namespace veltrane
