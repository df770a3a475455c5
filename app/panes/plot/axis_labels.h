#pragma once
// Level texts of the analysis axes and the compressor curve they are drawn against.

#include <string>

#include "core/mixbus/patch.h"

namespace veltrane {

// Decimal digits with a hyphen-minus for negatives and no plus sign: "-12", "0", "8".
std::string format_signed_integer(int value);

// The compressor's static curve under a copy of the patch: output dB for an input dB.
struct DynamicsTransferSampler {
    Patch patch;
    float operator()(float level_in_db) const;
};

DynamicsTransferSampler dynamics_transfer_sampler(const Patch& patch);

}  // namespace veltrane
