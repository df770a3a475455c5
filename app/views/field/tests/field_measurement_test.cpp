// The Image page against real sound: stereo noise at known channel correlations, measured by sox and read
// by the engine's offline analysis, and the demo clip played through the chain with Width 0.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

#include "app/testing/studio_view_fixtures.h"
#include "app/views/field/field_geometry.h"
#include "app/views/field/field_texts.h"
#include "app/views/field/fold_summary.h"
#include "app/views/field/stereo_field_view.h"
#include "base/test_support/run_program.h"
#include "engine/analysis/track_analysis.h"
#include "engine/api/job_progress.h"
#include "engine/tracks/track_loading.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// The overall "RMS lev dB" that `sox file -n [effects] stats` prints.
float sox_rms_db(const std::string& file, std::vector<std::string> effects) {
    // The null output -n makes sox decode and measure without writing a file; stats goes last, so
    // it measures the signal after the given effects.
    std::vector<std::string> args = {"sox", file, "-n"};
    args.insert(args.end(), effects.begin(), effects.end());
    args.push_back("stats");
    const test::ProgramRun run = test::run_program(args, true);
    EXPECT_EQ(run.status, 0) << run.output;
    std::smatch m;
    // The first number after the label is the overall figure; the per-channel ones follow it. A
    // level without digits, such as -inf for silence, does not match, so it fails here and returns
    // NAN, which no later EXPECT_NEAR accepts.
    if (!std::regex_search(run.output, m, std::regex(R"(RMS lev dB\s+(-?[0-9.]+))"))) {
        ADD_FAILURE() << run.output;
        return NAN;
    }
    return std::stof(m[1]);
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns one.
TrackAnalysis analyse(const std::string& file) {
    const auto track = load_audio_track(file);
    EXPECT_TRUE(track.ok()) << file;
    JobProgress record{WakeHandle{}};
    ProgressReporter progress(record);
    auto analysis = run_spectrum_pass(**track, progress, PassProgressMapping{});
    EXPECT_TRUE(analysis.ok()) << file;
    return std::move(analysis).value();
}

class NoiseFixtures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs that go on at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("veltrane_field_noise_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Two independent white noises, one per channel, 4 s at 48 kHz, 12 dB below full scale.
        ASSERT_EQ(test::run_program({"sox", "-D", "-n", "-r", "48000", "-c", "2", "-e", "floating-point", "-b", "32",
                                     path("independent.wav"), "synth", "4", "whitenoise", "whitenoise", "gain", "-12"})
                      .status,
                  0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static std::string path(const std::string& name) { return (dir_ / name).string(); }
    // Left the first noise, right ρ of it and √(1 − ρ²) of the second: channel correlation ρ.
    static std::string correlated(float rho) {
        const std::string file = path("rho" + std::to_string(rho) + ".wav");
        // The squares of the two factors add up to 1, so the right channel keeps the power of its
        // independent sources. For 0.5 the mix is 1v0.500000,2v0.866025, and 0.25 + 0.75 = 1.
        const std::string right = "1v" + std::to_string(rho) + ",2v" + std::to_string(std::sqrt(1 - rho * rho));
        EXPECT_EQ(test::run_program({"sox", "-D", path("independent.wav"), file, "remix", "1", right}).status, 0);
        return file;
    }
    static fs::path dir_;
};
fs::path NoiseFixtures::dir_;

TEST_F(NoiseFixtures, MonoChangeAgreesWithSox) {
    for (const float rho : {1.0f, 0.5f, 0.0f, -0.5f}) {
        const std::string file = correlated(rho);
        // The level of (L + R) / 2 minus the level of both channels together. For equal powers the
        // ratio is (1 + ρ) / 2: 0 dB at ρ = 1, −1.25 at 0.5, −3.01 at 0 and −6.02 at −0.5.
        const float measured = sox_rms_db(file, {"remix", "1v0.5,2v0.5"}) - sox_rms_db(file, {});
        const FoldSummary summary = fold_down_summary(analyse(file).average.bands);
        ASSERT_TRUE(summary.valid) << rho;
        EXPECT_NEAR(summary.mono_change, measured, 0.3f) << "correlation " << rho;
        // Holds sox against the theory as well, so a badly mixed file is told apart from an error
        // in the analysis.
        EXPECT_NEAR(measured, 10 * std::log10((1 + rho) / 2), 0.3f) << "the fixture itself, correlation " << rho;
    }
    const std::string negated = path("negated.wav");
    // Correlation −1 is tested apart from the loop: the sum is silence, its level has no finite
    // value in dB, and so the readout's words are compared instead.
    ASSERT_EQ(test::run_program({"sox", "-D", path("independent.wav"), negated, "remix", "1", "1v-1"}).status, 0);
    EXPECT_EQ(mono_change_readout(0, fold_down_summary(analyse(negated).average.bands)), "Cancelled out");
}

TEST(FieldOnTheChain, WidthZeroMakesEveryBandPointLike) {
    Patch patch = app_testing::fixture_patch();
    set_patch_value(patch, ParamId::StereoEnabled, 1.0f);
    set_patch_value(patch, ParamId::Width, 0.0f);
    const app_testing::StudioViewFixture fixture = app_testing::live_playing(patch);
    const FieldSource source = field_source(fixture.view);
    ASSERT_FALSE(source.offline);
    int audible = 0;
    for (const FieldPoint& p : band_field_points(*source.bands)) {
        EXPECT_LT(band_spread(p), 0.015f);
        // Adds 1 for each band above −60 dB. Without this count a silent clip would pass the
        // spread check too, since silent bands have no spread.
        audible += p.level > -60.0f;
    }
    EXPECT_GT(audible, 30) << "the demo clip fills the spectrum";
    // With Width 0 both channels carry the same signal, so folding them to mono loses nothing.
    EXPECT_EQ(mono_change_readout(0, fold_down_summary(*source.bands)), "0.0 dB");
}

}  // namespace
}  // namespace veltrane
