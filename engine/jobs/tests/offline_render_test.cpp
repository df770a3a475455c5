/*
 * Checks rendering a track through a patch offline, and searching for the gain that brings it to a
 * target loudness. Inputs are built in memory, a single impulse or seeded noise, and results are
 * compared with exact samples, with a loudness figure from libebur128 and with the progress a job
 * announces. In the progress tests the code under test writes to a reporter, the reporter stores
 * into the job record, and the record's wake appends the value to a list that the test reads
 * afterwards.
 */
#include "engine/jobs/offline_render.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include <ebur128.h>

#include "core/mixbus/factory_presets.h"

namespace veltrane {
namespace {

using Clock = std::chrono::steady_clock;

// With every stage at its default and the limiter off, the chain passes the signal unchanged.
Patch transparent_patch() {
    Patch patch = default_patch();
    set_patch_value(patch, ParamId::LimiterEnabled, 0.0f);
    return patch;
}

// The fixed default seed repeats the same noise on each run, so a loudness near a tolerance does
// not pass one time and fail the next. Samples are interleaved stereo, hence two floats per frame.
SharedTrack render_noise_track(std::size_t frames, float amplitude, uint32_t rate = 48000, unsigned seed = 5) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    std::vector<float> samples(2 * frames);
    for (float& s : samples) s = uniform(random);
    return track_from_interleaved(rate, std::move(samples)).value();
}

double libebur128_integrated(const Track& track) {
    ebur128_state* state = ebur128_init(2, track.rate(), EBUR128_MODE_I);
    // The count is in frames, not floats: the library already knows from the init call that each
    // frame holds two interleaved channels.
    ebur128_add_frames_float(state, track.samples().data(), track.frames());
    double lufs = 0.0;
    ebur128_loudness_global(state, &lufs);
    ebur128_destroy(&state);
    return lufs;
}

// A job record whose window notes every progress value it is woken for; the clock moves 50 ms per read so
// every stored value wakes it.
struct WatchedJob {
    WatchedJob() {
        // The callback reads the record member when it runs, not when it is attached, so attaching
        // before the record exists is fine as long as no wake comes in between. It also captures
        // this, so a WatchedJob must stay where it was built.
        wake.attach([this] { seen.push_back(record->progress()); });
        record = make_job_progress(wake);
    }
    ProgressReporter reporter() {
        // The reporter refers to this object's record and clock, so it must not outlive the job.
        // Reporters made one after the other share the clock, and time keeps moving forward
        // between them.
        return ProgressReporter(*record, [this] { return now += std::chrono::milliseconds(50); });
    }

    WakeHandle wake;
    std::shared_ptr<JobProgress> record;
    std::vector<float> seen;
    Clock::time_point now{};
};

// The impulse sits at frame 1234, that is at indices 2468 and 2469. A delay left in the output
// would move it, and the different left and right values would expose swapped channels. The
// comparison is exact because the transparent patch must not alter a single bit of the value.
TEST(OfflineRender, OutputIsAlignedWithTheInput) {
    std::vector<float> samples(2 * 5000, 0.0f);
    samples[2 * 1234] = 0.5f;
    samples[2 * 1234 + 1] = -0.25f;
    const SharedTrack track = track_from_interleaved(44100, std::move(samples)).value();
    const auto rendered = render_for_acceptance(*track, transparent_patch());
    ASSERT_TRUE(rendered.ok());
    const Track& out = *rendered->track;
    EXPECT_EQ(out.rate(), 44100u);
    ASSERT_EQ(out.frames(), 5000u);
    for (std::size_t n = 0; n < out.frames(); ++n) {
        const float left = n == 1234 ? 0.5f : 0.0f;
        const float right = n == 1234 ? -0.25f : 0.0f;
        ASSERT_EQ(out.samples()[2 * n], left) << n;
        ASSERT_EQ(out.samples()[2 * n + 1], right) << n;
    }
}

TEST(OfflineRender, MeasuresTheRenderedAudio) {
    const SharedTrack track = render_noise_track(48000 * 6, 0.3f);
    const auto rendered = render_for_acceptance(*track, transparent_patch());
    ASSERT_TRUE(rendered.ok());
    // The reference is measured on the rendered track, not on the input, so the snapshot has to
    // describe what came out of the chain.
    EXPECT_NEAR(rendered->snapshot.integrated, libebur128_integrated(*rendered->track), 0.05);
}

// A single frame is the shortest input used here, and the render must still report its end. The
// remaining 0.12 of the range is left to the writer, so no value may pass 0.88.
TEST(OfflineRender, ExportRenderOfOneFrameKeepsProgressAtOrBelowTheWritersShare) {
    WatchedJob job;
    ProgressReporter reporter = job.reporter();
    const SharedTrack track = track_from_interleaved(48000, {0.5f, 0.5f}).value();
    const auto rendered = render_track_offline(*track, factory_preset_patches()[0], reporter);
    ASSERT_TRUE(rendered.ok());
    EXPECT_EQ(rendered->track->frames(), 1u);
    ASSERT_FALSE(job.seen.empty());
    for (float p : job.seen) EXPECT_LE(p, 0.88f);
    EXPECT_EQ(job.record->progress(), 0.88f);
}

TEST(OfflineRender, ProgressGrowsEvery4096FramesAndCancelStopsTheRender) {
    WatchedJob job;
    ProgressReporter reporter = job.reporter();
    const SharedTrack track = render_noise_track(20000, 0.2f);
    // The 20,384 frames are the track's 20,000 plus 384 more that the render runs through.
    // Multiples of 4,096 below that give five reports and the end gives the sixth; the second is
    // 4,096 / 20,384 x 0.88, about 0.177.
    ASSERT_TRUE(render_track_offline(*track, default_patch(), reporter).ok());
    // Frames 0, 4,096, … 16,384 of 20,384, then the end of the render.
    ASSERT_EQ(job.seen.size(), 6u);
    EXPECT_EQ(job.seen[0], 0.0f);
    EXPECT_FLOAT_EQ(job.seen[1], 4096.0f / 20384.0f * 0.88f);
    EXPECT_EQ(job.seen.back(), 0.88f);

    // The request is kept in the record, not in a reporter, so a new reporter on the same record
    // sees it and the next render ends with Cancelled.
    job.record->request_cancel();
    ProgressReporter cancelled = job.reporter();
    const auto result = render_track_offline(*track, default_patch(), cancelled);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), EngineError::Cancelled);
}

TEST(OfflineRender, AnInvalidPatchIsRefused) {
    Patch patch = default_patch();
    // Written straight into the switch array to get a value other than 0 or 1 into the patch.
    patch.switches[0] = 2;
    const SharedTrack track = render_noise_track(100, 0.1f);
    const auto rendered = render_for_acceptance(*track, patch);
    ASSERT_FALSE(rendered.ok());
    EXPECT_EQ(rendered.error(), EngineError::Invalid);
}

TEST(LevelAdjustment, RefusesBadRequestsWithoutRendering) {
    const SharedTrack track = render_noise_track(48000, 0.2f);
    Patch bypassed = default_patch();
    set_patch_value(bypassed, ParamId::Bypass, 1.0f);
    Patch thin = default_patch();
    set_patch_value(thin, ParamId::Amount, 9.9f);
    const struct {
        const char* name;
        Patch patch;
        float target;
    } cases[] = {
        {"target -5", default_patch(), -5.0f},
        {"target -33", default_patch(), -33.0f},
        {"target NaN", default_patch(), std::nanf("")},
        {"bypass on", bypassed, -14.0f},
        {"amount 9.9", thin, -14.0f},
    };
    for (const auto& c : cases) {
        WatchedJob job;
        ProgressReporter reporter = job.reporter();
        const auto result = adjust_level_to_target(*track, c.patch, c.target, reporter);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error().error, EngineError::Invalid) << c.name;
        // The job's clock makes each stored value wake the list, so an empty list means the
        // request was turned down before any progress was stored.
        EXPECT_TRUE(job.seen.empty()) << c.name << ": nothing was rendered";
    }
}

TEST(LevelAdjustment, ANearSilentTrackIsRefusedAfterOnePass) {
    WatchedJob job;
    ProgressReporter reporter = job.reporter();
    // Peaks of 1e-5 are -100 dBFS, far below the -70 LUFS absolute gate of integrated loudness, so
    // there is no usable level from which to work out a gain.
    const SharedTrack track = render_noise_track(48000 * 3, 1e-5f);
    const auto result = adjust_level_to_target(*track, default_patch(), -14.0f, reporter);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().error, EngineError::Invalid);
    EXPECT_NE(result.error().cause.find("too quiet"), std::string::npos) << result.error().cause;
    EXPECT_LT(job.record->progress(), 0.25f);
}

TEST(LevelAdjustment, ConvergesOnTheTarget) {
    const SharedTrack track = render_noise_track(48000 * 8, 0.2f);  // within 9 dB of both targets
    for (float target : {-20.0f, -14.0f}) {
        WatchedJob job;
        ProgressReporter reporter = job.reporter();
        const auto result = adjust_level_to_target(*track, default_patch(), target, reporter);
        ASSERT_TRUE(result.ok()) << target;
        EXPECT_NEAR(result->snapshot.integrated, target, 0.12f) << target;
        EXPECT_EQ(result->target, target);
        EXPECT_EQ(patch_value(result->patch, ParamId::LimiterEnabled), 1.0f);
        EXPECT_EQ(job.record->progress(), 1.0f);
        // One point per 100 ms block once the first block is full.
        EXPECT_EQ(result->profile.size(), 80u);
    }
}

TEST(LevelAdjustment, GainStaysWithinNineDecibelsOfItsStartAndItsRange) {
    // Peaks of 0.003 are about -50 dBFS, so -6 is out of reach with 9 dB more gain. The search
    // must still succeed and return its limited gain instead of reporting an error.
    const SharedTrack quiet = render_noise_track(48000 * 4, 0.003f);
    for (float start : {-12.0f, 0.0f, 12.0f}) {
        Patch patch = default_patch();
        set_patch_value(patch, ParamId::Gain, start);
        WatchedJob job;
        ProgressReporter reporter = job.reporter();
        const auto result = adjust_level_to_target(*quiet, patch, -6.0f, reporter);
        ASSERT_TRUE(result.ok()) << start;
        const float gain = patch_value(result->patch, ParamId::Gain);
        // The upper bounds for the three starts are -3, 9 and 18; the last would be 21 without the
        // top of the range.
        EXPECT_LE(gain, std::min(start + 9.0f, 18.0f)) << start;
        EXPECT_GE(gain, -12.0f) << start;
    }
}

}  // namespace
}  // namespace veltrane
