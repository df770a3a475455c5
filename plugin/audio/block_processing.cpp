/*
 * Processes one block from the host. process_block checks the request, tries the lock, copies the
 * session's settings into the processor, collects automation and runs the sample loop;
 * publish_block_outputs then hands changed parameters and meters back to the session. The loop
 * sends frames through the live chain alone in runs or, while the standby chain is armed or
 * fading, through both chains one frame at a time. Settings must be synced before automation is
 * collected, because ramps start from the synced Program's values.
 */
#include "plugin/audio/block_processing.h"

#include <algorithm>
#include <array>

#include "core/mixbus/listen_mode.h"

namespace veltrane::plugin {
namespace {

constexpr std::uint32_t kFirstUnknownListenWord = 8;

struct ListenSettings {
    bool compare = false;
    ListenMode mode = ListenMode::Stereo;
};

// Only an editor's listen word is heard, and only in real time; a word of 8 or more reads as normal listening.
ListenSettings listen_settings(const PluginProcessor& processor) {
    if (processor.offline || !processor.metering) return {};
    const std::uint32_t word = processor.session->listen_word.load(std::memory_order_relaxed);
    // Bit 0 switches compare and the bits above it hold the mode: word 5 means compare on with
    // mode value 2.
    return {(word & 1u) != 0, word < kFirstUnknownListenWord ? static_cast<ListenMode>(word >> 1) : ListenMode::Stereo};
}

// The override the editor published, when a whole one can be read: the generation is even and unchanged.
void pick_up_audition_override(PluginProcessor& processor) {
    const AuditionOverrideCell& cell = processor.session->audition_override;
    const std::uint64_t generation = cell.generation.load(std::memory_order_acquire);
    // An odd generation means the writer is in the middle of an update; an equal one means this
    // override was already taken.
    if (generation == processor.standby_target_generation || generation % 2 != 0) return;
    std::optional<Patch> candidate;
    if (cell.present.load(std::memory_order_acquire) != 0) {
        Patch patch = default_patch();
        for (int id = 0; id < kParamCount; ++id) {
            set_patch_value(patch, static_cast<ParamId>(id),
                            cell.values[static_cast<std::size_t>(id)].load(std::memory_order_relaxed));
        }
        candidate = patch;
    }
    // Keeps the relaxed value reads before the second read of the generation. Without the fence
    // the check could succeed although the values came from two different updates.
    std::atomic_thread_fence(std::memory_order_acquire);
    // The stored generation is left alone here, so the next block tries again.
    if (cell.generation.load(std::memory_order_relaxed) != generation) return;
    // An empty candidate is stored too: that is how a withdrawn override ends the audition.
    processor.standby_target = candidate;
    processor.standby_target_generation = generation;
}

bool standby_fading(const PluginProcessor& processor) { return processor.fade_position > 0.0f; }

bool live_bypassed(const PluginProcessor& processor) {
    return patch_value(processor.live_chain.requested, ParamId::Bypass) != 0.0f;
}

bool input_silent(const ProcessBuses& buses) {
    if (!buses.has_input) return true;
    const auto silent = [&](const float* channel) {
        return std::all_of(channel, channel + buses.frame_count, [](float sample) { return sample == 0.0f; });
    };
    return silent(buses.input_left) && silent(buses.input_right);
}

// The host's transport state, when it gave a process context.
HostTransport host_transport(const vst3::ProcessContext* context) {
    if (context == nullptr) return HostTransport::Unknown;
    return (context->state & vst3::kProcessContextPlaying) != 0 ? HostTransport::Playing : HostTransport::Stopped;
}

// Whether this block feeds the editor's display, and the frames the transport played. Without a transport
// state from the host, frames that carry input count as played.
void begin_display_feed(PluginProcessor& processor, const vst3::ProcessContext* context, bool silent,
                        std::int32_t frames) {
    PluginSession& session = *processor.session;
    const HostTransport transport = host_transport(context);
    const bool shown = session.display_shown.load(std::memory_order_relaxed) != 0;
    begin_display_block(processor.display, processor.metering && shown, silent, transport,
                        session.taps->rate.load(std::memory_order_relaxed));
    const bool played = transport == HostTransport::Unknown ? !silent : transport == HostTransport::Playing;
    if (played && frames > 0) {
        session.taps->played_frames.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
    }
}

std::uint64_t silence_flags(const ProcessBuses& buses) {
    const auto silent = [&](const float* channel) {
        return std::all_of(channel, channel + buses.frame_count, [](float sample) { return sample == 0.0f; });
    };
    // Bit 0 stands for the left channel and bit 1 for the right, so two silent channels give 3.
    return (silent(buses.output_left) ? 1u : 0u) | (silent(buses.output_right) ? 2u : 0u);
}

}  // namespace

void sync_processor_settings(PluginProcessor& processor, bool offline) {
    PluginSession& session = *processor.session;
    if (snapshot_generation(session.program) != processor.program_generation) {
        // A failed read keeps the old Program together with its old generation, so the mismatch
        // remains and the next block tries again.
        if (const std::optional<ProgramSnapshot> snapshot = try_read_program_snapshot(session.program)) {
            processor.program = snapshot->program;
            processor.program_generation = snapshot->generation;
            processor.needs_apply = true;
        }
    }
    processor.metering = session.editor_byte.load(std::memory_order_acquire) != 0;
    processor.offline = offline;
    const ListenSettings listen = listen_settings(processor);
    set_monitoring(processor.live_chain, listen.compare, listen.mode);
    // The exchange clears the request as it reads it, so one request causes one reset. It comes
    // before the offline branch because both paths act on it.
    const bool reset = session.taps->loudness_reset_request.exchange(false, std::memory_order_acq_rel);

    if (offline) {
        // Offline rendering never uses the standby chain.
        processor.standby_armed = false;
        processor.warm_up_countdown = 0;
        processor.fade_position = 0.0f;
        if (reset) reset_meters(processor.live_chain);
        return;
    }

    pick_up_audition_override(processor);
    MixbusProcessor& standby = *processor.standby_chain;
    if (processor.standby_target && processor.metering) {
        set_target_patch(standby, *processor.standby_target);
        // Only a standby chain that is not being heard is prepared afresh and warmed up. One that
        // is still fading out keeps its state, and the fade turns round from its present position.
        if (!processor.standby_armed && !standby_fading(processor)) {
            prepare_mixbus_processor(standby);
            processor.warm_up_countdown = kStandbyWarmUpFrames;
        }
        processor.standby_armed = true;
        set_monitoring(standby, listen.compare, listen.mode);
    } else {
        processor.standby_armed = false;
        // A chain that is fading out is still audible, so it has to follow the listen settings
        // until the fade reaches 0.
        if (standby_fading(processor)) set_monitoring(standby, listen.compare, listen.mode);
    }

    if (reset) {
        if (processor.standby_armed || standby_fading(processor)) reset_meters(standby);
        reset_meters(processor.live_chain);
    }
}

namespace {

// Reads the copies made by run_sample_loop, not the host's buffers, which may already hold output.
// Without an input bus the frame is silence.
StereoFrame input_frame(const ProcessBuses& buses, const PluginProcessor& processor, std::size_t index) {
    return buses.has_input ? StereoFrame{processor.input_copy_left[index], processor.input_copy_right[index]}
                           : StereoFrame{};
}

void write_output(const ProcessBuses& buses, std::size_t index, StereoFrame out) {
    buses.output_left[index] = out.left;
    buses.output_right[index] = out.right;
}

// One frame through the live chain and the standby chain that is warming up or fading in or out.
void process_frame_with_standby(const ProcessBuses& buses, PluginProcessor& processor, std::size_t index) {
    MixbusProcessor& standby_chain = *processor.standby_chain;
    const StereoFrame input = input_frame(buses, processor, index);
    const StereoFrame live = process_monitored_frame(processor.live_chain, input);

    StereoFrame out = live;
    if (processor.offline) {
        out = last_output_frame(processor.live_chain);
    } else {
        // The standby chain gets the same input during warm-up, but its output is not used until
        // the countdown has ended.
        const StereoFrame standby = process_monitored_frame(standby_chain, input);
        if (processor.warm_up_countdown > 0) {
            --processor.warm_up_countdown;
        } else {
            // Bypass on the live chain turns the fade back although the standby chain stays armed,
            // so the bypassed signal becomes audible.
            if (processor.standby_armed && !live_bypassed(processor)) {
                // The min and max land exactly on 1 and 0, which the equality tests below rely on.
                // With a fade_step of 0.25 the position goes 0.25, 0.5, 0.75, 1.
                processor.fade_position = std::min(processor.fade_position + processor.fade_step, 1.0f);
            } else {
                processor.fade_position = std::max(processor.fade_position - processor.fade_step, 0.0f);
            }
            const float position = processor.fade_position;
            if (position == 1.0f) {
                out = standby;
            } else if (position != 0.0f) {
                // At position 0.25 the output is three quarters live and one quarter standby.
                out = {live.left + (standby.left - live.left) * position,
                       live.right + (standby.right - live.right) * position};
            }
        }
    }
    if (processor.display.feeding) {
        // The scope follows the chain with the larger share. publish_block_outputs uses the same
        // 0.5 limit, so meters and scope show the same chain.
        tap_scope_frame(processor.tap_state, processor.fade_position >= 0.5f ? standby_chain : processor.live_chain);
    }
    write_output(buses, index, out);
}

// Frames through the live chain alone, in blocks of up to kLiveRunFrames.
struct LiveRun {
    const ProcessBuses* buses;
    PluginProcessor* processor;
    const StereoFrame* output;
    // Index in the host block of this run's frame 0; the callback's k counts from there.
    std::size_t first;
};

void finish_live_frame(void* context, const MixbusProcessor& chain, std::size_t k) {
    const LiveRun& run = *static_cast<const LiveRun*>(context);
    PluginProcessor& processor = *run.processor;
    // This has to happen inside the callback: the tap reads the chain's latest frame and gain
    // reduction, which the next frame replaces.
    if (processor.display.feeding) tap_scope_frame(processor.tap_state, chain);
    // Offline the chain's own last frame is written instead of the monitored one, so the listen
    // settings do not shape a rendered result.
    write_output(*run.buses, run.first + k, processor.offline ? last_output_frame(chain) : run.output[k]);
}

void process_live_frames(const ProcessBuses& buses, PluginProcessor& processor, std::size_t first, std::size_t end) {
    std::array<StereoFrame, kLiveRunFrames>& input = processor.run_input;
    std::array<StereoFrame, kLiveRunFrames>& output = processor.run_output;
    while (first < end) {
        const std::size_t count = std::min(end - first, kLiveRunFrames);
        for (std::size_t k = 0; k < count; ++k) input[k] = input_frame(buses, processor, first + k);
        // The context is a local, so its address is good only within this pass of the loop.
        LiveRun run{&buses, &processor, output.data(), first};
        process_monitored_block(processor.live_chain, std::span(input.data(), count), std::span(output.data(), count),
                                {finish_live_frame, &run});
        first += count;
    }
}

}  // namespace

vst3::tresult run_sample_loop(const ProcessBuses& buses, AutomationQueues& queues, PluginProcessor& processor) {
    const std::size_t frames = static_cast<std::size_t>(buses.frame_count);
    // Must come before the copies: a block longer than the copy buffers would be written past
    // their end.
    if (processor.input_copy_left.size() < frames) return vst3::kInvalidArgument;
    // The host may process in place: the input is read before any output is written.
    if (buses.has_input) {
        std::copy_n(buses.input_left, frames, processor.input_copy_left.begin());
        std::copy_n(buses.input_right, frames, processor.input_copy_right.begin());
    }

    std::int32_t t = 0;
    while (t < buses.frame_count) {
        // All queues are applied at frame t before the chain is updated, so changes on one frame
        // take effect together. A queue that has run out is marked finished and skipped from then
        // on.
        for (std::uint32_t i = 0; i < queues.count; ++i) {
            AutomationQueue& queue = queues.items[i];
            if (!queue.finished() && !apply_queued_change(queue, t, processor)) {
                queue.parameter = AutomationQueue::kFinishedQueue;
            }
        }
        apply_automation_sample(processor);
        const auto index = static_cast<std::size_t>(t);
        // Tested again on each pass, so once a fade-out reaches 0 the rest of the block goes
        // through the faster live-only path.
        if (processor.standby_armed || standby_fading(processor)) {
            process_frame_with_standby(buses, processor, index);
            ++t;
            continue;
        }
        // Up to the next frame that automation changes, the live chain runs alone on unchanged settings.
        const std::int32_t end = next_automation_frame(queues, t, buses.frame_count);
        // In a 512-frame block whose only point is a switch at frame 100, this runs frames 0 to
        // 99, then 100 to 511.
        process_live_frames(buses, processor, index, static_cast<std::size_t>(end));
        t = end;
    }
    buses.output_bus->silenceFlags = silence_flags(buses);
    return vst3::kResultOk;
}

void publish_block_outputs(PluginProcessor& processor, std::uint64_t frames) {
    PluginSession& session = *processor.session;
    if (processor.program_dirty) {
        if (write_program_snapshot(session.program, processor.program_generation, processor.program)) {
            // Moved on with the write, so that the next sync_processor_settings does not take the
            // processor's own change for a new Program. After a failed write the old generation
            // stays, and a session that has moved on is read again.
            processor.program_generation += 2;
            if (processor.host_values_moved) session.host_values_moved.store(1, std::memory_order_relaxed);
        }
        processor.program_dirty = false;
        processor.host_values_moved = false;
    }
    if (processor.metering) {
        const MixbusProcessor& metered =
            processor.fade_position >= 0.5f ? *processor.standby_chain : processor.live_chain;
        const MeterSnapshot snapshot = meter_snapshot(metered);
        // end_display_block decides whether this block's snapshot is sent; the session's meters do
        // not get one for each block.
        if (end_display_block(processor.display, snapshot, frames)) session.taps->meters.push(&snapshot, 1);
    }
}

vst3::tresult process_block(vst3::ProcessData* data, BreakableLock<PluginProcessor>& lock,
                            const ProcessorSetup& setup) {
    if (data == nullptr) return vst3::kInvalidArgument;
    if (data->numSamples < 0 || data->numSamples > setup.max_block_size.load(std::memory_order_relaxed) ||
        data->symbolicSampleSize != vst3::kSample32) {
        return vst3::kInvalidArgument;
    }
    std::optional<ProcessBuses> buses;
    if (data->numSamples > 0) {
        // A block of 0 frames is valid and leaves `buses` empty, which marks it further down as
        // one that only carries parameter changes.
        buses = read_process_buses(*data, setup.input_bus_active.load(std::memory_order_relaxed),
                                   setup.input_channels.load(std::memory_order_relaxed) == 1);
        if (!buses) return vst3::kInvalidArgument;
    }

    // Only tried, because the audio thread must not wait for another holder. The block is then
    // given up with kResultFalse, after its buses are released.
    const BreakableLock<PluginProcessor>::Guard guard = lock.try_lock();
    if (!guard) {
        if (buses) release_process_buses(*buses);
        return vst3::kResultFalse;
    }
    PluginProcessor& processor = *guard;
    sync_processor_settings(processor, data->processMode != vst3::kRealtime);
    AutomationQueues queues;
    collect_parameter_changes(data->inputParameterChanges, processor.program, data->numSamples, queues);

    begin_display_feed(processor, data->processContext, buses ? input_silent(*buses) : true, data->numSamples);
    const auto frames = static_cast<std::uint64_t>(data->numSamples);
    if (!buses) {
        // With no frames to run, the remaining points are applied to the Program and published at
        // once. needs_apply stays set, so the live chain gets the new Patch at the first frame of
        // the next block that runs.
        finish_automation_queues(queues, processor);
        publish_block_outputs(processor, frames);
        return vst3::kResultOk;
    }
    // An inactive output takes the same short way: parameters still move and are published, but
    // neither chain runs.
    if (!setup.output_bus_active.load(std::memory_order_relaxed)) {
        finish_automation_queues(queues, processor);
        publish_block_outputs(processor, frames);
        release_process_buses(*buses);
        return vst3::kResultOk;
    }
    const vst3::tresult result = run_sample_loop(*buses, queues, processor);
    publish_block_outputs(processor, frames);
    return result;
}

}  // namespace veltrane::plugin
