#pragma once
// Shaping in the bundle's shaper program, for the plug-in module, which carries no shaping library: the program
// starts on first use on a socket pair and stays for later runs; each font goes to it once. If the program stops
// (or answers nothing for seconds), it is started once more; if it stops again, runs are no longer shaped and
// stderr says so once. Safe to call from any thread but the audio thread: a run waits for the program's answer.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>

#include "platform/process/child_process.h"
#include "plugin/shaping/shaper_messages.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/text/font_shaping.h"

namespace veltrane::plugin {

// The shaper program's file name, beside the module's library in the bundle.
inline constexpr const char* kShaperProgramName = "veltrane-shaper";

class ShaperProcess {
public:
    // `program`: an absolute path; none when the bundle's folder is unknown (nothing is then shaped).
    explicit ShaperProcess(std::optional<std::filesystem::path> program);
    // Ends the program and collects it.
    ~ShaperProcess();
    ShaperProcess(const ShaperProcess&) = delete;
    ShaperProcess& operator=(const ShaperProcess&) = delete;

    // As FontShaping::shape, for the font `font_id` names (the caller's own ids; the font is sent first when the
    // running program has not had it). A font or run past the program's limits is not shaped, and the program
    // keeps running.
    bool shape(uint64_t font_id, const toolkit::FontData& font, float pixels, uint32_t script, std::u32string_view run,
               std::span<toolkit::ShapedChar> out);
    // The font will not be shaped with again.
    void forget(uint64_t font_id);

    // The running program's process id; -1 when none runs.
    pid_t program_id();

    // Ends the program and collects it, and forgets its earlier stops: the next run starts it as the first did.
    void reset();

private:
    // With the mutex held.
    bool ensure_started();
    bool shape_once(uint64_t font_id, const toolkit::FontData& font, float pixels, uint32_t script,
                    std::u32string_view run, std::span<toolkit::ShapedChar> out, bool& shaped);
    // Closes the socket, ends the program when it still runs and collects it.
    void stop();
    void give_up();

    std::mutex mutex_;
    const std::optional<std::filesystem::path> program_;
    std::optional<ChildProcess> child_;
    int socket_ = -1;
    int starts_ = 0;
    bool gave_up_ = false;
    std::unordered_set<uint64_t> fonts_sent_;  // to the running program
    MessageWriter request_;
};

}  // namespace veltrane::plugin
