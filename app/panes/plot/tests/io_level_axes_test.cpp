// The transfer plot in harness frames: threshold placement by click and arrow keys, the sampled curve and
// its splits, the degenerate plot, and the drawn compressor curve against the chain's dynamics stage.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/panes/plot/axis_labels.h"
#include "app/panes/plot/io_level_axes.h"
#include "base/test_support/steady_tones.h"
#include "core/mixbus/dynamics_stage.h"
#include "core/mixbus/stage_support.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

namespace th = toolkit::testing;
using toolkit::Key;
using toolkit::Vec2;

// A plot `width` points wide at the top left; inner plot from x 28 to width − 13, y 16 to 83.
struct AxesRig {
    // One harness is kept for the life of the rig, so keyboard focus gained in one show() still
    // counts in the next. The key tests depend on this.
    th::Harness harness;
    th::FrameResult frame;
    float width = 400.0f;
    float threshold = -18.0f;
    std::function<float(float)> transfer = [](float in) { return in; };
    toolkit::Response response;

    // Runs one frame holding the given events. The plot writes its edit back into `threshold`, so
    // tests read the new value there and take `response` from the latest frame. Setting `width`,
    // `transfer` or `threshold` on the rig takes effect at the next show().
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {width, 300}}));
            response = io_level_axes(ui, {.label = "Threshold", .transfer = transfer, .input_level = -20.0f,
                                          .output_level = -24.0f, .value_text = std::nullopt, .threshold = threshold,
                                          .min = -48.0f, .max = 0.0f, .exclusive_range = false, .size = std::nullopt});
        });
    }
    // Maps a fraction of the level range to screen x. The 41 is the left margin of 28 plus the
    // right margin of 13. At the default width of 400, t = 0.375 gives 28 + 0.375 × 359 = 162.625.
    float inner_x(float t) const { return 28.0f + t * (width - 41.0f); }
    // The curve's polylines: the open paths of stroke 1.8.
    std::vector<toolkit::PathShape> curves() const {
        std::vector<toolkit::PathShape> found;
        for (const auto& path : ui_kit::testing::only<toolkit::PathShape>(ui_kit::testing::frame_shapes(frame))) {
            if (!path.closed && path.stroke.width == 1.8f) found.push_back(path);
        }
        return found;
    }
};

TEST(IoLevelAxes, ClickPlacesTheThresholdRoundedAndClamped) {
    struct Case {
        float t;
        float expected;
    };
    // The range spans 48 dB, so t = 0.375 means −48 + 18 = −30. At t = −0.05 the click falls at x
    // 10.05, left of the inner plot, and clamps to −48. At t = 0.5013 the raw value is −23.9376,
    // which rounds to a tenth of a decibel.
    for (const Case& c : {Case{0.0f, -48.0f}, Case{1.0f, 0.0f}, Case{0.375f, -30.0f}, Case{-0.05f, -48.0f},
                          Case{0.5013f, -23.9f}}) {
        // A fresh rig starts at −18, a value that none of the cases expects, so every click must
        // report a change.
        AxesRig rig;
        rig.show();
        rig.show(th::click({rig.inner_x(c.t), 50.0f}));
        EXPECT_FLOAT_EQ(rig.threshold, c.expected) << c.t;
        EXPECT_TRUE(rig.response.changed) << c.t;
    }
}

TEST(IoLevelAxes, ArrowKeysStepByOneDecibelWithFocusOnly) {
    AxesRig rig;
    rig.show();
    rig.show({th::press(Key::ArrowRight)});  // no focus yet
    EXPECT_FLOAT_EQ(rig.threshold, -18.0f);
    rig.show(th::click({rig.inner_x(0.625f), 50.0f}));  // -18.0: focused, unchanged
    EXPECT_FLOAT_EQ(rig.threshold, -18.0f);
    EXPECT_FALSE(rig.response.changed);
    rig.show({th::press(Key::ArrowRight)});
    EXPECT_FLOAT_EQ(rig.threshold, -17.0f);
    EXPECT_TRUE(rig.response.changed);
    // Two presses in a single frame still move the threshold by one step, from −17 to −18 and not
    // to −19.
    rig.show({th::press(Key::ArrowLeft), th::press(Key::ArrowLeft)});
    EXPECT_FLOAT_EQ(rig.threshold, -18.0f);
    rig.show({th::press(Key::ArrowLeft), th::press(Key::ArrowRight)});  // both: nothing
    EXPECT_FLOAT_EQ(rig.threshold, -18.0f);
    // At the upper end of the range the step is clamped away, and a value that stays the same must
    // not be reported as changed.
    rig.threshold = 0.0f;
    rig.show({th::press(Key::ArrowRight)});
    EXPECT_FLOAT_EQ(rig.threshold, 0.0f);
    EXPECT_FALSE(rig.response.changed);
}

TEST(IoLevelAxes, CurveSamplesAndSplitsAtNonFiniteOutputs) {
    AxesRig rig;
    rig.show();
    ASSERT_EQ(rig.curves().size(), 1u);
    EXPECT_EQ(rig.curves()[0].points.size(), 257u);  // clamp(ceil(359), 2, 256) + 1

    // The comparisons are strict, so exactly −30 and −20 still give finite outputs and may end or
    // start a run.
    rig.transfer = [](float in) { return in > -30.0f && in < -20.0f ? NAN : in; };
    rig.show();
    const auto runs = rig.curves();
    ASSERT_EQ(runs.size(), 2u);
    // On the axis −30 lies at 18/48 and −20 at 28/48. Inequalities are used because a sample need
    // not fall on the edge of the gap; what matters is that neither run reaches into it.
    EXPECT_LE(runs[0].points.back().x, rig.inner_x(18.0f / 48.0f));
    EXPECT_GE(runs[1].points.front().x, rig.inner_x(28.0f / 48.0f));

    // This width stays below the cap of 256 segments, so here the sample count follows the plot's
    // width, unlike the 400-point case above.
    rig.width = 80.0f;  // inner width 39: 40 samples
    rig.transfer = [](float in) { return in; };
    rig.show();
    ASSERT_EQ(rig.curves().size(), 1u);
    EXPECT_EQ(rig.curves()[0].points.size(), 40u);
}

TEST(IoLevelAxes, AnInnerWidthOfOnePointDrawsNothingAndNeverEdits) {
    AxesRig rig;
    rig.width = 42.0f;
    rig.show();
    // x 28.5 lies inside the single point between 28 and 29, so the threshold stays put because
    // the plot is degenerate, not because the click missed it.
    rig.show(th::click({28.5f, 50.0f}));
    EXPECT_FLOAT_EQ(rig.threshold, -18.0f);
    EXPECT_FALSE(rig.response.changed);
    EXPECT_TRUE(ui_kit::testing::frame_shapes(rig.frame).empty());
}

TEST(FormatSignedInteger, HyphenForNegativesNoPlusSign) {
    EXPECT_EQ(format_signed_integer(-12), "-12");
    EXPECT_EQ(format_signed_integer(0), "0");
    EXPECT_EQ(format_signed_integer(8), "8");
}

// The drawn curve, read back through the plot's level mapping, against the dynamics stage settled on a
// steady 1 kHz sine: the level change it measures is what the plot shows.
TEST(IoLevelAxes, DrawnCompressorCurveAgreesWithTheSettledStage) {
    using namespace steady_tones;
    constexpr uint32_t rate = 48000;
    ToneSet tone;
    tone.rate = rate;
    // 4800 samples at 48 kHz hold exactly 100 cycles of the 1 kHz tone.
    tone.window = 4800;
    tone.frequencies = {1000.0};
    const size_t length = rate / 2;
    for (float threshold : {-30.0f, -18.0f}) {
        for (float ratio : {2.0f, 10.0f}) {
            Patch patch = default_patch();
            // Mix and amount stay at 100 in all four combinations, so the cases differ in
            // threshold and ratio alone.
            set_patch_value(patch, ParamId::CompressionMix, 100.0f);
            set_patch_value(patch, ParamId::Amount, 100.0f);
            set_patch_value(patch, ParamId::Ratio, ratio);
            set_patch_value(patch, ParamId::Threshold, threshold);
            AxesRig rig;
            // The curve and the stage below are both fed from the same patch. The rig's own
            // `threshold` stays at −18 even in the −30 case, since the curve is drawn from
            // `transfer`.
            rig.transfer = dynamics_transfer_sampler(patch);
            rig.show();
            const std::vector<toolkit::PathShape> curves = rig.curves();
            ASSERT_EQ(curves.size(), 1u);
            // This refers into the local `curves`, which has to stay alive because rig.curves()
            // returns a new vector on each call.
            const std::vector<Vec2>& points = curves[0].points;
            // Reads an output level off the drawn polyline: finds the segment around the input's
            // x, interpolates y linearly, then inverts the vertical mapping. The plot is 67 points
            // high, with y 83 at −48 dB and y 16 at 0 dB, so y 49.5 reads as −24 dB.
            const auto drawn_output = [&](float in_db) {
                const float x = rig.inner_x((in_db + 48.0f) / 48.0f);
                // Starting at 1 keeps points[i - 1] valid, and the loop stops at the last point,
                // so an input at the right edge uses the final segment.
                size_t i = 1;
                while (i + 1 < points.size() && points[i].x < x) ++i;
                const float t = (x - points[i - 1].x) / (points[i].x - points[i - 1].x);
                const float y = points[i - 1].y + t * (points[i].y - points[i - 1].y);
                return -48.0f + 48.0f * (83.0f - y) / 67.0f;
            };
            const GlidedValues values = patch_values_by_id(patch);
            for (float in_db = -48.0f; in_db <= 0.0f; in_db += 6.0f) {
                SCOPED_TRACE(::testing::Message() << "threshold " << threshold << " ratio " << ratio << " in " << in_db);
                // The stage carries state from frame to frame, so a new one per level keeps the
                // previous level's gain reduction out of this measurement.
                DynamicsStage stage = new_dynamics_stage(rate);
                set_dynamics_stage(stage, values, stage_amount(values, ParamId::DynamicsEnabled));
                // A sine's peak is √2 times its RMS, so `in_db` is an RMS level. At 0 dB the peak
                // is about 1.414.
                const std::vector<float> x = tone_signal(tone, std::sqrt(2.0) * std::pow(10.0, in_db / 20.0), length);
                std::vector<float> y(length);
                for (size_t n = 0; n < length; ++n) y[n] = process_dynamics_frame(stage, {x[n], x[n]}).left;
                // The ratio of output to input at 1 kHz is the gain at the tone itself; harmonics
                // added by the stage are left out of it.
                const double measured =
                    gain_db(tone_phasor(y, 1000.0, rate, tone.window) / tone_phasor(x, 1000.0, rate, tone.window));
                // Subtracting the input turns the drawn output level into a level change, the
                // quantity measured above. An identity curve would give 0 at every input.
                EXPECT_NEAR(drawn_output(in_db) - in_db, measured, 0.2);
            }
        }
    }
}

}  // namespace
}  // namespace veltrane
