// The response records as tables against the chain's models, the tone and ratio faces against the stages
// measured with steady sines, the per-id cache through the harness, and the dial's value texts.
#include "app/views/common/controls/parameter_response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "app/views/common/controls/dynamics_curve.h"
#include "app/views/common/tests/tone_stage_measurement.h"
#include "base/test_support/steady_tones.h"
#include "core/mixbus/colour_stage.h"
#include "core/mixbus/contour_stage.h"
#include "core/mixbus/dynamics_stage.h"
#include "core/mixbus/stage_support.h"
#include "core/mixbus/tone_stage.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"

namespace veltrane {
namespace {

using Settings = std::initializer_list<std::pair<ParamId, float>>;

Patch response_patch_with(Settings settings) {
    Patch patch = default_patch();
    for (const auto& [id, value] : settings) set_patch_value(patch, id, value);
    return patch;
}

// The record is held in a static pointer that the next call replaces, so the returned reference is
// good until then; finish with one face before asking for another. Pass an id that has a face,
// since the pointer is dereferenced on return.
const ParameterResponse& response_of(ParamId id, uint32_t rate, const Patch& patch) {
    static std::shared_ptr<const ParameterResponse> kept;
    kept = compute_parameter_response(index_of(id), rate, patch);
    EXPECT_NE(kept, nullptr);
    return *kept;
}

// A tone face's frequency axis from its centre: top min(5·w, 0.48·rate), bottom min(max(w/5, 20), top/2).
struct ToneAxis {
    float bottom;
    float top;
    // Equal steps in log frequency: point 0 is the bottom, 48 the top and 24 their geometric mean.
    // For an axis from 20 to 325 Hz, point 24 lies near 80.6 Hz.
    float at(size_t j) const { return bottom * std::pow(top / bottom, static_cast<float>(j) / 48.0f); }
};

// The working patch: the defaults with the band frequencies and the amount of the patch.
Patch working_patch(const Patch& patch) {
    // Settings of other bands are left out on purpose of the comparison: a Body of -8 in a Bass
    // case must not show in the Bass face. The caller sets the value of the face's own id
    // afterwards, because this drops it too.
    Patch working = default_patch();
    for (ParamId id : {ParamId::BassFrequency, ParamId::BodyFrequency, ParamId::PresenceFrequency, ParamId::Amount}) {
        set_patch_value(working, id, patch_value(patch, id));
    }
    return working;
}

struct ToneCase {
    const char* what;
    ParamId id;
    uint32_t rate;
    Patch patch;
    ToneAxis axis;
    float g, k;  // the mapping clamp(g − k·d, 0.045, 0.96)
    float marker;
};

// The marker is the place of the band's frequency on the log axis, from 0 to 1. For Low cut at 60
// Hz it is ln(60 / 20) / ln(325 / 20), about 0.394. An axis cut short at the top moves it right of
// the middle, as with Presence at about 0.589, and a frequency beyond the top is held at 1, as
// with Air at 8 kHz.
const ToneCase kToneCases[] = {
    // A Low cut of 0 marks the left end of an axis that starts at 20 Hz.
    {"Low cut off", ParamId::LowCut, 48000, response_patch_with({}), {20, 325}, 0.16f, 0.026f, 0.0f},
    {"Low cut 60 Hz", ParamId::LowCut, 48000, response_patch_with({{ParamId::LowCut, 60}, {ParamId::Bass, 6}}), {20, 325},
     0.16f, 0.026f, std::log(3.0f) / std::log(16.25f)},
    {"Bass +6 at 95 Hz, other bands moved", ParamId::Bass, 48000,
     response_patch_with({{ParamId::Bass, 6}, {ParamId::Body, -8}, {ParamId::LowCut, 80}}), {20, 475}, 0.5f, 0.046f,
     std::log(4.75f) / std::log(23.75f)},
    {"Body -7 at 1400 Hz, Amount 150", ParamId::Body, 48000,
     response_patch_with({{ParamId::Body, -7}, {ParamId::BodyFrequency, 1400}, {ParamId::Amount, 150}}), {280, 7000}, 0.5f,
     0.046f, 0.5f},
    {"Presence +8 at 7500 Hz: top held at 0.48·rate", ParamId::Presence, 48000,
     response_patch_with({{ParamId::Presence, 8}, {ParamId::PresenceFrequency, 7500}}), {1500, 23040}, 0.5f, 0.046f,
     std::log(5.0f) / std::log(15.36f)},
    {"Air +5", ParamId::Air, 48000, response_patch_with({{ParamId::Air, 5}}), {1740, 23040}, 0.5f, 0.046f,
     std::log(5.0f) / std::log(23040.0f / 1740.0f)},
    // At 8 kHz the Air axis ends at 3840 Hz instead of 43,500.
    {"Air -4 at 8 kHz", ParamId::Air, 8000, response_patch_with({{ParamId::Air, -4}}), {1740, 3840}, 0.5f, 0.046f, 1.0f},
};

TEST(ParameterResponse, ToneBandFacesFromTheToneCurve) {
    for (const ToneCase& c : kToneCases) {
        SCOPED_TRACE(c.what);
        const ParameterResponse& r = response_of(c.id, c.rate, c.patch);
        EXPECT_EQ(r.kind, ResponseKind::CurveFamily);
        EXPECT_NEAR(r.marker, c.marker, 1e-5f);
        const ParamSpec& spec = param_spec(c.id);
        // Curve a shows the patch's own value, while b and c show the two ends of the parameter's
        // range.
        const std::pair<const ResponseCurve*, float> curves[] = {
            {&r.a, patch_value(c.patch, c.id)}, {&r.b, spec.min}, {&r.c, spec.max}};
        for (const auto& [curve, value] : curves) {
            Patch patch = working_patch(c.patch);
            set_patch_value(patch, c.id, value);
            std::vector<float> gains(49);
            // The vector goes in holding frequencies in Hz and comes back holding gains in dB, so
            // it has to be filled again for each curve.
            for (size_t j = 0; j < 49; ++j) gains[j] = c.axis.at(j);
            tone_response_curve(patch, c.rate, gains);
            for (size_t j = 0; j < 49; ++j) {
                // A boost gives a smaller number: with g = 0.5 and k = 0.046, +6 dB becomes 0.224
                // and -6 dB becomes 0.776. Beyond about +9.9 or -10 dB the clamp takes over.
                const float expected = std::min(std::max(c.g - c.k * gains[j], 0.045f), 0.96f);
                EXPECT_NEAR((*curve)[j], expected, 2e-5f) << "value " << value << " point " << j;
            }
        }
    }
}

TEST(ParameterResponse, ContourFacesCutOneBandOnItsOwnAxis) {
    const float centres[] = {85.0f, 330.0f, 4400.0f};
    for (uint32_t band = 0; band < 3; ++band) {
        // Each axis spans five octaves, with the band's centre at point 24. √32 is two and a half
        // octaves, so the 85 Hz band runs from about 15 to 481 Hz.
        EXPECT_NEAR(contour_face_frequency(band, 0), centres[band] / std::sqrt(32.0f), 1e-3f * centres[band]);
        EXPECT_NEAR(contour_face_frequency(band, 24), centres[band], 1e-3f * centres[band]);
        EXPECT_NEAR(contour_face_frequency(band, 48), centres[band] * std::sqrt(32.0f), 1e-3f * centres[band]);
    }
    // All three controls up: each face still shows its own band alone.
    const Patch patch = response_patch_with({{ParamId::BassControl, 60}, {ParamId::LowMidControl, 40}, {ParamId::HarshnessControl, 80}});
    for (uint32_t band = 0; band < 3; ++band) {
        // Relies on the three controls having consecutive ids in band order, starting with the
        // bass one.
        const auto id = static_cast<ParamId>(index_of(ParamId::BassControl) + band);
        SCOPED_TRACE(param_spec(id).name);
        const ParameterResponse& r = response_of(id, 44100, patch);
        EXPECT_EQ(r.kind, ResponseKind::CurveFamily);
        EXPECT_EQ(r.marker, 0.5f);
        // The line for a control at zero: no cut leaves 0.14 at each point.
        for (float v : r.b) EXPECT_EQ(v, 0.14f);
        const std::pair<const ResponseCurve*, float> curves[] = {{&r.a, patch_value(patch, id)}, {&r.c, 100.0f}};
        for (const auto& [curve, value] : curves) {
            Patch set = patch;
            set_patch_value(set, id, value);
            std::array<float, 3> alone{};
            // The depth comes from the patch with all three controls up, but just this band's
            // depth is copied. The other two stay 0, so a cut leaking in from a neighbouring band
            // would fail the comparison.
            alone[band] = contour_cut_depths(set)[band];
            std::vector<float> gains(49);
            for (size_t i = 0; i < 49; ++i) gains[i] = contour_face_frequency(band, i);
            contour_response_curve(alone, 44100, gains);
            for (size_t i = 0; i < 49; ++i) {
                // Gains are negative here, so a cut raises the number: -4 dB gives 0.14 + 0.3 =
                // 0.44.
                EXPECT_NEAR((*curve)[i], std::min(std::max(0.14f - 0.075f * gains[i], 0.06f), 0.94f), 1e-6f) << i;
            }
            // More than 0.2 at the centre means a cut of over 0.8 dB, since 0.06 / 0.075 = 0.8.
            // Without this check, two flat curves would agree and pass.
            EXPECT_GT((*curve)[24], 0.2f) << "the centre is cut at " << value;
        }
    }
}

TEST(ParameterResponse, DynamicsFaces) {
    const Patch patch = response_patch_with({{ParamId::Ratio, 4}, {ParamId::Threshold, -30}, {ParamId::CompressionMix, 35},
                                    {ParamId::Amount, 60}});
    // Ratio: the unity line and the transfer at full amount and mix, 28 dB per unit around the threshold.
    const ParameterResponse& ratio = response_of(ParamId::Ratio, 48000, patch);
    EXPECT_EQ(ratio.kind, ResponseKind::TransferCurve);
    EXPECT_EQ(ratio.marker, 0.38f);
    const Patch full = response_patch_with({{ParamId::Ratio, 4}, {ParamId::Threshold, -30}, {ParamId::CompressionMix, 100}});
    // Passing the threshold as the reference level puts it at 0.38 units, the same place as the
    // marker.
    const DynamicsCurve output = sample_output_curve(full, ratio.a, -30.0f);
    for (size_t i = 0; i < 49; ++i) {
        EXPECT_FLOAT_EQ(ratio.a[i], static_cast<float>(i) / 48.0f);
        EXPECT_FLOAT_EQ(ratio.b[i], output[i]) << i;
    }
    // Full scale is 0.62 · 28 = 17.36 dB over the threshold. Ratio 4 takes away three quarters of
    // that, about 13 dB or 0.465 units, so the margin of 0.3 leaves room.
    EXPECT_LT(ratio.b[48], ratio.a[48] - 0.3f) << "ratio 4 far above the threshold";

    // Compression mix: three hits on a quiet floor, and the same after the compressor of the patch.
    const ParameterResponse& mix = response_of(ParamId::CompressionMix, 48000, patch);
    EXPECT_EQ(mix.kind, ResponseKind::EnvelopePair);
    // Fixed samples pin the test shape itself. Point 11 is the loudest hit, and the end points lie
    // on the floor.
    const std::pair<size_t, float> shape[] = {{0, 0.0481647f}, {11, 0.975747f}, {21, 0.319347f}, {34, 0.625433f},
                                              {48, 0.0400432f}};
    for (const auto& [i, level] : shape) {
        EXPECT_NEAR(envelope_test_shape(i), level, 1e-5f) << i;
        EXPECT_EQ(mix.a[i], envelope_test_shape(i));
    }
    // Unlike the ratio face, this one uses the patch as it stands, with its mix of 35 and amount
    // of 60.
    const DynamicsCurve processed = sample_transfer_curve(patch, mix.a);
    for (size_t i = 0; i < 49; ++i) EXPECT_FLOAT_EQ(mix.b[i], processed[i]) << i;
    EXPECT_LT(mix.b[11], mix.a[11]) << "the loudest hit is turned down";
}

TEST(ParameterResponse, TimeConstantsSaturationAndSymbolicFaces) {
    const Patch patch = response_patch_with({{ParamId::Attack, 40}, {ParamId::Release, 300}, {ParamId::LimiterRelease, 20},
                                    {ParamId::Drive, 18}, {ParamId::SaturationMix, 70}});
    // A time constant keeps its numbers in the first two curve points: the value in a[0] and the
    // parameter's maximum in a[1]. The flag is 1 for the attack and 0 for both releases.
    const struct {
        ParamId id;
        uint8_t flag;
        float value, maximum;
    } times[] = {{ParamId::Attack, 1, 40, 100}, {ParamId::Release, 0, 300, 1200}, {ParamId::LimiterRelease, 0, 20, 800}};
    for (const auto& t : times) {
        const ParameterResponse& r = response_of(t.id, 48000, patch);
        EXPECT_EQ(r.kind, ResponseKind::TimeConstant);
        EXPECT_EQ(r.flag, t.flag);
        EXPECT_EQ(r.a[0], t.value);
        EXPECT_EQ(r.a[1], t.maximum);
    }

    const ParameterResponse& saturation = response_of(ParamId::SaturationMix, 96000, patch);
    EXPECT_EQ(saturation.kind, ResponseKind::SaturationWaveforms);
    const ColourProfile profile = colour_harmonic_profile(patch, 96000, -9.0f);
    EXPECT_EQ(saturation.waveforms[0], profile.input);
    EXPECT_EQ(saturation.waveforms[1], profile.output);
    // Makes sure the two waveforms differ, so that a face holding the input twice could not pass
    // the checks above.
    EXPECT_NE(profile.input, profile.output);

    const std::pair<ParamId, ResponseKind> symbolic[] = {
        {ParamId::Width, ResponseKind::Width}, {ParamId::Balance, ResponseKind::Balance},
        {ParamId::StereoLink, ResponseKind::StereoLink}};
    for (const auto& [id, kind] : symbolic) EXPECT_EQ(response_of(id, 48000, patch).kind, kind);

    // Written as plain numbers, so a change in the order of the ids has to be carried over here.
    // Each id below 45 that is not listed must give null; the cache test uses 13 as such an id.
    const std::vector<int> with_face = {2, 4, 6, 8, 9, 10, 11, 12, 14, 15, 16, 18, 22, 23, 25, 29, 31};
    for (uint32_t id = 0; id < 45; ++id) {
        const bool expected = std::find(with_face.begin(), with_face.end(), static_cast<int>(id)) != with_face.end();
        EXPECT_EQ(compute_parameter_response(id, 48000, patch) != nullptr, expected) << "id " << id;
    }
}

using namespace steady_tones;

// Closes the loop with the audio code: steady tones are sent through the tone stage, and their
// measured gains are compared with the gains read back from the drawn curve.
TEST(ParameterResponse, ToneFacesShowWhatTheToneStageDoes) {
    for (const ToneCase& c : kToneCases) {
        SCOPED_TRACE(c.what);
        const ParameterResponse& r = response_of(c.id, c.rate, c.patch);
        const ToneSet tones = log_spaced_tones(c.rate, c.axis.bottom, c.axis.top, 16);
        Patch working = working_patch(c.patch);
        set_patch_value(working, c.id, patch_value(c.patch, c.id));
        const std::vector<double> measured = measured_tone_gains(working, tones);
        const double span = std::log(static_cast<double>(c.axis.top) / c.axis.bottom);
        int compared = 0;
        for (size_t t = 0; t < tones.frequencies.size(); ++t) {
            const double f = tones.frequencies[t];
            const double position = 48.0 * std::log(f / c.axis.bottom) / span;  // point index, in log frequency
            if (position < 0.0 || position > 48.0) continue;
            // Capped at 47 so that i + 1 is still a valid point. A tone exactly at the top has
            // position 48 and reads point 47 with a fraction of 1, which is point 48.
            const auto i = static_cast<size_t>(std::min(position, 47.0));
            const double v = r.a[i] + (position - static_cast<double>(i)) * (r.a[i + 1] - r.a[i]);
            // A point on the clamp no longer tells its gain, so a stretch touching it on either
            // side is left out.
            if (r.a[i] <= 0.045f || r.a[i] >= 0.96f || r.a[i + 1] <= 0.045f || r.a[i + 1] >= 0.96f) continue;
            // Turns the face's mapping around: with g = 0.5 and k = 0.046, a height of 0.224 reads
            // as +6 dB.
            EXPECT_NEAR((c.g - v) / c.k, measured[t], 0.1) << "at " << f << " Hz";
            ++compared;
        }
        // Tones are skipped above, so this keeps a case from passing with hardly anything
        // compared.
        EXPECT_GE(compared, 6);
    }
}

TEST(ParameterResponse, RatioFaceShowsTheSettledReductionOfTheDynamicsStage) {
    const Patch patches[] = {
        response_patch_with({{ParamId::Ratio, 4}, {ParamId::Threshold, -24}}),
        response_patch_with({{ParamId::Ratio, 10}, {ParamId::Threshold, -40}, {ParamId::Amount, 30}}),
        response_patch_with({{ParamId::Ratio, 1.5f}, {ParamId::Threshold, -8}, {ParamId::CompressionMix, 20}}),
    };
    constexpr uint32_t rate = 48000;
    ToneSet tone;
    tone.rate = rate;
    tone.window = 4800;  // 100 periods of 1 kHz
    tone.frequencies = {1000.0};
    const size_t length = rate / 2;
    for (const Patch& patch : patches) {
        const ParameterResponse& r = response_of(ParamId::Ratio, rate, patch);
        // The face compresses at full amount and mix whatever the patch's.
        const GlidedValues values = patch_values_by_id(response_patch_with(
            {{ParamId::Ratio, patch_value(patch, ParamId::Ratio)}, {ParamId::Threshold, patch_value(patch, ParamId::Threshold)},
             {ParamId::CompressionMix, 100}}));
        for (size_t i = 0; i < 49; i += 2) {
            // An output clamped at 0 hides how large the reduction really is, so such points
            // cannot be compared.
            if (!(r.b[i] > 0.0f)) continue;
            // From display units back to dB: an input of 1.0 with a threshold of -24 is 0.62 · 28
            // − 24 = -6.64 dB.
            const double level_db = (r.a[i] - 0.38) * 28.0 + patch_value(patch, ParamId::Threshold);
            SCOPED_TRACE(::testing::Message() << "ratio " << patch_value(patch, ParamId::Ratio) << " at " << level_db << " dB");
            // A new stage for each level, so no gain reduction carries over from the one before.
            DynamicsStage stage = new_dynamics_stage(rate);
            set_dynamics_stage(stage, values, stage_amount(values, ParamId::DynamicsEnabled));
            // The peak of a sine is √2 times its RMS, so the factor makes level_db the RMS level
            // of the tone.
            const std::vector<float> x = tone_signal(tone, std::sqrt(2.0) * std::pow(10.0, level_db / 20.0), length);
            std::vector<float> y(length);
            for (size_t n = 0; n < length; ++n) y[n] = process_dynamics_frame(stage, {x[n], x[n]}).left;
            // Dividing output by input at 1 kHz leaves the stage's gain, whatever the input level.
            // The minus sign turns a loss into a positive reduction.
            const double reduction = -gain_db(tone_phasor(y, 1000.0, rate, tone.window) / tone_phasor(x, 1000.0, rate, tone.window));
            EXPECT_NEAR((r.a[i] - r.b[i]) * 28.0, reduction, 0.2);
        }
    }
}

TEST(ParameterResponseCache, KeepsTheRecordWhileThePatchAndRateStay) {
    toolkit::testing::Harness harness;
    // Holding on to every record keeps its memory in use, so a newly computed one cannot land at
    // an old address and the pointer comparisons below stay meaningful.
    std::shared_ptr<const ParameterResponse> faces[8];
    const Patch base = response_patch_with({{ParamId::Bass, 4}});
    Patch tone_off = base;
    set_patch_value(tone_off, ParamId::ToneEnabled, 0);
    Patch nan_patch = base;
    // The NaN goes straight into the values array, so it reaches the cache whatever
    // set_patch_value does with one.
    nan_patch.values[index_of(ParamId::Body)] = std::numeric_limits<float>::quiet_NaN();
    const toolkit::WidgetId scope = toolkit::WidgetId::from_text("faces");
    const struct {
        uint32_t id;
        uint32_t rate;
        const Patch* patch;
    } steps[8] = {{4, 48000, &base}, {4, 48000, &base},     {4, 48000, &tone_off}, {4, 44100, &tone_off},
                  {4, 44100, &nan_patch}, {4, 44100, &nan_patch}, {13, 44100, &base}, {13, 44100, &base}};
    for (int s = 0; s < 8; ++s) {
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            toolkit::UiOptions options = toolkit::UiOptions::at({{0, 0}, {200, 200}});
            // A fixed id keeps the cache key the same from frame to frame; the lookup below builds
            // that key from the same scope, text and parameter id.
            options.id = scope;
            toolkit::Ui ui(ctx, options);
            faces[s] = parameter_response_face(ui, steps[s].id, steps[s].rate, *steps[s].patch);
        });
        const auto* entry = frame.memory->find<CachedParameterResponse>(scope.child_indexed("vlt.parameter.face", steps[s].id));
        if (steps[s].id == 13) {
            EXPECT_EQ(entry, nullptr) << "a face-less id stores nothing";
        } else {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->response, faces[s]);
            EXPECT_EQ(entry->rate, steps[s].rate);
        }
    }
    EXPECT_NE(faces[0], nullptr);
    EXPECT_EQ(faces[1], faces[0]) << "same patch, same rate";
    EXPECT_NE(faces[2], faces[1]) << "only Tone enabled changed";
    EXPECT_NE(faces[3], faces[2]) << "only the rate changed";
    EXPECT_NE(faces[5], faces[4]) << "a NaN never matches the stored patch";
    EXPECT_EQ(faces[6], nullptr);
    EXPECT_EQ(faces[7], nullptr);
}

TEST(DialValueText, DenormalisesAndFormatsInTheLanguage) {
    namespace lang = ui_kit::language;
    // Ratio is on a log scale: a normalised log10(2), about 0.301, comes back as 2.0. A Low cut of
    // 0 reads as a word in the chosen language, not as a number in Hz, and German and French write
    // a decimal comma.
    const struct {
        LanguageCode code;
        ParamId id;
        float normalised;
        const char* text;
    } cases[] = {
        {lang::English, ParamId::Bass, 0.625f, "+2.0 dB"},
        {lang::German, ParamId::Bass, 0.625f, "+2,0 dB"},
        {lang::English, ParamId::Ratio, std::log10(2.0f), "2.0\u22361"},
        {lang::English, ParamId::LowCut, 0.0f, "Off"},
        {lang::German, ParamId::LowCut, 0.0f, "Aus"},
        {lang::Japanese, ParamId::LowCut, 0.0f, "\u30aa\u30d5"},
        {lang::English, ParamId::BassFrequency, 1.0f, "250 Hz"},
        {lang::French, ParamId::Body, 0.0f, "-8,0 dB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dial_value_text(c.code, index_of(c.id), param_spec(c.id), c.normalised), c.text)
            << ui_kit::language_tag(c.code) << " " << param_spec(c.id).name;
    }
}

}  // namespace
}  // namespace veltrane
