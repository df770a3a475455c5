#pragma once
// The processing state of a component, touched only under its processor lock: the input copies, the
// processor's copy of the Program, the live chain that plays it, the standby chain that plays an editor's
// audition override, the switch between the two and the scope tap. The processor keeps its own handle to the
// instance's session, so the session outlives it whatever the order of release.
//
// Built and destroyed on the UI thread under the lock; the audio thread only reads and writes its fields.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/mixbus/mixbus_processor.h"
#include "engine/analysis/analysis_taps.h"
#include "engine/api/program.h"
#include "plugin/audio/display_feed.h"
#include "plugin/component/plugin_session.h"

namespace veltrane::plugin {

// The most frames the live chain takes in one run between automation changes.
inline constexpr std::size_t kLiveRunFrames = 64;

struct PluginProcessor {
    std::vector<float> input_copy_left;
    std::vector<float> input_copy_right;
    std::uint64_t program_generation = 0;
    ScopeTapState tap_state;
    std::shared_ptr<PluginSession> session;

    // The standby switch.
    std::optional<Patch> standby_target;
    std::unique_ptr<MixbusProcessor> standby_chain;
    std::uint64_t standby_target_generation = 0;
    std::uint64_t warm_up_countdown = 0;
    float fade_position = 0.0f;  // 0 live only, 1 standby only
    float fade_step = 0.0f;      // a whole fade in 8 ms
    bool standby_armed = false;

    MixbusProcessor live_chain;
    Program program;
    // The live chain's input and output for one run; kept here, as a block may hold hundreds of runs.
    std::array<StereoFrame, kLiveRunFrames> run_input{};
    std::array<StereoFrame, kLiveRunFrames> run_output{};

    // Per block.
    bool metering = false;  // an editor is present
    DisplayFeed display{};  // whether the editor's display rings are filled
    bool offline = false;
    bool needs_apply = false;    // the Program copy changed since its Patch went to the live chain
    bool program_dirty = false;  // automation changed the Program copy; to be written back to the cell
    bool host_values_moved = false;  // that change moved values the host did not automate (the blend's)
};

// Frames the standby chain runs before its output may be faded in: the chain's latency.
inline constexpr std::uint64_t kStandbyWarmUpFrames = MIXBUS_LATENCY;

// A processor for `rate` and blocks of up to `max_block_size` frames, playing the session's current Program.
// Waits (yielding) while a writer holds the Program cell. Allocates: UI thread only.
PluginProcessor build_processor(std::shared_ptr<PluginSession> session, std::uint32_t rate,
                                std::size_t max_block_size);

// Back to the start of a run, for activation and stop (caller holds the processor lock): picks up a newer
// Program when the cell is free, rebuilds the live chain's stages and meters, and drops back to the live chain.
void reset_processor_state(PluginProcessor& processor);

}  // namespace veltrane::plugin
