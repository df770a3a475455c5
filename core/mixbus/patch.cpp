/*
 * Holds the range, default, unit and section of all 39 parameters and reads, writes, converts and
 * blends patches by that table. Ids run through both arrays of a patch: the first 32 index the
 * continuous values, the remaining 7 the switches. Writes by id go through clamp_parameter, so
 * they store a value within range whatever the input, while validate_patch only judges a patch as
 * it stands. Section copies and blends are built on the same setters.
 */
#include "core/mixbus/patch.h"

#include <cmath>

#include "base/check.h"
#include "base/numbers.h"

namespace veltrane {
namespace {

using U = ParamUnit;
using S = ParamSection;

// The numbers are minimum, maximum and default. A row's position is its parameter's id, so rows
// must stay in id order; the assertion below checks ranges and the place of the switches, not that
// each name meets its id.
constexpr std::array<ParamSpec, kParamCount> kSpecs = {{
    {"Amount", U::Percent, S::Global, 0, 150, 100},
    {"Input", U::Decibels, S::Global, -24, 24, 0},
    {"Low cut", U::Hertz, S::Tone, 0, 100, 0},
    {"Bass frequency", U::Hertz, S::Tone, 40, 250, 95},
    {"Bass", U::Decibels, S::Tone, -8, 8, 0},
    {"Body frequency", U::Hertz, S::Tone, 120, 1400, 340},
    {"Body", U::Decibels, S::Tone, -8, 8, 0},
    {"Presence frequency", U::Hertz, S::Tone, 900, 7500, 2800},
    {"Presence", U::Decibels, S::Tone, -8, 8, 0},
    {"Air", U::Decibels, S::Tone, -8, 8, 0},
    {"Bass control", U::Percent, S::Contour, 0, 100, 0},
    {"Low-mid control", U::Percent, S::Contour, 0, 100, 0},
    {"Harshness control", U::Percent, S::Contour, 0, 100, 0},
    {"Threshold", U::Decibels, S::Dynamics, -48, 0, -18},
    {"Ratio", U::Ratio, S::Dynamics, 1, 10, 2},
    {"Attack", U::Milliseconds, S::Dynamics, 0.2f, 100, 25},
    {"Release", U::Milliseconds, S::Dynamics, 20, 1200, 180},
    {"Sidechain low cut", U::Hertz, S::Dynamics, 20, 350, 85},
    {"Compression mix", U::Percent, S::Dynamics, 0, 100, 0},
    {"Transients", U::Percent, S::Dynamics, -100, 100, 0},
    {"Drive", U::Decibels, S::Colour, 0, 24, 6},
    {"Asymmetry", U::Percent, S::Colour, 0, 100, 20},
    {"Saturation mix", U::Percent, S::Colour, 0, 100, 0},
    {"Width", U::Percent, S::Stereo, 0, 200, 100},
    {"Mono bass", U::Hertz, S::Stereo, 0, 350, 0},
    {"Balance", U::Percent, S::Stereo, -100, 100, 0},
    {"Side air", U::Decibels, S::Stereo, -8, 8, 0},
    {"Gain", U::Decibels, S::Limiter, -12, 18, 0},
    {"Ceiling", U::Decibels, S::Limiter, -12, 0, -1},
    {"Limiter release", U::Milliseconds, S::Limiter, 8, 800, 100},
    {"Hold", U::Milliseconds, S::Limiter, 0, 100, 3},
    {"Stereo link", U::Percent, S::Limiter, 0, 100, 100},
    {"Tone enabled", U::Switch, S::Tone, 0, 1, 1},
    {"Contour enabled", U::Switch, S::Contour, 0, 1, 1},
    {"Dynamics enabled", U::Switch, S::Dynamics, 0, 1, 1},
    {"Colour enabled", U::Switch, S::Colour, 0, 1, 1},
    {"Stereo enabled", U::Switch, S::Stereo, 0, 1, 1},
    {"Limiter enabled", U::Switch, S::Limiter, 0, 1, 1},
    {"Bypass", U::Switch, S::Global, 0, 1, 0},
}};

constexpr bool specs_are_ordered() {
    for (const ParamSpec& param : kSpecs)
        if (!(param.min <= param.max) || param.default_value < param.min || param.default_value > param.max) return false;
    // Fails for a switch among the continuous rows as well as for a continuous row among the
    // switches, since the split between the two patch arrays rests on this order.
    for (int i = 0; i < kParamCount; ++i)
        if ((i >= kContinuousParamCount) != (kSpecs[i].unit == U::Switch)) return false;
    return true;
}
static_assert(specs_are_ordered(), "every parameter's default lies in its range, switches come last");

bool is_switch_id(ParamId id) { return index_of(id) >= kContinuousParamCount; }

// Valid only for switch ids: Bypass, row 38, gives slot 38 − 32 = 6.
int switch_slot(ParamId id) { return index_of(id) - kContinuousParamCount; }

ParamId id_at(int index) { return static_cast<ParamId>(index); }

// The value at normalised position x (already in [0, 1] or NaN), before any sanitising.
float map_normalized(const ParamSpec& param, float x) {
    // Equal steps of x multiply the value by equal ratios, which needs a minimum above 0: a
    // logarithmic range of 20 to 350 has √(20 · 350), about 83.7, at its middle.
    if (param.is_logarithmic()) return param.min * std::pow(param.max / param.min, x);
    return param.min + x * (param.max - param.min);
}

}  // namespace

const ParamSpec& param_spec(ParamId id) {
    VELTRANE_CHECK(index_of(id) < kParamCount);
    return kSpecs[index_of(id)];
}

Patch default_patch() {
    Patch patch;
    for (int i = 0; i < kContinuousParamCount; ++i) patch.values[i] = kSpecs[i].default_value;
    for (int i = 0; i < kSwitchCount; ++i)
        patch.switches[i] = kSpecs[kContinuousParamCount + i].default_value > 0.5f ? 1 : 0;
    return patch;
}

// Global parameters such as Amount, Input and Bypass belong to no stage and give nullopt.
std::optional<ParamSection> section_of(ParamId id) {
    const ParamSection section = param_spec(id).section;
    if (section == ParamSection::Global) return std::nullopt;
    return section;
}

ParamId section_enable_id(ParamSection section) {
    VELTRANE_CHECK(static_cast<int>(section) < kStageSectionCount);
    // Adds the section's number to the first enable id, so the enable switches must stay
    // contiguous and in the order of the sections.
    return id_at(index_of(ParamId::ToneEnabled) + static_cast<int>(section));
}

float patch_value(const Patch& patch, ParamId id) {
    if (is_switch_id(id)) return patch.switches[switch_slot(id)] != 0 ? 1.0f : 0.0f;
    return patch.values[index_of(id)];
}

std::array<float, kParamCount> patch_values_by_id(const Patch& patch) {
    std::array<float, kParamCount> out{};
    for (int i = 0; i < kContinuousParamCount; ++i) out[i] = patch.values[i];
    // Switches come out as floats so that the glide can move them through fractions.
    for (int i = 0; i < kSwitchCount; ++i) out[kContinuousParamCount + i] = static_cast<float>(patch.switches[i]);
    return out;
}

float clamp_parameter(const ParamSpec& param, float x) {
    // An infinity gives the default too, not the nearer end of the range.
    if (!std::isfinite(x)) return param.default_value;
    if (param.is_switch()) return x >= 0.5f ? 1.0f : 0.0f;
    return clampf(x, param.min, param.max);
}

void set_patch_value(Patch& patch, ParamId id, float x) {
    const float value = clamp_parameter(param_spec(id), x);
    if (is_switch_id(id)) {
        patch.switches[switch_slot(id)] = value > 0.5f ? 1 : 0;
    } else {
        patch.values[index_of(id)] = value;
    }
}

float denormalize_parameter(const ParamSpec& param, float x) {
    // NaN is let through so that clamp_parameter turns it into the default, while infinities go to
    // the ends of the range. For Threshold, 0.25 gives −48 + 0.25 · 48 = −36 dB.
    const float position = std::isnan(x) ? x : clampf(x, 0.0f, 1.0f);
    return clamp_parameter(param, map_normalized(param, position));
}

float normalize_parameter(const ParamSpec& param, float x) {
    // Clamping first keeps the logarithm's argument positive; the clamp at the end takes up
    // rounding.
    const float v = clamp_parameter(param, x);
    float position = param.is_logarithmic() ? std::log(v / param.min) / std::log(param.max / param.min)
                                            : (v - param.min) / (param.max - param.min);
    return clampf(position, 0.0f, 1.0f);
}

float patch_value_normalized(const Patch& patch, ParamId id) {
    return normalize_parameter(param_spec(id), patch_value(patch, id));
}

void set_patch_value_normalized(Patch& patch, ParamId id, float x) {
    // A non-finite position leaves the patch unchanged, unlike set_patch_value, which would store
    // the default.
    if (!std::isfinite(x)) return;
    set_patch_value(patch, id, denormalize_parameter(param_spec(id), x));
}

void copy_patch_section(Patch& destination, const Patch& source, ParamSection section) {
    VELTRANE_CHECK(static_cast<int>(section) < kStageSectionCount);
    for (int i = 0; i < kContinuousParamCount; ++i) {
        // Going through the setter means an out-of-range source value arrives clamped.
        if (kSpecs[i].section == section) set_patch_value(destination, id_at(i), source.values[i]);
    }
    // The loop covers continuous rows only, so the section's switch is copied separately.
    const ParamId enable = section_enable_id(section);
    set_patch_value(destination, enable, patch_value(source, enable));
}

Patch blend_patches(const Patch& a, const Patch& b, float t) {
    // The ends return whole patches, free of conversion rounding; a t that is not finite counts as
    // 0.
    if (!std::isfinite(t) || t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    Patch result = a;
    for (int i = 0; i < kParamCount; ++i) {
        const ParamId id = id_at(i);
        const bool differ = is_switch_id(id) ? a.switches[switch_slot(id)] != b.switches[switch_slot(id)]
                                             : !(a.values[i] == b.values[i]);
        // Equal values are skipped because a trip through the normalised position and back could
        // alter them by rounding.
        if (!differ) continue;
        const float na = patch_value_normalized(a, id);
        const float nb = patch_value_normalized(b, id);
        // Blending positions, not values, makes logarithmic parameters move by ratio. A switch is
        // on while its blended position is at least 0.5, so at t = 0.5 two differing switches give
        // on in either direction.
        set_patch_value_normalized(result, id, na + (nb - na) * t);
    }
    return result;
}

bool validate_patch(const Patch& patch) {
    for (int i = 0; i < kContinuousParamCount; ++i) {
        const float v = patch.values[i];
        // The finite test is needed because NaN compares false with both bounds; the bounds
        // themselves are accepted.
        if (!std::isfinite(v) || v < kSpecs[i].min || v > kSpecs[i].max) return false;
    }
    for (uint8_t byte : patch.switches) {
        const auto value = static_cast<int8_t>(byte);
        // A byte other than 0 or 1 fails the patch, although patch_value would read it as on.
        if (value != 0 && value != 1) return false;
    }
    return true;
}

}  // namespace veltrane
