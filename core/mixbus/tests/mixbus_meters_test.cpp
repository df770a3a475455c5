// The chain's meters, read from the 16 MeterSnapshot fields by position, and the reset and prepare that
// clear them.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/loudness/true_peak_meter.h"
#include "core/mixbus/mixbus_processor.h"
#include "core/mixbus/tests/mixbus_test_support.h"

namespace veltrane {
namespace {

using namespace veltrane::test;

// Drives processors with noise and sine tones at 48 kHz and compares their meter snapshots with
// known values, with a second processor, or with a separate meter fed the same output. Each
// snapshot is flattened into an array, so whole groups of readings can be checked in a loop. Most
// tests process frames in order and read the meters after them, because a reading describes the
// frame that has just left the chain, 384 frames after it entered. Holds and loudness pile up
// until a reset or a prepare, and the true peak also needs a flush before its last frames count.
constexpr uint32_t kRate = 48000;

// The snapshot's fields by position, 1-based as the meters are numbered: fields(s)[1] is the left input
// peak.
std::array<float, 17> fields(const MeterSnapshot& s) {
    // Slot 0 stays unused so that indices match the meter numbers. The copy relies on the snapshot
    // being 16 packed floats: a field added there would write past the end of this array, and a
    // reordered one would silently shift every test below.
    std::array<float, 17> f{};
    std::memcpy(&f[1], &s, sizeof s);
    return f;
}

// Levels rest at -120, the floor of the dB scale here, while reductions and the correlation rest
// at 0. The leading 0 only fills the unused slot.
constexpr std::array<float, 17> kClearedFields = {
    0, -120, -120, -120, -120, -120, -120, -120, -120, 0, 0, 0, -120, 0, 0, 0, 0};

// The comparison is exact, since cleared fields are assigned values and not computed ones. EXPECT
// lets the loop go on, so one run reports every field that differs.
void expect_cleared(const MeterSnapshot& s) {
    const std::array<float, 17> f = fields(s);
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(f[i], kClearedFields[i]) << "field " << i;
}

// The threshold of -30 lies far below the noise levels used here, and all three contour controls
// are at 100, so the compressor and the contour bands have work to do.
Patch dynamic_patch() {
    return patch_with({{ParamId::CompressionMix, 100}, {ParamId::Threshold, -30}, {ParamId::Ratio, 4},
                       {ParamId::Attack, 1}, {ParamId::BassControl, 100}, {ParamId::LowMidControl, 100},
                       {ParamId::HarshnessControl, 100}});
}

TEST(MixbusMeters, DefaultAndPreparedSnapshotsReadCleared) {
    expect_cleared(MeterSnapshot{});
    MixbusProcessor processor = create_mixbus_processor(kRate, dynamic_patch());
    expect_cleared(meter_snapshot(processor));

    set_monitoring(processor, true, ListenMode::Stereo);
    run_monitored(processor, noise_at(kRate, 41, -6));
    // These readings prove that the meters moved; without them the check after the prepare could
    // pass on a processor that had never measured anything.
    const std::array<float, 17> used = fields(meter_snapshot(processor));
    for (int i : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 16}) EXPECT_NE(used[i], kClearedFields[i]) << "field " << i;

    prepare_mixbus_processor(processor);
    expect_cleared(meter_snapshot(processor));
}

// Runs one processor on other noise with another patch, prepares it, and then requires the same
// output as a new processor, bit for bit. Any state that survives the prepare, in a filter, ring,
// detector or match, would show as a difference.
TEST(MixbusMeters, PreparedProcessorBehavesLikeANewOne) {
    const Frames first = noise_at(kRate, 42, -10);
    const Frames second = noise_at(kRate, 43, -10);
    const Patch patch = patch_with({{ParamId::Gain, 9}, {ParamId::CompressionMix, 50}, {ParamId::Width, 150}});

    MixbusProcessor used = create_mixbus_processor(kRate, dynamic_patch());
    // This choice is made once and not repeated after the prepare, so the test also requires the
    // prepare to keep the monitoring settings. The fresh processor has to be given them
    // explicitly.
    set_monitoring(used, true, ListenMode::Delta);
    for (int n = 0; n < static_cast<int>(first.size()); ++n) {
        if (n == 30000) set_target_patch(used, patch);  // a glide still running at the prepare
        process_monitored_frame(used, first[n]);
    }
    prepare_mixbus_processor(used);

    // Built with the patch that was only a glide target in the used processor: the prepare must
    // start from the requested end values, not from where the glide stood.
    MixbusProcessor fresh = create_mixbus_processor(kRate, patch);
    set_monitoring(fresh, true, ListenMode::Delta);
    for (int n = 0; n < static_cast<int>(second.size()); ++n) {
        ASSERT_EQ(process_monitored_frame(used, second[n]), process_monitored_frame(fresh, second[n])) << n;
    }
    EXPECT_EQ(fields(finish_and_measure(used)), fields(finish_and_measure(fresh)));
}

TEST(MixbusMeters, LeftOnlyInputMovesOnlyTheLeftPeaks) {
    MixbusProcessor processor = create_mixbus_processor(kRate, default_patch());
    Frames input = noise_at(kRate, 44, -12);
    for (StereoFrame& f : input) f.right = 0.0f;
    run_chain(processor, input, true);
    const std::array<float, 17> f = fields(meter_snapshot(processor));
    EXPECT_GT(f[1], -30.0f);
    EXPECT_GT(f[3], -30.0f);
    // Exact equality with the floor shows that nothing of the left channel leaks into the right
    // one's input or output peak.
    EXPECT_EQ(f[2], -120.0f);
    EXPECT_EQ(f[4], -120.0f);
}

// The held true peak against a meter run over the output alone; the flush lets the very last frame count.
TEST(MixbusMeters, TruePeakHoldsTheLargestPeakAndTheFlushCountsTheLastFrame) {
    // With the transparent patch the output is the delayed input, so the frame that leaves last
    // can be planted in advance.
    MixbusProcessor processor = create_mixbus_processor(kRate, transparent_patch());
    Frames input = noise_at(kRate, 45, -30);
    // With 48000 frames this is index 47615, which leaves at 47615 + 384 = 47999.
    input[input.size() - 1 - MIXBUS_LATENCY] = {0.5f, -0.25f};  // leaves the chain as the last output frame

    // One meter per channel, because each keeps its own sample history; the reference is the
    // larger of the two peaks.
    std::array<TruePeakMeter, 2> reference = {create_true_peak_meter(), create_true_peak_meter()};
    float reference_peak = 0.0f;
    const auto measure = [&](StereoFrame o) {
        reference_peak = std::max({reference_peak, push_true_peak_sample(reference[0], o.left),
                                   push_true_peak_sample(reference[1], o.right)});
    };
    const Frames out = run_chain(processor, input, true);
    for (const StereoFrame& o : out) measure(o);
    EXPECT_EQ(out.back(), (StereoFrame{0.5f, -0.25f}));
    EXPECT_EQ(meter_snapshot(processor).true_peak, level_to_db(reference_peak));
    // The last frame has already left, yet its peak of about -6 dB is not in the hold: the meter
    // still needs later samples to see it.
    EXPECT_LT(meter_snapshot(processor).true_peak, -15.0f);

    // Silence pushes the last frame through the reference meters, as the flush inside
    // finish_and_measure does for the chain's own.
    for (int i = 0; i < 24; ++i) measure({});
    EXPECT_EQ(finish_and_measure(processor).true_peak, level_to_db(reference_peak));
    EXPECT_NEAR(meter_snapshot(processor).true_peak, 20.0f * std::log10(0.5f), 1e-4f);

    // After a reset the hold starts again from the quieter signal that follows.
    reset_meters(processor);
    EXPECT_EQ(meter_snapshot(processor).true_peak, -120.0f);
    run_chain(processor, noise_at(kRate / 2, 46, -30), true);
    // A hold that had survived the reset would still read about -6 dB here and fail.
    EXPECT_LT(finish_and_measure(processor).true_peak, -15.0f);
}

TEST(MixbusMeters, CorrelationFollowsThePhaseOfTheChannels) {
    struct Case {
        const char* name;
        float right_factor;
        float expected;
    };
    // The factor scales the right channel against the left. With a factor of 0 the right channel
    // has no power, and the meter must then give 0 and not the NaN of a division by zero.
    const Case cases[] = {{"in phase", 1.0f, 1.0f}, {"inverted", -1.0f, -1.0f}, {"left only", 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixbusProcessor processor = create_mixbus_processor(kRate, default_patch());
        run_chain(processor, sine(2 * kRate, kRate, 440.0, 0.25f, c.right_factor), true);
        EXPECT_NEAR(fields(meter_snapshot(processor))[9], c.expected, 1e-3f);
    }
}

// Compressor and contour meters read the values of the frame whose output leaves now: a burst that the
// stages react to at once shows in the meters 384 frames later, when it is heard.
TEST(MixbusMeters, CompressorAndContourMetersFollowTheOutputNotTheInput) {
    // The quiet lead-in at -60 dB keeps the stages at rest, so any movement can only come from the
    // burst.
    constexpr int kBurst = 3000;
    Frames input = noise_at(kBurst, 47, -60);
    const Frames burst = mixed(noise_at(8000, 48, -6), sine(8000, kRate, 90.0, 0.5f));
    input.insert(input.end(), burst.begin(), burst.end());

    MixbusProcessor processor = create_mixbus_processor(kRate, dynamic_patch());
    std::vector<MeterRingEntry> stage_values;  // what the stages held after each frame
    for (int n = 0; n < static_cast<int>(input.size()); ++n) {
        process_mixbus_frame(processor, input[n], true);
        stage_values.push_back({processor.dynamics.mixed_gain, processor.dynamics.detector,
                                contour_cuts(processor.contour), 0.0f});
        if (n < MIXBUS_LATENCY) continue;
        // Entry n holds the stages' state after frame n, so at frame 3384 the meters must show
        // what the stages held after frame 3000, the first of the burst.
        const MeterRingEntry& heard = stage_values[n - MIXBUS_LATENCY];
        const std::array<float, 17> f = fields(meter_snapshot(processor));
        ASSERT_EQ(current_gain_reduction(processor).compressor, heard.compressor_gain) << n;
        ASSERT_NEAR(f[11], -20.0f * std::log10(heard.compressor_gain), 1e-4f) << n;
        // The detector holds a mean square, so the root comes before the conversion to dB.
        ASSERT_NEAR(f[12], level_to_db(std::sqrt(heard.detector_mean_square)), 1e-4f) << n;
        // A cut is the fraction taken away from the band: 0.5 leaves a gain of 0.5 and reads as
        // about 6.02 dB.
        for (int b = 0; b < kContourBandCount; ++b)
            ASSERT_NEAR(f[14 + b], -20.0f * std::log10(1.0f - heard.contour_cuts[b]), 1e-4f) << n << " band " << b;
    }
    // The stages react within the 384 frames after the burst; the meters stay quiet until it leaves.
    EXPECT_LT(stage_values[kBurst + MIXBUS_LATENCY - 1].compressor_gain, 0.9f);
    // This is the entry the meters show at frame 3383, one frame before the burst is heard; it
    // must be exactly neutral although the stages have long reacted by then.
    EXPECT_EQ(stage_values[kBurst - 1].compressor_gain, 1.0f);
    for (int b : {0, 2}) {  // the low tone and the noise's highs
        EXPECT_GT(stage_values[kBurst + MIXBUS_LATENCY - 1].contour_cuts[b], 0.01f) << "band " << b;
        EXPECT_EQ(stage_values[kBurst - 1].contour_cuts[b], 0.0f) << "band " << b;
    }
}

// The noise is loud from the first frame, so the reading can only stay at zero because no frame
// has left yet. Frames 0 to 383 are the first 384; index 384 is the 385th, and its reduction must
// show at once.
TEST(MixbusMeters, LimiterReductionWaitsUntilTheLimiterHasTaken385Frames) {
    MixbusProcessor processor = create_mixbus_processor(kRate, patch_with({{ParamId::Gain, 18}}));
    const Frames input = noise_at(2000, 49, -6);
    for (int n = 0; n < static_cast<int>(input.size()); ++n) {
        process_mixbus_frame(processor, input[n], true);
        const float reduction = meter_snapshot(processor).limiter_reduction;
        if (n < MIXBUS_LATENCY) {
            ASSERT_EQ(reduction, 0.0f) << "frame " << n;
        } else {
            ASSERT_GT(reduction, 3.0f) << "frame " << n;
        }
    }
    EXPECT_NEAR(meter_snapshot(processor).limiter_reduction,
                -20.0f * std::log10(leaving_frame_gain(processor.limiter)), 1e-5f);
}

TEST(MixbusMeters, ResetClearsTheMetersAndNothingElse) {
    const Frames input = noise_at(kRate, 50, -12);
    MixbusProcessor kept = create_mixbus_processor(kRate, dynamic_patch());
    MixbusProcessor reset = create_mixbus_processor(kRate, dynamic_patch());
    for (MixbusProcessor* p : {&kept, &reset}) set_monitoring(*p, true, ListenMode::Stereo);
    const Patch louder = patch_with({{ParamId::CompressionMix, 100}, {ParamId::Threshold, -30}, {ParamId::Input, 4}});
    constexpr int kResetAt = 30000;
    for (int n = 0; n < static_cast<int>(input.size()); ++n) {
        // Starting the glide 100 frames before the reset leaves it part-way, so a reset that
        // disturbed it would change the output.
        if (n == kResetAt - 100) {
            set_target_patch(kept, louder);
            set_target_patch(reset, louder);
        }
        if (n == kResetAt) {
            reset_meters(reset);
            const std::array<float, 17> cleared = fields(meter_snapshot(reset));
            const std::array<float, 17> unchanged = fields(meter_snapshot(kept));
            // Fields 1 to 9 gather over time and are cleared. Fields 10 to 16 report the current
            // state of the stages, so they must match the processor that was not reset.
            for (int i = 1; i <= 9; ++i) EXPECT_EQ(cleared[i], kClearedFields[i]) << "field " << i;
            for (int i = 10; i <= 16; ++i) EXPECT_EQ(cleared[i], unchanged[i]) << "field " << i;
            EXPECT_GT(reset.glide.steps_left, 0u);
            EXPECT_EQ(reset.glide.steps_left, kept.glide.steps_left);
        }
        // Checked on every frame, before and after the reset, so a change that builds up slowly is
        // caught too.
        ASSERT_EQ(process_monitored_frame(reset, input[n]), process_monitored_frame(kept, input[n])) << n;
    }
}

// The chain's loudness meter takes its K-weighting from the loudness match until a reset clears the
// meter's filter alone; before and after, it reads what a meter of its own fed the output reads.
TEST(MixbusMeters, LoudnessReadsLikeAMeterOfItsOwnBeforeAndAfterAReset) {
    const Frames input = noise_at(4 * kRate, 52, -12);
    MixbusProcessor processor = create_mixbus_processor(kRate, dynamic_patch());
    ProgrammeLoudness own = create_programme_loudness(kRate);
    const auto expect_same_loudness = [&](const char* when) {
        const ProgrammeLoudness& chain = processor.meters.loudness;
        EXPECT_EQ(chain.momentary, own.momentary) << when;
        EXPECT_EQ(chain.short_term, own.short_term) << when;
        EXPECT_EQ(chain.integrated, own.integrated) << when;
    };
    constexpr int kResetAt = 3 * kRate + 1234;  // mid-block, with the filters far from rest
    for (int n = 0; n < static_cast<int>(input.size()); ++n) {
        if (n == kResetAt) {
            // Compared before both resets, which wipe the values. They must fall between the same
            // two frames, or the meters would split their blocks differently.
            expect_same_loudness("before the reset");
            reset_meters(processor);
            reset_programme_loudness(own);
        }
        const StereoFrame out = process_mixbus_frame(processor, input[n], true);
        add_loudness_frame(own, out.left, out.right);
    }
    // Equal infinities would pass the comparison below, so this makes sure that the 46766 frames
    // after the reset gave a real reading.
    ASSERT_TRUE(std::isfinite(own.integrated));
    expect_same_loudness("after the reset");
}

TEST(MixbusMeters, NonFiniteOutputCountsAsSilenceForTheMeters) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The meters and the match are fed directly, because the chain zeroes non-finite input and
    // would not let such frames through.
    OutputMeters meters = create_output_meters(kRate);
    LoudnessMatch match = new_loudness_match(kRate);
    const Frames input = noise_at(kRate, 51, -12);
    for (size_t n = 0; n < input.size(); ++n) {
        const StereoFrame out = n % 100 == 7 ? StereoFrame{std::nanf(""), kInf} : input[n];
        update_output_meters(meters, input[n], out);
        update_loudness_match(match, input[n], out);
    }
    flush_true_peak(meters);
    EXPECT_TRUE(std::isfinite(meters.loudness.momentary));
    EXPECT_TRUE(std::isfinite(held_true_peak(meters.true_peak)));
    EXPECT_LT(held_true_peak(meters.true_peak), 1.0f);
    EXPECT_TRUE(std::isfinite(meters.output_peak[0]));  // a NaN never enters a hold
    EXPECT_NEAR(output_correlation(meters), 0.0f, 0.1f);
    EXPECT_TRUE(std::isfinite(match.dry_power) && std::isfinite(match.output_power));
    // Silencing one frame in a hundred takes about 1 percent of the output power, which asks for a
    // gain of about 1.005.
    EXPECT_NEAR(match.gain, 1.0f, 0.05f);
}

}  // namespace
}  // namespace veltrane
