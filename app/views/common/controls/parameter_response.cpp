/*
 * Computes what a dial's response face draws and caches it per widget. parameter_response_face is
 * the entry for the views: it returns the cached result while rate and patch are unchanged, and
 * otherwise calls compute_parameter_response, which picks a fill function by parameter. The fill
 * functions work on copies of the patch, so drawing a face at its minimum or maximum never touches
 * the real settings. The meaning of the arrays `a`, `b` and `c` depends on the result's kind. Tone
 * and contour curves are positions on the face, with 0 dB at a fixed offset and cuts giving larger
 * numbers.
 */
#include "app/views/common/controls/parameter_response.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "app/text/studio_numbers.h"
#include "app/views/common/controls/dynamics_curve.h"
#include "app/views/common/controls/parameter_display.h"
#include "base/check.h"
#include "base/numbers.h"
#include "core/mixbus/colour_stage.h"
#include "core/mixbus/contour_stage.h"
#include "core/mixbus/tone_stage.h"
#include "toolkit/ui/ui.h"

namespace veltrane {
namespace {

// Dividing an index by this maps the first point to 0 and the last to exactly 1.
constexpr float kLast = static_cast<float>(kResponsePoints - 1);

// A tone band's frequency axis and how its dB values become face positions.
struct ToneBandFace {
    ParamId id;
    float centre;  // Hz
    float top_offset;  // g: where 0 dB sits
    float slope;  // k: face heights per dB
};

// The low cut only has room to show a loss, so its 0 dB line sits at 0.16 and its slope is
// shallower: −20 dB lands at 0.68. The other bands centre 0 dB at 0.5, where +6 dB lands at about
// 0.22.
ToneBandFace tone_band_face(ParamId id, const Patch& patch) {
    switch (id) {
        case ParamId::LowCut: return {id, 65.0f, 0.16f, 0.026f};
        case ParamId::Bass: return {id, patch_value(patch, ParamId::BassFrequency), 0.5f, 0.046f};
        case ParamId::Body: return {id, patch_value(patch, ParamId::BodyFrequency), 0.5f, 0.046f};
        case ParamId::Presence: return {id, patch_value(patch, ParamId::PresenceFrequency), 0.5f, 0.046f};
        default: return {id, 8700.0f, 0.5f, 0.046f};  // Air
    }
}

ResponseCurve tone_curve(const Patch& working, const ToneBandFace& band, float value, uint32_t rate,
                         const ResponseCurve& frequencies) {
    Patch patch = working;
    set_patch_value(patch, band.id, value);
    ResponseCurve curve = frequencies;
    // The array goes in holding frequencies and comes back holding dB, which the loop below turns
    // into face positions.
    tone_response_curve(patch, rate, curve);
    for (float& v : curve) v = clampf(band.top_offset - band.slope * v, 0.045f, 0.96f);
    return curve;
}

void fill_tone_band(ParameterResponse& out, ParamId id, uint32_t rate, const Patch& patch) {
    const ToneBandFace band = tone_band_face(id, patch);
    // Only this band and the amount act: the other bands stay at their defaults.
    Patch working = default_patch();
    // The three frequencies must be copied because the axis is centred on the patch's own
    // frequency; with the defaults the bump would sit off centre.
    for (ParamId copied : {ParamId::BassFrequency, ParamId::BodyFrequency, ParamId::PresenceFrequency, ParamId::Amount}) {
        set_patch_value(working, copied, patch_value(patch, copied));
    }
    // The axis runs from a fifth of the centre to five times it, kept above 20 Hz and below 0.48
    // of the rate. The low cut's 65 Hz gives 20 to 325 Hz; Air at 48 kHz gives 1740 to 23040 Hz.
    const float top = std::min(5.0f * band.centre, 0.48f * static_cast<float>(rate));
    // Holding the bottom to half the top at most keeps the two apart at low rates, so the
    // logarithm that divides the marker below is not zero.
    const float bottom = std::min(std::max(band.centre / 5.0f, 20.0f), 0.5f * top);
    ResponseCurve frequencies{};
    for (size_t j = 0; j < kResponsePoints; ++j) {
        frequencies[j] = bottom * std::pow(top / bottom, static_cast<float>(j) / kLast);
    }
    const ParamSpec& spec = parameter_display_spec(index_of(id));
    // `a` is the curve at the current value, `b` and `c` are those at the parameter's minimum and
    // maximum.
    out.a = tone_curve(working, band, patch_value(patch, id), rate, frequencies);
    out.b = tone_curve(working, band, spec.min, rate, frequencies);
    out.c = tone_curve(working, band, spec.max, rate, frequencies);
    // The low cut marks its actual cutoff, the other bands their centre. The floor of 20 Hz keeps
    // the logarithm finite for a cutoff of 0. A cutoff of 65 Hz on the 20 to 325 Hz axis is marked
    // at about 0.42.
    const float marked = id == ParamId::LowCut ? std::max(patch_value(patch, id), 20.0f) : band.centre;
    out.marker = clampf(std::log(marked / frequencies.front()) / std::log(frequencies.back() / frequencies.front()),
                        0.0f, 1.0f);
}

void fill_contour(ParameterResponse& out, ParamId id, uint32_t rate, const Patch& patch) {
    // The band number is the distance from BassControl, so the three contour controls must stay
    // consecutive in ParamId.
    const ContourFaceContext context{patch, static_cast<uint32_t>(index_of(id) - index_of(ParamId::BassControl)), rate};
    out.a = contour_face_curve(context, patch_value(patch, id));
    // 0.14 is where contour_face_curve puts 0 dB, so `b` is the flat line of no cut.
    out.b.fill(0.14f);
    out.c = contour_face_curve(context, 100.0f);
    out.marker = 0.5f;
}

// Amount and mix are set to full so that the face shows the ratio's whole effect, however little
// of it the current settings let through.
void fill_ratio(ParameterResponse& out, const Patch& patch) {
    Patch full = patch;
    set_patch_value(full, ParamId::Amount, 100.0f);
    set_patch_value(full, ParamId::CompressionMix, 100.0f);
    for (size_t i = 0; i < kResponsePoints; ++i) out.a[i] = static_cast<float>(i) / kLast;
    out.b = sample_output_curve(full, out.a, patch_value(patch, ParamId::Threshold));
    // The same 0.38 that sample_output_curve gives its reference level, so the mark falls on the
    // threshold.
    out.marker = 0.38f;
}

void fill_envelope(ParameterResponse& out, const Patch& patch) {
    for (size_t i = 0; i < kResponsePoints; ++i) out.a[i] = envelope_test_shape(i);
    out.b = sample_transfer_curve(patch, out.a);
}

// `a` carries two plain numbers here, the current time and the longest possible one, and the flag
// tells Attack from the two releases.
void fill_time_constant(ParameterResponse& out, ParamId id, const Patch& patch) {
    out.flag = id == ParamId::Attack ? 1 : 0;
    out.a[0] = patch_value(patch, id);
    out.a[1] = parameter_display_spec(index_of(id)).max;
}

void fill_saturation(ParameterResponse& out, uint32_t rate, const Patch& patch) {
    const ColourProfile profile = colour_harmonic_profile(patch, rate, -9.0f);
    out.waveforms = {profile.input, profile.output};
}

}  // namespace

float contour_face_frequency(uint32_t band, size_t i) {
    VELTRANE_CHECK_MSG(band < static_cast<uint32_t>(kContourBandCount), "contour band above 2");
    return kContourCentres[band] * std::exp2((static_cast<float>(i) / kLast - 0.5f) * 5.0f);
}

ResponseCurve contour_face_curve(const ContourFaceContext& context, float value) {
    VELTRANE_CHECK_MSG(context.band < static_cast<uint32_t>(kContourBandCount), "contour band above 2");
    Patch patch = context.patch;
    set_patch_value(patch, static_cast<ParamId>(index_of(ParamId::BassControl) + context.band), value);
    // The depths are worked out from the whole patch, then all but this band's are dropped, so the
    // curve shows one band's cut alone.
    const std::array<float, kContourBandCount> depths = contour_cut_depths(patch);
    std::array<float, kContourBandCount> alone{};
    alone[context.band] = depths[context.band];
    ResponseCurve curve{};
    for (size_t i = 0; i < kResponsePoints; ++i) curve[i] = contour_face_frequency(context.band, i);
    contour_response_curve(alone, context.rate, curve);
    // A cut of 4 dB moves a point from 0.14 to 0.44.
    for (float& v : curve) v = clampf(0.14f - 0.075f * v, 0.06f, 0.94f);
    return curve;
}

// Three bell-shaped bumps on a floor of 0.04, peaking at about 0.98 near b = 0.23. The floor keeps
// the amplitudes positive, which sample_transfer_curve needs for its logarithm.
float envelope_test_shape(size_t i) {
    const float b = static_cast<float>(i) / kLast;
    const auto bump = [b](float centre, float width) {
        const float x = (b - centre) / width;
        return std::exp(-x * x);
    };
    return 0.04f + 0.89f * bump(0.23f, 0.106f) + 0.26f * bump(0.44f, 0.16f) + 0.57f * bump(0.71f, 0.094f);
}

// Null means the parameter has no response face: the id is not a continuous parameter or the
// switch does not list it. Tone and contour results keep the default kind.
std::shared_ptr<const ParameterResponse> compute_parameter_response(uint32_t id, uint32_t rate, const Patch& patch) {
    if (id >= static_cast<uint32_t>(kContinuousParamCount)) return nullptr;
    const auto param = static_cast<ParamId>(id);
    auto out = std::make_shared<ParameterResponse>();
    switch (param) {
        case ParamId::LowCut:
        case ParamId::Bass:
        case ParamId::Body:
        case ParamId::Presence:
        case ParamId::Air: fill_tone_band(*out, param, rate, patch); break;
        case ParamId::BassControl:
        case ParamId::LowMidControl:
        case ParamId::HarshnessControl: fill_contour(*out, param, rate, patch); break;
        case ParamId::Ratio:
            out->kind = ResponseKind::TransferCurve;
            fill_ratio(*out, patch);
            break;
        case ParamId::CompressionMix:
            out->kind = ResponseKind::EnvelopePair;
            fill_envelope(*out, patch);
            break;
        case ParamId::Attack:
        case ParamId::Release:
        case ParamId::LimiterRelease:
            out->kind = ResponseKind::TimeConstant;
            fill_time_constant(*out, param, patch);
            break;
        case ParamId::SaturationMix:
            out->kind = ResponseKind::SaturationWaveforms;
            fill_saturation(*out, rate, patch);
            break;
        // These three carry only their kind, with no curve computed for them here.
        case ParamId::Width: out->kind = ResponseKind::Width; break;
        case ParamId::Balance: out->kind = ResponseKind::Balance; break;
        case ParamId::StereoLink: out->kind = ResponseKind::StereoLink; break;
        default: return nullptr;
    }
    return out;
}

// The cache holds one entry per parameter within the calling region, so a changed patch or rate
// replaces the old result. The returned pointer shares ownership and stays valid after that.
std::shared_ptr<const ParameterResponse> parameter_response_face(toolkit::Ui& ui, uint32_t id, uint32_t rate,
                                                                 const Patch& patch) {
    const toolkit::WidgetId key = ui.id().child_indexed("vlt.parameter.face", id);
    toolkit::Memory& memory = ui.ctx().memory();
    if (const CachedParameterResponse* cached = memory.find<CachedParameterResponse>(key)) {
        // Patch equality compares the values as numbers: a NaN never matches, so such a patch is recomputed.
        if (cached->rate == rate && cached->patch == patch) return cached->response;
    }
    std::shared_ptr<const ParameterResponse> response = compute_parameter_response(id, rate, patch);
    if (response) {
        memory.write(key, CachedParameterResponse{patch, rate, response});
    } else {
        // A null result is not cached; removing the entry keeps an outdated face from lingering
        // under this key.
        memory.remove<CachedParameterResponse>(key);
    }
    return response;
}

// `spec` turns the 0..1 position into a value while `id` selects its format, so both must belong
// to the same parameter.
std::string dial_value_text(LanguageCode code, uint32_t id, const ParamSpec& spec, float normalised) {
    VELTRANE_CHECK_MSG(id < static_cast<uint32_t>(kParamCount), "parameter id above 38");
    return format_parameter_value(code, static_cast<ParamId>(id), denormalize_parameter(spec, normalised));
}

}  // namespace veltrane
