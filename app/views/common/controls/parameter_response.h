#pragma once
// The small response graphs of the dials: for one chain parameter, what it does to the sound, computed with
// the chain's own models (tone curve, contour cuts, compressor transfer, colour stage), so a face shows
// exactly what the processing does. Results are shared and immutable; `parameter_response_face` keeps one
// per parameter id in the toolkit's temporary memory of the calling scope and computes it again only when
// the Patch or the rate changed. UI thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/text/app_catalog.h"
#include "core/mixbus/patch.h"

namespace veltrane::toolkit {
class Ui;
}

namespace veltrane {

inline constexpr size_t kResponsePoints = 49;
inline constexpr size_t kWaveformPoints = 64;

using ResponseCurve = std::array<float, kResponsePoints>;
using ResponseWaveform = std::array<float, kWaveformPoints>;

enum class ResponseKind : uint8_t {
    CurveFamily = 0,  // tone bands and contour controls
    EnvelopePair = 1,  // compression mix
    TransferCurve = 2,  // ratio
    SaturationWaveforms = 3,  // saturation mix
    TimeConstant = 4,  // attack and the releases
    Width = 5,
    Balance = 6,
    StereoLink = 7,
};

// Curve values are vertical face positions, 0 at the top and 1 at the bottom, already clamped; point i sits
// at i/48 across.
struct ParameterResponse {
    ResponseKind kind = ResponseKind::CurveFamily;
    uint8_t flag = 0;  // time constant: 1 for Attack (a rising shape), 0 for the releases
    // Curve family: the current curve. Envelope pair: the input envelope. Transfer curve: the unity line.
    // Time constant: [0] the current value, [1] the parameter's maximum (ms).
    ResponseCurve a{};
    // Curve family: at the parameter's minimum (contour: the 0 dB line). Envelope pair: the processed
    // envelope. Transfer curve: the transfer curve.
    ResponseCurve b{};
    ResponseCurve c{};  // curve family: at the parameter's maximum
    float marker = 0.0f;  // 0..1 across: the band's frequency, or 0.38 (the ratio's threshold)
    // Saturation waveforms: one period of the colour stage's test sine before and after the stage.
    std::array<ResponseWaveform, 2> waveforms{};
};

// The response of a parameter id under the patch at the rate, computed afresh; none for ids without a face.
std::shared_ptr<const ParameterResponse> compute_parameter_response(uint32_t id, uint32_t rate, const Patch& patch);

// What the cache keeps per parameter id: the response and the Patch and rate it was computed for.
struct CachedParameterResponse {
    Patch patch;
    uint32_t rate = 0;
    std::shared_ptr<const ParameterResponse> response;
};

// The cached response: the entry under (scope id, "vlt.parameter.face", id) is returned while its Patch
// (32 values and 7 switches, compared as numbers, so a NaN never matches) and rate are unchanged.
// Ids without a face store and return none.
std::shared_ptr<const ParameterResponse> parameter_response_face(toolkit::Ui& ui, uint32_t id, uint32_t rate,
                                                                 const Patch& patch);

struct ContourFaceContext {
    const Patch& patch;
    uint32_t band = 0;  // 0..2: Bass, Low-mid, Harshness control
    uint32_t rate = 48000;
};

// The i-th (0..48) of the frequencies 2.5 octaves either side of the band's centre (85, 330, 4400 Hz).
float contour_face_frequency(uint32_t band, size_t i);
// The band's control set to `value` in a copy of the patch; that band's cut alone at the 49 frequencies,
// each dB value d mapped to clamp(0.14 − 0.075·d, 0.06, 0.94).
ResponseCurve contour_face_curve(const ContourFaceContext& context, float value);
// The i-th (0..48) level of the synthetic three-hit envelope the compression mix face runs through the
// compressor (linear amplitude, 0.04 at rest).
float envelope_test_shape(size_t i);

// The dial's value text: the normalised value mapped onto the parameter's range, then formatted with its unit
// in the language.
std::string dial_value_text(LanguageCode code, uint32_t id, const ParamSpec& spec, float normalised);

}  // namespace veltrane
