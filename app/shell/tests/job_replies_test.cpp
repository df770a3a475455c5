// The window's side of the job worker: which requests run, wait or are refused, and what each reply
// changes, down to the texts the user reads.

#include "app/shell/job_replies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "core/mixbus/factory_presets.h"
#include "engine/api/program.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;

std::string fixture(const char* name) { return std::string(VELTRANE_SOURCE_DIR) + "/tests/fixtures/audio/" + name; }

SharedTrack noise_track(std::size_t frames) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
    std::vector<float> samples(2 * frames);
    for (float& s : samples) s = uniform(random);
    return track_from_interleaved(48000, std::move(samples)).value();
}

TrackAnalysis some_analysis() {
    TrackAnalysis analysis;
    analysis.integrated = -14.0f;
    return analysis;
}

class JobRepliesTest : public testing::Test {
protected:
    StudioFiles files_;
    ProgramHistory history_ = create_program_history();
};

TEST_F(JobRepliesTest, TheDecodedTrackIsInstalledBeforeItsAnalysis) {
    const SharedTrack track = noise_track(4800);
    apply_job_reply(files_, history_, reply::TrackDecoded{"/music/mix.wav", track});
    ASSERT_TRUE(files_.source.has_value());
    EXPECT_EQ(files_.source->track, track);
    EXPECT_FALSE(files_.source->analysis.has_value());
    EXPECT_EQ(files_.status, "Analyzing");

    apply_job_reply(files_, history_, reply::AudioOpened{"/music/mix.wav", track, some_analysis(), false});
    ASSERT_TRUE(files_.source->analysis.has_value());
    EXPECT_EQ(files_.source->analysis->integrated, -14.0f);
    EXPECT_EQ(files_.status, "Ready");
}

TEST_F(JobRepliesTest, ACancelledJobOnlyResetsTheStatusWhileOtherFailuresShowTheirText) {
    const SharedTrack track = noise_track(4800);
    apply_job_reply(files_, history_, reply::TrackDecoded{std::nullopt, track});
    apply_job_reply(files_, history_, reply::JobFailed{EngineError::Cancelled});
    EXPECT_EQ(files_.status, "Ready");
    EXPECT_EQ(files_.failure, "") << "no error sheet for a cancel";
    EXPECT_EQ(files_.source->track, track) << "the decoded track stays";

    struct Case {
        EngineError error;
        const char* text;
    };
    const Case cases[] = {{EngineError::Decode, "File error"},
                          {EngineError::Project, "Invalid project"},
                          {EngineError::Device, "Device unavailable"},
                          {EngineError::Busy, "Finish the current task first"}};
    for (const Case& c : cases) {
        apply_job_reply(files_, history_, reply::JobFailed{c.error});
        EXPECT_EQ(files_.status, c.text);
        EXPECT_EQ(files_.failure, c.text);
    }
}

TEST_F(JobRepliesTest, ALevelAdjustmentAppliesOnlyToTheMixItMeasured) {
    const Patch measured = effective_patch(history_.current());
    LevelAdjustment adjustment;
    adjustment.target = -14.0f;
    adjustment.patch = measured;
    set_patch_value(adjustment.patch, ParamId::Gain, 2.5f);

    // The user moved a dial meanwhile: the result is dropped.
    ASSERT_TRUE(apply_scene_patch(history_, factory_preset_patches()[4]).ok());
    const Program moved = history_.current();
    apply_job_reply(files_, history_, reply::LevelAdjusted{measured, adjustment});
    EXPECT_EQ(files_.status, kMixChangedStatus);
    EXPECT_EQ(history_.current(), moved);
    EXPECT_FALSE(files_.level_measurement.has_value());

    // Still the same mix: the adjusted Patch becomes the scene's, as one undo step.
    const Patch current = effective_patch(history_.current());
    adjustment.patch = current;
    set_patch_value(adjustment.patch, ParamId::Gain, 2.5f);
    const std::size_t undo_steps = history_.undo_entries().size();
    apply_job_reply(files_, history_, reply::LevelAdjusted{current, adjustment});
    EXPECT_EQ(files_.status, "Measured");
    EXPECT_EQ(patch_value(effective_patch(history_.current()), ParamId::Gain), 2.5f);
    EXPECT_EQ(history_.undo_entries().size(), undo_steps + 1);
    ASSERT_TRUE(files_.level_measurement.has_value());
}

TEST_F(JobRepliesTest, PresetsAndProjectsChangeTheProgram) {
    const Patch preset = factory_preset_patches()[9];
    apply_job_reply(files_, history_, reply::PresetLoaded{preset});
    EXPECT_EQ(history_.current().selected_scene().patch, preset);

    ProjectSnapshot snapshot;
    snapshot.source = {"mix.wav", noise_track(4800)};
    snapshot.reference = SnapshotAudio{"ref.wav", noise_track(2400)};
    snapshot.program = default_history_program();
    snapshot.program.morph = 0.5f;
    apply_job_reply(files_, history_,
                    reply::ProjectOpened{"/p/session.vtproject", snapshot, some_analysis(), some_analysis()});
    EXPECT_EQ(history_.current(), snapshot.program);
    EXPECT_TRUE(history_.undo_entries().empty()) << "an opened project starts a fresh history";
    EXPECT_EQ(files_.source->track, snapshot.source.audio);
    ASSERT_TRUE(files_.reference.has_value());
    EXPECT_TRUE(files_.reference->analysis.has_value());
    ASSERT_TRUE(files_.saved_project.has_value());
    EXPECT_TRUE(program_equals(*files_.saved_project, snapshot));

    // A project whose Program the history refuses changes nothing else.
    ProjectSnapshot broken = snapshot;
    broken.source.audio = noise_track(100);
    broken.program.morph = std::numeric_limits<float>::quiet_NaN();
    apply_job_reply(files_, history_, reply::ProjectOpened{"/p/broken.vtproject", broken, some_analysis(), {}});
    EXPECT_EQ(files_.status, "Invalid project");
    EXPECT_EQ(files_.source->track, snapshot.source.audio);
}

// The queue on the real worker.
class JobQueueTest : public testing::Test {
protected:
    void SetUp() override { queue_.emplace(std::move(spawn_job_worker(WakeHandle{}).value())); }

    // Polls like the window's frames until `done` holds; collects every reply.
    std::vector<JobReply> poll_until(const std::function<bool(const std::vector<JobReply>&)>& done) {
        std::vector<JobReply> replies;
        for (int i = 0; i < 3000 && !done(replies); ++i) {
            while (auto reply = queue_->try_receive()) replies.push_back(std::move(*reply));
            queue_->submit_parked();
            if (!done(replies)) std::this_thread::sleep_for(5ms);
        }
        EXPECT_TRUE(done(replies)) << "no answer within 15 s";
        return replies;
    }

    std::optional<JobQueue> queue_;
};

TEST_F(JobQueueTest, ANewerOpenCancelsTheRunningOpenAndOtherJobsAreRefused) {
    ASSERT_EQ(queue_->submit({job::TryDemo{}, default_patch()}), JobAdmission::Sent);
    EXPECT_TRUE(queue_->busy());
    EXPECT_EQ(queue_->submit({job::ExportWav{"/tmp/never.wav", noise_track(48), WavFormat::Pcm16}, default_patch()}),
              JobAdmission::Refused);
    EXPECT_EQ(queue_->submit({job::OpenAudio{fixture("ramp_s16_stereo.wav")}, default_patch()}), JobAdmission::Parked);
    EXPECT_TRUE(queue_->progress()->cancel_requested());
    // A third open replaces the parked one.
    EXPECT_EQ(queue_->submit({job::OpenAudio{fixture("ramp_s24_stereo.flac")}, default_patch()}), JobAdmission::Parked);

    const auto opened = [](const std::vector<JobReply>& replies) {
        return !replies.empty() && std::holds_alternative<reply::AudioOpened>(replies.back());
    };
    const std::vector<JobReply> replies = poll_until(opened);
    // The demo ends cancelled (perhaps after its track), then only the newest open runs.
    std::size_t i = 0;
    if (std::holds_alternative<reply::TrackDecoded>(replies[i])) {
        EXPECT_FALSE(std::get<reply::TrackDecoded>(replies[i]).path.has_value());
        ++i;
    }
    ASSERT_EQ(replies.size(), i + 3);
    ASSERT_TRUE(std::holds_alternative<reply::JobFailed>(replies[i]));
    EXPECT_EQ(std::get<reply::JobFailed>(replies[i]).error, EngineError::Cancelled);
    ASSERT_TRUE(std::holds_alternative<reply::TrackDecoded>(replies[i + 1]));
    EXPECT_EQ(std::get<reply::TrackDecoded>(replies[i + 1]).path, fixture("ramp_s24_stereo.flac"));
    EXPECT_EQ(std::get<reply::AudioOpened>(replies[i + 2]).path, fixture("ramp_s24_stereo.flac"));
    EXPECT_FALSE(queue_->busy());
    EXPECT_FALSE(queue_->has_parked());
}

TEST_F(JobQueueTest, TheFrameStepAppliesRepliesAndRefusalsShowTheirStatus) {
    StudioFiles files;
    ProgramHistory history = create_program_history();
    submit_job(*queue_, files, history, job::OpenAudio{fixture("ramp_s16_stereo.wav")});
    submit_job(*queue_, files, history, job::LoadPresetFile{"/nowhere.veltrane"});
    EXPECT_EQ(files.status, "Finish the current task first");
    for (int i = 0; i < 3000 && (queue_->busy() || !files.source || !files.source->analysis); ++i) {
        poll_job_replies(*queue_, files, history);
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(files.source.has_value());
    EXPECT_TRUE(files.source->analysis.has_value());
    EXPECT_EQ(files.status, "Ready");
    EXPECT_EQ(files.source->path, fixture("ramp_s16_stereo.wav"));
}

TEST_F(JobQueueTest, ShutdownWithAJobRunningReturns) {
    ASSERT_EQ(queue_->submit({job::TryDemo{}, default_patch()}), JobAdmission::Sent);
    queue_.reset();
}

TEST(JobQueue, AWorkerThatNeverStartedDropsRequests) {
    JobQueue queue(nullptr);
    EXPECT_EQ(queue.submit({job::TryDemo{}, default_patch()}), JobAdmission::NotRunning);
    EXPECT_FALSE(queue.try_receive().has_value());
    EXPECT_EQ(queue.progress(), nullptr);
}

}  // namespace
}  // namespace veltrane
