#include "core/mixbus/contour_stage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numbers.h"

namespace veltrane {
namespace {

struct BandTiming {
    float attack_ms;
    float release_ms;
    float threshold;
};

constexpr std::array<BandTiming, kContourBandCount> kTimings = {{
    {13.0f, 175.0f, 0.16f},
    {19.0f, 210.0f, 0.087f},
    {2.4f, 80.0f, 0.047f},
}};

constexpr std::array<ParamId, kContourBandCount> kControls = {ParamId::BassControl, ParamId::LowMidControl,
                                                              ParamId::HarshnessControl};

// Where the cut starts, relative to the threshold, and how fast it approaches the depth beyond it.
constexpr float kKneeStart = 0.55f;
constexpr float kKneeSoftness = 0.95f;

// How far the envelope is past the knee, relative to the threshold (0 below it).
float knee_excess(float envelope, float threshold) { return std::max(envelope / threshold - kKneeStart, 0.0f); }

// The largest envelope whose excess is 0. The excess only grows with the envelope, so a comparison with
// it stands in for the division on every frame below the knee.
float last_envelope_below_knee(float threshold) {
    const auto next_up = [](float x) { return std::nextafter(x, std::numeric_limits<float>::infinity()); };
    float envelope = kKneeStart * threshold;
    while (knee_excess(next_up(envelope), threshold) == 0.0f) envelope = next_up(envelope);
    while (knee_excess(envelope, threshold) > 0.0f) envelope = std::nextafter(envelope, 0.0f);
    return envelope;
}

}  // namespace

ContourStage new_contour_stage(float rate) {
    ContourStage stage;
    for (int b = 0; b < kContourBandCount; ++b) {
        ContourBand& band = stage.bands[b];
        band.filter = new_stereo_state_variable_filter(rate);
        set_state_variable_filter(band.filter, kContourCentres[b], 1.0f);
        const float filter_rate = band.filter.rate;
        band.attack = one_pole_coefficient(kTimings[b].attack_ms, filter_rate);
        band.release = one_pole_coefficient(kTimings[b].release_ms, filter_rate);
        band.threshold = kTimings[b].threshold;
        band.knee_envelope = last_envelope_below_knee(band.threshold);
    }
    return stage;
}

std::array<float, kContourBandCount> contour_depths(const GlidedValues& values) {
    const float t = stage_amount(values, ParamId::ContourEnabled);
    std::array<float, kContourBandCount> depths{};
    for (int b = 0; b < kContourBandCount; ++b)
        depths[b] = std::min(stage_value(values, kControls[b]) * t * 0.0065f, kContourMaxDepth);
    return depths;
}

void set_contour_depths(ContourStage& stage, const std::array<float, kContourBandCount>& depths) {
    for (int b = 0; b < kContourBandCount; ++b) stage.bands[b].depth = clampf(depths[b], 0.0f, kContourMaxDepth);
}

namespace {

// One band's work on a frame (left and right in lanes 0 and 1): its cut follows the band's level, and the
// band is lowered by the cut.
FloatLanes lower_band(ContourBand& band, FloatLanes x) {
    const FloatLanes band_output = tick_state_variable_filter(band.filter, x).band;
    const float peak = max_magnitude(band_output);
    band.envelope += (peak - band.envelope) * (band.envelope < peak ? band.attack : band.release);
    if (band.envelope <= band.knee_envelope) {
        band.cut = band.depth * 0.0f;  // depth·u/(u + softness) at u = 0, the sign of zero included
    } else {
        const float u = knee_excess(band.envelope, band.threshold);
        band.cut = band.depth * u / (u + kKneeSoftness);
    }
    return x - band_output * band.cut;
}

StereoFrame finite_frame(StereoFrame frame) { return {finite_or_zero(frame.left), finite_or_zero(frame.right)}; }

}  // namespace

StereoFrame process_contour_frame(ContourStage& stage, StereoFrame frame) {
    const StereoFrame finite = finite_frame(frame);
    FloatLanes x = stereo_lanes(finite.left, finite.right);
    for (ContourBand& band : stage.bands) x = lower_band(band, x);
    return {x[0], x[1]};
}

// Band by band over the whole run, each band on a local copy kept in registers: a band's frames wait only on
// its own state, so one band's divisions no longer queue behind the band before it within each frame.
[[gnu::flatten]] void process_contour_frames(ContourStage& stage, std::span<StereoFrame> frames,
                                            std::span<ContourCuts> cuts) {
    for (StereoFrame& frame : frames) frame = finite_frame(frame);
    for (int b = 0; b < kContourBandCount; ++b) {
        ContourBand band = stage.bands[b];
        for (size_t f = 0; f < frames.size(); ++f) {
            const FloatLanes y = lower_band(band, stereo_lanes(frames[f].left, frames[f].right));
            frames[f] = {y[0], y[1]};
            cuts[f][b] = band.cut;
        }
        stage.bands[b] = band;
    }
}

ContourCuts contour_cuts(const ContourStage& stage) {
    return {stage.bands[0].cut, stage.bands[1].cut, stage.bands[2].cut};
}

void contour_response_curve(const std::array<float, kContourBandCount>& cuts_db, uint32_t rate,
                            std::span<float> frequencies) {
    const float r = curve_rate(rate);
    // The stage's own filters carry the centres as the stage clamps them (at most 0.45·rate).
    const ContourStage stage = new_contour_stage(r);
    std::array<double, kContourBandCount> centre_gains{};
    for (int b = 0; b < kContourBandCount; ++b)
        centre_gains[b] = std::pow(10.0, -static_cast<double>(clampf(cuts_db[b], 0.0f, 60.0f)) / 20.0);
    for (float& f : frequencies) {
        const double hz = clampf(f, 0.0f, 0.499f * r);
        double power = 1.0;
        for (int b = 0; b < kContourBandCount; ++b) {
            const FilterTuning& filter = stage.bands[b].filter;
            // x − cut·band with k = 1: the band's s-term shrinks to (1 − cut)·s.
            power *= prototype_power(filter, hz, 1.0, centre_gains[b] * filter.k, 1.0);
        }
        f = static_cast<float>(10.0 * std::log10(std::max(power, 1e-12)));
    }
}

std::array<float, kContourBandCount> contour_cut_depths(const Patch& patch) {
    std::array<float, kContourBandCount> cuts{};
    if (patch_value(patch, ParamId::Bypass) != 0.0f) return cuts;
    const std::array<float, kContourBandCount> depths = contour_depths(patch_values_by_id(patch));
    for (int b = 0; b < kContourBandCount; ++b)
        cuts[b] = static_cast<float>(-20.0 * std::log10(std::max(1.0 - static_cast<double>(depths[b]), 1e-6)));
    return cuts;
}

}  // namespace veltrane
