/*
 * Builds the processing state from the session's Program and rewinds it between runs. Both paths
 * keep the copied Program together with the generation it was read at, so a later mismatch means
 * something newer was published. In both, the live chain plays the Program's effective_patch.
 */
#include "plugin/audio/plugin_processor.h"

#include "plugin/automation/program_snapshot_cell.h"

namespace veltrane::plugin {

PluginProcessor build_processor(std::shared_ptr<PluginSession> session, std::uint32_t rate,
                                std::size_t max_block_size) {
    const ProgramSnapshot snapshot = read_program_snapshot(session->program);
    session->taps->rate.store(rate, std::memory_order_relaxed);
    // Members initialise in declaration order, so tap_state still reads session->taps before
    // session is moved from. At 48000 Hz fade_step is 1/384 per frame.
    return PluginProcessor{
        .input_copy_left = std::vector<float>(max_block_size, 0.0f),
        .input_copy_right = std::vector<float>(max_block_size, 0.0f),
        .program_generation = snapshot.generation,
        .tap_state = create_scope_tap_state(session->taps, rate),
        .session = std::move(session),
        .standby_target = std::nullopt,
        .standby_chain = std::make_unique<MixbusProcessor>(create_mixbus_processor(rate, default_patch())),
        .standby_target_generation = 0,
        .warm_up_countdown = 0,
        .fade_position = 0.0f,
        .fade_step = static_cast<float>(1.0 / (static_cast<double>(rate) * 0.008)),
        .standby_armed = false,
        .live_chain = create_mixbus_processor(rate, effective_patch(snapshot.program)),
        .program = snapshot.program,
    };
}

void reset_processor_state(PluginProcessor& processor) {
    if (snapshot_generation(processor.session->program) != processor.program_generation) {
        // If the read fails, the old generation stays and the mismatch is seen again at the next
        // comparison.
        if (const std::optional<ProgramSnapshot> snapshot = try_read_program_snapshot(processor.session->program)) {
            processor.program = snapshot->program;
            processor.program_generation = snapshot->generation;
            processor.needs_apply = true;
        }
    }
    // This can also be pending from before the call, without a newer Program.
    if (processor.needs_apply) {
        set_target_patch(processor.live_chain, effective_patch(processor.program));
        processor.needs_apply = false;
    }
    prepare_mixbus_processor(processor.live_chain);
    processor.standby_armed = false;
    processor.warm_up_countdown = 0;
    processor.fade_position = 0.0f;
}

}  // namespace veltrane::plugin
