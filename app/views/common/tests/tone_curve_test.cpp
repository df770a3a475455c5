// The drawn tone curve is what the chain does: the chain's tone stage is measured with steady sines and
// compared with log_frequency_curve read back through the tone mapping, between the curve's points
// interpolated in log frequency as the polyline draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "app/views/common/curve_sampling.h"
#include "app/views/common/tests/tone_stage_measurement.h"
#include "base/test_support/steady_tones.h"
#include "core/mixbus/patch.h"

namespace veltrane {
namespace {

using namespace steady_tones;

// The gain (dB) the drawn curve shows at a frequency.
double drawn_gain(const PlotScale& s, const std::vector<toolkit::Vec2>& curve, double frequency) {
    const double position = 80.0 * std::log10(frequency / 20.0);  // grid index, 80 per decade
    const auto i = static_cast<size_t>(std::min(position, 239.0));
    const double fraction = position - static_cast<double>(i);
    const double y = curve[i].y + fraction * (curve[i + 1].y - curve[i].y);
    const double top_gain = s.contour ? 3.0 : 10.0;
    return top_gain - (y - s.top) * 20.0 / (s.bottom - s.top);
}

TEST(LogFrequencyCurve, DrawsWhatTheToneStageDoes) {
    struct Case {
        const char* what;
        std::vector<std::pair<ParamId, float>> settings;
        double tolerance_at_8k = 0.1;  // dB
    };
    // At 8 kHz the presence bell is held at 0.45·rate, where the rate's warp makes its peak sharper than the
    // grid's 1/80-decade chords follow: the drawn peak falls 0.19 dB short of it.
    const Case cases[] = {
        {"Bass +8 at Amount 150", {{ParamId::Bass, 8}, {ParamId::Amount, 150}}},
        {"Body -6", {{ParamId::Body, -6}}},
        {"Presence +5 at 4 kHz", {{ParamId::Presence, 5}, {ParamId::PresenceFrequency, 4000}}, 0.25},
        {"Air +8", {{ParamId::Air, 8}}},
        {"Low cut 60", {{ParamId::LowCut, 60}}},
    };
    for (uint32_t rate : {48000u, 8000u}) {
        const ToneSet tones = log_spaced_tones(rate, 20.0, std::min(0.45 * rate, 20000.0), 14);
        for (const Case& c : cases) {
            Patch patch = default_patch();
            for (const auto& [id, value] : c.settings) set_patch_value(patch, id, value);
            const std::vector<double> measured = measured_tone_gains(patch, tones);
            for (bool contour : {false, true}) {
                SCOPED_TRACE(::testing::Message() << c.what << " at " << rate << " Hz, contour " << contour);
                const PlotScale s{0.0f, 40.0f, 720.0f, 340.0f, -3.0f, -88.0f, contour};
                const std::vector<toolkit::Vec2> curve = log_frequency_curve(s, patch, rate);
                ASSERT_EQ(curve.size(), kGridPoints);
                EXPECT_FLOAT_EQ(curve.front().x, s.left);
                EXPECT_FLOAT_EQ(curve.back().x, s.right);
                for (size_t t = 0; t < tones.frequencies.size(); ++t) {
                    const double f = tones.frequencies[t];
                    const double tolerance = rate == 8000u ? c.tolerance_at_8k : 0.1;
                    EXPECT_NEAR(drawn_gain(s, curve, f), measured[t], tolerance) << "at " << f << " Hz";
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrane
