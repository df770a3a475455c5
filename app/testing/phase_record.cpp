/*
 * Computes a fixed, bell-shaped phase record, so repeated runs get identical input.
 */
#include "app/testing/phase_record.h"

#include <cmath>

#include "app/views/field/phase_fan.h"

namespace veltrane::app_testing {

std::vector<float> sample_phase_record() {
    std::vector<float> record(3 * kPhaseBins, 0.0f);
    for (size_t k = 0; k < kPhaseBins; ++k) {
        const float d = (static_cast<float>(k) - 48.0f) / 9.0f;
        record[k] = 0.08f * std::exp(-0.5f * d * d);
        // Centre bin 48 holds 0.08 with a peak of 0.096; nine bins away the value is about 0.049.
        record[kPhaseBins + k] = 1.2f * record[k];
    }
    return record;
}

}  // namespace veltrane::app_testing
