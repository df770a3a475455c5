/*
 * Runs a face's points through the dynamics transfer, either as amplitudes or as display units.
 * Both functions go point by point to dB, ask dynamics_transfer_gain for the output level and
 * convert back.
 */
#include "app/views/common/controls/dynamics_curve.h"

#include <algorithm>
#include <cmath>

#include "core/mixbus/dynamics_stage.h"

namespace veltrane {
namespace {

constexpr float kDbPerUnit = 28.0f;
constexpr float kReferenceUnit = 0.38f;

}  // namespace

DynamicsCurve sample_transfer_curve(const Patch& patch, std::span<const float, kDynamicsCurvePoints> amplitudes) {
    DynamicsCurve out{};
    for (size_t i = 0; i < kDynamicsCurvePoints; ++i) {
        // An amplitude of 0.1 is −20 dB; 0 would be minus infinity, so callers pass positive
        // values.
        const float level_db = 20.0f * std::log10(amplitudes[i]);
        out[i] = std::pow(10.0f, dynamics_transfer_gain(patch, level_db) / 20.0f);
    }
    return out;
}

DynamicsCurve sample_output_curve(const Patch& patch, std::span<const float, kDynamicsCurvePoints> units,
                                  float reference_level_db) {
    DynamicsCurve out{};
    for (size_t i = 0; i < kDynamicsCurvePoints; ++i) {
        const float u = units[i];
        // With a reference of −20 dB, u = 0.88 is −6 dB. If the transfer returns −13, the 7 dB
        // lost are 0.25 units and the point drops to 0.63.
        const float level_db = (u - kReferenceUnit) * kDbPerUnit + reference_level_db;
        const float reduction_db = level_db - dynamics_transfer_gain(patch, level_db);
        out[i] = std::max(0.0f, u - reduction_db / kDbPerUnit);
    }
    return out;
}

}  // namespace veltrane
