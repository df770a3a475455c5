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

}  // namespace
}  // namespace veltrane
