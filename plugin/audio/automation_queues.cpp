/*
 * Turns the host's parameter queues for one block into changes at exact frames.
 * collect_parameter_changes picks the usable queues and reads the first target of each;
 * apply_queued_change applies the points that are due and interpolates between them;
 * next_automation_frame tells the caller how far it can run on unchanged settings. Values go
 * through apply_parameter_change, which edits and marks the processor's Program, and
 * apply_automation_sample then passes the result to the live chain.
 */
#include "plugin/audio/automation_queues.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plugin/host_call.h"

namespace veltrane::plugin {
namespace {

constexpr std::int32_t kMaxExaminedEntries = static_cast<std::int32_t>(kHostParameterCount);

// a − b without overflow.
std::int32_t saturating_difference(std::int32_t a, std::int32_t b) {
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void apply_normalized(PluginProcessor& processor, vst3::ParamID id, float normalized) {
    apply_parameter_change(processor, id, denormalize_parameter(host_parameter_spec(id), normalized));
}

// Whether the value moves frame by frame from the previous point to the target: switches jump at the point.
bool queue_ramps(const AutomationQueue& queue) {
    // Equal end values leave the parameter still, so next_automation_frame need not stop at every
    // frame of a flat stretch.
    return !host_parameter_spec(queue.parameter).is_switch() && queue.previous_value != queue.target_value;
}

}  // namespace

void collect_parameter_changes(vst3::IParameterChanges* changes, const Program& program, std::int32_t frame_count,
                               AutomationQueues& queues) {
    queues.count = 0;
    if (changes == nullptr) return;
    const std::int32_t entries = call_host([&] { return changes->getParameterCount(); });
    std::array<bool, kHostParameterCount> taken{};
    for (std::int32_t i = 0; i < std::min(entries, kMaxExaminedEntries); ++i) {
        vst3::IParamValueQueue* source = call_host([&] { return changes->getParameterData(i); });
        if (source == nullptr) continue;
        const vst3::ParamID id = call_host([&] { return source->getParameterId(); });
        // The id check has to come first, as it keeps the index into `taken` within the array. An
        // id is marked only when its queue is accepted, so an unusable queue does not block a
        // later one for the same parameter.
        if (!is_host_parameter(id) || taken[id]) continue;
        const std::int32_t points = call_host([&] { return source->getPointCount(); });
        if (points <= 0) continue;

        AutomationQueue queue;
        queue.queue = source;
        queue.point_count = points;
        queue.previous_value = normalized_parameter_value(id, program);
        // Only the points that can matter: the last frame_count + 1, or the very last for a 0-frame block.
        queue.next_point = frame_count > 0 ? std::max(0, saturating_difference(points, frame_count) - 1) : points - 1;
        // For 1,000 points in a 256-frame block, reading starts at index 743, which leaves 257
        // points.
        queue.parameter = id;
        if (!read_next_point(queue)) continue;
        // A block of 0 frames skips this test, so its last point counts whatever its offset.
        if (frame_count > 0 && queue.target_offset >= frame_count) continue;

        queues.items[queues.count++] = queue;
        taken[id] = true;
    }
}

bool read_next_point(AutomationQueue& queue) {
    while (queue.next_point < queue.point_count) {
        std::int32_t offset = 0;
        vst3::ParamValue value = 0.0;
        const vst3::tresult result =
            call_host([&] { return queue.queue->getPoint(queue.next_point, offset, value); });
        // Advanced before the point is judged, so a rejected point is not read again and the loop
        // ends.
        ++queue.next_point;
        // Equal offsets pass: two points on one frame make a jump. The finite test must precede
        // the clamp, which would let a NaN through.
        if (result != vst3::kResultOk || !std::isfinite(value) || offset < 0 || offset < queue.previous_offset) {
            continue;
        }
        queue.target_offset = offset;
        queue.target_value = std::clamp(static_cast<float>(value), 0.0f, 1.0f);
        return true;
    }
    return false;
}

bool apply_queued_change(AutomationQueue& queue, std::int32_t frame, PluginProcessor& processor) {
    // Several points can be due at once, either on the same frame or because
    // finish_automation_queues passes the largest frame number to drain the queue.
    while (frame >= queue.target_offset) {
        apply_normalized(processor, queue.parameter, queue.target_value);
        queue.previous_offset = queue.target_offset;
        queue.previous_value = queue.target_value;
        if (!read_next_point(queue)) return false;
        if (frame == queue.previous_offset && queue.target_offset > frame) return true;
    }
    if (queue_ramps(queue) && queue.previous_offset < frame) {
        // Here target_offset lies after frame and previous_offset before it, so the span is at
        // least 2 and the division is defined. Before the first point previous_offset is -1: a
        // ramp from 0 to 1 with its point at frame 3 gives 0.25, 0.5 and 0.75 at frames 0 to 2,
        // then 1 at frame 3.
        const float travelled = static_cast<float>(saturating_difference(frame, queue.previous_offset));
        const float span = static_cast<float>(saturating_difference(queue.target_offset, queue.previous_offset));
        const float value = queue.previous_value + (queue.target_value - queue.previous_value) * travelled / span;
        apply_normalized(processor, queue.parameter, value);
    }
    return true;
}

std::int32_t next_automation_frame(const AutomationQueues& queues, std::int32_t frame, std::int32_t end) {
    std::int32_t next = end;
    for (std::uint32_t i = 0; i < queues.count; ++i) {
        const AutomationQueue& queue = queues.items[i];
        if (queue.finished()) continue;
        // With frame 10 and the next point at 20, a switch allows a run up to 20, while a ramping
        // parameter lowers the result to 11.
        next = std::min(next, queue.target_offset);
        // A ramp between points moves the value on every frame past the previous point.
        if (queue_ramps(queue)) {
            next = std::min(next, std::max(frame, queue.previous_offset) + 1);
        }
    }
    // At least one frame ahead, so a loop that steps by this result keeps moving.
    return std::max(next, frame + 1);
}

void finish_automation_queues(AutomationQueues& queues, PluginProcessor& processor) {
    for (std::uint32_t i = 0; i < queues.count; ++i) {
        AutomationQueue& queue = queues.items[i];
        if (queue.finished()) continue;
        apply_queued_change(queue, std::numeric_limits<std::int32_t>::max(), processor);
        queue.parameter = AutomationQueue::kFinishedQueue;
    }
}

void apply_parameter_change(PluginProcessor& processor, vst3::ParamID id, float plain_value) {
    // The old state is kept to detect a change by comparison: a point that repeats the current
    // value causes no Patch update and no write-back.
    const Program before = processor.program;
    apply_normalized_parameter(id, processor.program, plain_value);
    const Program& after = processor.program;
    if (after.morph != before.morph || after.selected != before.selected ||
        !scenes_equal(after.scenes, before.scenes)) {
        processor.needs_apply = true;
        processor.program_dirty = true;
        // Once this block moved them, later points need not compare the blend's values again.
        if (!processor.host_values_moved && host_values_moved_beside(id, before, after)) {
            processor.host_values_moved = true;
        }
    }
}

void apply_automation_sample(PluginProcessor& processor) {
    if (!processor.needs_apply) return;
    // Queues that change on the same frame only set needs_apply, so the blended Patch is worked
    // out once for all of them.
    set_target_patch(processor.live_chain, effective_patch(processor.program));
    processor.needs_apply = false;
}

}  // namespace veltrane::plugin
