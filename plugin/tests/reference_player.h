#pragma once
// The reference loop of the processing tests, written apart from the plug-in's code: a chain of its own, the
// automation rule computed from the host's points, the values applied through the host-parameter rule and
// the blended Patch sent before every frame, with normal listening.

#include <vector>

#include "core/mixbus/mixbus_processor.h"
#include "engine/api/program.h"
#include "plugin/automation/host_parameters.h"

namespace veltrane::plugin::testing {

struct HostPoint {
    vst3::int32 offset;
    double value;
};

// The reference: a chain of its own fed the way the plug-in's rules say, computed independently.
class ReferencePlayer {
public:
    ReferencePlayer(std::uint32_t rate, const Program& program)
        : program_(program), chain_(create_mixbus_processor(rate, effective_patch(program))) {
        prepare_mixbus_processor(chain_);
    }

    // The values of one parameter's points at frame `t`: every point on that frame, in order; between points
    // a continuous parameter's straight line from the value before the block (at frame −1).
    void automate(vst3::ParamID id, const std::vector<HostPoint>& points, float value_before_block, int t) {
        bool on_point = false;
        for (const HostPoint& point : points) {
            if (point.offset == t) {
                apply(id, static_cast<float>(point.value));
                on_point = true;
            }
        }
        if (on_point || host_parameter_spec(id).is_switch()) return;
        int previous_offset = -1;
        float previous = value_before_block;
        for (const HostPoint& point : points) {
            if (point.offset < t) {
                previous_offset = point.offset;
                previous = static_cast<float>(point.value);
                continue;
            }
            if (previous == static_cast<float>(point.value)) return;
            const float fraction_num = static_cast<float>(t - previous_offset);
            const float fraction_den = static_cast<float>(point.offset - previous_offset);
            apply(id, previous + (static_cast<float>(point.value) - previous) * fraction_num / fraction_den);
            return;
        }
    }

    void apply(vst3::ParamID id, float normalized) {
        apply_normalized_parameter(id, program_, denormalize_parameter(host_parameter_spec(id), normalized));
    }

    StereoFrame frame(StereoFrame input) {
        set_target_patch(chain_, effective_patch(program_));
        return process_monitored_frame(chain_, input);
    }

    const Program& program() const { return program_; }

private:
    Program program_;
    MixbusProcessor chain_;
};

}  // namespace veltrane::plugin::testing
