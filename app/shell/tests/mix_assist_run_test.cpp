// Mix Assist runs in the application: the frame's signal from a decoded file or the live analysis, the
// failure text of a run without signal, the comparison beside the job worker, keeping a proposal and the
// comparison result of one exact pair of Patches.

#include "app/shell/mix_assist_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <thread>

#include "base/test_support/scratch_folder.h"
#include "app/shell/job_submission.h"
#include "base/test_support/process_threads.h"
#include "base/test_support/run_program.h"
#include "engine/api/program.h"
#include "engine/audition/comparison_upkeep.h"
#include "toolkit/testing/harness.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A 3-s 440 Hz stereo tone written by sox, in a folder removed when the test program ends.
const fs::path& tone_file() {
    static const test::ScratchFolder folder("assist-tone");
    static const fs::path path = [] {
        fs::path file = folder / "tone.wav";
        const auto run = test::run_program(
            {"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", file.string(), "synth", "3", "sine", "440", "vol", "0.5"});
        EXPECT_EQ(run.status, 0) << run.output;
        return file;
    }();
    return path;
}

// A new thread names itself as it starts, so the name may take a moment to show.
bool thread_runs(const std::string& system_name) {
    for (int i = 0; i < 400; ++i) {
        const std::vector<std::string> names = test_support::process_thread_names();
        if (std::find(names.begin(), names.end(), system_name) != names.end()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// Takes job replies like the window's frames, running the Mix Assist step each frame, at most 15 s.
void run_frames_until_settled(StudioState& app) {
    toolkit::testing::Harness harness;
    for (int i = 0; i < 3000 && (app.jobs.busy() || app.jobs.has_parked()); ++i) {
        start_mix_assist(app);
        poll_job_replies(app, harness.context());
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(app.jobs.busy());
}

void wait_for_outcome(StudioState& app) {
    AuditionSession& session = *app.audition.session();
    for (int i = 0; i < 60000 && !session.comparison->outcome; ++i) {
        refresh_comparison(session, app.audition.main());
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(session.comparison->outcome.has_value());
}

TEST(MixAssistRun, AnArmedRunWaitsForTheAnalysisThenProposesAndMeasures) {
    StudioState app(false);
    app.jobs = JobQueue(std::move(spawn_job_worker(WakeHandle{}).value()));
    submit_job(app, job::OpenAudio{tone_file().string()});
    app.audition.arm_mix_assist();
    start_mix_assist(app);
    EXPECT_TRUE(app.audition.mix_assist_armed()) << "the analysis is still to come";
    EXPECT_TRUE(app.files.failure.empty());

    run_frames_until_settled(app);
    start_mix_assist(app);
    ASSERT_TRUE(app.audition.session().has_value()) << app.files.failure;
    EXPECT_FALSE(app.audition.mix_assist_armed());
    EXPECT_TRUE(app.page.comparison_shown);
    EXPECT_EQ(app.audition.session()->histories.size(), 3u);
    ASSERT_TRUE(app.audition.session()->comparison.has_value());
    EXPECT_TRUE(thread_runs("Veltrane compar"));

    wait_for_outcome(app);
    const ComparisonLink& link = *app.audition.session()->comparison;
    const PatchPair pair = *link.last_pair;
    const std::optional<ComparisonOutcome> result = comparison_result_for(link, pair.first, pair.second);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(std::holds_alternative<SharedReportPair>(*result)) << "a ready result";

    // One value or one switch apart is another pair.
    Patch nudged = pair.second;
    nudged.values[0] = std::nextafter(nudged.values[0], 2.0f);
    EXPECT_FALSE(comparison_result_for(link, pair.first, nudged));
    Patch switched = pair.first;
    switched.switches[0] ^= 1;
    EXPECT_FALSE(comparison_result_for(link, switched, pair.second));
    EXPECT_FALSE(comparison_result_for(link, pair.second, pair.first));

    // Keeping the chosen proposal puts it into the selected scene and ends the proposals.
    const Patch chosen = effective_patch_of_selected(*app.audition.session());
    EXPECT_TRUE(keep_proposal_choice(app));
    EXPECT_FALSE(app.audition.session().has_value());
    EXPECT_EQ(effective_patch(app.audition.main().current()), chosen);
    EXPECT_TRUE(keep_proposal_choice(app)) << "without proposals: true, nothing else";
}

TEST(MixAssistRun, WithoutSignalTheRunDisarmsWithItsText) {
    const SharedTrack track = track_from_interleaved(48000, std::vector<float>(2 * 4800, 0.1f)).value();
    const struct {
        const char* name;
        bool with_track;
    } rows[] = {{"nothing loaded, no job", false}, {"a track whose analysis never came", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StudioState app(false);
        if (row.with_track) app.files.source = LoadedAudio{std::nullopt, "tone.wav", track, std::nullopt};
        start_mix_assist(app);
        EXPECT_TRUE(app.files.failure.empty()) << "not armed: nothing";
        app.audition.arm_mix_assist();
        start_mix_assist(app);
        EXPECT_EQ(app.files.failure, "No signal to analyze");
        EXPECT_FALSE(app.audition.mix_assist_armed());
        EXPECT_FALSE(app.page.comparison_shown);
    }
}

TEST(MixAssistRun, LiveInputWaitsSilentlyForFullCoverage) {
    StudioState app(false);
    app.live = true;
    LiveViewState& view = app.playback.live_view;
    set_live_analysis_mode(view, 1);
    app.audition.arm_mix_assist();

    const uint32_t window = live_window_frames(view.live_analysis);
    BandEnergies bands{};
    for (BandEnergy& band : bands) band = {0.01f, 0.01f, 0.005f};
    std::vector<ScopeFrame> frames(window);
    uint64_t n = 0;
    for (int w = 0; w < 40 && app.audition.mix_assist_armed(); ++w) {
        for (ScopeFrame& frame : frames) {
            const float s = 0.3f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * float(n++) / 48000.0f);
            frame = {s, s * 0.8f, s, s * 0.8f};
        }
        feed_live_analysis(view.live_analysis, frames, bands, 1);
        const bool full = live_analysis_coverage(view.live_analysis) >= 1.0f;
        start_mix_assist(app);
        EXPECT_TRUE(app.files.failure.empty()) << "window " << w;
        EXPECT_EQ(app.audition.mix_assist_armed(), !full) << "window " << w;
    }
    ASSERT_TRUE(app.audition.session().has_value());
    EXPECT_TRUE(app.page.comparison_shown);
    EXPECT_FALSE(app.audition.session()->comparison) << "no job worker runs beside it";
}

}  // namespace
}  // namespace veltrane
