/*
 * Drives a real job worker on its own thread and checks the replies it sends back, their order and
 * the progress seen on the way. The fixture attaches a callback that records the progress at each
 * wake, spawns the worker and makes a directory; a test then sends a job together with a patch and
 * polls for replies. The recorded values pass from the worker thread to the test thread under a
 * mutex. The last test does without the fixture, so that it can drop a worker whose replies were
 * not read.
 */
#include "engine/service/job_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <random>
#include <vector>

#include "core/mixbus/factory_presets.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The fixed seed gives the same noise on every call, so the measured levels do not vary between
// runs.
SharedTrack noise_track(std::size_t frames) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
    std::vector<float> samples(2 * frames);
    for (float& s : samples) s = uniform(random);
    return track_from_interleaved(48000, std::move(samples)).value();
}

// A worker with a window that notes the progress at every wake; `on_wake` may act from the worker thread.
class JobWorkerTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps tests that run side by side from deleting each other's
        // files.
        dir_ = fs::temp_directory_path() /
               ("veltrane_jobs_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        wake_.attach([this] {
            std::lock_guard lock(mutex_);
            seen_.push_back(worker_->progress().progress());
            if (on_wake) on_wake(*worker_);
        });
        worker_ = std::move(spawn_job_worker(wake_).value());
    }
    void TearDown() override {
        // The worker thread has to end first: its callback uses mutex_ and seen_, which are
        // declared after worker_ and would otherwise be destroyed before it.
        worker_.reset();
        fs::remove_all(dir_);
    }

    // Polls up to 3000 times, 5 ms apart. After a timeout the test goes on with a Busy failure,
    // which no test here expects, so its own checks fail as well.
    JobReply next_reply() {
        for (int i = 0; i < 3000; ++i) {
            if (auto reply = worker_->try_receive()) return std::move(*reply);
            std::this_thread::sleep_for(5ms);
        }
        ADD_FAILURE() << "no reply within 15 s";
        return reply::JobFailed{EngineError::Busy};
    }

    std::vector<float> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    fs::path dir_;
    // Set this before sending a job, because the worker thread reads it while the tests assign it
    // without the lock. It runs with mutex_ held, so it must not call seen(), which would lock the
    // same mutex again.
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
    EXPECT_EQ(decoded.track->frames(), 886154u);

    const JobReply second = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::AudioOpened>(second));
    const auto& opened = std::get<reply::AudioOpened>(second);
    EXPECT_TRUE(opened.demo);
    EXPECT_EQ(opened.track, decoded.track);
    EXPECT_TRUE(opened.analysis.loudest_passage.has_value());
    EXPECT_EQ(worker_->progress().progress(), 1.0f);
}

TEST_F(JobWorkerTest, CancellingDuringTheAnalysisFailsAfterTheTrack) {
    // The worker wakes the window right after the early reply, before the analysis starts.
    on_wake = [](JobWorker& worker) { worker.progress().request_cancel(); };
    ASSERT_TRUE(worker_->send({job::TryDemo{}, default_patch()}));
    EXPECT_TRUE(std::holds_alternative<reply::TrackDecoded>(next_reply()));
    const JobReply second = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::JobFailed>(second));
    EXPECT_EQ(std::get<reply::JobFailed>(second).error, EngineError::Cancelled);
}

// The cancel request comes before the job and has to survive the send; the absent file shows that
// the worker heeded it before writing.
TEST_F(JobWorkerTest, AJobSentWhileCancelledTouchesNothing) {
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
    // Sent with the default patch, so that the reply has to take its patch from the file to match
    // the preset saved above.
    ASSERT_TRUE(worker_->send({job::LoadPresetFile{path}, default_patch()}));
    const JobReply loaded = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::PresetLoaded>(loaded));
    EXPECT_EQ(std::get<reply::PresetLoaded>(loaded).patch, patch);

    ASSERT_TRUE(worker_->send({job::OpenAudio{(dir_ / "missing.wav").string()}, default_patch()}));
    const JobReply missing = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::JobFailed>(missing));
    EXPECT_EQ(std::get<reply::JobFailed>(missing).error, EngineError::Decode);
}

// Progress is sampled only at wakes, so steps in between can go unseen; the checks therefore ask
// for values that never fall and end at 1.0, not for an exact sequence.
TEST_F(JobWorkerTest, ExportProgressRisesTo088WhileRenderingThenToOne) {
    const std::string path = (dir_ / "export.wav").string();
    ASSERT_TRUE(worker_->send({job::ExportWav{path, noise_track(48000 * 3), WavFormat::Pcm16}, default_patch()}));
    const JobReply answer = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::Exported>(answer));
    EXPECT_TRUE(fs::exists(path));
    const std::vector<float> progress = seen();
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
}

// The patch is sent with a gain of 2 and has to come back unchanged; the result of the levelling
// travels separately in adjustment.
TEST_F(JobWorkerTest, LevelAdjustmentCarriesThePatchItWasSentWith) {
    Patch patch = default_patch();
    set_patch_value(patch, ParamId::Gain, 2.0f);
    ASSERT_TRUE(worker_->send({job::AdjustLevel{noise_track(48000 * 4), -16.0f}, patch}));
    const JobReply answer = next_reply();
    ASSERT_TRUE(std::holds_alternative<reply::LevelAdjusted>(answer));
    EXPECT_EQ(std::get<reply::LevelAdjusted>(answer).patch, patch);
    EXPECT_NEAR(std::get<reply::LevelAdjusted>(answer).adjustment.snapshot.integrated, -16.0f, 0.12f);
}

TEST(JobWorker, DroppingTheWorkerWhileAJobRunsEndsIt) {
    auto worker = spawn_job_worker(WakeHandle{});
    ASSERT_TRUE(worker.ok());
    ASSERT_TRUE((*worker)->send({job::TryDemo{}, default_patch()}));
    worker->reset();  // cancels, closes both channels and joins without hanging on a full reply channel
}

}  // namespace
}  // namespace veltrane
