#pragma once
// The state one plug-in instance shares between its component, its processor and its editor. Everything here
// is atomic: the editor writes on the UI (or render) thread while the processor reads on the audio thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/mixbus/patch.h"
#include "engine/analysis/analysis_taps.h"
#include "plugin/automation/program_snapshot_cell.h"

namespace veltrane::plugin {

// A Patch the editor asks the processor to play in place of the Program. The generation is odd while a
// writer is between its two increments; present is 1 while an override is published.
struct AuditionOverrideCell {
    std::atomic<std::uint64_t> generation{0};
    std::array<std::atomic<float>, kParamCount> values{};
    std::atomic<std::uint8_t> present{0};
};

struct PluginSession {
    // Meter and scope rings that the processor fills and the editor drains.
    std::shared_ptr<AnalysisTaps> taps = create_analysis_taps();
    // The instance's current Program.
    ProgramSnapshotCell program;
    AuditionOverrideCell audition_override;
    // Bit 0: loudness-matched compare; the rest, shifted right by one: listen mode (0 normal, 1 mono, 2 side,
    // 3 delta). Written by the editor.
    std::atomic<std::uint32_t> listen_word{0};
    // 1 while an editor holds the instance's single-editor claim; the processor meters, applies the listen
    // word and plays an audition override only then.
    std::atomic<std::uint8_t> editor_byte{0};
    // 1 while the editor's window can be seen; the processor fills the display rings only then. Written by
    // the editor's surface.
    std::atomic<std::uint8_t> display_shown{1};
    // 1 when a host write or the host's automation moved values the host was not told of (the blend moves
    // every value in which the scenes differ). Set by the UI thread or the audio thread; taken on the UI thread
    // by the next editor tick, or with no editor ticking by the host's next setParamNormalized, which asks the
    // host to read every value again.
    std::atomic<std::uint8_t> host_values_moved{0};
    // How many run-loop timers of open editors tick for the instance (EditorTickMark); while there is one, a
    // host write leaves the restart to the tick.
    std::atomic<std::uint32_t> editor_ticks{0};
};

}  // namespace veltrane::plugin
