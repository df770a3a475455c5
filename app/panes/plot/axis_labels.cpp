/*
 * Formats whole-number level labels and evaluates the compressor curve by passing the sampler's
 * stored patch to the mixbus dynamics function.
 */
#include "app/panes/plot/axis_labels.h"

#include "core/mixbus/dynamics_stage.h"

namespace veltrane {

std::string format_signed_integer(int value) { return std::to_string(value); }

float DynamicsTransferSampler::operator()(float level_in_db) const { return dynamics_transfer_gain(patch, level_in_db); }

DynamicsTransferSampler dynamics_transfer_sampler(const Patch& patch) { return {patch}; }

}  // namespace veltrane
