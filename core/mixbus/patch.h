#pragma once
// The chain's 39 parameters: the Patch that holds one value for each, the per-parameter description,
// the mapping between values and normalised 0..1 positions, the A/B blend and the validity test.
// Everything here is a pure function over small values; all of it may run on the audio thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrane {

// Ids 0..31 are continuous values, 32..38 switches.
enum class ParamId : uint8_t {
    Amount = 0,
    Input,
    LowCut,
    BassFrequency,
    Bass,
    BodyFrequency,
    Body,
    PresenceFrequency,
    Presence,
    Air,
    BassControl,
    LowMidControl,
    HarshnessControl,
    Threshold,
    Ratio,
    Attack,
    Release,
    SidechainLowCut,
    CompressionMix,
    Transients,
    Drive,
    Asymmetry,
    SaturationMix,
    Width,
    MonoBass,
    Balance,
    SideAir,
    Gain,
    Ceiling,
    LimiterRelease,
    Hold,
    StereoLink,
    ToneEnabled,
    ContourEnabled,
    DynamicsEnabled,
    ColourEnabled,
    StereoEnabled,
    LimiterEnabled,
    Bypass,
};

inline constexpr int kParamCount = 39;
inline constexpr int kContinuousParamCount = 32;
inline constexpr int kSwitchCount = 7;

constexpr int index_of(ParamId id) { return static_cast<int>(id); }

enum class ParamUnit : uint8_t { Decibels = 0, Percent = 1, Hertz = 2, Milliseconds = 3, Ratio = 4, Switch = 5 };

// Section 6 (Global) marks Amount, Input and Bypass, which belong to no stage.
enum class ParamSection : uint8_t { Tone = 0, Contour = 1, Dynamics = 2, Colour = 3, Stereo = 4, Limiter = 5, Global = 6 };

inline constexpr int kStageSectionCount = 6;

struct ParamSpec {
    std::string_view name;
    ParamUnit unit;
    ParamSection section;
    float min;
    float max;
    float default_value;

    bool is_switch() const { return unit == ParamUnit::Switch; }
    // Hz, ms and ratio parameters whose minimum is above 0 move on a logarithmic scale.
    bool is_logarithmic() const {
        return (unit == ParamUnit::Hertz || unit == ParamUnit::Milliseconds || unit == ParamUnit::Ratio) && min > 0.0f;
    }
};

struct Patch {
    std::array<float, kContinuousParamCount> values{};
    std::array<uint8_t, kSwitchCount> switches{};  // 0 off, 1 on in a valid Patch

    // Values compare as numbers: a NaN equals nothing, and -0 equals 0.
    friend bool operator==(const Patch&, const Patch&) = default;
};

Patch default_patch();
const ParamSpec& param_spec(ParamId id);
// None for Amount, Input and Bypass.
std::optional<ParamSection> section_of(ParamId id);
// The enable switch of a stage section.
ParamId section_enable_id(ParamSection section);

float patch_value(const Patch& patch, ParamId id);
std::array<float, kParamCount> patch_values_by_id(const Patch& patch);
void set_patch_value(Patch& patch, ParamId id, float x);

float clamp_parameter(const ParamSpec& spec, float x);
float denormalize_parameter(const ParamSpec& spec, float x);
float normalize_parameter(const ParamSpec& spec, float x);
float patch_value_normalized(const Patch& patch, ParamId id);
void set_patch_value_normalized(Patch& patch, ParamId id, float x);

// Copies one stage section (0..5): its continuous values in id order, then its enable switch.
void copy_patch_section(Patch& destination, const Patch& source, ParamSection section);
// The A/B morph: a for t <= 0 or non-finite t, b for t >= 1, otherwise differing ids move on their
// normalised scale.
Patch blend_patches(const Patch& a, const Patch& b, float t);
bool validate_patch(const Patch& patch);

}  // namespace veltrane
