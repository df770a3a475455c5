#pragma once
// Sample-accurate automation from the host's parameter queues of one block. Continuous parameters, the A/B
// blend among them, move on straight lines between points, starting from their value at the frame before the
// block; a point is reached exactly at its frame; switches change at their point's frame. Every change goes
// into the processor's Program copy; the live chain gets the blended Patch before the next frame.
//
// Fixed arrays only: nothing here allocates. Host queues that fail or hand out bad points lose those points.

#include <array>
#include <cstdint>

#include "plugin/audio/plugin_processor.h"
#include "plugin/automation/host_parameters.h"
#include "plugin/vst3/host_data.h"

namespace veltrane::plugin {

struct AutomationQueue {
    vst3::IParamValueQueue* queue = nullptr;
    std::int32_t point_count = 0;
    std::int32_t next_point = 0;
    std::int32_t previous_offset = -1;
    float previous_value = 0.0f;  // normalized; before the first point the parameter's current value
    std::int32_t target_offset = 0;
    float target_value = 0.0f;  // normalized, clamped to 0..1
    vst3::ParamID parameter = kFinishedQueue;

    static constexpr vst3::ParamID kFinishedQueue = kHostParameterCount;
    bool finished() const { return parameter == kFinishedQueue; }
};

// At most one queue per host parameter.
struct AutomationQueues {
    std::array<AutomationQueue, kHostParameterCount> items{};
    std::uint32_t count = 0;
};

// The usable queues among the first 40 entries of `changes` (which may be null) for a block of `frame_count`
// frames, with `program` giving each parameter's value before the block. The first usable queue of an id wins;
// a queue whose first valid point lies at or beyond the block's end is dropped. For a block of 0 frames only
// each queue's last point is read.
void collect_parameter_changes(vst3::IParameterChanges* changes, const Program& program, std::int32_t frame_count,
                               AutomationQueues& queues);

// Advances to the next point that counts: read without failure, finite value, offset at or after the previous
// one and not negative. False when none is left.
bool read_next_point(AutomationQueue& queue);

// Applies `queue` at frame `frame`; false once its last point is applied.
bool apply_queued_change(AutomationQueue& queue, std::int32_t frame, PluginProcessor& processor);

// The first frame after `frame`, before `end`, at which apply_queued_change would change anything for some
// queue, given the queues as the calls at `frame` left them; `end` when none would.
std::int32_t next_automation_frame(const AutomationQueues& queues, std::int32_t frame, std::int32_t end);

// Applies every remaining point of every unfinished queue, in order.
void finish_automation_queues(AutomationQueues& queues, PluginProcessor& processor);

// Writes a plain value into the Program copy; a change marks it for the live chain and for write-back.
void apply_parameter_change(PluginProcessor& processor, vst3::ParamID id, float plain_value);

// Before every frame: the blended Patch of a changed Program copy goes to the live chain.
void apply_automation_sample(PluginProcessor& processor);

}  // namespace veltrane::plugin
