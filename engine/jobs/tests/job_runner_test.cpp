/*
 * Drives a real job worker through its two ends, sending requests and polling for replies, and
 * checks the order of replies, the error codes, progress and cancelling. The worker thread runs a
 * job, hands over its replies and wakes the window; the fixture plays that window and notes the
 * progress at each wake under a mutex. A job may send a decoded track early, and its next reply
 * without one ends it, which is what the fixture's `run` waits for. The last two tests use no
 * window and only check that dropping a busy or blocked worker returns.
 */
#include "engine/jobs/job_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <vector>

#include "core/mixbus/factory_presets.h"
#include "engine/tracks/track_loading.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Stereo noise at 48 kHz, two samples per frame, so 48000 frames last one second. The fixed seed
// makes equal calls give equal samples, and shorter tracks are a prefix of longer ones.
SharedTrack noise_track(std::size_t frames) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
    std::vector<float> samples(2 * frames);
    for (float& s : samples) s = uniform(random);
    return track_from_interleaved(48000, std::move(samples)).value();
}

// VELTRANE_SOURCE_DIR has to be defined by the build as a string literal.
std::string fixture(const char* name) { return std::string(VELTRANE_SOURCE_DIR) + "/tests/fixtures/audio/" + name; }

// Takes both tracks by value and moves them in. With std::nullopt the snapshot's own `reference`
// is left untouched, which the tests rely on being empty.
ProjectSnapshot project_of(SharedTrack source, std::optional<SharedTrack> reference) {
    ProjectSnapshot snapshot;
    snapshot.source = {"Final mix.wav", std::move(source)};
    if (reference) snapshot.reference = SnapshotAudio{"Reference.flac", std::move(*reference)};
    snapshot.play_position = 0.25f;
    snapshot.program = default_history_program();
    return snapshot;
}

// A decoded track is the one reply that promises another. Failures count as final too, so waiting
// for a final reply also ends when a job fails.
bool is_final(const JobReply& reply) { return !std::holds_alternative<reply::TrackDecoded>(reply); }

// A worker with a window that notes the progress at every wake; `on_wake` may act from the worker thread.
class JobWorkerTest : public ::testing::Test {
protected:
    // The folder is named after the test and cleared first, so files left by an aborted run cannot
    // satisfy an existence check.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("veltrane_jobs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        worker_ = std::move(spawn_job_worker(wake_).value());
        // The window is attached once `worker_` is set, and detached before it is reset: the wake reads it on
        // the worker thread.
        wake_.attach([this] {
            // `on_wake` runs with this lock held, so it must not call `seen()`: the mutex is not
            // recursive and the worker thread would block on itself.
            std::lock_guard lock(mutex_);
            seen_.push_back(worker_->progress().progress());
            if (on_wake) on_wake(*worker_);
        });
    }
    // Members are destroyed in reverse order, so `mutex_` and `seen_` would go before `worker_`.
    // Detaching and resetting here ends the worker while everything its wake uses still exists,
    // and before the folder it may be writing to is removed.
    void TearDown() override {
        wake_.detach();
        worker_.reset();
        fs::remove_all(dir_);
    }

    // Polls 3000 times at 5 ms, at least 15 s in total. On a timeout it records the failure and
    // returns a made-up JobFailed; since that counts as final, `run` leaves its loop instead of
    // waiting again.
    JobReply next_reply() {
        for (int i = 0; i < 3000; ++i) {
            if (auto reply = worker_->try_receive()) return std::move(*reply);
            std::this_thread::sleep_for(5ms);
        }
        ADD_FAILURE() << "no reply within 15 s";
        return reply::JobFailed{EngineError::Busy, {}, {}};
    }

    // Returns a copy, because the worker thread may append to the list at any moment.
    std::vector<float> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    // Every reply of one job up to its final one, and the wakes the window saw meanwhile.
    struct Answered {
        std::vector<JobReply> replies;
        std::size_t wakes = 0;
    };
    Answered run(JobRequest request) {
        // Counted before sending: the worker may wake the window before `send` has even returned,
        // and those wakes belong to this job.
        const std::size_t before = seen().size();
        EXPECT_TRUE(worker_->send(std::move(request)));
        Answered answered;
        do {
            answered.replies.push_back(next_reply());
        } while (!is_final(answered.replies.back()));
        // The worker wakes the window after handing a reply over; give the last wake its moment.
        for (int i = 0; i < 200 && seen().size() - before < answered.replies.size(); ++i) std::this_thread::sleep_for(5ms);
        // Includes progress wakes, so the number can exceed the replies. The wait above gives up
        // after about a second and leaves a shortfall for the caller to notice.
        answered.wakes = seen().size() - before;
        return answered;
    }

    fs::path dir_;
    // Called on the worker thread but assigned without the lock, so set it only while no job is
    // running.
    std::function<void(JobWorker&)> on_wake;
    std::unique_ptr<JobWorker> worker_;

private:
    WakeHandle wake_;
    std::mutex mutex_;
    std::vector<float> seen_;
};

TEST_F(JobWorkerTest, TheDemoSendsItsTrackBeforeItsAnalysis) {
    ASSERT_TRUE(worker_->send({job::TryDemo{}, default_patch()}));
    const JobReply first = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::TrackDecoded>(first));
    const auto& decoded = std::get<reply::TrackDecoded>(first);
    EXPECT_FALSE(decoded.path.has_value());
    // The same length the acceptance run reports for its render, about 18.5 s at 48 kHz.
    EXPECT_EQ(decoded.track->frames(), 886154u);

    const JobReply second = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::AudioOpened>(second));
    const auto& opened = std::get<reply::AudioOpened>(second);
    EXPECT_TRUE(opened.demo);
    // The analysis refers to the track already delivered, not to a second decode of it.
    EXPECT_EQ(opened.track, decoded.track);
    EXPECT_TRUE(opened.analysis.loudest_passage.has_value());
    EXPECT_EQ(worker_->progress().progress(), 1.0f);
    // The wake that follows the early reply shows where the analysis starts.
    const std::vector<float> progress = seen();
    // An exact match on 0.2f, so the progress must have been set to that very value when the wake
    // came; a wake merely passing nearby does not count.
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.2f), progress.end());
}

TEST_F(JobWorkerTest, EveryKindRunsEndToEndWithOneFinalReplyAndAWakeAfterEachReply) {
    const std::string project = (dir_ / "session.vtproject").string();
    const std::string preset = (dir_ / "mine.veltrane").string();
    const SharedTrack track = load_audio_track(fixture("ramp_s24_stereo.flac")).value();
    // The expected index is taken from a default-made reply, so the table stays right if the reply
    // variant is reordered.
    struct Case {
        JobRequest request;
        std::size_t final_index;  // the variant index of the final reply
        std::size_t replies;
    };
    // In order: the save makes the project the open reads, the preset save the file the load reads.
    Case cases[] = {
        {{job::TryDemo{}, default_patch()}, JobReply(reply::AudioOpened{}).index(), 2},
        {{job::SaveProject{project, project_of(noise_track(4800), noise_track(2400))}, default_patch()},
         JobReply(reply::ProjectSaved{}).index(), 1},
        {{job::OpenProject{project}, default_patch()}, JobReply(reply::ProjectOpened{}).index(), 1},
        {{job::OpenAudio{fixture("ramp_s16_stereo.wav")}, default_patch()}, JobReply(reply::AudioOpened{}).index(), 2},
        {{job::LoadReference{fixture("ramp_s24_stereo.flac")}, default_patch()},
         JobReply(reply::ReferenceOpened{}).index(), 1},
        {{job::ExportWav{(dir_ / "mix.wav").string(), track, WavFormat::Pcm16}, default_patch()},
         JobReply(reply::Exported{}).index(), 1},
        {{job::SavePresetFile{preset}, factory_preset_patches()[3]}, JobReply(reply::PresetSaved{}).index(), 1},
        {{job::LoadPresetFile{preset}, default_patch()}, JobReply(reply::PresetLoaded{}).index(), 1},
        {{job::AdjustLevel{noise_track(48000 * 2), -18.0f}, default_patch()}, JobReply(reply::LevelAdjusted{}).index(),
         1},
    };
    for (Case& c : cases) {
        // The position in the job variant, not the row of this table. It is read before the
        // request is moved away.
        const std::size_t kind = c.request.job.index();
        SCOPED_TRACE(kind);
        const Answered answered = run(std::move(c.request));
        ASSERT_EQ(answered.replies.size(), c.replies);
        EXPECT_EQ(answered.replies.back().index(), c.final_index);
        if (c.replies == 2) {
            // The decoded track comes first and is the one the analysis belongs to.
            const auto& decoded = std::get<reply::TrackDecoded>(answered.replies[0]);
            EXPECT_EQ(decoded.track, std::get<reply::AudioOpened>(answered.replies[1]).track);
            // Of the two jobs that decode a track first, only the one opening a file has a path to
            // report. This relies on OpenAudio being alternative 3 of the job variant, so
            // reordering that variant breaks the check.
            EXPECT_EQ(decoded.path.has_value(), kind == 3);
        }
        // At least one wake per reply; progress wakes come on top, so equality would be too
        // strict.
        EXPECT_GE(answered.wakes, answered.replies.size());
        EXPECT_FALSE(worker_->try_receive().has_value()) << "nothing beyond the final reply";
    }
    EXPECT_TRUE(fs::exists(dir_ / "mix.wav"));
}

TEST_F(JobWorkerTest, AProjectOpensWithBothAnalysesAndItsProgressInItsStretches) {
    const std::string path = (dir_ / "with_reference.vtproject").string();
    ProjectSnapshot saved = project_of(noise_track(48000), noise_track(24000));
    ASSERT_EQ(run({job::SaveProject{path, saved}, default_patch()}).replies.back().index(),
              JobReply(reply::ProjectSaved{}).index());

    // Marks where the opening starts in the list. The save above ran its own progress up, and
    // joined together the two runs would not be sorted.
    const std::size_t before = seen().size();
    const Answered answered = run({job::OpenProject{path}, default_patch()});
    ASSERT_EQ(answered.replies.size(), 1u);
    const auto* opened = std::get_if<reply::ProjectOpened>(&answered.replies[0]);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->path, path);
    EXPECT_EQ(opened->snapshot.source.name, "Final mix.wav");
    ASSERT_TRUE(opened->snapshot.reference.has_value());
    // The reference is half the source's length, so swapped tracks would be noticed.
    EXPECT_EQ(opened->snapshot.reference->audio->frames(), 24000u);
    EXPECT_TRUE(opened->reference_analysis.has_value());
    EXPECT_EQ(opened->source_analysis.slot_peaks.size(), static_cast<std::size_t>(kOverviewSlots));

    // The bundle's sink wakes on whole percents below 0.4; the analyses follow up to 1.
    const std::vector<float> all = seen();
    const std::vector<float> progress(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    ASSERT_FALSE(progress.empty());
    // Equal neighbours are allowed, a step back is not, so the stretches of the bundle and the
    // analyses have to join without overlapping.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float x) { return x > 0.0f && x <= 0.4f; }));
    EXPECT_EQ(progress.back(), 1.0f);

    // Without a reference there is no reference analysis.
    const std::string plain = (dir_ / "plain.vtproject").string();
    ASSERT_EQ(run({job::SaveProject{plain, project_of(noise_track(4800), std::nullopt)}, default_patch()})
                  .replies.back()
                  .index(),
              JobReply(reply::ProjectSaved{}).index());
    const Answered without = run({job::OpenProject{plain}, default_patch()});
    const auto* opened_plain = std::get_if<reply::ProjectOpened>(&without.replies.back());
    ASSERT_NE(opened_plain, nullptr);
    EXPECT_FALSE(opened_plain->reference_analysis.has_value());
    EXPECT_FALSE(opened_plain->snapshot.reference.has_value());
}

TEST_F(JobWorkerTest, ProjectFailuresKeepTheirCodeUnlessTheUserCancelled) {
    std::ofstream(dir_ / "broken.vtproject") << "not a zip";
    // The file exists but is not a bundle, which must come back as a damaged project and not as a
    // decoding failure.
    JobReply broken = run({job::OpenProject{(dir_ / "broken.vtproject").string()}, default_patch()}).replies.back();
    ASSERT_TRUE(std::holds_alternative<reply::JobFailed>(broken));
    EXPECT_EQ(std::get<reply::JobFailed>(broken).error, EngineError::Project);

    // The parent folder does not exist, so the save has nowhere to put its file.
    const std::string nowhere = (dir_ / "missing-folder" / "a.vtproject").string();
    JobReply unwritable =
        run({job::SaveProject{nowhere, project_of(noise_track(4800), std::nullopt)}, default_patch()}).replies.back();
    ASSERT_TRUE(std::holds_alternative<reply::JobFailed>(unwritable));
    EXPECT_EQ(std::get<reply::JobFailed>(unwritable).error, EngineError::Write);

    // The user cancels while the save writes its audio: the save stops and says so, and nothing is left.
    on_wake = [](JobWorker& worker) {
        if (worker.progress().progress() > 0.05f) worker.progress().request_cancel();
    };
    const std::string target = (dir_ / "cancelled.vtproject").string();
    JobReply cancelled =
        run({job::SaveProject{target, project_of(noise_track(48000 * 20), std::nullopt)}, default_patch()})
            .replies.back();
    ASSERT_TRUE(std::holds_alternative<reply::JobFailed>(cancelled));
    EXPECT_EQ(std::get<reply::JobFailed>(cancelled).error, EngineError::Cancelled);
    EXPECT_FALSE(fs::exists(target));
}

// A track already handed over is not taken back. Whoever receives it has to expect a failure as
// the second reply.
TEST_F(JobWorkerTest, CancellingDuringTheAnalysisFailsAfterTheTrack) {
    // The worker wakes the window right after the early reply, before the analysis starts.
    on_wake = [](JobWorker& worker) { worker.progress().request_cancel(); };
    ASSERT_TRUE(worker_->send({job::TryDemo{}, default_patch()}));
    EXPECT_TRUE(std::holds_alternative<reply::TrackDecoded>(next_reply()));
    const JobReply second = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::JobFailed>(second));
    EXPECT_EQ(std::get<reply::JobFailed>(second).error, EngineError::Cancelled);
}

TEST_F(JobWorkerTest, AJobSentWhileCancelledTouchesNothing) {
    // Requested before anything is sent: `send` still accepts the job, and the earlier request
    // must count for it and not be cleared when the job starts.
    worker_->progress().request_cancel();
    const std::string path = (dir_ / "never.veltrane").string();
    ASSERT_TRUE(worker_->send({job::SavePresetFile{path}, default_patch()}));
    const JobReply answer = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::JobFailed>(answer));
    EXPECT_EQ(std::get<reply::JobFailed>(answer).error, EngineError::Cancelled);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(JobWorkerTest, PresetFilesRoundTripAndFailuresComeBackAsCodes) {
    const std::string path = (dir_ / "mine.veltrane").string();
    const Patch patch = factory_preset_patches()[7];
    ASSERT_TRUE(worker_->send({job::SavePresetFile{path}, patch}));
    EXPECT_TRUE(std::holds_alternative<reply::PresetSaved>(next_reply()));
    // The request carries the default patch, so the reply must take its patch from the file and
    // not from the request.
    ASSERT_TRUE(worker_->send({job::LoadPresetFile{path}, default_patch()}));
    const JobReply loaded = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::PresetLoaded>(loaded));
    EXPECT_EQ(std::get<reply::PresetLoaded>(loaded).patch, patch);

    ASSERT_TRUE(worker_->send({job::OpenAudio{(dir_ / "missing.wav").string()}, default_patch()}));
    // The first reply is already the failure: no track is announced for a file that cannot be
    // read.
    const JobReply missing = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::JobFailed>(missing));
    EXPECT_EQ(std::get<reply::JobFailed>(missing).error, EngineError::Decode);
}

TEST_F(JobWorkerTest, ExportProgressRisesSteadilyToOne) {
    const std::string path = (dir_ / "export.wav").string();
    ASSERT_TRUE(worker_->send({job::ExportWav{path, noise_track(48000 * 3), WavFormat::Pcm16}, default_patch()}));
    const JobReply answer = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::Exported>(answer));
    EXPECT_TRUE(fs::exists(path));
    const std::vector<float> progress = seen();
    ASSERT_FALSE(progress.empty());
    // Rendering and writing share one rising scale, so neither may restart it.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(JobWorkerTest, LevelAdjustmentCarriesThePatchItWasSentWith) {
    Patch patch = default_patch();
    set_patch_value(patch, ParamId::Gain, 2.0f);
    ASSERT_TRUE(worker_->send({job::AdjustLevel{noise_track(48000 * 4), -16.0f}, patch}));
    const JobReply answer = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::LevelAdjusted>(answer));
    // The patch comes back as it was sent, gain included; the result of the adjustment travels
    // beside it and is not folded into the patch.
    EXPECT_EQ(std::get<reply::LevelAdjusted>(answer).patch, patch);
    EXPECT_NEAR(std::get<reply::LevelAdjusted>(answer).adjustment.snapshot.integrated, -16.0f, 0.12f);
}

TEST(JobWorker, DroppingTheWorkerWhileAJobRunsEndsIt) {
    auto worker = spawn_job_worker(WakeHandle{});
    ASSERT_TRUE(worker.ok());
    ASSERT_TRUE((*worker)->send({job::TryDemo{}, default_patch()}));
    // `reset` reaches the unique_ptr inside the Result and so runs the worker's destructor. No
    // reply was ever taken, and the check is simply that this line returns.
    worker->reset();  // cancels, closes both channels and joins without hanging on a full reply channel
}

TEST(JobWorker, DroppingTheWorkerWhileItWaitsOnAReplyNobodyTakesReturns) {
    auto worker = spawn_job_worker(WakeHandle{});
    ASSERT_TRUE(worker.ok());
    // Two replies fill the reply channel; the third job's reply then has nowhere to go.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE((*worker)->send({job::LoadPresetFile{"/nonexistent/preset.veltrane"}, default_patch()}));
    }
    // Gives the worker time to reach the blocked hand-over. Without the pause the reset could
    // arrive while it is still on an earlier job, and the test would pass without covering the
    // case.
    std::this_thread::sleep_for(50ms);
    worker->reset();
}

}  // namespace
}  // namespace veltrane
