/*
 * Turns measurements of reference material into one suggested Patch per style.
 * build_assist_proposals reads the Input in effect, has propose_assist_patch compute each Patch,
 * and wraps it in a history of its own. Within a proposal the order matters: the fitted base and
 * the style's tone offsets come first, the loudness change is predicted from them, and threshold
 * and output gain are derived from that prediction.
 */
#include "engine/assist/assist_proposals.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/check.h"
#include "core/mixbus/tone_stage.h"

namespace veltrane {
namespace {

// Shifts added to the tone settings of the base Patch, so a fitted tone is nudged rather than
// replaced.
struct ToneOffsets {
    float bass = 0.0f;
    float body = 0.0f;
    float presence = 0.0f;
    float air = 0.0f;
};

// The constants of one style; the ones that depend on the dynamics factor e or the excess crest t = T/5
// are computed in style_settings.
struct StyleConstants {
    ToneOffsets tone;
    // Decides where excess crest begins. In style 0, -12.5 + 1.25 means typical peak minus
    // loudness must exceed 11.25 before T rises above 0, and T is full at 16.25.
    double crest_offset;  // Q
    float ratio;
    double level_offset;  // K2
    // The cap on peaks grows by this much for each dB between typical and true peak, starting at
    // cap_base and stopping at cap_limit. Style 0 with a 4 dB gap gets 0.65 * 4 + 5 = 7.6.
    double cap_slope;
    double cap_base;
    double cap_limit;
    double crest_weight;  // o
};

// Indexed by style, so the row order must agree with the cases in style_settings and the style
// branches in propose_assist_patch. If kAssistStyles grew without a new row, this would still
// compile, with a zero-filled row and a ratio of 0.
constexpr std::array<StyleConstants, kAssistStyles> kStyles = {{
    {{}, -12.5, 1.6f, -12.5, 0.65, 5.0, 9.0, 0.08},
    {{0.65f, 0.9f, 0.0f, -1.5f}, -12.0, 1.85f, -12.0, 0.75, 5.5, 9.5, 0.14},
    {{0.0f, -1.0f, 1.15f, 1.1f}, -10.5, 2.2f, -10.5, 0.85, 6.0, 10.0, 0.25},
}};

struct StyleSettings {
    double attack;           // A, ms
    double release;          // R, ms
    double mix;              // M, %
    double level_offset;     // K1
    // The caller uses at most 0.5 of this; style 0 reaches that limit at T = 2.
    double crest_allowance;  // r
};

// Both e and t run from 0 to 1. For style 0, e = 0 gives a mix of 0 %, while style 1 never goes
// below 34 %. Style 2 at e = t = 1 gives attack 36 ms, release 63 ms and mix 49 %.
StyleSettings style_settings(uint8_t style, double e, double excess_crest) {
    const double t = excess_crest / 5.0;
    switch (style) {
        case 0: return {32.0, 165.0, 38.0 * e, 0.42 * e, 0.25 * excess_crest};
        case 1: return {16.0, 205.0, 34.0 + 22.0 * e, 0.9, 0.3 + 0.1 * excess_crest};
        default: return {30.0 + 6.0 * t, 95.0 - 32.0 * t, 37.0 + 23.0 * e - 11.0 * t, 0.85, 0.2 + 0.12 * excess_crest};
    }
}

// x clamped to lo..hi, or `fallback` when x is not finite.
float clamp_or(double x, double lo, double hi, float fallback) {
    // The finite test must come first, because std::clamp hands a NaN straight back. An infinity
    // also gives the fallback, not the nearer bound.
    return std::isfinite(x) ? static_cast<float>(std::clamp(x, lo, hi)) : fallback;
}

// The smaller of a and b; b when it is not a number.
double min_unless_nan(double a, double b) { return std::isnan(b) ? a : std::min(a, b); }

void add_tone_offset(Patch& patch, ParamId id, float offset) {
    // The sum is limited again: a fitted Air of 7.5 plus style 2's 1.1 ends at 8, not 8.6.
    set_patch_value(patch, id, clamp_or(static_cast<double>(patch_value(patch, id)) + offset, -8.0, 8.0, 0.0f));
}

// How much louder (dB, -5..5) the Patch's tone settings make material with these band energies, K-weighted.
double predicted_loudness_change(const Patch& patch, const ReferenceProfile& profile) {
    std::array<float, kSpectrumBands> frequencies{};  // the band centres
    for (int i = 0; i < kSpectrumBands; ++i)
        frequencies[static_cast<size_t>(i)] = static_cast<float>(20.0 * std::pow(1000.0, (i + 0.5) / kSpectrumBands));
    // The array goes in holding frequencies and is read back below as decibels; the separate copy
    // keeps the frequencies for the weighting.
    std::array<float, kSpectrumBands> response = frequencies;
    tone_response_curve(patch, profile.rate, response);

    const double width = patch_value(patch, ParamId::Width) / 100.0;
    // Width scales the side signal's amplitude, so its energy changes with the square: 200 %
    // counts the side four times.
    const double side_weight = width * width;
    double num = 0.0;
    double den = 0.0;
    for (size_t i = 0; i < response.size(); ++i) {
        const double f2 = static_cast<double>(frequencies[i]) * frequencies[i];
        const double high_pass = f2 / (f2 + 1444.0);
        const double weight = high_pass * high_pass * (1.0 + 1.5 * f2 / (f2 + 2890000.0));
        const MidSideBand& band = profile.bands[i];
        // num is the weighted energy with tone and width applied, den the energy of the untouched
        // material, so their ratio is the change.
        num += weight * (band.mid + side_weight * band.side) * std::pow(10.0, response[i] / 10.0);
        den += weight * (static_cast<double>(band.mid) + band.side);
    }
    // The two floors prevent a division by zero and the logarithm of zero. Bands that are all zero
    // give -100 dB before the clamp and therefore -5.
    return std::clamp(10.0 * std::log10(std::max(num / std::max(den, 1e-15), 1e-10)), -5.0, 5.0);
}

}  // namespace

Patch fitted_base_patch(const TonalFit& fit) {
    Patch patch = default_patch();
    set_patch_value(patch, ParamId::Bass, clamp_or(fit.bass, -8.0, 8.0, 0.0f));
    set_patch_value(patch, ParamId::Body, clamp_or(fit.body, -8.0, 8.0, 0.0f));
    set_patch_value(patch, ParamId::Presence, clamp_or(fit.presence, -8.0, 8.0, 0.0f));
    set_patch_value(patch, ParamId::Air, clamp_or(fit.air, -8.0, 8.0, 0.0f));
    // Converts the side level from dB to percent: 0 dB is 100, -6 dB about 50, and anything above
    // roughly +6 dB stops at 200.
    set_patch_value(patch, ParamId::Width, clamp_or(100.0 * std::pow(10.0, fit.side_level / 20.0), 0.0, 200.0, 100.0f));
    set_patch_value(patch, ParamId::LimiterEnabled, 0.0f);
    return patch;
}

Patch propose_assist_patch(const ReferenceProfile& profile, uint8_t style, float input_gain) {
    VELTRANE_CHECK(style < kAssistStyles);
    const StyleConstants& constants = kStyles[style];
    Patch patch = profile.fit ? fitted_base_patch(*profile.fit) : default_patch();

    const double b = profile.loudness;
    const double c = profile.true_peak;
    const double d = profile.typical_peak;
    const double a = std::isfinite(input_gain) ? std::clamp(static_cast<double>(input_gain), -24.0, 24.0) : 0.0;
    // The dynamics factor from true peak minus loudness: 5 dB or less gives 0, 14 dB or more gives
    // 1, and 11 dB gives 6 / 9, about 0.67.
    const double e = std::clamp((std::min(std::max(c - b, 0.0), 32.0) - 5.0) / 9.0, 0.0, 1.0);
    const double excess_crest = std::clamp(d + constants.crest_offset - b + 1.25, 0.0, 5.0);  // T
    const double t = excess_crest / 5.0;
    const StyleSettings settings = style_settings(style, e, excess_crest);

    add_tone_offset(patch, ParamId::Bass, constants.tone.bass);
    add_tone_offset(patch, ParamId::Body, constants.tone.body);
    add_tone_offset(patch, ParamId::Presence, constants.tone.presence);
    add_tone_offset(patch, ParamId::Air, constants.tone.air);
    if (style == 1) {
        // Quieter peaks after the input gain get more drive: a + c = -10 gives 14, while -1 gives
        // 8.6.
        set_patch_value(patch, ParamId::Drive, clamp_or(8.0 - 0.6 * (a + c), 6.0, 18.0, 6.0f));
        set_patch_value(patch, ParamId::Asymmetry, 68.0f);
        set_patch_value(patch, ParamId::SaturationMix, 44.0f);
    } else if (style == 2) {
        set_patch_value(patch, ParamId::Transients, clamp_or(16.0 + 22.0 * e + 17.0 * t, -100.0, 100.0, 0.0f));
        set_patch_value(patch, ParamId::BassControl, 22.0f);
        set_patch_value(patch, ParamId::LimiterRelease, clamp_or(68.0 - 32.0 * t, 8.0, 800.0, 100.0f));
        set_patch_value(patch, ParamId::Hold, clamp_or(3.0 - 2.0 * t, 0.0, 100.0, 3.0f));
    }

    // Must follow the tone offsets, which it reads from the Patch; the gain settings below depend
    // on the result.
    const double g = predicted_loudness_change(patch, profile);

    // Output gain: the style's loudness target F, raised to at least E, but never above the headroom D that
    // the material's crest leaves under the ceiling, nor above V.
    const double cap = std::min(constants.cap_slope * (c - d) + constants.cap_base, constants.cap_limit);
    // Only a predicted rise uses up headroom; a predicted loss earns none. Style 0 with c = -3, d
    // = -5, a = 0 and g = 1 has cap 6.3 and D = 6.3 - 1.25 + 3 - 1 = 7.05.
    const double headroom = cap - 1.25 - c - a - std::max(g, 0.0);  // D
    const double floor_gain = -4.0 - std::max(a, 0.0);              // E
    // Continuing that example with b = -20: e = 1 and T = 3.75, so F = 0.5 + 0.3 + 0.42 - 12.5 +
    // 19 = 7.72. D is smaller, so the gain becomes 7.05.
    const double target = std::min(settings.crest_allowance, 0.5) + excess_crest * constants.crest_weight +
                          settings.level_offset + constants.level_offset - (a + b + g);  // F
    const double raised = std::isnan(target) ? floor_gain : std::max(floor_gain, target);
    const double limited = min_unless_nan(headroom, raised);
    // Zero at a loudness of -20, full from -25 down to -35, and back to zero at -42, so only
    // moderately quiet material may get up to 17 dB instead of 12.
    const double quiet_boost = std::clamp((-20.0 - b) / 5.0, 0.0, 1.0) * std::clamp((b + 42.0) / 7.0, 0.0, 1.0);
    const double most = a < 0.0 ? 12.0 : 12.0 + 5.0 * quiet_boost;  // V
    const double gain = min_unless_nan(most, limited);

    set_patch_value(patch, ParamId::Input, static_cast<float>(a));
    // Sits 4 dB below the loudness expected after input gain and tone: -20 + 1 - 4 = -23 in the
    // example above.
    set_patch_value(patch, ParamId::Threshold, clamp_or(a + b + g - 4.0, -48.0, 0.0, -18.0f));
    set_patch_value(patch, ParamId::Ratio, constants.ratio);
    set_patch_value(patch, ParamId::Attack, clamp_or(settings.attack, 0.2, 100.0, 25.0f));
    set_patch_value(patch, ParamId::Release, clamp_or(settings.release, 20.0, 1200.0, 180.0f));
    set_patch_value(patch, ParamId::CompressionMix, clamp_or(settings.mix, 0.0, 100.0, 0.0f));
    set_patch_value(patch, ParamId::LimiterEnabled, 1.0f);
    set_patch_value(patch, ParamId::Ceiling, -1.0f);
    set_patch_value(patch, ParamId::Gain, clamp_or(gain, -12.0, 18.0, 0.0f));
    return patch;
}

Result<AssistProposals, ApiError> build_assist_proposals(const ProgramHistory& main, const ReferenceProfile& profile) {
    AssistProposals proposals;
    proposals.source = effective_patch(main.current());
    proposals.marker = profile.fit ? 1 : 0;
    // Taken from the effective Patch because history_from_scene keeps main's Input in the new
    // history; gains worked out for another Input would not fit it.
    const float input_gain = patch_value(proposals.source, ParamId::Input);
    for (uint8_t style = 0; style < kAssistStyles; ++style) {
        const Scene scene{propose_assist_patch(profile, style, input_gain), std::nullopt};
        Result<ProgramHistory, ApiError> history = history_from_scene(main, scene);
        // The first refused scene ends the build with its error, so a caller gets a history for
        // every style, in style order, or none.
        if (!history) return fail(history.error());
        proposals.histories.push_back(std::move(history).value());
    }
    return proposals;
}

}  // namespace veltrane
